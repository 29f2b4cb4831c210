/*
 * Drives the move button, a cockpit panel and an armour pickup through the rig scene, mostly by
 * walking the rig into trigger volumes and reading back what the scene shows. The button tests
 * share one fixture that builds the button and hands out volumes; the panel and armour tests set
 * up their own objects. Objects that must exist when the scene starts are created in the callback
 * given to the scene's constructor, the others afterwards, followed by a few frames. Most checks
 * come after stepping frames, since contacts and start steps take effect there.
 */
#include <gtest/gtest.h>

#include "game_flow/item_bodyarmor.h"
#include "game_flow/nav_button.h"
#include "game_flow/nav_button_trigger.h"
#include "game_flow/overlaypanel.h"
#include "game_flow/playerhands_parent.h"
#include "host/render/texture.h"
#include "tests/weapons/rig_scene.h"

namespace {
using host::Vec3;

// The rig with its move button (a button and its image on the canvas the
// rig carries), a guard-tagged body to walk into volumes, and volumes off
// to the side.
struct MoveButton {
  game::NavButton* button = nullptr;
  host::ui::Button* control = nullptr;
  host::ui::Image* image = nullptr;
  host::SceneObject* npc = nullptr;
  // Has to stay the last member. Members are initialised in declaration order and constructing the
  // scene runs build(), so pointers declared below it would be set back to nullptr after build()
  // had filled them.
  test::RigScene s;

  MoveButton() : s([this](test::RigScene& r) { build(r); }) {}

  // Works on the scene passed in and not on s, which is still under construction while this runs.
  void build(test::RigScene& r) {
    button = r.navcanvas->add<game::NavButton>();
    auto& b = r.world.create_object("ForwardButton", r.navcanvas->transform());
    image = b.add<host::ui::Image>();
    control = b.add<host::ui::Button>();
    button->forwardbutton.reset(control);
    button->forwardbuttonimage.reset(image);
    npc = &r.world.create_object("Guard");
    npc->tag = "npc_enemy";
    // Far behind the player, who walks toward positive z. The body's box is 3.6 high around y 2,
    // so it spans 0.2 to 3.8 and overlaps a volume at y 1, which spans 0 to 2.
    npc->transform().set_position({0, 2, -40});
    auto* body = npc->add<host::Rigidbody>();
    body->is_kinematic = true;
    npc->add<host::BoxCollider>()->size = {1, 3.6f, 1};
  }

  // The volume is live from the next frame on, so callers set who may trigger it and when before
  // they step the scene.
  game::NavButtonTrigger* volume(Vec3 at, bool show) {
    auto& o = s.world.create_object("NavVolume");
    o.layer = 10;
    o.transform().set_position(at);
    auto* box = o.add<host::BoxCollider>();
    box->is_trigger = true;
    box->size = {4, 2, 4};
    auto* v = o.add<game::NavButtonTrigger>();
    v->forwardbutton.reset(button);
    v->enablenavbuttonontrigger = show;
    return v;
  }
  // Needs the object active and both components enabled; a button that is only half switched off
  // counts as not shown.
  bool shown() const { return control->object().active_self() && control->enabled() && image->enabled(); }
};

TEST(MoveButton, HidesInsideItsVolumeShowsOutsideAndEachChangeStopsAWalk) {
  MoveButton t;
  t.s.frames(1);
  game::NavButtonTrigger* hide = t.volume({0, 1, 10}, false);
  hide->playercantrigger = true;
  // Two triggers share one object and one box: the first hides on entering, this one shows on
  // leaving. The box is 4 deep around z 10, so the player meets it near z 8 and must be past 12
  // when the second one acts.
  game::NavButtonTrigger* show = hide->object().add<game::NavButtonTrigger>();
  show->forwardbutton.reset(t.button);
  show->playercantrigger = show->enablenavbuttonontrigger = show->Ontriggerexit = true;
  show->Ontriggerenter = false;
  t.s.frames(1);
  EXPECT_TRUE(t.shown());

  t.s.rig->speed = t.s.rig->runspeed;
  t.s.rig->ToggleForwardMovement();  // running toward the volume
  ASSERT_TRUE(t.s.rig->isMoving());
  // The frame limit only keeps a failing run from looping forever; the loop normally ends when the
  // hide stops the player.
  for (int i = 0; i < 200 && t.s.rig->isMoving(); ++i) t.s.frames(1);
  EXPECT_FALSE(t.s.rig->isMoving());  // the hide stopped the run
  EXPECT_EQ(t.s.rig->speed, 2);       // and dropped it to a walk
  EXPECT_FALSE(t.shown());
  EXPECT_TRUE(t.s.rig->shouldHideNavButton());
  t.button->setEnabled(true);  // held hidden by the override
  EXPECT_FALSE(t.shown());

  t.s.rig->ToggleForwardMovement();  // walks on at 2 and out the far side
  // A higher limit than for the run, because crossing 4 units at speed 2 takes 2 s or more.
  for (int i = 0; i < 400 && t.s.rig->isMoving(); ++i) t.s.frames(1);
  EXPECT_FALSE(t.s.rig->isMoving());  // the show stopped this walk too
  EXPECT_GT(t.s.player->transform().position().z, 12);
  EXPECT_TRUE(t.shown());
  EXPECT_FALSE(t.s.rig->shouldHideNavButton());
}

TEST(MoveButton, AWalkBelowRunningSpeedKeepsItsSpeedWhenHidden) {
  MoveButton t;
  t.s.frames(1);
  // Differs from the speed of 2 that a stopped run ends with, so a hide that reset the speed
  // regardless would fail here.
  t.s.rig->speed = 4;
  t.s.rig->ToggleForwardMovement();
  t.button->setDisabledOverride();
  EXPECT_FALSE(t.s.rig->isMoving());
  EXPECT_EQ(t.s.rig->speed, 4);
}

TEST(MoveButton, AVolumeActingOnceIsDisarmedByTheFirstContactThatActs) {
  // A contact that is not allowed to act must leave the volume armed, just as no contact does;
  // only the first case may use it up.
  struct Case {
    const char* name;
    bool npc_can, npc_walks_in, disarmed;
  };
  for (Case c : {Case{"an NPC contact acts", true, true, true}, Case{"an NPC may not trigger", false, true, false},
                 Case{"nobody comes", true, false, false}}) {
    SCOPED_TRACE(c.name);
    MoveButton t;
    t.s.frames(1);
    // Moved before the volume exists, so the two never touch.
    if (!c.npc_walks_in) t.npc->transform().set_position({30, 2, 30});
    game::NavButtonTrigger* v = t.volume({0, 1, -40}, false);  // around the NPC
    v->npccantrigger = c.npc_can;
    v->playercantrigger = true;
    v->triggeronce = true;
    t.s.frames(3);
    // Disarming shows as a disabled box. The player may trigger this volume too but stays far from
    // it, so only the guard can cause a change.
    EXPECT_EQ(!v->get<host::BoxCollider>()->enabled(), c.disarmed);
    EXPECT_EQ(t.shown(), !c.disarmed);
  }
}

// ---------------------------------------------------------------- panels

TEST(CockpitPanel, PictureTextAndAlpha) {
  test::RigScene s;
  auto& o = s.world.create_object("Panel");
  auto* panel = o.add<game::overlaypanel>();
  auto* picture = o.add<host::ui::Image>();
  panel->overlayimage.reset(picture);
  // Puts the text two levels below the panel, so the search at start has to go deeper than direct
  // children.
  auto& row = s.world.create_object("Row", o.transform());
  auto* text = s.world.create_object("Readout", row.transform()).add<host::ui::Text>();
  auto& b = s.world.create_object("Button", o.transform());
  auto* button = b.add<host::ui::Button>();
  panel->overlaybutton.reset(button);
  s.frames(1);
  EXPECT_EQ(panel->dynamictext.get(), text);  // the first text among the children
  EXPECT_TRUE(panel->hasdynamictext);
  panel->SetDynamicText("1500 m");
  EXPECT_EQ(text->text, "1500 m");

  // Each call makes a new sprite, so the comparisons below tell the three apart by identity.
  auto sprite = [] { return host::Sprite::create(std::make_shared<host::Texture>(2, 2), {0, 0, 2, 2}); };
  auto a = sprite(), b2 = sprite(), c = sprite();
  panel->SetImageOmicron(a);
  panel->SetImageOmicron(b2);  // only the first takes
  EXPECT_EQ(picture->sprite, a);
  panel->SetImageIdleOn(c);
  EXPECT_EQ(picture->sprite, c);
  panel->SetImageOmicron(b2);  // takes again after the idle picture
  EXPECT_EQ(picture->sprite, b2);
  panel->canchangeimage = false;
  panel->SetImage(a);
  EXPECT_EQ(picture->sprite, b2);

  panel->SetImageAlpha(0.25f);
  EXPECT_EQ(picture->color, host::Color(1, 1, 1, 0.25f));
  // With shouldusebuttons set, a button that is not interactable blocks the alpha change; clearing
  // the flag lets the same call through.
  button->interactable = false;
  panel->SetImageAlpha(0.75f);  // follows the button: unchanged
  EXPECT_EQ(picture->color, host::Color(1, 1, 1, 0.25f));
  panel->shouldusebuttons = false;
  panel->SetImageAlpha(0.75f);
  EXPECT_EQ(picture->color, host::Color(1, 1, 1, 0.75f));
}

// ---------------------------------------------------------------- armour

TEST(ArmourPickup, WalkedIntoItShowsOnTheBarTakesTheNextHitAndGoes) {
  // Declared ahead of the scene because its constructor callback fills them.
  host::ui::Slider* bar = nullptr;
  host::ui::Image* icon = nullptr;
  game::item_bodyarmor* pickup = nullptr;
  game::playerhands_parent* parent = nullptr;
  test::RigScene s([&](test::RigScene& r) {
    bar = r.world.create_object("ArmourBar").add<host::ui::Slider>();
    bar->max_value = 100;
    icon = r.world.create_object("ArmourIcon").add<host::ui::Image>();
    r.hud->armorSlider.reset(bar);
    r.hud->armorImage.reset(icon);
    auto& o = r.world.create_object("Armour");
    o.layer = 10;
    o.transform().set_position({0, 1, 6});
    auto* box = o.add<host::BoxCollider>();
    box->is_trigger = true;
    box->size = {2, 2, 2};
    pickup = o.add<game::item_bodyarmor>();  // its rig found at start
    // Points at the pickup's own object, which is the one expected to leave the world. The
    // component goes with it, so pickup must not be used after the walk.
    pickup->ItemArmor.reset(&o);
    parent = r.handsanchor->add<game::playerhands_parent>();
  });
  s.frames(1);
  EXPECT_EQ(pickup->MovingCharController.get(), s.rig);
  EXPECT_EQ(parent->playermovement.get(), s.rig);
  EXPECT_FALSE(icon->enabled());
  s.rig->ToggleForwardMovement();
  for (int i = 0; i < 200 && s.world.find("Armour"); ++i) s.frames(1);
  EXPECT_FALSE(s.world.find("Armour"));  // taken and removed
  EXPECT_TRUE(s.hud->hasarmor);
  EXPECT_EQ(s.hud->currentArmor, 100);
  EXPECT_FLOAT_EQ(bar->value, 100);
  EXPECT_TRUE(icon->enabled());
  // Worn armour takes the hit alone: 100 - 30 leaves 70 and health stays at 100.
  s.hud->TakeDamage(30);
  EXPECT_EQ(s.hud->currentArmor, 70);
  EXPECT_EQ(s.hud->currentHealth, 100);
  EXPECT_FLOAT_EQ(bar->value, 70);
}

}  // namespace
