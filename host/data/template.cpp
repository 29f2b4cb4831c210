/*
 * Makes template assets out of JSON or live objects and copies them into worlds. Parsing, the
 * asset loader and capture all go through from_document, where detail::read_doc checks the
 * document before a Template is made, so a failed read gives an error and no asset. The document
 * is then held as shared const data, which instancing reads without changing. Both instantiate
 * overloads call build inside a world batch and settle the pose or parent before that batch ends.
 */
#include "host/data/template.h"

#include <filesystem>

#include "host/reflect/json.h"
#include "host/data/scene_data.h"

namespace host {

Result<std::shared_ptr<Template>> Template::from_document(const Value& doc, const std::string& path,
                                                          AssetStore& store, std::string name) {
  Result<detail::SceneDoc> read = detail::read_doc(doc, path, store, detail::DocKind::Template);
  if (!read) return Error{read.error()};
  auto t = std::make_shared<Template>();
  // The fallback name drops the folder and the last extension, so "props/crate.json" gives "crate"
  // and its instances are called "crate(Clone)".
  t->name = name.empty() ? std::filesystem::path(path).stem().string() : std::move(name);
  t->doc_ = std::make_shared<const detail::SceneDoc>(std::move(read.value()));
  return t;
}

namespace {
AssetResult load_template(const AssetFile& f) {
  Result<std::shared_ptr<Template>> made = Template::from_document(*f.json, f.path, *f.store);
  if (!made) return Error{made.error()};
  return std::shared_ptr<Asset>(made.value());
}
}  // namespace

// The initializer of this static runs the registration; the stored bool has no other role.
static const bool kTemplateLoader = AssetLoaders::instance().add({"template", {".json"}, "template", load_template});

Result<std::shared_ptr<Template>> Template::parse(std::string_view json_text, const std::string& path,
                                                  AssetStore& store, std::string name) {
  Result<Value> v = parse_json(json_text, path);
  if (!v) return Error{v.error()};
  return from_document(v.value(), path, store, std::move(name));
}

Result<std::shared_ptr<Template>> Template::capture(const SceneObject& root, std::string name,
                                                    std::vector<std::string>* warnings) {
  std::vector<std::string> notes;
  Value objects = detail::encode_objects({const_cast<SceneObject*>(&root)}, true, notes);
  // Replaces what the caller's list held, and does so even when the capture fails just below.
  if (warnings) *warnings = notes;
  if (objects.as_list().empty()) return fail("cannot capture an object that is being destroyed");
  Value doc(Value::Map{{"format", Value("template")}, {"root", objects.as_list()[0]}});
  std::string source = "template of '" + root.name + "'";
  return from_document(doc, source, AssetStore::shared(), name.empty() ? root.name : std::move(name));
}

Vec3 Template::position() const { return doc_ ? doc_->roots[0].position : Vec3(); }
Quat Template::rotation() const { return doc_ ? doc_->roots[0].rotation : Quat(); }

SceneObject& Template::build(World& world, Scene* scene, Transform* parent) const {
  std::string root_name = name + "(Clone)";
  // An empty template still yields a bare named object, which lets build return a reference in
  // every case.
  if (!doc_ || doc_->roots.empty()) return parent ? world.create_object(root_name, *parent) : world.create_object(root_name, scene);
  detail::Built built = detail::build_doc(world, *doc_, scene, parent, &root_name);
  for (const std::string& e : built.errors) world.log().error(e, root_name);
  return *built.roots.front();
}

SceneObject& Template::instantiate(World& world, Vec3 position, Quat rotation, Transform* parent) const {
  world.begin_batch();
  SceneObject& o = build(world, parent ? nullptr : world.active_scene(), parent);
  o.transform().set_position(position);
  o.transform().set_rotation(rotation);
  world.end_batch();
  return o;
}

SceneObject& Template::instantiate(World& world, Transform* parent, bool keep_world) const {
  world.begin_batch();
  SceneObject* o = nullptr;
  if (parent && keep_world) {
    // Built unparented, the copy has its stored pose as its world pose, which set_parent is then
    // told to keep. With a stored x of 1 and an unrotated, unscaled parent at x 10, it stays at
    // world x 1; the other branch puts it at 11.
    o = &build(world, parent->object().scene(), nullptr);
    o->transform().set_parent(parent, true);
  } else {
    o = &build(world, parent ? nullptr : world.active_scene(), parent);
  }
  world.end_batch();
  return *o;
}

}  // namespace host
