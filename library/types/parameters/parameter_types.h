// The parameter types, one row each. A string type's row gives its default
// and its valid values in stored order (ascending ignoring case); a real or
// integer type's row its base and the defaults it declares, in slot order
// (cells of parameter_type.h). A default not given is the host base's.
//
// The same rows make the classes below and the external and virtual
// wrappers of every type, defined once in parameter_types.cpp.
#pragma once

#include "frame/arrays.h"
#include "frame/wrappers.h"
#include "types/parameters/host_arrays.h"
#include "types/parameters/parameter_type.h"

// clang-format off
#define BRINDLE_STRING_PARAMETER_TYPES(X) \
  /* property models, ports, streams and control blocks */ \
  X(QV_ACTIONTYPE, "Direct", ("Direct", "Reverse")) \
  X(QV_COMPBASISVAL, "Mole-Flow", ("Mass-Conc", "Mass-Flow", "Mass-Frac", "Mole-Conc", "Mole-Flow", "Mole-Frac", "StdVol-Flow", "StdVol-Frac")) \
  X(QV_DISTTYPES, "MWD", ("CLD", "MWD")) \
  X(QV_EFFICTYPE, "Vaporization", ("Murphree", "Vaporization")) \
  X(QV_EXPORTPARAM, "Ignore", ("Ignore", "MoleFractionPort", "UnknownPort")) \
  X(QV_FLASHMODE, "Equation", ("Equation", "Procedure", "ProcedurePH", "ProcedurePV", "ProcedureTV", "SmoothEquation")) \
  X(QV_FLOWBASISVAL, "Mole", ("Mass", "Mole", "StdVol", "Volume")) \
  X(QV_KLLBASISTYPE, "Mole", ("Mass", "Mole", "StdVol")) \
  X(QV_KLLSPECTYPE, "Property method", ("KLL correlation", "Property method", "Property method, rigorous")) \
  X(QV_LIQIDMETHODPARAM, "Density", ("Density", "Key components")) \
  X(QV_ONOFF, "Off", ("Off", "On")) \
  X(QV_PASSTHROUGHVAL, "Normal", ("Cut", "Normal", "Tear_ForwardP", "Tear_ReverseP")) \
  X(QV_PROPERTYMODE, "Rigorous", ("Local", "Rigorous")) \
  X(QV_PROPPHASETYPE, "Total", ("1st liquid", "2nd liquid", "Liquid", "Total", "Vapor")) \
  X(QV_SUBSTREAMTYPES, "MIXED", ("CISOLID", "MIXED", "NC")) \
  X(QV_VALIDFWPHASETYPE, "Vapor-Liquid", ("Liquid-FreeWater", "Liquid-Only", "Solid-Only", "Vapor-Liquid", "Vapor-Liquid-FreeWater", "Vapor-Liquid-Liquid", "Vapor-Only")) \
  X(QV_VALIDPHASETYPE, "Vapor-Liquid", ("Liquid-Only", "Solid-Only", "Vapor-Liquid", "Vapor-Liquid-Liquid", "Vapor-Only")) \
  X(QV_YESNO, "Yes", ("No", "Yes")) \
  /* reaction framework */ \
  X(QV_CBASISDEF, "Molarity", ("Activity", "Fugacity", "Mass concentration", "Mass fraction", "Molal gamma", "Molality", "Molarity", "Mole fraction", "Mole gamma", "Partial pressure")) \
  X(QV_CTYPETYPE, "VLE", ("Dis", "Ion", "Salt", "VLE")) \
  X(QV_DHOPTTYPE, "Calculated", ("Calculated", "Not-Calculated", "User-Specified")) \
  X(QV_KEQMETHODDEF, "Correlation", ("Correlation", "Rigorous")) \
  X(QV_KMETHODDEF, "Standard", ("Reference", "Standard")) \
  X(QV_POWMETHODDEF, "Standard", ("Procedure", "Standard")) \
  X(QV_PRESUNITDEF, "N/sqm", ("atm", "atmg", "bar", "barg", "in-water", "kg/sqcm", "kg/sqcmg", "kPa", "lbf/sqft", "mbar", "mm-water", "mmHg", "N/sqm", "psi", "psig", "torr")) \
  X(QV_PRIMARYPHASETYPE, "Liquid", ("Liquid", "Solid", "Vapor")) \
  X(QV_PROPMODETYPE, "Rigorous", ("Rigorous", "Simple")) \
  X(QV_RATEUNITCATWTDEF, "kmol/kg-s", ("kmol/kg-hr", "kmol/kg-s", "lbmol/lb-hr", "mol/gm-s")) \
  X(QV_RATEUNITVOLDEF, "kmol/cum-s", ("kmol/cum-hr", "kmol/cum-s", "lbmol/cuft-hr", "mol/cc-s")) \
  X(QV_RBASISDEF, "Reac-Vol", ("Cat-Wt", "Reac-Vol")) \
  X(QV_REVPARAMCALCTYPE, "Automatic", ("Automatic", "User-Specified")) \
  X(QV_RXNCLASSDEF, "PowerLaw", ("Equil", "GLHHW", "LHHW", "PowerLaw")) \
  X(QV_RXNPHASEDEF, "Vapor", ("Liquid", "Liquid1", "Liquid2", "Vapor")) \
  X(QV_RXNSTATUSDEF, "On", ("Off", "On")) \
  X(QV_RXN_FORMTYPE, "SmallK", ("BigK", "SmallK")) \
  X(QV_RXN_TYPETYPE, "Equil", ("Dis", "Equil", "Salt")) \
  X(QV_STATUSTYPE, "On", ("Off", "On")) \
  X(QV_ZOTRXNPHASE, "Vapor", ("Liquid", "Vapor")) \
  X(QV_ZOTRXNSTATUS, "On", ("Off", "On")) \
  /* unit operations and blocks */ \
  X(QV_CBASEVAL, "Molarity", ("Mass concentration", "Mass fraction", "Molality", "Molarity", "Mole fraction", "Partial pressure")) \
  X(QV_COOLTYPEOPT, "Adiabatic", ("Adiabatic", "Co-Cool", "Counter-Cool", "QFlux-Prof", "T-Spec", "TCool-Prof", "TCool-Spec")) \
  X(QV_EXPORTFLASHTYPE, "Pressure & enthalpy", ("Do not flash stream", "Pressure & enthalpy", "Pressure & vapor fraction", "Temperature & enthalpy", "Temperature & pressure", "Temperature & vapor fraction")) \
  X(QV_FLOODINGCALCMETHOD, "Fair", ("Fair", "Kister-Haas")) \
  X(QV_FRICTIONTYPE, "Beggs-Brill", ("Angel-Welchon-Ros", "Beggs-Brill", "Darcy", "Dukler", "Ergun", "Hagedorn-Brown", "HTFS", "Lockhart-Martinelli", "Orkiszewski", "Slack")) \
  X(QV_HEADTYPE, "Elliptical", ("Elliptical", "Flat", "Hemispherical")) \
  X(QV_HEATOPTTYPE, "Constant duty", ("Condensing", "Constant duty", "Constant temperature", "Dynamic", "Evaporating", "LMTD")) \
  X(QV_HOLDUPTYPE, "Beggs-Brill", ("Angel-Welchon-Ros", "Beggs-Brill", "Darcy", "Eaton", "Flanigan", "Hagedorn-Brown", "Hoogendorn", "HTFS", "Hughmark", "Lockhart-Martinelli", "Orkiszewski", "Rouhani", "Slack")) \
  X(QV_LMTDFLOWDIRTYPE, "Countercurrent", ("Cocurrent", "Countercurrent")) \
  X(QV_LOGICCOMPTYPE, "GT", ("EQ", "GE", "GT", "LE", "LT", "NEQ")) \
  X(QV_LOGICGATYPE, "AND", ("AND", "Latch", "NAND", "NOR", "NOT", "OffDelay", "OnDelay", "OR", "XNOR", "XOR")) \
  X(QV_MODEVAL, "Instantaneous", ("Dynamic", "Instantaneous")) \
  X(QV_PACKFLOODINGCALCMETHOD, "Eckert", ("Eckert", "Kister-Gill")) \
  X(QV_PHASETYPE, "Vapor", ("Liquid", "Liquid1", "Liquid2", "Vapor")) \
  X(QV_PIPEMETHOD, "Integrate", ("Const-dp-dl", "Integrate")) \
  X(QV_PIPHTOPTION, "Constant temperature", ("Adiabatic", "Constant temperature", "Linear temperature profile", "Thermal")) \
  X(QV_POLKINETICSMETHOD, "Procedure", ("Equation", "Procedure")) \
  X(QV_POLKINETICSTYPE, "Free-Radical", ("", "Free-Radical", "Zeigler Natta")) \
  X(QV_PRESOPTION, "Simple-Mixed", ("Linear", "Rigorous", "Simple-Correlation", "Simple-Mixed", "User")) \
  X(QV_PRESOPTTYPE, "Fixed", ("Calculated", "Fixed")) \
  X(QV_REBOILERTYPEVAL, "Kettle", ("Kettle", "None", "Thermosyphon")) \
  X(QV_RPHASEVAL, "L", ("L", "L1", "L2", "V")) \
  X(QV_TEMPDIFFMODELTYPE, "Point", ("Approximate-LMTD", "LMTD", "Point")) \
  X(QV_THERMALEFFICTYPE, "None", ("Liquid", "None", "Vapor")) \
  X(QV_TRAYFLOODINGCALCMETHOD, "Fair", ("Fair", "Kister-Haas")) \
  X(QV_VALIDFLASHPHASETYPE, "Vapor-Liquid", ("Vapor-Liquid", "Vapor-Liquid-Liquid")) \
  X(QV_VALIDFWFLASHPHASETYPE, "Vapor-Liquid", ("Vapor-Liquid", "Vapor-Liquid-FreeWater", "Vapor-Liquid-Liquid")) \
  X(QV_VALIDPETFLASHPHASETYPE, "Vapor-Liquid", ("Vapor-Liquid", "Vapor-Liquid-FreeWater")) \
  X(QV_VALIDPOLLIQS, "L1-only", ("L1-L2", "L1-only", "L2-only")) \
  X(QV_VALIDSHORTPHASETYPE, "V", ("L", "L1", "L2", "V")) \
  X(QV_VESSTYPE, "Vertical", ("Horizontal", "Vertical")) \
  X(QV_YESNOHIDE, "Yes", ("Hide", "No", "Yes")) \
  X(QV_ZOTRXNTYPE, "Homogeneous", ("Heterogeneous", "Homogeneous"))

// String types with no values of their own: no default, no valid values
// (a null stored text); their holders assign list and value.
#define BRINDLE_FREE_STRING_PARAMETER_TYPES(X) \
  X(QV_COMPONENTS) \
  X(QV_SOLVENTTYPE) \
  X(QV_SUBSTREAMNAMESTYPE)

// Real and integer types: name, host base, the defaults declared.
#define BRINDLE_NUMERIC_PARAMETER_TYPES(X) \
  X(QV_TIMESCALERPARAMETER, QV_REALPARAMETER, DESCRIPTION("Seconds per model time unit"), VALUE(3600), LOWER(1e-9), UPPER(1e9)) \
  X(QV_FLASHSMOOTHTOL, QV_REALPARAMETER, VALUE(1e-6), LOWER(0), UPPER(0.1)) \
  X(QV_LENGTHPARAMETER, QV_REALPARAMETER, PQCol(1), PQRow(17), VALUE(1), LOWER(0), PHYSICALQUANTITY("Length"), BASEUOMNAME("m"), UPPER(5e6)) \
  X(QV_CPMASSPARAM, QV_REALPARAMETER, PQCol(6), PQRow(49), VALUE(1), LOWER(0.1), PHYSICALQUANTITY("MassHeatCapacity"), BASEUOMNAME("kJ/kg/K"), UPPER(10)) \
  X(QV_INTEGERPARAMETER0, QV_INTEGERPARAMETER, VALUE(0))

// The arrays of parameter types: index letters, element type.
#define BRINDLE_PARAMETER_ARRAYS(X) \
  X(I, QV_LENGTHPARAMETER) \
  X(I, QV_RXN_FORMTYPE) \
  X(I, QV_RXN_TYPETYPE) \
  X(I, QV_STATUSTYPE) \
  X(S, QV_CPMASSPARAM) \
  X(S, QV_CTYPETYPE) \
  X(S, QV_PRIMARYPHASETYPE) \
  X(S, QV_ZOTRXNSTATUS)
// clang-format on

// The rows as classes.
#define BRINDLE_STRING_PARAMETER(NAME, DEFAULT, LIST) \
  BRINDLE_PARAMETER_TYPE(NAME, QV_STRINGPARAMETER, VALUE(DEFAULT), VALID(BRINDLE_PARAMETER_UNPAREN LIST))
// Passes VALID() with nothing between the parentheses, which still counts as one cell, so the
// class overrides QV_DefaultVALID and does not inherit the host's answer. In the definition the
// empty list goes through BRINDLE_STORED_LIST: BRINDLE_STORED_COUNT gets no values, its
// seventeenth argument is then 0, and BRINDLE_STORED_0 gives nullptr as the text the
// QV_StrSetValue is built from. The operation itself still returns the address of its static
// Default, not null. Dropping the cell would bring back the host's valid list. With no VALUE cell,
// QV_DefaultVALUE stays the host base's.
#define BRINDLE_FREE_STRING_PARAMETER(NAME) BRINDLE_PARAMETER_TYPE(NAME, QV_STRINGPARAMETER, VALID())
// Each row becomes a class with two overrides, QV_DefaultVALUE and QV_DefaultVALID. For QV_YESNO
// the unwrapped list gives VALID("No", "Yes"), stored by the definition as No"Yes" with a closing
// double quote after each value. The inner parentheses of a row keep its list one macro argument.
// QV_PRESUNITDEF already fills all 16 places; a seventeenth value would be pasted into a macro
// name and fail to compile. Nothing compares a default with its list, so keep their spelling
// matched by hand. These classes must precede the wrapper and array declarations below, which name
// them.
BRINDLE_STRING_PARAMETER_TYPES(BRINDLE_STRING_PARAMETER)
BRINDLE_FREE_STRING_PARAMETER_TYPES(BRINDLE_FREE_STRING_PARAMETER)
BRINDLE_NUMERIC_PARAMETER_TYPES(BRINDLE_PARAMETER_TYPE)
#undef BRINDLE_STRING_PARAMETER
#undef BRINDLE_FREE_STRING_PARAMETER

// The wrappers of each type and the arrays are made in the library only.
#define BRINDLE_PARAMETER_WRAPPERS(NAME, ...) \
  BRINDLE_EXTERN_TEMPLATE(QV_External<NAME>) BRINDLE_EXTERN_TEMPLATE(QV_Virtual<NAME>)
BRINDLE_STRING_PARAMETER_TYPES(BRINDLE_PARAMETER_WRAPPERS)
BRINDLE_FREE_STRING_PARAMETER_TYPES(BRINDLE_PARAMETER_WRAPPERS)
BRINDLE_NUMERIC_PARAMETER_TYPES(BRINDLE_PARAMETER_WRAPPERS)
#undef BRINDLE_PARAMETER_WRAPPERS
BRINDLE_PARAMETER_ARRAYS(BRINDLE_DECLARE_ARRAY)
