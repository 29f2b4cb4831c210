#include <gtest/gtest.h>

#include <vector>

#include "host/app/games_service.h"

namespace games_service_test {
using namespace host;

class GsCaller : public Component {
  HOST_TYPE(GsCaller)
 public:
  std::vector<bool> answers;
};
HOST_REGISTER(GsCaller, Component) {}

struct GamesServiceTest : ::testing::Test {
  World world;
  GamesService& gs = world.service<GamesService>();
};

TEST_F(GamesServiceTest, OfflineSignInFailsOnTheNextFrame) {
  GamesClientConfig config = GamesClientConfig::defaults();
  EXPECT_FALSE(config.enable_saved_games);
  EXPECT_TRUE(config.scopes.empty());
  gs.set_debug_logging(true);
  gs.initialize(config);
  gs.activate();
  EXPECT_TRUE(gs.active());

  std::vector<bool> answers;
  gs.sign_in_silently([&](bool ok) { answers.push_back(ok); });
  EXPECT_TRUE(answers.empty());  // never inside the request
  EXPECT_EQ(gs.last_status(), SignInStatus::Pending);
  world.frame(0.02f);
  EXPECT_EQ(answers, (std::vector<bool>{false}));
  EXPECT_EQ(gs.last_status(), SignInStatus::Offline);
  EXPECT_FALSE(gs.signed_in());
  EXPECT_EQ(gs.user_name(), "");
  EXPECT_TRUE(world.log().contains("games service: silent sign-in failed: offline"));

  // A request from inside a callback waits for the frame after.
  gs.sign_in_interactive([&](bool ok) {
    answers.push_back(ok);
    gs.sign_in_silently([&](bool again) { answers.push_back(again); });
  });
  world.frame(0.02f);
  EXPECT_EQ(answers.size(), 2u);
  world.frame(0.02f);
  EXPECT_EQ(answers.size(), 3u);
  gs.sign_out();
  EXPECT_FALSE(gs.signed_in());
}

TEST_F(GamesServiceTest, AnswersAreDroppedForAGoneCallerAndFailBeforeInitialise) {
  auto& o = world.create_object("Menu");
  auto* caller = o.add<GsCaller>();
  gs.sign_in_silently([caller](bool ok) { caller->answers.push_back(ok); }, caller);
  EXPECT_EQ(gs.pending(), 1);
  world.destroy_immediate(o);
  world.frame(0.02f);  // the callback would touch a destroyed component: dropped
  EXPECT_EQ(gs.pending(), 0);
  EXPECT_EQ(gs.last_status(), SignInStatus::NotInitialised);

  gs.activate();  // before initialise: refused
  EXPECT_FALSE(gs.active());
  EXPECT_TRUE(world.log().contains(LogLevel::Warning, "activate before initialise"));
  EXPECT_FALSE(world.log().contains("games service: silent"));  // debug logging is off
}

}  // namespace games_service_test
