// Component data: reading the data text and finding components by name.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <mutex>

#include <nlohmann/json.hpp>

#include "internal.h"
#include "propsys/units.h"

// Turns a JSON text into a Database of components, source texts and NRTL pairs, and answers
// lookups on it. Database::parse reads the sources first, then passes each component through
// read_component, whose group readers share one Reader that collects the error text. Everything
// goes into a fresh Impl that replaces the old one only after the last check, so a failed parse
// changes nothing in the target but its status. The end of the file keeps two process-wide message
// strings, which other code sets through fails and lacks and clears through the forget functions.
extern const char propsys_components_json[];

namespace propsys {

namespace {

using nlohmann::json;

// A member of an object, or an empty object or array when it is absent.
const json& field(const json& j, const char* key, bool array = false) {
  // The fallbacks are static because the function returns a reference: a local object would be
  // gone before the caller read it.
  static const json empty_object = json::object();
  static const json empty_array = json::array();
  if (j.is_object()) {
    auto it = j.find(key);
    // A member that is present comes back whatever its type, so callers that need an array still
    // check for one.
    if (it != j.end()) return *it;
  }
  return array ? empty_array : empty_object;
}

bool same_ignoring_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char p, char q) {
           // The cast matters: std::tolower is undefined for a negative char, which a non-ASCII
           // byte can be.
           return std::tolower(static_cast<unsigned char>(p)) == std::tolower(static_cast<unsigned char>(q));
         });
}

// Reads a finite number; a missing or non-numeric field is a data error.
struct Reader {
  // The first message recorded by number, positive or source stays. Reading goes on after it with
  // 0.0 or empty values, so callers must look at this text before they use the results.
  std::string error;
  double number(const json& group, const char* key, const std::string& where) {
    auto it = group.find(key);
    if (it == group.end() || !it->is_number() || !std::isfinite(it->get<double>())) {
      if (error.empty()) error = where + ": \"" + key + "\" is missing or not a finite number";
      return 0.0;
    }
    return it->get<double>();
  }
  double positive(const json& group, const char* key, const std::string& where) {
    double v = number(group, key, where);
    // Testing error first keeps the 0.0 that number returns for a missing field from being
    // reported as not positive. The negated comparison would refuse a NaN too.
    if (error.empty() && !(v > 0)) error = where + ": \"" + key + "\" must be positive";
    return v;
  }
  // Returns the source's text, not its key, so a component carries its citation itself. An unknown
  // key is an error, which is why the sources must be loaded beforehand.
  std::string source(const json& group, const std::map<std::string, std::string>& sources,
                     const std::string& where) {
    auto it = group.find("source");
    if (it == group.end() || !it->is_string() || !sources.count(it->get<std::string>())) {
      if (error.empty()) error = where + ": every group needs a \"source\" naming an entry of \"sources\"";
      return {};
    }
    return sources.at(it->get<std::string>());
  }
};

using Sources = std::map<std::string, std::string>;

// The critical constants and the molar mass; the critical ones only where
// the data gives a critical temperature.
void read_constants(const json& c, const Sources& sources, Component& out, Reader& r) {
  const std::string& w = out.name;
  const json& k = field(c, "constants");
  out.molar_mass = r.positive(k, "molar_mass", w);
  out.source_constants = r.source(k, sources, w + " constants");
  // Without Tc_K the other critical fields are not even looked at; with it, all of them become
  // mandatory.
  if (!k.contains("Tc_K")) return;
  out.has_critical = true;
  out.tc = r.positive(k, "Tc_K", w);
  out.pc = r.positive(k, "Pc_bar", w) * units::pascal_per_bar;
  // From cm3/mol to m3/mol: 56 becomes 5.6e-5.
  out.vc = r.positive(k, "Vc_cm3_mol", w) * 1e-6;
  out.omega = r.number(k, "omega", w);
  out.tb = r.positive(k, "Tb_K", w);
}

// Whether the component is volatile (a vapour pressure) and its ideal
// gas's heat capacity.
void read_vapour(const json& c, const Sources& sources, Component& out, Reader& r) {
  const std::string& w = out.name;
  if (c.contains("antoine")) {
    const json& a = c["antoine"];
    out.has_antoine = true;
    out.ant_a = r.number(a, "A", w);
    // Only B must be positive: in the Antoine equation that makes the vapour pressure rise with
    // temperature, while A and C may have either sign.
    out.ant_b = r.positive(a, "B", w);
    out.ant_c = r.number(a, "C", w);
    out.ant_tmin = r.number(a, "tmin_C", w);
    out.ant_tmax = r.number(a, "tmax_C", w);
    out.source_antoine = r.source(a, sources, w + " antoine");
  }
  if (c.contains("ideal_gas_cp")) {
    const json& g = c["ideal_gas_cp"];
    out.has_cp_ig = true;
    const char* keys[4] = {"a", "b", "c", "d"};
    for (int i = 0; i < 4; ++i) out.cp_ig[i] = r.number(g, keys[i], w);
    out.source_cp = r.source(g, sources, w + " ideal_gas_cp");
  }
}

// The reference state the energies are counted from, and the heat of
// vaporisation where the data gives one.
void read_formation(const json& c, const Sources& sources, Component& out, Reader& r) {
  const std::string& w = out.name;
  const json& f = field(c, "formation");
  const std::string state = f.value("state", std::string("gas"));
  // An absent state, or any text other than the two tested, counts as gas.
  out.reference = state == "aqueous" ? Reference::aqueous : state == "solid" ? Reference::solid : Reference::gas;
  // Read with number, not positive, since heats of formation are often negative: -241.8 kJ/mol is
  // stored as -241800 J/mol.
  out.hf = r.number(f, "Hf_kJ_mol", w) * 1e3;
  out.gf = r.number(f, "Gf_kJ_mol", w) * 1e3;
  out.source_formation = r.source(f, sources, w + " formation");
  if (c.contains("vaporisation")) {
    const json& v = c["vaporisation"];
    out.has_vaporisation = true;
    out.hvap = r.positive(v, "dH_kJ_mol", w) * 1e3;
    out.hvap_t = r.positive(v, "T_K", w);
    out.source_vaporisation = r.source(v, sources, w + " vaporisation");
  }
}

// The liquid's molar volume and heat capacity, each at its temperature.
void read_liquid(const json& c, const Sources& sources, Component& out, Reader& r) {
  const std::string& w = out.name;
  const json& l = field(c, "liquid");
  out.v_liq = r.number(l, "V_cm3_mol", w) * 1e-6;
  out.v_liq_t = r.positive(l, "T_K", w);
  out.cp_liq = r.number(l, "Cp_J_mol_K", w);
  out.source_liquid = r.source(l, sources, w + " liquid");
}

// The transport properties where the data gives them; false when the two
// viscosity points cannot define the line through them.
bool read_transport(const json& c, const Sources& sources, Component& out, Reader& r) {
  if (!c.contains("transport")) return true;
  const std::string& w = out.name;
  const json& t = c["transport"];
  out.has_transport = true;
  const json& mu = field(t, "viscosity_cP", true);
  // The shape has to be settled before the indexing below, which relies on two points of two
  // entries each.
  if (!mu.is_array() || mu.size() != 2 || !mu[0].is_array() || !mu[1].is_array() || mu[0].size() != 2 ||
      mu[1].size() != 2) {
    r.error = w + ": \"viscosity_cP\" must hold two [T_K, cP] points";
    return false;
  }
  // An entry that is not a number makes get throw; parse catches that and reports bad data.
  double t1 = mu[0][0].get<double>(), m1 = mu[0][1].get<double>();
  double t2 = mu[1][0].get<double>(), m2 = mu[1][1].get<double>();
  // Logarithms need positive viscosities, and equal temperatures would make the slope's
  // denominator zero.
  if (!(t1 > 0 && t2 > 0 && m1 > 0 && m2 > 0 && t1 != t2)) {
    r.error = w + ": viscosity points must be positive and at two temperatures";
    return false;
  }
  // The line is ln(mu) = mu_a + mu_b / T. Points of 1 cP at 300 K and 0.5 cP at 400 K give mu_b =
  // ln 2 / (1/300 - 1/400) = about 831.8 K. The units cancel in the ratio; the intercept needs the
  // factor 1e-3 to be in Pa s, here -6.908 - 2.773 = about -9.680.
  out.mu_b = std::log(m1 / m2) / (1.0 / t1 - 1.0 / t2);
  out.mu_a = std::log(m1 * 1e-3) - out.mu_b / t1;
  const json& kc = field(t, "conductivity");
  out.k_liq_t = r.positive(kc, "T_K", w);
  out.k_liq = r.positive(kc, "W_m_K", w);
  out.k_liq_slope = r.number(kc, "slope_W_m_K2", w);
  const json& st = field(t, "surface_tension");
  out.sigma_t = r.positive(st, "T_K", w);
  out.sigma = r.positive(st, "N_m", w);
  out.source_transport = r.source(t, sources, w + " transport");
  return true;
}

// The name comes first because every group reader puts it in its messages. Most readers only
// record an error and return, so the final test of r.error is what turns a recorded error into
// bad_data.
Status read_component(const json& c, const Sources& sources, Component& out, Reader& r) {
  if (!c.is_object() || !c.contains("name") || !c["name"].is_string()) {
    r.error = "a component without a \"name\"";
    return Status::bad_data;
  }
  out.name = c["name"].get<std::string>();
  out.formula = c.value("formula", std::string());
  const std::string kind = c.value("kind", std::string("molecule"));
  out.kind = kind == "ion" ? Kind::ion : kind == "salt" ? Kind::salt : Kind::molecule;
  out.charge = c.value("charge", 0);
  read_constants(c, sources, out, r);
  read_vapour(c, sources, out, r);
  read_formation(c, sources, out, r);
  read_liquid(c, sources, out, r);
  if (!read_transport(c, sources, out, r)) return Status::bad_data;
  // An Antoine equation marks the component as volatile, and it is then accepted only with an
  // ideal-gas heat capacity and a gas reference state.
  if (out.has_antoine && !(out.has_cp_ig && out.reference == Reference::gas)) {
    if (r.error.empty()) r.error = out.name + ": a volatile component needs ideal-gas data";
  }
  return r.error.empty() ? Status::ok : Status::bad_data;
}

}  // namespace

// The Impl exists from the start, because the accessors dereference impl_ without a test and may
// be called before any parse.
Database::Database() : impl_(std::make_unique<Impl>()) {}
Database::~Database() = default;
Database::Database(Database&&) noexcept = default;
Database& Database::operator=(Database&&) noexcept = default;

Status Database::parse(std::string_view text, Database& out, std::string* error) {
  Reader r;
  // Every failure leaves through here, so the caller's text and the status of out agree. On
  // success the caller's error string is left untouched.
  auto fail = [&](Status s) {
    if (error) *error = r.error;
    out.status_ = s;
    return s;
  };
  try {
    // The last argument turns parse exceptions off: malformed text gives a discarded value, tested
    // next.
    json doc = json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
      r.error = "not a JSON object";
      return fail(Status::bad_data);
    }
    auto impl = std::make_unique<Impl>();
    if (const json& format = field(doc, "format"); format.is_number_integer()) impl->format = format.get<int>();
    for (auto& [key, text_value] : field(doc, "sources").items()) {
      // An entry that is not a string is skipped, so a group that names it fails as having an
      // unknown source.
      if (text_value.is_string()) impl->sources[key] = text_value.get<std::string>();
    }
    const json& comps = field(doc, "components", true);
    if (!comps.is_array() || comps.empty()) {
      r.error = "no \"components\"";
      return fail(Status::bad_data);
    }
    for (const json& c : comps) {
      Component comp;
      if (read_component(c, impl->sources, comp, r) != Status::ok) return fail(Status::bad_data);
      // Names differing only in case count as the same, since find could never reach the second
      // one by its name.
      for (const Component& seen : impl->components) {
        if (same_ignoring_case(seen.name, comp.name)) {
          r.error = comp.name + ": named twice";
          return fail(Status::bad_data);
        }
      }
      impl->components.push_back(std::move(comp));
    }
    for (const json& p : field(doc, "nrtl", true)) {
      Impl::Pair pair;
      pair.i = p.value("i", std::string());
      pair.j = p.value("j", std::string());
      pair.alpha = r.positive(p, "alpha", "nrtl pair");
      pair.bij = r.number(p, "bij_K", "nrtl pair");
      pair.bji = r.number(p, "bji_K", "nrtl pair");
      // Called for its check alone; the returned text is not kept with the pair.
      r.source(p, impl->sources, "nrtl pair " + pair.i + "/" + pair.j);
      if (!r.error.empty()) return fail(Status::bad_data);
      impl->pairs.push_back(pair);
    }
    // The commit point: nothing after it can fail.
    out.impl_ = std::move(impl);
    out.status_ = Status::ok;
    return Status::ok;
  } catch (const std::exception& e) {
    r.error = e.what();
    return fail(Status::bad_data);
  }
}

const Database& Database::builtin() {
  // Parsed once, on the first call; C++ makes the initialisation of a local static safe between
  // threads.
  static const Database db = [] {
    Database d;
    if (Database::parse(propsys_components_json, d) != Status::ok) d.status_ = Status::bad_data;
    return d;
  }();
  return db;
}

const Component* Database::find(std::string_view name) const {
  for (const Component& c : impl_->components) {
    // The first match in data order wins, by name or formula, so of two isomers with one formula
    // the formula finds the earlier. An empty formula is skipped, or an empty name would match it.
    // The pointer refers into this database's components and must not outlive them.
    if (same_ignoring_case(c.name, name) || (!c.formula.empty() && same_ignoring_case(c.formula, name))) return &c;
  }
  return nullptr;
}

std::size_t Database::size() const { return impl_->components.size(); }
// An index out of range throws std::out_of_range.
const Component& Database::component(std::size_t i) const { return impl_->components.at(i); }

std::string Database::source(std::string_view key) const {
  auto it = impl_->sources.find(std::string(key));
  return it == impl_->sources.end() ? std::string() : it->second;
}

std::vector<std::string> Database::source_keys() const {
  std::vector<std::string> keys;
  for (const auto& [key, text] : impl_->sources) keys.push_back(key);
  return keys;
}

int Database::format() const { return impl_->format; }

const Database::Impl& database_impl(const Database& d) { return *d.impl_; }

bool names_match(std::string_view a, std::string_view b) { return same_ignoring_case(a, b); }

namespace {
// Not per thread: the procedure libraries that call the property system are
// loaded at run time, and thread-local storage of such a library trips the
// leak checker's scan of the threads. Their callers call from one thread.
std::string g_missing;
// Holds the reason until the next fails or forget_failure. The flashes clear it before checking
// their input, so a reason left by an earlier call is not taken for theirs.
std::string g_failure;
}  // namespace

const std::string& failure() { return g_failure; }
void forget_failure() { g_failure.clear(); }
// Hands the status back so that a caller can record the reason and return in one statement.
Status fails(Status status, std::string why) {
  g_failure = std::move(why);
  return status;
}

const std::string& missing_data() { return g_missing; }
void forget_missing_data() { g_missing.clear(); }
// Joins the two with a space: "water" and "vapour pressure" give "water vapour pressure". A later
// call replaces the text.
Status lacks(const std::string& component, const char* what) {
  g_missing = component + " " + what;
  return Status::no_data;
}

const char* describe(Status status) {
  switch (status) {
    case Status::ok: return "ok";
    case Status::no_components: return "no components";
    case Status::unknown_component: return "unknown component";
    case Status::bad_input: return "bad input (a negative, non-finite or otherwise invalid argument)";
    case Status::not_converged: return "not converged";
    case Status::no_solution: return "no solution (the specification cannot be met)";
    case Status::bad_data: return "bad data";
    case Status::no_data: return "no data for this property";
  }
  // Reached only by a value outside the cases; without a default label, compilers can warn when a
  // new status is not handled.
  return "unknown status";
}

}  // namespace propsys
