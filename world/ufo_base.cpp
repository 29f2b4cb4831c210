/*
 * Switches the craft's visible parts together and keeps a set of objects attached beneath the
 * base. Scene start reports missing parts and attaches the child objects; setActive then passes
 * one state to the part renderers, the inner bounding boxes and the base's own renderer and
 * collider. On the base itself only enabled flags change, so its object stays active while hidden.
 */
#include "world/ufo_base.h"

#include "host/physics/collider.h"
#include "host/render/renderer.h"
#include "host/scene/scene_object.h"

namespace game {

void ufo_base::on_start() {
  const ufo_part_renderer* required[] = {
      tuningtuberendererscript, stabalizerarendererscript, stabalizerbrendererscript, stabalizercrendererscript,
      weaponsseatrendererscript, captainsseatrendererscript, pilotseatrendererscript, reactorrendererscript,
      ufoarchesrenderer};
  // The fuel wedge is left out because it is optional. The loop stops at the first gap, so several
  // missing parts give one message, and the attaching below still takes place.
  for (const ufo_part_renderer* p : required)
    if (!p) {
      log().error("craft base lacks one of its eight part renderers or the arches; that part is not switched", name());
      break;
    }
  AttachUfoChildObjects();
}

void ufo_base::setActive(bool state) {
  ufo_part_renderer* parts[] = {
      tuningtuberendererscript,  stabalizerarendererscript,  stabalizerbrendererscript, stabalizercrendererscript,
      weaponsseatrendererscript, captainsseatrendererscript, pilotseatrendererscript,   reactorrendererscript,
      fuelwedgeinreactorrendererscript, ufoarchesrenderer};
  // Missing parts are skipped one by one, so a gap does not keep the rest from switching.
  for (ufo_part_renderer* p : parts)
    if (p) p->setActive(state);
  for (const auto& box : ufoinnerboundingboxscript)
    if (box) box->setActive(state);
  // Only the first match of each kind is switched; further renderers or colliders below the base
  // need a part renderer in the list above to follow the state.
  if (auto* r = object().get_in_children<host::SkinnedMeshRenderer>(true)) r->set_enabled(state);
  if (auto* c = object().get_in_children<host::MeshCollider>(true)) c->set_enabled(state);
}

HOST_REGISTER(ufo_base, GameObjectBaseClass) {
  t.field("tuningtuberendererscript", &ufo_base::tuningtuberendererscript, "reactor tuning tube");
  t.field("stabalizerarendererscript", &ufo_base::stabalizerarendererscript, "stabiliser a");
  t.field("stabalizerbrendererscript", &ufo_base::stabalizerbrendererscript, "stabiliser b");
  t.field("stabalizercrendererscript", &ufo_base::stabalizercrendererscript, "stabiliser c");
  t.field("weaponsseatrendererscript", &ufo_base::weaponsseatrendererscript, "weapons seat");
  t.field("captainsseatrendererscript", &ufo_base::captainsseatrendererscript, "captain's seat");
  t.field("pilotseatrendererscript", &ufo_base::pilotseatrendererscript, "pilot seat");
  t.field("reactorrendererscript", &ufo_base::reactorrendererscript, "reactor");
  t.field("fuelwedgeinreactorrendererscript", &ufo_base::fuelwedgeinreactorrendererscript,
          "optional: fuel wedge in the reactor");
  t.field("ufoarchesrenderer", &ufo_base::ufoarchesrenderer, "the arches");
  t.field("ufoinnerboundingboxscript", &ufo_base::ufoinnerboundingboxscript, "inner bounding boxes");
  t.field("ufoChildObjects", &ufo_base::ufoChildObjects, "objects made children of the base at scene start");
  t.op("setActive", &ufo_base::setActive);
  t.op("AttachUfoChildObjects", &ufo_base::AttachUfoChildObjects);
  t.op("DetachUfoChildObjects", &ufo_base::DetachUfoChildObjects);
  t.op("MakeNonKinematic", &ufo_base::MakeNonKinematic);
}

}  // namespace game
