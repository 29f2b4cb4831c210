#pragma once
// A gantry crane magnet. For now only the state operations and the
// retrieval flag that the crane tracks call; its animator, wheel, sounds and
// the craft hand-over come with the crane's own work.
#include "game_flow/game_object_base_class.h"
#include <vector>

#include "host/core/object.h"

namespace game {

class ufo_sportsmodel_fly;
class ufo_top;
class door;

class pulleyminimagnet : public GameObjectBaseClass {
  HOST_TYPE(pulleyminimagnet)
 public:
  // State copies: each state operation sets its own and clears the others.
  bool idle = false, lowertoattach = false, lowerwhileattached = false, lowered_idle = false,
       raised_attached_idle = false, raisetodetach = false, raisewhileattached = false;
  bool retrievingufo = false;
  host::Ref<ufo_top> ufotopscript;
  host::Ref<ufo_sportsmodel_fly> ufosportsmodelflyscript;  // the craft body it holds
  std::vector<host::Ref<door>> gantrycranetrackinner;
  std::vector<host::Ref<door>> gantrycranetrackouter;

  void setStateLowerToAttach();
  void setStateLowerWhileAttached();
  // The hatch closes with the body settling rather than hovering.
  void beginUfoGantryProcess();
  // Every track retrieves; closed outer tracks start moving.
  void finishUfoGantryProcess();
  void setRetrievingUfoState(bool state) { retrievingufo = state; }
  bool getRetrievingUfoState() const { return retrievingufo; }

 private:
  void set_state(bool pulleyminimagnet::*state);
};

}  // namespace game
