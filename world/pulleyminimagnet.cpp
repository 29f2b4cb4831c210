#include "world/pulleyminimagnet.h"

#include "world/ufo_sportsmodel_fly.h"

namespace game {

void pulleyminimagnet::set_state(bool pulleyminimagnet::*state) {
  for (bool pulleyminimagnet::*s :
       {&pulleyminimagnet::idle, &pulleyminimagnet::lowertoattach, &pulleyminimagnet::lowerwhileattached,
        &pulleyminimagnet::lowered_idle, &pulleyminimagnet::raised_attached_idle, &pulleyminimagnet::raisetodetach,
        &pulleyminimagnet::raisewhileattached})
    this->*s = false;
  this->*state = true;
}

void pulleyminimagnet::setStateLowerToAttach() { set_state(&pulleyminimagnet::lowertoattach); }
void pulleyminimagnet::setStateLowerWhileAttached() { set_state(&pulleyminimagnet::lowerwhileattached); }

HOST_REGISTER(pulleyminimagnet, GameObjectBaseClass) {
  t.field("idle", &pulleyminimagnet::idle);
  t.field("lowertoattach", &pulleyminimagnet::lowertoattach);
  t.field("lowerwhileattached", &pulleyminimagnet::lowerwhileattached);
  t.field("lowered_idle", &pulleyminimagnet::lowered_idle);
  t.field("raised_attached_idle", &pulleyminimagnet::raised_attached_idle);
  t.field("raisetodetach", &pulleyminimagnet::raisetodetach);
  t.field("raisewhileattached", &pulleyminimagnet::raisewhileattached);
  t.field("retrievingufo", &pulleyminimagnet::retrievingufo);
  t.field("ufosportsmodelflyscript", &pulleyminimagnet::ufosportsmodelflyscript, "the craft body it holds");
  t.op("setStateLowerToAttach", &pulleyminimagnet::setStateLowerToAttach);
  t.op("setStateLowerWhileAttached", &pulleyminimagnet::setStateLowerWhileAttached);
  t.op("setRetrievingUfoState", &pulleyminimagnet::setRetrievingUfoState);
}

}  // namespace game
