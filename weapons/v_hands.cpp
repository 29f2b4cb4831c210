#include "weapons/v_hands.h"

#include "game_flow/player_movement.h"
#include "host/scene/world.h"
#include "game_flow/player_health.h"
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
  t.op("Show", &v_hands::Show);
  t.op("Hide", &v_hands::Hide);
  t.op("startAdmire", &v_hands::startAdmire);
  t.op("finishAdmire", &v_hands::finishAdmire);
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
