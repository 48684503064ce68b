// What the material stream's statement table needs beyond its statements:
// the check of the sets the assay and blend mixing reads, and the exported
// summation and maximum helpers over the table's aggregates.
#include "streams/material_stream_equations.h"

#include <string>
#include <tuple>

#include "frame/print.h"
#include "streams/material_stream_helpers.h"

namespace brindle::material_stream {

namespace {

// Why the sub-models of one array break the mixing's sets, or empty: each
// name must be a member of FEEDINDEX, name an element, and the element's
// fractions must hold every component of the stream.
template <class Array>
std::string Fault(S& s, Array& array, const QV_STRINGSET& names, const char* kind) {
  const XJValue& feed = s.FEEDINDEX.v();
  QV_StringSetIter name(names.fv());
  while (name.Next()) {
    const std::string a = name.fv();
    if (feed.IndexOf(a.c_str()) < 0) return "the " + std::string(kind) + " \"" + a + "\" is not a member of FEEDINDEX";
    auto* element = array.At(a.c_str());
    if (element == nullptr) return "the " + std::string(kind) + " \"" + a + "\" has no sub-model";
    QV_StringSetIter c(s.ComponentList.fv());
    while (c.Next())
      if (element->ZN.At(c.fv()) == nullptr || element->ZMN.At(c.fv()) == nullptr ||
          element->ZVLSTDN.At(c.fv()) == nullptr)
        return "the component \"" + std::string(c.fv()) + "\" is not in the list of the " + kind + " \"" + a + "\"";
  }
  return {};
}

std::string MixingFault(S& s) {
  if (s.ASSAYBLEND.v() == 0) return {};
  std::string why = Fault(s, s.ASSAYS, s.ASSAYNAMES, "assay");
  return why.empty() ? Fault(s, s.BLENDS, s.BLENDNAMES, "blend") : why;
}

}  // namespace

bool MixingSetsHold(S& s) { return MixingFault(s).empty(); }

void ReportMixingSets(S& s) {
  XjPrint(-1, "MATERIALSTREAM: ASSAYBLEND: %s; the assay and blend mixing has no equations for it\n",
          MixingFault(s).c_str());
}

}  // namespace brindle::material_stream

namespace brindle::material_stream {

// The value of aggregate A outside any loop, or inside the loop over
// components at the member the caller's iterator stands on.
template <const auto& A>
double Aggregate(S& s) {
  int status = 0;
  const Ctx<S> c{s, {}, &status};
  return A.value(A.eval(c));
}
template <const auto& A>
double Aggregate(S& s, QV_StringSetIter& member) {
  int status = 0;
  const Ctx<S, const char*> c{s, MakeTuple(member.fv()), &status};
  return A.value(A.eval(c));
}
// The maximum A (n = -1), or whether v equals its member at position n
// from 0 in the set's order: 1.0 or 0.0, and 0.0 for a position the set
// does not have.
template <const auto& A>
double Maximum(S& s, QV_StringSetIter& member, int n, double v) {
  if (n == -1) return Aggregate<A>(s, member);
  int status = 0;
  const Ctx<S, const char*> c{s, MakeTuple(member.fv()), &status};
  double result = 0.0;
  int k = 0;
  A.set.each(c, [&](const auto& inner) {
    if (k++ != n) return 0;
    result = A.x.value(A.x.eval(inner)) == v ? 1.0 : 0.0;
    return -1;
  });
  return result;
}

}  // namespace brindle::material_stream

using namespace brindle::material_stream;

#define BRINDLE_MATERIALSTREAM_HELPER_DEFINE(KIND, ID, ...) BRINDLE_MATERIALSTREAM_HELPER_DEFINE_##KIND(ID, __VA_ARGS__)
#define BRINDLE_MATERIALSTREAM_HELPER_DEFINE_Top(ID, ...) \
  double QV_MATERIALSTREAM::Sigma##ID() { return Aggregate<__VA_ARGS__>(*this); }
#define BRINDLE_MATERIALSTREAM_HELPER_DEFINE_Each(ID, ...) \
  double QV_MATERIALSTREAM::Sigma##ID(QV_StringSetIter& c) { return Aggregate<__VA_ARGS__>(*this, c); }
#define BRINDLE_MATERIALSTREAM_HELPER_DEFINE_Max(ID, ...)                   \
  double QV_MATERIALSTREAM::Max##ID(QV_StringSetIter& c, int n, double v) { \
    return Maximum<__VA_ARGS__>(*this, c, n, v);                            \
  }
BRINDLE_MATERIALSTREAM_HELPERS(BRINDLE_MATERIALSTREAM_HELPER_DEFINE)
