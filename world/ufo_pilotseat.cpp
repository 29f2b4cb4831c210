/*
 * Seats the player in the craft and lets them out, and runs the cockpit display, reactor glow,
 * warp and display glitch. PlayerSit and PlayerExitCraft both go through move_player, which
 * switches the rig, its parent and the flight mode. on_step copies the craft root's request flags,
 * then either advances the warp or lets serve_requests handle the glitch, the button reveal, the
 * exit request and the wait before the scene change. Warp and glitch share elapsedfxtime, so a
 * step advances only one of them. Without a rig or a mark, seating and leaving are refused; other
 * missing references just skip their own step.
 */
#include "world/ufo_pilotseat.h"

#include "game_flow/nav_button.h"
#include "game_flow/objective_complete_trigger.h"
#include "game_flow/overlaypanel.h"
#include "game_flow/player_health.h"
#include "game_flow/player_movement.h"
#include "game_flow/scene_load_trigger.h"
#include "game_flow/scene_trigger.h"
#include "host/physics/collider.h"
#include "host/scene/world.h"
#include "weapons/player_weapon_store_module.h"
#include "weapons/weapon_manager.h"
#include "world/mirror_script.h"
#include "world/terrain_model.h"
#include "world/ufo_arches_renderer.h"
#include "world/ufo_ramp.h"
#include "world/ufo_root_parent.h"
#include "world/ufo_top.h"
#include "world/ufo_top_hatchanim.h"
#include "world/uforootmeshcollidertrigger.h"
#include "world/warp_script.h"

namespace game {

namespace {
const host::Vec3 kSeatedAngles{0, 320, 0};
const host::Vec3 kStandingAngles{0, 90, 0};
const host::Vec3 kDisplayTurn{0, 45, 0};
constexpr float kGlitchTextSwitch = 0.5f;  // of a row's duration

// Takes null, so a component lookup or an unset reference can be passed straight in.
void set_collider(host::Collider* c, bool on) {
  if (c) c->set_enabled(on);
}
}  // namespace

// Only reports what is missing; the methods below test the references again. starthudactive starts
// the glow, and with it the story event, but does not run ActivateHUD: the canvas keeps the
// enabled state it came with.
void ufo_pilotseat::on_start() {
  if (!playermovementscript || !playerhealthscript || !uforootparentscript || !ufotophatchanimscript || !ufotopscript)
    log().error("pilot seat lacks one of its rig, player display, craft root, hatch or top; those steps are skipped",
                name());
  if (starthudactive)
    ActivateReactorGlow();
  else if (alienhudcanvas)
    alienhudcanvas->set_enabled(false);
}

host::SceneObject* ufo_pilotseat::warp_window() const {
  return warpscriptobject ? &warpscriptobject->object() : nullptr;
}

// on_step asks for a state on each seated step, so the window is touched only when its state
// differs. With warpviewonoverride set it keeps whatever state it has, even during the warp.
void ufo_pilotseat::set_warp_window_active(bool on) {
  if (warpviewonoverride) return;
  if (host::SceneObject* w = warp_window(); w && w->active_self() != on) w->set_active(on);
}

// ---------------------------------------------------------------- seating

void ufo_pilotseat::PlayerSit(host::Transform* mount) {
  // The already-seated and missing-reference checks come before any change, so a refused call
  // leaves rig, weapons and colliders as they were.
  if (sitting) return;
  PlayerMovement* rig = playermovementscript.get();
  if (!rig || !mount) {
    log().error("pilot seat cannot seat the player without its rig and a seat mount", name());
    return;
  }
  move_player(*rig, mount, true);
  // Without a store module the player is disarmed. With one, the flag decides: if it is clear,
  // this sitting leaves the weapons alone and only sets the flag, so the next sitting stores them.
  if (!playerweaponstoremodulescript)
    rig->DisarmPlayer();
  else if (shouldrestoreplayerweapsonsit)
    playerweaponstoremodulescript->StorePlayerWeapons();
  else
    shouldrestoreplayerweapsonsit = true;

  show_bars(false);
  // Has to follow move_player: the window takes the rig's position and rotation, which are those
  // of the seat only after the teleport.
  if (host::SceneObject* w = warp_window())
    w->transform().set_position_and_rotation(rig->transform().position(), rig->transform().rotation());

  sitting = true;
  if (objectivecompletetriggerscript) objectivecompletetriggerscript->TimedTriggerStart(&object());
  set_collider(get<host::BoxCollider>(), false);

  if (reactivatehudonuforeenter) {
    ActivateReactorGlow();
    // ActivateHUD is not repeatable: where the flags for it are set, a call with the display
    // already on would turn the root another 45 degrees and move the skybox on once more.
    if (alienhudcanvas && !alienhudcanvas->enabled()) ActivateHUD();
    // Arms the opening animation for the next exit; PlayerExitCraft arms the closing one for the
    // next seating. prepare_flight reads both.
    if (playercanenterexitcraft) playhatchopenanim = true;
  }
  // Ends with the root's own box off and its mesh collider on; a root without a box skips both.
  // PlayerExitCraft switches the mesh collider off again.
  if (ufo_root_parent* root = uforootparentscript.get())
    if (auto* box = root->get<host::BoxCollider>()) {
      box->set_enabled(true);
      if (root->meshcollidertrigger) set_collider(root->meshcollidertrigger->meshcollidertrigger, true);
      box->set_enabled(false);
    }
  if (uforampscript) uforampscript->Disable();
}

// Moves the rig onto the seat mount (`seated`) or the exit mark, switching
// its gravity, its parent, the nav panel's parent and its flight mode.
void ufo_pilotseat::move_player(PlayerMovement& rig, host::Transform* mark, bool seated) {
  if (forwardbutton) {
    if (seated)
      forwardbutton->setDisabledOverride();
    else
      forwardbutton->setEnabledOverride();
  }
  const host::Vec3& angles = seated ? kSeatedAngles : kStandingAngles;
  rig.Teleport(mark, angles.x, angles.y, angles.z);
  if (seated)
    rig.DisablePlayerGravity();
  else
    rig.EnablePlayerGravity();
  prepare_flight(seated);
  // Seated, the rig and the nav panel hang under the mount and so travel with it. The exit mark is
  // only a place to stand: null detaches both.
  host::Transform* parent = seated ? mark : nullptr;
  rig.transform().set_parent(parent, true);
  if (navpanelcanvas) navpanelcanvas->transform().set_parent(parent, true);
  rig.setFlightMode(seated);
}

// The craft switches and locks its flight mode only while the hatch
// animation for that way is due; otherwise the hatch alone is told.
void ufo_pilotseat::prepare_flight(bool seated) {
  // Each direction has its own flag: seating reads playhatchcloseanim, leaving reads
  // playhatchopenanim. With that flag clear, the craft root and the top model are left alone and
  // the hatch gets SetFlightMode(true) in both directions.
  if (!(seated ? playhatchcloseanim : playhatchopenanim)) {
    if (ufotophatchanimscript) ufotophatchanimscript->SetFlightMode(true);
    return;
  }
  if (ufo_root_parent* root = uforootparentscript.get()) {
    // The lock is released before the toggle on leaving and set after it on seating; in the other
    // order the toggle would meet a locked mode and change nothing.
    if (!seated) root->LockFlightMode(false);
    root->ToggleFlightMode();  // a locked mode stays
    if (seated) root->LockFlightMode(true);
    root->moving = false;
  }
  if (!ufotopscript) return;
  if (seated)
    ufotopscript->BeginFlightMode();
  else
    ufotopscript->EndFlightMode();
}

void ufo_pilotseat::PlayerExitCraft(host::Transform* target) {
  if (!sitting) return;
  PlayerMovement* rig = playermovementscript.get();
  if (!rig || !target) {
    log().error("pilot seat cannot let the player out without its rig and an exit mark", name());
    return;
  }
  move_player(*rig, target, false);
  if (playerweaponstoremodulescript && shouldrestoreplayerweapsonsit)
    playerweaponstoremodulescript->RestorePlayerWeapons();
  show_bars(true);
  DeActivateHUD();
  DeactivateReactorGlow();

  sitting = false;
  if (playercanenterexitcraft) playhatchcloseanim = true;
  set_collider(get<host::BoxCollider>(), false);
  // Without this the request would outlast the exit and put the player out again after the next
  // seating.
  shouldexitcraft = false;
  if (ufo_root_parent* root = uforootparentscript.get()) {
    root->omicroninitiated = false;
    root->disableNavButtons();
    // Asks for the extra buttons again: on_step copies the flag even with nobody seated, and
    // serve_requests reveals them once the player sits, provided a glitch has begun by then.
    root->enableHUDButtons = true;
    if (root->meshcollidertrigger) set_collider(root->meshcollidertrigger->meshcollidertrigger, false);
  }
  if (uforampscript) uforampscript->Enable();
}

// Seated, the bars and their icons are hidden; leaving shows the health bar
// and, when the player wears armour, the armour bar.
void ufo_pilotseat::show_bars(bool show) {
  player_health* hud = playerhealthscript.get();
  if (!hud) return;
  // Hiding covers both bars whatever the armour. Showing the armour bar needs hasarmor and a
  // currentArmor of at least 1; at 0 the bar is not touched, so it stays as the seating left it.
  const bool armour = !show || (hud->hasarmor && hud->currentArmor >= 1);
  if (armour) {
    if (hud->armorSlider) hud->armorSlider->object().set_active(show);
    if (hud->armorImage) hud->armorImage->set_enabled(show);
  }
  if (hud->healthSlider) hud->healthSlider->object().set_active(show);
  if (hud->healthImage) hud->healthImage->set_enabled(show);
}

// ---------------------------------------------------------------- display

void ufo_pilotseat::ActivateHUD() {
  if (!alienhudcanvas) return;
  ufo_root_parent* root = uforootparentscript.get();
  if (root) {
    // The terrain object goes off whenever the display comes on, but the landscape model that can
    // take its place is shown only with shouldactivateterrain set.
    if (root->terrainobject) root->terrainobject->set_active(false);
    if (shouldactivateterrain && root->terrainmodelscript) root->terrainmodelscript->EnableMeshRenderers();
    if (shouldcycleskybox) root->CycleSkybox();
  }
  alienhudcanvas->set_enabled(true);
  if (host::Camera* cam = host::Camera::main(world())) cam->far_clip = kFarClip;
  if (shouldrotateuforoot && root) root->transform().rotate(kDisplayTurn);
  if (ufotophatchanimscript) ufotophatchanimscript->DisplayUFOHUD(true);
  if (ufoarchesrendererscript) ufoarchesrendererscript->setHUDMaterial();
  if (mirrorviewportscript) mirrorviewportscript->object().set_active(true);
}

// Takes back only part of ActivateHUD: the canvas, the hatch display, the arches' material and the
// mirror. The terrain object, landscape model, skybox and root turn stay as they are.
void ufo_pilotseat::DeActivateHUD() {
  if (!alienhudcanvas) return;
  alienhudcanvas->set_enabled(false);
  if (host::Camera* cam = host::Camera::main(world())) cam->far_clip = kFarClip;
  if (ufotophatchanimscript) ufotophatchanimscript->DisplayUFOHUD(false);
  if (ufoarchesrendererscript) ufoarchesrendererscript->setNonHUDMaterial();
  if (mirrorviewportscript) mirrorviewportscript->object().set_active(false);
}

// reactorinitialized keeps the glow, the hum and above all the story event from starting twice
// when on_start and PlayerSit both ask. DeactivateReactorGlow clears it, so the next activation
// starts the trigger again.
void ufo_pilotseat::ActivateReactorGlow() {
  if (reactorinitialized) return;
  if (reactorglow) reactorglow->play();
  if (reactorhum) reactorhum->play();
  if (scenetriggerobj) scenetriggerobj->TimedTriggerStart(&object());
  reactorinitialized = true;
}

void ufo_pilotseat::DeactivateReactorGlow() {
  if (reactorglow) reactorglow->stop();
  if (reactorhum) reactorhum->stop();
  reactorinitialized = false;
}

// ---------------------------------------------------------------- each step

void ufo_pilotseat::on_step() {
  // The root's flags win: they overwrite the seat's copies on each step, seated or not. Code that
  // ends an effect must therefore clear the root's flag too, or the next step brings the effect
  // back.
  if (ufo_root_parent* root = uforootparentscript.get()) {
    enableHUDButtons = root->enableHUDButtons;
    playwarpeffect = root->playwarpeffect;
    playhudglitcheffect = root->playhudglitcheffect;
  }
  if (!sitting) return;
  if (playwarpeffect) {
    // The latch lets the sound start once; without it the sound would start over if it ran out
    // before the warp did.
    if (!warpsndeffectplayed) {
      if (reactorhum && reactorhum->is_playing()) reactorhum->stop();
      if (warpsoundeffect && !warpsoundeffect->is_playing()) warpsoundeffect->play();
      warpsndeffectplayed = true;
    }
    set_warp_window_active(true);
    // On the step that ends the warp the window is still on; serve_requests turns it off in a
    // later step, when playwarpeffect reads false.
    WarpEffect(kWarpLength, kWarpWidest, kWarpNarrowest, kWarpMaxFov, kWarpMinFov);
  } else {
    serve_requests();
  }
  if (playermovementscript) playermovementscript->warpeffect.reset(warp_window());
}

void ufo_pilotseat::serve_requests() {
  // A running glitch holds back the buttons and the exit request. They also wait while
  // beginhudglitch is true, that is until a glitch has begun; the requests stay pending rather
  // than being lost.
  if (playhudglitcheffect) {
    PlayHudGlitchEffect(hudrowglitchduration);
  } else if (!beginhudglitch) {
    if (enableHUDButtons) {
      for (const auto& b : buttonstoenable) {
        if (!b) continue;
        if (!b->object().active_self()) b->object().set_active(true);
        b->interactable = true;
      }
      // The root's flag is the one to clear, as the seat's copy is refreshed from it; otherwise
      // the buttons would be switched on again in each such step.
      if (uforootparentscript) uforootparentscript->enableHUDButtons = false;
    }
    if (shouldexitcraft) {
      if (ufotophatchanimscript) ufotophatchanimscript->openHatch();
      PlayerExitCraft(exitcrafttransformtarget);
    }
  }
  set_warp_window_active(false);
  // WarpEffect starts this wait. With a length of 0.5 and steps of 0.25, two steps bring the count
  // from 0 to 0.5 and the third starts the scene change.
  if (delaypostwarp) {
    if (postwarpdelayelapsedtime < postwarpdelaylength) {
      postwarpdelayelapsedtime += time().delta;
    } else {
      if (sceneloadtriggerscript) sceneloadtriggerscript->TimedTriggerStart(&object());
      delaypostwarp = false;
    }
  }
}

// Swings the field of view in three straight stretches: from the start value up to max_fov, down
// to min_fov, then back to the start value. The rates are worked out once. For a start of 60,
// limits of 100 and 20 and times of 2, 4 and 6, they are (100 - 60) / 2 = 20, (100 - 20) / 2 = 40
// and (60 - 20) / 2 = 20 per second. The divisions need widest_at above 0, narrowest_at above
// widest_at and length above narrowest_at.
void ufo_pilotseat::WarpEffect(float length, float widest_at, float narrowest_at, float max_fov, float min_fov) {
  const float dt = time().delta;
  // The camera itself holds the running value between steps. Without one, the sum starts from
  // camorigfov each time and only the timing, the skybox change and the ending have an effect.
  float fov = warpcam ? warpcam->field_of_view : camorigfov;
  if (storeorigcamfov) {
    camorigfov = fov;
    fovincamount = (max_fov - fov) / widest_at;
    fovincamount2 = (max_fov - min_fov) / (narrowest_at - widest_at);
    fovincamount3 = (fov - min_fov) / (length - narrowest_at);
    storeorigcamfov = false;
  }
  if (elapsedfxtime < widest_at) {
    elapsedfxtime += dt;
    fov += fovincamount * dt;
  } else if (elapsedfxtime < narrowest_at) {
    elapsedfxtime += dt;
    fov -= fovincamount2 * dt;
  } else if (elapsedfxtime < length) {
    // Due on the first step of the last stretch, when the view is near its narrowest; clearing the
    // flag keeps it to one change.
    if (changetomarsskybox) {
      if (uforootparentscript) uforootparentscript->CycleSkybox();
      changetomarsskybox = false;
    }
    elapsedfxtime += dt;
    fov += fovincamount3 * dt;
  }
  // A separate test, so the step that reaches length also ends the warp. The stretches turn at
  // whole steps and can overshoot a little, so the stored start value is put back exactly.
  if (elapsedfxtime >= length) {
    delaypostwarp = true;
    fov = camorigfov;
    playwarpeffect = false;
    if (uforootparentscript) uforootparentscript->playwarpeffect = false;
  }
  if (warpcam) warpcam->field_of_view = fov;
}

// Walks the panels one at a time, one call per step. With three panels and durations 2 and 1,
// panel 0 changes its look at 1 second and gives way at 2, panel 1 changes at 0.5 and gives way at
// 1, and panel 2, having no duration, ends the effect at once.
void ufo_pilotseat::PlayHudGlitchEffect(const std::vector<float>& durations) {
  if (beginhudglitch) {
    index = 0;
    elapsedfxtime = 0;
    beginhudglitch = false;
  }
  const int rows = static_cast<int>(overlaypanelstoglitch.size());
  // A row without a duration passes at once rather than reading past the list.
  const bool in_range = index >= 0 && index < static_cast<int>(durations.size());
  // The message is limited to the first missing row; later ones pass silently.
  if (!in_range && !missing_durations_reported_) {
    log().error("pilot seat has no glitch duration for row " + std::to_string(index) + "; the row passes at once",
                name());
    missing_durations_reported_ = true;
  }
  const float duration = in_range ? durations[index] : 0;
  if (elapsedfxtime >= duration) {
    // The step that moves on adds no time, so the new row begins at exactly 0. With an empty panel
    // list, index 0 already counts as the last row.
    if (index < rows - 1) {
      elapsedfxtime = 0;
      ++index;
    } else {
      playhudglitcheffect = false;
      if (uforootparentscript) {
        uforootparentscript->playhudglitcheffect = false;
        uforootparentscript->glitcheffectplayed = true;
      }
    }
    return;
  }
  // From half the duration on, the change is applied again in each step until the row ends, so
  // glitch_row_change must stay repeatable.
  if (elapsedfxtime >= duration * kGlitchTextSwitch && index >= 0 && index < rows && overlaypanelstoglitch[index])
    glitch_row_change(*overlaypanelstoglitch[index]);
  elapsedfxtime += time().delta;
}

// Alters only the first text found for the panel, by hiding it or turning it black; the sprite
// changes even when there is no text.
void ufo_pilotseat::glitch_row_change(overlaypanel& panel) {
  if (auto* text = panel.object().get_in_children<host::ui::Text>(true)) {
    if (panel.hidedynamictextonchange) {
      text->object().set_active(false);
    } else {
      text->color = host::Color{0, 0, 0, 1};
      if (!text->object().active_self()) text->set_enabled(true);
    }
  }
  panel.SetImage(panel.AlternateSpriteImage);
}

HOST_REGISTER(ufo_pilotseat, host::Component) {
  using S = ufo_pilotseat;
  t.field("playermovementscript", &S::playermovementscript, "the player rig");
  t.field("playerweaponstoremodulescript", &S::playerweaponstoremodulescript, "stash for the inventory while seated");
  t.field("shouldrestoreplayerweapsonsit", &S::shouldrestoreplayerweapsonsit, "stow on sitting, give back on leaving");
  t.field("navpanelcanvas", &S::navpanelcanvas, "walking-button canvas carried while seated");
  t.field("playerhandsparenttransform", &S::playerhandsparenttransform);
  t.field("playerhealthscript", &S::playerhealthscript, "player display whose bars hide while seated");
  t.field("weaponmanagerscript", &S::weaponmanagerscript);
  t.field("playerseatmounttarget", &S::playerseatmounttarget);
  t.field("exitcrafttransformtarget", &S::exitcrafttransformtarget, "where the player stands after leaving");
  t.field("forwardbutton", &S::forwardbutton, "walking button disabled while seated");
  t.field("ufotophatchanimscript", &S::ufotophatchanimscript, "the hatch");
  t.field("ufotopscript", &S::ufotopscript, "the closed-top model");
  t.field("alienhudcanvas", &S::alienhudcanvas, "the cockpit display");
  t.field("reactorglow", &S::reactorglow, "reactor glow particles");
  t.field("reactorhum", &S::reactorhum, "reactor hum");
  t.field("sitting", &S::sitting, "the player is seated");
  t.field("scenetriggerobj", &S::scenetriggerobj, "story event fired when the reactor glow starts");
  t.field("uforootparentscript", &S::uforootparentscript, "the craft root");
  t.field("ufoarchesrendererscript", &S::ufoarchesrendererscript, "the arches");
  t.field("mirrorviewportscript", &S::mirrorviewportscript, "viewport mirror, on while the display is on");
  t.field("warpscriptobject", &S::warpscriptobject, "warp window, on during the warp");
  t.field("mirrorcamscript", &S::mirrorcamscript);
  t.field("currenttime", &S::currenttime);
  // Counts for the warp and the glitch alike; the glitch sets it to 0 at its start and at each
  // change of row.
  t.field("elapsedfxtime", &S::elapsedfxtime, "seconds into the current effect");
  t.field("postwarpdelayelapsedtime", &S::postwarpdelayelapsedtime, "seconds waited after the warp");
  t.field("postwarpdelaylength", &S::postwarpdelaylength, "seconds between the warp and the scene change");
  t.field("reactorinitialized", &S::reactorinitialized, "the reactor glow is on");
  t.field("camorigfov", &S::camorigfov, "warp camera's field of view before the warp");
  t.field("storeorigcamfov", &S::storeorigcamfov, "the warp has yet to take its start values");
  t.field("fovincamount", &S::fovincamount);
  t.field("fovincamount2", &S::fovincamount2);
  t.field("fovincamount3", &S::fovincamount3);
  // Copied from the craft root on each step, like playhudglitcheffect and enableHUDButtons, so
  // with a root present a value set here lasts only until the next step.
  t.field("playwarpeffect", &S::playwarpeffect);
  t.field("delaypostwarp", &S::delaypostwarp);
  t.field("warpsndeffectplayed", &S::warpsndeffectplayed);
  t.field("playhudglitcheffect", &S::playhudglitcheffect);
  t.field("enableHUDButtons", &S::enableHUDButtons);
  t.field("changetomarsskybox", &S::changetomarsskybox, "the warp's skybox change is still due");
  t.field("warpviewonoverride", &S::warpviewonoverride, "leave the warp window alone");
  t.field("warpsoundeffect", &S::warpsoundeffect, "warp sound");
  t.field("glitchsoundeffect", &S::glitchsoundeffect, "glitch sound, played by the hands view");
  t.field("warpcam", &S::warpcam, "camera whose field of view the warp swings");
  t.field("overlaypanelstoglitch", &S::overlaypanelstoglitch, "cockpit panels glitched in order");
  t.field("hudrowglitchduration", &S::hudrowglitchduration, "glitch seconds of each panel");
  t.field("beginhudglitch", &S::beginhudglitch, "the glitch has not begun yet");
  t.field("playhatchcloseanim", &S::playhatchcloseanim, "seating closes the hatch in flight mode");
  t.field("playhatchopenanim", &S::playhatchopenanim, "leaving opens the hatch and ends flight mode");
  t.field("starthudactive", &S::starthudactive, "start the reactor glow at scene start");
  t.field("shouldrotateuforoot", &S::shouldrotateuforoot, "the display turns the root by 45 degrees");
  t.field("shouldactivateterrain", &S::shouldactivateterrain, "the display shows the landscape model");
  t.field("shouldcycleskybox", &S::shouldcycleskybox, "the display switches to the next skybox");
  t.field("shouldexitcraft", &S::shouldexitcraft, "request: leave the craft");
  t.field("reactivatehudonuforeenter", &S::reactivatehudonuforeenter, "seating also starts the reactor and display");
  t.field("playercanenterexitcraft", &S::playercanenterexitcraft, "the player may board and leave repeatedly");
  t.field("buttonstoenable", &S::buttonstoenable, "extra cockpit buttons revealed after the glitch");
  t.field("objectivecompletetriggerscript", &S::objectivecompletetriggerscript, "objective completed on sitting");
  t.field("index", &S::index, "current glitch row");
  t.field("sceneloadtriggerscript", &S::sceneloadtriggerscript, "scene change after the post-warp wait");
  t.field("uforampscript", &S::uforampscript, "the boarding ramp");
  t.op("PlayerSit", &S::PlayerSit);
  // Acts at once and does not call openHatch; a request through shouldexitcraft waits for on_step,
  // which calls it before the player leaves.
  t.op("PlayerExitCraft", &S::PlayerExitCraft);
  t.op("ActivateHUD", &S::ActivateHUD);
  t.op("DeActivateHUD", &S::DeActivateHUD);
  t.op("ActivateReactorGlow", &S::ActivateReactorGlow);
  t.op("DeactivateReactorGlow", &S::DeactivateReactorGlow);
  t.op("setShouldExitCraft", &S::setShouldExitCraft);
}

}  // namespace game
