/*
 * Runs a sink whose water, sounds and animator pose change together when either knob is used. The
 * two knob operations pass a pair of pose methods to toggle, which picks one by ison; the pose
 * methods go through knob_pose, which writes the flags and the animator from one table. on_frame
 * separately brings the stream in line with ison, however that was set.
 */
#include "world/lab_sink.h"

#include "host/reflect/registry.h"
#include "host/scene/scene_object.h"

namespace game {

namespace {
// Links an animator parameter name with the flag that mirrors it, so both are written from the
// same row.
struct Knob {
  const char* parameter;
  bool lab_sink::*field;
};
// In the order the poses write them.
constexpr Knob kKnobs[] = {{"turnleftknobon", &lab_sink::turnleftknobon},
                           {"turnleftknoboff", &lab_sink::turnleftknoboff},
                           {"turnrightknobon", &lab_sink::turnrightknobon},
                           {"turnrightknoboff", &lab_sink::turnrightknoboff}};
}  // namespace

void lab_sink::on_start() {
  anim.reset(get<host::Animator>());
  if (anim) anim->set_bool("isidle", isidle);
}

// Keeps the stream in step with the water state.
void lab_sink::on_frame() {
  if (!GAMEOBJECTACTIVEANDON || !waterstream) return;
  // Testing is_playing keeps a running stream from being restarted each frame. It also starts the
  // water when ison is already true in the scene data.
  if (ison && !waterstream->is_playing())
    waterstream->play();
  else if (!ison && waterstream->is_playing())
    waterstream->stop();
}

// Both knobs share one ison: water started by the left knob is stopped by the right one, which
// then shows its own off pose.
void lab_sink::toggle(void (lab_sink::*on_pose)(), void (lab_sink::*off_pose)()) {
  if (ison) {
    if (TurnOff) TurnOff->play();
    if (waterstream) waterstream->stop();
    if (waterrunning) waterrunning->stop();
    (this->*off_pose)();
    ison = false;
  } else {
    if (TurnOn) TurnOn->play();
    (this->*on_pose)();
    if (waterrunning) waterrunning->play();
    if (waterstream) waterstream->play();
    ison = true;
  }
}

void lab_sink::TurnSinkOnOrOffLeftKnob() { toggle(&lab_sink::TurnLeftKnobOn, &lab_sink::TurnLeftKnobOff); }
void lab_sink::TurnSinkOnOrOffRightKnob() { toggle(&lab_sink::TurnRightKnobOn, &lab_sink::TurnRightKnobOff); }

// "isidle" false first, then the other knobs false, then the named one.
void lab_sink::knob_pose(bool lab_sink::*knob) {
  isidle = false;
  // One flag ends up true: TurnRightKnobOn gives false, false, true, false. The flags change even
  // with no animator.
  for (const Knob& k : kKnobs) this->*k.field = k.field == knob;
  if (!anim) return;
  anim->set_bool("isidle", false);
  // Held back until the loop has cleared the others, so two knob parameters are not set true
  // together. knob must be in kKnobs, or this stays null for the last call.
  const char* named = nullptr;
  for (const Knob& k : kKnobs) {
    if (k.field == knob)
      named = k.parameter;
    else
      anim->set_bool(k.parameter, false);
  }
  anim->set_bool(named, true);
}

void lab_sink::TurnLeftKnobOn() { knob_pose(&lab_sink::turnleftknobon); }
void lab_sink::TurnLeftKnobOff() { knob_pose(&lab_sink::turnleftknoboff); }
void lab_sink::TurnRightKnobOn() { knob_pose(&lab_sink::turnrightknobon); }
void lab_sink::TurnRightKnobOff() { knob_pose(&lab_sink::turnrightknoboff); }

// Reverses the order of knob_pose: the knobs go false before isidle goes true. The water is left
// as it is.
void lab_sink::setSinkIdle() {
  isidle = true;
  for (const Knob& k : kKnobs) this->*k.field = false;
  if (!anim) return;
  for (const Knob& k : kKnobs) anim->set_bool(k.parameter, false);
  anim->set_bool("isidle", true);
}

HOST_REGISTER(lab_sink, GameObjectBaseClass) {
  t.field("waterstream", &lab_sink::waterstream, "the water");
  t.field("waterrunning", &lab_sink::waterrunning, "running-water sound");
  t.field("TurnOn", &lab_sink::TurnOn, "knob sound, water on");
  t.field("TurnOff", &lab_sink::TurnOff, "knob sound, water off");
  t.field("ison", &lab_sink::ison, "the water runs");
  t.field("isidle", &lab_sink::isidle, "copy of the animator's \"isidle\"");
  t.field("turnleftknobon", &lab_sink::turnleftknobon, "copy of the animator's parameter");
  t.field("turnleftknoboff", &lab_sink::turnleftknoboff, "copy of the animator's parameter");
  t.field("turnrightknobon", &lab_sink::turnrightknobon, "copy of the animator's parameter");
  t.field("turnrightknoboff", &lab_sink::turnrightknoboff, "copy of the animator's parameter");
  t.field("anim", &lab_sink::anim, "the sink's animator (its own, at scene start)");
  t.op("TurnSinkOnOrOffLeftKnob", &lab_sink::TurnSinkOnOrOffLeftKnob);
  t.op("TurnSinkOnOrOffRightKnob", &lab_sink::TurnSinkOnOrOffRightKnob);
  t.op("TurnLeftKnobOn", &lab_sink::TurnLeftKnobOn);
  t.op("TurnLeftKnobOff", &lab_sink::TurnLeftKnobOff);
  t.op("TurnRightKnobOn", &lab_sink::TurnRightKnobOn);
  t.op("TurnRightKnobOff", &lab_sink::TurnRightKnobOff);
  t.op("setSinkIdle", &lab_sink::setSinkIdle);
}

}  // namespace game
