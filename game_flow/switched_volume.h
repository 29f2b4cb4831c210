#pragma once
// The volume events of a component that answers each of them with one
// action, every event behind its own switch among the class's fields.
#include "host/physics/collider.h"

namespace game {

struct VolumeSwitches {
  bool enter = false, stay = false, exit = false;
};

template <class Base>
class SwitchedVolume : public Base {
 public:
  void on_volume_enter(host::Collider& other) override {
    if (switches().enter) contact(other);
  }
  void on_volume_stay(host::Collider& other) override {
    if (switches().stay) contact(other);
  }
  void on_volume_exit(host::Collider& other) override {
    if (switches().exit) contact(other);
  }

 protected:
  // The class's own enter, stay and exit fields.
  virtual VolumeSwitches switches() const = 0;
  virtual void contact(host::Collider& other) = 0;
};

}  // namespace game
