/*
 * Makes the text and both write operations reachable by name, and passes name() to the log with
 * each line.
 */
#include "host/app/log_line.h"

namespace host {

HOST_REGISTER(LogLine, Component) {
  t.field("text", &LogLine::text, "the line written by write");
  t.op("write", &LogLine::write);
  t.op("write_text", &LogLine::write_text);
}

void LogLine::write() { log().info(text, name()); }
void LogLine::write_text(const std::string& s) { log().info(s, name()); }

}  // namespace host
