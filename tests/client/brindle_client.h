// A library built on Brindle, as another vendor's library would be: it
// compiles against the library's headers and links against the built
// library, and uses a variable type, its external wrapper, an array, a
// multiport direction class, a container's identity, procedure
// declarations (declared, copied and assigned) and the controller link;
// an array of a flow type of its own, a model of its own whose statement
// table prints, and a library object it makes and deletes.
#pragma once

#include <string>

#if defined(_WIN32) && defined(BRINDLE_CLIENT_BUILD)
#  define BRINDLE_CLIENT_API __declspec(dllexport)
#elif defined(_WIN32)
#  define BRINDLE_CLIENT_API __declspec(dllimport)
#else
#  define BRINDLE_CLIENT_API __attribute__((visibility("default")))
#endif

namespace client {

// What the client saw.
struct Report {
  // A power variable made on the heap, then copied into a second one.
  double powerValue = 0;
  double powerLower = 0;
  int powerRow = 0;
  int powerCol = 0;
  double copiedValue = 0;
  // Its external wrapper, bound to it, and a virtual slot's own instance.
  bool externalReachesVariable = false;
  std::string externalTypeName;
  std::string virtualUnit;
  // A molar-flow array over the names "A" and "B".
  int arrayElements = 0;
  double elementValue = 0;
  // Looked up by name: "B" found, "C" not, and no miss counted.
  bool foundByName = false;
  bool missingByName = false;
  int missedLookups = -1;
  // An input multiport of work ports with one connection.
  int multiportPorts = 0;
  double connectionPower = 0;
  // The work stream's identity, by class and by instance.
  std::string streamIdentity;
  std::string portDescription;
  // The dew-point declaration: its routine, library and type table.
  std::string dewRoutine;
  std::string dewLibrary;
  std::string dewTypes;
  // The binary liquid diffusivity, offered only to libraries like this one:
  // its routine and dimension table.
  std::string binaryRoutine;
  std::string binaryDims;
  // The liquid viscosity declared over a variable, a constant and the
  // array's two elements (both passes), then copied and assigned: each object's answers to
  // LastArgument, its buffer size in units and the offset of its output.
  std::string declaredPasses;
  int declaredUnits[3] = {};
  int outputOffset[3] = {};
  // The controller link: its routine, library and type table.
  std::string controllerRoutine;
  std::string controllerLibrary;
  std::string controllerTypes;
  // An array of the client's own flow type over "A" and "B": the value of
  // element "B", the inert element's value asked for "C", the misses
  // counted, and the lines printed for the miss.
  double ownElementValue = 0;
  double ownInertValue = 0;
  int ownMissedLookups = -1;
  std::string ownArrayPrinted;
  // The client's own model over such an array, whose statement table reads
  // an element the array lacks: its set-up's result and the lines printed.
  int readerSetUp = 0;
  std::string readerPrinted;
  // A power variable made and deleted by the client: whether it was made.
  bool deletedPower = false;
  // The client's own table, a static of an inline function of its own.
  int clientTableSum = 0;
};

BRINDLE_CLIENT_API Report Run();

}  // namespace client
