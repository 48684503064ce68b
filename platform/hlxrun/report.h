// The run's messages as the runner gives them: on standard error, and in
// its JSON object.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace hlxrun {

// The host's messages so far, each {"source", "severity", "text", "count"};
// a message about the instance itself has the type as its source.
nlohmann::ordered_json MessagesJson(const std::string& type);

// Writes the messages not yet written to standard error, one
// "SOURCE: SEVERITY: TEXT" each, with " (N times)" for one given N times.
void WriteMessages(const std::string& type);

}  // namespace hlxrun
