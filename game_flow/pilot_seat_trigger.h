#pragma once
// The pilot-seat volume: the player touching it is seated in the craft.
// Each contact kind has its own switch; the volume copies its hatch flag into
// the seat before seating, and disarms itself after when asked to. Unlike the
// other volumes its start does nothing, so `startdisabled` has no effect.
#include "game_flow/trigger.h"
#include "host/core/object.h"

namespace game {

class ufo_pilotseat;

class PilotSeatTrigger : public trigger {
  HOST_TYPE(PilotSeatTrigger)
 public:
  host::Ref<ufo_pilotseat> ufopilotseatscript;
  host::Ref<host::Transform> playerseatmount;
  bool onTriggerEnter = false;
  bool onTriggerStay = false;
  bool onTriggerExit = false;
  bool disableonexit = false;
  bool playhatchcloseanim = false;

  void on_start() override {}
  void on_volume_enter(host::Collider& other) override;
  void on_volume_stay(host::Collider& other) override;
  void on_volume_exit(host::Collider& other) override;

 private:
  void seat(host::Collider& other, bool on);
};

}  // namespace game
