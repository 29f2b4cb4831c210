#pragma once
// A gantry crane magnet. For now only the state operations and the
// retrieval flag that the crane tracks call; its animator, wheel, sounds and
// the craft hand-over come with the crane's own work.
#include "game_flow/game_object_base_class.h"
#include "host/core/object.h"

namespace game {

class ufo_sportsmodel_fly;

class pulleyminimagnet : public GameObjectBaseClass {
  HOST_TYPE(pulleyminimagnet)
 public:
  // State copies: each state operation sets its own and clears the others.
  bool idle = false, lowertoattach = false, lowerwhileattached = false, lowered_idle = false,
       raised_attached_idle = false, raisetodetach = false, raisewhileattached = false;
  bool retrievingufo = false;
  host::Ref<ufo_sportsmodel_fly> ufosportsmodelflyscript;  // the craft body it holds

  void setStateLowerToAttach();
  void setStateLowerWhileAttached();
  void setRetrievingUfoState(bool state) { retrievingufo = state; }
  bool getRetrievingUfoState() const { return retrievingufo; }

 private:
  void set_state(bool pulleyminimagnet::*state);
};

}  // namespace game
