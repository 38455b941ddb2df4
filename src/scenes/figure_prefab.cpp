#include "scenes/figure_prefab.hpp"

#include <memory>

#include "engine/physics/trigger.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_builder.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/world.hpp"
#include "gameplay/ghost.hpp"
#include "gameplay/player.hpp"
#include "gameplay/shape_element.hpp"
#include "scenes/palettes.hpp"

namespace game {

namespace {
using engine::Vec3;
using namespace figure_look;

// A square pyramid, apex up, centred on its bounding box: from the front and from the side
// its outline is the triangle of a triangular opening, whichever way the road runs.
std::shared_ptr<engine::Mesh> Pyramid(float base, float height) {
  auto mesh = std::make_shared<engine::Mesh>();
  const float h = base * 0.5f;
  const float y0 = -height * 0.5f, y1 = height * 0.5f;
  const Vec3 apex(0.0f, y1, 0.0f);
  const Vec3 corners[4] = {{-h, y0, h}, {h, y0, h}, {h, y0, -h}, {-h, y0, -h}};  // counter-clockwise from above
  auto face = [&](Vec3 a, Vec3 b, Vec3 c) {
    const Vec3 n = glm::normalize(glm::cross(b - a, c - a));
    const auto i = static_cast<std::uint32_t>(mesh->vertices.size());
    mesh->vertices.push_back({a, n});
    mesh->vertices.push_back({b, n});
    mesh->vertices.push_back({c, n});
    mesh->indices.insert(mesh->indices.end(), {i, i + 1, i + 2});
  };
  for (int i = 0; i < 4; ++i) face(corners[i], corners[(i + 1) % 4], apex);
  // Base, facing down.
  face(corners[0], corners[3], corners[2]);
  face(corners[0], corners[2], corners[1]);
  return mesh;
}

struct FigureMeshes {
  std::shared_ptr<const engine::Mesh> sphere, pyramid, box, shadowOuter, shadowInner;
};

const FigureMeshes& Meshes() {
  static const FigureMeshes meshes = [] {
    FigureMeshes m;
    m.sphere = engine::MeshBuilder::Sphere(kSphereRadius, 32);
    m.pyramid = Pyramid(kPyramidBase, kPyramidHeight);
    m.box = engine::MeshBuilder::BeveledBox(Vec3(kBoxSide), 0.04f);
    m.shadowOuter = engine::MeshBuilder::Disc(0.38f, 32);
    m.shadowInner = engine::MeshBuilder::Disc(0.27f, 32);
    return m;
  }();
  return meshes;
}

engine::GameObject& Shape(engine::World& world, const char* name, engine::GameObject& figure,
                          std::shared_ptr<const engine::Mesh> mesh, const std::shared_ptr<engine::Material>& material,
                          SHAPE shape) {
  engine::GameObject& o = world.CreateObject(name, &figure);
  auto& r = o.AddComponent<engine::MeshRenderer>();
  r.mesh = std::move(mesh);
  r.SetSharedMaterial(material);
  o.AddComponent<ShapeElement>().shape = shape;
  return o;
}

engine::GameObject& Shadow(engine::World& world, engine::GameObject& figure, std::shared_ptr<const engine::Mesh> mesh,
                           float alpha, float lift) {
  engine::GameObject& o = world.CreateObject("Shadow", &figure);
  o.SetLocalPosition(Vec3(0.0f, kShadowY + lift, 0.0f));
  auto& r = o.AddComponent<engine::MeshRenderer>();
  r.mesh = std::move(mesh);
  auto material = std::make_shared<engine::Material>("Shadow", engine::Color(0, 0, 0, alpha));
  material->unlit = true;
  r.SetSharedMaterial(std::move(material));
  return o;
}
}  // namespace

Player& BuildFigure(engine::World& world) {
  const FigureMeshes& m = Meshes();
  engine::World::Batch batch(world);
  engine::GameObject& figure = world.CreateObject("Player");
  auto& player = figure.AddComponent<Player>();
  auto& body = figure.AddComponent<engine::BoxCollider>();
  body.size = Vec3(kBodySide);
  // One material for the three shapes; the figure colours its own copy when created.
  auto material = std::make_shared<engine::Material>("Player", palettes::PlayerColor);
  player.shapes = {&Shape(world, "Sphere", figure, m.sphere, material, SHAPE::SPHERE),
                   &Shape(world, "Triangle", figure, m.pyramid, material, SHAPE::TRIANGLE),
                   &Shape(world, "Rectangle", figure, m.box, material, SHAPE::RECTANGLE)};
  // A soft shadow: a wide faint disc under a smaller darker one. Hidden until the figure
  // first lands, so the menu shows no shadow of a figure that is not there.
  const float a = palettes::ShadowColor.a;
  player.shadows = {&Shadow(world, figure, m.shadowOuter, a * 0.5f, 0.0f),
                    &Shadow(world, figure, m.shadowInner, a * 0.7f, 0.002f)};
  for (engine::GameObject* shadow : player.shadows) shadow->SetActive(false);
  return player;
}

FigureGhost& BuildGhost(engine::World& world) {
  const FigureMeshes& m = Meshes();
  engine::World::Batch batch(world);
  engine::GameObject& root = world.CreateObject("Ghost");
  auto& ghost = root.AddComponent<FigureGhost>();
  // A pale blue glass of the figure: see-through, a colour of its own and no shadow, so it is
  // never taken for the figure itself.
  ghost.color = engine::Color(0.80f, 0.93f, 1.0f, 0.6f);
  ghost.material = std::make_shared<engine::Material>("Ghost", ghost.color);
  const std::shared_ptr<const engine::Mesh> meshes[3] = {m.sphere, m.pyramid, m.box};
  const char* names[3] = {"GhostSphere", "GhostTriangle", "GhostRectangle"};
  for (std::size_t i = 0; i < 3; ++i) {
    engine::GameObject& o = world.CreateObject(names[i], &root);
    auto& r = o.AddComponent<engine::MeshRenderer>();
    r.mesh = meshes[i];
    r.SetSharedMaterial(ghost.material);
    o.SetActive(false);
    ghost.shapes[i] = &o;
  }
  return ghost;
}

}  // namespace game
