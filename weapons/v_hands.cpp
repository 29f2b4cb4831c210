#include "weapons/v_hands.h"

#include "game_flow/player_movement.h"
#include "host/scene/world.h"
#include "game_flow/player_health.h"
#include "game_flow/scene_trigger.h"
#include "weapons/v_briefingfolder.h"

namespace game {

namespace {
void hide_ammo_display(player_health* hud) {
  if (!hud) return;
  hud->hideAmmoClipText();
  hud->hideAmmoTotalText();
  hud->hideAmmoIcon();
}
void set_bool(host::SceneObject& o, const char* name, bool on) {
  if (auto* a = o.get<host::Animator>()) a->set_bool(name, on);
}
}  // namespace

void v_hands::on_start() { MovingCharController.reset(world().find_component<PlayerMovement>()); }

void v_hands::set_anim_bool(const char* name, bool on) { set_bool(object(), name, on); }
void v_hands::set_anim_int(const char* name, int value) {
  if (auto* a = object().get<host::Animator>()) a->set_int(name, value);
}

void v_hands::setSceneObjTrigger(SceneTrigger* trigger) { scenetrigger.reset(trigger); }

void v_hands::ExtendArmForAllerginShot() {
  set_anim_bool("admire", false);
  set_anim_bool("allergin_shot", true);
  set_anim_int("allergin_shot_state", 1);
}

void v_hands::presshudButton() {
  set_anim_bool("admire", false);
  set_anim_bool("press_button_hud", true);
  set_anim_bool("press_omicron_mode_hud", false);
  set_anim_bool("allergin_shot", false);
}

void v_hands::press_omicron(int state) {
  set_anim_bool("admire", false);
  set_anim_bool("press_button_hud", false);
  set_anim_bool("press_omicron_mode_hud", true);
  set_anim_int("omicron_button_state", state);
  set_anim_bool("allergin_shot", false);
}

void v_hands::pressOmicronhudButton() { press_omicron(1); }
void v_hands::pressOmicronhudButtonglitch() { press_omicron(2); }

void v_hands::Show() {
  view_object().set_active(true);
  hide_ammo_display(playerhealth);
}

void v_hands::Hide() { view_object().set_active(false); }

void v_hands::startAdmire() { set_anim_bool("admire", true); }
void v_hands::finishAdmire() { set_anim_bool("admire", false); }

HOST_REGISTER(v_hands, host::Component) {
  t.field("playerhealth", &v_hands::playerhealth);
  t.field("MovingCharController", &v_hands::MovingCharController);
  t.field("viewobject", &v_hands::viewobject);
  t.field("followcamerapantilt", &v_hands::followcamerapantilt);
  t.field("initializeplayerhands", &v_hands::initializeplayerhands);
  t.field("restoreplayerhands", &v_hands::restoreplayerhands);
  t.field("pressbuttonmode", &v_hands::pressbuttonmode);
  t.field("pressomicronbuttonmode", &v_hands::pressomicronbuttonmode);
  t.field("PlayerHandAngles", &v_hands::PlayerHandAngles);
  t.field("PlayerHandPos", &v_hands::PlayerHandPos);
  t.field("playerhandanglesset", &v_hands::playerhandanglesset);
  t.field("playerhandposset", &v_hands::playerhandposset);
  t.field("shouldsethandsangle", &v_hands::shouldsethandsangle);
  t.field("shouldsethandspos", &v_hands::shouldsethandspos);
  t.field("timetoidle", &v_hands::timetoidle);
  t.field("timeelapsed", &v_hands::timeelapsed);
  t.field("scenetrigger", &v_hands::scenetrigger, "the story event that the end of a scripted animation fires");
  t.op("Show", &v_hands::Show);
  t.op("Hide", &v_hands::Hide);
  t.op("startAdmire", &v_hands::startAdmire);
  t.op("finishAdmire", &v_hands::finishAdmire);
  t.op("ExtendArmForAllerginShot", &v_hands::ExtendArmForAllerginShot);
  t.op("presshudButton", &v_hands::presshudButton);
  t.op("pressOmicronhudButton", &v_hands::pressOmicronhudButton);
  t.op("pressOmicronhudButtonglitch", &v_hands::pressOmicronhudButtonglitch);
}

// ---------------------------------------------------------------- folder

void v_briefingfolder::Show() {
  view_object().set_active(true);
  set_bool(object(), "isidle", true);
  hide_ammo_display(playerhealth);
}

void v_briefingfolder::Hide() { view_object().set_active(false); }

HOST_REGISTER(v_briefingfolder, host::Component) {
  t.field("playerhealth", &v_briefingfolder::playerhealth);
  t.field("MovingCharController", &v_briefingfolder::MovingCharController);
  t.field("viewobject", &v_briefingfolder::viewobject);
  t.field("timetoidle", &v_briefingfolder::timetoidle);
  t.field("followcamerapantilt", &v_briefingfolder::followcamerapantilt);
  t.op("Show", &v_briefingfolder::Show);
  t.op("Hide", &v_briefingfolder::Hide);
}

}  // namespace game
