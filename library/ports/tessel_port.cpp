#include "ports/tessel_port.h"

#include "frame/print.h"
#include "types/parameters/sets.h"

using namespace brindle::st;

namespace {
using P = QV_TESSELPORT;

// PSDs times intervals of a substream kind, or -1 beyond kMaxPsdPositions
// (a negative product counts as none).
template <auto Psd, auto Intervals>
int PsdPositions(P& port) {
  const long long count = static_cast<long long>((port.*Psd).fv()) * (*(port.*Intervals)).fv();
  if (count > kMaxPsdPositions) return -1;
  return count < 0 ? 0 : static_cast<int>(count);
}

// The internal index set of the PSD positions, 1 to PSDs times intervals,
// in both passes; a product beyond reason is reported once and fails the
// assignments, leaving the set as it was.
template <auto Set, auto Psd, auto Intervals>
struct PsdPositionSet {
  static constexpr int numbers = 1;
  const char* kind;
  template <class C>
  void run(const C& c, int n) const {
    const int count = PsdPositions<Psd, Intervals>(c.self);
    if (count < 0) {
      if (!c.secondPass) {
        const int most = kMaxPsdPositions;
        brindle::XjPrint(-1, "Simulator port: %s PSDs times intervals exceed %d positions\n", kind, &most);
      }
      c.fail(-1);
      return;
    }
    QV_Value v(QV_IntSetValue(1, count), c.context, c.level, n);
    c.self.InitialiseInternalIndexSet(c.self.*Set, &v, c.secondPass ? 1 : 0);
  }
};

// The PSD positions of a substream kind, for a loop (none beyond reason).
template <auto Psd, auto Intervals>
constexpr auto positions = [](P& port) { return Range{1, PsdPositions<Psd, Intervals>(port)}; };

// An even share over the components of a component list.
template <auto List>
constexpr auto shareOf = [](P& port) { return 1.0 / brindle::SetElementCount((port.*List).v()); };
// A weight of 1 / intervals per position.
template <auto Intervals>
constexpr auto weightOf = [](P& port) { return 1.0 / (*(port.*Intervals)).fv(); };

constexpr TextSet kNone{nullptr};
}  // namespace

template <>
struct brindle::Tables<QV_TESSELPORT> : brindle::NoTables {
  static constexpr auto assignments = Assignments(
      // the globals
      Set(var(&P::CAUSR1COMPS), kNone), Set(var(&P::CAUSR2COMPS), kNone), Set(var(&P::CAUSR3COMPS), kNone),
      Set(var(&P::CAUSR4COMPS), kNone), Set(var(&P::CAUSR5COMPS), kNone), Set(var(&P::CAUSRACOMPS), kNone),
      Set(var(&P::CAUSRATTS), TextSet{"ELEM1\"ELEM10\"ELEM2\"ELEM3\"ELEM4\"ELEM5\"ELEM6\"ELEM7\"ELEM8\"ELEM9\""}),
      Set(var(&P::CAUSRBCOMPS), kNone), Set(var(&P::CAUSRCCOMPS), kNone), Set(var(&P::CAUSRDCOMPS), kNone),
      Set(var(&P::CAUSRECOMPS), kNone),
      Set(var(&P::GENANALATTS),
          TextSet{"ELEM1\"ELEM10\"ELEM11\"ELEM12\"ELEM13\"ELEM14\"ELEM15\"ELEM16\"ELEM17\"ELEM18\"ELEM19\"ELEM2\""
                  "ELEM20\"ELEM3\"ELEM4\"ELEM5\"ELEM6\"ELEM7\"ELEM8\"ELEM9\""}),
      Set(var(&P::GENANALCOMPS), kNone), Set(var(&P::NINTERVALSCI), 10), Set(var(&P::NINTERVALSNC), 10),
      Set(var(&P::PROXANALATTS), TextSet{"ASH\"FC\"MOISTURE\"VM\""}), Set(var(&P::PROXANALCOMPS), kNone),
      Set(var(&P::SULFANALATTS), TextSet{"ORGANIC\"PYRITIC\"SULFATE\""}), Set(var(&P::SULFANALCOMPS), kNone),
      Set(var(&P::ULTANALATTS), TextSet{"ASH\"CARBON\"CHLORINE\"HYDROGEN\"NITROGEN\"OXYGEN\"SULFUR\""}),
      Set(var(&P::ULTANALCOMPS), kNone),
      // the internal index sets, in both passes
      PsdPositionSet<&P::QV_PSD_NC_SET2, &P::PSDNC, &P::NINTERVALSNC>{"NC"},
      PsdPositionSet<&P::QV_PSD_CI_SET2, &P::PSDCI, &P::NINTERVALSCI>{"CI"},
      // the substreams' compositions and PSDs
      ForEvery(Integers(&P::NCSOLID),
               ForEvery(Strings(&P::NCSOLIDS), Set(var(at<0, 1>(&P::ZM_NC)), shareOf<&P::NCSOLIDS>))),
      ForEvery(Integers(&P::NCSOLID), ForEvery(positions<&P::PSDNC, &P::NINTERVALSNC>,
                                               Set(var(at<0, 1>(&P::PSD_NC)), weightOf<&P::NINTERVALSNC>))),
      ForEvery(Integers(&P::CISOLID),
               ForEvery(Strings(&P::CISOLIDS), Set(var(at<0, 1>(&P::Z_CI)), shareOf<&P::CISOLIDS>))),
      ForEvery(Integers(&P::CISOLID), ForEvery(positions<&P::PSDCI, &P::NINTERVALSCI>,
                                               Set(var(at<0, 1>(&P::PSD_CI)), weightOf<&P::NINTERVALSCI>))));
};

BRINDLE_CONTAINER_DEFINITIONS(TESSELPORT, QV_TESSELPORT_MEMBERS)
