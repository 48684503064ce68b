// The polymer stream's inlet attributes, statements 197 to 296 of its
// attribute group: the links that pass every attribute the two ports share
// from inlet to outlet; for an inlet that nothing feeds, the segment molar
// weights and the inlet's stored attributes tied to the stream's own
// (composite, or per catalyst site with the catalyst's); for a connected
// inlet whose derived attributes are asked, the segment molar weights and
// the stream's attributes derived from the inlet's (composite, or per
// site). PolymerTable composes the blocks (streams/polymer_stream_tables.h).
//
// An inlet attribute is its value divided by its scale factor
// POLSCALES(a). The relations read some attributes without a test of their
// own ("ZMOM", "SFLOW", "SZMOM", "SSFLOW"): an equation reading an element
// that the inlet or the scales lack is skipped (IfComplete). The third
// moment's relations, composite and per site, read the second moment
// beside it: a feed's stands on the stream's selection, which must hold
// the second moment with the third; a connected inlet's stands on the
// stream's third moment and reads the inlet's second, which the inlet's own
// sets must hold. Either lack is refused.
#pragma once

#include <type_traits>
#include <utility>

#include "frame/equations/memberships.h"
#include "frame/print.h"
#include "streams/polymer_stream_terms.h"

namespace brindle::streams::polymer {

template <class S>
struct PolymerInletAttributes : PolymerAttributeTerms {
  using t = PolymerSums<S>;

  // ------------------------------------------------------------ sums
  // Over the segments at depth L: the inlet's segment attribute, and (site
  // loop Li) its site-segment attribute.
  template <int L>
  static constexpr auto SegSum(const char* a) {
    return Sum(t::SEGMENTS, Seg<L>(a));
  }
  template <int L, int Li>
  static constexpr auto SiteSegSum(const char* a) {
    return Sum(t::SEGMENTS, SiteSeg<L, Li>(a));
  }
  // The stream's segment flows at depth L.
  template <int L>
  static constexpr auto SegmentFlows = Sum(t::SEGMENTS, el<&S::SFLOWC, L>);
  // A site's SMWSEG(i) from its segment fractions SSFRAC (site loop 0).
  static constexpr auto SiteMolWeightSum = Sum(t::SEGMENTS, el<&S::MWSEGS, 1> * el2<&S::SSFRAC, 1, 0>);
  static constexpr auto SiteSegmentWeight = Eq(el<&S::SMWSEG, 0>, SiteMolWeightSum);

  // The relation `row` of a feed, which stands while `Set` holds `tested`,
  // reads the inlet's `read` (`element` names it) as well: a selection with
  // the one and without the other is refused when the equations are set up.
  template <auto Set>
  static constexpr auto AlsoReads(const char* row, const char* set, const char* tested, const char* read,
                                  const char* element) {
    return Require(
        [=](S& m) { return StringInSet(tested, (m.*Set).v()) == 0 || StringInSet(read, (m.*Set).v()) != 0; },
        [=](S&) {
          XjPrint(-1,
                  "POLYMERSTREAM: %s reads %s because %s holds %s, and %s lacks %s: add %s to the attribute "
                  "selection POLY-ATT\n",
                  row, element, set, tested, set, read, read);
        });
  }

  // The relation `row` of a connected inlet, which stands while the
  // stream's `Set` holds `tested`, reads the inlet's `read` (`element`
  // names it) and its scale factor: an inlet whose own set (`InletSet`,
  // which takes the stream's set unless given) lacks it, or scales without
  // it, are refused when the equations are set up.
  template <auto Set, auto InletSet>
  static constexpr auto InletReads(const char* row, const char* set, const char* tested, const char* read,
                                   const char* element) {
    const auto inletHolds = [=](S& m) { return StringInSet(read, ((*m.IN_F).*InletSet).v()) != 0; };
    const auto scaled = [=](S& m) { return StringInSet(read, m.ALLATTS.v()) != 0; };
    return Require(
        [=](S& m) { return StringInSet(tested, (m.*Set).v()) == 0 || (inletHolds(m) && scaled(m)); },
        [=](S& m) {
          if (!inletHolds(m))
            XjPrint(-1,
                    "POLYMERSTREAM: %s reads %s because %s holds %s, and the inlet's IN_F.%s lacks %s: add %s to "
                    "IN_F.%s, which takes %s (the attribute selection POLY-ATT) unless given\n",
                    row, element, set, tested, set, read, read, set, set);
          else
            XjPrint(-1,
                    "POLYMERSTREAM: %s reads POLSCALES(%s) because %s holds %s, and POLSCALES has no factor for "
                    "%s: add %s to the attribute selection POLY-ATT\n",
                    row, read, set, tested, read, read);
        });
  }

  // ------------------------------------------------------------ links
  // A port set shared by both ports: the outlet's, intersected with the
  // inlet's.
  template <auto Member>
  static constexpr auto Shared() {
    constexpr bool texts = !std::is_same_v<std::remove_cvref_t<decltype(std::declval<Port&>().*Member)>, QV_INTEGERSET>;
    constexpr auto out = path(&S::OUT_P, Member);
    constexpr auto in = path(&S::IN_F, Member);
    return Product(MemberSet<texts, decltype(out)>{out}, MemberSet<texts, decltype(in)>{in});
  }
  // The loops over the sets, outermost first, around a statement.
  template <class Statement>
  static constexpr auto Loops(Statement s) {
    return s;
  }
  template <class Set, class... Rest>
  static constexpr auto Loops(Set set, Rest... rest) {
    return ForEach(set, Loops(rest...));
  }
  // OUT_P.X(...) = IN_F.X(...) over the sets the two ports share.
  template <auto Array, auto... Sets>
  static constexpr auto PortLink() {
    return []<int... L>(std::integer_sequence<int, L...>) {
      return Loops(Shared<Sets>()..., Eq(var(&S::OUT_P, at(Array, ix<L>...)), var(&S::IN_F, at(Array, ix<L>...))));
    }(std::make_integer_sequence<int, sizeof...(Sets)>{});
  }
  static constexpr auto links = Sequence(
      PortLink<&Port::POLSCALAR, &Port::ATTS>(),                                         // 197
      PortLink<&Port::POLSEG, &Port::SEGMENTS, &Port::SEGATTS>(),                        // 198
      PortLink<&Port::POLSITE, &Port::SITES, &Port::SITEATTS>(),                         // 199
      PortLink<&Port::POLSITESEG, &Port::SEGMENTS, &Port::SITES, &Port::SITESEGATTS>(),  // 200
      PortLink<&Port::CATSCALAR, &Port::CATATTS>(),                                      // 201
      PortLink<&Port::CATSITE, &Port::SITES, &Port::CATSITEATTS>(),                      // 202
      If(Is<&S::DISTRIBUTION>("On"), PortLink<&Port::W, &Port::RSET>()));                // 203

  // ------------------------------------------------------------ weights
  // The segment molar weights MWSEGS(s), one routine output per segment.
  template <int CallId>
  static constexpr auto SegmentWeights =
      Call<QVProc_PMOLWEIGHTS_SEG, CallId>(Elements(t::SEGMENTS, el<&S::MWSEGS, 0>)).WithList(path(&S::ComponentList));
  static constexpr auto feedWeights = SegmentWeights<143699280>;   // 204
  static constexpr auto inletWeights = SegmentWeights<143743416>;  // 253

  // ------------------------------------------------------------ feed, composite
  // 218, 219: an isomer's inlet flow from its fraction of the segment flow.
  template <auto X>
  static constexpr auto Isomer(const char* a) {
    return If(Contains(SEGATTS, a),
              ForEach(t::SEGMENTS, Eq(Seg<0>(a), (0.001 * (el<X, 0> * el<&S::SFLOWC, 0>)) / Scale(a))));
  }
  // 214, 215: a branching frequency.
  template <auto Frequency>
  static constexpr auto Branching(const char* a) {
    return If(Contains(ATTS, a),
              Eq(sv<Frequency> / (1000.0 * (Scale(a) * (sv<&S::MWSEG> + EPS))), Scalar(a)));
  }
  static constexpr auto ZMOM = Scalar("ZMOM");
  static constexpr auto feedComposite = IfComplete(
      No<205>(SegmentWeight),
      Eq(1, (Scale("ZMOM") * sv<&S::DPN>) * (sv<&S::MWSEG> * ZMOM)),
      ForEach(t::SEGMENTS, Eq(el<&S::SFRAC, 0>, (Scale("SFLOW") * Seg<0>("SFLOW")) * sv<&S::MWSEG>)),
      Eq((0.001 * sv<&S::ZMOMC>) / Scale("ZMOM"), ZMOM),
      ForEach(t::SEGMENTS, Eq((0.001 * el<&S::SFLOWC, 0>) / Scale("SFLOW"), Seg<0>("SFLOW"))),
      No<210>(If(Contains(ATTS, "SMOM"),
                 Eq(0.001 * sv<&S::DPW>, 0.001 * ((Scalar("SMOM") * Scale("SMOM")) * sv<&S::MWSEG>)),
                 Eq(sv<&S::SMOMC> / Scale("SMOM"), Scalar("SMOM")))
                  .Else(IsZero(sv<&S::SMOMC>))),
      AlsoReads<&S::ATTS>("QV_Eqn213", "ATTS", "TMOM", "SMOM", "IN_F.POLSCALAR(SMOM)"),
      No<213>(If(Contains(ATTS, "TMOM"),
                 Eq(((sv<&S::DPZ> * Scalar("SMOM")) * Scale("SMOM")) / Scale("TMOM"), Scalar("TMOM")))),
      Branching<&S::FLCB>("LCB"), Branching<&S::FSCB>("SCB"),
      If(Contains(ATTS, "FRAGFLOW"), Eq(Scalar("FRAGFLOW"), sv<&S::FRAGFLOW> / Scale("FRAGFLOW"))),
      No<217>(If(Contains(ATTS, "HTHFLOW"),
                 Eq(Scalar("HTHFLOW"),
                    (0.001 * (sv<&S::HTHFRAC> * (SegmentFlows<0> - sv<&S::ZMOMC>))) /
                        Scale("HTHFLOW")))),
      Isomer<&S::CIS_FRAC>("CIS-FLOW"), Isomer<&S::TRANSFRA>("TRANSFLO"),
      No<220>(If(Contains(SEGATTS, "TDBFLOW"),
                 ForEach(t::SEGMENTS, Eq(Seg<0>("TDBFLOW"), (0.001 * (el<&S::TDBFRAC, 0> * SegmentFlows<1>)) /
                                                                Scale("TDBFLOW"))))),
      If(Contains(SEGATTS, "XFLOW"), ForEach(t::SEGMENTS, Eq(Seg<0>("XFLOW"), el<&S::XDENSITY, 0> / Scale("XFLOW")))),
      No<222>(If(Contains(SEGATTS, "LSFLOW", "LEFLOW"),
                 ForEach(t::SEGMENTS, Eq(Seg<0>("LSFLOW"), ((el<&S::LSFRAC, 0> * sv<&S::LDPN>) *
                                                            ((sv<&S::LPFRAC> * ZMOM) * Scale("ZMOM"))) /
                                                               Scale("LSFLOW"))),
                 ForEach(t::SEGMENTS, Eq(Seg<0>("LEFLOW"), ((el<&S::LEFRAC, 0> * sv<&S::LPFRAC>) *
                                                            (ZMOM * Scale("ZMOM"))) /
                                                               Scale("LEFLOW"))))),
      No<224>(If(Contains(ATTS, "LSMOM"),
                 Eq(Scalar("LSMOM"), ((sv<&S::LDPN> * sv<&S::LPFRAC>) * ((ZMOM * Scale("ZMOM")) * sv<&S::LDPW>)) /
                                         Scale("LSMOM")))));

  // ------------------------------------------------------------ feed, per site
  // Site loop i is loop 0, a segment loop inside it loop 1.
  static constexpr auto SZMOM = Site<0>("SZMOM");
  // 234 to 236: a site's branching frequency or atactic fraction, k the
  // constant of its denominator.
  template <auto X, class K>
  static constexpr auto PerSiteBranching(const char* a, K k) {
    return If(Contains(SITEATTS, a),
              ForEach(t::SITES, Eq((el<X, 0> * el<&S::SPFRAC, 0>) / (k * (Scale(a) * (el<&S::SMWSEG, 0> + EPS))),
                                   Site<0>(a))));
  }
  static constexpr auto PerSiteAtactic =
      If(Contains(SITEATTS, "SATFLOW"),
         ForEach(t::SITES, Eq((el<&S::SATFRAC, 0> * el<&S::SPFRAC, 0>) / (Scale("SATFLOW") * (el<&S::SMWSEG, 0> + EPS)),
                              Site<0>("SATFLOW"))));
  // 240 to 245 (aggregate, dissociated): the site's segment and end-segment
  // flows and its second moment; no scale factors.
  template <auto SFrac, auto EFrac, auto Dpn, auto PFrac, auto Dpw>
  static constexpr auto PolymerState(const char* flow, const char* endFlow, const char* moment) {
    return Sequence(
        If(Contains(SITESEGATTS, flow, endFlow),
           ForEach(t::SITES,
                   ForEach(t::SEGMENTS, Eq(SiteSeg<1, 0>(flow), 1000.0 * ((el2<SFrac, 1, 0> * el<Dpn, 0>) *
                                                                           (el<PFrac, 0> * SZMOM)))),
                   ForEach(t::SEGMENTS,
                           Eq(SiteSeg<1, 0>(endFlow), 1000000.0 * ((el2<EFrac, 1, 0> * el<PFrac, 0>) * SZMOM))))),
        If(Contains(SITEATTS, moment),
           ForEach(t::SITES, Eq(Site<0>(moment), (el<Dpn, 0> * el<PFrac, 0>) * (SZMOM * el<Dpw, 0>)))));
  }
  // 246 to 249, 250 to 252: the catalyst's attributes.
  template <auto X>
  static constexpr auto CatalystScalar(const char* a) {
    return If(Contains(CATATTS, a), CatalystFlow(Catalyst(a), sv<X>, a));
  }
  template <auto X>
  static constexpr auto CatalystPerSite(const char* a) {
    return If(Contains(CATSITEATTS, a), ForEach(t::SITES, CatalystFlow(CatalystSite<0>(a), el<X, 0>, a)));
  }
  template <auto Flow>
  static constexpr auto Initiator(const char* a) {
    return If(Contains(CATSITEATTS, a), ForEach(t::SITES, Eq(CatalystSite<0>(a), 1000000000.0 * el<Flow, 0>)));
  }
  static constexpr auto feedSites = IfComplete(
      No<225>(ForEach(t::SITES, Eq(el<&S::SPFRAC, 0>, (el<&S::SDPN, 0> * el<&S::SMWSEG, 0>) * (SZMOM * Scale("SZMOM"))))),
      Eq(sv<&S::ZMOMC>, 1000.0 * (InletSites<0>("SZMOM") * Scale("SZMOM"))),
      ForEach(t::SEGMENTS, Eq(el<&S::SFLOWC, 0>, 1000.0 * (InletSegmentSites<1>("SSFLOW") * Scale("SSFLOW")))),
      No<228>(ForEach(t::SITES,
                      ForEach(t::SEGMENTS, Eq(el2<&S::SSFRAC, 1, 0> * el<&S::SPFRAC, 0>,
                                              (SiteSeg<1, 0>("SSFLOW") * Scale("SSFLOW")) * el<&S::SMWSEG, 0>)),
                      SiteSegmentWeight)),
      No<230>(If(Contains(SITEATTS, "SSMOM"), Eq(sv<&S::SMOMC>, InletSites<0>("SSMOM") * Scale("SSMOM")),
                 ForEach(t::SITES, Eq(0.001 * (el<&S::SDPW, 0> * el<&S::SPFRAC, 0>),
                                      0.001 * ((Site<0>("SSMOM") * Scale("SSMOM")) * el<&S::SMWSEG, 0>))))
                  .Else(IsZero(sv<&S::SMOMC>))),
      AlsoReads<&S::SITEATTS>("QV_Eqn233", "SITEATTS", "STMOM", "SSMOM", "IN_F.POLSITE(i,SSMOM)"),
      No<233>(If(Contains(SITEATTS, "STMOM"),
                 ForEach(t::SITES, Eq(((el<&S::SDPZ, 0> * Site<0>("SSMOM")) * Scale("SSMOM")) / Scale("STMOM"),
                                      Site<0>("STMOM"))))),
      PerSiteBranching<&S::SFLCB>("SLCB", 1000.0), PerSiteBranching<&S::SFSCB>("SSCB", 1000.0), No<236>(PerSiteAtactic),
      No<237>(If(Contains(SITESEGATTS, "LSSFLOW", "LSEFLOW"),
                 ForEach(t::SITES,
                         ForEach(t::SEGMENTS,
                                 Eq(SiteSeg<1, 0>("LSSFLOW"),
                                    ((el2<&S::LSSFRAC, 1, 0> * el<&S::LSDPN, 0>) *
                                     ((el<&S::LSPFRAC, 0> * SZMOM) * Scale("SZMOM"))) /
                                        Scale("LSSFLOW"))),
                         ForEach(t::SEGMENTS,
                                 Eq(SiteSeg<1, 0>("LSEFLOW"),
                                    ((el2<&S::LSEFRAC, 1, 0> * el<&S::LSPFRAC, 0>) * (SZMOM * Scale("SZMOM"))) /
                                        Scale("LSEFLOW")))))),
      If(Contains(SITEATTS, "LSSMOM"),
         ForEach(t::SITES, Eq(Site<0>("LSSMOM"), ((el<&S::LSDPN, 0> * el<&S::LSPFRAC, 0>) *
                                                  ((SZMOM * Scale("SZMOM")) * el<&S::LSDPW, 0>)) /
                                                     Scale("LSSMOM")))),
      No<240>(PolymerState<&S::ASSFRAC, &S::ASEFRAC, &S::ASDPN, &S::ASPFRAC, &S::ASDPW>("ASSFLOW", "ASEFLOW", "ASSMOM")),
      No<243>(PolymerState<&S::DSSFRAC, &S::DSEFRAC, &S::DSDPN, &S::DSPFRAC, &S::DSDPW>("DSSFLOW", "DSEFLOW", "DSSMOM")),
      No<246>(CatalystScalar<&S::CPSFRAC>("CPSFLOW")), CatalystScalar<&S::CDSFRAC>("CDSFLOW"),
      CatalystPerSite<&S::CVSFRAC>("CVSFLOW"), CatalystPerSite<&S::CISFRAC>("CISFLOW"),
      No<250>(Initiator<&S::P0FLOW>("P0FLOW")), Initiator<&S::PT0FLOW>("PT0FLOW"),
      No<252>(Initiator<&S::CIONFLOW>("CIONFLOW")));

  // ------------------------------------------------------------ derived, composite
  static constexpr auto SFLOWS = SegSum<0>("SFLOW");  // at depth 0
  // 268, 269: an isomer's fraction from the inlet's segment flow.
  template <auto X>
  static constexpr auto DerivedIsomer(const char* a) {
    return If(Contains(SEGATTS, a),
              ForEach(t::SEGMENTS, Eq(Seg<0>(a), ((el<X, 0> * Seg<0>("SFLOW")) * Scale("SFLOW")) / Scale(a))));
  }
  static constexpr auto derivedComposite = IfComplete(
      No<254>(ForEach(t::SEGMENTS, Eq(el<&S::SFRAC, 0>, Seg<0>("SFLOW") / SegSum<1>("SFLOW")))),
      SegmentWeight,
      Average(0.001 * sv<&S::DPN>, 0.001, SFLOWS, ZMOM, "SFLOW", "ZMOM"),
      If(Contains(ATTS, "SMOM"), Average(0.001 * sv<&S::DPW>, 0.001, Scalar("SMOM"), SFLOWS, "SMOM", "SFLOW")),
      InletReads<&S::ATTS, &Port::ATTS>("QV_Eqn258", "ATTS", "TMOM", "SMOM", "IN_F.POLSCALAR(SMOM)"),
      No<258>(If(Contains(ATTS, "TMOM"),
                 Average(0.001 * sv<&S::DPZ>, 0.001, Scalar("TMOM"), Scalar("SMOM"), "TMOM", "SMOM"))),
      If(Contains(ATTS, "LCB"), Average(sv<&S::FLCB>, 1000.0, Scalar("LCB"), SFLOWS, "LCB", "SFLOW")),
      No<260>(If(Contains(ATTS, "SCB"), Average(sv<&S::FSCB>, 1000.0, Scalar("SCB"), SFLOWS, "SCB", "SFLOW"))),
      No<261>(If(Contains(SEGATTS, "LSFLOW", "LEFLOW"),
                 Average(0.001 * sv<&S::LDPN>, 0.001, SegSum<0>("LSFLOW"), SegSum<0>("LEFLOW"), "LSFLOW", "LEFLOW"),
                 Fraction(sv<&S::LPFRAC>, SegSum<0>("LEFLOW"), ZMOM, "LEFLOW", "ZMOM"),
                 ForEach(t::SEGMENTS, Share(el<&S::LSFRAC, 0>, Seg<0>("LSFLOW"), SegSum<1>("LSFLOW"))),
                 ForEach(t::SEGMENTS, Share(el<&S::LEFRAC, 0>, Seg<0>("LEFLOW"), SegSum<1>("LEFLOW"))))),
      If(Contains(ATTS, "LSMOM"),
         Average(0.001 * sv<&S::LDPW>, 0.001, Scalar("LSMOM"), SegSum<0>("LSFLOW"), "LSMOM", "LSFLOW")),
      No<266>(If(Contains(ATTS, "FRAGFLOW"), Eq(Scalar("FRAGFLOW"), sv<&S::FRAGFLOW> / Scale("FRAGFLOW")))),
      If(Contains(ATTS, "HTHFLOW"),
         Eq(Scalar("HTHFLOW"),
            (sv<&S::HTHFRAC> * ((SFLOWS * Scale("SFLOW")) - (ZMOM * Scale("ZMOM")))) / Scale("HTHFLOW"))),
      No<268>(DerivedIsomer<&S::CIS_FRAC>("CIS-FLOW")), DerivedIsomer<&S::TRANSFRA>("TRANSFLO"),
      If(Contains(SEGATTS, "TDBFLOW"),
         ForEach(t::SEGMENTS, Eq(Seg<0>("TDBFLOW"),
                                 ((el<&S::TDBFRAC, 0> * SegSum<1>("SFLOW")) * Scale("SFLOW")) / Scale("TDBFLOW")))),
      No<271>(If(Contains(SEGATTS, "TRANSFLO", "CIS-FLOW", "XFLOW"),
                 ForEach(t::SEGMENTS,
                         Residual(-1.0 + (el<&S::VINYLFRA, 0> +
                                          ((el<&S::CIS_FRAC, 0> + el<&S::TRANSFRA, 0>) +
                                           (el<&S::XDENSITY, 0> / (EPS + Seg<0>("SFLOW"))) / Scale("SFLOW"))))))),
      No<272>(If(Contains(SEGATTS, "XFLOW"),
                 ForEach(t::SEGMENTS, Eq(Seg<0>("XFLOW"), el<&S::XDENSITY, 0> / Scale("XFLOW"))))));

  // ------------------------------------------------------------ derived, per site
  // Inside the site loop (i loop 0): sums over the segments of site i.
  static constexpr auto SiteFlows(const char* a) { return SiteSegSum<1, 0>(a); }
  // 283, 284, 288, 289, 293, 294: a site's segment shares of a flow, over
  // the segments given.
  template <auto X, class Segments>
  static constexpr auto SiteShares(Segments segments, const char* a) {
    return ForEach(segments, Share(el2<X, 1, 0>, SiteSeg<1, 0>(a), SiteSegSum<2, 0>(a)));
  }
  // 286 to 290, 291 to 295 (aggregate, dissociated): averages, fractions
  // and shares without scale factors.
  template <auto Dpn, auto PFrac, auto SFrac, auto EFrac, auto Dpw>
  static constexpr auto DerivedState(const char* flow, const char* endFlow, const char* moment) {
    return Sequence(If(Contains(SITESEGATTS, flow, endFlow),
                       Eq(0.001 * el<Dpn, 0>, (0.9999999999999999 * SiteFlows(flow)) / (EPS + SiteFlows(endFlow))),
                       Eq(el<PFrac, 0>, (1.0000000000000002e-06 * SiteFlows(endFlow)) / (EPS + SZMOM)),
                       SiteShares<SFrac>(t::SEGMENTS, flow), SiteShares<EFrac>(t::SEGMENTS, endFlow)),
                    If(Contains(SITEATTS, moment),
                       Eq(0.001 * el<Dpw, 0>, Site<0>(moment) / (EPS + SiteFlows(flow)))));
  }
  static constexpr auto SSFLOWS = SiteSegSum<1, 0>("SSFLOW");
  static constexpr auto derivedSites = IfComplete(
      InletReads<&S::SITEATTS, &Port::SITEATTS>("QV_Eqn277", "SITEATTS", "STMOM", "SSMOM", "IN_F.POLSITE(i,SSMOM)"),
      ForEach(t::SITES,
      No<273>(Average(0.001 * el<&S::SDPN, 0>, 0.001, SSFLOWS, SZMOM, "SSFLOW", "SZMOM")),
      Eq(el<&S::SPFRAC, 0>, SSFLOWS / (EPS + InletAllSegmentSites<1>("SSFLOW"))),
      SiteShares<&S::SSFRAC>(t::SEGMENTS, "SSFLOW"),
      If(Contains(SITEATTS, "SSMOM"),
         Average(0.001 * el<&S::SDPW, 0>, 0.001, Site<0>("SSMOM"), SSFLOWS, "SSMOM", "SSFLOW")),
      No<277>(If(Contains(SITEATTS, "STMOM"),
                 Average(0.001 * el<&S::SDPZ, 0>, 0.001, Site<0>("STMOM"), Site<0>("SSMOM"), "STMOM", "SSMOM"))),
      If(Contains(SITEATTS, "SLCB"), Average(el<&S::SFLCB, 0>, 1000.0, Site<0>("SLCB"), SSFLOWS, "SLCB", "SSFLOW")),
      If(Contains(SITEATTS, "SSCB"), Average(el<&S::SFSCB, 0>, 1000.0, Site<0>("SSCB"), SSFLOWS, "SSCB", "SSFLOW")),
      No<280>(If(Contains(SITEATTS, "SATFLOW"),
                 Fraction(el<&S::SATFRAC, 0>, Site<0>("SATFLOW"), SSFLOWS, "SATFLOW", "SSFLOW"))),
      No<281>(If(Contains(SITESEGATTS, "LSSFLOW", "LSEFLOW"),
                 Average(0.001 * el<&S::LSDPN, 0>, 0.001, SiteFlows("LSSFLOW"), SiteFlows("LSEFLOW"), "LSSFLOW",
                         "LSEFLOW"),
                 Fraction(el<&S::LSPFRAC, 0>, SiteFlows("LSEFLOW"), SZMOM, "LSEFLOW", "SZMOM"),
                 SiteShares<&S::LSSFRAC>(Product(t::SEGMENTS, t::SEGMENTS), "LSSFLOW"),
                 SiteShares<&S::LSEFRAC>(Product(t::SEGMENTS, t::SEGMENTS), "LSEFLOW"))),
      No<285>(If(Contains(SITEATTS, "LSSMOM"),
                 Average(0.001 * el<&S::LSDPW, 0>, 0.001, Site<0>("LSSMOM"), SiteFlows("LSSFLOW"), "LSSMOM",
                         "LSSFLOW"))),
      No<286>(DerivedState<&S::ASDPN, &S::ASPFRAC, &S::ASSFRAC, &S::ASEFRAC, &S::ASDPW>("ASSFLOW", "ASEFLOW", "ASSMOM")),
      No<291>(DerivedState<&S::DSDPN, &S::DSPFRAC, &S::DSSFRAC, &S::DSEFRAC, &S::DSDPW>("DSSFLOW", "DSEFLOW", "DSSMOM")),
      No<296>(SiteSegmentWeight)));
};

}  // namespace brindle::streams::polymer
