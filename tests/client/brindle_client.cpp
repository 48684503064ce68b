#include "tests/client/brindle_client.h"

#include <array>

#include "basalt/generic.h"
#include "frame/arrays.h"
#include "frame/container.h"
#include "frame/initialisation.h"
#include "hlxexp/session.h"
#include "ports/multiports.h"
#include "procedures/controller.h"
#include "procedures/flash.h"
#include "procedures/transport.h"
#include "streams/energy_streams.h"
#include "types/variables/variable_types.h"

// A flow type of the client's own, over the library's molar flow: its
// arrays stand over the library's arrays of molar flows.
class ClientFlow : public QV_FLOW_MOL {
 public:
  using QV_FLOW_MOL::QV_FLOW_MOL;
};

// A model of the client's own: a total over an array of flows, its equation
// reading an element ("C") the array lacks.
#define QV_CLIENTREADER_MEMBERS(M)                         \
  M(Prop, QV_STRINGSET, NAMES, nullptr)                     \
  M(Array, brindle::ArrayS<QV_FLOW_MOL>, F, nullptr, NAMES) \
  M(Prop, QV_FLOW_MOL, TOTAL, "Total flow")

class QV_CLIENTREADER : public QV_GENERICMODEL {
  BRINDLE_CONTAINER(Model, CLIENTREADER, QV_GENERICMODEL, QV_CLIENTREADER_MEMBERS)
};

template <>
struct brindle::Tables<QV_CLIENTREADER> {
  using S = QV_CLIENTREADER;
  static constexpr auto equations = st::Table(
      st::Group(st::Eq(st::var(&S::TOTAL), st::var(st::at(&S::F, "A")) + st::var(st::at(&S::F, "C")))));
  static constexpr auto assignments = st::Assignments();
};
BRINDLE_CONTAINER_DEFINITIONS(CLIENTREADER, QV_CLIENTREADER_MEMBERS)

namespace client {

namespace {

// Records what the library prints while it lives (the host's handler back
// afterwards).
class Printed final : public PrintHandler {
 public:
  Printed() : m_saved(*GetDLLInitializationData()) {
    DLLInitializationData record{1, this, m_saved.optionsHandler, m_saved.services};
    KHInitialize(&record);
  }
  ~Printed() { *GetDLLInitializationData() = m_saved; }
  Printed(const Printed&) = delete;
  Printed& operator=(const Printed&) = delete;
  int PrintLine(const char* line) override {
    text += line;
    text += '\n';
    return 0;
  }
  int EndMessage(int) override { return 0; }
  std::string text;

 private:
  DLLInitializationData m_saved;
};

// A table of the client's own, a static of an inline function: built by
// GCC with -fno-gnu-unique (tests/client/CMakeLists.txt), it is no
// unique-binding symbol, which would keep the client, and the library with
// it, loaded for good.
inline const std::array<int, 3>& ClientTable() {
  static const std::array<int, 3> table{2, 3, 5};
  return table;
}

}  // namespace

Report Run() {
  Report report;

  QV_POWER* power = new QV_POWER(true);
  if (power == nullptr) return report;
  report.powerValue = (**power).fv();
  report.powerLower = power->QV_DefaultLOWER()->Real();
  report.powerRow = power->QV_PQRow();
  report.powerCol = power->QV_PQCol();
  QV_POWER copy(false);
  copy = *power;
  report.copiedValue = copy.fv();

  QV_External<QV_POWER> external;
  external.Bind(power);
  report.externalReachesVariable = &*external == power;
  report.externalTypeName = external.ExternalTypeName();
  QV_Virtual<QV_POWER> slot;
  report.virtualUnit = (*slot).BaseUnit();

  QV_STRINGSET names;
  QV_StrSetValue members;
  members += "A";
  members += "B";
  QV_Value value(members, 1);
  names.Assign(&value);
  QV_ARRAY_S<QV_FLOW_MOL, QV_FLOW_MOL> flows;
  flows.SetDim(names);
  report.arrayElements = static_cast<int>((*flows).ContainedObjects().size());
  report.elementValue = flows.v()("B").fv();
  report.foundByName = flows.At("B") == &flows.v()("B");
  report.missingByName = flows.At("C") == nullptr;
  report.missedLookups = flows.MissedLookups();

  // Two declaring passes, as a model's pattern makes them (the pressure a
  // constant), then a copy and an assignment of the declared object.
  {
    QV_POWER temperature(true), viscosity(true);
    QVProc_PVISC_LIQ* declared = new QVProc_PVISC_LIQ(false, 0, nullptr);
    for (int pass = 0; pass < 2 && declared != nullptr; ++pass) {
      declared->Argument(temperature);
      declared->Argument(101325.0);
      declared->Argument();
      declared->SetDimensionSize(2);
      declared->Element(flows.v()("A"));
      declared->Element(flows.v()("B"));
      declared->Argument(viscosity);
      report.declaredPasses += declared->LastArgument() == 0 ? "0" : "-";
    }
    if (declared != nullptr) {
      QVProc_PVISC_LIQ copy(*declared);
      QVProc_PVISC_LIQ assigned(true, 0, nullptr);
      assigned = copy;
      const QVProc_PVISC_LIQ* objects[] = {declared, &copy, &assigned};
      for (int i = 0; i < 3; ++i) {
        report.declaredUnits[i] = objects[i]->bufSize;
        report.outputOffset[i] = objects[i]->GetOffset(QVProc_PVISC_LIQ::InputArgs());
      }
      declared->Release();
    }
  }

  QV_QV_MIWORKPORT inlet;
  QV_PortType* connection = (*inlet).CreateConnectionPort("A", 1);
  report.multiportPorts = inlet.PortCount(false);
  if (connection != nullptr) report.connectionPower = static_cast<QV_WORKPORT*>(connection)->W.fv();

  report.streamIdentity = QV_WORKSTREAM::QV_ContainerId();
  QV_WORKPORT port;
  report.portDescription = (*port).QV_DefaultDESCRIPTION();

  const QVProc_PDEWT dew(true, 100, nullptr);
  report.dewRoutine = dew.ProcedureName();
  report.dewLibrary = dew.DLLName();
  // A declaration's argument types and dimensions through its lookups
  // (an argument past the last has type 0).
  for (int i = 0; QVProc_PDEWT::Type(i) != 0; ++i) report.dewTypes += static_cast<char>('0' + QVProc_PDEWT::Type(i));

  const QVProc_PDIFFUS_BIN_LIQ binary(true, 0, nullptr);
  report.binaryRoutine = binary.ProcedureName();
  for (int i = 0; QVProc_PDIFFUS_BIN_LIQ::Type(i) != 0; ++i)
    report.binaryDims += static_cast<char>('0' + QVProc_PDIFFUS_BIN_LIQ::Dimensions(i));

  const QVProc_PKESTREL link(true, 0);
  report.controllerRoutine = link.ProcedureName();
  report.controllerLibrary = link.DLLName();
  for (int i = 0; QVProc_PKESTREL::Type(i) != 0; ++i)
    report.controllerTypes += static_cast<char>('0' + QVProc_PKESTREL::Type(i));

  {
    Printed printed;
    QV_ARRAY_S<ClientFlow, ClientFlow> own;
    own.SetDim(names);
    own("B").SetValue(7.5);
    report.ownElementValue = own("B").fv();
    report.ownInertValue = own("C").fv();
    report.ownMissedLookups = own.MissedLookups();
    report.ownArrayPrinted = printed.text;
  }

  {
    Printed printed;
    QV_CLIENTREADER* reader = new QV_CLIENTREADER(true);
    if (reader != nullptr) {
      {
        hlx::Problem problem{reader};
        reader->NAMES.AssignAlways(&value);
        reader->SetDims();
        report.readerSetUp = problem.Build();
      }
      report.readerPrinted = printed.text;
    }
  }

  QV_POWER* doomed = new QV_POWER(true);
  report.deletedPower = doomed != nullptr;
  delete doomed;

  for (int entry : ClientTable()) report.clientTableSum += entry;

  power->AddRef();
  power->Release();
  return report;
}

}  // namespace client
