#pragma once
// The craft body: the craft as a model without its cockpit, shown while the
// hatch is closed and the parts are hidden. Each state operation sets its
// bool copies (all others false) and writes the seven bools and "animspeed"
// to the animator.
#include "game_flow/game_object_base_class.h"
#include "host/anim/animator.h"
#include "host/core/object.h"

namespace game {

class ufo_top_hatchanim;
class ufo_base;

class ufo_sportsmodel_fly : public GameObjectBaseClass {
  HOST_TYPE(ufo_sportsmodel_fly)
 public:
  host::Ref<host::Animator> anim;
  host::Ref<ufo_top_hatchanim> ufotophatchanimscript;
  host::Ref<ufo_base> ufobasescript;
  bool idle = false, gantry_lift_ufo = false, gantry_lower_ufo = false, gantry_lifted = false,
       gantry_lowered = false, ufo_hover = false, ufo_land = false;
  float animspeed = 0;
  bool finishlanding = false;  // a landing completes when the animator shows idle and lowered
  bool begingantrymagnetlower = false;

  void on_start() override;

  void ufoHover();
  void ufoLand();
  void Gantry_lift_ufo();
  void Gantry_lower_ufo();
  void Finish_lifting_ufo();
  void Finish_lowering_ufo();
  void FinishLandingUfo() { Finish_lowering_ufo(); }

  void BeginGantryPulleyMagnetLower(bool state) { begingantrymagnetlower = state; }
  bool getGantryPulleyMagnetLowerState() const { return begingantrymagnetlower; }

 private:
  void set_state(std::initializer_list<bool ufo_sportsmodel_fly::*> on);
};

}  // namespace game
