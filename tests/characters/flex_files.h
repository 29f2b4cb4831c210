#pragma once
// Flex texts for the tests, and a data folder of their own that the run's
// resource store and file access point at while a test runs.
#include <gtest/gtest.h>

#include <string>

#include "host/data/asset_store.h"
#include "host/io/files.h"
#include "tests/temp_folder.h"

namespace flex_test {

// A flex file as the writers lay it out (node lines end in a blank).
inline const std::string kGreeting =
    "  channel \"guard01\"\n"
    "  {\n"
    "    event flexanimation \"greeting\"\n"
    "    {\n"
    "      time 0.25 2.5\n"
    "      param \"\"\n"
    "      flexanimations samples_use_time "
    "defaultcurvetype=curve_catmullrom_normalize_x_to_curve_catmullrom_normalize_x\n"
    "      {\n"
    "        \"jaw_drop\" \n"
    "        {\n"
    "          0.2500 0.0000\n"
    "          1.0000 0.8000\n"
    "        }\n"
    "        \"lip_puckerer\" combo \n"
    "        {\n"
    "          0.2500 0.3000\n"
    "          1.5000 0.9000\n"
    "        }\n"
    "        {\n"
    "          0.2500 0.5000\n"
    "          1.5000 0.5000\n"
    "        }\n"
    "      }\n"
    "    }\n"
    "}";

inline std::string replace_all(std::string s, const std::string& from, const std::string& to) {
  for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size())) s.replace(p, from.size(), to);
  return s;
}

inline std::string crlf(const std::string& s) { return replace_all(s, "\n", "\r\n"); }

// One node of the layout: its line and blocks, each block a list of
// "time value" sample texts.
inline std::string node(const std::string& name, const std::vector<std::string>& first,
                        const std::vector<std::string>& second = {}, bool combo = false) {
  std::string out = "        \"" + name + "\" " + (combo ? "combo " : "") + "\n        {\n";
  for (const std::string& s : first) out += "          " + s + "\n";
  out += "        }\n";
  if (!second.empty()) {
    out += "        {\n";
    for (const std::string& s : second) out += "          " + s + "\n";
    out += "        }\n";
  }
  return out;
}

inline std::string event(const std::string& name, const std::string& times, const std::string& nodes) {
  return "    event flexanimation \"" + name + "\"\n    {\n      time " + times +
         "\n      param \"\"\n      flexanimations samples_use_time "
         "defaultcurvetype=curve_catmullrom_normalize_x_to_curve_catmullrom_normalize_x\n      {\n" +
         nodes + "      }\n    }\n";
}

inline std::string file(const std::string& channel, const std::string& events) {
  return "  channel \"" + channel + "\"\n  {\n" + events + "}";
}

// Points the run's resource store and files at a fresh data folder.
class DataFolder {
 public:
  DataFolder() : dir_("flex_data_") {
    previous_files_ = host::set_files(host::Files(dir_ / "persistent", dir_ / "data"));
    previous_folder_ = host::AssetStore::shared().data_folder();
    host::AssetStore::shared().clear();
    host::AssetStore::shared().set_data_folder((dir_ / "data").string());
  }
  ~DataFolder() {
    host::AssetStore::shared().clear();
    host::AssetStore::shared().set_data_folder(previous_folder_);
    host::set_files(previous_files_);
  }
  // Writes a flex resource `name` (".txt" is added).
  void resource(const std::string& name, const std::string& text) const {
    dir_.write("data/Resources/" + name + ".txt", text);
  }
  std::string read(const std::string& rel) const { return dir_.read("data/" + rel); }
  bool exists(const std::string& rel) const { return std::filesystem::exists(dir_ / "data" / rel); }

 private:
  test::TempFolder dir_;
  host::Files previous_files_;
  std::string previous_folder_;
};

}  // namespace flex_test
