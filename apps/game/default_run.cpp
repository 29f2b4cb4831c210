/*
 * Reads a run file into a DefaultRun, checking each key before its value is used. read_default_run
 * checks the path, loads the text and hands it to parse_default_run, which checks the document and
 * sends the top level and each entry of "then" through parse_part. The first fault ends the parse
 * with a message that names the source. A missing file is not a fault: it gives a successful
 * result holding no value.
 */
#include "apps/game/default_run.h"

#include <cmath>
#include <system_error>

#include "host/core/strings.h"
#include "host/data/asset_store.h"
#include "host/reflect/json.h"

namespace apps {

namespace {

constexpr double kLongestSeconds = 1e6;

// A span of seconds: a finite number in [0, kLongestSeconds].
bool read_seconds(const host::Value& v, float& out) {
  if (!v.is_number()) return false;
  // Checked as a double before narrowing, and out is left untouched on failure, so a caller's
  // default survives.
  double s = v.as_double();
  if (!std::isfinite(s) || s < 0 || s > kLongestSeconds) return false;
  out = static_cast<float>(s);
  return true;
}

// The keys of one part of a run, checked by the caller; `failed` adds the source.
template <class Failed>
host::Result<DefaultRun> parse_part(const host::Value& v, const std::string& where, Failed failed) {
  // Starts from the struct's defaults, so an absent optional key keeps them, such as 1 for
  // settle_seconds.
  DefaultRun run;
  if (const host::Value* input = v.find("input")) {
    if (input->kind() != host::Value::Kind::String || input->as_string().empty())
      return failed(where + "\"input\" should be the path of an input script");
    // data_path_fault gives an empty text for an acceptable path.
    if (!host::data_path_fault(input->as_string()).empty())
      return failed(where + "\"input\" should be a path inside the data folder, not '" +
                    host::printable(input->as_string()) + "'");
    // Normalised as text, without touching the disk: "input/./a.json" becomes "input/a.json".
    run.input = std::filesystem::path(input->as_string()).lexically_normal().generic_string();
  }
  const host::Value* seconds = v.find("seconds");
  // Tests the stored float, not the double: 0 is refused, and so is 1e-60, which passes
  // read_seconds but becomes 0 as a float.
  if (!seconds || !read_seconds(*seconds, run.seconds) || !(run.seconds > 0))
    return failed(where + "\"seconds\" should be the longest the run may last, more than 0 and at most 1000000");
  if (const host::Value* goal = v.find("goal_scene")) {
    if (goal->kind() != host::Value::Kind::String || goal->as_string().empty())
      return failed(where + "\"goal_scene\" should be a scene name");
    run.goal_scene = goal->as_string();
  }
  // Unlike "seconds", 0 is allowed here.
  if (const host::Value* settle = v.find("settle_seconds"))
    if (!read_seconds(*settle, run.settle_seconds))
      return failed(where + "\"settle_seconds\" should be a number of seconds, 0 or more");
  return run;
}

}  // namespace

host::Result<DefaultRun> parse_default_run(std::string_view text, const std::string& source) {
  host::Result<host::Value> doc = host::parse_json(text, source);
  if (!doc) return host::Error{doc.error()};
  const host::Value& v = doc.value();
  // Prefixes the source. It holds a reference to source, so it must not outlive this call.
  auto failed = [&](const std::string& what) { return host::fail(source + ": " + what); };
  if (host::Status top = host::check_document(
          v, "default_run", {"format", "version", "input", "seconds", "goal_scene", "settle_seconds", "then"}, true);
      !top)
    return failed(top.error());

  host::Result<DefaultRun> run = parse_part(v, "", failed);
  if (!run) return run;
  if (const host::Value* then = v.find("then")) {
    // An empty list is refused; a run with no further parts leaves the key out.
    if (then->kind() != host::Value::Kind::List || then->as_list().empty())
      return failed("\"then\" should be a list of the parts that follow");
    for (size_t i = 0; i < then->as_list().size(); ++i) {
      const host::Value& part = then->as_list()[i];
      // Places the fault for the reader: a bad second entry is reported as "then[1]: " and the
      // reason, counting from 0.
      const std::string where = "then[" + std::to_string(i) + "]: ";
      std::string err;
      if (part.kind() != host::Value::Kind::Map) return failed(where + "should be an object");
      // "then" is not among these keys, so parts nest one level deep and no further.
      if (!host::check_keys(part, {"input", "seconds", "goal_scene", "settle_seconds"}, err))
        return failed(where + err);
      host::Result<DefaultRun> p = parse_part(part, where, failed);
      if (!p) return p;
      // Appended in file order, which is the order of play.
      run->then.push_back(std::move(p.value()));
    }
  }
  return run;
}

host::Result<std::optional<DefaultRun>> read_default_run(const std::filesystem::path& data_folder,
                                                         const std::string& file) {
  // Checked before joining, because an absolute file would replace data_folder in the / below.
  if (const std::string fault = host::data_path_fault(file); !fault.empty() || file.empty())
    return host::fail("the run file should be a path inside the data folder, not '" + host::printable(file) + "'");
  const std::filesystem::path path = data_folder / file;
  std::error_code ec;
  // Callers must tell this empty optional from an error: no run file is normal, while an
  // unreadable or malformed one fails.
  if (!std::filesystem::exists(path, ec)) return std::optional<DefaultRun>{};
  host::Result<std::string> text = host::read_file(path.string());
  if (!text) return host::fail(path.string() + ": " + text.error());
  host::Result<DefaultRun> run = parse_default_run(text.value(), path.string());
  if (!run) return host::Error{run.error()};
  return std::optional<DefaultRun>{std::move(run.value())};
}

}  // namespace apps
