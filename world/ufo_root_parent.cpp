/*
 * Flies the craft root up to its altitude mark. At scene start it takes the marks' positions,
 * gathers the children, hides the navigation buttons and applies the start rotation; motion then
 * waits for moving. Each step runs Move, Pan, Forward and the readout in that order, with Move
 * refreshing the currentposition that the readout uses. Move also changes the sky near the marks
 * and ends the flight through arrive. The flight mode and its lock are kept apart from the motion.
 */
#include "world/ufo_root_parent.h"

#include <cmath>

#include "game_flow/objective_complete_trigger.h"
#include "game_flow/overlaypanel.h"
#include "game_flow/scene_trigger.h"
#include "game_flow/serializable.h"
#include "host/render/render_world.h"
#include "host/scene/world.h"
#include "world/image_sequence_texture_array.h"
#include "world/terrain_model.h"
#include "world/ufo_base.h"
#include "world/uforootmeshcollidertrigger.h"

namespace game {

namespace {
// Both sky distances are measured in a straight line through space, so a sideways offset from a
// mark counts as much as height.
constexpr float kFirstSkyboxDistance = 50;
constexpr float kSecondSkyboxDistance = 500;
constexpr float kReadoutScale = 200;
constexpr float kWeightlessMass = 0.001f;
const char* const kArrivalReadout = "8000000 m";
}  // namespace

void ufo_root_parent::on_start() {
  // Both marks are needed; with only one, neither position is taken. The positions are copied
  // once, so moving the mark objects later does not shift the goal.
  if (targetaltitude && targetskyboxchangealt) {
    targetpos = targetaltitude->position();
    changeskyboxpos1 = targetskyboxchangealt->position();
    hastargetpos = true;
  }
  if (!overlaypanelscripttochange) log().error("craft root has no altitude panel; the readout is not shown", name());
  // These checks only report. The flight still runs without the panels, because each use tests its
  // reference again.
  if (hastargetpos && (!overlaypanelscripttochange2 || !overlaypanelrow2))
    log().error("craft root lacks an arrival panel; that panel does not change on arrival", name());
  if (hastargetpos && newskyboxmat.empty())
    log().error("craft root has no skybox materials; the sky does not change at its marks", name());
  // The children are attached before the start rotation so that they turn with the root.
  AttachUfoChildObjects();
  disableNavButtons();
  Uforigidbody.reset(get<host::Rigidbody>());
  if (shouldrotatechildobjs) {
    transform().rotate(startrotation - transform().euler_angles());
    // The difference is worked out again after the first turn, so this applies only what is left
    // of it. Going from yaw 0 to yaw 90, the first call turns 90 and the second has about 0 to
    // add.
    RotateChildObjects(startrotation - transform().euler_angles());
  }
}

void ufo_root_parent::on_step() {
  // Tested once per step: the step in which Move arrives still pans and may still drift.
  if (!moving) return;
  Move();
  Pan();
  Forward();
  write_altitude();
}

void ufo_root_parent::write_altitude() {
  // A height of 125 is shown as 25000 followed by the unit.
  if (overlaypanelscripttochange)
    overlaypanelscripttochange->SetDynamicText(float_text(currentposition.y * kReadoutScale) + " m");
}

// With the default values, repeated calls go from 0 to 1, then 2, then 1 again; idle is left once
// and not returned to. A mode that matches none of the three stays as it is.
void ufo_root_parent::ToggleFlightMode() {
  if (lockflightmode) return;
  if (UFO_FLIGHT_MODE == UFO_IDLE_MODE || UFO_FLIGHT_MODE == UFO_DELTA_MODE)
    UFO_FLIGHT_MODE = UFO_OMICRON_MODE;
  else if (UFO_FLIGHT_MODE == UFO_OMICRON_MODE)
    UFO_FLIGHT_MODE = UFO_DELTA_MODE;
}

// The latch makes the first call decide: after LockFlightMode(false), a later LockFlightMode(true)
// is ignored until ResetOmicronInitiated. The buttons appear only if enableHUDButtons was already
// set at that first call.
void ufo_root_parent::LockFlightMode(bool state) {
  if (omicroninitiated) return;
  lockflightmode = state;
  if (enableHUDButtons) set_nav_buttons_active(true);
  omicroninitiated = true;
}

void ufo_root_parent::set_nav_buttons_active(bool on) {
  // Empty entries are skipped, and buttons already in the wanted state are left alone.
  for (const auto& b : navigationbuttons)
    if (b && b->object().active_self() != on) b->object().set_active(on);
}

void ufo_root_parent::disableNavButtons() { set_nav_buttons_active(false); }

// matindx names the material to use next, not the one on show. With three materials the calls use
// 0, 1, 2 and then 0 again.
void ufo_root_parent::CycleSkybox() {
  const int n = static_cast<int>(newskyboxmat.size());
  if (n == 0) {
    log().error("craft root has no skybox materials to cycle through", name());
    return;
  }
  // matindx is a registered field and can hold a value that does not fit the list, so it is
  // checked before it is used as an index.
  if (matindx < 0 || matindx >= n) {
    log().error("craft root's skybox index " + std::to_string(matindx) + " is outside its " + std::to_string(n) +
                    " materials; starting again at 0",
                name());
    matindx = 0;
  }
  const auto& sky = newskyboxmat[matindx];
  world().service<host::RenderWorld>().set_skybox(sky);
  log().info("sky changed to " + (sky && !sky->name.empty() ? sky->name : "material " + std::to_string(matindx)), name());
  // An empty entry also uses up its turn, since the index moves on regardless.
  matindx = (matindx + 1) % n;
}

// With a rigid body the climb goes straight up and stops at the mark's
// height, so a step that would pass the mark ends on it; without one the
// root heads straight at the mark.
void ufo_root_parent::climb(float distance) {
  if (!Uforigidbody) {
    transform().set_position(host::move_toward(transform().position(), targetpos, distance));
    return;
  }
  host::Vec3 p = Uforigidbody->position();
  float y = p.y + distance;
  const float mark = targetpos.y;
  // Handles climbing and descending alike. With the mark at 100, a body at 99.8 and a distance of
  // 0.5, y would be 100.3 and is set to 100. Equality counts, so a body already on the mark stays
  // there. A body that starts beyond the mark and moves away from it is not stopped.
  if ((distance > 0 && p.y <= mark && y >= mark) || (distance < 0 && p.y >= mark && y <= mark)) y = mark;
  Uforigidbody->set_position({p.x, y, p.z});
}

// The distance carries the sign of velocity: 25 units per second over a 0.02 s step gives 0.5.
void ufo_root_parent::Move() {
  const float distance = velocity * time().delta;
  // Without marks there is no goal: the root keeps moving until moving is cleared, with no sky
  // change and no arrival.
  if (!hastargetpos) {
    if (Uforigidbody)
      Uforigidbody->set_position(Uforigidbody->position() + host::Vec3::up() * distance);
    else
      transform().translate(host::Vec3::up() * distance);
    currentposition = transform().position();
    return;
  }
  climb(distance);
  currentposition = transform().position();
  // The flag is cleared after the change; otherwise the sky would cycle on every step spent within
  // range.
  if (changeskyboxalt && host::distance(changeskyboxpos1, currentposition) <= kFirstSkyboxDistance) {
    CycleSkybox();
    changeskyboxalt = false;
  }
  // Measured from the altitude mark itself. If both changes fall due in one step, the sky advances
  // twice and the second material stays.
  if (changeskyboxalt2 && host::distance(targetpos, currentposition) <= kSecondSkyboxDistance) {
    CycleSkybox();
    changeskyboxalt2 = false;
  }
  // With a body only the height counts, because climb leaves x and z alone and the craft may have
  // drifted sideways. Without one the root heads for the mark itself, so the whole position has to
  // match.
  const bool arrived = Uforigidbody ? std::fabs(currentposition.y - targetpos.y) < host::kEpsilon
                                    : currentposition == targetpos;
  if (arrived) arrive();
}

void ufo_root_parent::arrive() {
  if (overlaypanelscripttochange) overlaypanelscripttochange->SetDynamicText(kArrivalReadout);
  if (overlaypanelrow2) overlaypanelrow2->SetImageIdleOn(spriteimage3);
  if (overlaypanelscripttochange2) overlaypanelscripttochange2->SetImage(spriteimage2);
  // Stops the next step from arriving again; the craft would still be on its mark, and both
  // triggers would be started a second time.
  moving = false;
  log().info("craft reached its altitude mark", name());
  if (objectivecompletetriggerscript) objectivecompletetriggerscript->TimedTriggerStart(&object());
  if (scenetriggerscript) scenetriggerscript->TimedTriggerStart(&object());
}

// The light gets the same turn as the craft, so its heading relative to the craft stays constant.
// At the default 0.125 degrees per second a full circle takes 2880 seconds.
void ufo_root_parent::Pan() {
  const host::Vec3 turn{0, panspeed * time().delta, 0};
  transform().set_euler_angles(transform().euler_angles() + turn);
  if (DirectionalLightScript) {
    host::Transform& light = DirectionalLightScript->transform();
    light.set_euler_angles(light.euler_angles() + turn);
  }
}

void ufo_root_parent::Forward() {
  // With no ground sensor the craft does not drift at all, just as when the sensor reports
  // contact.
  if (!meshcollidertrigger || meshcollidertrigger->getCollidedState()) return;
  // Runs after Pan, so the drift follows the heading of this step.
  transform().translate(transform().forward() * (fowspeed * time().delta));
}

void ufo_root_parent::RotateChildObjects(host::Vec3 angles) {
  // The entries are only counted, not touched: three entries and a yaw of 10 turn the root by 30
  // degrees, and an empty list leaves it still.
  for (size_t i = 0; i < ufoChildObjects.size(); ++i) transform().rotate(angles);
}

// Gravity is switched on whatever the argument. The argument goes straight to the kinematic
// setting, so false is what lets forces move the body.
void ufo_root_parent::EnableNonKinematic(bool kinematicstate) {
  if (!Uforigidbody) return;
  Uforigidbody->set_use_gravity(true);
  Uforigidbody->set_is_kinematic(kinematicstate);
  Uforigidbody->set_mass(kWeightlessMass);
}

HOST_REGISTER(ufo_root_parent, host::Component) {
  using R = ufo_root_parent;
  t.field("ufoChildObjects", &R::ufoChildObjects, "objects made children of the root at scene start");
  t.field("begingantrymagnetlower", &R::begingantrymagnetlower, "request: the crane magnet lowers for the root");
  // The three mode values are editable data and have to stay distinct, since ToggleFlightMode
  // tells the modes apart only by comparing them.
  t.field("UFO_IDLE_MODE", &R::UFO_IDLE_MODE, "flight mode value: idle");
  t.field("UFO_OMICRON_MODE", &R::UFO_OMICRON_MODE, "flight mode value: Omicron");
  t.field("UFO_DELTA_MODE", &R::UFO_DELTA_MODE, "flight mode value: Delta");
  t.field("UFO_FLIGHT_MODE", &R::UFO_FLIGHT_MODE, "current flight mode");
  t.field("lockflightmode", &R::lockflightmode, "while set, ToggleFlightMode does nothing");
  t.field("velocity", &R::velocity, "climb speed, units per second along world up");
  t.field("panspeed", &R::panspeed, "turn rate about the vertical axis, degrees per second");
  t.field("fowspeed", &R::fowspeed, "forward drift, units per second");
  t.field("navigationbuttons", &R::navigationbuttons, "cockpit navigation buttons, hidden at scene start");
  t.field("ufobasescript", &R::ufobasescript, "the craft base");
  t.field("targetaltitude", &R::targetaltitude, "mark of the altitude the climb heads for");
  t.field("targetskyboxchangealt", &R::targetskyboxchangealt, "mark of the first skybox change");
  t.field("targetpos", &R::targetpos, "position of the altitude mark, taken at scene start");
  t.field("changeskyboxpos1", &R::changeskyboxpos1, "position of the first skybox mark, taken at scene start");
  t.field("startrotation", &R::startrotation, "Euler angles the root takes at scene start");
  t.field("moving", &R::moving, "climb, turn and drift each physics step");
  t.field("changeskyboxalt", &R::changeskyboxalt, "the first skybox change is still due");
  t.field("changeskyboxalt2", &R::changeskyboxalt2, "the second skybox change is still due");
  t.field("Uforigidbody", &R::Uforigidbody, "the root's own rigid body, taken at scene start");
  t.field("currentposition", &R::currentposition, "position after the last move");
  t.field("terrainmodelscript", &R::terrainmodelscript, "landscape model seen in flight");
  t.field("terrainobject", &R::terrainobject, "ground object switched off when the display comes on");
  t.field("newskyboxmat", &R::newskyboxmat, "skybox materials, used in order");
  t.field("omicroninitiated", &R::omicroninitiated, "LockFlightMode took effect in this seating");
  t.field("overlaypanelscripttochange", &R::overlaypanelscripttochange, "panel showing the altitude");
  t.field("overlaypanelscripttochange2", &R::overlaypanelscripttochange2, "panel whose image changes on arrival");
  t.field("overlaypanelrow2", &R::overlaypanelrow2, "row-2 panel set back to idle on arrival");
  t.field("spriteimage", &R::spriteimage);
  t.field("spriteimage2", &R::spriteimage2, "arrival image of overlaypanelscripttochange2");
  t.field("spriteimage3", &R::spriteimage3, "idle image of overlaypanelrow2 on arrival");
  t.field("playwarpeffect", &R::playwarpeffect, "request: play the warp effect");
  t.field("playhudglitcheffect", &R::playhudglitcheffect, "request: play the cockpit glitch");
  t.field("glitcheffectplayed", &R::glitcheffectplayed, "the glitch's last row has finished");
  t.field("enableHUDButtons", &R::enableHUDButtons, "request: show the navigation and seat buttons");
  t.field("scenetriggerscript", &R::scenetriggerscript, "story event fired on arrival");
  t.field("imagesequencescript", &R::imagesequencescript);
  t.field("tempskyboxmat", &R::tempskyboxmat);
  // on_start raises this flag but does not clear it, so a value set beforehand survives when a
  // mark is absent.
  t.field("hastargetpos", &R::hastargetpos, "both marks were set at scene start");
  t.field("shouldrotatechildobjs", &R::shouldrotatechildobjs, "take startrotation at scene start");
  t.field("objectivecompletetriggerscript", &R::objectivecompletetriggerscript, "objective completed on arrival");
  t.field("DirectionalLightScript", &R::DirectionalLightScript, "light that turns with the root");
  t.field("meshcollidertrigger", &R::meshcollidertrigger, "the ground sensor; forward drift needs it");
  t.field("matindx", &R::matindx, "index of the next skybox material");
  t.op("ToggleFlightMode", &R::ToggleFlightMode);
  t.op("LockFlightMode", &R::LockFlightMode);
  t.op("ToggleMovement", &R::ToggleMovement);
  t.op("ResetOmicronInitiated", &R::ResetOmicronInitiated);
  t.op("disableNavButtons", &R::disableNavButtons);
  t.op("CycleSkybox", &R::CycleSkybox);
  t.op("BeginGantryPulleyMagnetLower", &R::BeginGantryPulleyMagnetLower);
  t.op("SetVelocity", &R::SetVelocity);
  t.op("SetPanVelocity", &R::SetPanVelocity);
  t.op("SetForwardVelocity", &R::SetForwardVelocity);
  t.op("Move", &R::Move);
  t.op("Pan", &R::Pan);
  t.op("Forward", &R::Forward);
  t.op("AttachUfoChildObjects", &R::AttachUfoChildObjects);
  t.op("DetachUfoChildObjects", &R::DetachUfoChildObjects);
  t.op("MakeNonKinematic", &R::MakeNonKinematic);
  t.op("RemoveRigidBodiesOnChildren", &R::RemoveRigidBodiesOnChildren);
  t.op("EnableNonKinematic", &R::EnableNonKinematic);
  t.op("MakeChildrenMeshCollidersConvex", &R::MakeChildrenMeshCollidersConvex);
  // This and the next operation roll the root by -45 degrees, the last two by +45. Each call adds
  // to the present roll: two right tilts make -90, and a right tilt followed by UnTiltAngleRight
  // returns to 0.
  t.op("TiltAngleRight", &R::TiltAngleRight);
  t.op("UnTiltAngleLeft", &R::UnTiltAngleLeft);
  t.op("UnTiltAngleRight", &R::UnTiltAngleRight);
  t.op("TiltAngleLeft", &R::TiltAngleLeft);
}

}  // namespace game
