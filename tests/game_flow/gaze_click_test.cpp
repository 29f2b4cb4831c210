/*
 * Drives dwell-to-click in a small world built in code. The head rotation set before a frame moves
 * the reticle on or off a button, and the tests count the clicks and read the gaze component's
 * state, ring mesh and stillness comparison. The Dwell fixture shares one settings record with the
 * world, so a test can change an option before the first frame runs. Settings keeps static state
 * that outlives a world, so the fixture resets it both before building and on destruction.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "game_flow/game_settings.h"
#include "game_flow/gaze_click.h"
#include "game_flow/settings.h"
#include "host/render/camera.h"
#include "host/scene/world.h"
#include "host/ui/controls.h"
#include "host/ui/graphic.h"
#include "host/vr/head.h"
#include "host/vr/reticle.h"

namespace {
using game::Velmor::GazeClick;
using game::Velmor::LoockingState;

constexpr float kDt = 1.0f / 60;

// A camera with the gaze reticle, a world-space button two metres ahead, the
// settings with dwell-to-click on (1 s dwell), and the gaze click.
struct Dwell {
  host::World world;
  std::shared_ptr<game::GameSettings> record = std::make_shared<game::GameSettings>();
  host::GazeReticle* reticle = nullptr;
  GazeClick* gaze = nullptr;
  host::ui::Button* button = nullptr;
  int clicks = 0;

  Dwell() {
    game::Settings::reset_statics();
    host::vr::enable(world);
    record->ButtonlessTrigger = true;
    record->TriggerDuration = 1.0f;
    world.begin_batch();
    world.create_object("GlobalSettings").add<game::Settings>()->_settings = record;
    auto& cam = world.create_object("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().set_position({0, 1.6f, 0});
    cam.add<host::Camera>();
    reticle = world.create_object("GazeReticle", cam.transform()).add<host::GazeReticle>();
    auto& panel = world.create_object("Panel");
    panel.transform().set_position({0, 1.6f, 2});
    panel.add<host::ui::Canvas>();
    auto& b = world.create_object("Button", panel.transform());
    // At 2 m, half the 0.6 m width is about 8.5 degrees of yaw. The 40 degrees used for looking
    // away is therefore well clear of the button.
    b.add<host::ui::Image>()->size = {0.6f, 0.3f};
    button = b.add<host::ui::Button>();
    button->add_listener([this] { ++clicks; });
    gaze = world.create_object("GazeClick").add<GazeClick>();
    world.end_batch();
  }
  // In the destructor so that the reset also happens when a failed ASSERT leaves the test early.
  ~Dwell() { game::Settings::reset_statics(); }

  void look(float yaw) { world.input().head_rotation = host::Quat::euler(0, yaw, 0); }
  void frames(int n) { world.run_frames(n, kDt); }
};

struct Motion {
  const char* name;
  std::function<float(int frame)> yaw;  // head yaw at each frame
  int clicks;
};

TEST(GazeClick, AStillGazeClicksTheControlAfterTheDwellAndAMovingOneNever) {
  // At 60 frames a second, looking away at frame 45 is 0.75 s in, before a 1 s ring can fill, and
  // the back-and-forth case changes every 0.33 s. The last case returns at frame 65 and has 175
  // frames, about 2.9 s, left for one full dwell.
  const Motion motions[] = {
      {"still on the button", [](int) { return 0.0f; }, 1},
      {"still on empty space", [](int) { return 40.0f; }, 0},
      {"looks away half way through the ring", [](int f) { return f < 45 ? 0.0f : 40.0f; }, 0},
      {"back and forth between button and space", [](int f) { return (f / 20) % 2 ? 40.0f : 0.0f; }, 0},
      {"still, then away, then still again", [](int f) { return f < 45 ? 0.0f : (f < 65 ? 40.0f : 0.0f); }, 1},
  };
  for (const Motion& m : motions) {
    SCOPED_TRACE(m.name);
    // A new world for each motion, so no click count or gaze state carries over from the case
    // before.
    Dwell d;
    for (int f = 0; f < 240; ++f) {  // 4 s
      d.look(m.yaw(f));
      d.frames(1);
    }
    EXPECT_EQ(d.clicks, m.clicks);
  }
}

TEST(GazeClick, TheClickFollowsTheDwellAndComesOnceUntilTheReticleMovesAgain) {
  Dwell d;
  d.look(0);
  int down_frame = -1;
  for (int f = 0; f < 300 && d.clicks == 0; ++f) {
    d.frames(1);
    // The sign test keeps the first frame in which the state is clicked; later frames do not
    // overwrite it.
    if (down_frame < 0 && d.gaze->State == LoockingState::clicked) down_frame = f;
  }
  ASSERT_EQ(d.clicks, 1);
  // Settling takes the reticle's growth; then 0.1 s of stillness and 1 s of ring.
  EXPECT_GT(down_frame, 66);
  // The lower bound of 66 frames is the 1.1 s of stillness and ring; settling has to fit between
  // that and the 2 s limit.
  EXPECT_LT(down_frame, 120);
  // With the option on, the gaze click's own pointer has taken the reticle's place in the input
  // module; the last test checks the opposite.
  EXPECT_EQ(d.world.service<host::PointerInputModule>().pointer(), d.gaze->InternalPointer.get());
  d.frames(240);  // still on it: no second click
  EXPECT_EQ(d.clicks, 1);
  EXPECT_EQ(d.gaze->State, LoockingState::clicked);
  EXPECT_FLOAT_EQ(d.gaze->RotationDuration, 1.0f);  // the dwell option's time
}

struct RingCase {
  float amount;
  int transparent;     // vertices 0 .. k-1
  float fading_alpha;  // of vertices k and k+1 (when there)
};

TEST(GazeClick, TheRingRunsDownPairByPairWithOneFadingPair) {
  Dwell d;
  d.frames(2);  // start and initialisation
  // The ring's vertices come in pairs, one pair more than there are segments.
  const int n = static_cast<int>(d.gaze->RingMesh->vertices().size());
  ASSERT_EQ(n, 2 * (d.reticle->segments + 1));
  const host::Color base = d.gaze->OriginalColor;
  // The ring clears amount * n / 2 pairs, rounded down, and the remainder fades the next pair.
  // With 32 segments n is 66: an amount of 0.5 gives 16.5 pairs, so 32 vertices are transparent
  // and the next two have alpha 0.5; 0.25 gives 8.25 pairs, so 16 are transparent and the next two
  // have alpha 0.75.
  const RingCase cases[] = {
      {0, 0, 1},
      {0.5f, 2 * (n / 4), 1 - 0.5f * (n * 0.5f - 2 * (n / 4))},
      {0.25f, 2 * static_cast<int>(n * 0.125f), 1 - 0.5f * (n * 0.25f - 2 * static_cast<int>(n * 0.125f))},
      {1, n, 0},
  };
  for (const RingCase& c : cases) {
    SCOPED_TRACE(c.amount);
    d.gaze->DrawRing(c.amount);
    const auto& colours = d.gaze->RingMesh->colors();
    ASSERT_EQ(static_cast<int>(colours.size()), n);
    for (int i = 0; i < n; ++i) {
      // At amount 0 the fading pair is the first one, still at full alpha. At amount 1 this branch
      // takes all the vertices and no fading pair is left.
      if (i < c.transparent)
        EXPECT_EQ(colours[i], host::Color(0, 0, 0, 0)) << i;
      else if (i < c.transparent + 2 && c.transparent < n - 1)
        EXPECT_NEAR(colours[i].a, c.fading_alpha, 1e-5) << i;
      else
        EXPECT_EQ(colours[i], base) << i;
    }
    EXPECT_NEAR(d.reticle->material_color().a, d.gaze->BackgroundAlpha, 1e-6);
  }
}

TEST(GazeClick, StillnessIsWithinThePrecisionBoundsIncluded) {
  Dwell d;
  struct Case {
    float old_value, new_value;
    bool same;
  };
  // The tolerance scales with the value: a step of 0.02 counts as still from 2 but not from 1, and
  // from 0 even 0.0001 is movement.
  for (Case c : {Case{1, 1.005f, true}, Case{1, 0.995f, true}, Case{1, 1.02f, false}, Case{0, 0, true},
                 Case{0, 0.0001f, false}, Case{2, 2.02f, true}}) {
    EXPECT_EQ(d.gaze->Same(c.old_value, c.new_value), c.same) << c.old_value << " " << c.new_value;
  }
}

TEST(GazeClick, WithTheOptionOffItStandsAsideAndWithoutAReticleItSaysSo) {
  {
    Dwell d;
    // Switched off after the objects exist but before the first frame, so the component finds the
    // option off when it starts. It then deactivates its own object and leaves the reticle as the
    // pointer.
    d.record->ButtonlessTrigger = false;
    d.frames(3);
    EXPECT_FALSE(d.gaze->object().active_self());
    EXPECT_EQ(d.world.service<host::PointerInputModule>().pointer(), d.reticle);
  }
  game::Settings::reset_statics();
  // This world has no settings, camera or reticle; the component has to log an error and get
  // through both frames.
  host::World w;
  host::vr::enable(w);
  w.create_object("GazeClick").add<GazeClick>();
  w.run_frames(2, kDt);
  EXPECT_TRUE(w.log().contains(host::LogLevel::Error, "no gaze reticle pointer"));
}

}  // namespace
