// The run's messages as the runner gives them: on standard error, and in
// its JSON object.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace hlxrun {

// What the refusal of a run the memory ran short for says; a model's
// warning that it could not make something ("Out of memory: ...") is part
// of it.
inline constexpr const char* kMemoryRanShort = "the memory ran short (the system refused an allocation)";

// The host's messages so far, each {"source", "severity", "text", "count"}
// (the instance's own with the type as its source, a text without its
// leading source); a warning the run's error states is left to it.
nlohmann::ordered_json MessagesJson(const std::string& type, const std::string& error = "");

// Writes the messages not yet written to standard error, one
// "SOURCE: SEVERITY: TEXT" each, with " (N times)" for one given N times
// (with MessagesJson's rules).
void WriteMessages(const std::string& type, const std::string& error = "");

}  // namespace hlxrun
