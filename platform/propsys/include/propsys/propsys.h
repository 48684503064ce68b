#pragma once
// The stand-in property system behind the procedure libraries: component
// data, phase properties with exact derivatives, phase equilibrium and
// flashes.
//
// Every value crosses this interface in the base units of units.h (C, bar,
// GJ/kmol, kJ/kmol/K, ...). Every call returns a Status; on anything but
// Status::ok the outputs are left unspecified and must not be used. Nothing
// here throws.
//
// Derivatives are exact (forward-mode automatic differentiation; flashes by
// the implicit-function theorem at the converged solution). A derivative
// table is stored output by output, each row holding one entry per input
// element in argument order.
//
// Component data: the data file data/components.json is built into the
// library, so no file is looked for at run time. A caller may load another
// data text with Database::parse.
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "propsys/component.h"

namespace propsys {

enum class Status {
  ok = 0,
  no_components = -1,      // an empty component list
  unknown_component = -2,  // a name that the data does not hold
  bad_input = -3,          // a negative, non-finite or otherwise invalid argument
  not_converged = -4,      // an iteration that did not reach its tolerance
  no_solution = -5,        // the specification cannot be met (e.g. no dew point)
  bad_data = -6,           // a data text that cannot be read
  no_data = -7,            // the data lacks what the property needs
};
const char* describe(Status status);
// What the last no_data answer of this thread lacked: the component and the
// datum ("" where the answer named none, or after forget_missing_data).
const std::string& missing_data();
void forget_missing_data();
// Why the last flash of this thread that failed with no_solution or
// not_converged failed, where it can say more than its status ("" where it
// cannot, or after forget_failure); the flashes forget it as they start.
const std::string& failure();
void forget_failure();
// The words that end a two-phase flash's failure where its stable state
// holds two liquids (a failure that says which, and that the three-phase
// flash holds it): those who pass the failure on read it by them.
inline constexpr const char* kTwoLiquidsFailure =
    ", which a two-phase flash cannot hold; the three-phase flash holds it";
// A phase forms where a trial of it has a tangent-plane distance (per RT
// and mole of the trial, at a stationary point) below this: the flashes'
// stability tests and the runner's verdict on a flash read it alike.
inline constexpr double kPhaseFormsBelow = -1e-7;
// Records what is missing and answers no_data (the system's own use).
Status lacks(const std::string& component, const char* what);

enum class Phase { liquid, vapour };


class Database {
 public:
  Database();
  ~Database();
  Database(Database&&) noexcept;
  Database& operator=(Database&&) noexcept;
  // The data built into the library, read once. Its status is bad_data when
  // the built-in text cannot be read (never for a correct build).
  static const Database& builtin();
  Status status() const { return status_; }
  // Reads a data text in the layout of data/components.json. On failure
  // `error` (when given) says what is wrong.
  static Status parse(std::string_view text, Database& out, std::string* error = nullptr);
  // The component with this name or formula, letters compared ignoring case.
  const Component* find(std::string_view name) const;
  std::size_t size() const;
  const Component& component(std::size_t i) const;
  // Source text of a source key used in the data.
  std::string source(std::string_view key) const;
  // The keys of the data's sources, sorted.
  std::vector<std::string> source_keys() const;
  // The layout's version the data declares ("format").
  int format() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
  Status status_ = Status::ok;
  friend const Impl& database_impl(const Database&);
};

// One value with its derivatives with respect to (T, P, x1..xn).
struct Value {
  double value = 0.0;
  std::vector<double> d;
};
// n values, row i holding the derivatives of value i with respect to
// (T, P, x1..xn) (n rows of n + 2).
struct Values {
  std::vector<double> values;
  std::vector<double> d;
};

enum class Property {
  enthalpy,        // GJ/kmol
  entropy,         // kJ/kmol/K
  gibbs,           // GJ/kmol
  cp,              // kJ/kmol/K
  cv,              // kJ/kmol/K
  mass_enthalpy,   // MJ/kg
  mass_entropy,    // kJ/kg/K
  molar_density,   // kmol/m3
  mass_density,    // kg/m3
  molar_weight,    // kg/kmol
  viscosity,       // cP
  conductivity,    // W/m/K
  surface_tension, // N/m (liquid only)
};

enum class ComponentProperty {
  vapour_pressure,        // bar, of each pure component at T (zero for non-volatile ones)
  k_value,                // y/x at equilibrium with the given liquid (phase: liquid)
  fugacity_coefficient,   // of each component in the given phase
  activity_coefficient,   // of each component in the liquid
  diffusivity,            // cm2/s, of each component in the phase's mixture
  // GJ/kmol: the chemical potential of each component less its ideal-mixing
  // term, mu_i - R T ln x_i (the vapour's pure ideal gas at T and P, the
  // liquid's pure reference plus R T ln gamma_i), so that it is finite at
  // x_i = 0 and sum x_i (value_i + R T ln x_i) is the phase's gibbs. The
  // vapour's entry of a component without an ideal-gas state is +infinity
  // (it cannot enter the vapour), with derivatives 0; so is that of any
  // component that may_enter_vapour excludes.
  chemical_potential,
};

// Which flash: the two given quantities, in the order of the name.
enum class Spec { tp, ph, pv, tv, th };

// Two-phase (vapour-liquid) flash result. Outputs are ordered
//   T, P, VF, y1..yn, x1..xn, HV, HL
// and inputs (a, b, z1..zn), a and b being the two given quantities.
// In a one-phase result the missing phase is the incipient one: the
// composition in equilibrium with the phase present, VF being 0 or 1.
struct Flash2 {
  double t = 0, p = 0, vf = 0, hv = 0, hl = 0;
  std::vector<double> y, x;
  int phases = 0;           // 1 or 2
  std::vector<double> d;    // (2n + 5) rows of (n + 2)
  double h() const { return vf * hv + (1.0 - vf) * hl; }
};

// Rigour of a three-phase flash: "DECANT" treats the second liquid as pure
// (free) water; "FULL" splits the liquid by the activity model after a
// stability test.
enum class Rigor { decant, full };
// How the two liquids are told apart in a "FULL" flash: the second liquid is
// the denser one, or the one richer in the key components.
enum class LiquidId { density, key_components };

// Three-phase flash result. Outputs are ordered
//   T, P, VF, LF2, y1..yn, x1_1..x1_n, x2_1..x2_n, HV, HL1, HL2
// and inputs (a, b, z1..zn). LF2 is the fraction of the second liquid. A
// missing phase is reported as the incipient one; a missing second liquid in
// "FULL" is reported with the first liquid's composition, in "DECANT" as
// pure water.
struct Flash3 {
  double t = 0, p = 0, vf = 0, lf2 = 0, hv = 0, hl1 = 0, hl2 = 0;
  std::vector<double> y, x1, x2;
  int phases = 0;
  std::vector<double> d;    // (3n + 7) rows of (n + 2)
  double h() const { return vf * hv + (1.0 - vf - lf2) * hl1 + lf2 * hl2; }
};

// Heat and equilibrium constant of a reaction from the formation data:
// dh = sum nu_i H_i (GJ/kmol), dg likewise, k = exp(-dg / RT), each with its
// derivative with respect to T (per C).
struct Reaction {
  double dh = 0, dg = 0, k = 0;
  double ddh_dt = 0, ddg_dt = 0, dk_dt = 0;
};

// The phases reached at a state, as a test of whether another phase would
// form from them takes them.
struct Reached {
  // Per RT, the lowest chemical potential of each component in the phases
  // reached (value_i/RT + ln x_i of chemical_potential; +infinity where no
  // phase holds it, which no trial phase takes).
  std::vector<double> mu;
  // The compositions of the reached phases that trial phases start from
  // (not free water's).
  std::vector<std::vector<double>> compositions;
  // The feed: the components a trial phase may hold.
  std::vector<double> z;
  // Free water beside them: its component, else -1.
  int water = -1;
};

// A phase that would form from the phases reached: its kind, its
// composition and its tangent-plane distance from them (per RT and mole of
// it; negative). `found` false: none lies below the threshold asked.
struct Forming {
  bool found = false;
  Phase phase = Phase::liquid;
  std::vector<double> w;
  double tpd = 0.0;
};

class System {
 public:
  System();
  ~System();
  System(System&&) noexcept;
  System& operator=(System&&) noexcept;
  System(const System&);
  System& operator=(const System&);

  // A component list, names matched ignoring case. Fails with no_components
  // for an empty list, unknown_component for a name the data lacks and
  // bad_input for a component named twice.
  static Status make(const std::vector<std::string>& names, System& out,
                     const Database& data = Database::builtin());
  std::size_t size() const;
  const Component& component(std::size_t i) const;
  // Whether component i may be in a vapour: the one rule behind the
  // K-values (0 for one that may not) and the vapour's chemical potentials
  // (+infinity for it).
  bool may_enter_vapour(std::size_t i) const;
  // Index of a component of the list by name, or -1.
  int index(std::string_view name) const;
  // The component that a "DECANT" flash settles as free water, by name or
  // formula (ignoring case); make() chooses the one named WATER. Fails with
  // unknown_component, the choice unchanged, when the list has no such one.
  Status choose_water(std::string_view name);

  // Phase property at (T, P, composition); derivatives when `derivatives`.
  Status property(Property what, Phase phase, double t, double p, std::span<const double> x,
                  Value& out, bool derivatives = true) const;
  // One value per component.
  Status component_property(ComponentProperty what, Phase phase, double t, double p,
                            std::span<const double> x, Values& out, bool derivatives = true) const;
  // Solid phase at (T, P, composition): molar_density, mass_density or
  // molar_weight of an ideal mixture of the components' condensed molar
  // volumes (the data's liquid reference volumes, taken as independent of
  // T and P). Other properties are bad_input; a component present without a
  // volume is no_data.
  Status solid_property(Property what, double t, double p, std::span<const double> x, Value& out,
                        bool derivatives = true) const;
  // Binary diffusion coefficients D_ij (cm2/s) of the phase, n x n row by row,
  // with derivatives (n*n rows of n + 2). The diagonal holds 0.
  Status binary_diffusivity(Phase phase, double t, double p, std::span<const double> x,
                            Values& out, bool derivatives = true) const;
  // Reaction with stoichiometric coefficients nu (one per component; negative
  // for reactants); molecular species in `phase`, ions aqueous, salts solid.
  Status reaction(std::span<const double> nu, Phase phase, double t, Reaction& out) const;

  // Two-phase flash; a and b are the given pair of `spec` (T in C, P in bar,
  // H in GJ/kmol, VF in kmol/kmol). The composition is normalised. A VF
  // outside [0, 1] is bad_input; (T, H) has a solution only where vapour and
  // liquid stand together (no_solution otherwise, as for an enthalpy out of
  // reach or a dew point of a feed with a non-volatile component).
  Status flash2(Spec spec, double a, double b, std::span<const double> z, Flash2& out,
                bool derivatives = true) const;
  // The vapour-liquid split of z at (T in C, P in bar) by the two-phase
  // flash's own successive substitution on Rachford-Rice, from the K-values
  // against `liquid` (a liquid that a three-phase flash found, say): VF, Y
  // and X in out (no enthalpies, no derivatives). Fails with no_solution
  // where the substitution ends on one phase.
  Status split_from(double t, double p, std::span<const double> z, std::span<const double> liquid,
                    Flash2& out) const;
  // Bubble and dew temperature at pressure p: a two-phase flash with VF 0 or 1.
  Status bubble_temperature(double p, std::span<const double> x, Flash2& out, bool derivatives = true) const;
  Status dew_temperature(double p, std::span<const double> y, Flash2& out, bool derivatives = true) const;
  // Three-phase (vapour-liquid-liquid) flash. `keys` name the key components
  // for LiquidId::key_components (blank names are passed over; an unknown
  // one is unknown_component). Rigor::decant needs water in the list.
  Status flash3(Spec spec, double a, double b, std::span<const double> z, Rigor rigor, LiquidId id,
                std::span<const std::string> keys, Flash3& out, bool derivatives = true) const;

  // Whether a phase would form from the phases reached at (T in C, P in
  // bar): the lowest tangent-plane distance below `below` of trial vapours
  // and liquids (of `only`'s kind where given) of the feed's molecules, at
  // the stationary points the flashes' own search reaches from near each
  // pure molecule (one for those in no pair with parameters), from each
  // reached composition and from it moved toward each such molecule.
  // Beside free water, a trial liquid mostly of water is that free water,
  // which its model holds pure. Fails with no_solution where not one trial
  // could be evaluated.
  Status phase_forming(double t, double p, const Reached& reached, Forming& out, const Phase* only = nullptr,
                       double below = kPhaseFormsBelow) const;

  struct Impl;
  const Impl& impl() const { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace propsys
