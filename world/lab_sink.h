#pragma once
// A laboratory sink: either knob toggles the running water, with the knob's
// turning pose, a turn sound, the water sound and the stream. The knob
// operations and setSinkIdle are called from the scene (clip events,
// controls).
#include "game_flow/game_object_base_class.h"
#include "host/anim/animator.h"
#include "host/audio/audio.h"
#include "host/core/object.h"
#include "host/render/effects.h"

namespace game {

class lab_sink : public GameObjectBaseClass {
  HOST_TYPE(lab_sink)
 public:
  host::Ref<host::ParticleSystem> waterstream;
  host::Ref<host::SpatialAudioSource> waterrunning;
  host::Ref<host::SpatialAudioSource> TurnOn, TurnOff;
  bool ison = false;
  bool isidle = true;
  bool turnleftknobon = false, turnleftknoboff = false, turnrightknobon = false, turnrightknoboff = false;
  host::Ref<host::Animator> anim;  // the object's own, at scene start

  void on_start() override;
  void on_frame() override;

  void TurnSinkOnOrOffLeftKnob();
  void TurnSinkOnOrOffRightKnob();
  void TurnLeftKnobOn();
  void TurnLeftKnobOff();
  void TurnRightKnobOn();
  void TurnRightKnobOff();
  void setSinkIdle();

 private:
  void toggle(void (lab_sink::*on_pose)(), void (lab_sink::*off_pose)());
  void knob_pose(bool lab_sink::*knob);
};

}  // namespace game
