/*
 * Settles where the data lives, turns command-line paths into usable ones and wraps CLI11 so that
 * programs share options and exit codes. Constructing Options declares the shared options; the
 * caller then adds its own to app and calls parse, which gives an exit code or nothing to go on.
 * log_level follows the command line once parse has returned nothing. Relative paths are judged
 * against the working folder at the time of the call.
 */
#include "app_support.h"

#include <cmath>
#include <filesystem>
#include <system_error>

namespace apps {

namespace fs = std::filesystem;

namespace {

// The error_code form makes a failed lookup count as no build list instead of throwing.
bool has_build_list(const fs::path& folder) {
  std::error_code ec;
  return fs::exists(folder / "build_list.json", ec);
}

// The installed content relative to the running program, when there is some.
std::optional<fs::path> installed_content() {
  std::error_code ec;
  // A Linux link to the running binary. Where it cannot be read, data_folder goes on to its last
  // choice.
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return std::nullopt;
  fs::path folder = (exe.parent_path() / INSTALLED_DATA_FROM_BIN).lexically_normal();
  if (!has_build_list(folder)) return std::nullopt;
  return folder;
}

}  // namespace

std::string data_folder(const std::string& given) {
  // Taken without looking for a build list, so a mistyped folder does not fall back to another
  // one.
  if (!given.empty()) return fs::absolute(given).lexically_normal().string();
  if (has_build_list("content")) return fs::absolute("content").lexically_normal().string();
  if (std::optional<fs::path> installed = installed_content()) return installed->string();
  return HOST_CONTENT_DIR;
}

std::string user_path(const std::string& p) {
  std::error_code ec;
  // An absolute path is kept even when nothing exists there yet, as with a new output file.
  if (fs::path(p).is_absolute() || fs::exists(p, ec)) return fs::absolute(p).lexically_normal().string();
  return p;
}

std::string version_line(const std::string& program) { return program + " " + GAME_VERSION; }

Options::Options(const std::string& name, const std::string& description) : app(description, name), program(name) {
  // Comes before the options are added, because CLI11 copies these defaults into an option when it
  // is created.
  app.option_defaults()->always_capture_default();
  app.set_version_flag("--version", version_line(name), "print the version and exit");
  app.add_option("--log-level", log_level_name, "the least level of log line shown")
      ->check(CLI::IsMember({"info", "warning", "error"}))
      ->type_name("LEVEL");
}

std::optional<int> Options::parse(int argc, char** argv) {
  try {
    // CLI11 reports help and version as exceptions derived from ParseError, so their handlers must
    // stand before the general one, or --help would end with 2.
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::fputs(app.help().c_str(), stdout);
    return 0;
  } catch (const CLI::CallForVersion&) {
    std::printf("%s\n", version_line(program).c_str());
    return 0;
  } catch (const CLI::ParseError& e) {
    std::fprintf(stderr, "%s: %s\nusage: see %s --help\n", program.c_str(), e.what(), program.c_str());
    return 2;
  }
  // IsMember has let through three names, so the last branch means "info".
  log_level = log_level_name == "error"     ? host::LogLevel::Error
              : log_level_name == "warning" ? host::LogLevel::Warning
                                            : host::LogLevel::Info;
  return std::nullopt;
}

CLI::Validator finite_range(double lo, double hi) {
  return CLI::Validator(
      [lo, hi](std::string& s) -> std::string {
        char* end = nullptr;
        const double v = std::strtod(s.c_str(), &end);
        // strtod stops at the first character it cannot use: "5x" leaves "x" and fails. It also
        // reads "nan", which passes both range comparisons, hence isfinite.
        if (s.empty() || *end != '\0' || !std::isfinite(v) || v < lo || v > hi)
          return "should be a number from " + CLI::detail::to_string(lo) + " to " + CLI::detail::to_string(hi);
        return {};
      },
      "NUMBER in [" + CLI::detail::to_string(lo) + ", " + CLI::detail::to_string(hi) + "]");
}

}  // namespace apps
