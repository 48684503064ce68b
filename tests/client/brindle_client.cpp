#include "tests/client/brindle_client.h"

#include "frame/arrays.h"
#include "ports/multiports.h"
#include "procedures/controller.h"
#include "procedures/flash.h"
#include "procedures/transport.h"
#include "streams/energy_streams.h"
#include "types/variables/variable_types.h"

namespace client {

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

  power->AddRef();
  power->Release();
  return report;
}

}  // namespace client
