// The shipped player volumes scene played with its input script up to the
// exit: the path volume sends the scientist, whose end node arms the exit;
// the narrow passage shrinks the rig between its posts and grows it again;
// the hint markers show one at a time.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "characters/friendly_npc.h"
#include "game_flow/player_hint_cylinder.h"
#include "game_flow/scene_load_trigger.h"
#include "host/physics/collider.h"
#include "host/render/renderer.h"
#include "host/scene/world.h"
#include "host/vr/input_script.h"
#include "tests/game_flow/shipped_level.h"
#include "tests/log_count.h"

namespace {
using namespace game;

bool shown(const host::World& world, const char* name) {
  const host::SceneObject* o = world.find(name);
  const auto* r = o ? o->get<host::MeshRenderer>() : nullptr;
  return r && r->enabled();
}

TEST(ShippedPlayerVolumes, TheScientistArmsTheExitThePassageResizesAndTheMarkersLeadOn) {
  test::ShippedLevel level;
  host::World& world = level.world;
  auto loaded = level.scenes->load_file_now(std::string(PROJECT_SOURCE_DIR) + "/content/scenes/player_volumes.json");
  ASSERT_TRUE(loaded) << loaded.error();
  auto script = host::load_input_script(std::string(PROJECT_SOURCE_DIR) + "/content/input/story_events_run.json");
  ASSERT_TRUE(script) << script.error;
  world.service<host::InputScriptPlayer>().play(*script.script);

  auto* scientist = world.find_component<friendly_npc>();
  auto* exit = world.find_component<SceneLoadTrigger>();
  host::SceneObject* player = world.find("Player");
  ASSERT_TRUE(scientist && exit && player);
  auto* box = player->get<host::BoxCollider>();
  world.frame(1.0f / 60);
  EXPECT_FALSE(exit->armed());
  EXPECT_TRUE(shown(world, "HintMarker1"));
  EXPECT_FALSE(shown(world, "HintMarker2"));

  float narrowest = box->size.x, width_past_posts = 0;
  bool scientist_sent = false, exit_armed = false, second_marker_shown = false, first_marker_hidden = false;
  // Until the exit loads the arrival scene, which ends this scene.
  for (int i = 0; i < 12 * 60 && level.scenes->active_scene_name() == "player_volumes"; ++i) {
    scientist_sent = scientist_sent || scientist->HasNavPath();
    exit_armed = exit_armed || exit->armed();
    narrowest = std::min(narrowest, box->size.x);
    if (player->transform().position().z > 34.5f && player->transform().position().x < 1) width_past_posts = box->size.x;
    second_marker_shown = second_marker_shown || shown(world, "HintMarker2");
    first_marker_hidden = first_marker_hidden || !shown(world, "HintMarker1");
    world.frame(1.0f / 60);
  }
  EXPECT_EQ(level.scenes->active_scene_name(), "arrival");
  EXPECT_TRUE(scientist_sent);
  EXPECT_TRUE(exit_armed);
  EXPECT_NEAR(narrowest, 1.550176f, 1e-5f);
  EXPECT_NEAR(width_past_posts, 1.750176f, 1e-5f);  // grown again past the posts
  EXPECT_TRUE(first_marker_hidden);
  EXPECT_TRUE(second_marker_shown);
  EXPECT_TRUE(world.log().contains("Player entered trigger"));
  EXPECT_EQ(test::errors(world.log()), 0u);
}

}  // namespace
