/*
 * Drives a box component frame by frame in a test world and checks the mesh, faces, materials and
 * collider it leaves behind. Tests set public fields on a MeshMaker, run a frame so that the
 * component can react, then read the result through the fixture's helpers. MeshMode puts a
 * 24-vertex mesh on the box itself, while FaceMode gives four vertices to each of six child faces.
 * Face f owns layout vertices 4f to 4f + 3, which is how faces are compared with build_box. Mesh
 * pointers and change stamps tell a replaced mesh from a rewritten one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/data/resources.h"
#include "host/data/template.h"
#include "host/physics/physics.h"
#include "host/render/material.h"
#include "host/scene/world.h"
#include "level_geometry/box_geometry.h"
#include "level_geometry/edit_mesh.h"
#include "level_geometry/mesh_maker.h"
#include "level_geometry/plane_mesh.h"

namespace mesh_maker_test {
using namespace game;
using host::Vec2;
using host::Vec3;

struct Boxes : ::testing::Test {
  host::World world;

  // The mesh components go on before the MeshMaker, so the box finds them there;
  // BoxWithoutItsComponentsAddsThemInMeshMode covers the other case. No frame runs here, so
  // callers can still change the fields before the first build.
  MeshMaker& box(const std::string& name = "MeshMaker(Clone)", host::Transform* parent = nullptr) {
    host::SceneObject& o = parent ? world.create_object(name, *parent) : world.create_object(name);
    o.add<host::MeshHolder>();
    o.add<host::MeshRenderer>();
    o.add<host::MeshCollider>();
    MeshMaker* m = o.add<MeshMaker>();
    m->meshmakerscript = m;
    return *m;
  }
  static std::shared_ptr<host::Mesh> shown(const MeshMaker& m) { return m.object().get<host::MeshHolder>()->shared_mesh(); }
  // Lists direct children only, in child order. Two results can be compared to see whether the
  // same objects are still there, and faces of a nested box are left out because they sit one
  // level deeper.
  static std::vector<host::SceneObject*> children(const MeshMaker& m) {
    std::vector<host::SceneObject*> out;
    for (host::Transform* t : m.transform().children()) out.push_back(&t->object());
    return out;
  }
  static std::shared_ptr<host::Mesh> face_mesh(const host::SceneObject& o) {
    auto* h = o.get<host::MeshHolder>();
    return h ? h->shared_mesh() : nullptr;
  }
  // The face template of the scenes: a face object with its components.
  std::shared_ptr<host::Template> face_template() {
    // The source object exists only to be captured. It is destroyed at once, so no stray face
    // stays in the world beside the ones a box makes from the template.
    host::SceneObject& f = world.create_object("PlaneMesh");
    f.add<host::MeshHolder>();
    f.add<host::MeshRenderer>();
    f.add<host::MeshCollider>();
    f.add<game::PlaneMesh>();
    auto t = host::Template::capture(f);
    world.destroy_immediate(f);
    return t.value();
  }
};

// The collider shares the very mesh that the filter shows.
void expect_same_shape(const std::shared_ptr<host::Mesh>& mesh, const host::MeshCollider& collider) {
  // A null mesh on both sides would compare equal, so null is ruled out first. On failure
  // ASSERT_TRUE leaves only this helper; the calling test runs on.
  ASSERT_TRUE(mesh);
  EXPECT_EQ(collider.mesh, mesh);
}

TEST_F(Boxes, NewBoxIsAUnitCubeSharedByItsFilterAndCollider) {
  MeshMaker& m = box();
  world.frame(0.02f);
  auto mesh = shown(m);
  ASSERT_TRUE(mesh);
  EXPECT_EQ(mesh, m.mesh);
  EXPECT_EQ(mesh->vertex_count(), 24);
  EXPECT_EQ(mesh->triangles(), box_triangles());
  EXPECT_EQ(mesh->normals(), box_normals());
  for (int v = 0; v < 24; ++v) {
    // Corner order within a face. It repeats for each of the six faces, so vertex 22 has 22 % 4 =
    // 2 and expects (0, 0).
    const Vec2 want[] = {{1, 1}, {0, 1}, {0, 0}, {1, 0}};
    EXPECT_EQ(mesh->uv()[v], want[v % 4]) << v;
  }
  EXPECT_EQ(mesh->bounds().size(), Vec3(1, 1, 1));
  expect_same_shape(mesh, *m.object().get<host::MeshCollider>());

  // The collider stands where the box is.
  host::RaycastHit hit;
  ASSERT_TRUE(world.service<host::Physics>().raycast({0.2f, 5, 0.1f}, Vec3::down(), 10, host::Physics::kAllLayers, &hit));
  EXPECT_NEAR(hit.point.y, 0.5f, 1e-4f);
  EXPECT_EQ(&hit.collider->object(), &m.object());
}

TEST_F(Boxes, BoxWithoutItsComponentsAddsThemInMeshMode) {
  host::SceneObject& o = world.create_object("MeshMaker");
  MeshMaker* m = o.add<MeshMaker>();
  m->Size = {2, 1, 3};
  world.frame(0.02f);
  ASSERT_TRUE(o.get<host::MeshHolder>());
  ASSERT_TRUE(o.get<host::MeshCollider>());
  ASSERT_TRUE(o.get<host::MeshRenderer>());
  EXPECT_EQ(shown(*m)->bounds().size(), Vec3(2, 1, 3));
  expect_same_shape(shown(*m), *o.get<host::MeshCollider>());
}

TEST_F(Boxes, SceneStartRenamesAfterTheMarkerWithOneIdentifier) {
  // The name is cut after its first MeshMaker and gets an underscore and the instance id. With id
  // 57, "Floor MeshMaker (old)" becomes "Floor MeshMaker_57". "MeshMaker_12_34" loses both old
  // numbers, so ids do not pile up over repeated starts.
  struct Case {
    const char* before;
    const char* prefix;  // then the component's identifier
  } cases[] = {
      {"MeshMaker(Clone)", "MeshMaker_"},
      {"Floor MeshMaker (old)", "Floor MeshMaker_"},
      {"MeshMaker_12_34", "MeshMaker_"},  // an earlier start's identifier goes
      {"MeshMakerMeshMaker", "MeshMaker_"},
  };
  for (const auto& c : cases) {
    MeshMaker& m = box(c.before);
    world.frame(0.02f);
    EXPECT_EQ(m.object().name, c.prefix + std::to_string(m.instance_id())) << c.before;
  }
  MeshMaker& plain = box("Crate");
  world.frame(0.02f);
  EXPECT_EQ(plain.object().name, "Crate");  // no marker: the name stays
}

// What a status flag stored with the scene stops, at scene start and after.
TEST_F(Boxes, StatusFlagsStopTheBuildAsTheirTableSays) {
  // The member pointer names the flag to raise and is null for the row that raises none. isHollow
  // and isCarvedAndReBuilt let the first build through but stop later ones; isBuilt and
  // isBuiltVertMesh stop both, so the stored mesh stays.
  struct Case {
    const char* flag;
    bool MeshMaker::*member;
    bool builds_at_start;
    bool rebuilds;
  } cases[] = {
      {"none", nullptr, true, true},
      {"isHollow", &MeshMaker::isHollow, true, false},
      {"isBuilt", &MeshMaker::isBuilt, false, false},
      {"isBuiltVertMesh", &MeshMaker::isBuiltVertMesh, false, false},
      {"isCarvedAndReBuilt", &MeshMaker::isCarvedAndReBuilt, true, false},
  };
  for (const auto& c : cases) {
    MeshMaker& m = box();
    // A merged mesh stored with the scene, of three vertices.
    auto merged = std::make_shared<host::Mesh>("merged");
    merged->set_vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    merged->set_triangles({0, 1, 2});
    m.object().get<host::MeshHolder>()->set_mesh(merged);
    if (c.member) m.*c.member = true;
    world.frame(0.02f);
    EXPECT_EQ(shown(m)->vertex_count(), c.builds_at_start ? 24 : 3) << c.flag;
    if (!c.builds_at_start) {
      EXPECT_EQ(shown(m), merged) << c.flag;
    }
    const auto before = shown(m)->vertices();
    m.Size = {4, 4, 4};
    world.run_frames(3, 0.02f);
    EXPECT_EQ(shown(m)->vertices() != before, c.rebuilds) << c.flag;
    // Neither starting mesh measures 4 by 4 by 4: the built cube is 1 by 1 by 1 and the merged
    // triangle is flat in z. The bounds can match Size only after a rebuild.
    EXPECT_EQ(shown(m)->bounds().size() == Vec3(4, 4, 4), c.rebuilds) << c.flag;
    world.destroy_immediate(m.object());
  }
}

TEST_F(Boxes, UnchangedBoxLeavesItsMeshAndCollisionShapeAlone) {
  MeshMaker& m = box();
  world.frame(0.02f);
  auto& physics = world.service<host::Physics>();
  // Synced before both readings of the counter, so the two are taken at the same point of the
  // physics work and differ only by what the five frames caused.
  physics.sync_transforms();
  const auto stamp = shown(m)->change_stamp();
  const int builds = physics.stats().shape_builds;
  world.run_frames(5, 0.02f);
  physics.sync_transforms();
  EXPECT_EQ(shown(m)->change_stamp(), stamp);
  EXPECT_EQ(physics.stats().shape_builds, builds);
  m.top_UV = {2, 2};
  world.frame(0.02f);
  EXPECT_NE(shown(m)->change_stamp(), stamp);
  // Vertex 20 is the first of face 5, the top, as 5 * 4 = 20. Its plain coordinate (1, 1) scaled
  // by top_UV gives (2, 2).
  EXPECT_EQ(shown(m)->uv()[20], Vec2(2, 2));
}

TEST_F(Boxes, FaceModeMakesSixFacesFromTheTemplateAndKeepsThem) {
  MeshMaker& m = box();
  m.PlaneMesh = face_template();
  m.MeshMode = false;
  m.FaceMode = true;
  m.Size = {2, 1, 3};
  m.transform().set_position({5, 0, 0});
  world.frame(0.02f);
  auto faces = children(m);
  ASSERT_EQ(faces.size(), 6u);
  ASSERT_EQ(m.planes.size(), 6u);
  ASSERT_EQ(m.planemeshGameObject.size(), 6u);
  world.frame(0.02f);  // the faces start and fill
  const auto layout = build_box(Vec3{2, 1, 3}, m);
  for (int f = 0; f < 6; ++f) {
    EXPECT_EQ(faces[f]->name, "PlaneMesh(Clone)");
    EXPECT_EQ(m.planes[f].get(), faces[f]->get<game::PlaneMesh>());
    EXPECT_EQ(faces[f]->transform().position(), Vec3(5, 0, 0));
    auto mesh = face_mesh(*faces[f]);
    ASSERT_TRUE(mesh) << f;
    ASSERT_EQ(mesh->vertex_count(), 4) << f;
    // Indices restart at 0 in each quad because each face has its own mesh. The two triangles
    // share the edge from 1 to 3. For the top, f = 5, vertices 0 to 3 must equal layout vertices
    // 20 to 23.
    EXPECT_EQ(mesh->triangles(), (std::vector<int>{3, 1, 0, 3, 2, 1}));
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(mesh->vertices()[i], layout.vertices[4 * f + i]) << f;
      EXPECT_EQ(mesh->uv()[i], layout.uvs[4 * f + i]) << f;
    }
    expect_same_shape(mesh, *faces[f]->get<host::MeshCollider>());
  }
  // Every face has a mesh of its own.
  for (int f = 1; f < 6; ++f) EXPECT_NE(face_mesh(*faces[f]), face_mesh(*faces[0]));
  // The box itself shows nothing; later frames reuse the same faces.
  EXPECT_FALSE(shown(m));
  world.run_frames(3, 0.02f);
  EXPECT_EQ(children(m), faces);
}

TEST_F(Boxes, FaceModeWithoutTemplateMakesBareFaces) {
  MeshMaker& m = box();
  m.MeshMode = false;
  m.FaceMode = true;
  world.run_frames(2, 0.02f);
  auto faces = children(m);
  ASSERT_EQ(faces.size(), 6u);
  EXPECT_EQ(faces[0]->name, "PlaneMesh_bottom");
  EXPECT_EQ(faces[5]->name, "PlaneMesh_top");
  for (auto* f : faces) {
    ASSERT_TRUE(face_mesh(*f));
    EXPECT_EQ(face_mesh(*f)->vertex_count(), 4);
    EXPECT_EQ(f->get<host::MeshCollider>()->mesh, face_mesh(*f));
  }
}

// A seventh face would index past the layout's 24 vertices; a nested box's
// faces belong to that box and are neither taken nor destroyed.
TEST_F(Boxes, FaceModeUsesOnlyItsOwnFirstSixFaces) {
  MeshMaker& m = box();
  m.MeshMode = false;
  m.FaceMode = true;
  std::vector<host::SceneObject*> own;
  for (int i = 0; i < 7; ++i) {
    own.push_back(&world.create_object("face" + std::to_string(i), m.transform()));
    own.back()->add<game::PlaneMesh>();
  }
  // The inner box is a child of the outer one, so its faces are grandchildren of m. A search by
  // the outer box through all descendants would collect them as well.
  MeshMaker& inner = box("Inner MeshMaker", &m.transform());
  inner.MeshMode = false;
  inner.FaceMode = true;
  inner.Size = {0.5f, 0.5f, 0.5f};
  world.run_frames(3, 0.02f);
  // All seven are listed, but just the first six get vertices: the seventh would need layout
  // vertices 24 to 27, which do not exist. It still has a mesh, an empty one.
  ASSERT_EQ(m.planes.size(), 7u);
  const auto layout = build_box(Vec3::one(), m);
  for (int f = 0; f < 6; ++f) EXPECT_EQ(face_mesh(*own[f])->vertices()[0], layout.vertices[4 * f]);
  EXPECT_EQ(face_mesh(*own[6])->vertex_count(), 0);
  EXPECT_EQ(m.planemeshGameObject.size(), 0u);  // found, not made

  ASSERT_EQ(inner.planes.size(), 6u);
  const auto small = build_box(Vec3{0.5f, 0.5f, 0.5f}, inner);
  for (int f = 0; f < 6; ++f) EXPECT_EQ(face_mesh(inner.planes[f]->object())->vertices()[1], small.vertices[4 * f + 1]);

  // Back to MeshMode: the outer box destroys its own faces only.
  m.FaceMode = false;
  m.MeshMode = true;
  world.frame(0.02f);
  // All seven own faces are gone, including the one that got no vertices, and the nested box is
  // the one child left. Its faces are checked through the entries in planes, which test false once
  // their object is destroyed.
  EXPECT_EQ(children(m), std::vector<host::SceneObject*>{&inner.object()});
  EXPECT_EQ(inner.planes.size(), 6u);
  for (const auto& p : inner.planes) EXPECT_TRUE(p);
  EXPECT_EQ(shown(m)->vertex_count(), 24);
}

TEST_F(Boxes, ModeSwitchesNeverWriteTheResourceMesh) {
  auto none = host::resources().load("none", "mesh");
  ASSERT_TRUE(none) << none.error();
  auto none_mesh = std::dynamic_pointer_cast<host::Mesh>(none.value());
  ASSERT_TRUE(none_mesh);
  const auto none_stamp = none_mesh->change_stamp();

  MeshMaker& m = box();
  world.frame(0.02f);
  auto* collider = m.object().get<host::MeshCollider>();
  const auto shape = collider->mesh;
  m.MeshMode = false;
  m.FaceMode = true;
  world.run_frames(3, 0.02f);
  // In FaceMode alone the box points its mesh at the shared resource itself, not at a copy. The
  // next build must therefore take a new mesh first, or other users of the resource would see this
  // box's vertices.
  EXPECT_EQ(m.mesh, none_mesh);
  EXPECT_FALSE(shown(m));  // the filter was emptied
  EXPECT_EQ(collider->mesh, shape);  // the collider keeps what it had
  EXPECT_EQ(collider->mesh->vertex_count(), 24);
  EXPECT_EQ(children(m).size(), 6u);
  EXPECT_EQ(none_mesh->vertex_count(), 0);
  EXPECT_EQ(none_mesh->change_stamp(), none_stamp);

  m.FaceMode = false;
  m.MeshMode = true;
  world.frame(0.02f);
  EXPECT_TRUE(children(m).empty());
  ASSERT_TRUE(shown(m));
  EXPECT_NE(shown(m), none_mesh);
  EXPECT_EQ(shown(m)->vertex_count(), 24);
  EXPECT_EQ(none_mesh->change_stamp(), none_stamp);
}

TEST_F(Boxes, BothModesKeepTheFacesAndTheOwnMesh) {
  MeshMaker& m = box();
  // MeshMode is on by default and stays on, so the box and its faces are built side by side. The
  // clean-up of either mode must not run here: it would empty the filter or destroy the faces.
  m.FaceMode = true;
  world.run_frames(2, 0.02f);
  const auto faces = children(m);
  ASSERT_EQ(faces.size(), 6u);
  const auto mesh = shown(m);
  ASSERT_TRUE(mesh);
  world.run_frames(3, 0.02f);
  EXPECT_EQ(children(m), faces);
  EXPECT_EQ(shown(m), mesh);
  EXPECT_EQ(mesh->vertex_count(), 24);
  for (auto* f : faces) EXPECT_EQ(face_mesh(*f)->vertex_count(), 4);
}

TEST_F(Boxes, FacesDestroyedElsewhereAreNotUsed) {
  MeshMaker& m = box();
  m.MeshMode = false;
  m.FaceMode = true;
  world.run_frames(2, 0.02f);
  auto faces = children(m);
  ASSERT_EQ(faces.size(), 6u);
  world.destroy_immediate(*faces[2]);
  // An entry in planes tests false once its face is destroyed, so the slot can be checked without
  // reading the dead object. The box then searches again and settles for five faces; it makes no
  // replacement for the lost one.
  EXPECT_FALSE(m.planes[2]);
  world.run_frames(2, 0.02f);  // the box finds the five left
  EXPECT_EQ(m.planes.size(), 5u);
  EXPECT_EQ(children(m).size(), 5u);
}

TEST_F(Boxes, FaceMaterialsAreListedOnTheBoxRendererInFaceOrder) {
  auto a = std::make_shared<host::Material>();
  auto b = std::make_shared<host::Material>();
  for (bool renderer_had_one : {true, false}) {
    MeshMaker& m = box();
    m.MeshMode = false;
    m.FaceMode = true;
    // The renderer from box() starts without a material. The first pass gives it one, and that
    // alone decides whether the box fills the list.
    auto* r = m.object().get<host::MeshRenderer>();
    if (renderer_had_one) r->set_shared_material(std::make_shared<host::Material>());
    world.run_frames(2, 0.02f);
    ASSERT_EQ(m.planes.size(), 6u);
    // Faces 1 and 4 use a, the other four use b. The list holds each material once, in order of
    // first use: face 0 brings b, face 1 brings a, and the rest add nothing, which gives {b, a}.
    for (int f = 0; f < 6; ++f) m.planes[f]->setMaterial(f == 1 || f == 4 ? a : b);
    world.run_frames(2, 0.02f);
    // A renderer that held none keeps its empty list in later frames too.
    const std::vector<std::shared_ptr<host::Material>> want =
        renderer_had_one ? std::vector<std::shared_ptr<host::Material>>{b, a} : std::vector<std::shared_ptr<host::Material>>{};
    EXPECT_EQ(r->shared_materials(), want) << renderer_had_one;
    world.destroy_immediate(m.object());
  }
}

TEST_F(Boxes, VertexHandlesGiveTheCornersAndTheFreezeStopsTheBox) {
  MeshMaker& m = box();
  m.Size = {2, 1, 3};
  // These corners belong to a unit cube with corner 5 pulled out to (1, 2, 1), while Size is 2 by
  // 1 by 3. The two sources give different shapes, so the result shows which one the box used.
  BoxCorners corners = box_corners(Vec3::one());
  corners[5] = {1, 2, 1};
  // A corner's handle carrying a companion, as EditMesh makes them: both
  // vertices follow the first handle.
  host::SceneObject& handle = world.create_object("front_vertex_16", m.transform());
  handle.tag = "editMesh";
  handle.add<EditMeshGizmo>()->vertindex = 9;
  handle.transform().set_local_position(corners[5]);
  host::SceneObject& companion = world.create_object("right_vertex_17", handle.transform());
  companion.tag = "editMesh";
  companion.add<EditMeshGizmo>()->vertindex = 16;
  auto* edit = m.object().add<EditMesh>();
  edit->verts = box_vertices(corners);
  world.frame(0.02f);
  EXPECT_TRUE(m.EditVerticesMode);
  EXPECT_EQ(m.editmesh.get(), edit);
  ASSERT_EQ(m.verthandles.size(), 2u);
  EXPECT_EQ(m.verthandles[0].get(), &handle);
  EXPECT_EQ(m.vertice[5], Vec3(1, 2, 1));
  for (int v : groupvertindices[5]) EXPECT_EQ(shown(m)->vertices()[v], Vec3(1, 2, 1));
  EXPECT_EQ(shown(m)->vertices()[0], corners[0]);
  EXPECT_EQ(shown(m)->uv()[8], Vec2(2, 1));  // UVs still follow Size

  // Too few vertices to read the corners from: Size gives them.
  edit->verts.resize(10);
  world.frame(0.02f);
  EXPECT_EQ(shown(m)->bounds().size(), Vec3(2, 1, 3));
  edit->verts = box_vertices(corners);
  world.frame(0.02f);

  // In this mode the build command freezes the edited shape. It raises isBuiltVertMesh, which
  // stops later rebuilds, so the new Size of 5 leaves the vertices as they are.
  m.isMeshVertHandlerMode = true;
  m.BuildMesh = true;
  world.frame(0.02f);
  EXPECT_FALSE(m.BuildMesh);
  EXPECT_TRUE(m.isBuiltVertMesh);
  EXPECT_FALSE(m.object().get<EditMesh>());  // it removed itself and the handles
  const auto frozen = shown(m)->vertices();
  m.Size = {5, 5, 5};
  world.run_frames(2, 0.02f);
  EXPECT_EQ(shown(m)->vertices(), frozen);

  // Without handles the corners come from Size again.
  MeshMaker& other = box();
  // This EditMesh has a full vertex list but no handle objects under the box. The list alone does
  // not switch on EditVerticesMode, so vertice[5] keeps its zero value.
  other.object().add<EditMesh>()->verts = box_vertices(corners);
  world.frame(0.02f);
  EXPECT_FALSE(other.EditVerticesMode);
  // The box read no corner from the EditMesh (which, with no handle to
  // follow, only hands its own vertex list on to the mesh).
  EXPECT_EQ(other.vertice[5], Vec3(0, 0, 0));
}

TEST_F(Boxes, CommandsAreClearedInTheFrameThatServesThem) {
  MeshMaker& m = box();
  world.frame(0.02f);
  // Both commands are one-shot: the frame that reads them resets them even when nothing comes of
  // them. This box was given no wall templates and both status flags stay down, so it goes on
  // following Size.
  m.MakeHollow = true;
  m.BuildMesh = true;
  world.frame(0.02f);
  EXPECT_FALSE(m.MakeHollow);
  EXPECT_FALSE(m.BuildMesh);
  EXPECT_FALSE(m.isHollow);
  EXPECT_FALSE(m.isBuilt);
  m.Size = {3, 3, 3};
  world.frame(0.02f);
  EXPECT_EQ(shown(m)->bounds().size(), Vec3(3, 3, 3));
}

TEST_F(Boxes, FaceWithoutVerticesKeepsAnEmptyMesh) {
  host::SceneObject& o = world.create_object("face");
  auto* p = o.add<game::PlaneMesh>();
  world.run_frames(2, 0.02f);
  ASSERT_TRUE(o.get<host::MeshHolder>());
  ASSERT_TRUE(o.get<host::MeshRenderer>());
  ASSERT_TRUE(o.get<host::MeshCollider>());
  ASSERT_TRUE(p->mesh);
  EXPECT_EQ(p->mesh->vertex_count(), 0);
  EXPECT_EQ(o.get<host::MeshCollider>()->mesh, p->mesh);
  // Handed a quad, it shows it; handed nothing again, it empties.
  const auto quad = face_quad(build_box(Vec3::one(), FaceUVSettings{}), kTop);
  p->setVertices(quad.vertices);
  p->setNormals(quad.normals);
  p->setUVs(quad.uvs);
  p->setTriangles(quad.triangles);
  world.frame(0.02f);
  EXPECT_EQ(p->mesh->vertex_count(), 4);
  EXPECT_EQ(p->mesh->normals()[0], Vec3::up());
  // Only the vertices are cleared; normals, UVs and indices were last set for four. An empty
  // vertex list has to empty the whole mesh, as an index such as 3 would otherwise point past its
  // end.
  p->setVertices({});
  world.frame(0.02f);
  EXPECT_EQ(p->mesh->vertex_count(), 0);
}

// A template face whose filter holds a mesh shares it with every instance;
// each face must fill a mesh of its own and leave the shared one alone.
TEST_F(Boxes, SharedTemplateMeshIsNeverWritten) {
  auto shared = std::make_shared<host::Mesh>("quad");
  shared->set_vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  shared->set_triangles({0, 1, 2});
  const auto stamp = shared->change_stamp();
  host::SceneObject& f = world.create_object("PlaneMesh");
  f.add<host::MeshHolder>()->set_shared_mesh(shared);
  f.add<game::PlaneMesh>();
  auto tmpl = host::Template::capture(f).value();
  world.destroy_immediate(f);

  MeshMaker& m = box();
  m.PlaneMesh = tmpl;
  m.MeshMode = false;
  m.FaceMode = true;
  world.run_frames(3, 0.02f);
  EXPECT_EQ(shared->change_stamp(), stamp);
  EXPECT_EQ(shared->vertex_count(), 3);
  const auto layout = build_box(Vec3::one(), m);
  // Vertex 3 is the last of each quad; for face 2 it is layout vertex 4 * 2 + 3 = 11. The shared
  // triangle has just three vertices, so index 3 exists only in a mesh that the face filled
  // itself.
  for (int i = 0; i < 6; ++i) {
    auto mesh = face_mesh(m.planes[i]->object());
    EXPECT_NE(mesh, shared);
    EXPECT_EQ(mesh->vertices()[3], layout.vertices[4 * i + 3]);
  }
}

TEST_F(Boxes, BoxesBuildWhileTheLevelIsEdited) {
  // Editor mode goes on before the boxes exist, so their first build already happens in it. The
  // changed Size at the end must also be followed without play being started.
  world.set_editor_mode(true);
  MeshMaker& m = box();
  MeshMaker& faces = box();
  faces.MeshMode = false;
  faces.FaceMode = true;
  world.run_frames(2, 0.02f);
  EXPECT_EQ(shown(m)->vertex_count(), 24);
  ASSERT_EQ(children(faces).size(), 6u);
  EXPECT_EQ(face_mesh(*children(faces)[0])->vertex_count(), 4);
  m.Size = {1, 2, 1};
  world.frame(0.02f);
  EXPECT_EQ(shown(m)->bounds().size(), Vec3(1, 2, 1));
}

}  // namespace mesh_maker_test
