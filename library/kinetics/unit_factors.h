// The pressure units a partial-pressure concentration may be given in, and
// the statements that turn the unit into the two conversion factors of a
// parameter structure: pressure in N/sqm = FACTOR * (value + OFFSET / FACTOR)
// read as FACTOR * value + OFFSET, so a gauge unit ("psig", "barg", ...)
// adds the offset kGaugeOffset.
#pragma once

#include <array>

#include "frame/assignments.h"
#include "hlxexp/value.h"

namespace brindle::kinetics {

// The offset of the gauge units, in N/sqm: 1 bar, not one atmosphere.
// Stored models rely on this value, so it stays as it is.
inline constexpr double kGaugeOffset = 100000.0;

struct PressureUnit {
  const char* name;
  double factor;     // N/sqm per unit
  bool integral;     // the factor is assigned as an integer value
  bool gauge;        // the offset kGaugeOffset is assigned too
};
inline constexpr std::array kPressureUnits{
    PressureUnit{"N/sqm", 1, true, false},        PressureUnit{"psi", 6894.7573, false, false},
    PressureUnit{"atm", 101325.0, false, false},  PressureUnit{"lbf/sqft", 47.880259, false, false},
    PressureUnit{"bar", 100000.0, false, false},  PressureUnit{"torr", 133.32237, false, false},
    PressureUnit{"in-water", 249.0889, false, false}, PressureUnit{"kg/sqcm", 98066.5, false, false},
    PressureUnit{"mmHg", 133.3223684, false, false},  PressureUnit{"kPa", 1000.0, false, false},
    PressureUnit{"mm-water", 9.80665, false, false},  PressureUnit{"mbar", 100, true, false},
    PressureUnit{"psig", 6894.7573, false, true},     PressureUnit{"atmg", 101325.0, false, true},
    PressureUnit{"barg", 100000.0, false, true},      PressureUnit{"kg/sqcmg", 98066.5, false, true},
};
// One statement number per factor and one per offset.
constexpr int PressureUnitStatements() {
  int n = 0;
  for (const PressureUnit& u : kPressureUnits) n += u.gauge ? 2 : 1;
  return n;
}

// The statements of the unit table: unit(model) answers the unit text that
// selects a row (compared ignoring case, in the table's order), or null
// when no unit applies; the first row that matches assigns its factor (and
// its offset) with its own statement numbers; none matches: nothing.
template <class Unit, class Factor, class Offset>
struct PressureUnitStatementsOf {
  static constexpr int numbers = PressureUnitStatements();
  Unit unit;
  Factor factor;
  Offset offset;
  template <class C>
  void run(const C& c, int n) const {
    if (c.secondPass) return;
    const char* text = unit(c.self);
    if (text == nullptr) return;
    for (const PressureUnit& u : kPressureUnits) {
      if (XJValue::CompareCI(u.name, text) == 0) {
        QV_Value f = u.integral ? QV_Value(static_cast<int>(u.factor), c.context, c.level, n)
                                : QV_Value(u.factor, c.context, c.level, n);
        if (auto* t = factor.object(c)) t->Assign(&f);
        if (u.gauge) {
          QV_Value o(kGaugeOffset, c.context, c.level, n + 1);
          if (auto* t = offset.object(c)) t->Assign(&o);
        }
        return;
      }
      n += u.gauge ? 2 : 1;
    }
  }
};
template <class Unit, class Factor, class Offset>
constexpr auto PressureUnitFactors(Unit unit, Factor factor, Offset offset) {
  return PressureUnitStatementsOf<Unit, Factor, Offset>{unit, factor, offset};
}

}  // namespace brindle::kinetics
