#pragma once
// Inside of the scene and template files: the checked document, ready to be
// built into a world, and the conversion of field values to and from what
// the files store. Used by scene files, templates and data objects.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/core/math.h"
#include "host/core/result.h"
#include "host/reflect/registry.h"
#include "host/reflect/value.h"

namespace host {
class AssetStore;
class World;
class Scene;
class SceneObject;
class Transform;
}  // namespace host

namespace host::detail {

// Field values keep references as {"$ref": id} and {"$transform": id}
// maps; assets are already loaded (Value::asset).
struct FieldSpec {
  std::string name;
  const FieldInfo* info = nullptr;
  Value value;
};

struct SceneDoc;

// Ids the reader gives the parts of a template instance that the scene file
// gives no id: at or below this, never written back.
inline constexpr int kInstanceIdBase = -1000000000;
// The smallest physics step a scene file may set, in seconds.
inline constexpr double kMinFixedStep = 0.0001;

// An object of a scene file that names a template: what the file said, so
// that saving writes it back as the same instance.
struct InstanceSpec {
  std::string path;                       // the template's file
  std::shared_ptr<const SceneDoc> doc;    // the template's document
  std::map<int, int> exported;            // template id -> scene id (the instance's "ids")
};

struct ComponentSpec {
  int id = 0;
  const TypeInfo* type = nullptr;
  bool enabled = true;
  std::vector<FieldSpec> fields;
};

struct ObjectSpec {
  int id = 0;
  std::string name;
  std::string tag = "Untagged";
  int layer = 0;
  bool active = true;
  bool is_static = false;
  Vec3 position;
  Quat rotation;
  Vec3 scale = Vec3::one();
  std::vector<ComponentSpec> components;
  std::vector<ObjectSpec> children;
  std::shared_ptr<const InstanceSpec> instance;  // set on the root of a template instance
};

struct SceneDoc {
  std::string source;  // file, for messages
  std::string name;
  Value settings = Value(Value::Map{});
  std::vector<ObjectSpec> roots;
};

enum class DocKind { Scene, Template };

// Reads a scene ("objects") or template ("root") document: its structure,
// types, fields, references and assets (loaded through `store`). Then
// builds it once into a scratch world, so that every field value is known
// to fit. Nothing outside the scratch world changes.
Result<SceneDoc> read_doc(const Value& doc, std::string_view source, AssetStore& store, DocKind kind);

// What a document said about the objects built from it, by the live
// object's or component's instance id, so that saving gives the same file
// back: the ids and names as written, and which objects are template
// instances.
struct FileMemory {
  std::unordered_map<int, int> ids;
  std::unordered_map<int, std::string> names;
  std::unordered_map<int, std::shared_ptr<const InstanceSpec>> instances;  // by the instance root
};

// Creates the objects of `doc` (inside a batch the caller holds): under
// `parent`, or as roots of `scene`. `root_name`, when set, renames the
// roots. Field errors (none after read_doc) are returned.
struct Built {
  std::vector<SceneObject*> roots;
  std::vector<std::string> errors;
  FileMemory memory;
};
Built build_doc(World& w, const SceneDoc& doc, Scene* scene, Transform* parent, const std::string* root_name = nullptr);

// Live objects to document form. With `live_assets` assets stay Value::asset
// (for templates captured in memory); otherwise they become {"$asset": path}.
// References to objects outside `roots` become null, with a warning.
// With `memory` (of the file the objects came from), objects keep their ids
// and written names, and template instances are written as instances with
// the fields that differ from the template as overrides.
Value encode_objects(const std::vector<SceneObject*>& roots, bool live_assets, std::vector<std::string>& warnings,
                     const FileMemory* memory = nullptr);

// A field value read from a file: {"$asset": path} is loaded, reference maps
// are checked for shape (their ids are appended to `refs` when given).
// Errors carry no place; the caller adds it.
struct RefUse {
  int id;
  bool transform;
};
// Assets kept inside a file, such as meshes built while a scene was edited:
// {"$inline": {"key": K, "asset": DOCUMENT}} where first used, then
// {"$inline": {"key": K}}, so every use gets the same instance back.
struct InlineAssets {
  std::map<std::string, std::shared_ptr<Asset>, std::less<>> read;  // by key
  std::unordered_map<const Asset*, std::string> written;            // key given
};
Result<Value> decode_assets(const Value& raw, AssetStore& store, std::vector<RefUse>* refs,
                            InlineAssets* inline_assets = nullptr);
// A value of a live field to file form; objects are looked up in `ids`
// (null with a warning when absent). `what` names the field in warnings.
Value encode_value(const Value& live, const std::unordered_map<const ObjectBase*, Value>* ids, bool live_assets,
                   const std::string& what, std::vector<std::string>& warnings,
                   InlineAssets* inline_assets = nullptr);

// Helpers shared by the readers.
std::string describe(const Value& v);

}  // namespace host::detail
