// The hinged door stepped by the world: swings between its marks in each
// mode, across the 0/360 wrap of the Euler angles, and the degree mode.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/world/scene_fixture.h"
#include "world/hinged_door.h"

namespace {
using namespace game;
using host::Quat;
using host::Vec3;

// A point one unit from the hinge (the origin) at a heading in degrees.
Vec3 at_heading(float degrees) {
  const float r = degrees * host::kDeg2Rad;
  return {std::sin(r), 0, std::cos(r)};
}

float heading_of(Vec3 v) { return host::wrap_degrees(std::atan2(v.x, v.z) * host::kRad2Deg); }

struct HingedDoorTest : scene_fixture::SceneFixture {
  // The hinge at `origin`, the door half a unit out toward the closed mark.
  HingedDoor* make(float closed, float open, float speed, Vec3 origin = {}) {
    host::SceneObject& hinge = object("Hinge", origin);
    hinge.transform().set_rotation(Quat::euler(0, closed, 0));
    host::SceneObject& o = object("Door", origin + at_heading(closed) * 0.5f);
    o.transform().set_rotation(Quat::euler(0, closed, 0));
    o.add<host::MeshCollider>();
    auto* d = o.add<HingedDoor>();
    d->GAMEOBJECTACTIVEANDON = true;
    d->Doorhinge.reset(&hinge);
    d->Target.reset(&object("Closed mark", origin + at_heading(closed)).transform());
    d->Target2.reset(&object("Open mark", origin + at_heading(open)).transform());
    d->doormove.reset(sound(o, "move"));
    d->doorstop.reset(sound(o, "stop"));
    d->speed = speed;
    return d;
  }
  float heading(const HingedDoor* d) const { return heading_of(d->transform().forward()); }
};

TEST(HingedDoorAngles, EulerDistanceGoesTheShortWayRound) {
  const struct {
    Vec3 a, b;
    float distance;
  } cases[] = {
      {{0, 359.8f, 0}, {0, 0.1f, 0}, 0.3f}, {{0, 0.1f, 0}, {0, 359.8f, 0}, 0.3f}, {{359, 0, 1}, {1, 0, 359}, std::sqrt(8.0f)},
      {{0, 90, 0}, {0, 270, 0}, 180}, {{0, 10, 0}, {0, 20, 0}, 10},
  };
  for (const auto& c : cases) EXPECT_NEAR(HingedDoor::euler_distance(c.a, c.b), c.distance, 1e-3f);
}

TEST_F(HingedDoorTest, SwingsAcrossTheWrapToEachMarkAndStops) {
  const struct {
    float closed, open;
    bool from_to;  // the interpolating mode
  } cases[] = {
      {350, 20, false}, {20, 340, false}, {300, 60, false}, {90, 270 - 1, false},
      {350, 20, true},  {20, 340, true},  {0, 180 - 1, true},
  };
  float x = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.closed << " -> " << c.open << (c.from_to ? " from-to" : ""));
    HingedDoor* d = make(c.closed, c.open, c.from_to ? 4.0f : 2.0f, {x += 10, 0, 0});
    d->usefromtorot = c.from_to;
    step();
    for (float mark : {c.open, c.closed}) {
      d->movedoor();
      const int steps = step_until([&] { return !d->ismoving; }, 2000);
      EXPECT_LT(steps, 2000) << "never arrived";
      EXPECT_GT(steps, 3) << "arrived before it swung";
      // Turning toward a mark reaches it; the interpolation stops where a
      // step would turn less than half a degree.
      const float short_of = c.from_to ? 0.5f / (d->speed * world.time().fixed_delta) + 0.5f : 0.5f;
      EXPECT_LT(HingedDoor::euler_distance({0, heading(d), 0}, {0, mark, 0}), short_of) << "stopped at " << heading(d);
      EXPECT_EQ(d->isOpen(), mark == c.open);
      EXPECT_TRUE(d->doorstop->is_playing());
      EXPECT_TRUE(d->doorcollider->enabled());
      const float rest = heading(d);
      step(5);
      EXPECT_FALSE(d->ismoving);
      EXPECT_NEAR(heading(d), rest, 1e-3f) << "a settled door keeps still";
    }
  }
}

TEST_F(HingedDoorTest, AStepBelowHalfADegreeIsAnArrivalEvenAcrossTheWrap) {
  HingedDoor* d = make(0.05f, 340, 0.1f);  // 0.11 degrees a step, crossing 0 on the first
  step();
  d->movedoor();
  step();
  EXPECT_FALSE(d->ismoving);
  EXPECT_TRUE(d->isOpen());
}

TEST_F(HingedDoorTest, OutsideItsRoomASwingWaitsAndTheOperationsSwitchTheCollider) {
  HingedDoor* d = make(0, 90, 2);
  step();
  d->GAMEOBJECTACTIVEANDON = false;
  d->OpenDoor();  // no aim of its own: it swings toward the mark set at start
  EXPECT_FALSE(d->doorcollider->enabled());
  step(20);
  EXPECT_NEAR(heading(d), 0, 1e-3f);
  d->GAMEOBJECTACTIVEANDON = true;
  step_until([&] { return !d->ismoving; });
  EXPECT_NEAR(heading(d), 90, 1.5f);
  EXPECT_TRUE(d->doorcollider->enabled());
  d->LockDoor();
  d->CloseDoor();  // the lock is the volumes' business
  step_until([&] { return !d->ismoving; });
  EXPECT_NEAR(HingedDoor::euler_distance({0, heading(d), 0}, {}), 0, 1.5f);
}

TEST_F(HingedDoorTest, TheDegreeModeSwingsByItsAngleAndBack) {
  HingedDoor* d = make(0, 90, 50);  // 50 degrees a second: 1 a step
  d->usedegrees = true;
  d->degrees = -30;
  step();
  auto roll = [&] { return d->transform().parent()->rotation().euler_angles().z; };
  d->movedoor();
  EXPECT_NEAR(d->doorendRot.z, -30, 1e-3f);
  step_until([&] { return !d->ismoving; }, 1000);
  EXPECT_NEAR(HingedDoor::euler_distance({0, 0, roll()}, {0, 0, 330}), 0, 0.1f);
  EXPECT_TRUE(d->isOpen());
  d->movedoor();
  step_until([&] { return !d->ismoving; }, 1000);
  EXPECT_NEAR(HingedDoor::euler_distance({0, 0, roll()}, {0, 0, 0}), 0, 0.1f);
  EXPECT_TRUE(d->isClosed());
}

}  // namespace
