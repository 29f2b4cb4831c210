/*
 * Carries out a control's bindings, each of which calls an operation by name on a target with a
 * fixed argument or with the control's own value. The walk goes in order, asks each binding for
 * its argument, then either spreads the call over a scene object's components or invokes the
 * target directly. A binding that has no target or cannot be invoked logs a warning, and the walk
 * goes on.
 */
#include "host/ui/ui_call.h"

#include "host/scene/world.h"

namespace host::ui {

HOST_RECORD(UiCall) {
  t.field("target", &UiCall::target, "object or component whose operation is called");
  t.field("op", &UiCall::op, "operation name");
  t.field("arg", &UiCall::arg, "0 none, 1 int, 2 float, 3 string, 4 bool, 5 object, 6 the control's value");
  t.field("int_value", &UiCall::int_value);
  t.field("float_value", &UiCall::float_value);
  t.field("string_value", &UiCall::string_value);
  t.field("bool_value", &UiCall::bool_value);
  t.field("object_value", &UiCall::object_value);
}

Arg UiCall::argument(const Arg& control_value) const {
  switch (arg) {
    case CallArg::None: return std::monostate{};
    case CallArg::Int: return int_value;
    case CallArg::Float: return float_value;
    case CallArg::String: return string_value;
    case CallArg::Bool: return bool_value;
    case CallArg::Object: return object_value.get();
    case CallArg::Value: return control_value;
  }
  // Reached only when arg holds a number outside the enum; such a binding passes no argument.
  return std::monostate{};
}

int fire(const Component& sender, const std::vector<UiCall>& calls, const Arg& control_value) {
  Log& log = sender.log();
  const std::string& who = sender.name();
  // A call may change the list (a handler rebinding its own control): walk a copy.
  std::vector<UiCall> copy = calls;
  int made = 0;
  for (const UiCall& c : copy) {
    ObjectBase* target = c.target.get();
    if (!target) {
      log.warning("call '" + c.op + "' skipped: its target is unset", who);
      continue;
    }
    Arg a = c.argument(control_value);
    if (auto* obj = dynamic_cast<SceneObject*>(target)) {
      // Matches are gathered as Refs before the first call, because a call may destroy a component
      // or change the list being walked.
      std::vector<Ref<Component>> comps;
      for (const auto& comp : obj->components()) {
        const TypeInfo* t = TypeRegistry::instance().type_of(*comp);
        if (t && t->find_op(c.op)) comps.emplace_back(comp.get());
      }
      if (comps.empty()) log.warning("no operation '" + c.op + "' on object " + obj->name, who);
      // Each component that accepts the call counts, so one binding can add more than 1.
      for (auto& r : comps)
        if (Component* comp = r.get(); comp && comp->call(c.op, a)) ++made;
      continue;
    }
    std::string err;
    if (invoke(*target, c.op, a, &err))
      ++made;
    else
      log.warning(err, who);
  }
  return made;
}

}  // namespace host::ui
