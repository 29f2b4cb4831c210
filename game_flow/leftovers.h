/*
 * Keeps a precision value that follows a flag: leftover_precision picks one of two numbers, and
 * both settings classes store the result in GlobalPrecision. The component also watches the flag
 * every frame, while the plain class recomputes only in its constructor and its flag setter. The
 * remaining types hold three integers or nothing.
 */
#pragma once
// Classes that scenes may still carry but no code uses.
#include <memory>
#include <string>

#include "host/core/object.h"
#include "host/data/data_object.h"
#include "host/scene/component.h"

namespace game {

// The precision both leftover settings classes derive from the flag.
inline float leftover_precision(bool buttonless, float default_precision, float trigger_precision) {
  // With the defaults below, a false flag gives 32 and a true one 0.01.
  return buttonless ? default_precision : trigger_precision;
}

class GlobalGameSettings : public host::Component {
  HOST_TYPE(GlobalGameSettings)
 public:
  float DefaultPrecision = 0.01f;
  float TriggerPrecision = 32;
  bool ButtonlessTrigger = false;
  bool prevButtonlessTriggerState = false;
  float GlobalPrecision = 0;

  void on_start() override { recompute(); }
  void on_frame() override {
    // Catches a flag written directly to the field. While the flag is unchanged, a value from
    // setGlobalPrecision stays in place.
    if (ButtonlessTrigger != prevButtonlessTriggerState) recompute();
  }
  void setButtonLessTrigger(bool on) {
    ButtonlessTrigger = on;
    recompute();
  }
  bool getButtonLessTriggerState() const { return ButtonlessTrigger; }
  void setGlobalPrecision(float p) { GlobalPrecision = p; }
  float getGlobalPrecision() const { return GlobalPrecision; }

 private:
  void recompute() {
    GlobalPrecision = leftover_precision(ButtonlessTrigger, DefaultPrecision, TriggerPrecision);
    // Must follow every recompute; otherwise on_frame would see a difference each frame and keep
    // overwriting GlobalPrecision.
    prevButtonlessTriggerState = ButtonlessTrigger;
  }
};

// A plain class, unrelated to the object named "GlobalSettings".
class GlobalSettings {
 public:
  float DefaultPrecision = 0.01f;
  float TriggerPrecision = 32;
  bool ButtonlessTrigger = false;
  bool prevButtonlessTriggerState = false;
  float GlobalPrecision = 0;
  bool Initialized = false;
  std::shared_ptr<host::Asset> configFile;  // a text resource nothing reads

  // Derives the precision at once, since a plain class gets no on_start call.
  GlobalSettings() {
    GlobalPrecision = leftover_precision(ButtonlessTrigger, DefaultPrecision, TriggerPrecision);
    Initialized = true;
  }
  bool SettingsInitialized() const { return Initialized; }
  void setButtonLessTrigger(bool on) {
    ButtonlessTrigger = on;
    GlobalPrecision = leftover_precision(ButtonlessTrigger, DefaultPrecision, TriggerPrecision);
  }
  bool getButtonLessTriggerState() const { return ButtonlessTrigger; }
  void setGlobalPrecision(float p) { GlobalPrecision = p; }
  float getGlobalPrecision() const { return GlobalPrecision; }
};

class First : public host::DataObject {
  HOST_TYPE(First)
};

class Second : public host::DataObject {
  HOST_TYPE(Second)
 public:
  int x = 0, y = 0, z = 0;
};

class EmptyClass {};

}  // namespace game
