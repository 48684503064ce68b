// The polymer stream's own attribute statements: the catalyst attributes of
// a stream without polymer, the live segments and catalyst sites of a
// connected multi-site inlet, the derived attributes (polymer and catalyst
// mass flow, composite and per-site moments, averages, branching, catalyst
// site flows) and the moment links of the property sub-model and the
// sensor.
//
// Each block is a member of PolymerAttributeBlocks<S, Sums>, Sums being
// the table's terms and sums (PolymerSums<S>); the stream's table composes
// them in its groups 82 and 83. The sums that stand in these equations are
// named here once and also serve the stream's exported Sigma<n> members
// (BRINDLE_POLYMER_SIGMAS_ATTRIBUTES).
//
// The inlet carries each attribute per unit of polymer (or catalyst) mass
// flow, divided by the attribute's scale factor. Where a statement reads an
// inlet attribute that no membership test of its own guarantees (the
// zeroth moment and segment flows, and the second moment under the third
// moment's test), it stands only where every element it reads exists
// (IfComplete), alike in all four walks.
#pragma once

#include "frame/equations/memberships.h"
#include "streams/polymer_stream_terms.h"

namespace brindle::streams::polymer {

// Polymer stands in the stream unless POLYMER_IN_STREAM says "No" (the one
// test of groups 82 and 83).
inline constexpr auto polymerInStream = IsNot<&QV_POLYMERSTREAM::POLYMER_IN_STREAM>("No");

template <class S, class Sums>
struct PolymerAttributeBlocks : Sums {
  using t = Sums;

  // ------------------------------------------------------------ terms

  template <auto X>
  static constexpr auto v = var(X);
  // The element of X at the indices of loops L...
  template <auto X, int... L>
  static constexpr auto e = var(at<L...>(X));
  static constexpr auto EPS = var(&S::EPS);
  static constexpr auto RATE_POL = var(&S::RATE_POL);
  static constexpr auto RATE_CAT = var(&S::RATE_CAT);
  static constexpr auto MAX_SITES = var(&S::MAX_SITES);
  static constexpr auto SEGMENTS = Strings(&S::SEGMENTS);
  static constexpr auto SITES = Integers(&S::SITES);
  static constexpr auto Scale(const char* a) { return var(at(&S::POLSCALES, a)); }
  // The inlet's attributes: scalar, of segment (loop L), of site (loop L),
  // of segment and site (loops L and M), catalyst scalar and per site.
  static constexpr auto InScalar(const char* a) { return var(&S::IN_F, at(&Port::POLSCALAR, a)); }
  template <int L>
  static constexpr auto InSegment(const char* a) {
    return var(&S::IN_F, at(&Port::POLSEG, ix<L>, a));
  }
  template <int L>
  static constexpr auto InSite(const char* a) {
    return var(&S::IN_F, at(&Port::POLSITE, ix<L>, a));
  }
  template <int L, int M>
  static constexpr auto InSiteSegment(const char* a) {
    return var(&S::IN_F, at(&Port::POLSITESEG, ix<L>, ix<M>, a));
  }
  static constexpr auto InCatalyst(const char* a) { return var(&S::IN_F, at(&Port::CATSCALAR, a)); }
  template <int L>
  static constexpr auto InCatalystSite(const char* a) {
    return var(&S::IN_F, at(&Port::CATSITE, ix<L>, a));
  }
  // Membership of attribute names in one of the stream's attribute sets.
  template <auto Set, class... Names>
  static constexpr auto In(Names... names) {
    return Contains(Strings(Set), names...);
  }

  // ------------------------------------------------------------ sums
  // Each at the loop depth L of its statement (its own member is loop L).

  // X over the sites, X indexed by segment (the enclosing loop) and site.
  template <int L, auto X>
  static constexpr auto OverSites = Sum(SITES, var(at(X, ix<L - 1>, ix<L>)));
  // X over the segments, X indexed by segment and site (the enclosing
  // loop).
  template <int L, auto X>
  static constexpr auto OverSegments = Sum(SEGMENTS, var(at(X, ix<L>, ix<L - 1>)));
  // The segment molar weights weighted by fraction F (by segment; by
  // segment and site, the site the enclosing loop), the fraction first.
  template <int L, auto F>
  static constexpr auto Weighted = Sum(SEGMENTS, var(at(F, ix<L>)) * var(at(&S::MWSEGS, ix<L>)));
  template <int L, auto F>
  static constexpr auto SiteWeighted = Sum(SEGMENTS, var(at(F, ix<L>, ix<L - 1>)) * var(at(&S::MWSEGS, ix<L>)));
  // The segment molar weights weighted by the segment fractions, the
  // molar weight first.
  static constexpr auto segmentWeights = Sum(SEGMENTS, e<&S::MWSEGS, 0> * e<&S::SFRAC, 0>);
  // The inlet's attribute a over the sites: of the sites themselves, of
  // the enclosing loop's segment at the sites, and of every segment and
  // site (segments outer).
  template <int L>
  static constexpr auto InletSites(const char* a) {
    return Sum(SITES, InSite<L>(a));
  }
  template <int L>
  static constexpr auto InletSegmentSites(const char* a) {
    return Sum(SITES, InSiteSegment<L - 1, L>(a));
  }
  template <int L>
  static constexpr auto InletAllSegmentSites(const char* a) {
    return Sum(Nested(SEGMENTS, SITES), InSiteSegment<L, L + 1>(a));
  }

  // ------------------------------------------------------------ shapes

  // X / (M + EPS) / POLSCALES(a) = P: the inlet's attribute per unit mass
  // flow M.
  template <class X, class M, class P>
  static constexpr auto PerMass(X x, M m, const char* a, P p) {
    return Eq(x / (m + EPS) / Scale(a), p);
  }
  // k X / (RATE_POL + EPS) = P: the same with a fixed factor for a scale.
  template <class X, class P>
  static constexpr auto Fixed(double k, X x, P p) {
    return Eq(k * x / (RATE_POL + EPS), p);
  }
  // 0.001 MW / (MWSEG + EPS) = 0.001 DP: an average molar weight from the
  // degree of polymerization.
  template <class M, class W, class D>
  static constexpr auto Average(M mw, W mwseg, D dp) {
    return Eq(0.001 * mw / (mwseg + EPS), 0.001 * dp);
  }
  // 0.001 (PDI DPN) = 0.001 DPW.
  template <class I, class N, class W>
  static constexpr auto Dispersity(I pdi, N dpn, W dpw) {
    return Eq(0.001 * (pdi * dpn), 0.001 * dpw);
  }
  // num / (EPS + den) POLSCALES(a) / POLSCALES(b): an average or fraction
  // from the inlet's summed attributes.
  template <class N, class D>
  static constexpr auto Ratio(N num, D den, const char* a, const char* b) {
    return num / (EPS + den) * Scale(a) / Scale(b);
  }
  // The mass flow of a group of components: RATE = the sum over them of
  // (IN_F.Z(c) IN_F.F) MWC(c), one equation for the group.
  template <class Rate, class Set>
  static constexpr auto MassFlow(Rate rate, Set components) {
    return Eq(rate, Sum(components, t::template IN_Z<0> * t::template In<&Port::F> * t::template MWC<0>));
  }

  // ------------------------------------------------------------ catalyst

  // The catalyst's site attributes, potential and dead sites once, vacant
  // and inhibited sites per site, each present by its name in CATATTS or
  // CATSITEATTS; form(flow, fraction, name, inlet attribute) writes one.
  template <class Form>
  static constexpr auto CatalystSites(Form form) {
    return Sequence(
        If(In<&S::CATATTS>("CPSFLOW"), form(v<&S::CPSFLOW>, v<&S::CPSFRAC>, "CPSFLOW", InCatalyst("CPSFLOW"))),
        If(In<&S::CATATTS>("CDSFLOW"), form(v<&S::CDSFLOW>, v<&S::CDSFRAC>, "CDSFLOW", InCatalyst("CDSFLOW"))),
        If(In<&S::CATSITEATTS>("CVSFLOW"),
           ForEach(SITES, form(e<&S::CVSFLOW, 0>, e<&S::CVSFRAC, 0>, "CVSFLOW", InCatalystSite<0>("CVSFLOW")))),
        If(In<&S::CATSITEATTS>("CISFLOW"),
           ForEach(SITES, form(e<&S::CISFLOW, 0>, e<&S::CISFRAC, 0>, "CISFLOW", InCatalystSite<0>("CISFLOW")))));
  }
  // The inlet's catalyst sites from the site fractions: P = FRAC MAX_SITES
  // / POLSCALES(a).
  static constexpr auto fromFractions = [](auto, auto fraction, const char* a, auto p) {
    return Eq(p, fraction * MAX_SITES / Scale(a));
  };
  // The stream's site flows from the inlet without polymer: the scale
  // divided out first.
  static constexpr auto flowsWithoutPolymer = [](auto flow, auto, const char* a, auto p) {
    return Eq(flow / Scale(a) / (RATE_CAT + EPS), p);
  };
  // ... with polymer: the catalyst mass flow first.
  static constexpr auto flowsWithPolymer = [](auto flow, auto, const char* a, auto p) {
    return PerMass(flow, RATE_CAT, a, p);
  };
  // The inlet's initiator flow of each site: IN_F.CATSITE(i, a) = 1e9 X(i).
  template <auto X>
  static constexpr auto Initiator(const char* a) {
    return If(In<&S::CATSITEATTS>(a), ForEach(SITES, Eq(InCatalystSite<0>(a), 1000000000.0 * e<X, 0>)));
  }

  // Group 82, a stream without polymer, with catalyst on its sites.
  static constexpr auto noPolymer = If(
      Is<&S::CATALYST_IN_STREAM>("Yes"),
      If(Not(IsEmpty(SITES)),
         No<179>(ForEach(Product(Strings(&S::OUT_P, &Port::CATATTS), Strings(&S::IN_F, &Port::CATATTS)),
                         Eq(var(&S::OUT_P, at(&Port::CATSCALAR, ix<0>)), var(&S::IN_F, at(&Port::CATSCALAR, ix<0>))))),
         ForEach(Product(Integers(&S::OUT_P, &Port::SITES), Integers(&S::IN_F, &Port::SITES)),
                 ForEach(Product(Strings(&S::OUT_P, &Port::CATSITEATTS), Strings(&S::IN_F, &Port::CATSITEATTS)),
                         Eq(var(&S::OUT_P, at(&Port::CATSITE, ix<0>, ix<1>)),
                            var(&S::IN_F, at(&Port::CATSITE, ix<0>, ix<1>))))),
         If(inletUnconnected,  //
            No<181>(CatalystSites(fromFractions)),
            No<185>(Initiator<&S::P0FLOW>("P0FLOW")), Initiator<&S::PT0FLOW>("PT0FLOW"),
            Initiator<&S::CIONFLOW>("CIONFLOW")),
         If(Is<&S::DERIVEDATTRIBUTES>("YES"),  //
            If(inletConnected, No<188>(CatalystSites(fromFractions))),
            No<192>(MassFlow(RATE_CAT, Strings(&S::CATALYST))),
            No<193>(CatalystSites(flowsWithoutPolymer)))));

  // ------------------------------------------------------------ sites

  // Group 82, a connected multi-site inlet, after its site loop: the live
  // segments from the sites, their fractions and moments from the inlet,
  // and the inlet's catalyst sites from the fractions.
  static constexpr auto connectedSites = Sequence(
      If(In<&S::SITESEGATTS>("LSSFLOW", "LSEFLOW"),
         ForEach(SEGMENTS,  //
                 No<297>(Eq(e<&S::LEFLOW, 0>, OverSites<1, &S::LSEFLOW>)),
                 Eq(e<&S::LSFLOW, 0>, OverSites<1, &S::LSSFLOW>),
                 Eq(e<&S::LSFRAC, 0>, InletSegmentSites<1>("LSSFLOW") / (EPS + InletAllSegmentSites<1>("LSSFLOW"))),
                 Eq(e<&S::LEFRAC, 0>, InletSegmentSites<1>("LSEFLOW") / (EPS + InletAllSegmentSites<1>("LSEFLOW")))),
         No<301>(Eq(v<&S::LZMOM>, t::template Over<0, &S::LEFLOW>(SEGMENTS))),
         Eq(v<&S::LFMOM>, t::template Over<0, &S::LSFLOW>(SEGMENTS)),
         Eq(0.001 * v<&S::LDPN>, Ratio(0.001 * InletAllSegmentSites<0>("LSSFLOW"), InletAllSegmentSites<0>("LSEFLOW"),
                                       "LSSFLOW", "LSEFLOW")),
         IfComplete(No<304>(Eq(v<&S::LPFRAC>, Ratio(InletAllSegmentSites<0>("LSEFLOW"), InletSites<0>("SZMOM"),
                                                    "LSEFLOW", "SZMOM"))))),
      No<305>(CatalystSites(fromFractions)));

  // ------------------------------------------------------------ derived

  // Without sites: the composite attributes from the inlet's.
  static constexpr auto composite = Sequence(
      IfComplete(No<310>(PerMass(v<&S::ZMOM>, RATE_POL, "ZMOM", InScalar("ZMOM"))),
                 ForEach(SEGMENTS, PerMass(e<&S::SFLOW, 0>, RATE_POL, "SFLOW", InSegment<0>("SFLOW")))),
      Eq(v<&S::FMOM>, t::template Over<0, &S::SFLOW>(SEGMENTS)),
      Average(v<&S::MWN>, v<&S::MWSEG>, v<&S::DPN>),
      If(In<&S::ATTS>("SMOM"),  //
         No<314>(PerMass(v<&S::SMOM>, RATE_POL, "SMOM", InScalar("SMOM"))),
         Dispersity(v<&S::PDI>, v<&S::DPN>, v<&S::DPW>), Average(v<&S::MWW>, v<&S::MWSEG>, v<&S::DPW>)),
      If(In<&S::ATTS>("TMOM"),  //
         No<317>(PerMass(v<&S::TMOM>, RATE_POL, "TMOM", InScalar("TMOM"))),
         Average(v<&S::MWZ>, v<&S::MWSEG>, v<&S::DPZ>)),
      If(In<&S::ATTS>("LCB"), No<319>(PerMass(v<&S::LCB>, RATE_POL, "LCB", InScalar("LCB")))),
      If(In<&S::ATTS>("SCB"), No<320>(PerMass(v<&S::SCB>, RATE_POL, "SCB", InScalar("SCB")))),
      If(In<&S::ATTS>("LSMOM"),  //
         No<321>(PerMass(v<&S::LSMOM>, RATE_POL, "LSMOM", InScalar("LSMOM"))),
         Average(v<&S::LMWW>, v<&S::LMWSEG>, v<&S::LDPW>), Dispersity(v<&S::LPDI>, v<&S::LDPN>, v<&S::LDPW>)),
      If(In<&S::SEGATTS>("LEFLOW", "LSFLOW"),  //
         No<324>(Eq(v<&S::LMWSEG>, Weighted<0, &S::LSFRAC>)),
         ForEach(SEGMENTS, PerMass(e<&S::LEFLOW, 0>, RATE_POL, "LEFLOW", InSegment<0>("LEFLOW"))),
         Eq(v<&S::LZMOM>, t::template Over<0, &S::LEFLOW>(SEGMENTS)),
         ForEach(SEGMENTS, PerMass(e<&S::LSFLOW, 0>, RATE_POL, "LSFLOW", InSegment<0>("LSFLOW"))),
         Eq(v<&S::LFMOM>, t::template Over<0, &S::LSFLOW>(SEGMENTS)),
         No<329>(Average(v<&S::LMWN>, v<&S::LMWSEG>, v<&S::LDPN>))));

  // With sites, one optional site attribute: its link per site, the
  // per-site statements, the composite sum and the statements after it.
  // The inlet's segment flows over all segments and sites.
  static constexpr auto allSegmentFlows = InletAllSegmentSites<0>("SSFLOW");
  // The site second moments of one population (live, aggregate,
  // dissociated: members of prefix LS, AS, DS), their link to the inlet
  // per site, what stands after it, the dispersity and weight average.
  template <auto SMOM, auto PDI, auto DPN, auto DPW, auto MWW, auto MWSEG, class Link, class... After>
  static constexpr auto SecondMoments(const char* smom, const char* sflow, const char* eflow, Link link,
                                      After... after) {
    return If(In<&S::SITEATTS>(smom),
              If(In<&S::SITESEGATTS>(sflow, eflow),  //
                 ForEach(SITES, link(e<SMOM, 0>, smom, InSite<0>(smom))), after...,
                 ForEach(SITES, Dispersity(e<PDI, 0>, e<DPN, 0>, e<DPW, 0>)),
                 ForEach(SITES, Average(e<MWW, 0>, e<MWSEG, 0>, e<DPW, 0>))));
  }
  // Its segments: the number average per site, the end-segment and segment
  // flows linked to the inlet per segment and site, and per site the
  // moments and average segment molar weight from them.
  template <auto EFLOW, auto SFLOW, auto SFRAC, auto ZMOM, auto FMOM, auto MWN, auto DPN, auto MWSEG, class ELink,
            class SLink>
  static constexpr auto Segments(const char* eflow, const char* sflow, ELink eLink, SLink sLink) {
    return If(In<&S::SITESEGATTS>(eflow, sflow),
              ForEach(SITES, Average(e<MWN, 0>, e<MWSEG, 0>, e<DPN, 0>)),
              ForEach(SEGMENTS, ForEach(SITES, eLink(e<EFLOW, 0, 1>, eflow, InSiteSegment<0, 1>(eflow)))),
              ForEach(SEGMENTS, ForEach(SITES, sLink(e<SFLOW, 0, 1>, sflow, InSiteSegment<0, 1>(sflow)))),
              ForEach(SITES,  //
                      Eq(e<ZMOM, 0>, OverSegments<1, EFLOW>), Eq(e<FMOM, 0>, OverSegments<1, SFLOW>),
                      Eq(e<MWSEG, 0>, SiteWeighted<1, SFRAC>)));
  }
  // Links of the live population: per unit polymer mass flow and scale.
  static constexpr auto scaled = [](auto x, const char* a, auto p) { return PerMass(x, RATE_POL, a, p); };
  // ... of the aggregate and dissociated ones: fixed factors, the
  // reciprocals of their default scales.
  static constexpr auto FixedBy(double k) {
    return [k](auto x, const char*, auto p) { return Fixed(k, x, p); };
  }

  // With sites: the attributes per site and their composites.
  static constexpr auto multiSite = Sequence(
      No<330>(MassFlow(RATE_CAT, Strings(&S::CATALYST))),
      IfComplete(No<331>(ForEach(SITES, PerMass(e<&S::SZMOM, 0>, RATE_POL, "SZMOM", InSite<0>("SZMOM"))))),
      Eq(v<&S::ZMOM>, t::template Over<0, &S::SZMOM>(SITES)),
      IfComplete(ForEach(SEGMENTS, ForEach(SITES, PerMass(e<&S::SSFLOW, 0, 1>, RATE_POL, "SSFLOW",
                                                          InSiteSegment<0, 1>("SSFLOW"))))),
      ForEach(SEGMENTS, Eq(e<&S::SFLOW, 0>, OverSites<1, &S::SSFLOW>)),
      ForEach(SITES, Eq(e<&S::SFMOM, 0>, OverSegments<1, &S::SSFLOW>)),
      Eq(v<&S::FMOM>, t::template Over<0, &S::SFMOM>(SITES)),
      Eq(v<&S::MWSEG>, segmentWeights),
      IfComplete(No<338>(Eq(0.001 * v<&S::DPN>, Ratio(0.001 * allSegmentFlows, InletSites<0>("SZMOM"), "SSFLOW", "SZMOM")))),
      Average(v<&S::MWN>, v<&S::MWSEG>, v<&S::DPN>),
      IfComplete(ForEach(SEGMENTS, Eq(e<&S::SFRAC, 0>, InletSegmentSites<1>("SSFLOW") /
                                                           (EPS + InletAllSegmentSites<1>("SSFLOW"))))),
      ForEach(SITES, Average(e<&S::SMWN, 0>, e<&S::SMWSEG, 0>, e<&S::SDPN, 0>)),
      If(In<&S::SITEATTS>("SSMOM"),  //
         No<342>(ForEach(SITES, PerMass(e<&S::SSMOM, 0>, RATE_POL, "SSMOM", InSite<0>("SSMOM")))),
         ForEach(SITES, Dispersity(e<&S::SPDI, 0>, e<&S::SDPN, 0>, e<&S::SDPW, 0>)),
         ForEach(SITES, Average(e<&S::SMWW, 0>, e<&S::SMWSEG, 0>, e<&S::SDPW, 0>)),
         Eq(v<&S::SMOM>, t::template Over<0, &S::SSMOM>(SITES)),
         IfComplete(Eq(0.001 * v<&S::DPW>, Ratio(0.001 * InletSites<0>("SSMOM"), allSegmentFlows, "SSMOM", "SSFLOW"))),
         Average(v<&S::MWW>, v<&S::MWSEG>, v<&S::DPW>), No<348>(Dispersity(v<&S::PDI>, v<&S::DPN>, v<&S::DPW>))),
      If(In<&S::SITEATTS>("STMOM"),  //
         No<349>(ForEach(SITES, PerMass(e<&S::STMOM, 0>, RATE_POL, "STMOM", InSite<0>("STMOM")))),
         ForEach(SITES, Average(e<&S::SMWZ, 0>, e<&S::SMWSEG, 0>, e<&S::SDPZ, 0>)),
         Eq(v<&S::TMOM>, t::template Over<0, &S::STMOM>(SITES)),
         IfComplete(Eq(0.001 * v<&S::DPZ>,
                       Ratio(0.001 * InletSites<0>("STMOM"), InletSites<0>("SSMOM"), "STMOM", "SSMOM"))),
         No<353>(Average(v<&S::MWZ>, v<&S::MWSEG>, v<&S::DPZ>))),
      If(In<&S::SITEATTS>("SLCB"),  //
         No<354>(ForEach(SITES, PerMass(e<&S::SLCB, 0>, RATE_POL, "SLCB", InSite<0>("SLCB")))),
         Eq(v<&S::LCB>, t::template Over<0, &S::SLCB>(SITES)),
         IfComplete(Eq(v<&S::FLCB>, Ratio(1000.0 * InletSites<0>("SLCB"), allSegmentFlows, "SLCB", "SSFLOW")))),
      If(In<&S::SITEATTS>("SSCB"),  //
         No<357>(ForEach(SITES, PerMass(e<&S::SSCB, 0>, RATE_POL, "SSCB", InSite<0>("SSCB")))),
         Eq(v<&S::SCB>, t::template Over<0, &S::SSCB>(SITES)),
         IfComplete(Eq(v<&S::FSCB>, Ratio(1000.0 * InletSites<0>("SSCB"), allSegmentFlows, "SSCB", "SSFLOW")))),
      If(In<&S::SITEATTS>("SATFLOW"),  //
         No<360>(ForEach(SITES, PerMass(e<&S::SATFLOW, 0>, RATE_POL, "SATFLOW", InSite<0>("SATFLOW")))),
         Eq(v<&S::ATFLOW>, t::template Over<0, &S::SATFLOW>(SITES)),
         IfComplete(Eq(v<&S::ATFRAC>, Ratio(InletSites<0>("SATFLOW"), allSegmentFlows, "SATFLOW", "SSFLOW")))),
      No<363>(SecondMoments<&S::LSSMOM, &S::LSPDI, &S::LSDPN, &S::LSDPW, &S::LSMWW, &S::LSMWSEG>(
          "LSSMOM", "LSSFLOW", "LSEFLOW", scaled, Eq(v<&S::LSMOM>, t::template Over<0, &S::LSSMOM>(SITES)))),
      No<367>(Segments<&S::LSEFLOW, &S::LSSFLOW, &S::LSSFRAC, &S::LSZMOM, &S::LSFMOM, &S::LSMWN, &S::LSDPN,
                       &S::LSMWSEG>("LSEFLOW", "LSSFLOW", scaled, scaled)),
      No<373>(SecondMoments<&S::ASSMOM, &S::ASPDI, &S::ASDPN, &S::ASDPW, &S::ASMWW, &S::ASMWSEG>(
          "ASSMOM", "ASSFLOW", "ASEFLOW", FixedBy(1000.0))),
      No<376>(Segments<&S::ASEFLOW, &S::ASSFLOW, &S::ASSFRAC, &S::ASZMOM, &S::ASFMOM, &S::ASMWN, &S::ASDPN,
                       &S::ASMWSEG>("ASEFLOW", "ASSFLOW", FixedBy(1000000000.0), FixedBy(1000000.0))),
      No<382>(SecondMoments<&S::DSSMOM, &S::DSPDI, &S::DSDPN, &S::DSDPW, &S::DSMWW, &S::DSMWSEG>(
          "DSSMOM", "DSSFLOW", "DSEFLOW", FixedBy(1000.0))),
      No<385>(Segments<&S::DSEFLOW, &S::DSSFLOW, &S::DSSFRAC, &S::DSZMOM, &S::DSFMOM, &S::DSMWN, &S::DSDPN,
                       &S::DSMWSEG>("DSEFLOW", "DSSFLOW", FixedBy(1000000000.0), FixedBy(1000000.0))),
      No<391>(CatalystSites(flowsWithPolymer)));

  // Group 82, derived attributes whatever the inlet's connection: the
  // polymer mass flow, then the composite or the multi-site attributes.
  static constexpr auto derived = Sequence(No<309>(MassFlow(RATE_POL, Strings(&S::POLYMER))),
                                           If(IsEmpty(SITES), No<310>(composite)).Else(No<330>(multiSite)));

  // ------------------------------------------------------------ group 83

  // Sub-model element 1 of array A (type M): its polymer moments equal the
  // stream's, segment flows over its segments that are also the stream's.
  template <auto A, class M>
  static constexpr auto Moments() {
    return Sequence(Eq(var(at(A, 1), &M::ZMOMC), v<&S::ZMOMC>),
                    ForEach(Product(Strings(at(A, 1), &M::SEGMENTS), SEGMENTS),
                            Eq(var(at(A, 1), at(&M::SFLOWC, ix<0>)), e<&S::SFLOWC, 0>)),
                    Eq(var(at(A, 1), &M::SMOMC), v<&S::SMOMC>));
  }
  // The property sub-model VALIDPHASES names, while the inlet is
  // unconnected (the text tested first).
  static constexpr auto Serves(const char* phases) {
    return [phases](auto& m) { return TextIs(m.VALIDPHASES, phases) && inletUnconnected(m); };
  }
  static constexpr auto momentLinks = If(
      polymerInStream,
      If(Serves("Vapor-Only"), No<395>(Moments<&S::PVAP, QV_PROPS_VAPOR>()))
          .ElseIf(Serves("Liquid-Only"), No<398>(Moments<&S::PLIQ, QV_PROPS_LIQUID>()))
          .ElseIf(Serves("Liquid-FreeWater"), No<401>(Moments<&S::PLIQW, QV_PROPS_LWE>()))
          .ElseIf(Serves("Vapor-Liquid"), No<404>(Moments<&S::PFLASH2, QV_PROPS_FLASH2>()))
          .ElseIf(Serves("Vapor-Liquid-FreeWater"), No<407>(Moments<&S::PFLASH2W, QV_PROPS_FLASH2W>()))
          .ElseIf(Serves("Vapor-Liquid-Liquid"), No<410>(Moments<&S::PFLASH3, QV_PROPS_FLASH3>())),
      If(Is<&S::SENSORACTIVE>("Yes"),  //
         No<413>(Moments<&S::SSENSOR, QV_STRMSENSOR>()),
         If(inletConnected,
            If(IsEmpty(SITES),
               IfComplete(No<416>(Eq(0.001 * v<&S::ZMOMC> / Scale("ZMOM"), InScalar("ZMOM"))),
                          ForEach(SEGMENTS, Eq(0.001 * e<&S::SFLOWC, 0> / Scale("SFLOW"), InSegment<0>("SFLOW")))),
               If(In<&S::ATTS>("SMOM"), No<418>(Eq(v<&S::SMOMC> / Scale("SMOM"), InScalar("SMOM"))))
                   .Else(IsZero(v<&S::SMOMC>)))
                .Else(IfComplete(No<420>(Eq(v<&S::ZMOMC>, 1000.0 * (InletSites<0>("SZMOM") * Scale("SZMOM")))),
                                 ForEach(SEGMENTS, Eq(e<&S::SFLOWC, 0>, 1000.0 * (InletSegmentSites<1>("SSFLOW") *
                                                                                  Scale("SSFLOW"))))),
                      If(In<&S::SITEATTS>("SSMOM"),
                         No<422>(Eq(v<&S::SMOMC>, InletSites<0>("SSMOM") * Scale("SSMOM"))))
                          .Else(IsZero(v<&S::SMOMC>))))));
};

// The blocks over the table's terms and sums.
template <class S>
using Attributes = PolymerAttributeBlocks<S, PolymerSums<S>>;

}  // namespace brindle::streams::polymer

// The definitions of the attribute blocks' summation members, in the
// stream's source file (A the blocks).
#define BRINDLE_POLYMER_ATTRIBUTE_SIGMA_DEFINITION(N, KIND, SUM)                        \
  double QV_POLYMERSTREAM::Sigma##N(BRINDLE_POLYMER_SIGMA_ARGUMENT_##KIND) {            \
    using S = QV_POLYMERSTREAM;                                                         \
    using A = brindle::streams::polymer::Attributes<S>;                                 \
    return brindle::streams::polymer::SumOn(SUM, *this BRINDLE_POLYMER_SIGMA_INDEX_##KIND); \
  }
