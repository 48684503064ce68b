// The on-off controller's equations: eleven groups, the first the call of
// the solution-mode routine, groups 2, 9 and 10 trees of run-time
// alternatives (group 10 four deep). "dynamic" below is TOL < |SOLMODE - 1|.
#include "control/onoff_control.h"

#include "control/switches.h"
#include "frame/equations/logic.h"
#include "frame/equations/time.h"
#include "procedures/helpers.h"

using namespace brindle::st;
using brindle::control::SwitchIs;

namespace {
// The setpoint starts at the measurement, so the controller begins without an error. The ranges
// run from zero to twice the value, on the side of its sign: a measurement of -30 gives PVmin -60
// and PVmax 0, which keeps the maximum above the minimum. A measurement of 0 makes both limits 0,
// the case the closing message catches, since the scaled equations divide by the range.
constexpr const char* kInitialize[] = {
    "Initialize",
    BRINDLE_INITIALIZE_PREAMBLE,
    "\n",
    "MeasVal = 50  ' Default value in case not connected and next statement fails\n",
    "MeasVal = PV.InputVariable.Value\n",
    "SPo.value = MeasVal\n",
    "SP.Value = MeasVal\n",
    "PV.Value = MeasVal\n",
    "If MeasVal>0.0 Then\n",
    "  PVmax.Value = 2.0*MeasVal\n",
    "  PVmin.Value = 0.0\n",
    "Else\n",
    "  PVmax.Value = 0.0\n",
    "  PVmin.Value = 2.0*MeasVal\n",
    "End If\n",
    "\n",
    "If OP.OutputVariables.Count > 0 Then  ' Only initialize if output is connected\n",
    "  ManipVal = OP.OutputVariables.item(1).value\n",
    "  OPMan.Value = ManipVal\n",
    "  OP.Value = ManipVal\n",
    "  ' Check if the OP is connected to a valve position\n",
    "  If (OP.OutputVariables.Item(1).Parent.TypeName = \"Valve\") And _\n",
    "     (Right(OP.OutputVariables.Item(1).Name,3) = \"Pos\") Then\n",
    "    ' Set the output range appropriate for a valve position\n",
    "    OPmax.Value = 100.0\n",
    "    OPmin.Value = 0.0\n",
    "  Else\n",
    "    ' Set the output range \n",
    "    If ManipVal>0.0 Then \n",
    "      OPmax.Value = 2.0*ManipVal\n",
    "      OPmin.Value = 0.0\n",
    "    Else\n",
    "      OPmax.Value = 0.0\n",
    "      OPmin.Value = 2.0*ManipVal\n",
    "    End If\n",
    "  End If\n",
    "End If\n",
    "\n",
    "If (Abs(PVmax.value - PVmin.value) < 1E-5) or (Abs(OPmax.value - OPmin.value) < 1E-5) Then\n",
    "  MsgBox \"The range for PV or OP is unusually small.  Please check the values on the Ranges tab.\"\n",
    "End If\n",
    nullptr};

using S = QV_ONOFFCONTROL;
constexpr auto V(auto member) { return var(member); }

constexpr auto PV = V(&S::PV);
constexpr auto OP = V(&S::OP);
constexpr auto SP = V(&S::SP);
constexpr auto SPO = V(&S::SPO);
constexpr auto AUTOMAN = V(&S::AUTOMAN);
constexpr auto OPMAN = V(&S::OPMAN);
constexpr auto OPSS = V(&S::OPSS);
constexpr auto OPMIN = V(&S::OPMIN);
constexpr auto OPMAX = V(&S::OPMAX);
constexpr auto PVMIN = V(&S::PVMIN);
constexpr auto PVMAX = V(&S::PVMAX);
// PVS, PVSF, SPS, DBHIS and DBLOWS are in percent of the PV range, so the switching compares like
// with like. PVSF is PVS after the filter of group 8.
constexpr auto PVS = V(&S::PVS);
constexpr auto PVSF = V(&S::PVSF);
constexpr auto SPS = V(&S::SPS);
constexpr auto DBHIS = V(&S::DBHIS);
constexpr auto DBLOWS = V(&S::DBLOWS);
constexpr auto TIMESCALER = V(&S::TIMESCALER);
constexpr auto SOLMODE = V(&S::SOLMODE);
constexpr auto TOL = V(&S::TOL);

// x in percent of the PV range, and the same clipped to 0 .. 100.
constexpr auto ofPvRange(auto x) { return 100 * (x - PVMIN) / (PVMAX - PVMIN); }
// With a PV range of 0 to 200, an x of 250 scales to 125 and is clipped to 100; an x of -10 scales
// to -5 and is clipped to 0.
constexpr auto clipped(auto x) { return Max(0, Min(100, x)); }
// OPMAN driven to end: (OPMAN - end) + OPMAN' C / TIMESCALER / (OPMAX - OPMIN).
constexpr auto driven(auto end) {
  // A very fast first-order lag rather than a jump, so OPMAN stays a continuous state. With
  // TIMESCALER 3600 and an output range of 100, the time constant is 0.036 / 3600 / 100 = 1e-7
  // model time units. OPMAX must exceed OPMIN: an equal pair divides by zero, and a reversed pair
  // turns the sign of the rate and drives OPMAN away from end.
  return Residual(0.036000000000000004 * der(OPMAN) / TIMESCALER / (OPMAX - OPMIN) + (OPMAN - end));
}

// Run-time conditions.
constexpr auto dynamic = Gt(Abs(-1.0 + SOLMODE), TOL);
// AUTOMAN is 0 for automatic and 1 for manual, tested with a margin of a half. Values of exactly
// 0.5, or of 1.5 and above, are neither and take the last branch of each test.
constexpr auto manual = And(Gt(AUTOMAN, 0.5), Lt(AUTOMAN, 1.5));
constexpr auto automatic = Lt(AUTOMAN, 0.5);
// The band is open at both ends: with SPS 50 and both deadbands 1, a PVSF of 49.5 is inside, while
// 49 and 51 already switch.
constexpr auto insideBand = And(Lt(SPS - PVSF, DBLOWS), Lt(PVSF - SPS, DBHIS));
// With "Direct", a PVSF below SPS sends the output to OPMIN and one above it to OPMAX; "Reverse"
// swaps the two. Whatever fails this test goes to OPMAX.
constexpr auto towardMinimum = Or(And(Gt(SPS - PVSF, 0), TextIs(V(&S::ACTION), "Direct")),
                                  And(Lt(SPS - PVSF, 0), TextIs(V(&S::ACTION), "Reverse")));
// Set-up choices.
constexpr auto spClipping = SwitchIs<&S::SPCLIPPING>("Yes");
constexpr auto pvTrack = SwitchIs<&S::PVTRACK>("Yes");
constexpr auto opClipping = SwitchIs<&S::OPCLIPPING>("Yes");
// Asked of the model's connections when the equations are chosen, unlike the conditions above,
// which depend on values during the run.
constexpr auto opConnected = [](S& m) { return m.OP.ISCONNECTEDASOUTPUT().v(); };

// Group 10: the switching, in the dynamic equations and automatic mode.
template <int Band, int Toward>
constexpr auto switching(auto holds, auto toMinimum, auto toMaximum) {
  // Holding inside the band gives the hysteresis: with "Direct", an output sent to OPMAX stays
  // there as PVSF falls back through the band, and leaves only once PVSF passes the lower edge.
  // Band and Toward are labels, distinct at each use.
  return Alternative<Band>(insideBand, Branch(holds),
                           Branch(Alternative<Toward>(towardMinimum, Branch(toMinimum), Branch(toMaximum))));
}
constexpr auto holdOutput = IsZero(der(OPMAN));
// OPSS limited to the output range: 120 with limits 0 and 100 gives 100. This sets OP, and group
// 11 then relates OPMAN to it.
constexpr auto steadyOutput = Eq(OP, Min(Max(OPMIN, OPSS), OPMAX));

}  // namespace

template <>
struct brindle::Tables<QV_ONOFFCONTROL> {
  // Group 1 comes first because the later tests of dynamic read SOLMODE. PV is clipped only in
  // dynamic mode, SP in either. The PV filter's time constant is 60 * PVFILTER / TIMESCALER, or
  // 2/3600 of a time unit at the defaults. In group 9, Max(1, PVMAX) stands on both sides and
  // cancels; it only scales the equation, and its floor of 1 avoids dividing by a PVMAX of 0. The
  // two halves of group 10 differ only in steady automatic mode, where a connected output holds
  // OPMAN and an unconnected one follows OPSS.
  static constexpr auto equations = Table(
      Group(Call<QVProc_PSOLMODE, 142204752>(SOLMODE)),
      Group(Alternative<2>(And(TextIs(V(&S::PVCLIPPING), "Yes"), dynamic), Branch(Eq(PVS, clipped(ofPvRange(PV)))),
                           Branch(Eq(PVS, ofPvRange(PV))))),
      Group(If(spClipping, Eq(SPS, clipped(ofPvRange(SP)))).Else(Eq(SPS, ofPvRange(SP)))),
      Group(Eq(DBHIS, 100 * V(&S::DBHI) / (PVMAX - PVMIN))),
      Group(Eq(DBLOWS, 100 * V(&S::DBLOW) / (PVMAX - PVMIN))),
      Group(Eq(V(&S::OPS), 100 * (OP - OPMIN) / (OPMAX - OPMIN))),
      Group(Eq(V(&S::OPMANS), 100 * (OPMAN - OPMIN) / (OPMAX - OPMIN))),
      Group(Residual(60.0 * (V(&S::PVFILTER) * der(PVSF)) / TIMESCALER + (PVSF - PVS))),
      Group(Alternative<4>(
          dynamic,
          Branch(Alternative<5>(manual,
                                Branch(If(pvTrack, Eq(3600 * der(SP) / TIMESCALER / Max(1, PVMAX),
                                                      60 / V(&S::SPFILTER) / Max(1, PVMAX) * (PV - SP)))
                                           .Else(IsZero(der(SP)))),
                                Branch(IsZero(der(SP))))),
          Branch(Alternative<7>(manual, Branch(If(pvTrack, Eq(SP, PV)).Else(Eq(SP, SPO))), Branch(Eq(SP, SPO)))))),
      Group(If(opConnected,
               Alternative<10>(dynamic,
                               Branch(Alternative<11>(automatic,
                                                      Branch(switching<12, 13>(holdOutput, driven(OPMIN), driven(OPMAX))),
                                                      Branch(holdOutput))),
                               Branch(Alternative<14>(automatic, Branch(holdOutput), Branch(steadyOutput)))))
                .Else(Alternative<15>(dynamic,
                                      Branch(Alternative<16>(
                                          automatic, Branch(switching<17, 18>(holdOutput, driven(OPMIN), driven(OPMAX))),
                                          Branch(holdOutput))),
                                      Branch(steadyOutput)))),
      Group(If(opClipping, Eq(OP, Max(OPMIN, Min(OPMAX, OPMAN)))).Else(Eq(OP, OPMAN))));

  static constexpr auto globalScaler = [](S& m) { return static_cast<double>((*m.GLOBALTIMESCALER).fv()); };
  // Any connection of PV counts here, whereas opConnected asks for one as an output.
  static constexpr auto pvConnected = [](S& m) { return m.PV.ISCONNECTED().v(); };
  // The order matters: TIMESCALER copies the global scaler after statement 1 has set it, and
  // statement 51 must follow 7 to release a connected PV, whose value then comes from the
  // flowsheet. SP and OPMAN are given as initial values because the dynamic equations integrate
  // them. SOLMODE 4 with TOL 0.0001 starts the model as dynamic, since |4 - 1| = 3 exceeds the
  // tolerance.
  static constexpr auto assignments = Assignments(
      Set(V(&S::GLOBALTIMESCALER), 3600.0),                                                        // 1
      Set(V(&S::PVCLIPPING), "Yes"), Set(V(&S::SPCLIPPING), "Yes"),                                // 2, 3
      Set(V(&S::OPCLIPPING), "Yes"), Set(V(&S::PVTRACK), "Yes"),                                   // 4, 5
      Set(TIMESCALER, globalScaler),                                                               // 6
      Fix(PV), Record(PV), Record(OP),                                                             // 7 - 9
      Spec(SP, QV_SPECINITIAL), Set(SP, 50), Record(SP),                                           // 10 - 12
      Fix(AUTOMAN), Set(AUTOMAN, 0), Fix(SPO), Set(SPO, 50),                                       // 13 - 16
      Fix(V(&S::DBLOW)), Set(V(&S::DBLOW), 1), Fix(V(&S::DBHI)), Set(V(&S::DBHI), 1),             // 17 - 20
      Spec(OPMAN, QV_SPECINITIAL), Set(OPMAN, 50), Fix(OPSS), Set(OPSS, 50),                       // 21 - 24
      Fix(OPMIN), Set(OPMIN, 0), Fix(OPMAX), Set(OPMAX, 100),                                      // 25 - 28
      Fix(PVMIN), Set(PVMIN, 0), Fix(PVMAX), Set(PVMAX, 100),                                      // 29 - 32
      Fix(V(&S::PVFILTER)), Set(V(&S::PVFILTER), 0.03333333333333333),                            // 33, 34
      Lower(V(&S::PVFILTER), 0.001), Set(V(&S::SPFILTER), 0.016666666666666666),                  // 35, 36
      Set(V(&S::OPS), 50), Record(V(&S::OPS)), Set(PVS, 50), Record(PVS),                          // 37 - 40
      Spec(PVSF, QV_SPECRATEINITIAL), Set(PVSF, 50), Record(PVSF),                                 // 41 - 43
      Set(SPS, 50), Record(SPS), Set(DBHIS, 50), Set(DBLOWS, 50),                                  // 44 - 47
      Set(TOL, 0.0001), Set(V(&S::OPMANS), 50), Set(SOLMODE, 4),                                   // 48 - 50
      Choose(pvConnected, Then(Free(PV)), Else()));                                                // 51
};

// Kept below the table, as C++ requires a specialisation to be declared before its first use.
BRINDLE_CONTAINER_DEFINITIONS(ONOFFCONTROL, QV_ONOFFCONTROL_MEMBERS)
BRINDLE_SCRIPT_DEFINITIONS(ONOFFCONTROL, kInitialize, 1287)
