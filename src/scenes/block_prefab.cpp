/*
 * Builds the road block that serves as a template: a pillar body, three gates, a trigger volume
 * and skid marks, all children or components of one object. Meshes are made once and shared, and
 * Part attaches them with a material to each child. BuildBlock stores pointers to the pieces in
 * the block's CubeElement, through which game code reaches them. BlockPrefab wraps this in a
 * function that holds the materials.
 */
#include "scenes/block_prefab.hpp"

#include "engine/physics/trigger.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_builder.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/world.hpp"
#include "gameplay/cube_element.hpp"
#include "gameplay/shape_element.hpp"
#include "scenes/gate_panel_mesh.hpp"
#include "scenes/palettes.hpp"

namespace game {

namespace {
using engine::MeshBuilder;
using engine::Vec3;
using namespace block_look;

// A quarter turn about the vertical axis, baked into the mesh: the panel made in the XY plane
// then faces along x.
std::shared_ptr<engine::Mesh> FacingX(std::shared_ptr<engine::Mesh> mesh) {
  // (x, y, z) becomes (z, y, -x), so a normal of (0, 0, 1) turns into (1, 0, 0). Normals turn with
  // the positions or the lighting would not match. It is a pure rotation, so the triangles keep
  // their winding.
  for (auto& v : mesh->vertices) {
    v.position = Vec3(v.position.z, v.position.y, -v.position.x);
    v.normal = Vec3(v.normal.z, v.normal.y, -v.normal.x);
  }
  return mesh;
}

// Moved down so that its top lies where a unit cube's top would.
std::shared_ptr<engine::Mesh> HangingFromTop(std::shared_ptr<engine::Mesh> mesh, float height) {
  // For a mesh centred on its origin. With height 5 the shift is 0.5 - 2.5 = -2, so a span of -2.5
  // to 2.5 becomes -4.5 to 0.5.
  for (auto& v : mesh->vertices) v.position.y += 0.5f - height * 0.5f;
  return mesh;
}

struct BlockMeshes {
  std::shared_ptr<const engine::Mesh> body, sphereGate, rectangleGate, triangleGate, trace;
};

// Built once per process and shared by every block (meshes are never changed after).
const BlockMeshes& Meshes() {
  // A local static is initialised once, on the first call, even if several threads arrive
  // together.
  static const BlockMeshes meshes = [] {
    const engine::Vec2 panel(kPanelWidth, kPanelHeight);
    BlockMeshes m;
    m.body = HangingFromTop(MeshBuilder::BeveledBox(Vec3(1.0f, kPillarHeight, 1.0f), kBevel), kPillarHeight);
    m.sphereGate = FacingX(GatePanel(HoleShape::Circle, panel, kPanelThickness, kHoleSize));
    m.rectangleGate = FacingX(GatePanel(HoleShape::Rectangle, panel, kPanelThickness, kHoleSize));
    m.triangleGate = FacingX(GatePanel(HoleShape::Triangle, panel, kPanelThickness, kHoleSize));
    // Shortened by the bevel at both ends, 1 - 2 * 0.07 = 0.86, so a mark lies on the flat part of
    // the top.
    m.trace = MeshBuilder::Box(Vec3(1.0f - 2.0f * kBevel, 0.02f, 0.08f));
    return m;
  }();
  return meshes;
}

engine::GameObject& Part(engine::World& world, const char* name, engine::GameObject& parent,
                         std::shared_ptr<const engine::Mesh> mesh, std::shared_ptr<engine::Material> material,
                         Vec3 position) {
  engine::GameObject& o = world.CreateObject(name, &parent);
  o.SetLocalPosition(position);
  auto& r = o.AddComponent<engine::MeshRenderer>();
  r.mesh = std::move(mesh);
  // The material is shared, not copied: a change made to it shows on every part that uses it.
  r.SetSharedMaterial(std::move(material));
  return o;
}

engine::GameObject& Gate(engine::World& world, const char* name, engine::GameObject& block,
                         std::shared_ptr<const engine::Mesh> mesh, const std::shared_ptr<engine::Material>& material,
                         SHAPE shape) {
  // Across the road, the opening's centre on the figure's path (height 0).
  engine::GameObject& o = Part(world, name, block, std::move(mesh), material, Vec3(0.0f, kPanelCentreY, 0.0f));
  o.AddComponent<ShapeElement>().shape = shape;
  // Gates start switched off, so a new block shows a plain road until one of them is activated.
  o.SetActive(false);
  return o;
}
}  // namespace

engine::GameObject& BuildBlock(engine::World& world, const std::shared_ptr<engine::Material>& roadMaterial,
                               const std::shared_ptr<engine::Material>& gateMaterial) {
  const BlockMeshes& m = Meshes();
  engine::World::Batch batch(world);
  engine::GameObject& block = world.CreateObject("Cube");
  auto& cube = block.AddComponent<CubeElement>();
  auto& volume = block.AddComponent<engine::BoxCollider>();
  volume.isTrigger = true;
  // Centred at 0.5 + 0.5 = 1.0, the volume spans heights 0.5 to 1.5, standing right on the block's
  // top.
  volume.center = Vec3(0.0f, 0.5f + kVolumeHeight * 0.5f, 0.0f);
  volume.size = Vec3(kVolumeSide, kVolumeHeight, kVolumeSide);

  engine::GameObject& body = Part(world, "Cube0", block, m.body, roadMaterial, Vec3(0.0f));
  cube.Cube0 = body.GetComponent<engine::MeshRenderer>();
  cube.SPHERE = &Gate(world, "SPHERE", block, m.sphereGate, gateMaterial, SHAPE::SPHERE);
  cube.RECTANGLE = &Gate(world, "RECTANGLE", block, m.rectangleGate, gateMaterial, SHAPE::RECTANGLE);
  cube.TRIANGLE = &Gate(world, "TRIANGLE", block, m.triangleGate, gateMaterial, SHAPE::TRIANGLE);

  // Skid marks along the top's edges, one pair per direction of travel.
  const float edge = 0.5f - kBevel - 0.06f;
  // A mark is 0.02 thick, so its underside sits at 0.501, just clear of the top at 0.5; faces at
  // the same height would flicker. Sideways its centre is at 0.5 - 0.07 - 0.06 = 0.37 and its
  // outer side at 0.41, inside the bevel's start at 0.43.
  const float top = 0.5f + 0.011f;
  auto& t1 = Part(world, "trace1", block, m.trace, roadMaterial, Vec3(0.0f, top, edge));
  auto& t1b = Part(world, "trace1", block, m.trace, roadMaterial, Vec3(0.0f, top, -edge));
  auto& t2 = Part(world, "trace2", block, m.trace, roadMaterial, Vec3(edge, top, 0.0f));
  auto& t2b = Part(world, "trace2", block, m.trace, roadMaterial, Vec3(-edge, top, 0.0f));
  // The mark's mesh is long in x, so this pair takes a quarter turn to run along z, while the
  // trace1 pair is used as made.
  t2.SetLocalEulerAngles(Vec3(0.0f, 90.0f, 0.0f));
  t2b.SetLocalEulerAngles(Vec3(0.0f, 90.0f, 0.0f));
  cube.trace1 = {&t1, &t1b};
  cube.trace2 = {&t2, &t2b};
  return block;
}

GameManager::CubePrefab BlockPrefab(std::shared_ptr<engine::Material> roadMaterial) {
  // Made once per prefab, outside the function, so the three gates of every block it builds draw
  // with the same material object.
  auto gateMaterial = std::make_shared<engine::Material>("Gate", palettes::ShapeColors[0]);
  // The function owns its share of both materials, so they live as long as any copy of it does.
  return [roadMaterial = std::move(roadMaterial), gateMaterial](engine::World& world) -> engine::GameObject& {
    return BuildBlock(world, roadMaterial, gateMaterial);
  };
}

}  // namespace game
