#include "gameplay/presentation/run_feel.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/engine.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_builder.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "gameplay/cube_element.hpp"
#include "gameplay/game_manager.hpp"
#include "gameplay/player.hpp"
#include "gameplay/presentation/reduce_motion.hpp"
#include "util/util.hpp"

namespace game {

namespace {
using engine::Color;
using engine::Vec3;

constexpr float kGravity = 9.0f;
constexpr float kFlashTime = 0.3f;  // a passed gate's white fading to its pass colour
constexpr float kPopTime = 0.22f;   // the gate's and the score's pop
constexpr float kGatePop = 0.14f;   // how much larger the gate grows at the pop's top
constexpr float kScorePop = 0.35f;  // and the score
constexpr float kHitStop = 0.12f;   // the figure breaks when the camera's hit-stop ends
const Color kFailRed = Color::Hex(0xFF2A3A);
const Color kDark = Color::Hex(0x1A0B12);

// Up and back down over the time, easing out: 0 at both ends, 1 at the top.
float Pop(float age, float time) {
  if (age < 0.0f || age >= time) return 0.0f;
  return std::sin(3.14159265f * age / time) * (1.0f - 0.3f * age / time);
}

Color Mix(Color a, Color b, float t) {
  return Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t);
}

// A turn from angles in degrees, in the order of GameObject::SetLocalEulerAngles (y, then x,
// then z), as a quaternion straight away.
glm::quat Turn(Vec3 degrees) {
  const Vec3 r = glm::radians(degrees);
  return glm::angleAxis(r.y, Vec3(0, 1, 0)) * glm::angleAxis(r.x, Vec3(1, 0, 0)) * glm::angleAxis(r.z, Vec3(0, 0, 1));
}

const std::shared_ptr<const engine::Mesh>& BitMesh() {
  static const std::shared_ptr<const engine::Mesh> mesh = engine::MeshBuilder::Box(Vec3(1.0f));
  return mesh;
}
}  // namespace

float RunFeel::Rand() {
  seed_ ^= seed_ << 13;
  seed_ ^= seed_ >> 17;
  seed_ ^= seed_ << 5;
  return static_cast<float>(seed_ >> 8) / 16777216.0f;
}

void RunFeel::Awake() {
  engine::World& world = gameObject().world();
  gm_ = world.FindObjectOfType<GameManager>();
  auto material = std::make_shared<engine::Material>("Bit", Color::Hex(0xFFFFFF));
  for (Bit& b : bits_) {
    b.object = &world.CreateObject("Bit", &gameObject());
    b.renderer = &b.object->AddComponent<engine::MeshRenderer>();
    b.renderer->mesh = BitMesh();
    b.renderer->SetSharedMaterial(material);
    b.renderer->material();  // its own copy now, not at the first burst
    b.object->SetActive(false);
  }
  // Both live and die with the game scene, so the listeners are never left behind.
  if (gm_) {
    gm_->OnGatePassed.Add([this](CubeElement& gate) { OnPassed(gate); });
    gm_->OnRunOver.Add([this](CubeElement* gate) { OnOver(gate); });
    gm_->OnNewBest.Add([this] { Celebrate(); });
  }
  if (overlay) overlay->gameObject().SetActive(false);
  // The scene opens on the results after a run: it comes up out of the game over's tint.
  if (Util::ShowResults && overlay) {
    overlayColor_ = kDark;
    overlayFrom_ = DarkAlpha();
    overlayTime_ = kFadeInSeconds;
    overlayAge_ = 0.0f;
  }
}

void RunFeel::OnPassed(CubeElement& gate) {
  if (ReduceMotion::Enabled() || !gm_) return;
  engine::Material* m = gate.currentMaterial();
  const Color color = m ? m->color() : Color::Hex(0xFFFFFF);
  flashMaterial_ = m;
  flashTo_ = gm_->goodShapeColor;
  flashAge_ = 0.0f;
  popObject_ = gate.currentRenderer() ? &gate.currentRenderer()->gameObject() : nullptr;
  const Vec3 b = gate.gameObject().position();
  // From the panel's rim, where they can be seen, outwards.
  Burst(Vec3(b.x, b.y + 1.0f, b.z), color, kPassBits, 3.4f, 0.15f, 0.6f, 0.8f);
  if (!score_ && gm_->screen.scoreLabel)
    if (engine::Text* label = gm_->screen.scoreLabel()) score_ = &label->gameObject();
  scoreAge_ = 0.0f;
}

void RunFeel::OnOver(CubeElement* gate) {
  over_ = true;
  overAge_ = 0.0f;
  failedGate_ = gate;
  if (ReduceMotion::Enabled() || !overlay) return;
  overlayColor_ = kFailRed;
  overlayFrom_ = 0.36f;
  overlayTime_ = kFlashSeconds + kHitStop;
  overlayAge_ = 0.0f;
}

void RunFeel::Celebrate() {
  if (ReduceMotion::Enabled() || !gm_) return;
  // Confetti over the road behind the card, in the gates' colours and the figure's white.
  const Vec3 at = gm_->player ? gm_->player->gameObject().position() : Vec3(0.0f);
  const int each = kCelebrationBits / 4;
  for (std::size_t i = 0; i < gm_->shapeColors.size() && i < 3; ++i)
    Burst(at + Vec3(0.0f, 1.0f, 0.0f), gm_->shapeColors[i], each, 7.0f, 0.2f, 1.6f, 0.3f);
  Burst(at + Vec3(0.0f, 1.0f, 0.0f), gm_->playerColor, each, 7.0f, 0.2f, 1.6f, 0.3f);
  celebrated_ = true;
}

void RunFeel::BreakFigure() {
  broken_ = true;
  if (!gm_ || !gm_->player) return;
  Player& p = *gm_->player;
  // The figure's meshes stop drawing; its shapes (and what they say) stay as they are.
  for (const auto* list : {&p.shapes, &p.shadows})
    for (engine::GameObject* s : *list)
      if (s)
        if (auto* r = s->GetComponent<engine::MeshRenderer>()) r->SetEnabled(false);
  const Vec3 at = p.gameObject().position();
  Burst(at, gm_->playerColor, kBreakBits - 8, 3.6f, 0.16f, 1.3f, 0.15f);
  if (failedGate_)
    if (engine::Material* m = failedGate_->currentMaterial()) Burst(at, m->color(), 8, 2.8f, 0.12f, 1.1f, 0.3f);
}

void RunFeel::Burst(Vec3 at, Color color, int count, float speed, float size, float life, float from) {
  for (int i = 0; i < count; ++i) {
    Bit& b = bits_[static_cast<std::size_t>(next_)];
    next_ = (next_ + 1) % kPoolSize;
    // Out in every direction, mostly sideways and up.
    const float yaw = Rand() * 6.2831853f;
    const float up = 0.25f + Rand() * 0.85f;
    const float s = speed * (0.6f + 0.6f * Rand());
    b.velocity = Vec3(std::cos(yaw) * s, up * s, std::sin(yaw) * s);
    b.spin = Vec3(Rand() - 0.5f, Rand() - 0.5f, Rand() - 0.5f) * 900.0f;
    b.age = 0.0f;
    b.life = life * (0.75f + 0.5f * Rand());
    b.size = size * (0.7f + 0.6f * Rand());
    b.object->SetPosition(at + glm::normalize(b.velocity) * from);
    b.turn = Turn(Vec3(Rand(), Rand(), Rand()) * 360.0f);
    b.stepDt = -1.0f;
    b.object->SetLocalRotation(b.turn);
    b.object->SetLocalScale(Vec3(b.size));
    b.renderer->material().SetColor(color);
    if (!b.object->activeSelf()) ++flying_;
    b.object->SetActive(true);
  }
}

void RunFeel::Update() {
  const float dt = static_cast<float>(engine::Engine::Current().time().deltaTime);
  if (dt <= 0.0f) return;
  // The bits only feed pixels: where nothing is drawn they just live out their time.
  const bool drawn = engine::Engine::Current().platform().Draws();
  // Up to the last bit in flight (most frames none is).
  for (std::size_t i = 0, seen = 0, flying = static_cast<std::size_t>(flying_); seen < flying && i < bits_.size();
       ++i) {
    Bit& b = bits_[i];
    if (!b.object->activeSelf()) continue;
    ++seen;
    b.age += dt;
    if (b.age >= b.life) {
      b.object->SetActive(false);
      --flying_;
      continue;
    }
    if (!drawn) continue;
    b.velocity.y -= kGravity * dt;
    b.object->SetLocalPosition(b.object->localPosition() + b.velocity * dt);
    if (dt != b.stepDt) {
      b.step = Turn(b.spin * dt);
      b.stepDt = dt;
    }
    b.turn = glm::normalize(b.turn * b.step);
    b.object->SetLocalRotation(b.turn);
    const float left = 1.0f - b.age / b.life;
    b.object->SetLocalScale(Vec3(b.size * std::min(1.0f, left * 2.5f)));
  }
  if (flashAge_ >= 0.0f) {
    flashAge_ += dt;
    const float t = std::min(1.0f, flashAge_ / kFlashTime);
    if (flashMaterial_) flashMaterial_->SetColor(Mix(Color::Hex(0xFFFFFF), flashTo_, t * t));
    if (popObject_) popObject_->SetLocalScale(Vec3(1.0f + kGatePop * Pop(flashAge_, kPopTime)));
    if (t >= 1.0f && flashAge_ >= kPopTime) {
      if (popObject_) popObject_->SetLocalScale(Vec3(1.0f));
      flashAge_ = -1.0f;
    }
  }
  if (scoreAge_ >= 0.0f && score_) {
    scoreAge_ += dt;
    const float k = 1.0f + kScorePop * Pop(scoreAge_, kPopTime);
    score_->SetLocalScale(Vec3(k, k, 1.0f));
    if (scoreAge_ >= kPopTime) {
      score_->SetLocalScale(Vec3(1.0f));
      scoreAge_ = -1.0f;
    }
  }
  if (over_) {
    overAge_ += dt;
    if (!broken_ && overAge_ >= kHitStop && !ReduceMotion::Enabled()) BreakFigure();
  }
  // The last moments before the scene reloads on the results darken towards where the
  // results start.
  const float darkFrom = GameManager::kGameOverSeconds - kFadeOutSeconds;
  if (over_ && overlay && overAge_ >= darkFrom) {
    overlayAge_ = -1.0f;
    const float t = std::min(1.0f, (overAge_ - darkFrom) / kFadeOutSeconds);
    const float a = DarkAlpha() * t * t * (3.0f - 2.0f * t);
    overlay->color = Color(kDark.r, kDark.g, kDark.b, a);
    overlay->gameObject().SetActive(a > 0.002f);
  }
  if (overlay && overlayAge_ >= 0.0f) {
    overlayAge_ += dt;
    // Held through the hit-stop at game over, then faded out.
    const float hold = over_ ? kHitStop : 0.0f;
    const float t = std::clamp((overlayAge_ - hold) / std::max(0.01f, overlayTime_ - hold), 0.0f, 1.0f);
    const float a = overlayFrom_ * (1.0f - t) * (1.0f - t);
    overlay->color = Color(overlayColor_.r, overlayColor_.g, overlayColor_.b, a);
    overlay->gameObject().SetActive(a > 0.002f);
    if (t >= 1.0f) overlayAge_ = -1.0f;
  }
}

int RunFeel::BitsFlying() const {
  return static_cast<int>(
      std::count_if(bits_.begin(), bits_.end(), [](const Bit& b) { return b.object->activeSelf(); }));
}

float RunFeel::DarkAlpha() { return ReduceMotion::Enabled() ? 0.6f : 0.9f; }

float RunFeel::OverlayAlpha() const { return overlay && overlay->gameObject().activeSelf() ? overlay->color.a : 0.0f; }

}  // namespace game
