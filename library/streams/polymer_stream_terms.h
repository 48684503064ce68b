// What the polymer stream's statement table is written with: the
// structural conditions, the statement shapes its groups share, the
// stream's terms and sets (PolymerTerms) and the sums that stand in its
// equations (PolymerSums). The table (polymer_stream_tables.h) and the
// headers of its attribute blocks build on them.
#pragma once

#include "frame/equations/attributes.h"
#include "frame/equations/logic.h"
#include "frame/equations/statements.h"
#include "frame/intrinsics.h"
#include "ports/material_ports.h"
#include "procedures/density.h"
#include "procedures/helpers.h"
#include "properties/family.h"
#include "properties/flash2.h"
#include "properties/flash2w.h"
#include "properties/flash3.h"
#include "properties/liquids.h"
#include "properties/single_phase.h"
#include "streams/polymer_sigmas.h"
#include "streams/polymer_stream.h"
#include "submodels/fractions.h"
#include "types/parameters/sets.h"

namespace brindle::streams::polymer {

using namespace brindle::st;
using brindle::props::TextIs;
using Port = QV_MATERIALPORTRP;

// -------------------------------------------------------------- conditions

inline constexpr auto inletConnected = [](auto& m) { return (*(*m.IN_F).CONNECTED).v(); };
inline constexpr auto inletUnconnected = [](auto& m) {
  return brindle::LogicalNot((*(*m.IN_F).CONNECTED).v()) != 0;
};
// A switch holds one of the texts, ignoring case.
template <auto Switch>
constexpr auto Is(const char* text) {
  return [text](auto& m) { return TextIs(m.*Switch, text); };
}
template <auto Switch, class... Texts>
constexpr auto IsOneOf(Texts... texts) {
  return [texts...](auto& m) { return (TextIs(m.*Switch, texts) || ...); };
}
template <auto Switch>
constexpr auto IsNot(const char* text) {
  return [text](auto& m) { return !TextIs(m.*Switch, text); };
}
template <auto Logical>
constexpr auto IsTrue() {
  return [](auto& m) { return (m.*Logical).v(); };
}
template <auto Logical>
constexpr auto IsFalse() {
  return [](auto& m) { return brindle::LogicalNot((m.*Logical).v()) != 0; };
}
template <class A, class B>
constexpr auto Both(A a, B b) {
  return [a, b](auto& m) { return a(m) && b(m); };
}

// The link set of a property sub-model: {1} when VALIDPHASES names its
// phases and the inlet is unconnected (the text tested first).
template <auto ValidPhases>
constexpr auto LinkSet(const char* phases) {
  return Selected([phases](auto& m) { return TextIs(m.*ValidPhases, phases) && inletUnconnected(m); });
}

// -------------------------------------------------------------- statements

// Sub-model element k (loop 0) of array A: its variable V equals the
// stream's (or port's) variable.
template <auto A, auto V, class Stream>
constexpr auto Link(Stream stream) {
  return Eq(var(at(A, ix<0>), V), stream);
}
// Its composition V(c) over its components that are also in set With
// (loop 1) equals the stream's composition there.
template <auto A, auto V, class Sub, class With, class Stream>
constexpr auto CompositionLink(With with, Stream stream) {
  return ForEach(Product(Strings(at(A, ix<0>), &Sub::ComponentList), with), Eq(var(at(A, ix<0>), at(V, ix<1>)), stream));
}
// The statements of one sub-model, each in a group of its own, over the
// link set of its phases.
template <class Set, class... S>
constexpr auto SubModelGroups(Set set, S... statements) {
  return MakeTuple(Group(ForEach(set, statements))...);
}

// "Cut": a difference variable measures outlet minus inlet.
template <class D, class Out, class In>
constexpr auto Difference(D d, Out out, In in) {
  return Residual(d + (out - in));
}

// Statements that keep their numbers and register nothing: relations that
// reduce to an identity (a sub-model's linked member set equal to itself).
template <int Count>
struct Unregistered : brindle::props::Nothing {
  static constexpr int numbers = Count;
};

// -------------------------------------------------------------- the stream

template <class S>
struct PolymerTerms {
  // Stream members; X<L> is the element of array X at the index of loop L.
  static constexpr auto F = var(&S::F);
  static constexpr auto FM = var(&S::FM);
  static constexpr auto FV = var(&S::FV);
  static constexpr auto FVLSTD = var(&S::FVLSTD);
  static constexpr auto FR = var(&S::FR);
  static constexpr auto FMR = var(&S::FMR);
  static constexpr auto FVR = var(&S::FVR);
  static constexpr auto FVLSTDR = var(&S::FVLSTDR);
  static constexpr auto T = var(&S::T);
  static constexpr auto P = var(&S::P);
  static constexpr auto H = var(&S::H);
  static constexpr auto MW = var(&S::MW);
  static constexpr auto MWV = var(&S::MWV);
  static constexpr auto RHO = var(&S::RHO);
  static constexpr auto RHOM = var(&S::RHOM);
  static constexpr auto RHOV = var(&S::RHOV);
  static constexpr auto RHOL = var(&S::RHOL);
  static constexpr auto RHOL1 = var(&S::RHOL1);
  static constexpr auto RHOL2 = var(&S::RHOL2);
  static constexpr auto VF = var(&S::VF);
  static constexpr auto LF1 = var(&S::LF1);
  static constexpr auto VFR = var(&S::VFR);
  static constexpr auto VFMR = var(&S::VFMR);
#define BRINDLE_POLYMER_ELEMENT(X) \
  template <int L>                 \
  static constexpr auto X = var(at(&S::X, ix<L>));
  BRINDLE_POLYMER_ELEMENT(ZN)
  BRINDLE_POLYMER_ELEMENT(ZMN)
  BRINDLE_POLYMER_ELEMENT(ZVLSTDN)
  BRINDLE_POLYMER_ELEMENT(MWC)
  BRINDLE_POLYMER_ELEMENT(VLSTDC)
  BRINDLE_POLYMER_ELEMENT(Z)
  BRINDLE_POLYMER_ELEMENT(ZM)
  BRINDLE_POLYMER_ELEMENT(ZVLSTD)
  BRINDLE_POLYMER_ELEMENT(ZR)
  BRINDLE_POLYMER_ELEMENT(ZMR)
  BRINDLE_POLYMER_ELEMENT(ZVLSTDR)
  BRINDLE_POLYMER_ELEMENT(FC)
  BRINDLE_POLYMER_ELEMENT(FMC)
  BRINDLE_POLYMER_ELEMENT(FVLSTDC)
  BRINDLE_POLYMER_ELEMENT(FCN)
  BRINDLE_POLYMER_ELEMENT(FMCN)
  BRINDLE_POLYMER_ELEMENT(FVLSTDCN)
  BRINDLE_POLYMER_ELEMENT(FCR)
  BRINDLE_POLYMER_ELEMENT(FMCR)
  BRINDLE_POLYMER_ELEMENT(FVLSTDCR)
  BRINDLE_POLYMER_ELEMENT(C)
  BRINDLE_POLYMER_ELEMENT(CM)
  BRINDLE_POLYMER_ELEMENT(N)
#undef BRINDLE_POLYMER_ELEMENT
  // Port members.
  template <auto M>
  static constexpr auto In = var(&S::IN_F, M);
  template <auto M>
  static constexpr auto Out = var(&S::OUT_P, M);
  template <int L>
  static constexpr auto IN_Z = var(&S::IN_F, at(&Port::Z, ix<L>));
  template <int L>
  static constexpr auto OUT_Z = var(&S::OUT_P, at(&Port::Z, ix<L>));
  // Sets.
  static constexpr auto CL = Strings(&S::ComponentList);
  static constexpr auto IN_CL = Strings(&S::IN_F, &Port::ComponentList);
  static constexpr auto OUT_CL = Strings(&S::OUT_P, &Port::ComponentList);
  static constexpr auto FEEDINDEX = Strings(&S::FEEDINDEX);
  static constexpr auto FEEDINDEX1 = Strings(&S::FEEDINDEX1);
  static constexpr auto ASSAYNAMES = Strings(&S::ASSAYNAMES);
  static constexpr auto BLENDNAMES = Strings(&S::BLENDNAMES);
  static constexpr auto SEGMENTS = Strings(&S::SEGMENTS);
  static constexpr auto SITES = Integers(&S::SITES);
};

// The sums of the equations, each at the loop depth L of its statement (its
// own member is loop L).
template <class S>
struct PolymerSums : PolymerTerms<S> {
  using t = PolymerTerms<S>;
  template <int L>
  static constexpr auto ZnVlstdc = Sum(t::CL, t::template ZN<L> * t::template VLSTDC<L>);
  template <int L>
  static constexpr auto Zn = Sum(t::CL, t::template ZN<L>);
  template <int L>
  static constexpr auto ZnMwc = Sum(t::CL, t::template ZN<L> * t::template MWC<L>);
  // X over a set, at depth L.
  template <int L, auto X>
  static constexpr auto Over(auto set) {
    return Sum(set, var(at(X, ix<L>)));
  }
  // The specified value of component c (loop 0) when c is a feed.
  template <auto XR>
  static constexpr auto OwnFeed = Sum(Product(Only(ix<0>), t::FEEDINDEX), var(at(XR, ix<1>)));
  // The assays' (blends') composition Y at c, weighted by their specified
  // values XR.
  template <auto XR, auto Y>
  static constexpr auto Assays = Sum(t::ASSAYNAMES, var(at(XR, ix<1>)) * var(at(&S::ASSAYS, ix<1>), at(Y, ix<0>)));
  template <auto XR, auto Y>
  static constexpr auto Blends = Sum(t::BLENDNAMES, var(at(XR, ix<1>)) * var(at(&S::BLENDS, ix<1>), at(Y, ix<0>)));
  static constexpr auto FeedMassToMoles =
      Sum(Product(t::FEEDINDEX, t::CL), t::template FMCR<1> / t::template MWC<1>);
  static constexpr auto InletZMwc = Sum(Product(t::CL, t::IN_CL), t::template MWC<0> * t::template IN_Z<0>);
  static constexpr auto InletZ = Sum(t::IN_CL, t::template IN_Z<0>);
  // The inlet's segment flows, and its site segment flows over segments and
  // sites (segments outer), at the point r (loop 0).
  static constexpr auto InletSegmentFlow =
      Sum(t::SEGMENTS, var(&S::IN_F, at(&Port::POLSEG, ix<1>, "SFLOW")));
  static constexpr auto InletSiteSegmentFlow =
      Sum(Nested(t::SEGMENTS, t::SITES), var(&S::IN_F, at(&Port::POLSITESEG, ix<1>, ix<2>, "SSFLOW")));
};

// The terms of the attribute statements (groups 82 and 83) and the shapes
// they share: the inlet's attributes, the stream's attribute sets, the
// scale factors. The blocks of the two attribute headers derive from it.
struct PolymerAttributeTerms : PolymerSums<QV_POLYMERSTREAM> {
  using S = QV_POLYMERSTREAM;
  using t = PolymerSums<S>;

  // A stream scalar; the element of a stream array at loop L (a segment
  // or a site), or at segment loop Ls and site loop Li.
  template <auto X>
  static constexpr auto sv = var(X);
  template <auto X, int L>
  static constexpr auto el = var(at(X, ix<L>));
  template <auto X, int Ls, int Li>
  static constexpr auto el2 = var(at(X, ix<Ls>, ix<Li>));
  static constexpr auto EPS = var(&S::EPS);
  // POLSCALES(a), and the inlet's attributes: scalar, of segment Ls, of
  // site Li, of segment and site, of the catalyst and of a catalyst site.
  static constexpr auto Scale(const char* a) { return var(at(&S::POLSCALES, a)); }
  static constexpr auto Scalar(const char* a) { return var(&S::IN_F, at(&Port::POLSCALAR, a)); }
  template <int Ls>
  static constexpr auto Seg(const char* a) {
    return var(&S::IN_F, at(&Port::POLSEG, ix<Ls>, a));
  }
  template <int Li>
  static constexpr auto Site(const char* a) {
    return var(&S::IN_F, at(&Port::POLSITE, ix<Li>, a));
  }
  template <int Ls, int Li>
  static constexpr auto SiteSeg(const char* a) {
    return var(&S::IN_F, at(&Port::POLSITESEG, ix<Ls>, ix<Li>, a));
  }
  static constexpr auto Catalyst(const char* a) { return var(&S::IN_F, at(&Port::CATSCALAR, a)); }
  template <int Li>
  static constexpr auto CatalystSite(const char* a) {
    return var(&S::IN_F, at(&Port::CATSITE, ix<Li>, a));
  }

  // The inlet's attribute a over the sites, at depth L: of the sites
  // themselves, of the enclosing loop's segment at the sites, and of every
  // segment and site (segments outer).
  template <int L>
  static constexpr auto InletSites(const char* a) {
    return Sum(t::SITES, Site<L>(a));
  }
  template <int L>
  static constexpr auto InletSegmentSites(const char* a) {
    return Sum(t::SITES, SiteSeg<L - 1, L>(a));
  }
  template <int L>
  static constexpr auto InletAllSegmentSites(const char* a) {
    return Sum(Nested(t::SEGMENTS, t::SITES), SiteSeg<L, L + 1>(a));
  }

  // The stream's attribute sets.
  static constexpr auto ATTS = Strings(&S::ATTS);
  static constexpr auto SEGATTS = Strings(&S::SEGATTS);
  static constexpr auto SITEATTS = Strings(&S::SITEATTS);
  static constexpr auto SITESEGATTS = Strings(&S::SITESEGATTS);
  static constexpr auto CATATTS = Strings(&S::CATATTS);
  static constexpr auto CATSITEATTS = Strings(&S::CATSITEATTS);

  // MWSEG = the sum of MWSEGS(s) SFRAC(s).
  static constexpr auto segmentWeights = Sum(t::SEGMENTS, el<&S::MWSEGS, 0> * el<&S::SFRAC, 0>);
  static constexpr auto SegmentWeight = Eq(sv<&S::MWSEG>, segmentWeights);

  // lhs = ((k num) / (EPS + den)) Pn / Pd: an average or a frequency from
  // the inlet's attributes, k a constant (none: the quotient alone).
  template <class L, class K, class N, class D>
  static constexpr auto Average(L lhs, K k, N num, D den, const char* pn, const char* pd) {
    return Eq(lhs, (((k * num) / (EPS + den)) * Scale(pn)) / Scale(pd));
  }
  template <class L, class N, class D>
  static constexpr auto Fraction(L lhs, N num, D den, const char* pn, const char* pd) {
    return Eq(lhs, ((num / (EPS + den)) * Scale(pn)) / Scale(pd));
  }
  // lhs = flow / (EPS + sum of the flows): a share of the flows.
  template <class L, class F, class All>
  static constexpr auto Share(L lhs, F flow, All all) {
    return Eq(lhs, flow / (EPS + all));
  }
  // The inlet's catalyst attribute from a site fraction: a = x MAX_SITES / P.
  template <class A, class X>
  static constexpr auto CatalystFlow(A attribute, X fraction, const char* a) {
    return Eq(attribute, (fraction * sv<&S::MAX_SITES>) / Scale(a));
  }
};

}  // namespace brindle::streams::polymer
