#pragma once
// State behaviours: game classes attached to animator states by name in a
// graph file. Every animator playing the graph gets its own instances, with
// the field values the file gives.
//
//   class door_flash : public host::StateBehaviour {
//     HOST_TYPE(door_flash)
//    public:
//     void on_state_enter(host::AnimatorRuntime& a, const host::AnimatorStateInfo& s, int layer) override;
//   };
//   HOST_REGISTER_DATA(door_flash, host::StateBehaviour) { t.field("strength", &door_flash::strength); }
#include <cstdint>
#include <string>
#include <string_view>

#include "host/core/object.h"
#include "host/reflect/registry.h"

namespace host {

class AnimatorRuntime;

// What an animator reports about a state it plays.
struct AnimatorStateInfo {
  std::string name;
  uint32_t short_name_hash = 0;  // string_hash(name)
  std::string tag;
  float length = 0;            // seconds of the state's clip at speed 1
  float normalized_time = 0;   // 0 at the start, 1 at the end of one pass; counts on across loops
  float speed = 1;             // the state's own speed
  float speed_multiplier = 1;  // its speed parameter's value, or 1
  bool loop = false;
  int layer = 0;
  bool valid() const { return !name.empty(); }
  bool is_name(std::string_view n) const;
  bool is_tag(std::string_view t) const { return tag == t; }
};

class StateBehaviour : public ObjectBase {
  HOST_TYPE(StateBehaviour)
 public:
  ~StateBehaviour() override = default;
  // The state began playing (at once, or as the target of a cross-fade).
  virtual void on_state_enter(AnimatorRuntime& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
  // Every advance while the state plays, except those in which it began or ended.
  virtual void on_state_update(AnimatorRuntime& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
  // The state stopped playing (switched away, or its cross-fade out ended).
  virtual void on_state_exit(AnimatorRuntime& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
  // Every advance while the state plays on a layer with the IK pass, after
  // all the updates.
  virtual void on_state_ik(AnimatorRuntime& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
};

}  // namespace host
