/*
 * Turns JSON documents into registered data objects and back. Reading checks the document's keys,
 * creates an object through its type's factory, decodes and sets the stored fields one by one,
 * then runs the after-load hook. Storing goes the other way: the before-store hook, then the
 * encoding of the fields, then the JSON text. A loader registered for the "data" format leads the
 * asset store into the same reading path.
 */
#include "host/data/data_object.h"

#include "host/reflect/json.h"
#include "host/data/scene_data.h"

namespace host {

// Registers the base class itself, without fields. make() looks this entry up and refuses every
// type while it is missing.
HOST_REGISTER_AS(DataObject, void, ::host::TypeKind::Data) {}

namespace {

// Walks from the type towards its bases and gives the first hook it finds, or null. Only that one
// runs, so a derived class with its own hook replaces the one of its base and must call it itself
// if it needs both.
const std::function<void(void*)>* hook(const TypeInfo* t, bool before) {
  for (; t; t = t->base) {
    const auto& h = before ? t->before_store : t->after_load;
    if (h) return &h;
  }
  return nullptr;
}

// Creates an empty object of a type, or says why it cannot. `name` serves the messages only, since
// `t` is null for an unknown name.
Result<std::shared_ptr<DataObject>> make(const TypeInfo* t, std::string_view name) {
  static const TypeInfo* base = TypeRegistry::instance().find<DataObject>();
  if (!t) return fail("unknown data object type '" + std::string(name) + "'");
  if (t->kind != TypeKind::Data || !base || !t->is_a(*base))
    return fail("'" + std::string(name) + "' is not a data object type");
  if (!t->factory) return fail("'" + std::string(name) + "' cannot be created (abstract)");
  std::unique_ptr<ObjectBase> fresh = t->factory();
  auto* d = dynamic_cast<DataObject*>(fresh.get());
  if (!d) return fail("'" + std::string(name) + "' is not a data object type");
  // Ownership moves to the shared pointer only after the cast has succeeded; on the failure path
  // above, the unique pointer still deletes the object.
  fresh.release();
  return std::shared_ptr<DataObject>(d);
}

AssetResult load_data(const AssetFile& f) {
  Result<std::shared_ptr<DataObject>> d = data_object_from_document(*f.json, f.path, *f.store);
  if (!d) return Error{d.error()};
  return std::shared_ptr<Asset>(d.value());
}

}  // namespace

// The third value is the document's "format", which picks this loader among those for ".json".
static const bool kDataLoader = AssetLoaders::instance().add({"data", {".json"}, "data", load_data});

const TypeInfo* DataObject::type() const { return TypeRegistry::instance().type_of(*this); }

Result<std::shared_ptr<DataObject>> DataObject::create(std::string_view type_name) {
  return make(TypeRegistry::instance().find(type_name), type_name);
}

Result<std::shared_ptr<DataObject>> data_object_from_document(const Value& doc, const std::string& source,
                                                              AssetStore& store) {
  auto failed = [&](const std::string& what) { return fail(source + ": " + what); };
  // "format" and "version" may be left out here, but when present they must match; a missing
  // "type" is caught below.
  if (Status top = check_document(doc, "data", {"format", "version", "type", "fields"}); !top)
    return failed(top.error());
  std::string err;
  const Value* type = doc.find("type");
  if (!type || type->kind() != Value::Kind::String) return failed("a data object needs a \"type\" (a string)");
  const TypeInfo* t = TypeRegistry::instance().find(type->as_string());
  Result<std::shared_ptr<DataObject>> made = make(t, type->as_string());
  if (!made) return failed(made.error());
  DataObject* obj = made.value().get();
  if (const Value* fields = doc.find("fields")) {
    if (fields->kind() != Value::Kind::Map) return failed("fields: expected a map, found " + detail::describe(*fields));
    // Fields are set in document order, and a field the document lacks keeps the value the factory
    // gave it. The first fault ends the load, and the partly filled object is dropped with `made`.
    for (const auto& [name, raw] : fields->as_map()) {
      std::string place = "field '" + name + "'";
      const FieldInfo* f = t->find_field(name);
      if (!f) return failed(place + ": unknown field of " + t->name);
      // The references are collected only to refuse them.
      std::vector<detail::RefUse> refs;
      Result<Value> v = detail::decode_assets(raw, store, &refs);
      if (!v) return failed(place + ": " + v.error());
      if (!refs.empty()) return failed(place + ": a data object cannot refer to scene objects");
      if (!f->set(static_cast<ObjectBase*>(obj), v.value(), err)) return failed(place + ": " + err);
    }
  }
  // Runs after the loop, so the hook can rely on all stored fields. It takes a void pointer, hence
  // the cast that hands it the ObjectBase address.
  if (const auto* h = hook(t, false)) (*h)(static_cast<ObjectBase*>(obj));
  return made;
}

Result<std::shared_ptr<DataObject>> parse_data_object(std::string_view json_text, const std::string& source,
                                                      AssetStore& store) {
  Result<Value> v = parse_json(json_text, source);
  if (!v) return Error{v.error()};
  return data_object_from_document(v.value(), source, store);
}

Result<std::string> data_object_to_json(DataObject& obj, std::vector<std::string>* warnings) {
  const TypeInfo* t = obj.type();
  if (!t) return fail("a data object of an unregistered class cannot be stored");
  // Must come before the fields are read, because the hook may change them; this is also why `obj`
  // is not const.
  if (const auto* h = hook(t, true)) (*h)(static_cast<ObjectBase*>(&obj));
  std::vector<std::string> notes;
  Value::Map fields;
  for (const FieldInfo* f : t->all_fields())
    fields.emplace_back(f->name, detail::encode_value(f->get(static_cast<const ObjectBase*>(&obj)), nullptr, false,
                                                      "field '" + f->name + "'", notes));
  // Replaces what the caller's list held; it does not append.
  if (warnings) *warnings = std::move(notes);
  Value doc(Value::Map{{"format", Value("data")}, {"version", Value(1)}, {"type", Value(t->name)},
                       {"fields", Value(std::move(fields))}});
  return write_json(doc);
}

// The whole text is built before the file is touched, so an encoding error leaves an existing file
// as it was. The store only resolves the path: the object is not put into its cache.
Status save_data_object(DataObject& obj, const std::string& path, AssetStore& store,
                        std::vector<std::string>* warnings) {
  Result<std::string> text = data_object_to_json(obj, warnings);
  if (!text) return Error{path + ": " + text.error()};
  return write_file_replacing(store.full_path(path), text.value());
}

}  // namespace host
