#pragma once

namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace game {

// Television remotes: one frame from now (so a screen just shown can take it), clear the
// interface's current selection and give the focus to `target`. Only on TV builds (FIRETV);
// elsewhere nothing moves the focus. The routine belongs to `owner`.
void SelectOnTvNextFrame(engine::Component& owner, engine::GameObject* target);

}  // namespace game
