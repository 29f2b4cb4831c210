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
  double s = v.as_double();
  if (!std::isfinite(s) || s < 0 || s > kLongestSeconds) return false;
  out = static_cast<float>(s);
  return true;
}

}  // namespace

host::Result<DefaultRun> parse_default_run(std::string_view text, const std::string& source) {
  host::Result<host::Value> doc = host::parse_json(text, source);
  if (!doc) return host::Error{doc.error()};
  const host::Value& v = doc.value();
  auto failed = [&](const std::string& what) { return host::fail(source + ": " + what); };
  if (host::Status top = host::check_document(
          v, "default_run", {"format", "version", "input", "seconds", "goal_scene", "settle_seconds"}, true);
      !top)
    return failed(top.error());

  DefaultRun run;
  if (const host::Value* input = v.find("input")) {
    if (input->kind() != host::Value::Kind::String || input->as_string().empty())
      return failed("\"input\" should be the path of an input script");
    if (!host::data_path_fault(input->as_string()).empty())
      return failed("\"input\" should be a path inside the data folder, not '" + host::printable(input->as_string()) +
                    "'");
    run.input = std::filesystem::path(input->as_string()).lexically_normal().generic_string();
  }
  const host::Value* seconds = v.find("seconds");
  if (!seconds || !read_seconds(*seconds, run.seconds) || !(run.seconds > 0))
    return failed("\"seconds\" should be the longest the run may last, more than 0 and at most 1000000");
  if (const host::Value* goal = v.find("goal_scene")) {
    if (goal->kind() != host::Value::Kind::String || goal->as_string().empty())
      return failed("\"goal_scene\" should be a scene name");
    run.goal_scene = goal->as_string();
  }
  if (const host::Value* settle = v.find("settle_seconds"))
    if (!read_seconds(*settle, run.settle_seconds))
      return failed("\"settle_seconds\" should be a number of seconds, 0 or more");
  return run;
}

host::Result<std::optional<DefaultRun>> read_default_run(const std::filesystem::path& data_folder) {
  const std::filesystem::path path = data_folder / kDefaultRunFile;
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return std::optional<DefaultRun>{};
  host::Result<std::string> text = host::read_file(path.string());
  if (!text) return host::fail(path.string() + ": " + text.error());
  host::Result<DefaultRun> run = parse_default_run(text.value(), path.string());
  if (!run) return host::Error{run.error()};
  return std::optional<DefaultRun>{std::move(run.value())};
}

}  // namespace apps
