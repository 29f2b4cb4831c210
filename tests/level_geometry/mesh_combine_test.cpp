/*
 * Tests merging a box builder, its child builders and its faces into one mesh with a sub-mesh per
 * material slot of the renderer. The tests set BuildMesh and run a frame, or call buildMesh
 * directly, after earlier frames have given the parts their meshes. Parts are grouped by material
 * name and hidden once merged. Geometry is compared as sorted world-space triangles or by index
 * counts, and log lines are counted where a class writes them during the merge.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "host/core/log.h"
#include "level_geometry/mesh_combine.h"
#include "tests/level_geometry/geometry_rig.h"
#include "tests/log_count.h"

namespace mesh_combine_test {
using namespace game;
using geometry_rig::material;
using geometry_rig::shown;
using host::Vec3;

using Triangle = std::array<Vec3, 3>;

// The triangles of one sub-mesh, placed by `m`, rounded so that the same
// world triangle reached through different matrices compares equal.
std::vector<Triangle> world_triangles(const host::Mesh& mesh, int sub, const host::Mat4& m) {
  auto round = [](Vec3 v) {
    // Rounds to a thousandth, so 1.99996 and 2.00004 both become 2; adding 0.f turns a negative
    // zero into a plain one.
    auto r = [](float x) { return std::round(x * 1000) / 1000 + 0.f; };
    return Vec3{r(v.x), r(v.y), r(v.z)};
  };
  std::vector<Triangle> out;
  const auto& t = mesh.triangles(sub);
  for (size_t i = 0; i + 2 < t.size(); i += 3) {
    Triangle tri;
    for (int k = 0; k < 3; ++k) tri[k] = round(m.multiply_point3x4(mesh.vertices()[t[i + k]]));
    // Start at the smallest corner, keeping the winding.
    auto less = [](Vec3 a, Vec3 b) { return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z); };
    // Rotation makes (b, c, a) equal to (a, b, c), while the flipped (a, c, b) stays different;
    // sorting the corners would hide a reversed winding.
    std::rotate(tri.begin(), std::min_element(tri.begin(), tri.end(), less), tri.end());
    out.push_back(tri);
  }
  return out;
}
// Compares corner by corner and returns false for equal triangles, as std::sort requires.
bool before(const Triangle& a, const Triangle& b) {
  for (int k = 0; k < 3; ++k)
    if (std::tie(a[k].x, a[k].y, a[k].z) != std::tie(b[k].x, b[k].y, b[k].z))
      return std::tie(a[k].x, a[k].y, a[k].z) < std::tie(b[k].x, b[k].y, b[k].z);
  return false;
}
std::vector<Triangle> sorted(std::vector<Triangle> v) {
  std::sort(v.begin(), v.end(), before);
  return v;
}

struct Merge : ::testing::Test {
  host::World world;

  // A child box builder of `size` at a local pose, its renderer showing `mat`.
  MeshMaker& part(MeshMaker& parent, const std::string& name, Vec3 size, Vec3 at,
                  std::shared_ptr<host::Material> mat) {
    MeshMaker& c = geometry_rig::box(world, name);
    c.transform().set_parent(&parent.transform(), false);
    c.transform().set_local_position(at);
    // The turn makes a merge that ignores a part's rotation fail the comparison.
    c.transform().set_local_euler_angles({0, 20, 0});
    c.Size = size;
    c.object().get<host::MeshRenderer>()->set_shared_material(std::move(mat));
    return c;
  }
  static std::vector<Triangle> world_of(const MeshMaker& m) {
    return world_triangles(*shown(m.object()), 0, m.transform().local_to_world());
  }
};

TEST_F(Merge, ChildrenOfTwoMaterialsGiveTwoSubMeshesOfTheirWorldTriangles) {
  auto m1 = material("M1"), m2 = material("M2"), m3 = material("M3");
  auto m1_copy = material("M1 (Instance)");
  MeshMaker& b = geometry_rig::box(world, "Room MeshMaker");
  b.transform().set_position({1, 2, 3});
  b.transform().set_euler_angles({0, 30, 0});
  b.transform().set_local_scale({2, 1, 1});
  b.object().get<host::MeshRenderer>()->set_shared_materials({m1, m2});
  MeshMaker& a = part(b, "A", {1, 2, 1}, {2, 0, 0}, m1);
  MeshMaker& c = part(b, "C", {3, 1, 1}, {0, 3, 0}, m2);
  // No slot holds M3, so D adds no triangles, yet it is hidden with the rest.
  MeshMaker& d = part(b, "D", {1, 1, 1}, {0, 0, 4}, m3);
  // E joins the M1 slot although its material is another object, because "(Instance)" is dropped
  // from the name.
  MeshMaker& e = part(b, "E", {1, 1, 5}, {-2, 0, 0}, m1_copy);
  world.frame(0.02f);
  // Set again so that the two slots are in place for the merge whatever the frame did to the
  // renderer's list.
  b.object().get<host::MeshRenderer>()->set_shared_materials({m1, m2});

  // Gathered before the merge, which puts the merged mesh in place of b's own. The box of b counts
  // toward sub-mesh 0, the slot of its first material.
  std::vector<Triangle> want0 = world_of(b), want1 = world_of(c);
  for (const MeshMaker* p : {&a, &e}) {
    auto t = world_of(*p);
    want0.insert(want0.end(), t.begin(), t.end());
  }
  b.BuildMesh = true;
  world.frame(0.02f);
  EXPECT_FALSE(b.BuildMesh);
  EXPECT_TRUE(b.isBuilt);
  auto merged = shown(b.object());
  ASSERT_TRUE(merged);
  ASSERT_EQ(merged->sub_mesh_count(), 2);
  // Merged vertices are in b's local space, so its matrix alone brings them back to the world,
  // scale included.
  const host::Mat4 to_world = b.transform().local_to_world();
  EXPECT_EQ(sorted(world_triangles(*merged, 0, to_world)), sorted(want0));
  EXPECT_EQ(sorted(world_triangles(*merged, 1, to_world)), sorted(want1));
  EXPECT_EQ(b.object().get<host::MeshCollider>()->mesh, merged);
  EXPECT_TRUE(b.object().active_self());
  for (const MeshMaker* p : {&a, &c, &d, &e}) EXPECT_FALSE(p->object().active_self()) << p->object().name;

  // Merging again, by the command or the call, changes nothing.
  const auto vertices = merged->vertices();
  // auto makes copies here, so a second merge that altered the same mesh in place would show up;
  // the pointer check alone would miss it.
  const auto tris0 = merged->triangles(0), tris1 = merged->triangles(1);
  b.BuildMesh = true;
  world.run_frames(2, 0.02f);
  b.buildMesh();
  EXPECT_EQ(shown(b.object()), merged);
  EXPECT_EQ(merged->vertices(), vertices);
  EXPECT_EQ(merged->triangles(0), tris0);
  EXPECT_EQ(merged->triangles(1), tris1);
}

TEST_F(Merge, SlotsDecideTheGroups) {
  auto m1 = material("M1"), m2 = material("M2");
  // With slots M2, M1 the box's 12 triangles go to sub-mesh 0 and the child's 12 to sub-mesh 1.
  // With M1 twice, both meshes match both slots and are merged into each, 24 and 24.
  struct Case {
    const char* what;
    std::vector<std::shared_ptr<host::Material>> slots;
    std::vector<int> triangles_per_sub_mesh;  // of the box (12) and one child of M1 (12)
  } cases[] = {
      {"one slot", {m1}, {24}},
      {"a slot no part has stays empty", {m1, m2}, {24, 0}},
      {"the box's own mesh joins the slot of its first material", {m2, m1}, {12, 12}},
      {"the same material twice merges into both", {m1, m1}, {24, 24}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MeshMaker& b = geometry_rig::box(world);
    b.object().get<host::MeshRenderer>()->set_shared_materials(c.slots);
    part(b, "A", {1, 1, 1}, {3, 0, 0}, m1);
    world.frame(0.02f);
    b.object().get<host::MeshRenderer>()->set_shared_materials(c.slots);
    b.buildMesh();
    auto merged = shown(b.object());
    ASSERT_EQ(merged->sub_mesh_count(), static_cast<int>(c.triangles_per_sub_mesh.size()));
    // triangles() holds three vertex indices per triangle, hence the factor 3.
    for (size_t i = 0; i < c.triangles_per_sub_mesh.size(); ++i)
      EXPECT_EQ(static_cast<int>(merged->triangles(static_cast<int>(i)).size()), c.triangles_per_sub_mesh[i] * 3) << i;
    world.destroy_immediate(b.object());
  }
}

TEST_F(Merge, RendererWithoutMaterialMergesNothing) {
  // geometry_rig::box gives the renderer no material, so there is no slot to group by, and box and
  // child must stay as they were.
  MeshMaker& b = geometry_rig::box(world);
  MeshMaker& a = part(b, "A", {1, 1, 1}, {3, 0, 0}, material("M1"));
  world.frame(0.02f);
  auto before = shown(b.object());
  b.BuildMesh = true;
  world.frame(0.02f);
  EXPECT_EQ(test::errors(world.log(), "no material to merge by"), 1u);
  EXPECT_FALSE(b.isBuilt);
  EXPECT_EQ(shown(b.object()), before);
  EXPECT_TRUE(a.object().active_self());
}

TEST_F(Merge, FaceModeBoxMergesItsFacesPerFaceMaterial) {
  auto m1 = material("M1"), m2 = material("M2");
  MeshMaker& b = geometry_rig::box(world);
  b.MeshMode = false;
  b.FaceMode = true;
  b.object().get<host::MeshRenderer>()->set_shared_material(m1);
  world.run_frames(2, 0.02f);
  ASSERT_EQ(b.planes.size(), 6u);
  for (int f = 0; f < 6; ++f) b.planes[f]->setMaterial(f < 2 ? m1 : m2);
  // The faces' materials reach the box's renderer in this frame, listed once each in order of
  // first use: faces 0 and 1 give M1, the other four M2.
  world.frame(0.02f);
  EXPECT_EQ(b.object().get<host::MeshRenderer>()->shared_materials(),
            (std::vector<std::shared_ptr<host::Material>>{m1, m2}));
  b.BuildMesh = true;
  world.frame(0.02f);
  ASSERT_EQ(b.mats.size(), 6u);
  EXPECT_EQ(b.mats[0], m1);
  EXPECT_EQ(b.mats[5], m2);
  auto merged = shown(b.object());
  ASSERT_EQ(merged->sub_mesh_count(), 2);
  EXPECT_EQ(merged->triangles(0).size(), 2u * 6);
  EXPECT_EQ(merged->triangles(1).size(), 4u * 6);
  for (const auto& p : b.planes) EXPECT_FALSE(p->object().active_self());
}

TEST_F(Merge, HollowFaceModeBoxTakesItsShellFacesAndHidesTheShell) {
  auto m1 = material("M1");
  MeshMaker& b = geometry_rig::room(world, {4, 3, 5}, 0.5f);
  b.MeshMode = false;
  b.FaceMode = true;
  b.object().get<host::MeshRenderer>()->set_shared_material(m1);
  world.run_frames(2, 0.02f);
  for (const auto& p : b.planes) p->setMaterial(m1);
  world.frame(0.02f);  // the box's renderer takes the faces' material
  b.MakeHollow = true;
  world.run_frames(4, 0.02f);
  ASSERT_TRUE(b.meshmakerMesh);
  b.BuildMesh = true;
  world.frame(0.02f);
  auto merged = shown(b.object());
  ASSERT_EQ(merged->sub_mesh_count(), 1);
  // Two layers of 6 faces with 2 triangles each make 72 indices, which needs the shell's faces to
  // carry M1 too.
  EXPECT_EQ(merged->triangles(0).size(), 2u * 6 * 3 * 2);  // outer and inner faces
  EXPECT_FALSE(b.meshmakerMesh->object().active_self());
}

TEST_F(Merge, RightLogsEachFaceMaterialItGathersAndLeftNone) {
  for (bool is_right : {true, false}) {
    host::SceneObject& o = world.create_object(is_right ? "right(Clone)" : "left(Clone)");
    o.add<host::MeshHolder>();
    auto* r = o.add<host::MeshRenderer>();
    o.add<host::MeshCollider>();
    // The cast gives the conditional one result type, SideSlab*, since pointers to right and left
    // do not convert to each other.
    SideSlab* s = is_right ? static_cast<SideSlab*>(o.add<game::right>()) : o.add<game::left>();
    s->Renderer = r;
    s->Size = {4, 3, 5};
    s->Thickness = 0.5f;
    s->MeshMode = false;
    s->FaceMode = true;
    auto wall = material("Wall");
    r->set_shared_material(wall);
    world.run_frames(2, 0.02f);
    for (const auto& p : s->planes) p->setMaterial(wall);
    world.frame(0.02f);
    // Cleared so that the count below sees just the lines written from the merge on.
    world.log().clear();
    s->BuildMesh = true;
    world.frame(0.02f);
    EXPECT_TRUE(s->isBuilt);
    size_t lines = 0;
    for (const auto& e : world.log().entries()) lines += e.text == "Wall";
    EXPECT_EQ(lines, is_right ? 6u : 0u);
    EXPECT_EQ(shown(o)->triangles(0).size(), 36u);
  }
}

TEST_F(Merge, InnerShellMergesOnceWhenAskedAndLogsItsGroups) {
  host::SceneObject& o = world.create_object("MeshMakerInner(Clone)");
  o.add<host::MeshHolder>();
  auto* r = o.add<host::MeshRenderer>();
  o.add<host::MeshCollider>();
  auto* shell = o.add<MeshMakerInner>();
  shell->Size = {-2, -2, -2};
  auto m1 = material("M1");
  // The shell stands here without a box to fill planemats, so the test does it before the frames
  // that create the faces. The renderer's single M1 is the slot they join.
  shell->planemats.assign(6, m1);
  r->set_shared_material(m1);
  world.run_frames(3, 0.02f);
  world.log().clear();
  shell->BuildMesh = true;
  world.frame(0.02f);
  EXPECT_FALSE(shell->BuildMesh);
  auto merged = shown(o);
  ASSERT_EQ(merged->triangles(0).size(), 36u);
  size_t added = 0;
  for (const auto& e : world.log().entries()) added += e.text.starts_with("adding submesh: ");
  EXPECT_EQ(added, 6u);
  for (const auto& p : shell->planes) EXPECT_FALSE(p->object().active_self());
  shell->buildMesh();
  // The same mesh object is still shown, so the second call did not replace it.
  EXPECT_EQ(shown(o), merged);
}

TEST(MaterialNames, UniqueInOrderOfFirstOccurrenceAndInstanceCopiesMatch) {
  EXPECT_EQ(MeshMaker::getNumOfUniqueMaterialsFromArray({"s1", "s2", "s1", "s3", "s2"}),
            (std::vector<std::string>{"s1", "s2", "s3"}));
  auto copy = geometry_rig::material("Wall (Instance) (Instance)");
  // The suffix is stripped repeatedly, not just once, and a null material gets an empty key.
  EXPECT_EQ(material_key(copy.get()), "Wall");
  EXPECT_EQ(material_key(nullptr), "");
}

}  // namespace mesh_combine_test
