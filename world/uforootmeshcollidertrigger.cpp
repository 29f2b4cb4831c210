/*
 * Turns terrain contact into a change of the craft root's climb speed and keeps the measured
 * ground distance up to date. adjustforcollision is the latch between the contact callbacks:
 * touch_ground sets it after saving the old speed in tempvelocity, and on_volume_exit clears it
 * after giving that speed back. on_step supplies the distanceoffset that the next touch may use.
 */
#include "world/uforootmeshcollidertrigger.h"

#include <cmath>

#include "host/scene/scene_object.h"
#include "host/scene/world.h"
#include "world/ufo_root_parent.h"

namespace game {

namespace {
// 1 << 16, or 65536, has only the bit of layer 16 set. The rays select by this layer and the
// volume callbacks by tag, so ground needs both to be measured and to affect the climb.
constexpr uint32_t kGroundMask = 1u << uforootmeshcollidertrigger::kGroundLayer;
constexpr float kFallbackClimb = 10;

bool is_terrain(const host::Collider& c) { return c.object().compare_tag("Terrain"); }
}  // namespace

void uforootmeshcollidertrigger::on_start() {
  if (!meshcollidertrigger) meshcollidertrigger.reset(get<host::MeshCollider>());
  startpos = raycaststart;
  if (!uforootparentscript) log().error("ground sensor has no craft root; ground contact does not change the climb", name());
  if (!raycaststart || !raycasttarget || !raycastlanddisttarget)
    log().error("ground sensor lacks a ray mark (raycaststart, raycasttarget, raycastlanddisttarget); it measures nothing",
                name());
  if (!reactorshutdownbutton) log().error("ground sensor has no reactor shutdown button", name());
}

void uforootmeshcollidertrigger::on_volume_enter(host::Collider& other) {
  if (is_terrain(other)) touch_ground();
}

// The latch check stops a lasting contact from changing the speed on each call: without it a climb
// of 5 would become -5, then distanceoffset or 10, and the saved 5 would be lost.
void uforootmeshcollidertrigger::on_volume_stay(host::Collider& other) {
  if (is_terrain(other) && !adjustforcollision) touch_ground();
}

void uforootmeshcollidertrigger::on_volume_exit(host::Collider& other) {
  if (!is_terrain(other) || !adjustforcollision) return;
  startpos = raycaststart;
  if (uforootparentscript) uforootparentscript->SetVelocity(tempvelocity);
  adjustforcollision = false;
}

// With distanceoffset 2.5, a speed of 3 becomes -3, and a speed of 0 or -4 becomes 2.5; with
// distanceoffset 0 those last two become 10. Without a root the latch stays off.
void uforootmeshcollidertrigger::touch_ground() {
  if (!uforootparentscript) return;
  const float v = uforootparentscript->velocity;
  tempvelocity = v;
  const float climb = v > 0 ? -v : (distanceoffset > 0 ? distanceoffset : kFallbackClimb);
  uforootparentscript->SetVelocity(climb);
  adjustforcollision = true;
}

void uforootmeshcollidertrigger::on_step() {
  if (!raycaststart || !raycasttarget || !raycastlanddisttarget) return;
  measure_offset();
  measure_ground();
}

void uforootmeshcollidertrigger::measure_offset() {
  auto& physics = world().service<host::Physics>();
  const host::Vec3 from = raycaststart->position();
  const host::Vec3 span = raycasttarget->position() - from;
  const float length = span.length();
  // The length is tested first because the direction is span / length, and coinciding marks would
  // divide by zero.
  if (length > 0 && physics.raycast(from, span / length, length, kGroundMask, &hitInfo) && startpos) {
    const host::Vec3 s = startpos->position();
    distanceoffset = std::fabs(s.y - (s.z + hitInfo.distance));
  } else {
    // A zero here sends touch_ground to kFallbackClimb.
    distanceoffset = 0;
  }
}

void uforootmeshcollidertrigger::measure_ground() {
  auto& physics = world().service<host::Physics>();
  const host::Vec3 from = raycaststart->position();
  const host::Vec3 dir = (raycastlanddisttarget->position() - from).normalized();
  // Marks at the same point give no direction. In that case, and on a miss, the last distance and
  // the button's state are kept.
  if (dir == host::Vec3{}) return;
  if (!physics.raycast(from, dir, host::Physics::kInfinity, kGroundMask, &hitlandInfo)) return;
  distancetoground = hitlandInfo.distance;
  if (!reactorshutdownbutton) return;
  // Strictly below the limit: 14.9 makes the button usable, 15 does not.
  const bool usable = distancetoground < kShutdownHeight;
  if (reactorshutdownbutton->interactable != usable) reactorshutdownbutton->interactable = usable;
}

HOST_REGISTER(uforootmeshcollidertrigger, host::Component) {
  using G = uforootmeshcollidertrigger;
  t.field("uforootparentscript", &G::uforootparentscript, "the craft root whose climb speed it changes");
  t.field("meshcollidertrigger", &G::meshcollidertrigger, "its trigger collider; the own object's when unset");
  t.field("tempvelocity", &G::tempvelocity, "the root's climb speed saved on ground contact");
  t.field("adjustforcollision", &G::adjustforcollision, "in ground contact: drift blocked, speed replaced");
  t.field("raycaststart", &G::raycaststart, "origin of both rays");
  t.field("raycasttarget", &G::raycasttarget, "end of the short ray");
  t.field("raycastlanddisttarget", &G::raycastlanddisttarget, "direction mark of the ground-distance ray");
  t.field("startpos", &G::startpos, "reference for distanceoffset; raycaststart at start and after contact");
  t.field("distanceoffset", &G::distanceoffset, "fallback climb speed on contact when not climbing");
  t.field("distancetoground", &G::distancetoground, "last measured height above ground");
  t.field("reactorshutdownbutton", &G::reactorshutdownbutton, "cockpit button usable only near the ground");
}

}  // namespace game
