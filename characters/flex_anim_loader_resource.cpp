// The loader's entries that read a text resource from the host's store.
#include "characters/flex_anim_loader.h"
#include "host/data/resources.h"

namespace game {

namespace {

// The resource's text; false when there is none. A resource that exists but
// does not load sets `error`.
// `where` becomes the file's path in the store, for errors.
bool resource_text(const std::string& name, std::string& text, std::string& where, std::string& error) {
  auto paths = host::resources().candidates(name, "text");
  where = paths.empty() ? name : paths.front();
  auto r = host::resources().load<host::TextAsset>(name);
  if (r) {
    text = r.value()->text;
    return true;
  }
  if (!paths.empty()) error = r.error();
  return false;
}

}  // namespace

flexAnimLoader::flexAnimLoader(const std::string& filename) : flexAnimLoader() {
  std::string where;
  if (resource_text(filename, textFile, where, loaderror)) read(textFile, where, {});
}

void flexAnimLoader::LoadTextResource(const std::string& filename) {
  if (eventdataloaded) return;
  loaderror.clear();
  std::string where;
  if (resource_text(filename, textFile, where, loaderror)) read(textFile, where, {"-", false});
}

}  // namespace game
