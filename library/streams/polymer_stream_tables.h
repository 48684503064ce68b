// The polymer stream's statement table: its links to the property
// sub-models (groups 1 to 69), the inlet-to-outlet connection, the outlet
// and the molar weights (70 to 78), the flow and composition basis of a
// stream fed at its own specifications (79), the flows of a stream fed
// through its inlet (80), the distribution points (81), the polymer
// attributes (82) and the moment links (83). The attribute group is
// composed here from the blocks of its two headers: the inlet's
// (streams/polymer_inlet_attributes.h) and the stream's own
// (streams/polymer_stream_attributes.h).
//
// The sums that stand in its equations are named once (PolymerSums) and
// serve both the table and the stream's exported Sigma<n> members, which
// are thin wrappers evaluating them (BRINDLE_POLYMER_SIGMAS).
#pragma once

#include "streams/polymer_inlet_attributes.h"
#include "streams/polymer_stream_attributes.h"
#include "streams/polymer_stream_terms.h"

namespace brindle::streams::polymer {

// Builds, as compile-time constants, the equation table that set-up and the summation members both
// work from. Conditions are callables taking the stream, so one table covers its different
// configurations and the choice of arm waits until a stream is supplied. Terms and sums come from
// the base PolymerSums; loop indices count from the outermost loop, so a sum must stand at the
// depth it was written for. The groups are declared as separate constants, then joined in order by
// equations at the end. Statement numbers are anchored with No, so an arm's numbers do not depend
// on which other arms apply.
template <class S>
struct PolymerTable : PolymerSums<S> {
  using t = PolymerSums<S>;
  using Vap = QV_PROPS_VAPOR;
  using Liq = QV_PROPS_LIQUID;
  using Lwe = QV_PROPS_LWE;
  using Fl2 = QV_PROPS_FLASH2;
  using Fl2w = QV_PROPS_FLASH2W;
  using Fl3 = QV_PROPS_FLASH3;
  // Needed where a member arrives as a template argument, as in Specified and TotalOf, and for
  // members that PolymerTerms does not name, such as LF2, MWL1 or F_DIFF.
  template <auto X>
  static constexpr auto sv = var(X);  // a scalar of the stream
  // Depth 1 is right only inside the links: SubModelGroups wraps each statement in a loop over the
  // link set, which takes index 0, and CompositionLink's product of sets is the next loop. The
  // statements further down that loop directly over components have c at index 0 and must not use
  // this term.
  template <auto X>
  static constexpr auto el = var(at(X, ix<1>));  // its element at c (loop 1)

  // Groups 1 to 69.
  static constexpr auto links = Concat(
      SubModelGroups(LinkSet<&S::VALIDPHASES>("Vapor-Only"),  //
                     Link<&S::PVAP, &Vap::T>(t::T), Link<&S::PVAP, &Vap::P>(t::P),
                     CompositionLink<&S::PVAP, &Vap::Y, Vap>(t::CL, el<&S::ZN>),
                     Link<&S::PVAP, &Vap::H>(t::H), Link<&S::PVAP, &Vap::RHO>(t::RHO)),
      SubModelGroups(LinkSet<&S::VALIDPHASES>("Liquid-Only"),  //
                     Link<&S::PLIQ, &Liq::T>(t::T), Link<&S::PLIQ, &Liq::P>(t::P),
                     CompositionLink<&S::PLIQ, &Liq::X, Liq>(t::CL, el<&S::ZN>),
                     Link<&S::PLIQ, &Liq::H>(t::H), Link<&S::PLIQ, &Liq::RHO>(t::RHO)),
      SubModelGroups(LinkSet<&S::VALIDPHASES>("Liquid-FreeWater"),  //
                     Link<&S::PLIQW, &Lwe::T>(t::T), Link<&S::PLIQW, &Lwe::P>(t::P),
                     CompositionLink<&S::PLIQW, &Lwe::Z, Lwe>(t::IN_CL, t::template IN_Z<1>),
                     CompositionLink<&S::PLIQW, &Lwe::X1, Lwe>(Strings(&S::L1COMPS), el<&S::X1>),
                     CompositionLink<&S::PLIQW, &Lwe::X2, Lwe>(Strings(&S::L2COMPS), el<&S::X2>),
                     Link<&S::PLIQW, &Lwe::LF1>(sv<&S::LF1>), Link<&S::PLIQW, &Lwe::LF2>(sv<&S::LF2>),
                     Link<&S::PLIQW, &Lwe::H>(t::template In<&Port::H>),
                     Link<&S::PLIQW, &Lwe::RHOL1>(sv<&S::RHOL1>), Link<&S::PLIQW, &Lwe::RHOL2>(sv<&S::RHOL2>),
                     Link<&S::PLIQW, &Lwe::MWL1>(sv<&S::MWL1>), Link<&S::PLIQW, &Lwe::MWL2>(sv<&S::MWL2>)),
      SubModelGroups(LinkSet<&S::VALIDPHASES>("Vapor-Liquid"),  //
                     Link<&S::PFLASH2, &Fl2::T>(t::T), Link<&S::PFLASH2, &Fl2::P>(t::P),
                     CompositionLink<&S::PFLASH2, &Fl2::Z, Fl2>(t::CL, el<&S::ZN>),
                     CompositionLink<&S::PFLASH2, &Fl2::X, Fl2>(Strings(&S::LCOMPS), el<&S::X>),
                     CompositionLink<&S::PFLASH2, &Fl2::Y, Fl2>(Strings(&S::VCOMPS), el<&S::Y>),
                     Link<&S::PFLASH2, &Fl2::VF>(sv<&S::VF>), Link<&S::PFLASH2, &Fl2::VFR>(sv<&S::VFR>),
                     Link<&S::PFLASH2, &Fl2::LF>(sv<&S::LF>), Link<&S::PFLASH2, &Fl2::H>(t::H),
                     Link<&S::PFLASH2, &Fl2::RHOV>(sv<&S::RHOV>), Link<&S::PFLASH2, &Fl2::RHOL>(sv<&S::RHOL>),
                     Link<&S::PFLASH2, &Fl2::MWV>(sv<&S::MWV>), Link<&S::PFLASH2, &Fl2::MWL>(sv<&S::MWL>)),
      SubModelGroups(LinkSet<&S::VALIDPHASES>("Vapor-Liquid-FreeWater"),  //
                     Link<&S::PFLASH2W, &Fl2w::T>(t::T), Link<&S::PFLASH2W, &Fl2w::P>(t::P),
                     CompositionLink<&S::PFLASH2W, &Fl2w::Z, Fl2w>(t::IN_CL, t::template IN_Z<1>),
                     CompositionLink<&S::PFLASH2W, &Fl2w::X1, Fl2w>(Strings(&S::L1COMPS), el<&S::X1>),
                     CompositionLink<&S::PFLASH2W, &Fl2w::X2, Fl2w>(Strings(&S::L2COMPS), el<&S::X2>),
                     CompositionLink<&S::PFLASH2W, &Fl2w::Y, Fl2w>(Strings(&S::VCOMPS), el<&S::Y>),
                     Link<&S::PFLASH2W, &Fl2w::VF>(sv<&S::VF>), Link<&S::PFLASH2W, &Fl2w::VFR>(sv<&S::VFR>),
                     Link<&S::PFLASH2W, &Fl2w::LF1>(sv<&S::LF1>), Link<&S::PFLASH2W, &Fl2w::LF2>(sv<&S::LF2>),
                     Link<&S::PFLASH2W, &Fl2w::H>(t::template In<&Port::H>),
                     Link<&S::PFLASH2W, &Fl2w::RHOV>(sv<&S::RHOV>),
                     Link<&S::PFLASH2W, &Fl2w::RHOL1>(sv<&S::RHOL1>), Link<&S::PFLASH2W, &Fl2w::RHOL2>(sv<&S::RHOL2>),
                     Link<&S::PFLASH2W, &Fl2w::MWV>(sv<&S::MWV>), Link<&S::PFLASH2W, &Fl2w::MWL1>(sv<&S::MWL1>),
                     Link<&S::PFLASH2W, &Fl2w::MWL2>(sv<&S::MWL2>)),
      SubModelGroups(LinkSet<&S::VALIDPHASES>("Vapor-Liquid-Liquid"),  //
                     Link<&S::PFLASH3, &Fl3::T>(t::T), Link<&S::PFLASH3, &Fl3::P>(t::P),
                     CompositionLink<&S::PFLASH3, &Fl3::Z, Fl3>(t::CL, el<&S::ZN>),
                     CompositionLink<&S::PFLASH3, &Fl3::X1, Fl3>(Strings(&S::L1COMPS), el<&S::X1>),
                     CompositionLink<&S::PFLASH3, &Fl3::X2, Fl3>(Strings(&S::L2COMPS), el<&S::X2>),
                     CompositionLink<&S::PFLASH3, &Fl3::Y, Fl3>(Strings(&S::VCOMPS), el<&S::Y>),
                     Link<&S::PFLASH3, &Fl3::VF>(sv<&S::VF>), Link<&S::PFLASH3, &Fl3::VFR>(sv<&S::VFR>),
                     Link<&S::PFLASH3, &Fl3::LF1>(sv<&S::LF1>), Link<&S::PFLASH3, &Fl3::LF2>(sv<&S::LF2>),
                     Link<&S::PFLASH3, &Fl3::H>(t::H), Link<&S::PFLASH3, &Fl3::RHOV>(sv<&S::RHOV>),
                     Link<&S::PFLASH3, &Fl3::RHOL1>(sv<&S::RHOL1>), Link<&S::PFLASH3, &Fl3::RHOL2>(sv<&S::RHOL2>),
                     Link<&S::PFLASH3, &Fl3::MWV>(sv<&S::MWV>), Link<&S::PFLASH3, &Fl3::MWL1>(sv<&S::MWL1>),
                     Link<&S::PFLASH3, &Fl3::MWL2>(sv<&S::MWL2>)));

  // Group 70, by PASSTHROUGH.
  static constexpr auto passThrough =
      If(Is<&S::PASSTHROUGH>("Normal"),  //
         No<70>(Eq(t::template Out<&Port::AV>, t::template In<&Port::AV>)),
         Eq(t::template Out<&Port::F>, t::template In<&Port::F>),
         Eq(t::template Out<&Port::T>, t::template In<&Port::T>),
         Eq(t::template Out<&Port::P>, t::template In<&Port::P>),
         ForEach(Product(t::OUT_CL, t::IN_CL), Eq(t::template OUT_Z<0>, t::template IN_Z<0>)),
         Eq(t::template Out<&Port::H>, t::template In<&Port::H>),
         Eq(t::template Out<&Port::V>, t::template In<&Port::V>))
          .ElseIf(IsOneOf<&S::PASSTHROUGH>("Tear_ForwardP", "Tear_ReverseP"),
                  No<77>(Call<QVProc_PCOPY1, 143355840>(t::template In<&Port::AV>, t::template Out<&Port::AV>).Flag(1)),
                  Call<QVProc_PCOPY1, 143356336>(t::template In<&Port::F>, t::template Out<&Port::F>).Flag(1),
                  Call<QVProc_PCOPY1, 143356824>(t::template In<&Port::T>, t::template Out<&Port::T>).Flag(1),
                  Call<QVProc_PCOPYZ, 143357264>(Elements(t::IN_CL, t::template IN_Z<0>),
                                                 Elements(t::OUT_CL, t::template OUT_Z<0>))
                      .Flag(1),
                  Call<QVProc_PCOPY1, 143357800>(t::template In<&Port::H>, t::template Out<&Port::H>).Flag(1),
                  Call<QVProc_PCOPY1, 143358304>(t::template In<&Port::V>, t::template Out<&Port::V>).Flag(1),
                  If(Is<&S::PASSTHROUGH>("Tear_ForwardP"),
                     No<83>(Call<QVProc_PCOPY1, 143358944>(t::template In<&Port::P>, t::template Out<&Port::P>).Flag(1)))
                      .Else(Call<QVProc_PCOPY1, 143359560>(t::template Out<&Port::P>, t::template In<&Port::P>).Flag(1)))
          .Else(No<85>(Difference(sv<&S::AV_DIFF>, t::template Out<&Port::AV>, t::template In<&Port::AV>)),
                Residual(-1.0 + t::template Out<&Port::AV>),
                Difference(sv<&S::F_DIFF>, t::template Out<&Port::F>, t::template In<&Port::F>),
                Difference(sv<&S::T_DIFF>, t::template Out<&Port::T>, t::template In<&Port::T>),
                Difference(sv<&S::P_DIFF>, t::template Out<&Port::P>, t::template In<&Port::P>),
                ForEach(Product(Product(t::CL, t::OUT_CL), t::IN_CL),
                        Difference(var(at(&S::Z_DIFF, ix<0>)), t::template OUT_Z<0>, t::template IN_Z<0>)),
                Difference(sv<&S::H_DIFF>, t::template Out<&Port::H>, t::template In<&Port::H>),
                Difference(sv<&S::V_DIFF>, t::template Out<&Port::V>, t::template In<&Port::V>),
                No<93>(Difference(sv<&S::SLIP_DIFF>, t::template Out<&Port::SLIP>, t::template In<&Port::SLIP>)));

  // Group 79, step 1: the total on the flow basis, from its specification
  // (times the inlet's AV when the specification is fixed or connected).
  template <auto Spec, auto Total>
  static constexpr auto Specified() {
    // A fixed or connected specification of 100 with an inlet AV of 0.5 gives a total of 50.
    // Otherwise the specification is itself a result and simply equals the total, so a total of 50
    // reads back as 50 without the AV factor.
    return If(FixedOrConnected(sv<Spec>), Eq(sv<Spec> * t::template In<&Port::AV>, sv<Total>))
        .Else(Eq(sv<Spec>, sv<Total>));
  }
  // Step 9: B(n, X, XR, Y), a component's value blended from its own
  // specification and the assays' and blends'.
  template <auto X, auto XR, auto AssayY, auto BlendY>
  static constexpr auto Blend =
      ForEach(t::CL, Eq(var(at(X, ix<0>)), t::template OwnFeed<XR> + t::template Assays<XR, AssayY> +
                                               t::template Blends<XR, BlendY>));
  // N(c) normalises X over the set: N(c) * SUM(X) = X(c).
  template <auto Normal, auto X, class Set, class Over>
  static constexpr auto Normalised(Set set, Over over) {
    // The loop member is index 0, so the sum's own member has to be index 1. For X of 2, 3 and 5
    // the sum is 10 and N becomes 0.2, 0.3 and 0.5. Multiplying by the sum instead of dividing
    // keeps the equation defined when the sum is zero, though it then no longer determines N. The
    // set of equations and the set summed are separate arguments because they differ when the
    // values come straight from the feed specifications.
    return ForEach(set, Eq(var(at(Normal, ix<0>)) * t::template Over<1, X>(over), var(at(X, ix<0>))));
  }
  // ... scaled to the magnitude of the total.
  template <auto Normal, auto X, class Set, class Over, class Total>
  static constexpr auto Scaled(Set set, Over over, Total total) {
    // With X of 2, 3 and 5 and a total of 100, N becomes 20, 30 and 50; the given flows act only
    // as proportions. A total of -100 yields the same values, because the sign of N follows X and
    // its sum and not the total.
    return ForEach(set, Eq(var(at(Normal, ix<0>)) * t::template Over<1, X>(over), var(at(X, ix<0>)) * Abs(total)));
  }
  // Takes component flows over unscaled. It serves the flow bases without a total specification,
  // where the total follows from the components through TotalOf and there is nothing to scale to.
  template <auto A, auto B, class Set>
  static constexpr auto Same(Set set) {
    // Both arrays are read at the same member, so the set passed in must hold only members that
    // exist in both; this is why specification arrays come with a set intersected with FEEDINDEX.
    return ForEach(set, Eq(var(at(A, ix<0>)), var(at(B, ix<0>))));
  }
  // Makes a total the result of its components, for the cases where no equation drives it from a
  // total specification and for the mass flow of a stream fed through its inlet.
  template <auto Total, auto X, class Set>
  static constexpr auto TotalOf(Set set) {
    // The statement stands outside a loop, so the sum's member is index 0, unlike the sums in
    // Normalised and Scaled, which sit at depth 1.
    return Eq(sv<Total>, t::template Over<0, X>(set));
  }

  // Either basis alone is enough: a StdVol total with a Mole-Frac composition still needs the
  // standard-volume total, fractions and component flows. Steps 4, 7 and 8 of the feed group all
  // test this one condition, so those quantities gain or lose their equations together.
  static constexpr auto stdVol = [](auto& m) {
    return TextIs(m.FLOWBASIS, "StdVol") || TextIs(m.COMPBASIS, "StdVol-Flow") || TextIs(m.COMPBASIS, "StdVol-Frac");
  };
  // When true, a component's value is first blended from its own specification, the assays and the
  // blends, and that result is normalised, scaled or copied. When false, the specified values go
  // into that second step directly.
  static constexpr auto assays = IsTrue<&S::ASSAYBLEND>();
  // A condition of its own so that Basis can combine it with a text in step 8, where the specified
  // flows are tied directly to the fractions only if no assays are blended in.
  static constexpr auto noAssays = IsFalse<&S::ASSAYBLEND>();
  // Splits each flow basis in two. With a total specified, the component flows are scaled to it.
  static constexpr auto totalSpec = IsTrue<&S::TOTFLOWSPEC>();
  // Without one, the component flows are taken as given and their sum defines the total: flows of
  // 2, 3 and 5 give 10.
  static constexpr auto noTotalSpec = IsFalse<&S::TOTFLOWSPEC>();
  // Joins a composition basis with a second condition, which is a total flag in the composition
  // and the assay flag in step 8. The text is compared first, and the second condition is
  // evaluated only when it matches.
  template <class T>
  static constexpr auto Basis(const char* text, T tot) {
    return Both(Is<&S::COMPBASIS>(text), tot);
  }
  // The product keeps the members common to both sets: components A, B, C with feeds A, B give A,
  // B. A component that is not a feed gets no equation from such a loop. The sums beside it run
  // over the whole of FEEDINDEX, so a feed name outside ComponentList still counts in the
  // denominator.
  static constexpr auto CL_FEED = Product(t::CL, t::FEEDINDEX);
  // The standard-volume arrays run over FEEDINDEX1 instead of ComponentList, so their loops need
  // this intersection in place of CL_FEED.
  static constexpr auto F1_FEED = Product(t::FEEDINDEX1, t::FEEDINDEX);

  // One arm applies per COMPBASIS, and each flow basis has two, told apart by the total flag.
  // Numbers run on across the arms: Mole-Frac uses 126 and 127 with assays or 128 without, and
  // Mass-Frac starts at 129. A statement added to one arm therefore collides with the next anchor
  // unless the later numbers move too. The concentration arms do not normalise; they multiply each
  // concentration by the volume flow to give the component flow.
  static constexpr auto composition =
      If(Is<&S::COMPBASIS>("Mole-Frac"),
         If(assays, No<126>(Blend<&S::Z, &S::ZR, &QV_ASSAY::ZN, &QV_BLEND::ZN>), Normalised<&S::ZN, &S::Z>(t::CL, t::CL))
             .Else(Normalised<&S::ZN, &S::ZR>(CL_FEED, t::FEEDINDEX)))
          .ElseIf(Is<&S::COMPBASIS>("Mass-Frac"),
                  If(assays, No<129>(Blend<&S::ZM, &S::ZMR, &QV_ASSAY::ZMN, &QV_BLEND::ZMN>), Normalised<&S::ZMN, &S::ZM>(t::CL, t::CL))
                      .Else(Normalised<&S::ZMN, &S::ZMR>(CL_FEED, t::FEEDINDEX)))
          .ElseIf(Is<&S::COMPBASIS>("StdVol-Frac"),
                  If(assays, No<132>(Blend<&S::ZVLSTD, &S::ZVLSTDR, &QV_ASSAY::ZVLSTDN, &QV_BLEND::ZVLSTDN>),
                     Normalised<&S::ZVLSTDN, &S::ZVLSTD>(t::FEEDINDEX1, t::FEEDINDEX1))
                      .Else(Normalised<&S::ZVLSTDN, &S::ZVLSTDR>(F1_FEED, t::FEEDINDEX)))
          .ElseIf(Basis("Mole-Flow", totalSpec),
                  If(assays, No<135>(Blend<&S::FC, &S::FCR, &QV_ASSAY::ZN, &QV_BLEND::ZN>), Scaled<&S::FCN, &S::FC>(t::CL, t::CL, t::F))
                      .Else(Scaled<&S::FCN, &S::FCR>(CL_FEED, t::FEEDINDEX, t::F)))
          .ElseIf(Basis("Mole-Flow", noTotalSpec),
                  If(assays, No<138>(Blend<&S::FC, &S::FCR, &QV_ASSAY::ZN, &QV_BLEND::ZN>), Same<&S::FCN, &S::FC>(t::CL))
                      .Else(Same<&S::FCN, &S::FCR>(CL_FEED)),
                  No<141>(TotalOf<&S::F, &S::FCN>(t::CL)))
          .ElseIf(Basis("Mass-Flow", totalSpec),
                  If(assays, No<142>(Blend<&S::FMC, &S::FMCR, &QV_ASSAY::ZMN, &QV_BLEND::ZMN>),
                     Scaled<&S::FMCN, &S::FMC>(t::CL, t::CL, t::FM))
                      .Else(Scaled<&S::FMCN, &S::FMCR>(CL_FEED, t::FEEDINDEX, t::FM)))
          .ElseIf(Basis("Mass-Flow", noTotalSpec),
                  If(assays, No<145>(Blend<&S::FMC, &S::FMCR, &QV_ASSAY::ZMN, &QV_BLEND::ZMN>), Same<&S::FMCN, &S::FMC>(t::CL))
                      .Else(Same<&S::FMCN, &S::FMCR>(CL_FEED)),
                  No<148>(TotalOf<&S::FM, &S::FMCN>(t::CL)))
          .ElseIf(Basis("StdVol-Flow", totalSpec),
                  If(assays, No<149>(Blend<&S::FVLSTDC, &S::FVLSTDCR, &QV_ASSAY::ZVLSTDN, &QV_BLEND::ZVLSTDN>),
                     Scaled<&S::FVLSTDCN, &S::FVLSTDC>(t::FEEDINDEX1, t::FEEDINDEX1, t::FVLSTD))
                      .Else(Scaled<&S::FVLSTDCN, &S::FVLSTDCR>(F1_FEED, t::FEEDINDEX, t::FVLSTD)))
          .ElseIf(Basis("StdVol-Flow", noTotalSpec),
                  If(assays, No<152>(Blend<&S::FVLSTDC, &S::FVLSTDCR, &QV_ASSAY::ZVLSTDN, &QV_BLEND::ZVLSTDN>),
                     Same<&S::FVLSTDCN, &S::FVLSTDC>(t::FEEDINDEX1))
                      .Else(Same<&S::FVLSTDCN, &S::FVLSTDCR>(F1_FEED)),
                  No<155>(TotalOf<&S::FVLSTD, &S::FVLSTDCN>(t::FEEDINDEX1)))
          .ElseIf(Is<&S::COMPBASIS>("Mole-Conc"),
                  No<156>(ForEach(Product(t::FEEDINDEX1, t::CL), Eq(t::template C<0> * t::FV, t::template FCN<0>))))
          .ElseIf(Is<&S::COMPBASIS>("Mass-Conc"),
                  No<157>(ForEach(Product(t::FEEDINDEX1, t::CL), Eq(t::template CM<0> * t::FV, t::template FMCN<0>))));

  // Group 79: a stream fed at its own specifications (inlet unconnected,
  // or cut).
  static constexpr auto feed = [](auto& m) { return inletUnconnected(m) || TextIs(m.PASSTHROUGH, "Cut"); };
  // Steps 8 and 9 work as a pair. On a flow basis without assays, step 9 already sets the
  // normalised flows, so step 8 relates the specification to the fractions instead. Mass flows of
  // 18 and 32 with molar weights 18 and 32 are one mole each, giving inlet fractions of about 0.5;
  // the 1e-5 keeps that denominator from vanishing when the flows are zero. Step 2 omits the
  // single-phase cases, whose RHO is linked to the sub-model. For Vapor-Liquid, VF 0.5, RHOV 1 and
  // RHOL 10 give RHO = 1 / 0.55, about 1.82.
  static constexpr auto feedGroup = If(
      feed,
      // 1. The total on the flow basis.
      If(Is<&S::FLOWBASIS>("Mole"), No<102>(Specified<&S::FR, &S::F>()))
          .ElseIf(Is<&S::FLOWBASIS>("Mass"), Specified<&S::FMR, &S::FM>())
          .ElseIf(Is<&S::FLOWBASIS>("Volume"), Specified<&S::FVR, &S::FV>())
          .ElseIf(Is<&S::FLOWBASIS>("StdVol"), No<108>(Specified<&S::FVLSTDR, &S::FVLSTD>())),
      // 2. The molar density from the phase densities.
      If(Is<&S::VALIDPHASES>("Liquid-FreeWater"), No<110>(Eq(1, t::RHO * (t::LF1 / t::RHOL1 + (1 - t::LF1) / t::RHOL2))))
          .ElseIf(Is<&S::VALIDPHASES>("Vapor-Liquid"), Eq(1, t::RHO * (t::VF / t::RHOV + (1 - t::VF) / t::RHOL)))
          .ElseIf(IsOneOf<&S::VALIDPHASES>("Vapor-Liquid-FreeWater", "Vapor-Liquid-Liquid"),
                  Eq(1, t::RHO * (t::VF / t::RHOV + t::LF1 / t::RHOL1 + (1 - t::VF - t::LF1) / t::RHOL2))),
      // 3. The inlet's molar volume, the outlet's AV (set already by the
      // cut's own equation when cut) and the mass total.
      No<113>(Eq(1.0, t::template In<&Port::V> * t::RHO)),
      If(IsNot<&S::PASSTHROUGH>("Cut"), Residual(-1.0 + t::template Out<&Port::AV>)),
      Eq(t::FM, t::F * t::MW),
      // 4 to 7. Standard-liquid-volume total, volume total, mass fractions,
      // standard-liquid-volume fractions.
      If(stdVol, No<116>(Eq(t::FVLSTD, t::F * t::template ZnVlstdc<0>))),
      If([](auto& m) { return TextIs(m.FLOWBASIS, "Volume") || TextIs(m.COMPBASIS, "Mass-Conc") ||
                              TextIs(m.COMPBASIS, "Mole-Conc"); },
         No<117>(Eq(t::FV * t::RHO, t::F))),
      ForEach(t::CL, No<118>(Eq(t::template ZMN<0> * t::MW, t::template ZN<0> * t::template MWC<0>))),
      If(stdVol, ForEach(Product(t::FEEDINDEX1, t::CL),
                         Eq(t::template ZVLSTDN<0> * t::template ZnVlstdc<1>,
                            t::template Zn<1> * t::template ZN<0> * t::template VLSTDC<0>))),
      // 8. Component flows from the specification.
      If(Basis("Mole-Flow", noAssays),
         No<120>(ForEach(Product(t::FEEDINDEX, t::CL),
                         Eq(t::template FCR<0>, t::template Over<1, &S::FCR>(t::FEEDINDEX) * t::template ZN<0>))))
          .Else(ForEach(t::CL, Eq(t::template FCN<0>, t::F * t::template ZN<0>))),
      If(Basis("Mass-Flow", noAssays),
         No<122>(ForEach(Product(Product(t::IN_CL, t::FEEDINDEX), t::CL),
                         Eq(t::template IN_Z<0>,
                            t::template FMCR<0> / (t::template MWC<0> * (1e-5 + t::FeedMassToMoles))))))
          .Else(ForEach(t::CL, Eq(t::template FMCN<0>, t::FM * t::template ZMN<0>))),
      If(stdVol, If(Basis("StdVol-Flow", noAssays),
                    No<124>(ForEach(Product(t::FEEDINDEX, t::FEEDINDEX1), Eq(t::template FVLSTDCR<0>, t::template Over<1, &S::FVLSTDCR>(t::FEEDINDEX) *
                                                                              t::template ZVLSTDN<0>))))
                     .Else(ForEach(t::FEEDINDEX1, Eq(t::template FVLSTDCN<0>, t::FVLSTD * t::template ZVLSTDN<0>)))),
      // 9. The composition on its basis.
      No<126>(composition),
      // 10. The assays' and blends' standard liquid volumes are links to
      // the stream's own: nothing to relate.
      No<158>(Unregistered<2>{}),
      // 11. The mass vapour fraction.
      If(IsOneOf<&S::VALIDPHASES>("Vapor-Liquid", "Vapor-Liquid-FreeWater", "Vapor-Liquid-Liquid"),
         No<160>(Eq(t::VFMR * t::InletZMwc, t::VFR * t::MWV * t::InletZ))),
      // 12. The outlet's slip.
      If(inletConnected, If(Matched(t::template In<&Port::SLIP>), No<161>(Eq(t::template Out<&Port::SLIP>, t::template In<&Port::SLIP>)))
                             .Else(Residual(-1.0 + t::template Out<&Port::SLIP>)))
          .Else(No<163>(Residual(-1.0 + t::template Out<&Port::SLIP>))));

  // Group 80: a stream fed through its connected inlet.
  template <auto Spec, auto Total>
  static constexpr auto FromInlet() {
    // The same relation as Specified with the sides exchanged. Here it covers only the molar and
    // mass totals. A fixed FR of 10 with an inlet AV of 0 gives F = 0, whereas an FR that is
    // neither fixed nor connected just reports F.
    return If(FixedOrConnected(sv<Spec>), Eq(sv<Total>, sv<Spec> * t::template In<&Port::AV>))
        .Else(Eq(sv<Total>, sv<Spec>));
  }
  // The condition is the exact complement of the feed group's, so a stream gets one group or the
  // other and its flows are not defined twice. Flows follow from F and the fractions: F of 10, ZN
  // of 0.5 and 0.5 and molar weights 20 and 60 give FCN 5 and 5, ZMN 0.25 and 0.75, FMCN 100 and
  // 300, and FM 400. An outlet SLIP without a matched inlet value is set to 1.
  static constexpr auto inletGroup = If(
      [](auto& m) { return inletConnected(m) && !TextIs(m.PASSTHROUGH, "Cut"); },
      No<164>(ForEach(t::CL, Eq(t::template FCN<0>, t::F * t::template ZN<0>))),
      ForEach(t::CL, Eq(t::template ZMN<0> * t::template ZnMwc<1>, t::template ZN<0> * t::template MWC<0>)),
      ForEach(t::CL, Eq(t::template FMCN<0>, t::template FCN<0> * t::template MWC<0>)),
      TotalOf<&S::FM, &S::FMCN>(t::CL),
      Eq(t::F, t::FV * t::RHO),
      No<169>(Eq(1.0, t::template In<&Port::V> * t::RHO)),
      No<170>(FromInlet<&S::FR, &S::F>()),
      FromInlet<&S::FMR, &S::FM>(),
      If(Matched(t::template In<&Port::SLIP>), No<174>(Eq(t::template Out<&Port::SLIP>, t::template In<&Port::SLIP>)))
          .Else(Residual(-1.0 + t::template Out<&Port::SLIP>)));

  // Group 81: the abscissa N(r) of each distribution point r.
  static constexpr auto sitesEmpty = [](auto& m) { return QV_IntegerSetIter(QV_SetValue(m.SITES.v())).Elements() == 0; };
  // Must stand inside the loop over RSET: both LoopValue and N read index 0, and the flow sums
  // passed in use index 1 onwards for their own members. The scale is looked up by name, so that
  // element of POLSCALES has to exist, which the callers check first through FlowSelected.
  template <class Flow>
  static constexpr auto PointOf(Flow flow, const char* scale) {
    // N is defined implicitly through the denominator. For r = 1000, a flow of 10 and a scale of
    // 2, N times the scale is about 100, so N is about 50. The 1e-5 keeps the quotient finite
    // while N is zero.
    return Eq(flow, LoopValue<0>{} / (1e-5 + t::template N<0> * var(at(&S::POLSCALES, scale))));
  }
  // By molecular weight the points read the inlet's segment flows (site
  // segment flows) and their scale: a stream whose selected attributes
  // lack that flow has neither, and its points stand without an equation.
  template <auto PortAttributes>
  static constexpr auto FlowSelected(const char* flow) {
    // Two things must hold: the scale has an element under this name, and the port's attribute set
    // contains it. The order matters little to the result, but dropping either test would let
    // PointOf refer to an element that is absent. The attribute set is a template argument because
    // the composite and the per-site flows are listed in different port sets.
    return [flow](auto& m) {
      return brindle::st::ElementOf(m.POLSCALES, flow) != nullptr &&
             brindle::StringInSet(flow, ((*m.IN_F).*PortAttributes).v()) != 0;
    };
  }
  // For CLD the abscissa is the point's own value, so point 50 has N = 50, and no flow or scale is
  // read. Other distribution types derive it from the inlet: without sites from the flow summed
  // over segments, with sites from the flow summed over segments and sites. The inner If has no
  // Else, so a missing selection leaves the point without a statement.
  static constexpr auto points =
      ForEach(Integers(&S::RSET),  //
              If(Is<&S::DISTTYPE>("CLD"), No<176>(Eq(t::template N<0>, LoopValue<0>{})))
                  .ElseIf(sitesEmpty,
                          If(FlowSelected<&Port::SEGATTS>("SFLOW"), PointOf(t::InletSegmentFlow, "SFLOW")))
                  .Else(If(FlowSelected<&Port::SITESEGATTS>("SSFLOW"),
                           No<178>(PointOf(t::InletSiteSegmentFlow, "SSFLOW")))));

  // Group 82: without polymer, the catalyst's attributes; with it, the
  // port links, then for an inlet nothing feeds its attributes from the
  // stream's (composite, or per site), then the derived attributes when
  // asked: from a connected inlet (composite, or per site followed by the
  // live and catalyst totals), and the stream's own whatever the inlet.
  using inlet = PolymerInletAttributes<S>;
  using own = PolymerAttributeBlocks<S>;
  // Selects between the composite and per-site attribute blocks below; the points above ask the
  // same question of the same set through sitesEmpty.
  static constexpr auto noSites = IsEmpty(t::SITES);
  // The three parts of the polymer arm are tested independently: an unconnected inlet with derived
  // attributes requested gets both its feed blocks and the stream's own derived block, but none of
  // the blocks reserved for a connected inlet. The anchors fix how much room each block has. The
  // composite feed block starts at 205 and the per-site one at 225, which leaves 20 numbers; a
  // block that outgrows its range needs every later anchor moved, including the 395 of the moment
  // links.
  static constexpr auto attributes =
      If(Is<&S::POLYMER_IN_STREAM>("No"), No<179>(own::noPolymer))
          .Else(No<197>(inlet::links),
                If(inletUnconnected, No<204>(inlet::feedWeights),
                   If(noSites, No<205>(inlet::feedComposite)).Else(No<225>(inlet::feedSites))),
                If(Is<&S::DERIVEDATTRIBUTES>("YES"),
                   If(inletConnected, No<253>(inlet::inletWeights),
                      If(noSites, No<254>(inlet::derivedComposite))
                          .Else(No<273>(inlet::derivedSites), No<297>(own::connectedSites))),
                   No<309>(own::derived)));

  // Apply unpacks the tuple of link groups into separate arguments, so that they and the groups
  // written here become one flat table.
  static constexpr auto equations = Apply(
      [](auto... link) {
        // A group's number is its position: the 69 link groups come first and the 14 listed here
        // bring the total to 83. Reordering them would renumber groups without changing the count,
        // which the static_assert beside the summation members would not notice. Adding or
        // removing a group does trip it, as does a change in the total of 423 statement numbers.
        return Table(link..., Group(passThrough),                                        //
                     Group(No<94>(Eq(t::F, t::template Out<&Port::F>))),                 //
                     Group(Eq(t::T, t::template Out<&Port::T>)),                         //
                     Group(Eq(t::P, t::template Out<&Port::P>)),                         //
                     Group(ForEach(Product(t::CL, t::OUT_CL), Eq(t::template ZN<0>, t::template OUT_Z<0>))),
                     Group(No<98>(Eq(t::H, t::template Out<&Port::H>))),                 //
                     Group(Call<QVProc_PMOLWEIGHTS, 143366016>(Elements(t::CL, t::template MWC<0>))
                               .Flag(1)
                               .WithList(path(&S::ComponentList))),
                     Group(Call<QVProc_PMOLWEIGHT, 143366528>(Elements(t::CL, t::template ZN<0>), t::MW)
                               .WithList(path(&S::ComponentList))),
                     Group(No<101>(Eq(t::RHOM, t::RHO * t::MW))),  //
                     Group(feedGroup), Group(inletGroup), Group(points),
                     Group(attributes), Group(No<395>(own::momentLinks)));
      },
      links);
};

}  // namespace brindle::streams::polymer

namespace brindle::streams::polymer {
// The value of sum e on model m, inside the caller's loops at their current
// members.
template <class E, class M, class... Index>
double SumOn(const E& e, M& m, Index... index) {
  // The context below receives its address, so it has to live through the evaluation. Being local,
  // it is not shared between calls.
  int status = 0;
  // The index pack stands in for the loops that would enclose the sum in the table. Its length
  // must match the sum's depth: Zn<0> takes no index, while Zn<1> takes one, which fills index 0
  // and leaves index 1 to the sum's own member.
  const Ctx<M, Index...> c{m, MakeTuple(index...), &status};
  return e.value(e.eval(c));
}
}  // namespace brindle::streams::polymer

// The definitions, in the stream's source file (S the stream's class, t
// its table).
#define BRINDLE_POLYMER_SIGMA_INDEX_NONE
// The leading comma belongs to the macro so that the NONE form can expand to nothing and still
// leave a valid argument list. The member's parameter has to be called c.
#define BRINDLE_POLYMER_SIGMA_INDEX_TEXT , c.fv()
// Does the same for a sum inside an integer loop, whose parameter has to be called k.
#define BRINDLE_POLYMER_SIGMA_INDEX_INTEGER , k.fv()
// KIND is pasted into two macro names, so one word sets both the member's parameter and the index
// handed to SumOn: N = 5 with TEXT defines Sigma5, which passes c.fv() as index 0. SUM is expanded
// inside the body, where it can use the aliases S and t. A SUM with a comma between template
// arguments, such as Over<1, X>, must be wrapped in parentheses, or the preprocessor splits it
// into two arguments.
#define BRINDLE_POLYMER_SIGMA_DEFINITION(N, KIND, SUM)                                 \
  double QV_POLYMERSTREAM::Sigma##N(BRINDLE_POLYMER_SIGMA_ARGUMENT_##KIND) {            \
    using S = QV_POLYMERSTREAM;                                                         \
    using t = brindle::streams::polymer::PolymerTable<S>;                               \
    return brindle::streams::polymer::SumOn(SUM, *this BRINDLE_POLYMER_SIGMA_INDEX_##KIND); \
  }
