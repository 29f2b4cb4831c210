#include "world/pulleyminimagnet.h"

#include "world/door.h"
#include "world/ufo_sportsmodel_fly.h"
#include "world/ufo_top.h"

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

void pulleyminimagnet::beginUfoGantryProcess() {
  if (!ufotopscript) {
    log().error("crane magnet has no craft top to close", name());
    return;
  }
  ufotopscript->setshouldhoveronclose(false);
  ufotopscript->startAnimSequence();
}

void pulleyminimagnet::finishUfoGantryProcess() {
  for (const auto& track : gantrycranetrackouter) {
    if (!track) continue;
    track->retrievingufo = true;
    if (track->isClosed()) track->movedoor();
  }
  for (const auto& track : gantrycranetrackinner)
    if (track) track->retrievingufo = true;
}

HOST_REGISTER(pulleyminimagnet, GameObjectBaseClass) {
  t.field("idle", &pulleyminimagnet::idle);
  t.field("lowertoattach", &pulleyminimagnet::lowertoattach);
  t.field("lowerwhileattached", &pulleyminimagnet::lowerwhileattached);
  t.field("lowered_idle", &pulleyminimagnet::lowered_idle);
  t.field("raised_attached_idle", &pulleyminimagnet::raised_attached_idle);
  t.field("raisetodetach", &pulleyminimagnet::raisetodetach);
  t.field("raisewhileattached", &pulleyminimagnet::raisewhileattached);
  t.field("retrievingufo", &pulleyminimagnet::retrievingufo);
  t.field("ufotopscript", &pulleyminimagnet::ufotopscript, "the closed-top model");
  t.field("ufosportsmodelflyscript", &pulleyminimagnet::ufosportsmodelflyscript, "the craft body it holds");
  t.field("gantrycranetrackinner", &pulleyminimagnet::gantrycranetrackinner, "inner crane tracks");
  t.field("gantrycranetrackouter", &pulleyminimagnet::gantrycranetrackouter, "outer crane tracks");
  t.op("beginUfoGantryProcess", &pulleyminimagnet::beginUfoGantryProcess);
  t.op("finishUfoGantryProcess", &pulleyminimagnet::finishUfoGantryProcess);
  t.op("setStateLowerToAttach", &pulleyminimagnet::setStateLowerToAttach);
  t.op("setStateLowerWhileAttached", &pulleyminimagnet::setStateLowerWhileAttached);
  t.op("setRetrievingUfoState", &pulleyminimagnet::setRetrievingUfoState);
}

}  // namespace game
