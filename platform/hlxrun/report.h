// The run's messages, on standard error and in its JSON object.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace hlxrun {

// What the refusal of a run the memory ran short for says; a model's
// warning that it could not make something ("Out of memory: ...") is part
// of it.
inline constexpr const char* kMemoryRanShort = "the memory ran short (the system refused an allocation)";

// The host's messages so far, each {"source", "severity", "text", "count"}
// (the instance's sourced by its type; a warning the error states left out).
nlohmann::ordered_json MessagesJson(const std::string& type, const std::string& error = "");

// Writes the messages not yet written to standard error, "SOURCE: SEVERITY:
// TEXT" each, " (N times)" for one given N times (MessagesJson's rules).
void WriteMessages(const std::string& type, const std::string& error = "");

}  // namespace hlxrun
