// The lab sink with the shipped sink graph: knobs toggle the water with
// their poses and sounds, the clip ends bring the sink back to idle, and the
// per-frame stream check waits for the room.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/data/asset_store.h"
#include "host/render/effects.h"
#include "tests/world/scene_fixture.h"
#include "world/lab_sink.h"

namespace {
using namespace game;

const char* const kPoses[] = {"turnleftknobon", "turnleftknoboff", "turnrightknobon", "turnrightknoboff"};

struct LabSink : scene_fixture::SceneFixture {
  host::AssetStore store{std::string(PROJECT_SOURCE_DIR) + "/content"};
  lab_sink* sink = nullptr;
  host::ParticleSystem* water = nullptr;

  LabSink() {
    host::SceneObject& o = object("Sink", {0, 1, 0});
    auto* a = o.add<host::Animator>();
    a->graph = store.load_as<host::AnimatorGraph>("animators/lab_sink.json").value();
    sink = o.add<lab_sink>();
    sink->GAMEOBJECTACTIVEANDON = true;
    sink->waterrunning.reset(sound(o, "water", 30));
    sink->TurnOn.reset(sound(o, "on"));
    sink->TurnOff.reset(sound(o, "off"));
    water = object("Stream", {}, &o.transform()).add<host::ParticleSystem>();
    water->play_on_start = false;
    sink->waterstream.reset(water);
    step();
  }

  // The one knob parameter set, or "isidle" when the sink is idle, checked
  // against the field copies.
  std::string pose() const {
    std::string on;
    int set = 0;
    for (const char* p : kPoses) {
      if (sink->anim->get_bool(p)) {
        on = p;
        ++set;
      }
    }
    const bool idle = sink->anim->get_bool("isidle");
    EXPECT_EQ(sink->isidle, idle);
    EXPECT_EQ(sink->turnleftknobon, sink->anim->get_bool("turnleftknobon"));
    EXPECT_EQ(sink->turnrightknoboff, sink->anim->get_bool("turnrightknoboff"));
    if (idle) return set == 0 ? "isidle" : "isidle and a knob";
    return set == 1 ? on : "several knobs";
  }
};

// Either knob toggles the one water state; each turn shows that knob's pose
// and plays its sound.
TEST_F(LabSink, KnobsToggleTheWaterWithTheirPosesAndSounds) {
  struct Case {
    std::vector<bool> left;  // the knobs turned, in order (true: left)
    bool water;
    const char* pose;
  };
  const Case cases[] = {
      {{true}, true, "turnleftknobon"},
      {{true, true}, false, "turnleftknoboff"},
      {{true, false}, false, "turnrightknoboff"},
      {{false}, true, "turnrightknobon"},
      {{false, true, false}, true, "turnrightknobon"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "turns " << c.left.size() << ", first left " << c.left[0]);
    for (bool left : c.left) {
      sink->TurnOn->stop();
      sink->TurnOff->stop();
      const bool was_on = sink->ison;
      left ? sink->TurnSinkOnOrOffLeftKnob() : sink->TurnSinkOnOrOffRightKnob();
      EXPECT_EQ(sink->TurnOn->is_playing(), !was_on);
      EXPECT_EQ(sink->TurnOff->is_playing(), was_on);
    }
    EXPECT_EQ(sink->ison, c.water);
    EXPECT_EQ(water->is_playing(), c.water);
    EXPECT_EQ(sink->waterrunning->is_playing(), c.water);
    EXPECT_EQ(pose(), c.pose);
    // The turning clip's end event brings the sink back to idle.
    step(40);
    EXPECT_EQ(pose(), "isidle");
    EXPECT_EQ(water->is_playing(), c.water);
    if (sink->ison) sink->TurnSinkOnOrOffLeftKnob();
    sink->setSinkIdle();
  }
}

// A knob works in a sleeping room; the stream check waits for the room.
TEST_F(LabSink, TheStreamFollowsTheWaterOnlyWhileTheRoomIsOn) {
  sink->setActiveAndOnState(false);
  sink->TurnSinkOnOrOffLeftKnob();
  EXPECT_TRUE(water->is_playing());
  water->stop();
  step(3);
  EXPECT_FALSE(water->is_playing());
  sink->setActiveAndOnState(true);
  step();
  EXPECT_TRUE(water->is_playing());
  sink->ison = false;
  step();
  EXPECT_FALSE(water->is_playing());
}

}  // namespace
