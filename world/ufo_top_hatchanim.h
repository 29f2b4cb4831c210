#pragma once
// The craft's animated hatch, on only while it opens or closes.
//
// Each state operation sets its bool copies and writes all five and
// "animspeed" to the animator. Every frame (while on and active in its
// room) the hatch polls the animator:
// - closed and idle with a closing armed: in flight mode it asks the crane
//   for the craft root and stays on; otherwise it switches the craft body
//   on, hides the base parts, hovers or settles the body and switches
//   itself off;
// - open and idle with an opening armed: the top comes back and the hatch
//   goes off; outside flight mode the top's objective completes and the
//   parts are shown.
#include <memory>

#include "game_flow/game_object_base_class.h"
#include "host/anim/animator.h"
#include "host/core/object.h"
#include "host/render/material.h"
#include "host/render/renderer.h"

namespace game {

class ufo_top;
class ufo_base;
class ufo_sportsmodel_fly;
class pulleyminimagnet;
class ufo_root_parent;

class ufo_top_hatchanim : public GameObjectBaseClass {
  HOST_TYPE(ufo_top_hatchanim)
 public:
  host::Ref<ufo_top> ufotopscript;
  host::Ref<ufo_base> ufobasescript;
  host::Ref<ufo_sportsmodel_fly> ufosportsmodelflyscript;
  host::Ref<host::Animator> anim;
  bool idle = false, closing = false, opening = false, closed = false, open = false;
  float animspeed = 1;
  bool finishclosing = true;
  bool finishopening = false;
  bool shouldhoveronfinishclose = true;
  host::Ref<host::SkinnedMeshRenderer> Renderer;
  std::shared_ptr<host::Material> ufomat;
  std::shared_ptr<host::Material> ufohudmat;
  bool FlightMode = false;
  bool lowergantry = false;
  host::Ref<pulleyminimagnet> pulleyminimagnetscript;  // optional
  host::Ref<ufo_root_parent> uforootparentscript;

  void on_start() override;
  void on_frame() override;

  void openHatch();
  void closeHatch();
  void finishOpeningHatch();
  void finishClosingHatch();

  void SetFlightMode(bool state) { FlightMode = state; }
  bool GetFlightMode() const { return FlightMode; }
  void DisplayUFOHUD(bool state);
  void setLowerGantry(bool state) { lowergantry = state; }
  void beginUfoGantryProcess();
  void finishUfoGantryProcess();

 private:
  void hand_over_closed();
  void hand_over_open();
};

}  // namespace game
