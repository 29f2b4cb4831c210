/*
 * Builds a whole player level in code rather than from a scene file, all inside one constructor.
 * Objects and components are created first, then the references between them are wired, then the
 * caller's hook runs, and closing the batch lets the components come to life. From there a test
 * drives the scene by stepping frames or calling the manager, and reads the outcome through the
 * kept pointers and the display helpers. The settings statics are shared by every scene in the
 * process, so they are reset at both ends.
 */
#pragma once
// A level with the player as scenes carry it: the object tagged and named
// "Player" with its rigid body, box collider, navigation obstacle, footstep
// source, display and rig, the main camera under it driven by the head pose,
// the nine weapon views under the camera, the weapon manager, the settings
// object and the canvases the rig keeps in front of the view.
#include <functional>
#include <memory>
#include <string>

#include "game_flow/game_settings.h"
#include "game_flow/player_health.h"
#include "game_flow/player_movement.h"
#include "game_flow/settings.h"
#include "host/audio/audio.h"
#include "host/nav/nav_obstacle.h"
#include "host/physics/physics.h"
#include "host/render/camera.h"
#include "host/scene/world.h"
#include "host/vr/head.h"
#include "weapons/weapon_manager.h"
#include "tests/weapons/weapon_manager_wiring.h"
#include "tests/weapons/weapon_views.h"

namespace test {

// The pointers here and in the base are plain and refer to objects held by world, so they are good
// only while the scene lives and the object behind them has not been destroyed.
struct RigScene : WeaponViews {
  host::World world;
  // The settings object shares this very record, so a change made through it, in the hook or
  // later, is what the settings object holds.
  std::shared_ptr<game::GameSettings> record = std::make_shared<game::GameSettings>();
  game::Settings* settings = nullptr;
  host::SceneObject* player = nullptr;
  game::PlayerMovement* rig = nullptr;
  game::player_health* hud = nullptr;
  host::Rigidbody* body = nullptr;
  host::SoundSource* footsteps = nullptr;
  host::SoundSource* running = nullptr;
  host::Transform* camera = nullptr;
  host::SceneObject *navcanvas = nullptr, *briefingcanvas = nullptr, *briefingtransform = nullptr,
                    *briefingcanvasui = nullptr, *switchbutton = nullptr, *menu = nullptr, *menutoggle = nullptr,
                    *handsanchor = nullptr;
  game::weapon_manager* manager = nullptr;

  // `configure` runs after everything is built and before any component is
  // created, as scene data would set fields.
  explicit RigScene(const std::function<void(RigScene&)>& configure = {}) {
    game::Settings::reset_statics();
    host::vr::enable(world);
    world.create_scene("level", 3);
    // Must open before the first component is added: with the batch open, fields can still be set
    // as scene data would set them.
    world.begin_batch();

    auto& gs = world.create_object("GlobalSettings");
    settings = gs.add<game::Settings>();
    settings->_settings = record;

    auto& floor = world.create_object("Floor");
    // The box is 1 high and centred at -0.5, so its top lies at y = 0. The player's centre at
    // kStandHeight, half the box height, then puts the soles exactly on the floor.
    floor.transform().set_position({0, -0.5f, 0});
    floor.add<host::BoxCollider>()->size = {200, 1, 200};

    player = &world.create_object("Player");
    player->tag = "Player";
    player->transform().set_position({0, kStandHeight, 0});
    body = player->add<host::Rigidbody>();
    body->interpolation = host::Interpolation::Interpolate;
    body->collision_detection = host::CollisionDetection::ContinuousDynamic;
    body->constraints = host::FreezeRotation;
    player->add<host::BoxCollider>()->size = kPlayerBox;
    player->add<host::NavObstacle>()->size = kPlayerBox;
    footsteps = player->add<host::SpatialAudioSource>();
    footsteps->clip = host::AudioClip::make("footsteps", 0.5f);
    footsteps->loop = true;
    hud = player->add<game::player_health>();
    hud->GameSettings.reset(settings);
    rig = player->add<game::PlayerMovement>();

    auto& cam = world.create_object("Main Camera", player->transform());
    cam.tag = "MainCamera";
    cam.transform().set_local_position({0, 1.5f, 0});
    cam.add<host::Camera>();
    camera = &cam.transform();

    auto& anchor = world.create_object("PlayerHandsRef", player->transform());
    anchor.tag = "PlayerHandsRot";
    handsanchor = &anchor;

    add_views(world, *camera, host::load_animator_graph(std::string(PROJECT_SOURCE_DIR) + "/content/animators/v_ar15.json"));
    // The list type is spelled out because the five pointers have different types and share only
    // the base HitScanGun.
    for (game::HitScanGun* g : std::initializer_list<game::HitScanGun*>{pistol, rifle, rz4, mac10, shotgun}) {
      g->playerhealth.reset(hud);
      g->MovingCharController.reset(rig);
    }
    // These four are not in the gun list above, so they get the display one by one and no
    // MovingCharController.
    csk->playerhealth.reset(hud);
    wedge->playerhealth.reset(hud);
    hands->playerhealth.reset(hud);
    folder->playerhealth.reset(hud);

    auto at = [&](const char* name, host::Vec3 p) -> host::SceneObject& {
      auto& o = world.create_object(name);
      o.transform().set_position(p);
      return o;
    };
    navcanvas = &at("NavCanvas", {0, kStandHeight, 2});
    briefingcanvas = &at("BriefingCanvas", {0, kStandHeight, 3});
    briefingtransform = &at("BriefingTransform", {0, kStandHeight, 0});
    briefingcanvasui = &at("BriefingCanvasUI", {});
    switchbutton = &at("SwitchWeaponButton", {});
    menu = &at("GameMenu", {});
    menutoggle = &at("GameMenuToggle", {});
    auto text = [&](const char* name) { return at(name, {}).add<host::ui::Text>(); };
    hud->ammoclip.reset(text("AmmoClip"));
    hud->totalammo.reset(text("TotalAmmo"));
    hud->ammoicon.reset(text("AmmoIcon"));
    hud->Objective1.reset(text("Objective1"));
    auto& run = at("RunningFootsteps", {});
    running = run.add<host::SpatialAudioSource>();
    running->clip = host::AudioClip::make("running", 0.4f);
    running->loop = true;

    rig->GameSettings.reset(settings);
    // Has to follow add_views and the creation of the rig: it takes the view and rig pointers as
    // they are at this moment, and also sets the rig's own link to the manager.
    manager = test::add_weapon_manager(*this);
    rig->playerhandsref.reset(handsanchor);
    rig->navcanvas.reset(navcanvas);
    rig->briefingcanvas.reset(briefingcanvas);
    rig->briefingtransform.reset(briefingtransform);
    rig->briefingcanvasui.reset(briefingcanvasui);
    rig->switchweapbutton.reset(switchbutton);
    rig->gamemenucanvas.reset(menu);
    rig->gamemenutogglecanvas.reset(menutoggle);
    rig->runningfootsteps.reset(running);

    // Coming last, the hook can override any value wired above. The test guards the default
    // argument, since calling an empty std::function throws.
    if (configure) configure(*this);
    world.end_batch();
  }
  // The body runs before the members are destroyed, so the statics are reset while the world still
  // exists.
  ~RigScene() { game::Settings::reset_statics(); }

  // What the display shows.
  std::string clip_text() const { return hud->ammoclip->text; }
  std::string total_text() const { return hud->totalammo->text; }
  std::string icon_text() const { return hud->ammoicon->text; }

  // Frames of 1/50 s: one physics step each.
  void frames(int n) { world.run_frames(n, 0.02f); }
  // Sets the head pose in the input and runs no frame itself.
  void look(float pitch, float yaw) { world.input().head_rotation = host::Quat::euler(pitch, yaw, 0); }
  // Reads the active flag of the view's object, not whether the component is enabled.
  bool shown(const host::Component* c) const { return c->object().active_self(); }
};

}  // namespace test
