#pragma once
// Bindings from user-interface controls to operations called by name.
#include <string>
#include <vector>

#include "host/core/object.h"
#include "host/reflect/registry.h"

namespace host {
class Component;
namespace ui {

// What a binding passes to its operation.
enum class CallArg {
  None = 0,
  Int = 1,
  Float = 2,
  String = 3,
  Bool = 4,
  Object = 5,
  Value = 6,  // the control's new value (toggle: bool, slider: float, dropdown: int;
              // pointer bindings: the object that took the event)
};

// One binding: the operation `op` of `target`, with an optional argument.
// A component target gets the call itself; a scene object target passes it
// to each of its components that has an operation of that name.
struct UiCall {
  using host_record_tag = void;
  HOST_TYPE(UiCall)
 public:
  Ref<ObjectBase> target;
  std::string op;
  CallArg arg = CallArg::None;
  int int_value = 0;
  float float_value = 0;
  std::string string_value;
  bool bool_value = false;
  Ref<ObjectBase> object_value;

  // The argument this binding passes, given the control's value.
  Arg argument(const Arg& control_value) const;
};

// Calls every binding in order. Unset targets and unknown operations log one
// line each (on the sender's world log) and are skipped. Returns how many
// calls were made.
int fire(const Component& sender, const std::vector<UiCall>& calls, const Arg& control_value = {});

}  // namespace ui
}  // namespace host
