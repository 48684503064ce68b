/*
 * Derives a solid port's defaults, mostly from the options of its component list. The PSD steps
 * form a chain in which each reads what an earlier one stored: the substream's name leads to the
 * PSD's name, that name to the interval count, and the count to the index sets over which the
 * sizes are filled. Beside this chain, the table fills the index sets of the attribute arrays,
 * either by crossing an option's names with the component list or from a fixed text.
 */
#include "ports/solid_port.h"

#include <string>
#include <tuple>

#include "frame/conversions.h"
#include "frame/print.h"
#include "types/parameters/sets.h"

using namespace brindle::st;

namespace {
using P = QV_SOLIDPORT;

// A text that may be unset reads as empty.
const char* TextOrEmpty(const char* text) { return text != nullptr ? text : ""; }

// The value of the component list's option of that name.
const XJValue& Option(P& port, const std::string& name) {
  return (*port.ComponentList.OptionArray())(name.c_str()).v();
}
// Unset and empty names read alike here, so psdNamed needs one test for both.
std::string PsdName(P& port) { return TextOrEmpty(port.PSDNAME.v().String()); }

// The listed components that the option names.
struct ListedIn {
  const char* option;
  QV_StrSetValue operator()(P& port) const {
    QV_StrSetValue listed{QV_SetValue(Option(port, option))};
    // Keeps only names that are also in the component list: an option naming A and B, with a list
    // of B and C, leaves B.
    listed *= QV_SetValue(port.ComponentList.v());
    return listed;
  }
};

// Guards both steps that build option names from the PSD's name; without a name they would look up
// _INTERVALS and the like.
constexpr auto psdNamed = [](P& port) { return !PsdName(port).empty(); };

// NINTERVALS from the PSD's interval-count option; a count outside
// [0, kMaxPsdIntervals] is reported and fails the assignments, leaving
// NINTERVALS as it was.
struct ReadIntervalCount {
  static constexpr int numbers = 1;
  template <class C>
  void run(const C& c, int n) const {
    // The option is read and checked in the first pass only, so a bad count is also reported once.
    if (c.secondPass) return;
    const std::string name = PsdName(c.self) + "_INTERVALS";
    const XJValue& option = Option(c.self, name);
    const int count = brindle::ValueToInteger(&option);
    // Both ends are accepted: 0 and 10000 pass, -1 and 10001 do not. The check comes before the
    // assignment because INTERVALS and INTERVALS1 are sized from NINTERVALS.
    if (count < 0 || count > kMaxPsdIntervals) {
      const char* text = TextOrEmpty(brindle::ValueToText(&option));
      const char* optionName = name.c_str();
      const int most = kMaxPsdIntervals;
      // The %d argument goes by address, the texts as plain pointers.
      brindle::XjPrint(-1, "Solid port: option %s gives %s PSD intervals; at most %d are allowed\n", optionName,
                       text, &most);
      c.fail(-1);
      return;
    }
    QV_Value v(count, c.context, c.level, n);
    c.self.NINTERVALS.Assign(&v);
  }
};

// The size of interval k (the loop's index) from its option.
constexpr auto intervalSize = IndexedValue([](const auto& c) {
  // k comes from INTERVALS1, 1 to NINTERVALS + 1: a PSD named P1 with 2 intervals reads
  // P1_SIZEOFINTERVAL_1 to P1_SIZEOFINTERVAL_3 into three SIZES, while PSDZW holds 2 fractions.
  const int k = get<0>(c.loops);
  const std::string name = PsdName(c.self) + "_SIZEOFINTERVAL_" + brindle::IntegerToText(k);
  return brindle::ValueToReal(&Option(c.self, name));
});
}  // namespace

template <>
struct brindle::Tables<QV_SOLIDPORT> : brindle::NoTables {
  // The rows from SUBSTREAMNAME to SIZES depend on their order, as each uses values set above it.
  // NINTERVALS becomes 0 before the option is read, so a port without a named PSD still has a
  // defined count, and INTERVALS1 then runs from 1 to 1.
  static constexpr auto assignments = Assignments(
      // the internal index sets, run in both passes
      InitSet(var(&P::QV_CAUSR1_SET1), ListedIn{"CAUSR1"}),
      InitSet(var(&P::QV_CAUSR2_SET1), ListedIn{"CAUSR2"}),
      InitSet(var(&P::QV_CAUSR3_SET1), ListedIn{"CAUSR3"}),
      InitSet(var(&P::QV_CAUSR4_SET1), ListedIn{"CAUSR4"}),
      InitSet(var(&P::QV_CAUSR5_SET1), ListedIn{"CAUSR5"}),
      InitSet(var(&P::QV_CAUSRA_SET1), ListedIn{"CAUSRA"}),
      InitSet(var(&P::QV_CAUSRB_SET1), ListedIn{"CAUSRB"}),
      InitSet(var(&P::QV_CAUSRC_SET1), ListedIn{"CAUSRC"}),
      InitSet(var(&P::QV_CAUSRD_SET1), ListedIn{"CAUSRD"}),
      InitSet(var(&P::QV_CAUSRE_SET1), ListedIn{"CAUSRE"}),
      InitSet(var(&P::QV_CACLASS0_SET1), ListedIn{"CACLASS0"}),
      InitSet(var(&P::QV_PROXANAL_SET1), ListedIn{"PROXANAL"}),
      InitSet(var(&P::QV_PROXANAL_SET2), TextSet{"ASH\"FC\"MOISTURE\"VM\""}),
      InitSet(var(&P::QV_ULTANAL_SET1), ListedIn{"ULTANAL"}),
      InitSet(var(&P::QV_ULTANAL_SET2), TextSet{"ASH\"CARBON\"CHLORINE\"HYDROGEN\"NITROGEN\"OXYGEN\"SULFUR\""}),
      InitSet(var(&P::QV_SULFANAL_SET1), ListedIn{"SULFANAL"}),
      InitSet(var(&P::QV_SULFANAL_SET2), TextSet{"ORGANIC\"PYRITIC\"SULFATE\""}),
      InitSet(var(&P::QV_GENANAL_SET1), ListedIn{"GENANAL"}),
      InitSet(var(&P::QV_GENANAL_SET2),
              TextSet{"ELEM1\"ELEM10\"ELEM11\"ELEM12\"ELEM13\"ELEM14\"ELEM15\"ELEM16\"ELEM17\"ELEM18\"ELEM19\"ELEM2\""
                      "ELEM20\"ELEM3\"ELEM4\"ELEM5\"ELEM6\"ELEM7\"ELEM8\"ELEM9\""}),
      // the substream, its composition and its PSD
      Valid(var(&P::SUBSTREAMNAME), [](P& p) { return Option(p, "SUBSTREAM-NAMES"); }),
      ForEvery(Strings(&P::ComponentList),
               Set(var(at<0>(&P::ZM)), [](P& p) { return 1.0 / brindle::SetElementCount(p.ComponentList.v()); })),
      Set(var(&P::PSDNAME),
          [](P& p) {
            // A substream named S1 takes its PSD's name from the option S1_PSDNAME.
            const std::string name = std::string(TextOrEmpty(p.SUBSTREAMNAME.v().String())) + "_PSDNAME";
            return TextOrEmpty(brindle::ValueToText(&Option(p, name)));
          }),
      Set(var(&P::NINTERVALS), 0),
      Choose(psdNamed, Then(ReadIntervalCount{}), Else()),
      Set(var(&P::INTERVALS), [](P& p) { return QV_IntSetValue(1, p.NINTERVALS.fv()); }),
      Set(var(&P::INTERVALS1), [](P& p) { return QV_IntSetValue(1, p.NINTERVALS.fv() + 1); }),
      ForEvery(Integers(&P::INTERVALS1), Lower(var(at<0>(&P::SIZES)), 0)),
      ForEvery(Integers(&P::INTERVALS1), Upper(var(at<0>(&P::SIZES)), 10)),
      Choose(psdNamed, Then(ForEvery(Integers(&P::INTERVALS1), Set(var(at<0>(&P::SIZES)), intervalSize))), Else()),
      Set(var(&P::CAUSRELEMENTS), TextSet{"ELEM1\"ELEM10\"ELEM2\"ELEM3\"ELEM4\"ELEM5\"ELEM6\"ELEM7\"ELEM8\"ELEM9\""}));
};

BRINDLE_CONTAINER_DEFINITIONS(SOLIDPORT, QV_SOLIDPORT_MEMBERS)
