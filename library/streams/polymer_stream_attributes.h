// The polymer stream's own attribute statements: the catalyst attributes of
// a stream without polymer, the live segments and catalyst sites of a
// connected multi-site inlet, the derived attributes (polymer and catalyst
// mass flow, composite and per-site moments, averages, branching, catalyst
// site flows) and the moment links of the property sub-model and the
// sensor.
//
// Each block is a member of PolymerAttributeBlocks<S>, over the terms of
// the attribute statements (PolymerAttributeTerms); the stream's table
// composes them in its groups 82 and 83. The sums that stand in these
// equations are named here once and also serve the stream's exported
// Sigma<n> members (BRINDLE_POLYMER_SIGMAS_ATTRIBUTES).
//
// The inlet carries each attribute per unit of polymer (or catalyst) mass
// flow, divided by the attribute's scale factor. Where a statement reads an
// inlet attribute that no membership test of its own guarantees (the
// zeroth moment and segment flows, and the second moment under the third
// moment's test), it stands only where every element it reads exists
// (IfComplete), alike in all four walks.
#pragma once

#include "frame/equations/memberships.h"
#include "streams/polymer_inlet_attributes.h"
#include "streams/polymer_stream_terms.h"

namespace brindle::streams::polymer {

// Polymer stands in the stream unless POLYMER_IN_STREAM says "No" (the one
// test of groups 82 and 83).
inline constexpr auto polymerInStream = IsNot<&QV_POLYMERSTREAM::POLYMER_IN_STREAM>("No");

template <class S>
struct PolymerAttributeBlocks : PolymerAttributeTerms {
  using Inlet = PolymerInletAttributes<S>;
  static constexpr auto RATE_POL = var(&S::RATE_POL);
  static constexpr auto RATE_CAT = var(&S::RATE_CAT);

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
  static constexpr auto Weighted = Sum(SEGMENTS, var(at(F, ix<L>)) * el<&S::MWSEGS, L>);
  template <int L, auto F>
  static constexpr auto SiteWeighted = Sum(SEGMENTS, var(at(F, ix<L>, ix<L - 1>)) * el<&S::MWSEGS, L>);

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
  static constexpr auto MolarWeight(M mw, W mwseg, D dp) {
    return Eq(0.001 * mw / (mwseg + EPS), 0.001 * dp);
  }
  // 0.001 (PDI DPN) = 0.001 DPW.
  template <class I, class N, class W>
  static constexpr auto Dispersity(I pdi, N dpn, W dpw) {
    return Eq(0.001 * (pdi * dpn), 0.001 * dpw);
  }
  // The mass flow of a group of components: RATE = the sum over them of
  // (IN_F.Z(c) IN_F.F) MWC(c), one equation for the group.
  template <class Rate, class Set>
  static constexpr auto MassFlow(Rate rate, Set components) {
    return Eq(rate, Sum(components, IN_Z<0> * In<&Port::F> * MWC<0>));
  }

  // ------------------------------------------------------------ catalyst

  // The catalyst's site attributes, potential and dead sites once, vacant
  // and inhibited sites per site, each present by its name in CATATTS or
  // CATSITEATTS; form(flow, fraction, name, inlet attribute) writes one.
  template <class Form>
  static constexpr auto CatalystSites(Form form) {
    return Sequence(
        If(Contains(CATATTS, "CPSFLOW"), form(sv<&S::CPSFLOW>, sv<&S::CPSFRAC>, "CPSFLOW", Catalyst("CPSFLOW"))),
        If(Contains(CATATTS, "CDSFLOW"), form(sv<&S::CDSFLOW>, sv<&S::CDSFRAC>, "CDSFLOW", Catalyst("CDSFLOW"))),
        If(Contains(CATSITEATTS, "CVSFLOW"),
           ForEach(SITES, form(el<&S::CVSFLOW, 0>, el<&S::CVSFRAC, 0>, "CVSFLOW", CatalystSite<0>("CVSFLOW")))),
        If(Contains(CATSITEATTS, "CISFLOW"),
           ForEach(SITES, form(el<&S::CISFLOW, 0>, el<&S::CISFRAC, 0>, "CISFLOW", CatalystSite<0>("CISFLOW")))));
  }
  // The inlet's catalyst sites from the site fractions: P = FRAC MAX_SITES
  // / POLSCALES(a).
  static constexpr auto fromFractions = [](auto, auto fraction, const char* a, auto p) {
    return CatalystFlow(p, fraction, a);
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
    return If(Contains(CATSITEATTS, a), ForEach(SITES, Eq(CatalystSite<0>(a), 1000000000.0 * el<X, 0>)));
  }

  // Group 82, a stream without polymer, with catalyst on its sites.
  static constexpr auto noPolymer = If(
      Is<&S::CATALYST_IN_STREAM>("Yes"),
      If(Not(IsEmpty(SITES)),
         // The catalyst's links from inlet to outlet, as with polymer.
         No<179>(Inlet::template PortLink<&Port::CATSCALAR, &Port::CATATTS>()),
         Inlet::template PortLink<&Port::CATSITE, &Port::SITES, &Port::CATSITEATTS>(),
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
      If(Contains(SITESEGATTS, "LSSFLOW", "LSEFLOW"),
         ForEach(SEGMENTS,  //
                 No<297>(Eq(el<&S::LEFLOW, 0>, OverSites<1, &S::LSEFLOW>)),
                 Eq(el<&S::LSFLOW, 0>, OverSites<1, &S::LSSFLOW>),
                 Share(el<&S::LSFRAC, 0>, InletSegmentSites<1>("LSSFLOW"), InletAllSegmentSites<1>("LSSFLOW")),
                 Share(el<&S::LEFRAC, 0>, InletSegmentSites<1>("LSEFLOW"), InletAllSegmentSites<1>("LSEFLOW"))),
         No<301>(Eq(sv<&S::LZMOM>, Over<0, &S::LEFLOW>(SEGMENTS))),
         Eq(sv<&S::LFMOM>, Over<0, &S::LSFLOW>(SEGMENTS)),
         Average(0.001 * sv<&S::LDPN>, 0.001, InletAllSegmentSites<0>("LSSFLOW"), InletAllSegmentSites<0>("LSEFLOW"),
                 "LSSFLOW", "LSEFLOW"),
         IfComplete(No<304>(Fraction(sv<&S::LPFRAC>, InletAllSegmentSites<0>("LSEFLOW"), InletSites<0>("SZMOM"),
                                     "LSEFLOW", "SZMOM")))),
      No<305>(CatalystSites(fromFractions)));

  // ------------------------------------------------------------ derived

  // Without sites: the composite attributes from the inlet's.
  static constexpr auto composite = Sequence(
      IfComplete(No<310>(PerMass(sv<&S::ZMOM>, RATE_POL, "ZMOM", Scalar("ZMOM"))),
                 ForEach(SEGMENTS, PerMass(el<&S::SFLOW, 0>, RATE_POL, "SFLOW", Seg<0>("SFLOW")))),
      Eq(sv<&S::FMOM>, Over<0, &S::SFLOW>(SEGMENTS)),
      MolarWeight(sv<&S::MWN>, sv<&S::MWSEG>, sv<&S::DPN>),
      If(Contains(ATTS, "SMOM"),  //
         No<314>(PerMass(sv<&S::SMOM>, RATE_POL, "SMOM", Scalar("SMOM"))),
         Dispersity(sv<&S::PDI>, sv<&S::DPN>, sv<&S::DPW>), MolarWeight(sv<&S::MWW>, sv<&S::MWSEG>, sv<&S::DPW>)),
      If(Contains(ATTS, "TMOM"),  //
         No<317>(PerMass(sv<&S::TMOM>, RATE_POL, "TMOM", Scalar("TMOM"))),
         MolarWeight(sv<&S::MWZ>, sv<&S::MWSEG>, sv<&S::DPZ>)),
      If(Contains(ATTS, "LCB"), No<319>(PerMass(sv<&S::LCB>, RATE_POL, "LCB", Scalar("LCB")))),
      If(Contains(ATTS, "SCB"), No<320>(PerMass(sv<&S::SCB>, RATE_POL, "SCB", Scalar("SCB")))),
      If(Contains(ATTS, "LSMOM"),  //
         No<321>(PerMass(sv<&S::LSMOM>, RATE_POL, "LSMOM", Scalar("LSMOM"))),
         MolarWeight(sv<&S::LMWW>, sv<&S::LMWSEG>, sv<&S::LDPW>), Dispersity(sv<&S::LPDI>, sv<&S::LDPN>, sv<&S::LDPW>)),
      If(Contains(SEGATTS, "LEFLOW", "LSFLOW"),  //
         No<324>(Eq(sv<&S::LMWSEG>, Weighted<0, &S::LSFRAC>)),
         ForEach(SEGMENTS, PerMass(el<&S::LEFLOW, 0>, RATE_POL, "LEFLOW", Seg<0>("LEFLOW"))),
         Eq(sv<&S::LZMOM>, Over<0, &S::LEFLOW>(SEGMENTS)),
         ForEach(SEGMENTS, PerMass(el<&S::LSFLOW, 0>, RATE_POL, "LSFLOW", Seg<0>("LSFLOW"))),
         Eq(sv<&S::LFMOM>, Over<0, &S::LSFLOW>(SEGMENTS)),
         No<329>(MolarWeight(sv<&S::LMWN>, sv<&S::LMWSEG>, sv<&S::LDPN>))));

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
    return If(Contains(SITEATTS, smom),
              If(Contains(SITESEGATTS, sflow, eflow),  //
                 ForEach(SITES, link(el<SMOM, 0>, smom, Site<0>(smom))), after...,
                 ForEach(SITES, Dispersity(el<PDI, 0>, el<DPN, 0>, el<DPW, 0>)),
                 ForEach(SITES, MolarWeight(el<MWW, 0>, el<MWSEG, 0>, el<DPW, 0>))));
  }
  // Its segments: the number average per site, the end-segment and segment
  // flows linked to the inlet per segment and site, and per site the
  // moments and average segment molar weight from them.
  template <auto EFLOW, auto SFLOW, auto SFRAC, auto ZMOM, auto FMOM, auto MWN, auto DPN, auto MWSEG, class ELink,
            class SLink>
  static constexpr auto Segments(const char* eflow, const char* sflow, ELink eLink, SLink sLink) {
    return If(Contains(SITESEGATTS, eflow, sflow),
              ForEach(SITES, MolarWeight(el<MWN, 0>, el<MWSEG, 0>, el<DPN, 0>)),
              ForEach(SEGMENTS, ForEach(SITES, eLink(el2<EFLOW, 0, 1>, eflow, SiteSeg<0, 1>(eflow)))),
              ForEach(SEGMENTS, ForEach(SITES, sLink(el2<SFLOW, 0, 1>, sflow, SiteSeg<0, 1>(sflow)))),
              ForEach(SITES,  //
                      Eq(el<ZMOM, 0>, OverSegments<1, EFLOW>), Eq(el<FMOM, 0>, OverSegments<1, SFLOW>),
                      Eq(el<MWSEG, 0>, SiteWeighted<1, SFRAC>)));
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
      IfComplete(No<331>(ForEach(SITES, PerMass(el<&S::SZMOM, 0>, RATE_POL, "SZMOM", Site<0>("SZMOM"))))),
      Eq(sv<&S::ZMOM>, Over<0, &S::SZMOM>(SITES)),
      IfComplete(ForEach(SEGMENTS, ForEach(SITES, PerMass(el2<&S::SSFLOW, 0, 1>, RATE_POL, "SSFLOW",
                                                          SiteSeg<0, 1>("SSFLOW"))))),
      ForEach(SEGMENTS, Eq(el<&S::SFLOW, 0>, OverSites<1, &S::SSFLOW>)),
      ForEach(SITES, Eq(el<&S::SFMOM, 0>, OverSegments<1, &S::SSFLOW>)),
      Eq(sv<&S::FMOM>, Over<0, &S::SFMOM>(SITES)),
      SegmentWeight,
      IfComplete(
          No<338>(Average(0.001 * sv<&S::DPN>, 0.001, allSegmentFlows, InletSites<0>("SZMOM"), "SSFLOW", "SZMOM"))),
      MolarWeight(sv<&S::MWN>, sv<&S::MWSEG>, sv<&S::DPN>),
      IfComplete(ForEach(SEGMENTS, Share(el<&S::SFRAC, 0>, InletSegmentSites<1>("SSFLOW"),
                                         InletAllSegmentSites<1>("SSFLOW")))),
      ForEach(SITES, MolarWeight(el<&S::SMWN, 0>, el<&S::SMWSEG, 0>, el<&S::SDPN, 0>)),
      If(Contains(SITEATTS, "SSMOM"),  //
         No<342>(ForEach(SITES, PerMass(el<&S::SSMOM, 0>, RATE_POL, "SSMOM", Site<0>("SSMOM")))),
         ForEach(SITES, Dispersity(el<&S::SPDI, 0>, el<&S::SDPN, 0>, el<&S::SDPW, 0>)),
         ForEach(SITES, MolarWeight(el<&S::SMWW, 0>, el<&S::SMWSEG, 0>, el<&S::SDPW, 0>)),
         Eq(sv<&S::SMOM>, Over<0, &S::SSMOM>(SITES)),
         IfComplete(Average(0.001 * sv<&S::DPW>, 0.001, InletSites<0>("SSMOM"), allSegmentFlows, "SSMOM", "SSFLOW")),
         MolarWeight(sv<&S::MWW>, sv<&S::MWSEG>, sv<&S::DPW>),
         No<348>(Dispersity(sv<&S::PDI>, sv<&S::DPN>, sv<&S::DPW>))),
      If(Contains(SITEATTS, "STMOM"),  //
         No<349>(ForEach(SITES, PerMass(el<&S::STMOM, 0>, RATE_POL, "STMOM", Site<0>("STMOM")))),
         ForEach(SITES, MolarWeight(el<&S::SMWZ, 0>, el<&S::SMWSEG, 0>, el<&S::SDPZ, 0>)),
         Eq(sv<&S::TMOM>, Over<0, &S::STMOM>(SITES)),
         IfComplete(
             Average(0.001 * sv<&S::DPZ>, 0.001, InletSites<0>("STMOM"), InletSites<0>("SSMOM"), "STMOM", "SSMOM")),
         No<353>(MolarWeight(sv<&S::MWZ>, sv<&S::MWSEG>, sv<&S::DPZ>))),
      If(Contains(SITEATTS, "SLCB"),  //
         No<354>(ForEach(SITES, PerMass(el<&S::SLCB, 0>, RATE_POL, "SLCB", Site<0>("SLCB")))),
         Eq(sv<&S::LCB>, Over<0, &S::SLCB>(SITES)),
         IfComplete(Average(sv<&S::FLCB>, 1000.0, InletSites<0>("SLCB"), allSegmentFlows, "SLCB", "SSFLOW"))),
      If(Contains(SITEATTS, "SSCB"),  //
         No<357>(ForEach(SITES, PerMass(el<&S::SSCB, 0>, RATE_POL, "SSCB", Site<0>("SSCB")))),
         Eq(sv<&S::SCB>, Over<0, &S::SSCB>(SITES)),
         IfComplete(Average(sv<&S::FSCB>, 1000.0, InletSites<0>("SSCB"), allSegmentFlows, "SSCB", "SSFLOW"))),
      If(Contains(SITEATTS, "SATFLOW"),  //
         No<360>(ForEach(SITES, PerMass(el<&S::SATFLOW, 0>, RATE_POL, "SATFLOW", Site<0>("SATFLOW")))),
         Eq(sv<&S::ATFLOW>, Over<0, &S::SATFLOW>(SITES)),
         IfComplete(Fraction(sv<&S::ATFRAC>, InletSites<0>("SATFLOW"), allSegmentFlows, "SATFLOW", "SSFLOW"))),
      No<363>(SecondMoments<&S::LSSMOM, &S::LSPDI, &S::LSDPN, &S::LSDPW, &S::LSMWW, &S::LSMWSEG>(
          "LSSMOM", "LSSFLOW", "LSEFLOW", scaled, Eq(sv<&S::LSMOM>, Over<0, &S::LSSMOM>(SITES)))),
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
    return Sequence(Eq(var(at(A, 1), &M::ZMOMC), sv<&S::ZMOMC>),
                    ForEach(Product(Strings(at(A, 1), &M::SEGMENTS), SEGMENTS),
                            Eq(var(at(A, 1), at(&M::SFLOWC, ix<0>)), el<&S::SFLOWC, 0>)),
                    Eq(var(at(A, 1), &M::SMOMC), sv<&S::SMOMC>));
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
               IfComplete(No<416>(Eq(0.001 * sv<&S::ZMOMC> / Scale("ZMOM"), Scalar("ZMOM"))),
                          ForEach(SEGMENTS, Eq(0.001 * el<&S::SFLOWC, 0> / Scale("SFLOW"), Seg<0>("SFLOW")))),
               If(Contains(ATTS, "SMOM"), No<418>(Eq(sv<&S::SMOMC> / Scale("SMOM"), Scalar("SMOM"))))
                   .Else(IsZero(sv<&S::SMOMC>)))
                .Else(IfComplete(No<420>(Eq(sv<&S::ZMOMC>, 1000.0 * (InletSites<0>("SZMOM") * Scale("SZMOM")))),
                                 ForEach(SEGMENTS, Eq(el<&S::SFLOWC, 0>, 1000.0 * (InletSegmentSites<1>("SSFLOW") *
                                                                                  Scale("SSFLOW"))))),
                      If(Contains(SITEATTS, "SSMOM"),
                         No<422>(Eq(sv<&S::SMOMC>, InletSites<0>("SSMOM") * Scale("SSMOM"))))
                          .Else(IsZero(sv<&S::SMOMC>))))));
};

}  // namespace brindle::streams::polymer

// The definitions of the attribute blocks' summation members, in the
// stream's source file (A the blocks).
#define BRINDLE_POLYMER_ATTRIBUTE_SIGMA_DEFINITION(N, KIND, SUM)                        \
  double QV_POLYMERSTREAM::Sigma##N(BRINDLE_POLYMER_SIGMA_ARGUMENT_##KIND) {            \
    using S = QV_POLYMERSTREAM;                                                         \
    using A = brindle::streams::polymer::PolymerAttributeBlocks<S>;                             \
    return brindle::streams::polymer::SumOn(SUM, *this BRINDLE_POLYMER_SIGMA_INDEX_##KIND); \
  }
