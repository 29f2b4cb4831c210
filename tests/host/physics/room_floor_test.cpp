// Small bodies dropped onto the floor of a hollow room: a closed slab of
// triangles, two large ones a face, as the level builder makes them. They
// come to rest on top of it from any height a level drops them from: a
// box or hull lying on one large triangle stays up, and a body too thin
// for the distance of one step is stopped by its continuous mode, also when
// it is made of several colliders.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/physics/physics.h"
#include "host/scene/world.h"

namespace room_floor_test {
using namespace host;

constexpr float kFloorTop = 0;

// The room's bottom slab: 24 by 28, half a unit thick, its top at y = 0.
std::vector<Vec3> slab_vertices() {
  const float x = 12, z = 14, lo = kFloorTop - 0.5f, hi = kFloorTop;
  return {{-x, lo, -z}, {x, lo, -z}, {x, hi, -z}, {-x, hi, -z}, {-x, lo, z}, {x, lo, z}, {x, hi, z}, {-x, hi, z}};
}
std::vector<int> slab_triangles() {
  return {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4, 3, 6, 2, 3, 7, 6, 0, 4, 7, 0, 7, 3, 1, 2, 6, 1, 6, 5};
}

struct Part {
  Vec3 size, center;
  bool hull = false;  // a convex mesh collider of the box's corners
};

struct Room {
  World world;
  Physics& physics = world.service<Physics>();
  SceneObject& floor = world.create_object("floor");

  Room() {
    floor.layer = 8;
    floor.add<MeshCollider>()->set_mesh(slab_vertices(), slab_triangles());
  }

  // A pickup: its solid parts, and the touch volume its template has.
  Rigidbody& drop(Vec3 at, const std::vector<Part>& parts, CollisionDetection mode) {
    SceneObject& o = world.create_object("pickup");
    o.transform().set_position(at);
    for (const Part& p : parts) {
      if (p.hull) {
        std::vector<Vec3> corners;
        for (int i = 0; i < 8; ++i)
          corners.push_back(p.center + scale(p.size * 0.5f, {i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f,
                                                              i & 4 ? 1.0f : -1.0f}));
        auto* m = o.add<MeshCollider>();
        m->convex = true;
        m->set_mesh(corners, {0, 1, 2});
      } else {
        auto* b = o.add<BoxCollider>();
        b->size = p.size;
        b->center = p.center;
      }
    }
    auto* touch = o.add<SphereCollider>();
    touch->is_trigger = true;
    touch->radius = 1.2f;
    auto* rb = o.add<Rigidbody>();
    rb->collision_detection = mode;
    return *rb;
  }

  // The lowest point of the body's solid colliders.
  static float lowest(const Rigidbody& rb) {
    float y = 1e9f;
    for (Collider* c : rb.object().get_all<Collider>())
      if (!c->is_trigger) y = std::min(y, c->bounds().min().y);
    return y;
  }

  void seconds(float s) {
    for (int i = 0; i < static_cast<int>(s / 0.02f); ++i) world.frame(0.02f);
  }
};

const Part kBlade{{0.08f, 0.05f, 0.5f}, {0, 0, 0.1f}};

TEST(RoomFloor, PickupsDroppedOntoTheSlabRestOnItsTop) {
  using CD = CollisionDetection;
  struct Case {
    const char* what;
    std::vector<Part> parts;
    CD mode;
    bool kinematic_first = false;  // made dynamic after its first step, as a ragdoll is
  } cases[] = {
      {"blade, continuous", {kBlade}, CD::Continuous},
      {"blade, continuous dynamic", {kBlade}, CD::ContinuousDynamic},
      {"blade, continuous speculative", {kBlade}, CD::ContinuousSpeculative},
      {"blade with a guard, two colliders", {kBlade, {{0.14f, 0.05f, 0.04f}, {0, 0, -0.17f}}}, CD::Continuous},
      {"pistol", {{{0.08f, 0.2f, 0.3f}, {0, 0, 0.1f}}}, CD::Discrete},
      {"machine pistol", {{{0.1f, 0.25f, 0.4f}, {0, 0, 0.1f}}}, CD::Discrete},
      {"shotgun", {{{0.12f, 0.2f, 0.9f}, {}}}, CD::Discrete},
      {"wedge", {{{0.3f, 0.15f, 0.5f}, {}}}, CD::Discrete},
      {"wedge as a convex mesh", {{{0.3f, 0.15f, 0.5f}, {}, true}}, CD::Discrete},
      {"pistol, kinematic at first", {{{0.08f, 0.2f, 0.3f}, {0, 0, 0.1f}}}, CD::Discrete, true},
      {"wedge as a convex mesh, kinematic at first", {{{0.3f, 0.15f, 0.5f}, {}, true}}, CD::Discrete, true},
  };
  const Vec3 spots[] = {{-2.5f, 0, 0}, {-1, 0, 0}, {0.3f, 0, 0.1f}, {2, 0, 3}, {5, 0, 3}};
  for (const Case& c : cases)
    for (float height : {0.3f, 0.5f, 1.0f, 2.0f})
      for (Vec3 spot : spots) {
        Room room;
        Rigidbody& rb = room.drop(spot + Vec3(0, height, 0), c.parts, c.mode);
        if (c.kinematic_first) {
          rb.is_kinematic = true;
          room.world.frame(0.02f);
          rb.is_kinematic = false;
        }
        room.seconds(3);
        const float low = Room::lowest(rb);
        EXPECT_NEAR(low, kFloorTop, 0.02f) << c.what << ", dropped from " << height << " at " << spot.str();
      }
}

// Only what the body collides with stops it: a pair the layers keep apart
// and a trigger volume on the way let it pass.
TEST(RoomFloor, TheContinuousSweepStopsOnlyAtWhatTheBodyMeets) {
  {
    Room room;
    room.physics.set_layers_collide(8, 9, false);
    Rigidbody& rb = room.drop({-2.5f, 0.5f, 0}, {kBlade}, CollisionDetection::Continuous);
    rb.object().layer = 9;
    room.seconds(1.5f);
    EXPECT_LT(Room::lowest(rb), kFloorTop - 1) << "layers kept apart";
  }
  {
    // Beside a twin that falls in the open, step for step.
    Room room;
    SceneObject& sheet = room.world.create_object("volume");
    sheet.transform().set_position({-2.5f, 1, 0});
    auto* v = sheet.add<BoxCollider>();
    v->size = {2, 0.01f, 2};
    v->is_trigger = true;
    Rigidbody& through = room.drop({-2.5f, 2, 0}, {kBlade}, CollisionDetection::Continuous);
    Rigidbody& open = room.drop({2.5f, 2, 0}, {kBlade}, CollisionDetection::Continuous);
    for (int i = 0; i < 30; ++i) {
      room.world.frame(0.02f);
      ASSERT_NEAR(through.position().y, open.position().y, 1e-4f) << "through the volume, step " << i;
    }
    room.seconds(1.5f);
    EXPECT_NEAR(Room::lowest(through), kFloorTop, 0.02f) << "through the volume onto the floor";
  }
}

}  // namespace room_floor_test
