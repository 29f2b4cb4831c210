#pragma once
// Editor mode support: runs a scene while it is edited (only components
// registered as running while edited get their steps), calls operations by
// name, collects the markers components draw at their handles, and saves
// the scene back. The `editor` command is a thin front end to run_editor.
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/data/asset_store.h"
#include "host/core/result.h"
#include "host/scene/world.h"

namespace host {

// "Object.Operation" or "Object.Operation=argument". The object is its id
// in the scene file, or a name or a path ("Parent/Child") as written in the
// file (a component may have renamed it since) or as it is now; the
// operation goes to the first component of the object that has one of that
// name.
struct EditorCall {
  std::string object;
  std::string op;
  std::optional<std::string> arg;
};
Result<EditorCall> parse_editor_call(std::string_view text);

// Finds the object (inactive ones too) and calls the operation, reading
// the argument as the operation's type: int, float, bool (true/false),
// string, or an object ("Name", or "Name#Type" for a component of it).
Status call_operation(World& world, const EditorCall& call);

// Has every enabled component of an active object draw its markers.
MarkerSink draw_markers(World& world);
std::string describe(const MarkerSink::Marker& m);

// The objects as the file names them (path and id), each with the
// operations its components offer, one object a line:
//   Guard (id 1001): enemy_npc.Hide(), enemy_npc.TakeDamage(int), ...
std::string list_objects(World& world);

struct EditorOptions {
  std::string scene;              // relative to the store's data folder, or absolute
  int frames = 1;                 // run after loading, and again after the calls
  std::vector<std::string> calls;  // "Object.Operation[=arg]", in order
  bool save = true;
  std::string out;                // where to save; empty: back to the scene file, only with in_place
  bool in_place = false;          // saving over the scene file is allowed
  bool list = false;              // print list_objects() after the calls
  float dt = 1.0f / 60.0f;
};

struct EditorReport {
  std::string scene_name;
  int frames = 0;
  std::vector<MarkerSink::Marker> markers;
  std::string saved_to;               // empty when not saved
  std::vector<std::string> warnings;  // from saving
};

// Loads the scene into `world` in editor mode, runs it, makes the calls,
// collects markers and saves. A failed load or call is an error, and then
// nothing is saved. Progress lines go to `out` when given.
Result<EditorReport> run_editor(World& world, const EditorOptions& options, AssetStore& store = AssetStore::shared(),
                                std::ostream* out = nullptr);

}  // namespace host
