#pragma once
#include <string>

namespace game {

// The `report` trace line of a sink's delivery step (sink "ga"/"fb", type "event"/"screen").
void TraceReport(const char* sink, const char* type, const std::string& name, const std::string& param,
                 const std::string& value);

}  // namespace game
