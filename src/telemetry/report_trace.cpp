/*
 * Writes one trace line with a report's sink, type and three texts, and returns before building
 * the fields when tracing is off.
 */
#include "telemetry/report_trace.hpp"

#include "engine/core/trace.hpp"

namespace game {

void TraceReport(const char* sink, const char* type, const std::string& name, const std::string& param,
                 const std::string& value) {
  if (!engine::Trace::Enabled()) return;
  engine::Trace::Emit("report", {{"sink", sink}, {"type", type}, {"name", name}, {"param", param}, {"value", value}});
}

}  // namespace game
