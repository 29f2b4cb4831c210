/*
 * Exercises the host's physics service against small hand-built scenes: ray and sphere queries,
 * collider bounds, mesh colliders, contact callbacks and simulated bodies. Tests place objects
 * through the fixture's helpers, then either query at once or run frames of 0.02 s, each of which
 * makes one physics step, and compare poses or the strings a `ContactLog` gathered. Queries pick
 * up transform changes and `set_` calls without a frame, while a plain field such as a collider's
 * size or an object's layer waits for the next sync. Expected distances and event lists are worked
 * out by hand from the positions and sizes in each test, so changing a scene means working them
 * out again. Loops that need a clean start per case build their own `World` instead of using the
 * fixture's.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "host/data/scene_file.h"
#include "host/physics/physics.h"
#include "host/scene/world.h"

namespace physics_test {
using namespace host;

// Writes every contact callback it gets as "<event> <other object's name>".
class ContactLog : public Component {
  HOST_TYPE(ContactLog)
 public:
  // Names are copied into strings during the callback, so the log stays readable after the other
  // object is destroyed. Order is the order of arrival, and whole lists are compared, so one
  // surplus or missing callback fails a test.
  std::vector<std::string> events;
  std::vector<Collision> hits;  // copies of the collision enters
  void on_volume_enter(Collider& o) override { events.push_back("enter " + o.object().name); }
  void on_volume_stay(Collider& o) override { events.push_back("stay " + o.object().name); }
  void on_volume_exit(Collider& o) override { events.push_back("exit " + o.object().name); }
  void on_collision_enter(const Collision& c) override {
    events.push_back("hit " + c.object().name);
    hits.push_back(c);
  }
  void on_collision_stay(const Collision& c) override { events.push_back("touch " + c.object().name); }
  void on_collision_exit(const Collision& c) override { events.push_back("part " + c.object().name); }
  // Exact match on the whole string: "hit floor" does not count "touch floor". Zero means the
  // event never came.
  int count(const std::string& e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }
};
// The scene file test names this type in its JSON as "ContactLog", so the spelling there has to
// match the one here.
HOST_REGISTER(ContactLog, Component) {}

// A cube of half size 1 around the origin, 8 vertices and 12 triangles.
std::vector<Vec3> cube_vertices(float h = 1) {
  // Indices 0 to 3 lie on the -z face and 4 to 7 on the +z face. The index list in
  // `cube_triangles` depends on this order, and so does the bad-vertex test, which spoils vertex 6
  // because it is on the far face.
  return {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h}, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}};
}
// Two triangles per face, wound so that (b - a) x (c - a) points out of the cube; 0, 2, 1 gives
// -z, for example. The ray table relies on the facing: a ray that starts inside the mesh is
// expected to miss.
std::vector<int> cube_triangles() {
  return {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4, 3, 6, 2, 3, 7, 6, 0, 4, 7, 0, 7, 3, 1, 2, 6, 1, 6, 5};
}

// Base of the tests here. GoogleTest builds a new fixture for each test, so layers, query settings
// and log lines do not leak from one to the next.
struct PhysicsTest : ::testing::Test {
  World world;
  // Initialised from `world`, so it has to stay declared after it.
  Physics& physics = world.service<Physics>();

  // The returned reference belongs to the world. The position is set before the caller adds
  // components, so a collider starts out where the test wants it.
  SceneObject& object(const std::string& name, Vec3 pos, int layer = 0) {
    SceneObject& o = world.create_object(name);
    o.transform().set_position(pos);
    o.layer = layer;
    return o;
  }
  // Adds no rigidbody, so the collider is static unless the caller adds one. Size and trigger flag
  // are written as plain fields, which is enough here because no step or query has run since the
  // collider was added.
  BoxCollider* box(const std::string& name, Vec3 pos, Vec3 size, int layer = 0, bool trigger = false) {
    auto* c = object(name, pos, layer).add<BoxCollider>();
    c->size = size;
    c->is_trigger = trigger;
    return c;
  }
  // Call it after or before adding colliders; tests do both. A kinematic body stays where its
  // transform puts it, which lets contact tests place it exactly.
  Rigidbody* body(SceneObject& o, bool kinematic = false, bool gravity = true) {
    auto* rb = o.add<Rigidbody>();
    rb->is_kinematic = kinematic;
    rb->use_gravity = gravity;
    return rb;
  }
  // 0.02 s is one physics step, so `n` is also the number of steps, and tests count stays by it.
  void frames(int n) {
    for (int i = 0; i < n; ++i) world.frame(0.02f);
  }
};

// ---------------------------------------------------------------- ray casts

struct RayScene : PhysicsTest {
  // Along +z at height 1 the near faces are at 2.5 (volume), 5.5 (wall) and 8.5 (ball). Rock, pole
  // and tilted box stand well to the sides, so the rays along z do not meet them.
  void SetUp() override {
    box("floor", {0, -0.5f, 0}, {40, 1, 40});
    // Layers 8 and 9 set the wall and the ball apart, so a mask can drop or pick one of them.
    box("wall", {0, 1, 6}, {4, 4, 1}, 8);
    box("volume", {0, 1, 3}, {2, 2, 1}, 0, true);
    SceneObject& ball = object("ball", {0, 1, 9}, 9);
    ball.add<SphereCollider>()->radius = 0.5f;
    ball_body = body(ball, true);
    SceneObject& rock = object("rock", {10, 1, 0});
    // Half size 1 around x = 10, so the side facing the origin is at x = 9.
    rock.add<MeshCollider>()->set_mesh(cube_vertices(), cube_triangles());
    SceneObject& pole = object("pole", {-10, 1.5f, 0});
    auto* cap = pole.add<CapsuleCollider>();
    cap->radius = 0.5f;
    cap->height = 3;
    // Turned 30 degrees about z. A vertical line through its centre leaves the half-unit-thick
    // upper half after 0.5 / cos 30, about 0.577, so a ray from height 5 travels about 4.423.
    BoxCollider* tilted = box("tilted", {20, 0, 0}, {4, 1, 4});
    tilted->transform().set_euler_angles({0, 0, 30});
  }
  Rigidbody* ball_body = nullptr;
};

TEST_F(RayScene, RaycastTable) {
  const float nan = std::nanf("");
  const uint32_t all = Physics::kAllLayers;
  // Up vector turned by the same angles as the tilted box, which is the normal of its top face.
  const Vec3 tilted_up = Quat::euler(0, 0, 30) * Vec3::up();
  struct Case {
    const char* what;
    // `dir` need not have unit length: {0, 0, 5} must still give distances in world units, 2.5 to
    // the volume and not 0.5.
    Vec3 origin, dir;
    // The wall's face is at 5.5, so a limit of 5.0 misses and 5.6 hits. A negative limit is a
    // miss, not an unlimited ray.
    float max;
    // One bit per layer: ~(1u << 8) leaves out the wall, so the ray goes on to the ball at 8.5.
    uint32_t mask;
    bool triggers;
    // A collider the ray starts in is not reported. From the wall's centre at z = 6, forward gives
    // the ball at 8.5 - 6 = 2.5, and back gives the volume's far face at 3.5, again 2.5 away.
    const char* expect;  // object name, or "" for a miss
    float distance;
    Vec3 normal;
  } cases[] = {
      {"trigger volume first", {0, 1, 0}, {0, 0, 5}, Physics::kInfinity, all, true, "volume", 2.5f, {0, 0, -1}},
      {"triggers off: the wall", {0, 1, 0}, {0, 0, 5}, Physics::kInfinity, all, false, "wall", 5.5f, {0, 0, -1}},
      {"mask without the wall layer", {0, 1, 0}, {0, 0, 1}, Physics::kInfinity, ~(1u << 8), false, "ball", 8.5f, {0, 0, -1}},
      {"mask of the movable layer only", {0, 1, 0}, {0, 0, 1}, Physics::kInfinity, 1u << 9, true, "ball", 8.5f, {0, 0, -1}},
      {"too short", {0, 1, 0}, {0, 0, 1}, 5.0f, all, false, "", 0, {}},
      {"just long enough", {0, 1, 0}, {0, 0, 1}, 5.6f, all, false, "wall", 5.5f, {0, 0, -1}},
      {"inside the wall, forward", {0, 1, 6}, {0, 0, 1}, Physics::kInfinity, all, false, "ball", 2.5f, {0, 0, -1}},
      {"inside the wall, back", {0, 1, 6}, {0, 0, -1}, Physics::kInfinity, all, true, "volume", 2.5f, {0, 0, 1}},
      {"inside the volume", {0, 1, 3}, {0, 0, 1}, Physics::kInfinity, all, true, "wall", 2.5f, {0, 0, -1}},
      {"down to the floor", {0, 5, 0}, {0, -3, 0}, Physics::kInfinity, all, true, "floor", 5, {0, 1, 0}},
      {"mesh from outside", {5, 1, 0}, {1, 0, 0}, Physics::kInfinity, all, true, "rock", 4, {-1, 0, 0}},
      {"inside the mesh", {10, 1, 0}, {0, 0, 1}, Physics::kInfinity, all, true, "", 0, {}},
      {"capsule side", {-5, 1.5f, 0}, {-1, 0, 0}, Physics::kInfinity, all, true, "pole", 4.5f, {1, 0, 0}},
      {"capsule cap", {-10, 10, 0}, {0, -1, 0}, Physics::kInfinity, all, true, "pole", 7, {0, 1, 0}},
      {"inside the capsule", {-10, 1, 0}, {0, 0, 1}, Physics::kInfinity, all, true, "", 0, {}},
      {"rotated box", {20, 5, 0}, {0, -1, 0}, Physics::kInfinity, all, true, "tilted", 5 - 0.5f / std::cos(30 * kDeg2Rad), tilted_up},
      {"zero direction", {0, 1, 0}, {0, 0, 0}, Physics::kInfinity, all, true, "", 0, {}},
      {"negative length", {0, 1, 0}, {0, 0, 1}, -1.0f, all, true, "", 0, {}},
      {"not a number", {nan, 1, 0}, {0, 0, 1}, Physics::kInfinity, all, true, "", 0, {}},
  };
  for (const Case& c : cases) {
    // The setting stays on the service between calls, so each row sets it rather than inheriting
    // the last row's.
    physics.set_queries_hit_triggers(c.triggers);
    RaycastHit hit;
    // A stale value, so that the zero expected after a miss shows that the call itself cleared the
    // result.
    hit.distance = 123;
    bool got = physics.raycast(c.origin, c.dir, c.max, c.mask, &hit);
    std::string expect = c.expect;
    EXPECT_EQ(got, !expect.empty()) << c.what;
    if (!got) {
      EXPECT_FALSE(hit.collider) << c.what;  // reset on a miss
      EXPECT_EQ(hit.distance, 0) << c.what;
      continue;
    }
    // An assert, since the next lines dereference the collider. It leaves the whole test, so the
    // remaining rows do not run after it fails.
    ASSERT_TRUE(hit.collider) << c.what;
    EXPECT_EQ(hit.collider->object().name, expect) << c.what;
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.what;
    EXPECT_TRUE(hit.normal == c.normal) << c.what << ": " << hit.normal.str();
    // Normalised here because the hit point is origin plus unit direction times distance; with the
    // raw {0, -3, 0} it would land three times too far.
    Vec3 d = c.dir.normalized();
    EXPECT_TRUE(hit.point == c.origin + d * c.distance) << c.what << ": " << hit.point.str();
  }
}

// The colliders were created wall, volume, ball, so the expected order volume, wall, ball can only
// come from sorting by distance.
TEST_F(RayScene, RaycastAllIsSortedAndCarriesTheBody) {
  auto hits = physics.raycast_all({0, 1, 0}, {0, 0, 1});
  std::vector<std::string> names;
  for (auto& h : hits) names.push_back(h.collider->object().name);
  EXPECT_EQ(names, (std::vector<std::string>{"volume", "wall", "ball"}));
  ASSERT_EQ(hits.size(), 3u);
  // The ball has a kinematic body, which the hit carries; the wall has none, so its hit has an
  // empty `rigidbody`.
  EXPECT_EQ(hits[2].rigidbody.get(), ball_body);
  EXPECT_FALSE(hits[1].rigidbody);
  // The nearest face on this ray is at 2.5, beyond the limit of 2.
  EXPECT_TRUE(physics.raycast_all({0, 1, 0}, {0, 0, 1}, 2.0f).empty());
}

// Runs no frame at all: each change to the wall must show in the very next query. The wall's near
// face is its z minus half its depth, so 4 - 0.5 gives 3.5 at first.
TEST_F(RayScene, QueriesSeeTransformsAndSizesAtOnce) {
  SceneObject& wall = *world.find("wall");
  wall.transform().set_position({0, 1, 4});  // no frame in between
  RaycastHit hit;
  physics.set_queries_hit_triggers(false);
  ASSERT_TRUE(physics.raycast({0, 1, 0}, {0, 0, 1}, Physics::kInfinity, Physics::kAllLayers, &hit));
  EXPECT_NEAR(hit.distance, 3.5f, 1e-4f);
  // The setter needs no sync: depth 3 brings the face to 4 - 1.5 = 2.5.
  wall.get<BoxCollider>()->set_size({4, 4, 3});
  ASSERT_TRUE(physics.raycast({0, 1, 0}, {0, 0, 1}, Physics::kInfinity, Physics::kAllLayers, &hit));
  EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
  // A field written directly counts from the next sync.
  wall.get<BoxCollider>()->size = {4, 4, 1};
  physics.sync_transforms();
  ASSERT_TRUE(physics.raycast({0, 1, 0}, {0, 0, 1}, Physics::kInfinity, Physics::kAllLayers, &hit));
  EXPECT_NEAR(hit.distance, 3.5f, 1e-4f);
  // Scale multiplies the box size: 1 x 3 deep gives the same 2.5 as the resize above.
  wall.transform().set_local_scale({1, 1, 3});
  ASSERT_TRUE(physics.raycast({0, 1, 0}, {0, 0, 1}, Physics::kInfinity, Physics::kAllLayers, &hit));
  EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
  // A disabled collider drops out of queries at once, so the ray reaches the ball behind it.
  wall.get<BoxCollider>()->set_enabled(false);
  ASSERT_TRUE(physics.raycast({0, 1, 0}, {0, 0, 1}, Physics::kInfinity, Physics::kAllLayers, &hit));
  EXPECT_EQ(hit.collider->object().name, "ball");
}

// Head and chest have no body of their own. A hit must name the child that was struck, so that its
// tag can be read, and still lead to the parent's body and to the root transform.
TEST_F(PhysicsTest, RayReportsTheChildColliderOfABody) {
  SceneObject& npc = object("npc", {0, 0, 5});
  npc.tag = "npc_enemy";
  body(npc, true);
  SceneObject& head = world.create_object("head", npc.transform());
  head.tag = "npc_head";
  head.transform().set_local_position({0, 2, 0});
  head.add<SphereCollider>()->radius = 0.3f;
  SceneObject& chest = world.create_object("chest", npc.transform());
  chest.tag = "npc_chest";
  chest.transform().set_local_position({0, 1, 0});
  chest.add<BoxCollider>()->size = {0.8f, 1, 0.5f};
  frames(1);
  RaycastHit hit;
  // The head's centre is at z = 5 with radius 0.3, so the ray meets it at 4.7.
  ASSERT_TRUE(physics.raycast({0, 2, 0}, {0, 0, 1}, Physics::kInfinity, Physics::kAllLayers, &hit));
  EXPECT_EQ(hit.collider->object().tag, "npc_head");
  EXPECT_NEAR(hit.distance, 4.7f, 1e-4f);
  EXPECT_EQ(hit.rigidbody.get(), npc.get<Rigidbody>());
  EXPECT_EQ(&hit.collider->transform().root(), &npc.transform());
  ASSERT_TRUE(physics.raycast({0, 1, 0}, {0, 0, 1}, Physics::kInfinity, Physics::kAllLayers, &hit));
  EXPECT_EQ(hit.collider->object().tag, "npc_chest");
  // Bones animated relative to the body move their colliders.
  chest.transform().set_local_position({0, 1, 1});
  // The chest is now at world z = 5 + 1 with half depth 0.25, hence 5.75, and no frame has run
  // since it moved.
  ASSERT_TRUE(physics.raycast({0, 1, 0}, {0, 0, 1}, Physics::kInfinity, Physics::kAllLayers, &hit));
  EXPECT_NEAR(hit.distance, 5.75f, 1e-4f);
  // A collider on another layer of the same body is filtered on its own.
  head.layer = 14;
  physics.sync_transforms();  // a plain field: seen from the next sync
  // With the head masked out nothing is left at height 2: the chest spans heights 0.5 to 1.5.
  EXPECT_FALSE(physics.raycast({0, 2, 0}, {0, 0, 1}, Physics::kInfinity, ~(1u << 14)));
}

// ---------------------------------------------------------------- overlaps and bounds

TEST_F(PhysicsTest, OverlapSphereGoesInSceneOrderAndFilters) {
  box("far", {10, 0, 0}, {1, 1, 1});
  box("b", {1, 0, 0}, {1, 1, 1}, 3);
  box("a", {-1, 0, 0}, {1, 1, 1});
  // "a" was created after "b" but is moved to the front of the siblings, so scene order and
  // creation order differ, and the expected list tells them apart.
  world.find("a")->transform().set_sibling_index(0);
  SceneObject& parent = object("parent", {0, 5, 0});
  SceneObject& child = world.create_object("child", parent.transform());
  // Undoes the parent's height of 5: the world position is (0, 0, 1). The child comes at its
  // parent's place in the hierarchy, between "b" and "zone".
  child.transform().set_local_position({0, -5, 1});
  child.add<SphereCollider>()->radius = 0.2f;
  box("zone", {0, 0, -1}, {1, 1, 1}, 0, true);
  auto names = [](const std::vector<Collider*>& cs) {
    std::vector<std::string> out;
    for (Collider* c : cs) out.push_back(c->object().name);
    return out;
  };
  // The boxes' nearest points are 0.5 from the centre and the child's is 1 - 0.2 = 0.8, so all
  // four are in reach of radius 1. "far" begins at 9.5.
  EXPECT_EQ(names(physics.overlap_sphere({0, 0, 0}, 1.0f)), (std::vector<std::string>{"a", "b", "child", "zone"}));
  EXPECT_EQ(names(physics.overlap_sphere({0, 0, 0}, 1.0f, ~(1u << 3))), (std::vector<std::string>{"a", "child", "zone"}));
  physics.set_queries_hit_triggers(false);
  EXPECT_EQ(names(physics.overlap_sphere({0, 0, 0}, 1.0f)), (std::vector<std::string>{"a", "b", "child"}));
  // 0.4 is short of the nearest surface at 0.5. A negative radius below finds nothing either.
  EXPECT_EQ(names(physics.overlap_sphere({0, 0, 0}, 0.4f)), (std::vector<std::string>{}));
  EXPECT_TRUE(physics.overlap_sphere({0, 0, 0}, -1.0f).empty());
}

// No frame and no query runs here: `bounds` has to work from the current transform and fields,
// including a `center` written directly.
TEST_F(PhysicsTest, WorldBoundsFollowTransformAndShapeRightAway) {
  BoxCollider* b = box("slab", {1, 2, 3}, {2, 1, 1});
  b->transform().set_euler_angles({0, 90, 0});
  Bounds bb = b->bounds();
  EXPECT_TRUE(bb.center == Vec3(1, 2, 3));
  // A quarter turn about y swaps the x and z half sizes: (1, 0.5, 0.5) becomes (0.5, 0.5, 1).
  EXPECT_TRUE(bb.extents == Vec3(0.5f, 0.5f, 1)) << bb.extents.str();
  b->center = {0, 1, 0};
  b->transform().set_local_scale({1, 2, 1});
  // The centre offset is scaled too: y = 2 + 1 x 2 = 4. The half height doubles from 0.5 to 1.
  EXPECT_TRUE(b->bounds().center == Vec3(1, 4, 3)) << b->bounds().center.str();
  EXPECT_TRUE(b->bounds().extents == Vec3(0.5f, 1, 1)) << b->bounds().extents.str();

  auto* m = object("piece", {5, 0, 0}).add<MeshCollider>();
  // Before it has mesh data the collider answers with a box of zero size.
  EXPECT_TRUE(m->bounds().size() == Vec3());
  m->set_mesh(cube_vertices(2), cube_triangles());
  EXPECT_TRUE(m->bounds().min() == Vec3(3, -2, -2));
  m->transform().set_position({6, 0, 0});
  EXPECT_TRUE(m->bounds().max() == Vec3(8, 2, 2));
  m->set_enabled(false);  // still answers
  EXPECT_TRUE(m->bounds().center == Vec3(6, 0, 0));
}

// ---------------------------------------------------------------- mesh colliders

TEST_F(PhysicsTest, MeshColliderRebuildsOnlyWhenItsDataChanged) {
  auto* m = object("piece", {0, 0, 5}).add<MeshCollider>();
  m->set_mesh(cube_vertices(), cube_triangles());
  frames(1);
  // A baseline taken after the first frame has built the shape; later checks compare against it,
  // so the absolute number does not matter.
  int built = physics.stats().shape_builds;
  // The level builder refills the same mesh every frame.
  for (int i = 0; i < 3; ++i) {
    // Clearing and refilling changes the mesh object but ends with the same data, which must not
    // cost a rebuild. Comparing mesh pointers or noting that a setter ran would not be enough to
    // tell.
    m->mesh->clear();
    m->mesh->set_vertices(cube_vertices());
    m->mesh->set_triangles(cube_triangles());
    m->mesh->recalculate_normals();
    frames(1);
  }
  EXPECT_EQ(physics.stats().shape_builds, built);
  RaycastHit hit;
  ASSERT_TRUE(physics.raycast({0, 0, 0}, {0, 0, 1}, Physics::kInfinity, Physics::kAllLayers, &hit));
  EXPECT_NEAR(hit.distance, 4, 1e-4f);
  EXPECT_GE(hit.triangle_index, 0);
  // Truly different data: half size 2 brings the near face to 5 - 2 = 3, is seen by the next ray
  // without a frame, and costs exactly one build.
  m->mesh->set_vertices(cube_vertices(2));
  ASSERT_TRUE(physics.raycast({0, 0, 0}, {0, 0, 1}, Physics::kInfinity, Physics::kAllLayers, &hit));
  EXPECT_NEAR(hit.distance, 3, 1e-4f);
  EXPECT_EQ(physics.stats().shape_builds, built + 1);
  // Another mesh object with the same data builds nothing either.
  auto other = std::make_shared<Mesh>();
  other->set_vertices(cube_vertices(2));
  other->set_triangles(cube_triangles());
  // The pointer changes while the content equals what is already built, so the count stays at
  // `built + 1`.
  m->mesh = other;
  frames(1);
  EXPECT_EQ(physics.stats().shape_builds, built + 1);
  m->convex = true;
  ASSERT_TRUE(physics.raycast({0, 0, 0}, {0, 0, 1}, Physics::kInfinity, Physics::kAllLayers, &hit));
  EXPECT_NEAR(hit.distance, 3, 1e-3f);
  EXPECT_TRUE(hit.normal == Vec3(0, 0, -1)) << hit.normal.str();
  EXPECT_FALSE(physics.raycast({0, 0, 5}, {0, 0, 1}));  // inside the hull
}

TEST_F(PhysicsTest, BadMeshDataIsReportedAndTheRestIsKept) {
  auto* m = object("broken", {0, 0, 5}).add<MeshCollider>();
  ASSERT_TRUE(m->set_mesh(cube_vertices(), cube_triangles()));
  std::vector<int> tris = cube_triangles();
  // Vertices run from 0 to 7, so one bad index is added to an otherwise good list. The whole call
  // must be refused, not just that triangle.
  tris.insert(tris.end(), {0, 1, 99});
  EXPECT_FALSE(m->set_mesh(cube_vertices(3), tris));
  EXPECT_TRUE(world.log().contains(LogLevel::Error, "index 99 is outside the 8 vertices"));
  EXPECT_FALSE(m->set_mesh(cube_vertices(3), {0, 1}));
  EXPECT_TRUE(world.log().contains(LogLevel::Error, "not a multiple of 3"));
  RaycastHit hit;
  // Both refused calls offered a cube of half size 3, whose face would be at 2. A distance of 4
  // shows that the first mesh is still in place.
  ASSERT_TRUE(physics.raycast({0, 0, 0}, {0, 0, 1}, Physics::kInfinity, Physics::kAllLayers, &hit));
  EXPECT_NEAR(hit.distance, 4, 1e-4f);  // as it was
  // A vertex that is not a number loses its triangles, the rest stays.
  std::vector<Vec3> verts = cube_vertices();
  // Vertex 6 is a corner of the far face. The near face uses vertices 0 to 3 alone, so the ray
  // still hits at 4, and this time `set_mesh` succeeds although an error is logged.
  verts[6] = {std::nanf(""), 0, 0};
  ASSERT_TRUE(m->set_mesh(verts, cube_triangles()));
  ASSERT_TRUE(physics.raycast({0, 0, 0}, {0, 0, 1}, Physics::kInfinity, Physics::kAllLayers, &hit));
  EXPECT_NEAR(hit.distance, 4, 1e-4f);
  EXPECT_TRUE(world.log().contains(LogLevel::Error, "triangles refer to missing or invalid vertices"));
  // The valid vertices still reach the full extents between them: 2 gives x and y = 1, and 5 gives
  // z = 5 + 1. The invalid one must not spoil the box.
  EXPECT_TRUE(m->bounds().max() == Vec3(1, 1, 6)) << m->bounds().max().str();
  m->mesh->clear();
  EXPECT_FALSE(physics.raycast({0, 0, 0}, {0, 0, 1}));
  frames(2);  // an empty mesh simulates without trouble
}

TEST_F(PhysicsTest, NonFiniteNumbersAreReportedAndKeptOut) {
  const float nan = std::nanf("");
  // The collider is kept but cannot be hit while its size is bad; a valid size brings it back
  // below.
  BoxCollider* b = box("odd", {0, 0, 5}, {nan, 1, 1});
  EXPECT_FALSE(physics.raycast({0, 0, 0}, {0, 0, 1}));
  EXPECT_TRUE(world.log().contains(LogLevel::Error, "not a finite number"));
  b->set_size({1, 1, 1});
  EXPECT_TRUE(physics.raycast({0, 0, 0}, {0, 0, 1}));
  b->transform().set_position({nan, 0, 5});
  EXPECT_FALSE(physics.raycast({0, 0, 0}, {0, 0, 1}));
  EXPECT_TRUE(world.log().contains(LogLevel::Error, "not a finite pose"));
  // A body with a bad start position, velocity and force shares three steps with the box. The
  // final ray shows that the rest of the world still works after them.
  SceneObject& lost = object("lost", {nan, 0, 0});
  lost.add<SphereCollider>();
  Rigidbody* rb = body(lost);
  rb->set_velocity({nan, 0, 0});
  rb->add_force({0, nan, 0});
  frames(3);
  // Once the pose is finite again the same collider can be hit, with no need to add it anew.
  b->transform().set_position({0, 0, 5});
  EXPECT_TRUE(physics.raycast({0, 0, 0}, {0, 0, 1}));
}

// ---------------------------------------------------------------- contacts

struct ContactScene : PhysicsTest {
  // Pointers into `world`, filled by `SetUp`. Those to a destroyed object or component dangle, so
  // tests that destroy one side read only the other side's log afterwards.
  BoxCollider* volume = nullptr;
  ContactLog* vlog = nullptr;
  ContactLog* mlog = nullptr;
  SceneObject* mover = nullptr;
  void SetUp() override {
    // Spans -1 to 1 on each axis. The mover's radius is 0.25, so along x the two overlap while the
    // mover's centre is within 1.25 of the origin.
    volume = box("V", {0, 0, 0}, {2, 2, 2}, 0, true);
    vlog = volume->object().add<ContactLog>();
    box("static crate", {0, 0.8f, 0.8f}, {0.3f, 0.3f, 0.3f});  // static with static: never reported
    mover = &object("m", {-3, 0, 0});
    // Starts at x = -3, clear of the volume, so no contact exists until a test moves it.
    mover->add<SphereCollider>()->radius = 0.25f;
    body(*mover, true);
    mlog = mover->add<ContactLog>();
  }
  // Moves the mover by `dx` and runs a frame (one step).
  void move(float dx) {
    mover->transform().translate({dx, 0, 0});
    frames(1);
  }
};

TEST_F(ContactScene, EnterThenStaysThenExit) {
  // The overlap holds at x = -1, -0.5, 0, 0.5 and 1: five steps, which give one enter and four
  // stays. The exit comes in the step at 1.5. No step reports both an enter and a stay.
  for (int i = 0; i < 12; ++i) move(0.5f);  // x from -2.5 to 3
  std::vector<std::string> expect = {"enter m", "stay m", "stay m", "stay m", "stay m", "exit m"};
  EXPECT_EQ(vlog->events, expect);
  EXPECT_EQ(mlog->events, (std::vector<std::string>{"enter V", "stay V", "stay V", "stay V", "stay V", "exit V"}));
}

TEST_F(PhysicsTest, ABodyThatJumpsOutOfVolumesExitsInThatStep) {
  // Straight through and out along the contact normal, and sideways, out of
  // two volumes in one place (Bullet's broadphase drops one such pair a
  // step after the other).
  struct Case {
    const char* what;
    bool box;
    Vec3 to;
  } cases[] = {
      {"box, back through", true, {0, 0, -100}},
      {"box, sideways", true, {100, 0, 1.5f}},
      {"sphere, back through", false, {0, 0, -100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new world per case, so that the logs start empty and no earlier body is near.
    World w;
    std::vector<ContactLog*> logs;
    for (const char* name : {"V", "W"}) {
      SceneObject& v = w.create_object(name);
      auto* vol = v.add<BoxCollider>();
      vol->size = {4, 2, 4};
      vol->is_trigger = true;
      logs.push_back(v.add<ContactLog>());
    }
    SceneObject& m = w.create_object("m");
    // Inside both volumes, which reach to z = 2: the mover's far side is at 1.75.
    m.transform().set_position({0, 0, 1.5f});
    auto* rb = m.add<Rigidbody>();
    rb->is_kinematic = true;
    if (c.box)
      m.add<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
    else
      m.add<SphereCollider>()->radius = 0.25f;
    // One enter and two stays in each log. The jump that follows has to give the exit in its own
    // step, with no further stay and no delay for either volume.
    for (int i = 0; i < 3; ++i) w.frame(0.02f);
    m.transform().set_position(c.to);
    w.frame(0.02f);
    for (ContactLog* log : logs)
      EXPECT_EQ(log->events, (std::vector<std::string>{"enter m", "stay m", "stay m", "exit m"}));
  }
}

TEST_F(ContactScene, TwoStayersGiveTwoStaysEachStep) {
  SceneObject& other = object("n", {0, 0.5f, 0});
  other.add<SphereCollider>()->radius = 0.25f;
  body(other, true);
  // The two movers' centres are 1 apart and their radii add up to 0.5, so they touch the volume
  // but not each other.
  mover->transform().set_position({0, -0.5f, 0});
  frames(1);
  vlog->events.clear();
  frames(3);
  EXPECT_EQ(vlog->count("stay m"), 3);
  EXPECT_EQ(vlog->count("stay n"), 3);
  // Three steps with two visitors make six events; a larger total would mean something besides
  // these stays was sent.
  EXPECT_EQ(vlog->events.size(), 6u);
}

// Neither side moves, so the exit must come from the collider being disabled. Two frames are run
// to show that it is sent once and not again.
TEST_F(ContactScene, ExitWhenTheVolumeIsSwitchedOff) {
  mover->transform().set_position({0, 0, 0});
  frames(2);
  vlog->events.clear();
  mlog->events.clear();
  volume->set_enabled(false);
  frames(2);
  EXPECT_EQ(vlog->events, (std::vector<std::string>{"exit m"}));
  EXPECT_EQ(mlog->events, (std::vector<std::string>{"exit V"}));
  // The mover never left, yet enabling starts a new pair, and so a new enter and not a resumed
  // stay.
  volume->set_enabled(true);
  frames(1);
  EXPECT_EQ(mlog->events.back(), "enter V");
}

// Differs from disabling the collider alone: the volume's own log goes inactive with its object
// and gets no exit, while the mover still does.
TEST_F(ContactScene, ExitWhenTheVolumeObjectIsDeactivated) {
  mover->transform().set_position({0, 0, 0});
  frames(2);
  mlog->events.clear();
  vlog->events.clear();
  volume->object().set_active(false);
  frames(2);
  EXPECT_EQ(mlog->events, (std::vector<std::string>{"exit V"}));
  EXPECT_TRUE(vlog->events.empty());  // its components are disabled with it
}

TEST_F(ContactScene, ExitWhenTheVolumeIsDestroyed) {
  mover->transform().set_position({0, 0, 0});
  frames(2);
  mlog->events.clear();
  world.destroy(volume->object());
  frames(1);  // the frame's step still sees it; it goes at the end of the frame
  EXPECT_EQ(mlog->events, (std::vector<std::string>{"stay V", "exit V"}));
  // The pair is gone after its exit, so more frames add nothing.
  frames(2);
  EXPECT_EQ(mlog->events.size(), 2u);
}

// Covers four cases: the mover or the volume is destroyed, with its listener added before or after
// its collider. Component order decides what is torn down first, and it must not let an exit
// through to the dying side.
TEST_F(ContactScene, ADestroyedSideHearsNothingAfterItsDisableTheOtherOneExit) {
  // Writes to a list that outlives it, since its object is destroyed.
  struct Dying : Component {
    std::vector<std::string>* out = nullptr;
    void on_volume_exit(Collider&) override { out->push_back("exit"); }
    void on_disable() override { out->push_back("disabled"); }
  };
  // Both orders of the receiver and the collider on the dying object.
  for (bool log_first : {true, false}) {
    for (bool destroy_mover : {true, false}) {
      SCOPED_TRACE(std::string(destroy_mover ? "mover" : "volume") + (log_first ? ", log first" : ", log last"));
      // Declared before `w`, so it is destroyed after it: the components that point to it are gone
      // first, even if an assert leaves the loop early.
      std::vector<std::string> heard;
      World w;
      auto& vo = w.create_object("V");
      auto& mo = w.create_object("m");
      mo.add<Rigidbody>()->is_kinematic = true;
      SceneObject& dying = destroy_mover ? mo : vo;
      if (log_first) dying.add<Dying>()->out = &heard;
      auto* v = vo.add<BoxCollider>();
      v->is_trigger = true;
      v->size = {2, 2, 2};
      mo.add<SphereCollider>()->radius = 0.25f;
      if (!log_first) dying.add<Dying>()->out = &heard;
      // Sits on the side that survives, so it can be read after the destruction.
      ContactLog* slog = (destroy_mover ? vo : mo).add<ContactLog>();
      const std::string exit = destroy_mover ? "exit m" : "exit V";
      w.frame(0.02f);
      w.frame(0.02f);
      // Two frames give one enter and a stay. Without an established pair the missing exit checked
      // below would prove nothing.
      ASSERT_EQ(slog->count(destroy_mover ? "enter m" : "enter V"), 1);
      w.destroy(dying);
      w.frame(0.02f);
      // Exactly one entry: the listener was disabled and heard no exit before or after that.
      EXPECT_EQ(heard, std::vector<std::string>{"disabled"});
      EXPECT_EQ(slog->count(exit), 1);
      w.frame(0.02f);
      EXPECT_EQ(slog->count(exit), 1);
    }
  }
}

// The volume disables its own collider while the enter is being delivered. The mover must still
// get its enter, followed by the exit in the same frame, whichever side is called first.
TEST_F(ContactScene, SwitchingOffInsideACallbackEndsThePairInTheSameStep) {
  struct Once : Component {
    void on_volume_enter(Collider&) override { get<BoxCollider>()->set_enabled(false); }
  };
  volume->object().add<Once>();
  mover->transform().set_position({0, 0, 0});
  frames(1);
  EXPECT_EQ(mlog->events, (std::vector<std::string>{"enter V", "exit V"}));
  frames(2);
  EXPECT_EQ(mlog->events.size(), 2u);
}

TEST_F(ContactScene, DestroyingTheOtherInsideACallbackIsSafe) {
  struct Crusher : Component {
    // Destroys at once, not at the end of the frame, so the pair being delivered and the pair
    // still waiting must both survive the loss of an object.
    void on_volume_enter(Collider& other) override { world().destroy_immediate(other.object()); }
  };
  volume->object().add<Crusher>();
  SceneObject& second = object("n", {0, 0.5f, 0});
  second.add<SphereCollider>()->radius = 0.25f;
  body(second, true);
  mover->transform().set_position({0, -0.5f, 0});
  frames(1);
  // Both entered and both were destroyed in their enter; the volume heard
  // each enter and each exit.
  EXPECT_EQ(world.find("m"), nullptr);
  EXPECT_EQ(world.find("n"), nullptr);
  // Summed over both names because the order in which the two pairs are delivered does not matter
  // here.
  EXPECT_EQ(vlog->count("enter m") + vlog->count("enter n"), 2);
  EXPECT_EQ(vlog->count("exit m") + vlog->count("exit n"), 2);
  frames(2);
  // Two enters and two exits, and no stays: neither pair lives on into later steps.
  EXPECT_EQ(vlog->events.size(), 4u);
}

TEST_F(ContactScene, ReceiversGoneOrAddedDuringACallbackAreLeftOut) {
  // On the volume: its collider, its log, then the swapper and the victim.
  // In the first stay the swapper destroys the victim at once and adds one
  // of the same type, which mostly takes the victim's memory: neither hears
  // that stay.
  struct Heard : Component {
    std::vector<std::string>* out = nullptr;
    void on_volume_enter(Collider&) override { out->push_back("enter"); }
    void on_volume_stay(Collider&) override { out->push_back("stay"); }
  };
  struct Swapper : Component {
    Heard* victim = nullptr;
    std::vector<std::string>* added_heard = nullptr;
    void on_volume_stay(Collider&) override {
      // Makes the swap happen once. The pointer is cleared below because the victim is gone by
      // then, and later stays return here.
      if (!victim) return;
      world().destroy_immediate(*victim);
      victim = nullptr;
      object().add<Heard>()->out = added_heard;
    }
  };
  std::vector<std::string> heard, added_heard;
  auto* swapper = volume->object().add<Swapper>();
  // Added after the swapper, so the swapper is called first and the victim is destroyed before its
  // own turn for that stay.
  swapper->victim = volume->object().add<Heard>();
  swapper->victim->out = &heard;
  swapper->added_heard = &added_heard;
  mover->transform().set_position({0, 0, 0});
  frames(1);
  EXPECT_EQ(heard, std::vector<std::string>{"enter"});
  frames(1);  // the first stay: the swap
  EXPECT_EQ(heard, std::vector<std::string>{"enter"});
  EXPECT_TRUE(added_heard.empty());
  EXPECT_EQ(vlog->events, (std::vector<std::string>{"enter m", "stay m"}));  // before the swapper: heard it
  frames(1);
  // The replacement joins from the next step on. It gets a stay and no enter, because the pair
  // began before it was added.
  EXPECT_EQ(added_heard, std::vector<std::string>{"stay"});
}

// Gate and guard are in the scene that is unloaded, the mover and the fixture's volume are not.
// The guard overlaps both the gate and the volume, so it would have exits to report if it were
// still called.
TEST_F(ContactScene, ExitsDuringASceneUnloadReachOnlyTheSurvivors) {
  struct Witness : Component {
    std::vector<std::string>* out = nullptr;
    void on_volume_exit(Collider& o) override {
      if (out) out->push_back(object().name + " saw " + o.object().name + " go");
    }
  };
  std::vector<std::string> seen;
  Scene& level = world.create_scene("level");
  SceneObject& gate = world.create_object("gate", &level);
  gate.add<BoxCollider>()->is_trigger = true;
  SceneObject& guard = world.create_object("guard", &level);
  guard.add<SphereCollider>()->radius = 0.2f;
  body(guard, true);
  guard.add<Witness>()->out = &seen;
  Witness* mw = mover->add<Witness>();
  mw->out = &seen;
  mover->transform().set_position({0, 0, 0});
  frames(1);
  // The exit is checked before any further frame: unloading delivers it itself. The frame after it
  // must not send it again.
  world.unload_scene(level);
  // The guard goes with the level; only the mover, which stays, hears of it.
  EXPECT_EQ(seen, (std::vector<std::string>{"m saw gate go"}));
  frames(1);
  EXPECT_EQ(seen.size(), 1u);
  mw->out = nullptr;  // the world outlives `seen`
}

// Removing only the rigidbody must leave the collider in the world as a static one: it stops
// falling, has no attached body, and rays still hit it.
TEST_F(PhysicsTest, RemovingTheBodyLeavesStaticColliders) {
  SceneObject& crate = object("crate", {0, 5, 0});
  crate.add<BoxCollider>();
  body(crate);
  frames(10);
  float y = crate.transform().position().y;
  EXPECT_LT(y, 5);
  world.destroy(*crate.get<Rigidbody>());
  frames(10);
  EXPECT_NEAR(crate.transform().position().y, y, 0.1f);  // moved in the frame it went, then stays
  y = crate.transform().position().y;
  frames(10);
  // Exact comparison on purpose: a static object is not moved by the simulation at all.
  EXPECT_EQ(crate.transform().position().y, y);
  EXPECT_EQ(crate.get<BoxCollider>()->attached_rigidbody(), nullptr);
  RaycastHit hit;
  ASSERT_TRUE(physics.raycast({0, 10, 0}, {0, -1, 0}, Physics::kInfinity, Physics::kAllLayers, &hit));
  EXPECT_FALSE(hit.rigidbody);
}

// Both bodies start at the same place, so the first two rays tell them apart by the `rigidbody` of
// the hit and not by distance.
TEST_F(PhysicsTest, ColliderMovedToAnotherBodyGoesWithIt) {
  SceneObject& a = object("a", {0, 0, 5});
  Rigidbody* ra = body(a, true);
  SceneObject& b = object("b", {0, 0, 5});
  Rigidbody* rb = body(b, true);
  SceneObject& part = world.create_object("part", a.transform());
  part.add<BoxCollider>();
  RaycastHit hit;
  ASSERT_TRUE(physics.raycast({0, 0, 0}, {0, 0, 1}, Physics::kInfinity, Physics::kAllLayers, &hit));
  EXPECT_EQ(hit.rigidbody.get(), ra);
  part.transform().set_parent(&b.transform());
  ASSERT_TRUE(physics.raycast({0, 0, 0}, {0, 0, 1}, Physics::kInfinity, Physics::kAllLayers, &hit));
  EXPECT_EQ(hit.rigidbody.get(), rb);
  b.transform().set_position({0, 0, 7});
  ASSERT_TRUE(physics.raycast({0, 0, 0}, {0, 0, 1}, Physics::kInfinity, Physics::kAllLayers, &hit));
  // Moving the new parent carries the part along: 7 - 0.5 = 6.5. If it were still tied to the old
  // body it would be found at 4.5.
  EXPECT_NEAR(hit.distance, 6.5f, 1e-4f);
}

TEST_F(PhysicsTest, ABodysOnlyColliderMovedOnTheBodyIsFoundWhereItWent) {
  // One collider at the body's origin is the body's own shape; moved off
  // it, the body carries it where it went and keeps its centre of mass.
  for (bool kinematic : {true, false}) {
    SCOPED_TRACE(kinematic ? "kinematic" : "dynamic");
    World w;
    Physics& p = w.service<Physics>();
    SceneObject& car = w.create_object("car");
    car.transform().set_position({0, 0, 5});
    Rigidbody* rb = car.add<Rigidbody>();
    rb->is_kinematic = kinematic;
    // Keeps the dynamic case from falling in the frame below, so both cases share the same
    // numbers.
    rb->use_gravity = false;
    SceneObject& part = w.create_object("part", car.transform());
    auto* col = part.add<BoxCollider>();
    RaycastHit hit;
    ASSERT_TRUE(p.raycast({0, 0, 0}, {0, 0, 1}, Physics::kInfinity, Physics::kAllLayers, &hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    EXPECT_EQ(hit.collider.get(), col);
    EXPECT_EQ(hit.rigidbody.get(), rb);
    const Vec3 com = rb->world_center_of_mass();
    // Puts the part at (0, 1, 6): its near face is at 5.5 and it spans heights 0.5 to 1.5. The old
    // ray at height 0 must therefore miss, or the shape would have been left behind.
    part.transform().set_local_position({0, 1, 1});
    ASSERT_TRUE(p.raycast({0, 1, 0}, {0, 0, 1}, Physics::kInfinity, Physics::kAllLayers, &hit));
    EXPECT_NEAR(hit.distance, 5.5f, 1e-4f);
    EXPECT_EQ(hit.collider.get(), col);
    EXPECT_FALSE(p.raycast({0, 0, 0}, {0, 0, 1}, Physics::kInfinity));
    EXPECT_NEAR(distance(rb->world_center_of_mass(), com), 0, 1e-5f);
    w.frame(0.02f);
    car.transform().set_position({0, 0, 7});
    ASSERT_TRUE(p.raycast({0, 1, 0}, {0, 0, 1}, Physics::kInfinity, Physics::kAllLayers, &hit));
    // The offset of 1 survives the body's move: 7 + 1 - 0.5 = 7.5.
    EXPECT_NEAR(hit.distance, 7.5f, 1e-4f);
  }
}

// The car has a body but no collider of its own; the bumper is its child. Both logs hear the
// contact, while the gate is told the collider's object, "bumper", and not the car.
TEST_F(PhysicsTest, ContactsOfAChildColliderReachTheBodyObject) {
  box("gate", {0, 0, 0}, {1, 1, 1}, 0, true);
  ContactLog* glog = world.find("gate")->add<ContactLog>();
  SceneObject& car = object("car", {-3, 0, 0});
  body(car, true);
  ContactLog* clog = car.add<ContactLog>();
  SceneObject& bumper = world.create_object("bumper", car.transform());
  bumper.add<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
  ContactLog* blog = bumper.add<ContactLog>();
  frames(1);
  car.transform().set_position({0, 0, 0});
  frames(1);
  EXPECT_EQ(clog->events, (std::vector<std::string>{"enter gate"}));
  EXPECT_EQ(blog->events, (std::vector<std::string>{"enter gate"}));
  EXPECT_EQ(glog->events, (std::vector<std::string>{"enter bumper"}));
}

// ---------------------------------------------------------------- simulation

TEST_F(PhysicsTest, FallingBodyStopsOnABox) {
  // Its top is at height 0, so a unit cube at rest has its centre at 0.5.
  box("floor", {0, -0.5f, 0}, {10, 1, 10});
  ContactLog* flog = world.find("floor")->add<ContactLog>();
  SceneObject& crate = object("crate", {0, 3, 0});
  crate.add<BoxCollider>();
  Rigidbody* rb = body(crate);
  ContactLog* clog = crate.add<ContactLog>();
  SceneObject& tilted = object("tilted", {3, 2, 0});
  tilted.transform().set_euler_angles({10, 0, 35});
  tilted.add<BoxCollider>();
  body(tilted);
  frames(150);
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
  EXPECT_NEAR(crate.transform().position().x, 0, 0.01f);
  EXPECT_LT(rb->velocity().length(), 0.05f);
  ASSERT_FALSE(clog->events.empty());
  EXPECT_EQ(clog->events.front(), "hit floor");
  EXPECT_EQ(clog->count("hit floor"), 1);
  EXPECT_EQ(clog->count("part floor"), 0);
  EXPECT_EQ(flog->count("hit crate"), 1);
  ASSERT_EQ(clog->hits.size(), 1u);
  const Collision& c = clog->hits[0];
  EXPECT_EQ(c.rigidbody, nullptr);  // the floor is static
  ASSERT_FALSE(c.contacts.empty());
  // In the crate's log the normal points from the floor towards the crate, that is, towards the
  // receiver.
  EXPECT_TRUE(c.contacts[0].normal == Vec3(0, 1, 0)) << c.contacts[0].normal.str();
  EXPECT_GT(c.relative_velocity.y, 5);  // the floor came up at the falling crate
  // The tilted box hits the floor as well, so the crate's entry is picked out by its collider. On
  // the floor's side the collision names the crate's body, where the crate's side had none.
  for (const Collision& h : flog->hits) {
    if (h.collider == crate.get<BoxCollider>()) {
      EXPECT_EQ(h.rigidbody, rb);
    }
  }
  // A tilted one comes to rest on a face: its pose is written back whole.
  EXPECT_NEAR(tilted.transform().position().y, 0.5f, 0.02f);
  Vec3 up = tilted.transform().up();
  // With a face on the floor one component of the up vector is close to 1 or -1. Which one it is
  // depends on how the box tumbled, so the largest is taken.
  EXPECT_NEAR(std::max({std::fabs(up.x), std::fabs(up.y), std::fabs(up.z)}), 1, 1e-3f) << up.str();
  // At rest it falls asleep and keeps touching.
  frames(150);
  EXPECT_TRUE(rb->is_sleeping());
  clog->events.clear();
  frames(2);
  EXPECT_EQ(clog->events, (std::vector<std::string>{"touch floor", "touch floor"}));
}

// Follows the route from JSON text through parsed data to live components. The crate starts above
// the trigger zone, passes it without being stopped and lands on the floor, whose top is at 0.
TEST_F(PhysicsTest, SceneFileBodiesFallThroughAVolumeOntoTheFloor) {
  const char* text = R"({"format": "scene", "name": "drop", "objects": [
      {"name": "floor", "layer": 8, "position": [0, -0.5, 0],
       "components": [{"type": "BoxCollider", "fields": {"size": [10, 1, 10]}}]},
      {"name": "zone", "position": [0, 2, 0],
       "components": [{"type": "BoxCollider", "fields": {"size": [2, 0.5, 2], "is_trigger": true}}]},
      {"name": "crate", "position": [0, 4, 0], "components": [
          {"type": "BoxCollider", "fields": {"center": [0, 0.5, 0]}},
          {"type": "Rigidbody", "fields": {"mass": 2, "constraints": 56, "collision_detection": 2}},
          {"type": "ContactLog"}]}]})";
  // The result may hold an error, so the assert comes before `value()` is used, and prints the
  // message if parsing fails.
  Result<SceneData> data = parse_scene(text, "drop.json");
  ASSERT_TRUE(data) << data.error();
  build_scene(world, data.value());
  SceneObject* crate = world.find("crate");
  ASSERT_TRUE(crate);
  EXPECT_EQ(crate->get<Rigidbody>()->mass, 2);
  frames(120);
  EXPECT_NEAR(crate->transform().position().y, 0, 0.02f);  // its box sits half a unit above its origin
  EXPECT_EQ(crate->get<ContactLog>()->events.front(), "enter zone");
  EXPECT_EQ(crate->get<ContactLog>()->count("exit zone"), 1);
  EXPECT_EQ(crate->get<ContactLog>()->count("hit floor"), 1);
  EXPECT_TRUE(crate->transform().rotation() == Quat());
}

// One row of the platform test; `what` labels its failures.
struct PlatformCase {
  const char* what;
  // False leaves the deck a bare collider that is moved through its transform, and the rider has
  // to be carried all the same.
  bool with_body;
  Vec3 step;  // movement of the platform per physics step
};

// `PhysicsTest` already is a GoogleTest fixture, so only the parameter interface is added beside
// it.
struct PlatformTest : PhysicsTest, ::testing::WithParamInterface<PlatformCase> {};

TEST_P(PlatformTest, BodyRestingOnAMovingPlatformRidesWithIt) {
  const PlatformCase& pc = GetParam();
  BoxCollider* deck = box("deck", {0, 0, 0}, {6, 0.5f, 6});
  if (pc.with_body) body(deck->object(), true);
  // The deck's top is at 0.25 and the rider's half height is 0.5, so it rests at 0.75. It starts
  // 0.01 above that and settles before its start position is read.
  SceneObject& rider = object("rider", {0, 0.76f, 0});
  rider.add<BoxCollider>();
  body(rider);
  frames(25);  // settle
  Vec3 start = rider.transform().position();
  for (int i = 0; i < 100; ++i) {
    deck->transform().translate(pc.step);
    frames(1);
  }
  Vec3 moved = rider.transform().position() - start;
  // For a step of 0.02 this is 2 units in 100 frames. The sideways tolerance of 0.25 leaves room
  // for some slip; the height tolerance is tighter.
  Vec3 want = pc.step * 100;
  EXPECT_NEAR(moved.x, want.x, 0.25f) << pc.what;
  EXPECT_NEAR(moved.y, want.y, 0.05f) << pc.what;
  // Checks the gap as well: the rider may neither sink into the deck nor be thrown off it.
  EXPECT_NEAR(rider.transform().position().y - deck->transform().position().y, 0.75f, 0.05f) << pc.what;
}

INSTANTIATE_TEST_SUITE_P(Platforms, PlatformTest,
                         ::testing::Values(PlatformCase{"kinematic, sideways", true, {0.02f, 0, 0}},
                                           PlatformCase{"kinematic, up", true, {0, 0.01f, 0}},
                                           PlatformCase{"collider without a body, sideways", false, {0.02f, 0, 0}}));

// The push fades with the distance to the nearest point of the body. "far" begins 7.5 from the
// centre, outside the radius of 5, and gets nothing. Gravity is off, so the push is the only
// source of speed.
TEST_F(PhysicsTest, ExplosionPushesBodiesInsideItsRadiusOnly) {
  auto ball = [&](const std::string& name, Vec3 pos) {
    SceneObject& o = object(name, pos);
    o.add<SphereCollider>()->radius = 0.5f;
    return body(o, false, false);
  };
  Rigidbody* near = ball("near", {2, 0, 0});
  Rigidbody* far = ball("far", {8, 0, 0});
  Rigidbody* lifted = ball("lifted", {0, 0, 2});
  frames(1);
  for (Rigidbody* rb : {near, far}) rb->add_explosion_force(10, {0, 0, 0}, 5, 0, ForceMode::Impulse);
  lifted->add_explosion_force(10, {0, 0, 0}, 5, 1, ForceMode::Impulse);
  frames(1);
  // Nearest point 1.5 away: 70% of the push, straight away from the centre.
  EXPECT_NEAR(near->velocity().x, 7, 0.05f);
  EXPECT_NEAR(near->velocity().y, 0, 1e-3f);
  EXPECT_TRUE(far->velocity() == Vec3());
  EXPECT_GT(lifted->velocity().y, 1);  // the lift tips the push upward
  EXPECT_GT(lifted->velocity().z, 1);
}

TEST_F(PhysicsTest, ForceModes) {
  SceneObject& o = object("o", {0, 0, 0});
  o.add<SphereCollider>();
  Rigidbody* rb = body(o, false, false);
  rb->mass = 2;
  rb->angular_drag = 0;
  // Speed along x after one step of 0.02 s with 10 applied to mass 2. Force: 10 / 2 x 0.02 = 0.1.
  // Acceleration ignores mass: 10 x 0.02 = 0.2. Impulse ignores time: 10 / 2 = 5. VelocityChange
  // ignores both: 10.
  struct Case {
    ForceMode mode;
    float expect;
  } cases[] = {{ForceMode::Force, 0.1f}, {ForceMode::Acceleration, 0.2f}, {ForceMode::Impulse, 5}, {ForceMode::VelocityChange, 10}};
  for (const Case& c : cases) {
    // Clears the last row's speed, which would otherwise add to this one's.
    rb->set_velocity({});
    rb->add_force({10, 0, 0}, c.mode);
    frames(1);
    EXPECT_NEAR(rb->velocity().x, c.expect, 1e-4f) << static_cast<int>(c.mode);
  }
  rb->set_velocity({});
  rb->add_force_at_position({0, 0, 1}, rb->world_center_of_mass() + Vec3(1, 0, 0), ForceMode::Impulse);
  frames(1);
  // An impulse of 1 on mass 2 gives 0.5, wherever it is applied; the arm only adds the spin.
  EXPECT_NEAR(rb->velocity().z, 0.5f, 1e-4f);
  // (1, 0, 0) x (0, 0, 1) = (0, -1, 0), hence a negative turn about y.
  EXPECT_LT(rb->angular_velocity().y, -0.1f);  // turns about the arm-cross-force axis
}

TEST_F(PhysicsTest, KinematicSwitchAndFrozenAxes) {
  SceneObject& o = object("o", {0, 5, 0});
  o.add<BoxCollider>();
  Rigidbody* rb = body(o, true);
  frames(20);
  // Gravity is enabled on this body, but it stays put while it is kinematic.
  EXPECT_NEAR(o.transform().position().y, 5, 1e-5f);
  rb->set_is_kinematic(false);
  frames(20);
  EXPECT_LT(o.transform().position().y, 4.5f);
  // Frozen vertical position: gravity cannot move it.
  rb->set_constraints(FreezePositionY | FreezeRotation);
  float y = o.transform().position().y;
  frames(20);
  EXPECT_NEAR(o.transform().position().y, y, 1e-3f);
  rb->add_force_at_position({0, 0, 5}, rb->world_center_of_mass() + Vec3(1, 0, 0), ForceMode::Impulse);
  frames(5);
  // The push is off centre and would spin a free body. With rotation frozen it only moves it along
  // z, which is not frozen.
  EXPECT_TRUE(rb->angular_velocity() == Vec3());
  EXPECT_GT(rb->velocity().z, 1);
  // Without gravity it floats.
  rb->set_constraints(FreezeNone);
  rb->set_use_gravity(false);
  // Removes the speed left by the push, so that any change in height afterwards could only come
  // from gravity.
  rb->set_velocity({});
  y = o.transform().position().y;
  frames(20);
  EXPECT_NEAR(o.transform().position().y, y, 1e-3f);
}

// Floor and zone are on layer 5, "ghost" on 3 and "solid" on 4. With 3 and 5 switched apart, the
// ghost drops through zone and floor alike, while the solid crate lands as usual.
TEST_F(PhysicsTest, LayerMatrixStopsAPairFromColliding) {
  box("floor", {0, -0.5f, 0}, {20, 1, 20}, 5);
  box("zone", {-4, 1, 0}, {1, 1, 1}, 5, true);
  ContactLog* zlog = world.find("zone")->add<ContactLog>();
  auto crate = [&](const std::string& name, Vec3 pos, int layer) {
    SceneObject& o = object(name, pos, layer);
    o.add<BoxCollider>();
    body(o);
    return &o;
  };
  SceneObject* ghost = crate("ghost", {-4, 2, 0}, 3);
  SceneObject* solid = crate("solid", {4, 2, 0}, 4);
  physics.set_layers_collide(3, 5, false);
  // Asked in the opposite order from the call that set it: the setting holds for the pair, not for
  // a direction.
  EXPECT_FALSE(physics.layers_collide(5, 3));
  EXPECT_TRUE(physics.layers_collide(4, 5));
  frames(60);
  EXPECT_LT(ghost->transform().position().y, -2);
  EXPECT_NEAR(solid->transform().position().y, 0.5f, 0.02f);
  EXPECT_TRUE(zlog->events.empty());
  // Switched back on, a pair that overlaps now is found at once.
  SceneObject* late = crate("late", {-4, 1, 0}, 3);
  // Keeps it hovering inside the zone, so the overlap is already there when the layers are
  // switched back on.
  late->get<Rigidbody>()->set_use_gravity(false);
  frames(1);
  EXPECT_TRUE(zlog->events.empty());
  physics.set_layers_collide(3, 5, true);
  frames(1);
  EXPECT_EQ(zlog->events, (std::vector<std::string>{"enter late"}));
  // Layer 40 is out of range: the call is reported in the log.
  physics.set_layers_collide(40, 1, false);
  EXPECT_TRUE(world.log().contains(LogLevel::Error, "layers are 0 to 31"));
}

TEST_F(PhysicsTest, ResizedBoxColliderPushesTheBodyUp) {
  box("floor", {0, -0.5f, 0}, {10, 1, 10});
  SceneObject& player = object("Player", {0, 1, 0});
  auto* col = player.add<BoxCollider>();
  col->size = {1.75f, 2, 1.75f};
  Rigidbody* rb = body(player);
  // The box becomes three units tall and a quarter unit wide below; with rotation frozen it cannot
  // topple.
  rb->set_constraints(FreezeRotation);
  frames(50);
  EXPECT_NEAR(player.transform().position().y, 1, 0.02f);
  col->size = {0.25f, 3, 0.25f};  // taller: stands up
  frames(50);
  // Half the new height of 3. The floor has to push the body up by 0.5, since the taller box
  // reaches that far into it at first.
  EXPECT_NEAR(player.transform().position().y, 1.5f, 0.03f);
  EXPECT_NEAR(col->bounds().size().x, 0.25f, 1e-5f);
}

}  // namespace physics_test
