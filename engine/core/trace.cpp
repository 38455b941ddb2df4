/*
 * Writes each event as one JSON line to the open file and hands the same object to the listener.
 * The mutex guards the listener and the writing, while atomics tell callers without a lock whether
 * either sink is there.
 */
#include "engine/core/trace.hpp"

#include <string>

namespace engine {

std::mutex& Trace::Mutex() {
  static std::mutex m;
  return m;
}

Trace::Listener& Trace::CurrentListener() {
  static Listener listener;
  return listener;
}

void Trace::SetListener(Listener listener, bool labels) {
  std::lock_guard lock(Mutex());
  listening_.store(static_cast<bool>(listener));
  listenerWantsLabels_.store(static_cast<bool>(listener) && labels);
  CurrentListener() = std::move(listener);
}

void Trace::Open(std::FILE* file) {
  // Close takes the same mutex, so it must run before the lock here.
  Close();
  std::lock_guard lock(Mutex());
  file_.store(file);
}

void Trace::Close() {
  std::lock_guard lock(Mutex());
  std::FILE* f = file_.exchange(nullptr);
  if (f && f != stdout)
    std::fclose(f);
  else if (f)
    std::fflush(f);
}

void Trace::Emit(std::string_view kind, const Fields& fields) {
  if (!Enabled()) return;
  Fields line;
  line["frame"] = frame_.load(std::memory_order_relaxed);
  // Rounded to the microsecond so that traces compare stably across builds.
  line["t"] = static_cast<double>(static_cast<long long>(t_.load(std::memory_order_relaxed) * 1e6 + 0.5)) / 1e6;
  line["kind"] = std::string(kind);
  // A field named frame, t or kind replaces the value set above.
  for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
  std::lock_guard lock(Mutex());
  if (CurrentListener()) CurrentListener()(line);
  // Read again under the lock, since Close may have run after the check at the top.
  std::FILE* f = file_.load();
  if (!f) return;
  // Invalid UTF-8 is replaced, where the default handler would throw.
  const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  std::fwrite(text.data(), 1, text.size(), f);
  std::fputc('\n', f);
  std::fflush(f);
}

}  // namespace engine
