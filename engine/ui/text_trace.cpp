/*
 * Compares each live label's text with the copy kept on it and writes a trace line where they
 * differ.
 */
#include "engine/core/trace.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/text.hpp"

namespace engine {

void TraceTextChanges(const World& world) {
  if (!Trace::LabelsWanted()) return;
  for (const auto& object : world.objects()) {
    if (object->destroyed()) continue;
    Text* label = object->GetComponent<Text>();
    // An empty label stays unmarked until it has text; once marked, clearing it is traced too.
    if (!label || (label->traced && label->tracedText == label->text) || (!label->traced && label->text.empty()))
      continue;
    label->traced = true;
    label->tracedText = label->text;
    Trace::Fields f;
    f["name"] = object->name();
    f["text"] = label->text;
    Trace::Emit("text", f);
  }
}

}  // namespace engine
