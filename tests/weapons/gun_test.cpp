/*
 * Fires the rifle at boxes set up along +z and checks what a shot records, whom it damages and how
 * ammunition moves. One shot yields separate results: the NPC hit record, the movable prop that
 * takes the damage message, and the surface mark or push from a general ray, so layer, tag and
 * distance of each box decide which of them appear. Rounds leave the magazine and reloads finish
 * through animation clip events, so tests of those step frames after firing, while tests of hits
 * read the gun at once. Two small receiver components count the messages that arrive.
 */
#include <gtest/gtest.h>

#include "tests/weapons/rig_scene.h"

namespace test {

// Props answer the weapons' integer message; NPCs take a float amount only.
class IntDamage : public host::Component {
  HOST_TYPE(IntDamage)
 public:
  // Kept apart so that one message of 8 can be told from several smaller ones.
  int hits = 0, total = 0;
  void TakeDamage(int amount) {
    ++hits;
    total += amount;
  }
};
// Answers to the same message name with a float parameter, so its count stays 0 as long as the
// guns send an integer.
class FloatDamage : public host::Component {
  HOST_TYPE(FloatDamage)
 public:
  int hits = 0;
  void TakeDamage(float) { ++hits; }
};
// Registering the method under this name is what lets a message sent by name reach it.
HOST_REGISTER(IntDamage, host::Component) { t.op("TakeDamage", &IntDamage::TakeDamage); }
HOST_REGISTER(FloatDamage, host::Component) { t.op("TakeDamage", &FloatDamage::TakeDamage); }

}  // namespace test

namespace {
using test::RigScene;

// Targets are centred at this height so that a level shot passes through their middle.
constexpr float kEye = test::kStandHeight + 1.5f;  // height of the camera, muzzle and aim

// A level with the rifle in hand, looking along +z.
struct GunTest : ::testing::Test {
  RigScene s{[](RigScene& r) {
    r.rig->hasM4 = true;
    r.rig->defaultweapon = 2;
  }};
  // Initialised from s, so it has to stay declared after it.
  game::v_ar15* rifle = s.rifle;

  void SetUp() override { s.frames(2); }

  // The position is in world space even with a parent: a guard's head goes to kEye although its
  // root stands at kEye - 1.
  host::SceneObject& box(const char* name, host::Vec3 at, host::Vec3 size, int layer, const char* tag,
                         host::Transform* parent = nullptr) {
    auto& o = parent ? s.world.create_object(name, *parent) : s.world.create_object(name);
    o.layer = layer;
    o.tag = tag;
    o.transform().set_position(at);
    o.add<host::BoxCollider>()->size = size;
    return o;
  }
  // A guard whose root collider sits on the layer the NPC ray ignores and
  // whose head carries a body-part tag.
  host::SceneObject& guard(float z) {
    // Four units high around kEye - 1, the root box reaches kEye + 1 and its front lies 0.3 before
    // the head's. On a layer the NPC ray saw, it would take the hit in place of the head.
    auto& root = box("Guard", {0, kEye - 1, z}, {1, 4, 1}, game::kNpcRayIgnoredLayer, "npc_enemy");
    root.add<test::FloatDamage>();
    box("Head", {0, kEye, z}, {0.4f, 0.4f, 0.4f}, 0, "npc_head", &root.transform());
    return root;
  }
  void fire() { s.manager->call("FireWeapon"); }
};

TEST_F(GunTest, AShotAtABodyPartRecordsTheRootNameAndThePartTag) {
  auto& g = guard(8);
  // The wall behind the guard catches the blood stain: centred at z 12 and 0.5 thick, its front is
  // at 11.75.
  box("Wall", {0, kEye, 12}, {10, 10, 0.5f}, game::kWallLayer, "Untagged");
  fire();
  EXPECT_EQ(rifle->getColliderToDamage(), "Guard");
  EXPECT_EQ(rifle->getColliderTagToDamage(), "npc_head");
  EXPECT_TRUE(rifle->NeedsBloodParticle());
  EXPECT_TRUE(rifle->NeedsBloodStain());
  EXPECT_EQ(rifle->getCollider().collider->object().name, "Head");
  EXPECT_NEAR(rifle->getBloodRayCastHitInfo().point.z, 11.75f, 1e-3);
  EXPECT_EQ(rifle->getDamageDealt(), 8);
  // The NPC's float receiver never takes the weapons' integer message.
  EXPECT_EQ(g.get<test::FloatDamage>()->hits, 0);
  // Both flags are still up because no frame has run; the clip's events lower them later.
  EXPECT_TRUE(rifle->fireweapon);
  EXPECT_TRUE(rifle->isfiring);
}

TEST_F(GunTest, AWallBeforeTheNpcRecordsNoHit) {
  guard(8);
  // The pillar's front at z 4.5 comes before the guard at 8 and ends the NPC ray. It is not on the
  // movable layer, so its bullet hole does not count as being on a movable.
  box("Pillar", {0, kEye, 5}, {1, 1, 1}, 0, "metalwall");
  fire();
  EXPECT_EQ(rifle->getColliderToDamage(), "");
  EXPECT_FALSE(rifle->NeedsBloodParticle());
  EXPECT_TRUE(rifle->NeedsBulletHole());
  EXPECT_EQ(rifle->getBulletHoleType(), 0);
  EXPECT_FALSE(rifle->isOnMovable());
}

// Prop with its collider on a child: the collider's object and the root each
// get the integer message once.
TEST_F(GunTest, AMovablePropGetsTheMessageOnceOnTheColliderAndOnceOnTheRoot) {
  struct Case {
    const char* tag;
    bool hole;
    int kind;
  };
  for (Case c : {Case{"glass", true, 3}, Case{"Terrain", true, 4}, Case{"metalcrate", false, 0}}) {
    SCOPED_TRACE(c.tag);
    // The flags outlast a shot, so without this the "metalcrate" pass would still see the hole
    // left by "Terrain".
    rifle->SetNeedsBulletHole(false);
    rifle->setIsOnMovable(false);
    auto& root = s.world.create_object("Crate");
    root.transform().set_position({0, kEye, 6});
    auto* at_root = root.add<test::IntDamage>();
    auto& panel = box("Panel", {0, kEye, 6}, {1, 1, 1}, game::kMovableLayer, c.tag, &root.transform());
    auto* at_panel = panel.add<test::IntDamage>();
    // No frames run between the passes, so the last shot's firing state is cleared by hand;
    // otherwise the gun would still be busy.
    rifle->fireweapon = rifle->isfiring = false;
    rifle->FireAr15();
    EXPECT_EQ(at_panel->hits, 1);
    EXPECT_EQ(at_root->hits, 1);
    EXPECT_EQ(at_panel->total, 8);
    EXPECT_EQ(rifle->NeedsBulletHole(), c.hole);
    EXPECT_EQ(rifle->isOnMovable(), c.hole);
    if (c.hole) {
      EXPECT_EQ(rifle->getBulletHoleType(), c.kind);
    }
    EXPECT_EQ(rifle->getRayCastHitMovableInfo().collider.get(), panel.get<host::BoxCollider>());
    // Removed at once, or this crate would stand in the same place as the next one.
    s.world.destroy_immediate(root);
  }
}

TEST_F(GunTest, ANpcInFrontOfAPropLetsThePropTakeTheMessageAndTheBodyPartNone) {
  auto& g = guard(5);
  auto* head = g.transform().find("Head");
  // An integer receiver on the head would count a message if body parts were sent one, so its 0
  // means that none was sent.
  auto* head_damage = head->object().add<test::IntDamage>();
  auto& prop = box("Crate", {0, kEye, 9}, {1, 1, 1}, game::kMovableLayer, "glass");
  auto* prop_damage = prop.add<test::IntDamage>();
  fire();
  EXPECT_EQ(rifle->getColliderToDamage(), "Guard");
  EXPECT_EQ(prop_damage->hits, 2);  // a root object: as the collider and as the root
  EXPECT_EQ(head_damage->hits, 0);
  EXPECT_TRUE(rifle->isOnMovable());
}

TEST_F(GunTest, TheGeneralRayPushesStruckBodiesAndMarksOnlySurfaceTags) {
  // Neither on the movable layer nor carrying a surface tag, the barrel is reached by the general
  // ray alone: it gets the message and a push, but no hole.
  auto& barrel = box("Barrel", {0, kEye, 6}, {1, 1, 1}, 0, "Untagged");
  auto* body = barrel.add<host::Rigidbody>();
  body->use_gravity = false;
  auto* damage = barrel.add<test::IntDamage>();
  fire();
  EXPECT_EQ(damage->hits, 2);
  EXPECT_FALSE(rifle->NeedsBulletHole());
  s.frames(1);
  EXPECT_GT(body->velocity().z, 1.0f);  // 910 along the shot, on a body of mass 1
}

TEST_F(GunTest, NoShotFromAnEmptyMagazineOrDuringAReloadAndNoneAtAllWhenDead) {
  auto& prop = box("Crate", {0, kEye, 6}, {1, 1, 1}, game::kMovableLayer, "glass");
  auto* damage = prop.add<test::IntDamage>();
  // Leaves an old hit in the record, so that an attempt which clears it can be told from one which
  // never touches it.
  auto mark = [&] {
    rifle->setColliderToDamage("Guard");
    rifle->setColliderTagToDamage("npc_head");
  };

  mark();
  rifle->setClipAmount(0);
  rifle->FireAr15();
  EXPECT_EQ(rifle->getColliderToDamage(), "");
  EXPECT_EQ(rifle->getColliderTagToDamage(), "");
  EXPECT_TRUE(rifle->reloading);
  EXPECT_FALSE(rifle->fireweapon);
  EXPECT_TRUE(rifle->anim->get_bool("reloading"));
  EXPECT_EQ(damage->hits, 0);

  mark();
  // Rounds alone do not end a reload: while the flag is up, the attempt clears the record and
  // fires nothing.
  rifle->setClipAmount(12);  // refilled, the reload's end still to come
  rifle->FireAr15();
  EXPECT_EQ(rifle->getColliderToDamage(), "");
  EXPECT_FALSE(rifle->isfiring);
  EXPECT_EQ(damage->hits, 0);

  // Ends the reload by hand, which leaves the player's death as the only thing to stop the next
  // shot.
  rifle->ReloadAR15End();
  mark();
  s.hud->isDead = true;
  rifle->FireAr15();
  // The check for death comes before the record is cleared, so the old hit stays.
  EXPECT_EQ(rifle->getColliderToDamage(), "Guard");
  EXPECT_EQ(rifle->getColliderTagToDamage(), "npc_head");
  EXPECT_EQ(damage->hits, 0);
}

TEST_F(GunTest, AShotRunsThroughTheClipEventsToTheDisplay) {
  rifle->FireAr15();
  EXPECT_EQ(rifle->GetClipAmmoAmount(), 30);  // the clip's event takes the round
  s.frames(3);
  EXPECT_EQ(rifle->GetClipAmmoAmount(), 29);
  EXPECT_EQ(s.clip_text(), "29");
  EXPECT_FALSE(rifle->isfiring);
  s.frames(10);
  EXPECT_FALSE(rifle->fireweapon);
  EXPECT_FALSE(rifle->muzzleflash->enabled());
  EXPECT_EQ(rifle->anim->current_state().name, "idle");
}

TEST_F(GunTest, AutomaticFireShootsWhileTheTriggerIsHeldAndStopsOnRelease) {
  auto& prop = box("Crate", {0, kEye, 6}, {1, 1, 1}, game::kMovableLayer, "glass");
  auto* damage = prop.add<test::IntDamage>();

  s.world.input().trigger_held = true;
  s.frames(50);
  EXPECT_EQ(damage->hits, 0);  // automatic fire is off

  rifle->automaticfire = true;
  s.frames(50);
  s.world.input().trigger_held = false;
  // Time for the last shot's clip to take its round, so that the counts below match.
  s.frames(10);
  // The crate is a root object and gets two messages a shot, one as the collider and one as the
  // root.
  int shots = damage->hits / 2;
  // Fifty frames are about one second, so clips of 0.1 s allow ten shots at most; the lower bound
  // leaves room for the frames between clips.
  EXPECT_GE(shots, 5);  // a firing clip of 0.1 s sets the pace
  EXPECT_LE(shots, 10);
  EXPECT_EQ(rifle->GetClipAmmoAmount(), 30 - shots);  // each shot left the magazine once
  int after_release = damage->hits;
  s.frames(50);
  EXPECT_EQ(damage->hits, after_release);

  // The rig's shooting gate holds automatic fire back.
  s.rig->SetPlayerCanShoot(false);
  s.world.input().trigger_held = true;
  s.frames(25);
  EXPECT_EQ(damage->hits, after_release);
}

TEST_F(GunTest, AnEmptyMagazineReloadsThroughTheClipAndAnEmptyGunGivesItselfUp) {
  struct Case {
    int spare, clip_after, spare_after;
  };
  // A reload moves what the magazine lacks, or the whole spare if that is less: 45 gives 30 and
  // leaves 15, 12 gives 12 and leaves 0.
  for (Case c : {Case{45, 30, 15}, Case{12, 12, 0}}) {
    SCOPED_TRACE(c.spare);
    rifle->setClipAmount(0);
    rifle->setCarryAmount(c.spare);
    rifle->FireAr15();
    s.frames(100);  // the reload clip runs 1.6 s
    EXPECT_EQ(rifle->GetClipAmmoAmount(), c.clip_after);
    EXPECT_EQ(rifle->GetAmmoTotalAmount(), c.spare_after);
    EXPECT_FALSE(rifle->reloading);
    EXPECT_EQ(s.total_text(), std::to_string(c.spare_after));
  }
  // With no spare either, the reload clip ends in a give-up: the rig loses the rifle and draws the
  // pistol in slot 1.
  rifle->setClipAmount(0);
  rifle->setCarryAmount(0);
  rifle->FireAr15();
  s.frames(100);
  EXPECT_FALSE(s.rig->hasM4);
  EXPECT_EQ(s.rig->active_weapon, 1);
  EXPECT_TRUE(s.shown(s.pistol));
  EXPECT_FALSE(s.shown(rifle));
}

TEST_F(GunTest, GiveAmmoFillsTheSpareFirstThenTheMagazine) {
  rifle->setCarryAmount(50);
  rifle->setClipAmount(0);
  // The spare stops at 60: 50 + 30 loses the extra 20, and none of it spills into the magazine.
  // Only a gift that finds the spare full goes there.
  rifle->GiveAmmo(30);
  EXPECT_EQ(rifle->GetAmmoTotalAmount(), 60);
  EXPECT_EQ(rifle->GetClipAmmoAmount(), 0);
  EXPECT_EQ(s.total_text(), "60");  // the rifle is in hand
  rifle->GiveAmmo(30);
  EXPECT_EQ(rifle->GetClipAmmoAmount(), 30);
  EXPECT_TRUE(s.manager->isAmmoFull(2));
  rifle->GiveAmmo(30);
  EXPECT_EQ(rifle->GetClipAmmoAmount(), 30);

  s.manager->SwitchToWeapon(0);
  // A marker text, set after the switch, shows whether GiveAmmo writes to the display.
  s.hud->totalammo->text = "-";
  rifle->setCarryAmount(0);
  rifle->GiveAmmo(5);
  EXPECT_EQ(s.total_text(), "-");  // not in hand: the display is left alone
  EXPECT_FALSE(s.manager->isAmmoFull(2));
  // A slot without a magazine gun, or beyond the last slot, answers false.
  EXPECT_FALSE(s.manager->isAmmoFull(0));
  EXPECT_FALSE(s.manager->isAmmoFull(7));
}

TEST_F(GunTest, CountsTakeAnyValueWithoutTouchingTheDisplay) {
  s.hud->ammoclip->text = "-";
  // The setters store the value as given, with no clamping at zero, and leave the display to other
  // calls.
  rifle->setClipAmount(-3);
  rifle->setCarryAmount(-7);
  EXPECT_EQ(rifle->GetClipAmmoAmount(), -3);
  EXPECT_EQ(rifle->GetAmmoTotalAmount(), -7);
  EXPECT_EQ(s.clip_text(), "-");
}

}  // namespace
