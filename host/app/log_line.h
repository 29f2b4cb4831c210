#pragma once
// A diagnostic component: writes a line to the world log when called by
// name, so a scene's bindings and clip events can be watched in a run.
#include <string>

#include "host/scene/component.h"

namespace host {

class LogLine : public Component {
  HOST_TYPE(LogLine)
 public:
  std::string text = "called";
  // Logs `text`.
  void write();
  // Logs the given text.
  void write_text(const std::string& s);
};

}  // namespace host
