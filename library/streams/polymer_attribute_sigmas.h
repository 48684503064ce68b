// The polymer stream's summation members of its attribute statements (its
// class declares them, streams/polymer_stream_attributes.h defines their
// sums), in the columns of BRINDLE_POLYMER_SIGMAS: the number, the argument
// (NONE, TEXT, INTEGER), the sum (A is the stream's attribute blocks).
#pragma once

// Pairs each numbered summation with its argument kind and the expression that yields its value,
// so that whatever macro is passed as X is expanded once per row. The leading template number is
// the loop depth of the sum: 0 in rows without an argument, 1 where the argument already stands
// for loop 0, as in OverSites<1, &S::LSEFLOW>. Expressions with a comma between template arguments
// need their parentheses, or the preprocessor would split them into extra macro arguments. Equal
// sums recur under different numbers, InletSites<0>("SZMOM") three times, so a repeated expression
// is no duplicate to merge.
#define BRINDLE_POLYMER_SIGMAS_ATTRIBUTES(X)                                       \
  X(143783960, TEXT, (A::OverSites<1, &S::LSEFLOW>))                              \
  X(143784368, TEXT, (A::OverSites<1, &S::LSSFLOW>))                              \
  X(143784752, TEXT, A::InletSegmentSites<1>("LSSFLOW"))                          \
  X(143785024, TEXT, A::InletAllSegmentSites<1>("LSSFLOW"))                       \
  X(143785488, TEXT, A::InletSegmentSites<1>("LSEFLOW"))                          \
  X(143785760, TEXT, A::InletAllSegmentSites<1>("LSEFLOW"))                       \
  X(143786272, NONE, (A::Over<0, &S::LEFLOW>(A::SEGMENTS)))                       \
  X(143786672, NONE, (A::Over<0, &S::LSFLOW>(A::SEGMENTS)))                       \
  X(143787112, NONE, A::InletAllSegmentSites<0>("LSSFLOW"))                       \
  X(143787424, NONE, A::InletAllSegmentSites<0>("LSEFLOW"))                       \
  X(143788200, NONE, A::InletAllSegmentSites<0>("LSEFLOW"))                       \
  X(143788472, NONE, A::InletSites<0>("SZMOM"))                                   \
  X(143794432, NONE, (A::Over<0, &S::SFLOW>(A::SEGMENTS)))                        \
  X(143803016, NONE, (A::Weighted<0, &S::LSFRAC>))                                \
  X(143804544, NONE, (A::Over<0, &S::LEFLOW>(A::SEGMENTS)))                       \
  X(143805600, NONE, (A::Over<0, &S::LSFLOW>(A::SEGMENTS)))                       \
  X(143807952, NONE, (A::Over<0, &S::SZMOM>(A::SITES)))                           \
  X(143809080, TEXT, (A::OverSites<1, &S::SSFLOW>))                               \
  X(143809616, INTEGER, (A::OverSegments<1, &S::SSFLOW>))                         \
  X(143810040, NONE, (A::Over<0, &S::SFMOM>(A::SITES)))                           \
  X(143810552, NONE, A::segmentWeights)                                           \
  X(143811416, NONE, A::allSegmentFlows)                                          \
  X(143811728, NONE, A::InletSites<0>("SZMOM"))                                   \
  X(143813216, TEXT, A::InletSegmentSites<1>("SSFLOW"))                           \
  X(143813488, TEXT, A::InletAllSegmentSites<1>("SSFLOW"))                        \
  X(143816440, NONE, (A::Over<0, &S::SSMOM>(A::SITES)))                           \
  X(143816880, NONE, A::InletSites<0>("SSMOM"))                                   \
  X(143817192, NONE, A::allSegmentFlows)                                          \
  X(143820504, NONE, (A::Over<0, &S::STMOM>(A::SITES)))                           \
  X(143820944, NONE, A::InletSites<0>("STMOM"))                                   \
  X(143821256, NONE, A::InletSites<0>("SSMOM"))                                   \
  X(143823504, NONE, (A::Over<0, &S::SLCB>(A::SITES)))                            \
  X(143823904, NONE, A::InletSites<0>("SLCB"))                                    \
  X(143824216, NONE, A::allSegmentFlows)                                          \
  X(143825832, NONE, (A::Over<0, &S::SSCB>(A::SITES)))                            \
  X(143826232, NONE, A::InletSites<0>("SSCB"))                                    \
  X(143826544, NONE, A::allSegmentFlows)                                          \
  X(143828160, NONE, (A::Over<0, &S::SATFLOW>(A::SITES)))                         \
  X(143828560, NONE, A::InletSites<0>("SATFLOW"))                                 \
  X(143828832, NONE, A::allSegmentFlows)                                          \
  X(143830584, NONE, (A::Over<0, &S::LSSMOM>(A::SITES)))                          \
  X(143834144, INTEGER, (A::OverSegments<1, &S::LSEFLOW>))                        \
  X(143834552, INTEGER, (A::OverSegments<1, &S::LSSFLOW>))                        \
  X(143835192, INTEGER, (A::SiteWeighted<1, &S::LSSFRAC>))                        \
  X(143839944, INTEGER, (A::OverSegments<1, &S::ASEFLOW>))                        \
  X(143840352, INTEGER, (A::OverSegments<1, &S::ASSFLOW>))                        \
  X(143840992, INTEGER, (A::SiteWeighted<1, &S::ASSFRAC>))                        \
  X(143845744, INTEGER, (A::OverSegments<1, &S::DSEFLOW>))                        \
  X(143846152, INTEGER, (A::OverSegments<1, &S::DSSFLOW>))                        \
  X(143846792, INTEGER, (A::SiteWeighted<1, &S::DSSFRAC>))                        \
  X(143863968, NONE, A::InletSites<0>("SZMOM"))                                   \
  X(143864664, TEXT, A::InletSegmentSites<1>("SSFLOW"))                           \
  X(143865424, NONE, A::InletSites<0>("SSMOM"))
