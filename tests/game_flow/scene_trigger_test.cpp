/*
 * Builds a small game world for each story and fires scripted story events in it, then reads the
 * results off the guards, the player rig, the hands and the props. Constructing a Story runs build
 * inside the RigScene, which wires the cast and calls the test's configure function last. The
 * tests then run two frames before they fire anything. An event is fired either from code through
 * TimedTriggerStart or by moving a trigger volume onto the player, and some switches act
 * differently between the two. Events also chain: one can fire the next, pass weapon state to it,
 * or arm a volume that fires it later.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "characters/enemy_npc.h"
#include "characters/flex_scene_player.h"
#include "characters/flexeditor.h"
#include "characters/navpath_manager.h"
#include "characters/navpath_node.h"
#include "characters/npcnavagentresume.h"
#include "characters/speech_behavior.h"
#include "game_flow/nav_button.h"
#include "game_flow/scene_trigger.h"
#include "game_flow/trigger_once.h"
#include "host/data/asset_store.h"
#include "host/data/template.h"
#include "host/io/files.h"
#include "tests/log_count.h"
#include "tests/weapons/rig_scene.h"
#include "weapons/w_wedge.h"
#include "world/hangarwall_powerswitch.h"
#include "world/ufo_pilotseat.h"

namespace {
using game::SceneTrigger;
using host::Vec3;

// The parameters the hands' scripted animations set.
const char* kHandsGraph = R"({
  "parameters": [
    {"name": "admire", "type": "bool"}, {"name": "allergin_shot", "type": "bool"},
    {"name": "allergin_shot_state", "type": "int"}, {"name": "press_button_hud", "type": "bool"},
    {"name": "press_omicron_mode_hud", "type": "bool"}, {"name": "omicron_button_state", "type": "int"}
  ],
  "clips": [{"name": "idle", "length": 1.0, "loop": true}],
  "layers": [{"name": "base", "default": "idle", "states": [{"name": "idle", "clip": "idle"}]}]
})";

// The player rig with the rifle drawn and the story's cast: a guard with its
// speech driver and three flex libraries, a second guard, a flex scene
// sequencer, the move button, a power switch, a pilot seat with its display,
// a fuel wedge, two path nodes, a resume volume, a volume and a once-only
// volume to arm, and two story events: `event` and the next one, `next`.
struct Story {
  host::AssetStore store{std::string(PROJECT_SOURCE_DIR) + "/content"};
  // Called at the end of build, after the default wiring, so a test can add switches or clear
  // references that build has set.
  std::function<void(Story&)> configure;
  game::enemy_npc *guard = nullptr, *guard2 = nullptr;
  game::flexeditor *own = nullptr, *second = nullptr, *events_own = nullptr;
  game::flex_scene_player* sequencer = nullptr;
  game::NavButton* button = nullptr;
  game::HangarWall_PowerSwitch* power = nullptr;
  game::ufo_pilotseat* seat = nullptr;
  host::ui::Canvas* cockpit = nullptr;
  game::w_wedge* wedge_pickup = nullptr;
  game::navpath_node *node1 = nullptr, *node2 = nullptr;
  game::navpath_manager* path2 = nullptr;
  game::npcnavagentresume* resume = nullptr;
  game::trigger* volume = nullptr;
  game::Trigger_Once* once = nullptr;
  SceneTrigger *event = nullptr, *next = nullptr;
  // Must stay the last member. Its constructor calls build, which uses store and configure and
  // assigns the pointers above. Members are initialised in declaration order, so if this came
  // earlier, the nullptr initialisers would run after build and wipe the pointers it had just
  // stored.
  test::RigScene s;

  explicit Story(std::function<void(Story&)> config = {})
      : configure(std::move(config)), s([this](test::RigScene& r) { build(r); }) {}

  // Instantiates the guard template, gives it an extended animator graph and points it at this
  // rig's player. The speech driver is added here and kept in speechbehaviorscript, which is where
  // speech() and the second-NPC case look for it.
  game::enemy_npc* make_guard(test::RigScene& r, const char* name, Vec3 at) {
    auto t = store.load_as<host::Template>("templates/guard.json");
    EXPECT_TRUE(t) << t.error();
    host::SceneObject& o = t.value()->instantiate(r.world, at, host::Quat::euler(0, 0, 0));
    o.name = name;
    auto* npc = o.get<game::enemy_npc>();
    // The guard's graph with the two parameters of the hand-over added.
    std::string graph = host::files().read_text(std::string(PROJECT_SOURCE_DIR) + "/content/animators/guard.json");
    // The new entries go straight after the first '[' in the text, so that bracket must open the
    // parameter list. They end in a comma, so the list must already hold at least one entry or the
    // JSON would no longer parse.
    graph.insert(graph.find('[') + 1,
                 R"({"name": "give_player_shot", "type": "bool"}, {"name": "give_player_shot_state", "type": "int"},)");
    o.get<host::Animator>()->graph = host::parse_animator_graph(graph, "guard");
    npc->Target.reset(r.player);
    npc->playermovement.reset(r.rig);
    npc->GameSettings.reset(r.settings);
    npc->isally = true;  // it never shoots
    npc->speechbehaviorscript.reset(o.add<game::SpeechBehavior>());
    return npc;
  }

  game::flexeditor* library(test::RigScene& r, const char* name, std::vector<std::string> files) {
    auto* l = r.world.create_object(name).add<game::flexeditor>();
    l->flexfilenames = std::move(files);
    return l;
  }

  void build(test::RigScene& r) {
    // The rig starts with the rifle, slot 2, drawn. The weapon tests rely on this: the chain test
    // expects slot 2 before the hand-over, and the give-back case expects the rifle to be gone
    // afterwards.
    r.rig->hasM4 = true;
    r.rig->defaultweapon = 2;
    // The events set parameters on the hands' animator, so it needs a graph that declares them.
    // The single looping idle state is enough, because the tests read parameters and not poses.
    host::Animator* hands_anim = r.hands->object().add<host::Animator>();
    hands_anim->graph = host::parse_animator_graph(kHandsGraph, "hands");

    guard = make_guard(r, "Guard", {0, 0, 40});
    own = library(r, "GuardLines", {"guard_a", "guard_b"});
    guard->flexeditorobj.reset(own);
    guard2 = make_guard(r, "Guard2", {10, 0, 40});
    second = library(r, "Guard2Lines", {"second_a"});
    // The first guard's library sits in flexeditorobj and this one in flexeditorobj2. The two
    // slots are reloaded differently: a case below expects the first to be loaded at once and the
    // second to be still waiting.
    guard2->flexeditorobj2.reset(second);
    events_own = library(r, "EventLines", {"event_a"});
    sequencer = r.world.create_object("Scenes").add<game::flex_scene_player>();
    sequencer->npcscript.reset(guard);
    path2 = r.world.create_object("Path2").add<game::navpath_manager>();

    auto& canvas = r.world.create_object("NavButtonCanvas");
    button = canvas.add<game::NavButton>();
    power = r.world.create_object("PowerSwitch").add<game::HangarWall_PowerSwitch>();
    power->startlocked = true;  // its start takes the lock from here
    auto& seat_object = r.world.create_object("PilotSeat");
    seat = seat_object.add<game::ufo_pilotseat>();
    cockpit = r.world.create_object("Cockpit").add<host::ui::Canvas>();
    // Starts off so that the cockpit case can see the event turn it on. The resume volume's box
    // below is disabled for the same reason.
    cockpit->set_enabled(false);
    seat->alienhudcanvas.reset(cockpit);
    wedge_pickup = r.world.create_object("WedgePickup").add<game::w_wedge>();

    auto node = [&](const char* name, Vec3 at) {
      auto& o = r.world.create_object(name);
      o.transform().set_position(at);
      o.add<host::BoxCollider>()->is_trigger = true;
      return o.add<game::navpath_node>();
    };
    node1 = node("Node1", {20, 0.5f, 30});
    node2 = node("Node2", {25, 0.5f, 35});
    auto& resume_object = r.world.create_object("Resume");
    resume_object.transform().set_position({-30, 0.5f, 0});
    auto* resume_box = resume_object.add<host::BoxCollider>();
    resume_box->is_trigger = true;
    resume_box->set_enabled(false);
    resume = resume_object.add<game::npcnavagentresume>();

    // Makes an object with a trigger box of 2 by 1 by 2, ready for a trigger component. The four
    // positions used are far enough apart that these boxes do not overlap one another, so a test
    // brings a volume and the player together by moving the volume.
    auto armable = [&](const char* name, Vec3 at) -> host::SceneObject& {
      auto& o = r.world.create_object(name);
      o.transform().set_position(at);
      o.layer = 10;
      auto* box = o.add<host::BoxCollider>();
      box->is_trigger = true;
      box->size = {2, 1, 2};
      return o;
    };
    volume = armable("Volume", {-20, 0.5f, 0}).add<game::trigger>();
    // Both volumes start disarmed, so armed() turning true can only come from an event that
    // reached them.
    volume->startdisabled = true;
    once = armable("Once", {-10, 0.5f, 0}).add<game::Trigger_Once>();
    once->startdisabled = true;
    once->onTriggerEnter = true;
    once->playerCanTrigger = true;

    host::SceneObject& event_object = armable("Event", {0, 0.5f, 6});
    event = event_object.add<SceneTrigger>();
    next = armable("Next", {30, 0.5f, 0}).add<SceneTrigger>();
    // Closes the chain: an event arms the once-only volume, the player enters it, and it fires the
    // next event.
    once->GameObjectsToTrigger = {host::Ref<host::SceneObject>(&next->object())};

    // Both events get the same player references, since either may change walking, weapons or the
    // player's volumes. Only the first one gets an NPC, just below.
    for (SceneTrigger* e : {event, next}) {
      e->playermovementscript.reset(r.rig);
      e->playerhealthscript.reset(r.hud);
      e->forwardbutton.reset(button);
      e->playerBoxCollider.reset(r.player->get<host::BoxCollider>());
      e->playernavmeshobst.reset(r.player->get<host::NavObstacle>());
    }
    event->npcGameObj.reset(&guard->object());
    // Has to come last. The fault test clears references such as npcGameObj here, and wiring done
    // afterwards would put them back.
    if (configure) configure(*this);
  }

  host::Animator& hands_anim() const { return *s.hands->object().get<host::Animator>(); }
  host::Animator& guard_anim() const { return *guard->object().get<host::Animator>(); }
  game::SpeechBehavior& speech() const { return *guard->speechbehaviorscript; }
  // Returns the slot of the one visible view, or -1 for the bare hands. It starts from -100, which
  // is what remains when nothing is shown, and a second visible view turns it into 100. With
  // pistol and rifle both shown, for example, found goes from -100 to 1 and then to 100. Neither
  // marker is a real slot, so a comparison with an expected slot fails in both situations.
  int shown_slot() const {
    const std::pair<int, const host::Component*> views[] = {
        {0, s.csk},    {1, s.pistol}, {2, s.rifle}, {3, s.rz4},    {4, s.mac10},
        {5, s.shotgun}, {6, s.wedge}, {7, s.folder}, {-1, s.hands}};
    int found = -100;
    for (auto [slot, v] : views)
      if (s.shown(v)) found = found == -100 ? slot : 100;  // 100: more than one
    return found;
  }
};

// ---------------------------------------------------------------- fired from code

struct SwitchCase {
  const char* name;
  std::function<void(Story&)> set;    // the switch and what it needs
  std::function<bool(Story&)> holds;  // what the event brings about
};

TEST(StoryEvent, EachSwitchOfTheTimedStartActsAlone) {
  // In each case, set runs as the story's configure function while the world is being built. The
  // holds function is called twice, before and after the event, so it must only read state and
  // must be false at first.
  const SwitchCase cases[] = {
      {"NPC onto its path",
       [](Story& t) { t.event->npcfollowpath = true; },
       [](Story& t) { return t.guard->shouldfollowpath && t.guard->isally; }},
      {"NPC onto its path and off the player's side",
       [](Story& t) { t.event->npcfollowpath = t.event->changeallyval = true; },
       [](Story& t) { return t.guard->shouldfollowpath && !t.guard->isally; }},
      {"NPC reaction: its own library, reloaded at once",
       [](Story& t) { t.event->loadnpcreactionflexanims = true; },
       [](Story& t) {
         // An unset loadflexfiles here means the reload has already been carried out, within the
         // call. The event's own reloadflexfiles must also be clear.
         return t.speech().flexeditorobject.get() == t.own && t.speech().flexfilenames == t.own->flexfilenames &&
                !t.own->loadflexfiles && t.speech().cliplength_multiplier == 1 && !t.event->reloadflexfiles;
       }},
      {"flex scene with the event's library",
       [](Story& t) {
         t.event->npcflexanimscene = true;
         t.event->flexscenescript.reset(t.sequencer);
         t.event->flexeditorobj.reset(t.events_own);
       },
       [](Story& t) {
         return t.sequencer->eventtriggered && t.speech().flexeditorobject.get() == t.events_own &&
                !t.events_own->loadflexfiles;
       }},
      {"flex scene clears the speaker's started flag",
       [](Story& t) {
         t.event->npcflexanimscene = t.event->resetflexscenestartedvar = true;
         t.event->flexscenescript.reset(t.sequencer);
         // The flag is raised first, otherwise there would be nothing for the event to clear.
         t.guard->setFlexSceneStarted(true);
       },
       [](Story& t) { return t.sequencer->eventtriggered && !t.guard->FlexSceneStarted(); }},
      {"power switch unlocked",
       [](Story& t) { t.event->hangarwallswitchscript.reset(t.power); },
       [](Story& t) { return !t.power->islocked; }},
      {"cockpit display on",
       [](Story& t) { t.event->ufopilotseatscript.reset(t.seat); },
       [](Story& t) { return t.cockpit->enabled(); }},
      {"player's obstacle off",
       [](Story& t) { t.event->shoulddisableplayernavmeshobjstacle = true; },
       [](Story& t) { return !t.s.player->get<host::NavObstacle>()->enabled(); }},
      {"walking back on, collider grown",
       [](Story& t) {
         // With disableplayermovement set, a timed start gives walking back, while entering the
         // volume takes it away, as the contact test shows. The case therefore begins with the
         // button hidden and both of the player's volumes at the shrunken size.
         t.event->disableplayermovement = t.event->shouldgrowplayerboxcollider = true;
         t.s.rig->setHideNavButtonOverride(true);
         t.s.player->get<host::BoxCollider>()->size = SceneTrigger::kShrinkSize;
         t.s.player->get<host::NavObstacle>()->size = SceneTrigger::kShrinkSize;
       },
       [](Story& t) {
         return !t.s.rig->shouldHideNavButton() && t.s.player->get<host::BoxCollider>()->size == SceneTrigger::kGrowSize &&
                t.s.player->get<host::NavObstacle>()->size == SceneTrigger::kGrowSize;
       }},
      {"weapons given back",
       [](Story& t) {
         // Giving back replaces what the rig carries and does not add to it. The rig starts with
         // the rifle and the event records only the pistol, so afterwards hasPistol is true, hasM4
         // is false and slot 1 is drawn. The restore flag is used up by doing so.
         t.event->disableplayermovement = t.event->restorePlayerWeapons = true;
         t.event->hasCsk = false;
         t.event->hasPistol = true;
         t.event->activeweaptorestore = 1;
       },
       [](Story& t) {
         return t.s.rig->hasPistol && !t.s.rig->hasCsk && !t.s.rig->hasM4 && t.s.rig->active_weapon == 1 &&
                t.shown_slot() == 1 && !t.event->restorePlayerWeapons;
       }},
      {"second NPC onto a path, its second library reloaded later",
       [](Story& t) {
         t.event->disableplayermovement = t.event->npcfollowpath = true;
         t.event->npc2GameObj.reset(&t.guard2->object());
         t.event->navpathmanager.reset(&t.path2->object());
         t.event->navpathmanscript.reset(t.path2);
       },
       [](Story& t) {
         game::SpeechBehavior& sp = *t.guard2->speechbehaviorscript;
         // The event has looked up the guard component from npc2GameObj by itself. Unlike the
         // first guard's library, this one still has loadflexfiles set, so its reload is pending,
         // and the clip length multiplier is 2 where the first guard gets 1.
         return t.event->npc2script.get() == t.guard2 && t.guard2->navpathManagerScript.get() == t.path2 &&
                t.guard2->NavPathManagerObject.get() == &t.path2->object() && t.guard2->HasNavPath() &&
                sp.flexeditorobject.get() == t.second && t.second->loadflexfiles && sp.cliplength_multiplier == 2;
       }},
      {"hands press a display button",
       [](Story& t) {
         t.event->playeranim = t.event->pressbuttonmode = true;
         t.event->vhands.reset(t.s.hands);
       },
       [](Story& t) {
         return t.hands_anim().get_bool("press_button_hud") && !t.s.hands->followcamerapantilt && !t.event->playeranim;
       }},
      {"hands press the Omicron button, posed",
       [](Story& t) {
         t.event->playeranim = t.event->pressbuttonmode = t.event->pressomicronbuttonmode = true;
         t.event->shouldsethandsangle = t.event->shouldsethandspos = true;
         t.event->HandsLocalPos = {0.1f, 0.2f, 0.3f};
         t.event->vhands.reset(t.s.hands);
       },
       [](Story& t) {
         // The case supplies a hand position but no angles, so (-30, -45, 0) comes from the event
         // itself. The button state is 1 for the normal press and 2 for the glitching one in the
         // next case.
         return t.hands_anim().get_int("omicron_button_state") == 1 && t.s.hands->PlayerHandAngles == Vec3(-30, -45, 0) &&
                t.s.hands->PlayerHandPos == Vec3(0.1f, 0.2f, 0.3f) && t.s.hands->shouldsethandsangle &&
                t.s.hands->shouldsethandspos;
       }},
      {"hands press the glitching Omicron button",
       [](Story& t) {
         t.event->playeranim = t.event->pressbuttonmode = t.event->pressomicronbuttonmode = true;
         t.event->omicronbuttonglitchstate = true;
         t.event->vhands.reset(t.s.hands);
         t.event->scenetriggerobj.reset(t.next);
       },
       [](Story& t) {
         // The next event is passed to the hands to be fired later, so its count stays 0. Without
         // the hand animation, the same reference fires it at once, as the chain case shows.
         return t.hands_anim().get_int("omicron_button_state") == 2 && t.s.hands->scenetrigger.get() == t.next &&
                t.next->fired_count() == 0;
       }},
      {"chain: the next event fired",
       [](Story& t) { t.event->scenetriggerobj.reset(t.next); },
       [](Story& t) { return t.next->fired_count() == 1 && t.next->last_cause() == &t.event->object(); }},
      {"a volume and a once-only volume armed",
       [](Story& t) {
         t.event->triggerobj.reset(t.volume);
         // Being listed here arms the once-only volume without setting it off. The next event's
         // count of 0 proves that, because the volume would have fired it.
         t.event->GameObjectsToTrigger = {host::Ref<host::SceneObject>(&t.once->object())};
       },
       [](Story& t) { return t.volume->armed() && t.once->armed() && t.next->fired_count() == 0; }},
  };
  for (const SwitchCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new story for each case keeps one switch's effects from leaking into the next case.
    Story t([&](Story& st) { c.set(st); });
    t.s.frames(2);
    // Guards against an empty proof: a condition that already held before the event would pass
    // whatever the event did.
    EXPECT_FALSE(c.holds(t));
    EXPECT_FALSE(t.event->getTriggeredState());
    t.event->TimedTriggerStart(t.s.player);
    // No frame runs between the call and this check, so the effects must be complete when
    // TimedTriggerStart returns.
    EXPECT_TRUE(c.holds(t));
    EXPECT_TRUE(t.event->getTriggeredState());
    EXPECT_EQ(static_cast<int>(test::errors(t.s.world.log(), "SceneTrigger")), 0);
  }
}

// The injection hand-over takes the weapons and hands them to the next
// event, which gives them back when the once-only volume it armed fires it.
TEST(StoryEvent, WeaponsTakenAndGivenBackThroughTheChain) {
  Story t([](Story& st) {
    SceneTrigger& e = *st.event;
    e.playeranim = true;  // the hand-over: pressbuttonmode clear
    e.vhands.reset(st.s.hands);
    e.scenetriggerobj.reset(st.next);
    e.GameObjectsToTrigger = {host::Ref<host::SceneObject>(&st.once->object())};
    // Only the walking switch is set here. The restore flag and the weapon record are left for the
    // first event to write, which is checked below.
    st.next->disableplayermovement = true;
  });
  t.s.frames(2);
  ASSERT_EQ(t.shown_slot(), 2);
  ASSERT_TRUE(t.s.switchbutton->active_self());

  t.event->TimedTriggerStart(t.s.player);
  EXPECT_EQ(t.shown_slot(), -1);  // bare hands reach out for the shot
  EXPECT_EQ(t.s.rig->active_weapon, -1);
  EXPECT_FALSE(t.s.switchbutton->active_self());
  EXPECT_TRUE(t.hands_anim().get_bool("allergin_shot"));
  EXPECT_TRUE(t.guard_anim().get_bool("give_player_shot"));
  EXPECT_EQ(t.guard_anim().get_int("give_player_shot_state"), 1);
  // The inventory lists slot numbers, the same ones shown_slot uses: 0 for the csk the rig already
  // carries and 2 for the rifle added in build.
  EXPECT_EQ(t.event->PlayerWeaponsInventory, (std::vector<int>{0, 2}));
  // Noted on the next event, which the hands (not this event) will fire.
  EXPECT_TRUE(t.next->restorePlayerWeapons);
  EXPECT_TRUE(t.next->hasM4);
  EXPECT_EQ(t.next->activeweaptorestore, 2);
  EXPECT_EQ(t.next->fired_count(), 0);
  EXPECT_FALSE(t.next->getTriggeredState());
  EXPECT_TRUE(t.once->armed());

  // The player walks into the armed volume.
  t.once->transform().set_position(t.s.player->transform().position());
  // Contacts are found while frames run, so moving the volume is not enough to fire it.
  t.s.frames(2);
  EXPECT_EQ(t.next->fired_count(), 1);
  EXPECT_TRUE(t.next->getTriggeredState());
  EXPECT_EQ(t.shown_slot(), 2);
  EXPECT_EQ(t.s.rig->active_weapon, 2);
  EXPECT_TRUE(t.s.rig->hasM4 && t.s.rig->hasCsk);
  EXPECT_FALSE(t.s.rig->isUnarmed);
  EXPECT_TRUE(t.s.switchbutton->active_self());
  EXPECT_FALSE(t.once->armed());

  // Fired again: the flags were consumed, so nothing is taken or given.
  t.s.manager->SwitchToWeapon(0);
  // Slot 0 was drawn first so that a repeat of either event would show. Taking the weapons again
  // would leave -1 active, and giving them back again would bring back slot 2.
  t.event->TimedTriggerStart(t.s.player);
  t.next->TimedTriggerStart(t.s.player);
  EXPECT_EQ(t.s.rig->active_weapon, 0);
  EXPECT_EQ(t.shown_slot(), 0);
  EXPECT_TRUE(t.event->getTriggeredState() && t.next->getTriggeredState());
}

// ---------------------------------------------------------------- contacts

TEST(StoryEvent, PlayerEnteringPutsTheGuardOnItsPathAndMovesTheNodes) {
  Story t([](Story& st) {
    SceneTrigger& e = *st.event;
    e.onTriggerEnter = e.npcfollowpath = e.disableplayermovement = e.modify_Z_coord = true;
    e.shouldshrinkplayerboxcollider = e.disableonexit = true;
    e.nodetomodify.reset(st.node1);
    e.nodetomodify2.reset(st.node2);
    e.triggerGOtoEnable.reset(st.resume);
    e.fuelwedgescript.reset(st.wedge_pickup);
  });
  t.s.frames(2);
  EXPECT_FALSE(t.event->getTriggeredState());
  // The volume is moved to the player, which leaves the player's own position undisturbed for the
  // node checks.
  t.event->transform().set_position(t.s.player->transform().position());
  t.s.frames(1);
  const Vec3 p = t.s.player->transform().position();
  EXPECT_TRUE(t.event->getTriggeredState());
  EXPECT_TRUE(t.guard->shouldfollowpath);
  EXPECT_TRUE(t.s.rig->shouldHideNavButton());
  EXPECT_EQ(t.s.player->get<host::BoxCollider>()->size, SceneTrigger::kShrinkSize);
  EXPECT_EQ(t.s.player->get<host::NavObstacle>()->size, SceneTrigger::kShrinkSize);
  // Both nodes take the player's x and keep their height of 0.5. The first is placed 2 further
  // along z and the second level with the player: at z = 10 they would stand at 12 and 10.
  EXPECT_EQ(t.node1->transform().position(), Vec3(p.x, 0.5f, p.z + 2));
  EXPECT_EQ(t.node2->transform().position(), Vec3(p.x, 0.5f, p.z));
  EXPECT_TRUE(t.resume->get<host::BoxCollider>()->enabled());
  EXPECT_TRUE(t.wedge_pickup->PlayerCanPickup());
  EXPECT_FALSE(t.event->get<host::BoxCollider>()->enabled());  // disableonexit

  // From code with walking blocked: the NPC's flag is left alone.
  t.guard->shouldfollowpath = false;
  // A timed start needs no contact, so it still works now that the event's box is off.
  t.event->TimedTriggerStart(t.s.player);
  EXPECT_FALSE(t.guard->shouldfollowpath);
}

TEST(StoryEvent, StayContactsWaitForTheDelayThenFireEveryStep) {
  Story t([](Story& st) {
    st.event->onTriggerStay = st.event->npcfollowpath = true;
    st.event->TriggerStayDelay = 0.1f;  // five steps of 0.02 s
  });
  t.s.frames(2);
  t.event->transform().set_position(t.s.player->transform().position());
  t.s.frames(1);  // enters: the stay contacts start next step
  int steps_before = 0;
  // The limit of 20 steps ends the loop if the event never fires, so a failure is reported and the
  // test does not hang.
  while (!t.event->getTriggeredState() && steps_before < 20) {
    EXPECT_FALSE(t.guard->shouldfollowpath);
    t.s.frames(1);
    ++steps_before;
  }
  EXPECT_TRUE(t.guard->shouldfollowpath);
  // The steps' time adds up past the delay by at most one step.
  const float waited = t.event->elapsedtime;
  EXPECT_GE(waited, 0.1f);
  EXPECT_LT(waited, 0.1f + 0.02f + 1e-5f);
  // Five steps of 0.02 add up to 0.1. The upper bound leaves room for a rounded sum that falls
  // just short and for stay contacts that begin a step later.
  EXPECT_GE(steps_before, 5);
  EXPECT_LE(steps_before, 7);
  for (int i = 0; i < 3; ++i) {  // every later stay fires again
    t.guard->shouldfollowpath = false;
    t.s.frames(1);
    EXPECT_TRUE(t.guard->shouldfollowpath);
  }
  EXPECT_EQ(t.event->elapsedtime, waited);  // never reset, no longer grows
}

// ---------------------------------------------------------------- faults

TEST(StoryEvent, MissingReferencesAndBadSlotsAreReportedOnceAndSkipped) {
  Story t([](Story& st) {
    SceneTrigger& e = *st.event;
    e.npcGameObj.reset();
    // Three switches need the missing NPC, yet the log may hold only one message about it, not one
    // per switch.
    e.npcfollowpath = e.npcflexanimscene = e.loadnpcreactionflexanims = true;  // no NPC, no sequencer
    e.shoulddisableplayernavmeshobjstacle = true;
    e.playernavmeshobst.reset();
    e.disableplayermovement = e.restorePlayerWeapons = true;
    // Slot 12 matches none of the weapon views listed in shown_slot.
    e.activeweaptorestore = 12;
    e.GameObjectsToTrigger = {host::Ref<host::SceneObject>(), host::Ref<host::SceneObject>(&st.once->object())};
  });
  t.s.frames(2);
  for (int i = 0; i < 3; ++i) {
    // Firing uses this flag up, so it is set again each round. Otherwise only the first round
    // would meet the bad slot, and a count of one would prove nothing about repeats.
    t.event->restorePlayerWeapons = true;
    t.event->TimedTriggerStart(nullptr);
  }
  const host::Log& log = t.s.world.log();
  // The event was fired three times, so a fault reported on each firing would be counted as 3
  // here.
  for (const char* what : {"no NPC (npcscript)", "no flex scene sequencer", "playernavmeshobst", "activeweaptorestore 12",
                           "GameObjectsToTrigger entry 0"})
    EXPECT_EQ(static_cast<int>(test::errors(log, what)), 1) << what;
  EXPECT_EQ(t.s.rig->active_weapon, 12);  // stored as given; the bare hands are drawn
  EXPECT_EQ(t.shown_slot(), -1);
  EXPECT_TRUE(t.once->armed());  // the entry after the unset one still armed
  // An event with faults still counts as triggered.
  EXPECT_TRUE(t.event->getTriggeredState());
}

}  // namespace
