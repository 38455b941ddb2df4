/*
 * Takes one road block through its life: dropped in, perhaps opened as a gate, judged, moved out
 * and handed back for reuse. The enabled state of the trigger volume marks an open gate:
 * ActivateWith switches it on, DOShapeSelected and ResetForReuse switch it off. The exit runs from
 * the timed DOAnimOut through the tweens to Leave, which gives the block to the GameManager's
 * pool, or destroys it when there is no manager.
 */
#include "gameplay/cube_element.hpp"

#include "engine/engine.hpp"
#include "engine/physics/trigger.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "gameplay/game_manager.hpp"
#include "gameplay/player.hpp"
#include "util/util.hpp"

namespace game {

namespace {
engine::MeshRenderer* RendererOf(engine::GameObject* o) {
  return o ? o->GetComponent<engine::MeshRenderer>() : nullptr;
}
bool Shown(const engine::GameObject* o) { return o && o->activeInHierarchy(); }
}  // namespace

// The triangle is the fallback, so a plain block with no shape shown still gets the triangle's
// renderer, or null if it has no triangle.
engine::MeshRenderer* CubeElement::currentRenderer() const {
  if (Shown(SPHERE)) return RendererOf(SPHERE);
  if (Shown(RECTANGLE)) return RendererOf(RECTANGLE);
  return RendererOf(TRIANGLE);
}

engine::Material* CubeElement::currentMaterial() {
  engine::MeshRenderer* r = currentRenderer();
  return r && r->sharedMaterial ? &r->material() : nullptr;
}

bool CubeElement::IsOpenGate() const { return trigger_ && trigger_->enabled(); }

void CubeElement::Awake() {
  auto& world = gameObject().world();
  player = world.FindObjectOfType<Player>();
  gameManager = world.FindObjectOfType<GameManager>();
  trigger_ = gameObject().GetComponent<engine::BoxCollider>();
  const std::array<engine::GameObject*, 3> shapes{SPHERE, RECTANGLE, TRIANGLE};
  // The angles must be recorded before ResetForReuse runs, because it writes them back to the
  // shapes.
  for (std::size_t i = 0; i < shapes.size(); ++i)
    if (shapes[i]) builtAngles_[i] = shapes[i]->localEulerAngles();
  ResetForReuse();
}

void CubeElement::ResetForReuse() {
  DODesactivateShapes();
  const std::array<engine::GameObject*, 3> shapes{SPHERE, RECTANGLE, TRIANGLE};
  for (std::size_t i = 0; i < shapes.size(); ++i)
    if (shapes[i]) shapes[i]->SetLocalEulerAngles(builtAngles_[i]);
  if (trigger_) trigger_->SetEnabled(false);
  for (auto* o : trace1)
    if (o) o->SetActive(false);
  for (auto* o : trace2)
    if (o) o->SetActive(false);
  // The exit can shrink the block to 0, so a reused one needs its full size again. Its position is
  // left to the caller.
  gameObject().SetLocalScale(engine::Vec3(1.0f));
}

void CubeElement::Leave() {
  // Both exit tweens end here; the first one to finish takes the block off the road.
  if (!gameObject().activeSelf() || gameObject().destroyed()) return;
  // RecycleCube kills the block's tweens and deactivates it, so a second call stops at the check
  // above and the block enters the pool once.
  if (gameManager)
    gameManager->RecycleCube(*this);
  else
    gameObject().world().Destroy(gameObject());
}

void CubeElement::Start() { DOAnimIn(nullptr); }

// A block removed while the figure still has to visit it leaves the run's list of blocks ahead,
// so the camera and the bot, which read that list every frame, never follow a block that is gone.
void CubeElement::OnDestroy() {
  if (gameManager) std::erase(gameManager->nextTargets, this);
}

void CubeElement::DODesactivateShapes() {
  if (SPHERE) SPHERE->SetActive(false);
  if (RECTANGLE) RECTANGLE->SetActive(false);
  if (TRIANGLE) TRIANGLE->SetActive(false);
}

void CubeElement::activateElement() { ActivateWith(Util::GetRandomNumber(0.0f, 100.0f)); }

void CubeElement::ActivateWith(float r) {
  // An r of 20 shows the sphere, 33 the rectangle and 66 the triangle, about a third each.
  engine::GameObject* chosen = r < 33.0f ? SPHERE : (r < 66.0f ? RECTANGLE : TRIANGLE);
  if (chosen) chosen->SetActive(true);  // its ShapeElement writes `shape`
  if (trigger_) trigger_->SetEnabled(true);
  // Colouring comes after the shape is shown, because currentMaterial looks for the shown one.
  if (auto* m = currentMaterial(); m && gameManager) m->SetColor(gameManager->GetRandomShapeColor());
}

void CubeElement::DORotateElement() {
  for (engine::GameObject* s : {SPHERE, RECTANGLE, TRIANGLE}) {
    if (!s) continue;
    engine::Vec3 e = s->localEulerAngles();
    e.y = 90.0f;
    s->SetLocalEulerAngles(e);
  }
}

void CubeElement::DOShapeSelected() {
  if (trigger_) trigger_->SetEnabled(false);
  if (auto* m = currentMaterial(); m && gameManager) m->SetColor(gameManager->goodShapeColor);
}

void CubeElement::DOAnimIn(std::function<void()> action) {
  auto& tweens = engine::Engine::Current().tweens();
  engine::GameObject& o = gameObject();
  if (isScale) {
    o.SetLocalScale(engine::Vec3(0.0f));
    auto t = tweens.Scale(o, engine::Vec3(1.0f), timeAnimCubeScale);
    // Copied, not moved, since the position tween below takes the same action; with isScale on,
    // each of the two tweens runs it when it completes.
    if (action) t.OnComplete(action);
  }
  const engine::Vec3 p = o.position();
  // The current position is the landing place, so it must be set before this call: a block at y =
  // -1 with decalY 2 starts at 1 and falls back to -1.
  o.SetPosition(p + engine::Vec3(0.0f, decalY, 0.0f));
  auto t = tweens.Move(o, p, timeAnimCubePosition);
  if (action) t.OnComplete(std::move(action));
}

void CubeElement::DOAnimOut(std::function<void()> action) {
  auto& tweens = engine::Engine::Current().tweens();
  engine::GameObject& o = gameObject();
  if (isScale) {
    auto t = tweens.Scale(o, engine::Vec3(0.0f), timeAnimCubeScale);
    if (action) t.OnComplete(action);
  }
  auto t = tweens.Move(o, o.position() - engine::Vec3(0.0f, decalY, 0.0f), timeAnimCubePosition);
  if (action) t.OnComplete(std::move(action));
}

// The delayed call holds this block's pointer, so it is linked to the block's object and does not
// stand on its own.
void CubeElement::DOAnimOut(float waitTime) {
  // Counted in real time: a passed block starts leaving on time even while the game is paused.
  engine::Engine::Current()
      .tweens()
      .DelayedCall(
          waitTime, [this] { DOAnimOut([this] { Leave(); }); }, true)
      .SetLink(gameObject());
}

}  // namespace game
