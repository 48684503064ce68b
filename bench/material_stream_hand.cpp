// The material stream's main group written by hand, as generated code
// walks it, for its defaults (the tests on the way made as the table makes
// them; the statements of the other arms left out): the benchmark's
// measure of what the statement table costs against code written out.
#include "material_stream_hand.h"

#include <cstring>

#include "frame/intrinsics.h"
#include "hlxexp/procedure.h"
#include "types/parameters/sets.h"

namespace {

// A null text counts as empty, so CompareCI gets a text either way.
bool Is(const QV_STRINGPARAMETER& p, const char* text) {
  const char* t = p.String();
  return XJValue::CompareCI(t != nullptr ? t : "", text) == 0;
}
bool Free(QV_TESSELPORT& port) { return brindle::LogicalNot(port.CONNECTED.v()) == 1; }
// The product is made on a copy because *= writes to its left operand, and the caller walks the
// same sets again in later loops.
QV_StrSetValue Times(const QV_SetValue& a, const QV_SetValue& b) {
  QV_StrSetValue v(a);
  v *= b;
  return v;
}
bool FixedOrConnected(const QV_REALVARIABLE& v) { return v.SPEC().Spec() == QV_SPECFIXED || v.ISCONNECTED().v(); }

}  // namespace

// Rows must keep the table's order and its arithmetic: the benchmark compares both with == and
// aborts on a difference, so even a rewrite that only rounds differently fails. r needs room for
// each row from p on. Rows written before a -1 stay in r, so its contents count only when a
// position is answered.
int HandMainGroup(QV_MATERIALSTREAM& s, double* r, int p) {
  QV_TESSELPORT& in = s.IN_F;
  QV_TESSELPORT& out = s.OUT_P;
  const QV_SetValue cl = s.ComponentList.fv();
  const QV_SetValue inCl = in.ComponentList.fv();
  const QV_SetValue outCl = out.ComponentList.fv();
  const QV_SetValue feed = s.FEEDINDEX.fv();
  if (Is(s.MIXEDSUBSTREAM, "No")) return -1;
  const bool reverse = (*s.GLOBALRFLOW).v() && s.PDRIVEN.v();
  if (!(!reverse && Is(s.PASSTHROUGH, "Normal") && !s.TEARSTREAM.v())) return -1;
  r[p++] = out.AV.fv() - in.AV.fv();
  r[p++] = out.F.fv() - in.F.fv();
  r[p++] = out.T.fv() - in.T.fv();
  r[p++] = out.P.fv() - in.P.fv();
  for (QV_StringSetIter c(Times(outCl, inCl)); c.Next();) r[p++] = out.Z(c.fv()).fv() - in.Z(c.fv()).fv();
  r[p++] = out.H.fv() - in.H.fv();
  r[p++] = out.V.fv() - in.V.fv();
  r[p++] = s.F.fv() - in.F.fv();
  r[p++] = s.P.fv() - in.P.fv();
  if (!Free(in)) return -1;
  r[p++] = s.T.fv() - in.T.fv();
  // reverse cannot be true here, since the test ahead of the first row has already returned for
  // it; the repeat is part of the cost measured.
  if (reverse) return -1;
  r[p++] = s.H.fv() - in.H.fv();
  for (QV_StringSetIter c(Times(cl, inCl)); c.Next();) r[p++] = s.ZN(c.fv()).fv() - in.Z(c.fv()).fv();
  // Residuals has to move p past the rows it writes, because the next row goes to r[p]. A null
  // object or a negative answer ends the walk.
  for (int call : {142953608, 142954120}) {
    QV_ProcedureType* object = s.ProcedureEquation(p + 1, call);
    if (object == nullptr || object->Residuals(r, p) < 0) return -1;
  }
  r[p++] = s.RHOM.fv() - s.RHO.fv() * s.MW.fv();
  if (!(Free(in) || Is(s.PASSTHROUGH, "Cut"))) return -1;
  const bool tc = Is(s.TRUECOMPS, "Yes");
  // Past this line tc is false, so the later tests that begin with tc stop there without comparing
  // COMPBASIS.
  if (Is(s.TRUECOMPS, "YES") || !Is(s.FLOWBASIS, "Mole") || !FixedOrConnected(s.FR) || tc) return -1;
  r[p++] = s.FR.fv() * in.AV.fv() - s.F.fv();
  if (tc && Is(s.COMPBASIS, "Mass-Flow") && !s.TOTFLOWSPEC.v()) return -1;
  r[p++] = s.FMR.fv() - s.FR.fv() * s.MW.fv();
  r[p++] = s.FR.fv() - s.FVR.fv() * s.RHO.fv();
  if (Is(s.VALIDPHASES, "Liquid-FreeWater") || !Is(s.VALIDPHASES, "Vapor-Liquid")) return -1;
  // Molar volumes add up by phase: with VF 0.5, RHOV 0.04 and RHOL 10 the bracket is 12.5 + 0.05 =
  // 12.55, so the row is zero at RHO of about 0.0797. Both densities divide even when VF is 0 or
  // 1, so neither may be zero.
  r[p++] = 1 - s.RHO.fv() * (s.VF.fv() / s.RHOV.fv() + (1 - s.VF.fv()) / s.RHOL.fv());
  r[p++] = 1.0 - in.V.fv() * s.RHO.fv();
  r[p++] = s.F.fv() - s.FV.fv() * s.RHO.fv();
  r[p++] = s.FM.fv() - s.F.fv() * s.MW.fv();
  if (Is(s.FLOWBASIS, "StdVol") ||
      brindle::StringInSet(s.COMPBASIS.String(), QV_StrSetValue("StdVol-Flow\"StdVol-Frac\"")))
    return -1;
  // Mole to mass fraction without a division: ZN 0.5, MWC 18 and MW 25 give ZMN = 9 / 25 = 0.36.
  for (QV_StringSetIter c(cl); c.Next();)
    r[p++] = s.ZMN(c.fv()).fv() * s.MW.fv() - s.ZN(c.fv()).fv() * s.MWC(c.fv()).fv();
  if (!(Is(s.COMPBASIS, "Mole-Flow") && !s.ASSAYBLEND.v())) return -1;
  // The sum is taken again for each row, so 20 feed components cost 400 reads of FCR; moving it
  // out of the loop would change what is being timed.
  for (QV_StringSetIter c(Times(feed, inCl)); c.Next();) {
    double sum = 0.0;
    for (QV_StringSetIter j(feed); j.Next();) sum += s.FCR(j.fv()).fv();
    r[p++] = s.FCR(c.fv()).fv() - sum * in.Z(c.fv()).fv();
  }
  for (QV_StringSetIter c(cl); c.Next();) r[p++] = s.FMCN(c.fv()).fv() - s.FM.fv() * s.ZMN(c.fv()).fv();
  if (Is(s.FLOWBASIS, "StdVol") ||
      brindle::StringInSet(s.COMPBASIS.String(), QV_StrSetValue("StdVol-Flow\"StdVol-Frac\"")))
    return -1;
  // COMPBASIS is Mole-Flow and ASSAYBLEND false by now, so only an unset TOTFLOWSPEC can still
  // return here.
  if (Is(s.COMPBASIS, "Mole-Frac") || Is(s.COMPBASIS, "Mass-Frac") || Is(s.COMPBASIS, "StdVol-Frac") ||
      !(Is(s.COMPBASIS, "Mole-Flow") && s.TOTFLOWSPEC.v()) || s.ASSAYBLEND.v())
    return -1;
  for (QV_StringSetIter c(cl); c.Next();) r[p++] = s.FCN(c.fv()).fv() - s.ZN(c.fv()).fv() * s.F.fv();
  if (tc && Is(s.COMPBASIS, "Mole-Conc")) return -1;
  for (QV_StringSetIter c(Times(feed, cl)); c.Next();) r[p++] = s.C(c.fv()).fv() - s.ZN(c.fv()).fv() * s.RHO.fv();
  if (tc && Is(s.COMPBASIS, "Mass-Conc")) return -1;
  for (QV_StringSetIter c(Times(feed, cl)); c.Next();) r[p++] = s.CM(c.fv()).fv() - s.ZMN(c.fv()).fv() * s.RHOM.fv();
  if (Is(s.COMPBASIS, "Mass-Frac") || tc) return -1;
  for (QV_StringSetIter c(Times(feed, cl)); c.Next();) r[p++] = s.ZMR(c.fv()).fv() - s.ZMN(c.fv()).fv();
  if (Is(s.COMPBASIS, "Mole-Frac")) return -1;
  for (QV_StringSetIter c(Times(feed, cl)); c.Next();) r[p++] = s.ZR(c.fv()).fv() - s.ZN(c.fv()).fv();
  if (brindle::StringInSet(s.VALIDPHASES.String(),
                           QV_StrSetValue("Vapor-Liquid\"Vapor-Liquid-FreeWater\"Vapor-Liquid-Liquid\""))) {
    // Dividing mass by total gives the inlet's mean molar weight even if its fractions do not add
    // up to 1. With mass 25, total 1, VFR 0.4 and MWV 30 the row is zero at VFMR = 12 / 25 = 0.48.
    double mass = 0.0, total = 0.0;
    for (QV_StringSetIter j(Times(cl, inCl)); j.Next();) mass += s.MWC(j.fv()).fv() * in.Z(j.fv()).fv();
    for (QV_StringSetIter j(inCl); j.Next();) total += in.Z(j.fv()).fv();
    r[p++] = s.VFMR.fv() * mass - s.VFR.fv() * s.MWV.fv() * total;
  }
  if (!Free(in)) return -1;
  r[p++] = out.SLIP.fv() + -1.0;
  if (!Free(in)) return -1;  // the connected inlet's statements
  return p;
}
