#pragma once
// The craft base: carries the craft's visible parts and shows or hides them
// all at once (hidden while the craft body model stands in for the craft).
#include <vector>

#include "game_flow/game_object_base_class.h"
#include "host/core/object.h"
#include "world/craft_children.h"
#include "world/ufo_arches_renderer.h"
#include "world/ufo_part_renderers.h"

namespace game {

class ufo_base : public GameObjectBaseClass {
  HOST_TYPE(ufo_base)
 public:
  host::Ref<tuningtuberenderer> tuningtuberendererscript;
  host::Ref<stabalizerarenderer> stabalizerarendererscript;
  host::Ref<stabalizerbrenderer> stabalizerbrendererscript;
  host::Ref<stabalizercrenderer> stabalizercrendererscript;
  host::Ref<weaponsseatrenderer> weaponsseatrendererscript;
  host::Ref<captainseatrenderer> captainsseatrendererscript;
  host::Ref<pilotseatrenderer> pilotseatrendererscript;
  host::Ref<reactorrenderer> reactorrendererscript;
  host::Ref<FuelWedgeInReactorRenderer> fuelwedgeinreactorrendererscript;  // optional
  host::Ref<ufo_arches_renderer> ufoarchesrenderer;
  std::vector<host::Ref<UfoInnerBoundingBox>> ufoinnerboundingboxscript;
  ChildObjects ufoChildObjects;

  void on_start() override;

  // Every part in a fixed order, then the base's own first skinned renderer
  // and mesh collider (on its object or below it).
  void setActive(bool state);
  void AttachUfoChildObjects() { attach_child_objects(ufoChildObjects, transform()); }
  void DetachUfoChildObjects() { detach_child_objects(ufoChildObjects); }
  void MakeNonKinematic() { make_child_objects_non_kinematic(ufoChildObjects); }
};

}  // namespace game
