// Every script the library serves, letter for letter: the text the host
// receives for each scripted type, whole, against the lines written out
// here (a line changed within, or two lines swapped, keep the length).
#include <gtest/gtest.h>

#include <string>

#include "control/logic_blocks.h"
#include "control/onoff_control.h"
#include "streams/material_stream.h"
#include "streams/polymer_stream.h"

namespace {

// Each line as the host receives it, its line feed included.
constexpr const char* kComparatorInitialize =
    "' Initialize controller parameters using steady state values\n"
    "' of measured and manipulated variables\n"
    "\n"
    "On Error Resume Next\n"
    "In1 = 50  ' Default value in case not connected and next statement fails\n"
    "In1 = Input1.InputVariable.Value\n"
    "In2 = 50  ' Default value in case not connected and next statement fails\n"
    "In2 = Input2.InputVariable.Value\n"
    "Input1.Value = In1\n"
    "Input2.Value = In2\n"
    "\n"
    "If Output_.OutputVariables.Count > 0 Then  ' Only initialize if output is connected\n"
    "  Output_.value = 0\n";

// In_ goes back to 50 in each pass: under On Error Resume Next a failed read leaves a variable as
// it was, so without the reset an unconnected signal would take the value read for the one before.
// The comparison is case-sensitive, so the lower-case keywords belong to the expected text.
constexpr const char* kSelectorInitialize =
    "' Initialize controller parameters using steady state values\n"
    "' of measured and manipulated variables\n"
    "\n"
    "On Error Resume Next\n"
    "for i = 1 to NSignal.value\n"
    "  In_ = 50\n"
    "  In_ = Input_(i).InputVariable.Value\n"
    "  Input_(i).value = In_\n"
    "  If (i-Selsig.value<0.4) Then\n"
    "    Out = In_\n"
    "  else\n"
    "    Out = 0\n"
    "  end if\n"
    "next\n"
    "Output_.value = Out\n";

// The default here is 0, where the other Initialize texts start from 50. After the loop In_ still
// holds the last input, and that value goes to Default for a Latch. The output starts from the
// first input and is then overwritten for the two delays: OnDelay gives 0 and OffDelay gives 1,
// whatever Input_(1) held.
constexpr const char* kGateInitialize =
    "' Initialize controller parameters using steady state values\n"
    "' of measured and manipulated variables\n"
    "\n"
    "On Error Resume Next\n"
    "for i = 1 to NInputs.value\n"
    "  In_ = 0 ' Default value in case not connected and next statement fails\n"
    "  In_ = Input_(i).InputVariable.Value\n"
    "  Input_(i).value = In_\n"
    "next\n"
    "If LogicGa.value=\"Latch\" Then\n"
    "Default.Value = In_\n"
    "End if\n"
    "If Output_.OutputVariables.Count > 0 Then  ' Only initialize if output is connected\n"
    "Output_.value = Input_(1).Value\n"
    "If LogicGa.value=\"OnDelay\" Then\n"
    "Output_.Value = 0\n"
    "End if\n"
    "If LogicGa.value=\"OffDelay\" Then\n"
    "Output_.Value = 1\n"
    "End if\n";

// A range runs from 0 to twice the steady value, on the side of its sign: a measured 50 gives
// PVmin 0 and PVmax 100, a measured -10 gives -20 and 0. A measured 0 takes the Else arm, leaves
// both limits at 0 and so ends in the message box. A valve position gets the fixed range 0 to 100
// instead. The blanks before some line feeds in the output part are compared too.
constexpr const char* kOnOffInitialize =
    "' Initialize controller parameters using steady state values\n"
    "' of measured and manipulated variables\n"
    "\n"
    "On Error Resume Next\n"
    "\n"
    "MeasVal = 50  ' Default value in case not connected and next statement fails\n"
    "MeasVal = PV.InputVariable.Value\n"
    "SPo.value = MeasVal\n"
    "SP.Value = MeasVal\n"
    "PV.Value = MeasVal\n"
    "If MeasVal>0.0 Then\n"
    "  PVmax.Value = 2.0*MeasVal\n"
    "  PVmin.Value = 0.0\n"
    "Else\n"
    "  PVmax.Value = 0.0\n"
    "  PVmin.Value = 2.0*MeasVal\n"
    "End If\n"
    "\n"
    "If OP.OutputVariables.Count > 0 Then  ' Only initialize if output is connected\n"
    "  ManipVal = OP.OutputVariables.item(1).value\n"
    "  OPMan.Value = ManipVal\n"
    "  OP.Value = ManipVal\n"
    "  ' Check if the OP is connected to a valve position\n"
    "  If (OP.OutputVariables.Item(1).Parent.TypeName = \"Valve\") And _\n"
    "     (Right(OP.OutputVariables.Item(1).Name,3) = \"Pos\") Then\n"
    "    ' Set the output range appropriate for a valve position\n"
    "    OPmax.Value = 100.0\n"
    "    OPmin.Value = 0.0\n"
    "  Else\n"
    "    ' Set the output range \n"
    "    If ManipVal>0.0 Then \n"
    "      OPmax.Value = 2.0*ManipVal\n"
    "      OPmin.Value = 0.0\n"
    "    Else\n"
    "      OPmax.Value = 0.0\n"
    "      OPmin.Value = 2.0*ManipVal\n"
    "    End If\n"
    "  End If\n"
    "End If\n"
    "\n"
    "If (Abs(PVmax.value - PVmin.value) < 1E-5) or (Abs(OPmax.value - OPmin.value) < 1E-5) Then\n"
    "  MsgBox \"The range for PV or OP is unusually small.  Please check the values on the Ranges tab.\"\n"
    "End If\n";

// The material and the polymer stream serve the same text.
constexpr const char* kStreamReconcile =
    "RECONCILE\n"
    "\n"
    "Function RECONCILE\n"
    " SET RTCOMPS = ComponentList.components\n"
    "  FOR each comp in rtcomps\n"
    "   IF (CompBasis.value = \"Mole-Frac\") THEN\n"
    "    ZR(comp).value = Zn(comp).value\n"
    "   ELSEIF (CompBasis.value = \"Mass-Frac\") THEN\n"
    "    ZmR(comp).value = Zmn(comp).value\n"
    "   ELSEIF (CompBasis.value = \"StdVol-Frac\") THEN\n"
    "    ZvlstdR(comp).value = Zvlstdn(comp).value\n"
    "   ELSEIF (CompBasis.value = \"Mole-Flow\") THEN\n"
    "    FcR(comp).value = Fcn(comp).value\n"
    "   ELSEIF (CompBasis.value = \"Mass-Flow\") THEN\n"
    "    FmcR(comp).value = Fmcn(comp).value\n"
    "   ELSEIF (CompBasis.value = \"StdVol-Flow\") THEN\n"
    "    FvlstdcR(comp).value = Fvlstdcn(comp).value\n"
    "   END IF\n"
    "  Next\n"
    "End Function \n";

// Turns the zero-terminated 16-bit text into bytes so that it can be compared with the plain
// literals above. The caller has to rule out null first, since the loop reads *text at once.
std::string Narrow(const char16_t* text) {
  std::string out;
  for (; *text != 0; ++text) {
    // EXPECT, because ASSERT needs a function returning void. The walk therefore goes on, and the
    // cut-down byte of a wide character still lands in the result, but the test has failed by
    // then.
    EXPECT_LT(*text, 128) << "a character outside the script's 8-bit text";
    out += static_cast<char>(*text);
  }
  return out;
}

TEST(Scripts, EachScriptedTypeServesItsTextLetterForLetter) {
  using Serve = const char16_t* (*)(const char16_t*, int);
  struct Row {
    const char* type;
    // A plain function pointer, so StaticScript has to be a static member with this signature in
    // each listed class.
    Serve serve;
    const char16_t* name;
    const char* text;
  };
  const Row rows[] = {
      {"LOGICCOMPARE", &QV_LOGICCOMPARE::StaticScript, u"Initialize", kComparatorInitialize},
      {"SIGNALSELECTOR", &QV_SIGNALSELECTOR::StaticScript, u"Initialize", kSelectorInitialize},
      {"LOGICGATE", &QV_LOGICGATE::StaticScript, u"Initialize", kGateInitialize},
      {"ONOFFCONTROL", &QV_ONOFFCONTROL::StaticScript, u"Initialize", kOnOffInitialize},
      {"MATERIALSTREAM", &QV_MATERIALSTREAM::StaticScript, u"Reconcile", kStreamReconcile},
      {"POLYMERSTREAM", &QV_POLYMERSTREAM::StaticScript, u"Reconcile", kStreamReconcile},
  };
  for (const Row& row : rows) {
    // All rows fail at the same assertions; the trace tells which type it was.
    SCOPED_TRACE(row.type);
    const char16_t* text = row.serve(row.name, 0);
    // ASSERT leaves the whole test, so a type that serves nothing also leaves the rows after it
    // unchecked. Narrow would otherwise read through null.
    ASSERT_NE(text, nullptr);
    // A std::string against a const char* compares characters, not addresses, so a text cut short
    // or lengthened fails as well.
    EXPECT_EQ(Narrow(text), row.text);
  }
}

}  // namespace
