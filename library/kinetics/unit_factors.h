// The unit tables of the reaction parameters, and the statements that turn a
// chosen unit into conversion factors: a rate unit into the size of one unit
// in the base rate unit, a pressure unit of a partial-pressure basis into
// its size in N/sqm (FACTOR) and, for a gauge unit, its offset (OFFSET): a
// pressure p in N/sqm reads as (p - OFFSET) / FACTOR in the unit.
#pragma once

#include <array>

#include "frame/assignments.h"
#include "hlxexp/value.h"

namespace brindle::kinetics {

// The offset of the gauge units, in N/sqm: 1 bar, not one atmosphere.
// Stored models rely on this value, so it stays as it is.
inline constexpr double kGaugeOffset = 100000.0;

// A row of a unit table: the unit's name, the size of one unit in the base
// unit, whether that size is assigned as an integer value, whether the unit
// is a gauge unit (its offset kGaugeOffset is assigned too, with the next
// statement number) and the block of rows it belongs to (a table whose rows
// depend on a basis has one block per basis).
struct UnitRow {
  const char* name;
  double factor;
  bool integral = false;
  bool gauge = false;
  int block = 0;
};
// The pressure units, in N/sqm.
inline constexpr std::array kPressureUnits{
    UnitRow{"N/sqm", 1, true},       UnitRow{"psi", 6894.7573},          UnitRow{"atm", 101325.0},
    UnitRow{"lbf/sqft", 47.880259},  UnitRow{"bar", 100000.0},           UnitRow{"torr", 133.32237},
    UnitRow{"in-water", 249.0889},   UnitRow{"kg/sqcm", 98066.5},        UnitRow{"mmHg", 133.3223684},
    UnitRow{"kPa", 1000.0},          UnitRow{"mm-water", 9.80665},       UnitRow{"mbar", 100, true},
    UnitRow{"psig", 6894.7573, false, true}, UnitRow{"atmg", 101325.0, false, true},
    UnitRow{"barg", 100000.0, false, true},  UnitRow{"kg/sqcmg", 98066.5, false, true},
};
// The rate units: per reactor volume in kmol/cum-s (block 0), per catalyst
// mass in kmol/kg-s (block 1). The hour is 0.00027777778 as stored models
// have it, not 1/3600.
inline constexpr int kReactorVolume = 0, kCatalystMass = 1;
inline constexpr std::array kRateUnits{
    UnitRow{"kmol/cum-s", 1, true, false, kReactorVolume},
    UnitRow{"lbmol/cuft-hr", 0.004449573, false, false, kReactorVolume},
    UnitRow{"kmol/cum-hr", 0.00027777778, false, false, kReactorVolume},
    UnitRow{"mol/cc-s", 1000.0, false, false, kReactorVolume},
    UnitRow{"kmol/kg-s", 1, true, false, kCatalystMass},
    UnitRow{"lbmol/lb-hr", 0.00027777778, false, false, kCatalystMass},
    UnitRow{"kmol/kg-hr", 0.00027777778, false, false, kCatalystMass},
    UnitRow{"mol/gm-s", 1.0, false, false, kCatalystMass},
};

// One statement number per factor and one per offset.
template <std::size_t N>
constexpr int UnitStatements(const std::array<UnitRow, N>& rows) {
  int n = 0;
  for (const UnitRow& u : rows) n += u.gauge ? 2 : 1;
  return n;
}

// Which rows a model's units select: the unit text (null: none) and the
// block of rows it is looked for in.
struct UnitChoice {
  const char* text = nullptr;
  int block = 0;
};

// The statements of a unit table: choose(model) answers the unit; the first
// row of its block whose name matches it (ignoring case, in the table's
// order) assigns its factor (and its offset) with its own statement
// numbers; none matches: nothing.
template <const auto& Rows, class Choose, class Factor, class Offset>
struct UnitStatementsOf {
  static constexpr int numbers = UnitStatements(Rows);
  Choose choose;
  Factor factor;
  Offset offset;
  template <class C>
  void run(const C& c, int n) const {
    if (c.secondPass) return;
    const UnitChoice unit = choose(c.self);
    if (unit.text == nullptr) return;
    for (const UnitRow& u : Rows) {
      if (u.block == unit.block && XJValue::CompareCI(u.name, unit.text) == 0) {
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
// The pressure units of a partial-pressure basis: unit(model) answers the
// unit text, or null when the basis is another.
template <class Unit, class Factor, class Offset>
constexpr auto PressureUnitFactors(Unit unit, Factor factor, Offset offset) {
  auto choose = [unit](auto& m) { return UnitChoice{unit(m), 0}; };
  return UnitStatementsOf<kPressureUnits, decltype(choose), Factor, Offset>{choose, factor, offset};
}
// The rate units: choose(model) answers the UnitChoice of its basis.
template <class Choose, class Factor>
constexpr auto RateUnitFactors(Choose choose, Factor factor) {
  return UnitStatementsOf<kRateUnits, Choose, Factor, Factor>{choose, factor, factor};
}

}  // namespace brindle::kinetics
