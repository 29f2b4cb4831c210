#pragma once
// What the programs in apps/ share: where the data folder is, paths given on
// the command line, and the argument conventions (CLI11: --opt value or
// --opt=value, --help on stdout with every default, --version, --log-level,
// exit code 2 for bad arguments).
#include <CLI/CLI.hpp>

#include <cstdio>
#include <optional>
#include <string>

#include "host/core/log.h"

namespace apps {

// The data folder: the one given; else "content" under the working folder
// when it holds a build list; else the installed content beside the
// program (<prefix>/share/headset_story for <prefix>/bin/game); else the
// project's own content folder.
std::string data_folder(const std::string& given);

// A path given on the command line: as given when it exists from the
// working folder (made absolute), otherwise left relative to the data folder.
std::string user_path(const std::string& p);

// "name version".
std::string version_line(const std::string& program);

// A program's options with the shared conventions; `program` prefixes error
// lines.
struct Options {
  Options(const std::string& program, const std::string& description);
  CLI::App app;
  std::string program;
  host::LogLevel log_level = host::LogLevel::Info;
  std::string log_level_name = "info";
  // Parses; a value to exit with for --help, --version (0) or bad
  // arguments (2, with the reason on stderr), nothing to go on.
  std::optional<int> parse(int argc, char** argv);
};

// A number option checked at parse time: finite and inside [lo, hi].
CLI::Validator finite_range(double lo, double hi);

}  // namespace apps
