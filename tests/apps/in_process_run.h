#pragma once
// Plays a run of the game runner inside the test process, keeping the
// process-wide files and asset store as they were before it.
#include <cstdio>
#include <string>

#include "apps/game/runner.h"
#include "host/data/asset_store.h"
#include "host/io/files.h"

namespace test {

struct RunOutput {
  int code = -1;
  std::string text;  // everything the runner printed
};

inline RunOutput run_in_process(const apps::RunOptions& o) {
  RunOutput r;
  host::Files saved_files = host::set_files(host::Files());
  const std::string saved_data = host::AssetStore::shared().data_folder();
  if (std::FILE* out = std::tmpfile()) {
    r.code = apps::run_game(o, out);
    std::rewind(out);
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, out)) > 0;) r.text.append(buf, n);
    std::fclose(out);
  }
  host::set_files(std::move(saved_files));
  host::AssetStore::shared().set_data_folder(saved_data);
  return r;
}

// The text from the summary's first line on; empty when there is none.
inline std::string summary_of(const std::string& text) {
  const size_t at = text.find("== run summary ==");
  return at == std::string::npos ? std::string() : text.substr(at);
}

}  // namespace test
