// The "Reconcile" script of the material and polymer streams: it copies the
// stream's current composition, or its component flows, into the
// specification array that the composition basis selects, value by value
// (specifications are left as they are). The host runs it; property names
// in it are matched ignoring case.
#pragma once

namespace brindle::streams {

inline constexpr const char* kReconcile[] = {
    "Reconcile",
    "RECONCILE\n",
    "\n",
    "Function RECONCILE\n",
    " SET RTCOMPS = ComponentList.components\n",
    "  FOR each comp in rtcomps\n",
    "   IF (CompBasis.value = \"Mole-Frac\") THEN\n",
    "    ZR(comp).value = Zn(comp).value\n",
    "   ELSEIF (CompBasis.value = \"Mass-Frac\") THEN\n",
    "    ZmR(comp).value = Zmn(comp).value\n",
    "   ELSEIF (CompBasis.value = \"StdVol-Frac\") THEN\n",
    "    ZvlstdR(comp).value = Zvlstdn(comp).value\n",
    "   ELSEIF (CompBasis.value = \"Mole-Flow\") THEN\n",
    "    FcR(comp).value = Fcn(comp).value\n",
    "   ELSEIF (CompBasis.value = \"Mass-Flow\") THEN\n",
    "    FmcR(comp).value = Fmcn(comp).value\n",
    "   ELSEIF (CompBasis.value = \"StdVol-Flow\") THEN\n",
    "    FvlstdcR(comp).value = Fvlstdcn(comp).value\n",
    "   END IF\n",
    "  Next\n",
    "End Function \n",
    nullptr};
inline constexpr int kReconcileLength = 656;

}  // namespace brindle::streams
