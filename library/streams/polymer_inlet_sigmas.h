// The polymer stream's summation members of its inlet attributes (the
// class declares them, the table defines them from the sums of
// PolymerInletAttributes<S>, the table's inlet). Columns as in polymer_sigmas.h;
// INTEGER_TEXT: a site iterator, then a segment iterator.
#pragma once

#include "streams/polymer_sigmas.h"

// Lists, as an X-macro, summation members whose sums are built from t::inlet. A row hands X a
// number, an argument kind and a sum expression, and the kind is pasted onto a macro name to
// choose the parameters, so a kind used here needs its own ARGUMENT macro: NONE, TEXT and INTEGER
// have theirs in polymer_sigmas.h, INTEGER_TEXT below the list. Several rows repeat one sum under
// different numbers; they remain separate members because the number is part of the member's name.
// A sum with a comma between template arguments stands in parentheses, or the preprocessor would
// split it into two macro arguments.
#define BRINDLE_POLYMER_SIGMAS_INLET(X)                                        \
  X(143700208, NONE, t::inlet::segmentWeights)                                 \
  X(143709272, NONE, t::inlet::template SegmentFlows<0>)                       \
  X(143712080, TEXT, t::inlet::template SegmentFlows<1>)                       \
  X(143718520, NONE, t::inlet::template InletSites<0>("SZMOM"))                \
  X(143719136, TEXT, (t::inlet::template InletSegmentSites<1>("SSFLOW")))      \
  X(143720704, INTEGER, t::inlet::SiteMolWeightSum)                            \
  X(143721968, NONE, t::inlet::template InletSites<0>("SSMOM"))                \
  X(143744032, TEXT, t::inlet::template SegSum<1>("SFLOW"))                    \
  X(143744608, NONE, t::inlet::segmentWeights)                                 \
  X(143745472, NONE, t::inlet::template SegSum<0>("SFLOW"))                    \
  X(143746904, NONE, t::inlet::template SegSum<0>("SFLOW"))                    \
  X(143749224, NONE, t::inlet::template SegSum<0>("SFLOW"))                    \
  X(143750400, NONE, t::inlet::template SegSum<0>("SFLOW"))                    \
  X(143751352, NONE, t::inlet::template SegSum<0>("LSFLOW"))                   \
  X(143751664, NONE, t::inlet::template SegSum<0>("LEFLOW"))                   \
  X(143752440, NONE, t::inlet::template SegSum<0>("LEFLOW"))                   \
  X(143753536, TEXT, t::inlet::template SegSum<1>("LSFLOW"))                   \
  X(143754136, TEXT, t::inlet::template SegSum<1>("LEFLOW"))                   \
  X(143755104, NONE, t::inlet::template SegSum<0>("LSFLOW"))                   \
  X(143756832, NONE, t::inlet::template SegSum<0>("SFLOW"))                    \
  X(143759712, TEXT, t::inlet::template SegSum<1>("SFLOW"))                    \
  X(143762416, INTEGER, (t::inlet::template SiteSegSum<1, 0>("SSFLOW")))       \
  X(143763360, INTEGER, (t::inlet::template SiteSegSum<1, 0>("SSFLOW")))       \
  X(143763632, INTEGER, t::inlet::template InletAllSegmentSites<1>("SSFLOW"))  \
  X(143764256, INTEGER_TEXT, (t::inlet::template SiteSegSum<2, 0>("SSFLOW")))  \
  X(143765104, INTEGER, (t::inlet::template SiteSegSum<1, 0>("SSFLOW")))       \
  X(143767288, INTEGER, (t::inlet::template SiteSegSum<1, 0>("SSFLOW")))       \
  X(143768416, INTEGER, (t::inlet::template SiteSegSum<1, 0>("SSFLOW")))       \
  X(143769504, INTEGER, (t::inlet::template SiteSegSum<1, 0>("SSFLOW")))       \
  X(143770488, INTEGER, (t::inlet::template SiteSegSum<1, 0>("LSSFLOW")))      \
  X(143770800, INTEGER, (t::inlet::template SiteSegSum<1, 0>("LSEFLOW")))      \
  X(143771560, INTEGER, (t::inlet::template SiteSegSum<1, 0>("LSEFLOW")))      \
  X(143772624, INTEGER_TEXT, (t::inlet::template SiteSegSum<2, 0>("LSSFLOW"))) \
  X(143773224, INTEGER_TEXT, (t::inlet::template SiteSegSum<2, 0>("LSEFLOW"))) \
  X(143774128, INTEGER, (t::inlet::template SiteSegSum<1, 0>("LSSFLOW")))      \
  X(143775112, INTEGER, (t::inlet::template SiteSegSum<1, 0>("ASSFLOW")))      \
  X(143775424, INTEGER, (t::inlet::template SiteSegSum<1, 0>("ASEFLOW")))      \
  X(143775912, INTEGER, (t::inlet::template SiteSegSum<1, 0>("ASEFLOW")))      \
  X(143776720, INTEGER_TEXT, (t::inlet::template SiteSegSum<2, 0>("ASSFLOW"))) \
  X(143777344, INTEGER_TEXT, (t::inlet::template SiteSegSum<2, 0>("ASEFLOW"))) \
  X(143778184, INTEGER, (t::inlet::template SiteSegSum<1, 0>("ASSFLOW")))      \
  X(143778896, INTEGER, (t::inlet::template SiteSegSum<1, 0>("DSSFLOW")))      \
  X(143779208, INTEGER, (t::inlet::template SiteSegSum<1, 0>("DSEFLOW")))      \
  X(143779696, INTEGER, (t::inlet::template SiteSegSum<1, 0>("DSEFLOW")))      \
  X(143780504, INTEGER_TEXT, (t::inlet::template SiteSegSum<2, 0>("DSSFLOW"))) \
  X(143781128, INTEGER_TEXT, (t::inlet::template SiteSegSum<2, 0>("DSEFLOW"))) \
  X(143781960, INTEGER, (t::inlet::template SiteSegSum<1, 0>("DSSFLOW")))      \
  X(143782728, INTEGER, t::inlet::SiteMolWeightSum)

// The suffix has to match the KIND column, since the declaration macro pastes it on. For 143764256
// the result is double Sigma143764256(QV_IntegerSetIter& k, QV_StringSetIter& c). The comma does
// no harm there, because it appears only after the paste, inside the parentheses of the declared
// function. Swapping the two parameters would change the signature and with it the exported name.
#define BRINDLE_POLYMER_SIGMA_ARGUMENT_INTEGER_TEXT QV_IntegerSetIter& k, QV_StringSetIter& c
// The leading comma lets the text follow an argument that is already written, so a kind without an
// index can expand to nothing. The names k and c are those of the ARGUMENT macro above and have to
// change together with it; the site's value comes first, then the segment's, in the order of the
// parameters.
#define BRINDLE_POLYMER_SIGMA_INDEX_INTEGER_TEXT , k.fv(), c.fv()
