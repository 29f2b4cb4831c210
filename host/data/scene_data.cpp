/*
 * Turns parsed scene and template documents into specs, and specs into live objects. read_doc
 * checks the top level, and Reader fills the object tree, expanding template instances in place
 * and loading assets through decode_assets. References stay as ids until the whole document is
 * read, because they may point forwards. build_doc then creates the objects and sets their fields
 * in a second pass; read_doc runs it once in a scratch world to test the field values.
 * encode_value goes the other way, from live values to storable ones.
 */
#include "host/data/scene_data.h"

#include <cmath>
#include <functional>
#include <set>
#include <unordered_set>

#include <algorithm>
#include <charconv>

#include "host/core/strings.h"
#include "host/data/asset_store.h"
#include "host/data/template.h"
#include "host/reflect/json.h"
#include "host/scene/world.h"

namespace host::detail {

// ---------------------------------------------------------------- helpers

std::string describe(const Value& v) { return to_string(v.kind()); }

namespace {

// True for a map whose one entry has this key. A map with a second entry is not special, whatever
// its keys are.
bool is_special(const Value& v, std::string_view key) {
  if (v.kind() != Value::Kind::Map || v.as_map().size() != 1) return false;
  return v.as_map()[0].first == key;
}

// On failure `out` keeps its old value and `err` says why. The range is tested on the 64-bit
// value, before narrowing could change it.
bool read_int(const Value& v, int& out, std::string& err) {
  if (v.kind() != Value::Kind::Int) {
    err = "expected an integer, found " + describe(v);
    return false;
  }
  int64_t i = v.as_int();
  if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) {
    err = "integer out of range";
    return false;
  }
  out = static_cast<int>(i);
  return true;
}

bool read_bool(const Value& v, bool& out, std::string& err) {
  if (v.kind() != Value::Kind::Bool) {
    err = "expected true or false, found " + describe(v);
    return false;
  }
  out = v.as_bool();
  return true;
}

bool read_string(const Value& v, std::string& out, std::string& err) {
  if (v.kind() != Value::Kind::String) {
    err = "expected a string, found " + describe(v);
    return false;
  }
  out = v.as_string();
  return true;
}

// The floats are in `out` before they are tested, so after a failure `out` may hold unusable
// numbers and must not be used.
bool read_finite(const Value& v, float* out, int n, std::string& err) {
  if (!floats_from(v, out, n, err)) return false;
  for (int i = 0; i < n; ++i)
    if (!std::isfinite(out[i])) {
      err = "expected finite numbers";
      return false;
    }
  return true;
}

std::string quoted(const std::string& s) { return "'" + s + "'"; }

// ---------------------------------------------------------------- reading

struct Reader {
  AssetStore& store;
  std::string source;
  // Objects and components share one id space, and the parts of template instances are entered
  // here too.
  std::map<int, bool> ids;  // id -> is an object
  struct PendingRef {
    RefUse use;
    std::string place;
  };
  // References met so far, each with the place to name in an error. They wait for check_refs,
  // since the target may come later in the document.
  std::vector<PendingRef> refs;
  std::string error;
  // Shared by all component fields of the document, so an asset given in one field can be used by
  // its key in a later one.
  InlineAssets inline_assets;

  // Returns false so that a reader can record the error and leave in one statement. With source
  // "a" and place "object 'B'" the message starts "a: object 'B': "; an empty place is left out
  // with its colon.
  bool failed(const std::string& place, const std::string& what) {
    error = source + ": " + place + (place.empty() ? "" : ": ") + what;
    return false;
  }

  // A missing id is fine and leaves `id` as it was. Zero is refused because it stands for "no id"
  // elsewhere in the specs.
  bool take_id(const Value& m, bool object, int& id, const std::string& place) {
    const Value* v = m.find("id");
    if (!v) return true;
    std::string err;
    if (!read_int(*v, id, err)) return failed(place, "id: " + err);
    if (id == 0) return failed(place, "id: 0 is not an id");
    // emplace does not overwrite, so a single call both registers the id and detects a duplicate.
    if (!ids.emplace(id, object).second) return failed(place, "id " + std::to_string(id) + " used twice");
    return true;
  }

  // Suggests names that read_component would accept: component types with a factory, without
  // Transform, which it refuses.
  static std::string type_hint(const std::string& name) {
    std::vector<std::string> names;
    for (const TypeInfo* t : TypeRegistry::instance().all())
      if (t->kind == TypeKind::Component && t->factory && t->name != "Transform") names.push_back(t->name);
    std::string near = nearest_name(name, names);
    return (near.empty() ? "" : "; did you mean '" + near + "'?") + std::string("; `game --list-types` lists them");
  }

  // Until the type name is known, errors name the component by its position counted from 1, so
  // index 0 is "component 1". After that they use the type name.
  bool read_component(const Value& v, ComponentSpec& c, const std::string& obj_place, size_t index) {
    std::string place = obj_place + ", component " + std::to_string(index + 1);
    if (v.kind() != Value::Kind::Map) return failed(place, "expected a map, found " + describe(v));
    std::string err;
    if (!check_keys(v, {"id", "type", "enabled", "fields"}, err)) return failed(place, err);
    const Value* type = v.find("type");
    std::string type_name;
    if (!type) return failed(place, "no \"type\"");
    if (!read_string(*type, type_name, err)) return failed(place, "type: " + err);
    place = obj_place + ", component " + quoted(type_name);
    const TypeInfo* t = TypeRegistry::instance().find(type_name);
    if (!t) return failed(place, "unknown component type " + quoted(type_name) + type_hint(type_name));
    if (t->kind != TypeKind::Component) return failed(place, quoted(type_name) + " is not a component type");
    if (type_name == "Transform") return failed(place, "the transform is implicit; give the object's pose instead");
    if (!t->factory) return failed(place, quoted(type_name) + " cannot be created (abstract)");
    c.type = t;
    if (!take_id(v, false, c.id, place)) return false;
    if (const Value* e = v.find("enabled"))
      if (!read_bool(*e, c.enabled, err)) return failed(place, "enabled: " + err);
    // Field names are checked here, but whether a value suits its field is found out later, when
    // read_doc builds the document in a scratch world.
    if (const Value* fields = v.find("fields")) {
      if (fields->kind() != Value::Kind::Map) return failed(place, "fields: expected a map, found " + describe(*fields));
      for (const auto& [name, raw] : fields->as_map()) {
        std::string fplace = place + ", field " + quoted(name);
        const FieldInfo* f = t->find_field(name);
        if (!f) return failed(fplace, "unknown field " + quoted(name) + " of " + type_name + field_hint(*t, name));
        std::vector<RefUse> uses;
        Result<Value> decoded = decode_assets(raw, store, &uses, &inline_assets);
        if (!decoded) return failed(fplace, decoded.error());
        for (const RefUse& u : uses) refs.push_back({u, fplace});
        c.fields.push_back({name, f, std::move(decoded.value())});
      }
    }
    return true;
  }

  // The keys an object and a template instance share: tag, layer, active,
  // static and the pose.
  bool read_props(const Value& v, ObjectSpec& o, const std::string& place) {
    // Keys that are absent leave the spec untouched. read_instance depends on this: it calls this
    // on a copy of the template's root, whose values must stay unless the instance gives its own.
    std::string err;
    if (const Value* x = v.find("tag"))
      if (!read_string(*x, o.tag, err)) return failed(place, "tag: " + err);
    if (const Value* x = v.find("layer")) {
      if (!read_int(*x, o.layer, err)) return failed(place, "layer: " + err);
      if (o.layer < 0 || o.layer > 31) return failed(place, "layer: " + std::to_string(o.layer) + " is not in 0 to 31");
    }
    if (const Value* x = v.find("active"))
      if (!read_bool(*x, o.active, err)) return failed(place, "active: " + err);
    if (const Value* x = v.find("static"))
      if (!read_bool(*x, o.is_static, err)) return failed(place, "static: " + err);
    // Three floats are written starting at x, so the vector's x, y and z must lie next to each
    // other in memory. Scale, euler and the four quaternion parts rely on the same layout.
    if (const Value* x = v.find("position"))
      if (!read_finite(*x, &o.position.x, 3, err)) return failed(place, "position: " + err);
    if (const Value* x = v.find("scale"))
      if (!read_finite(*x, &o.scale.x, 3, err)) return failed(place, "scale: " + err);
    const Value* euler = v.find("euler");
    const Value* rot = v.find("rotation");
    // Both keys set the same rotation, so accepting the two together would leave it unclear which
    // one counts.
    if (euler && rot) return failed(place, "give \"euler\" or \"rotation\", not both");
    if (euler) {
      Vec3 e;
      if (!read_finite(*euler, &e.x, 3, err)) return failed(place, "euler: " + err);
      o.rotation = Quat::euler(e);
    }
    if (rot) {
      Quat q;
      if (!read_finite(*rot, &q.x, 4, err)) return failed(place, "rotation: " + err);
      // The length is tested before normalizing, which would divide by it. {0, 0, 0, 2} has length
      // 2 and is accepted as {0, 0, 0, 1}; {0, 0, 0, 0} has length 0 and is refused.
      float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
      if (!(len > 1e-6f)) return failed(place, "rotation: not a rotation (zero quaternion)");
      o.rotation = q.normalized();
    }
    return true;
  }

  // Reads one object and, by recursion, its children. Errors give its position until the name is
  // read, then its slash-separated path from the root, which is also passed down to the children.
  bool read_object(const Value& v, ObjectSpec& o, const std::string& parent_path, size_t index) {
    std::string place = "object " + std::to_string(index + 1) + (parent_path.empty() ? "" : " under " + quoted(parent_path));
    if (v.kind() != Value::Kind::Map) return failed(place, "expected a map, found " + describe(v));
    std::string err;
    if (const Value* n = v.find("name")) {
      if (!read_string(*n, o.name, err)) return failed(place, "name: " + err);
    }
    // Has to come before the key check below: an instance may have "ids" and "overrides", which a
    // plain object may not, and may not have "components" or "children".
    if (v.find("template")) return read_instance(v, o, parent_path, place);
    std::string path = parent_path.empty() ? o.name : parent_path + "/" + o.name;
    place = "object " + quoted(path);
    if (!check_keys(v, {"id", "name", "tag", "layer", "active", "static", "position", "euler", "rotation", "scale",
                        "components", "children"},
                    err))
      return failed(place, err);
    if (!take_id(v, true, o.id, place)) return false;
    if (!read_props(v, o, place)) return false;
    if (const Value* comps = v.find("components")) {
      if (comps->kind() != Value::Kind::List) return failed(place, "components: expected a list, found " + describe(*comps));
      const auto& l = comps->as_list();
      // Sized once up front, so the element being filled is not moved while it is read. The
      // children below are handled the same way.
      o.components.resize(l.size());
      for (size_t i = 0; i < l.size(); ++i)
        if (!read_component(l[i], o.components[i], place, i)) return false;
    }
    if (const Value* kids = v.find("children")) {
      if (kids->kind() != Value::Kind::List) return failed(place, "children: expected a list, found " + describe(*kids));
      const auto& l = kids->as_list();
      o.children.resize(l.size());
      for (size_t i = 0; i < l.size(); ++i)
        if (!read_object(l[i], o.children[i], path, i)) return false;
    }
    return true;
  }

  // ---- template instances ----

  // A fresh id for a part of an instance that the file gives none.
  int next_instance_id = kInstanceIdBase;

  // Registers an id that renumber has assigned, in the same table that take_id uses, so a clash
  // with an id written elsewhere in the file is caught.
  bool claim(int id, bool object, const std::string& place) {
    if (!ids.emplace(id, object).second) return failed(place, "id " + std::to_string(id) + " used twice");
    return true;
  }

  // Gives the copied template parts scene ids: the exported ones theirs,
  // the root the instance's, the rest fresh ones; `remap` maps the
  // template's ids to them.
  bool renumber(ObjectSpec& o, const std::map<int, int>& exported, int root_id, bool is_root, std::map<int, int>& remap,
                const std::string& place) {
    // Replaces one template id and records the change. With root id 40 and exported {5: 1061}, a
    // template root 1 becomes 40, child 5 becomes 1061 and a component 6 takes the next fresh id,
    // so `remap` ends as {1: 40, 5: 1061, 6: fresh}.
    auto give = [&](int& id, bool object) {
      const int local = id;
      auto it = local ? exported.find(local) : exported.end();
      // This case is for the root object alone; the root's components fail the `object` test and
      // are treated like other parts. If the instance has no id, the root gets a fresh one when
      // the template numbered it, since fields may refer to it, and otherwise stays 0.
      if (is_root && object) id = root_id ? root_id : (local ? next_instance_id-- : 0);
      else if (it != exported.end()) id = it->second;
      else id = next_instance_id--;
      // A part without a template id cannot be referred to by the template's fields, so it needs
      // no entry.
      if (local) remap[local] = id;
      // Zero means no id and is not registered, so several instances may leave their root without
      // one.
      return id == 0 || claim(id, object, place);
    };
    if (!give(o.id, true)) return false;
    for (ComponentSpec& c : o.components)
      if (!give(c.id, false)) return false;
    // Children are not the instance's root, so they pass no root id and take an exported or a
    // fresh one.
    for (ObjectSpec& ch : o.children)
      if (!renumber(ch, exported, 0, false, remap, place)) return false;
    return true;
  }

  // Returns a copy of the value with template ids inside "$ref" and "$transform" replaced, at any
  // depth of lists and maps.
  static Value remap_refs(const Value& v, const std::map<int, int>& remap) {
    switch (v.kind()) {
      case Value::Kind::List: {
        Value::List out;
        for (const Value& x : v.as_list()) out.push_back(remap_refs(x, remap));
        return Value(std::move(out));
      }
      case Value::Kind::Map: {
        if (is_special(v, "$ref") || is_special(v, "$transform")) {
          auto it = remap.find(static_cast<int>(v.as_map()[0].second.as_int()));
          // An id that `remap` does not know is kept as it is.
          if (it == remap.end()) return v;
          return Value(Value::Map{{v.as_map()[0].first, Value(it->second)}});
        }
        Value::Map out;
        for (const auto& [k, x] : v.as_map()) out.emplace_back(k, remap_refs(x, remap));
        return Value(std::move(out));
      }
      default:
        return v;
    }
  }

  // Needs the complete `remap`, so it runs after renumber has been through the whole tree: a field
  // can refer to a part that is numbered later than its own component.
  static void remap_fields(ObjectSpec& o, const std::map<int, int>& remap) {
    for (ComponentSpec& c : o.components)
      for (FieldSpec& f : c.fields) f.value = remap_refs(f.value, remap);
    for (ObjectSpec& ch : o.children) remap_fields(ch, remap);
  }

  // "Type", "Type[2]", "Child/Grandchild#Type" or "Child#Type[2]": a
  // component of the instance (the first of its type unless numbered).
  ComponentSpec* find_override_target(ObjectSpec& root, const std::string& key, std::string& err) {
    std::string path, type = key;
    // Splits at the last '#'. "A/B#Type[2]" gives the path "A/B", the type "Type" and the number
    // 2; without '#' the path is empty and the root itself is searched.
    if (size_t h = key.rfind('#'); h != std::string::npos) {
      path = key.substr(0, h);
      type = key.substr(h + 1);
    }
    int nth = 1;
    // Looking for '[' first also guarantees that `type` is not empty when back() is called.
    if (size_t b = type.find('['); b != std::string::npos && type.back() == ']') {
      int n = 0;
      auto r = std::from_chars(type.data() + b + 1, type.data() + type.size() - 1, n);
      // The number must fill the brackets exactly: "[2]" passes, while "[]", "[2x]" and "[0]" are
      // refused.
      if (r.ec != std::errc() || r.ptr != type.data() + type.size() - 1 || n < 1) {
        err = "'" + key + "': expected Type[N] with N from 1";
        return nullptr;
      }
      nth = n;
      type = type.substr(0, b);
    }
    ObjectSpec* o = &root;
    size_t at = 0;
    // Goes down one path segment per round. For "A/B" the first round takes "A" and sets `at` to
    // 2, the second takes "B", finds no further slash and stops.
    while (!path.empty() && at <= path.size()) {
      size_t slash = path.find('/', at);
      std::string part = path.substr(at, slash == std::string::npos ? std::string::npos : slash - at);
      ObjectSpec* next = nullptr;
      std::vector<std::string> names;
      for (ObjectSpec& ch : o->children) {
        names.push_back(ch.name);
        // Among children of the same name the first one is taken; the others cannot be reached by
        // path.
        if (!next && ch.name == part) next = &ch;
      }
      if (!next) {
        err = "'" + key + "': no child '" + part + "'" + known_names_hint(part, names);
        return nullptr;
      }
      o = next;
      if (slash == std::string::npos) break;
      at = slash + 1;
    }
    std::vector<std::string> types;
    int seen = 0;
    for (ComponentSpec& c : o->components) {
      types.push_back(c.type->name);
      // `seen` counts components of the wanted type alone, so "Type[2]" finds the second one even
      // when other types stand between. The returned pointer is into o->components and holds as
      // long as that vector is not resized.
      if (c.type->name == type && ++seen == nth) return &c;
    }
    // After a failed search `seen` tells the two cases apart: some components of the type but
    // fewer than asked for, or none.
    err = "'" + key + "': " + (seen ? "only " + std::to_string(seen) + " " + type + " there" : "no component " + quoted(type)) +
          known_names_hint(type, types);
    return nullptr;
  }

  // Writes the instance's own field values into the expanded copy. By now its ids are scene ids,
  // and the references in these values are read as scene ids too.
  bool read_overrides(const Value& overrides, ObjectSpec& o, const std::string& place) {
    if (overrides.kind() != Value::Kind::Map)
      return failed(place, "overrides: expected a map of component to fields, found " + describe(overrides));
    for (const auto& [key, fields] : overrides.as_map()) {
      std::string oplace = place + ", overrides " + quoted(key);
      std::string err;
      ComponentSpec* c = find_override_target(o, key, err);
      if (!c) return failed(place, "overrides: " + err);
      if (fields.kind() != Value::Kind::Map) return failed(oplace, "expected a map of fields, found " + describe(fields));
      for (const auto& [name, raw] : fields.as_map()) {
        std::string fplace = oplace + ", field " + quoted(name);
        const FieldInfo* f = c->type->find_field(name);
        if (!f) return failed(fplace, "unknown field " + quoted(name) + " of " + c->type->name + field_hint(*c->type, name));
        std::vector<RefUse> uses;
        Result<Value> decoded = decode_assets(raw, store, &uses, &inline_assets);
        if (!decoded) return failed(fplace, decoded.error());
        for (const RefUse& u : uses) refs.push_back({u, fplace});
        const std::string& field_name = name;  // clang 14, which builds the fuzz targets, cannot capture a structured binding
        auto same = std::find_if(c->fields.begin(), c->fields.end(),
                                 [&](const FieldSpec& s) { return s.name == field_name; });
        // A value the template already sets is replaced in place; a field it leaves out is
        // appended.
        if (same != c->fields.end()) same->value = std::move(decoded.value());
        else c->fields.push_back({name, f, std::move(decoded.value())});
      }
    }
    return true;
  }

  // Expands a template instance into `o` as if its objects had been written out in the file. The
  // order of the steps below matters, since each works on what the one before left in `o`.
  bool read_instance(const Value& v, ObjectSpec& o, const std::string& parent_path, std::string place) {
    std::string err;
    if (v.find("name")) place = "object " + quoted(parent_path.empty() ? o.name : parent_path + "/" + o.name);
    const Value* tv = v.find("template");
    std::string tpath;
    if (!read_string(*tv, tpath, err) || tpath.empty()) return failed(place, "template: expected the path of a template");
    AssetResult loaded = store.load(tpath);
    if (!loaded) return failed(place, "template: " + loaded.error());
    auto t = std::dynamic_pointer_cast<Template>(loaded.value());
    // The loaded asset may be of another class, which makes the cast null. The check for roots
    // protects the access to roots[0] below.
    if (!t || !t->document() || t->document()->roots.empty())
      return failed(place, "template: " + quoted(tpath) + " is not a template");
    // Saved because the copy of the template's root overwrites the whole of `o`, including the
    // name that read_object has just read.
    const std::string name = o.name;
    const bool named = v.find("name") != nullptr;
    // Works on a copy, so that new ids and overrides do not reach the template's document, which
    // other instances use as well.
    o = t->document()->roots[0];
    if (named) o.name = name;
    std::string path = parent_path.empty() ? o.name : parent_path + "/" + o.name;
    place = "object " + quoted(path);
    if (!check_keys(v, {"id", "name", "template", "tag", "layer", "active", "static", "position", "euler", "rotation",
                        "scale", "ids", "overrides"},
                    err))
      return failed(place, err);
    // The instance's id is read here without take_id, because renumber registers it. Registering
    // it in both places would report it as used twice.
    int root_id = 0;
    if (const Value* id = v.find("id")) {
      if (!read_int(*id, root_id, err)) return failed(place, "id: " + err);
      if (root_id == 0) return failed(place, "id: 0 is not an id");
    }
    // The template's ids this file refers to: {"61": 1061}.
    auto spec = std::make_shared<InstanceSpec>();
    spec->path = tpath;
    spec->doc = t->document();
    // Has to be collected before renumber runs, while `o` still carries the template's ids. It is
    // used to refuse "ids" entries that name no part of the template.
    std::map<int, bool> local_ids;
    collect_ids(o, local_ids);
    if (const Value* ex = v.find("ids")) {
      if (ex->kind() != Value::Kind::Map) return failed(place, "ids: expected a map of template id to scene id");
      for (const auto& [k, x] : ex->as_map()) {
        int local = 0, scene_id = 0;
        auto r = std::from_chars(k.data(), k.data() + k.size(), local);
        // The whole key must be a number: "61" is read as 61, while "61a" stops before its end and
        // is refused.
        if (r.ec != std::errc() || r.ptr != k.data() + k.size() || !local_ids.count(local))
          return failed(place, "ids: '" + k + "' is not an id of " + quoted(tpath));
        if (!read_int(x, scene_id, err) || scene_id == 0) return failed(place, "ids: '" + k + "': expected a scene id");
        if (local == o.id) return failed(place, "ids: '" + k + "' is the template's root; give the instance's \"id\"");
        spec->exported[local] = scene_id;
      }
    }
    std::map<int, int> remap;
    if (!renumber(o, spec->exported, root_id, true, remap, place)) return false;
    // Comes before the overrides because those already use scene ids. If template id 5 became
    // 1061, a "$ref" to 5 in the template must follow it, but a "$ref" to 5 in an override means
    // the scene's own 5.
    remap_fields(o, remap);
    // `o` holds the template's values here, so the keys given by the instance replace them and the
    // rest stay.
    if (!read_props(v, o, place)) return false;
    if (const Value* ov = v.find("overrides"))
      if (!read_overrides(*ov, o, place)) return false;
    // Set on the instance's root, replacing whatever the copied root had here, so the link names
    // the template this file used directly.
    o.instance = std::move(spec);
    return true;
  }

  // Gathers the ids in use in a tree, with true for objects and false for components as in
  // Reader's own table. Parts with id 0 are skipped.
  static void collect_ids(const ObjectSpec& o, std::map<int, bool>& out) {
    if (o.id) out[o.id] = true;
    for (const ComponentSpec& c : o.components)
      if (c.id) out[c.id] = false;
    for (const ObjectSpec& ch : o.children) collect_ids(ch, out);
  }

  static std::string field_hint(const TypeInfo& t, const std::string& name) {
    std::vector<std::string> names;
    for (const FieldInfo* f : t.all_fields()) names.push_back(f->name);
    return known_names_hint(name, names);
  }

  // Can run only when the whole document has been read, because until then a missing id may still
  // turn up.
  bool check_refs() {
    for (const auto& r : refs) {
      auto it = ids.find(r.use.id);
      if (it == ids.end())
        return failed(r.place, "refers to id " + std::to_string(r.use.id) + ", which no object or component has");
      // "$ref" may name an object or a component, but only an object has a transform to give.
      if (r.use.transform && !it->second)
        return failed(r.place, "\"$transform\" needs the id of an object; " + std::to_string(r.use.id) +
                                   " is a component's");
    }
    return true;
  }
};

}  // namespace

// Returns a copy in which "$asset" and "$inline" maps have become live assets, while references
// stay as they are and are listed in `refs` if it is not null. Without `inline_assets`, inline
// ones are refused. Errors gain their position on the way out: a bad second element of list "a" is
// reported as "a: [1] ...".
Result<Value> decode_assets(const Value& raw, AssetStore& store, std::vector<RefUse>* refs,
                            InlineAssets* inline_assets) {
  switch (raw.kind()) {
    case Value::Kind::List: {
      Value::List out;
      out.reserve(raw.as_list().size());
      for (size_t i = 0; i < raw.as_list().size(); ++i) {
        Result<Value> r = decode_assets(raw.as_list()[i], store, refs, inline_assets);
        if (!r) return fail("[" + std::to_string(i) + "] " + r.error());
        out.push_back(std::move(r.value()));
      }
      return Value(std::move(out));
    }
    case Value::Kind::Map: {
      const auto& m = raw.as_map();
      // A lone key starting with '$' marks a special value. Where a map has several keys, the loop
      // further down refuses any that start with '$'.
      if (m.size() == 1 && !m[0].first.empty() && m[0].first[0] == '$') {
        const std::string& k = m[0].first;
        const Value& x = m[0].second;
        if (k == "$ref" || k == "$transform") {
          // Zero is no id. The range check is also what lets later steps cast the stored number to
          // int without losing anything.
          if (x.kind() != Value::Kind::Int || x.as_int() == 0 || x.as_int() < std::numeric_limits<int>::min() ||
              x.as_int() > std::numeric_limits<int>::max())
            return fail(k + " needs a non-zero integer id, found " + describe(x));
          if (refs) refs->push_back({static_cast<int>(x.as_int()), k == "$transform"});
          // The map itself is kept, because live objects do not exist yet; resolve_refs replaces
          // it during the build.
          return raw;
        }
        if (k == "$asset") {
          if (x.kind() != Value::Kind::String || x.as_string().empty())
            return fail("$asset needs a path, found " + describe(x));
          // An empty answer means the path is acceptable. It is asked before the store is given
          // the path.
          if (std::string why = data_path_fault(x.as_string()); !why.empty())
            return fail("$asset '" + printable(x.as_string()) + "': " + why);
          AssetResult a = store.load(x.as_string());
          if (!a) return fail(a.error());
          return Value::asset(a.value());
        }
        if (k == "$inline") {
          if (!inline_assets) return fail("$inline assets are not allowed here");
          const Value* key = x.find("key");
          if (!key || key->kind() != Value::Kind::String || key->as_string().empty())
            return fail("$inline needs a \"key\", found " + describe(x));
          std::string err;
          if (!check_keys(x, {"key", "asset"}, err)) return fail("$inline: " + err);
          const std::string& name = key->as_string();
          // With "asset" the entry defines the asset under its key; without it, the entry uses one
          // defined earlier. Reading order therefore matters, and encode_value writes the
          // definition at the first use to match.
          if (const Value* doc = x.find("asset")) {
            if (inline_assets->read.count(name)) return fail("$inline asset '" + name + "' is given twice");
            AssetResult a = store.load_document(*doc, "inline asset '" + name + "'");
            if (!a) return fail(a.error());
            // Kept under its key so that later uses get this same asset and not a second copy of
            // it.
            inline_assets->read[name] = a.value();
            return Value::asset(a.value());
          }
          auto it = inline_assets->read.find(name);
          if (it == inline_assets->read.end())
            return fail("$inline asset '" + name + "' is used before it is given");
          return Value::asset(it->second);
        }
        return fail("unknown special key '" + k + "'");
      }
      Value::Map out;
      for (const auto& [k, x] : m) {
        if (!k.empty() && k[0] == '$') return fail("unknown special key '" + k + "'");
        Result<Value> r = decode_assets(x, store, refs, inline_assets);
        if (!r) return fail(k + ": " + r.error());
        out.emplace_back(k, std::move(r.value()));
      }
      return Value(std::move(out));
    }
    default:
      return raw;
  }
}

namespace {

// Reference maps to live objects.
Value resolve_refs(const Value& v, const std::unordered_map<int, ObjectBase*>& ids,
                   const std::unordered_map<int, SceneObject*>& objects) {
  // Walks lists and maps and copies everything else unchanged, assets included. An id that was not
  // built gives a null object, not an error.
  switch (v.kind()) {
    case Value::Kind::List: {
      Value::List out;
      out.reserve(v.as_list().size());
      for (const auto& x : v.as_list()) out.push_back(resolve_refs(x, ids, objects));
      return Value(std::move(out));
    }
    case Value::Kind::Map: {
      if (is_special(v, "$ref")) {
        auto it = ids.find(static_cast<int>(v.as_map()[0].second.as_int()));
        return Value::object(it == ids.end() ? nullptr : it->second);
      }
      // The file gives the object's id, and the value becomes that object's transform, which has
      // no id of its own in the file.
      if (is_special(v, "$transform")) {
        auto it = objects.find(static_cast<int>(v.as_map()[0].second.as_int()));
        return Value::object(it == objects.end() ? nullptr : &it->second->transform());
      }
      Value::Map out;
      for (const auto& [k, x] : v.as_map()) out.emplace_back(k, resolve_refs(x, ids, objects));
      return Value(std::move(out));
    }
    default:
      return v;
  }
}

// Builds in two passes: create makes all objects and components, then set_fields fills in the
// values. Setting fields during creation would fail to resolve references to objects made later.
struct Builder {
  World& w;
  const SceneDoc& doc;
  // Holds objects and components alike, for "$ref". The map below holds objects alone, typed so
  // that their transform can be reached.
  std::unordered_map<int, ObjectBase*> ids;
  std::unordered_map<int, SceneObject*> objects;
  struct Made {
    // Points into the document being built, which must stay alive and unchanged until set_fields
    // is done.
    const ComponentSpec* spec;
    Component* comp;
    std::string place;
  };
  std::vector<Made> made;
  std::vector<std::string> errors;
  FileMemory memory;

  // Keeps just the ids that came from a file. Fresh instance ids start at kInstanceIdBase itself
  // and count down, so the comparison leaves them out.
  void remember(const ObjectBase& live, int id) {
    if (id != 0 && id > kInstanceIdBase) memory.ids[live.instance_id()] = id;
  }

  // Creates an object, its components and then its children, depth first. `scene` counts only when
  // there is no parent. `name` is what the live object is called, while paths in errors and the
  // remembered name use the one from the spec.
  SceneObject& create(const ObjectSpec& s, Scene* scene, Transform* parent, const std::string& name,
                      const std::string& parent_path) {
    SceneObject& o = parent ? w.create_object(name, *parent) : w.create_object(name, scene);
    std::string path = parent_path.empty() ? s.name : parent_path + "/" + s.name;
    o.tag = s.tag;
    o.layer = s.layer;
    o.is_static = s.is_static;
    Transform& t = o.transform();
    t.set_local_position(s.position);
    t.set_local_rotation(s.rotation);
    t.set_local_scale(s.scale);
    if (!s.active) o.set_active(false);
    if (s.id) {
      ids[s.id] = &o;
      objects[s.id] = &o;
    }
    remember(o, s.id);
    memory.names[o.instance_id()] = s.name;
    if (s.instance) memory.instances[o.instance_id()] = s.instance;
    for (const ComponentSpec& cs : s.components) {
      std::unique_ptr<ObjectBase> fresh = cs.type->factory();
      auto* c = dynamic_cast<Component*>(fresh.get());
      // `fresh` still owns the object here, so skipping the component also destroys it.
      if (!c) {
        errors.push_back(doc.source + ": object '" + path + "': " + cs.type->name + " is not a component");
        continue;
      }
      // The cast has succeeded, so ownership moves from `fresh` to `owned`. Releasing earlier
      // would leak an object that is not a component.
      fresh.release();
      std::unique_ptr<Component> owned(c);
      // Done before the component is added, so that it joins the object already disabled.
      if (!cs.enabled) owned->set_enabled(false);
      o.add(std::move(owned));
      // `c` stays usable after the move, because the move hands over ownership and leaves the
      // component at its address.
      if (cs.id) ids[cs.id] = c;
      remember(*c, cs.id);
      made.push_back({&cs, c, "object '" + path + "', component '" + cs.type->name + "'"});
    }
    // Children pass no scene, since their place follows from the parent transform.
    for (const ObjectSpec& child : s.children) create(child, nullptr, &t, child.name, path);
    return o;
  }

  // A value that does not fit adds an error and the loop goes on, so one build reports all bad
  // fields together.
  void set_fields() {
    for (const Made& m : made) {
      for (const FieldSpec& f : m.spec->fields) {
        Value v = resolve_refs(f.value, ids, objects);
        std::string err;
        if (!f.info->set(static_cast<ObjectBase*>(m.comp), v, err))
          errors.push_back(doc.source + ": " + m.place + ", field '" + f.name + "': " + err);
      }
    }
  }
};

}  // namespace

// Builds all roots into `w`. A non-null `root_name` replaces the name of every root. Errors do not
// undo anything: the objects are there even if some fields were refused, so the caller has to look
// at `errors`.
Built build_doc(World& w, const SceneDoc& doc, Scene* scene, Transform* parent, const std::string* root_name) {
  Builder b{w, doc, {}, {}, {}, {}, {}};
  Built out;
  for (const ObjectSpec& r : doc.roots) out.roots.push_back(&b.create(r, scene, parent, root_name ? *root_name : r.name, ""));
  b.set_fields();
  out.errors = std::move(b.errors);
  out.memory = std::move(b.memory);
  return out;
}

// Stops at the first structural error. Only the field values, tested at the end, are checked all
// together.
Result<SceneDoc> read_doc(const Value& v, std::string_view source, AssetStore& store, DocKind kind) {
  Reader r{store, std::string(source), {}, {}, {}, {}};
  SceneDoc doc;
  doc.source = std::string(source);
  if (v.kind() != Value::Kind::Map) return fail(doc.source + ": expected a JSON object at the top");
  std::string err;
  const char* want = kind == DocKind::Scene ? "scene" : "template";
  // The key may be left out, but if present it must match the kind of document the caller asked
  // for.
  const Value* format = v.find("format");
  if (format && (format->kind() != Value::Kind::String || format->as_string() != want))
    return fail(doc.source + ": \"format\" should be \"" + want + "\", found " +
                (format->kind() == Value::Kind::String ? "\"" + format->as_string() + "\"" : describe(*format)));
  // A template may not have "name", "settings" or "objects", so the lookups of name and settings
  // below find nothing in one.
  if (kind == DocKind::Scene) {
    if (!check_keys(v, {"format", "version", "name", "settings", "objects"}, err)) return fail(doc.source + ": " + err);
  } else {
    if (!check_keys(v, {"format", "version", "root"}, err)) return fail(doc.source + ": " + err);
  }
  if (const Value* ver = v.find("version")) {
    int n = 0;
    if (!read_int(*ver, n, err)) return fail(doc.source + ": version: " + err);
    if (n != 1) return fail(doc.source + ": version " + std::to_string(n) + " is not supported (only 1)");
  }
  if (const Value* name = v.find("name"))
    if (!read_string(*name, doc.name, err)) return fail(doc.source + ": name: " + err);
  if (const Value* settings = v.find("settings")) {
    if (settings->kind() != Value::Kind::Map)
      return fail(doc.source + ": settings: expected a map, found " + describe(*settings));
    std::vector<RefUse> uses;
    // No inline table is passed, so "$inline" is refused in settings. References are collected
    // just to be rejected on the next lines, as they would never be resolved.
    Result<Value> decoded = decode_assets(*settings, store, &uses);
    if (!decoded) return fail(doc.source + ": settings: " + decoded.error());
    if (!uses.empty()) return fail(doc.source + ": settings: scene settings cannot refer to objects");
    doc.settings = std::move(decoded.value());
    // A tinier step would make one frame run millions of physics steps.
    if (const Value* fs = doc.settings.find("fixed_step"))
      if (!fs->is_number() || !(fs->as_double() >= kMinFixedStep) || !std::isfinite(fs->as_double()))
        return fail(doc.source + ": settings: fixed_step: expected a number of seconds, at least 0.0001");
  }
  if (kind == DocKind::Scene) {
    if (const Value* objs = v.find("objects")) {
      if (objs->kind() != Value::Kind::List)
        return fail(doc.source + ": objects: expected a list, found " + describe(*objs));
      const auto& l = objs->as_list();
      doc.roots.resize(l.size());
      for (size_t i = 0; i < l.size(); ++i)
        if (!r.read_object(l[i], doc.roots[i], "", i)) return fail(r.error);
    }
  } else {
    const Value* root = v.find("root");
    if (!root) return fail(doc.source + ": a template needs a \"root\" object");
    // A template has exactly one root. It is read like a scene object, so it may itself be an
    // instance of another template.
    doc.roots.resize(1);
    if (!r.read_object(*root, doc.roots[0], "", 0)) return fail(r.error);
  }
  // Runs before the trial build, where an unknown id would silently become null.
  if (!r.check_refs()) return fail(r.error);

  // Field values: build once where nothing can be disturbed.
  {
    World scratch;
    scratch.begin_batch();
    Scene& s = scratch.create_scene("check");
    // The result points into the scratch world, so nothing but its error texts may be used after
    // this block.
    Built b = build_doc(scratch, doc, &s, nullptr);
    if (!b.errors.empty()) {
      std::string msg = b.errors.front();
      // With three errors the message is the first one followed by "(and 2 more errors)".
      if (b.errors.size() > 1) msg += " (and " + std::to_string(b.errors.size() - 1) + " more errors)";
      return fail(msg);
    }
    // The scratch world goes with its batch still open: nothing was created.
  }
  return doc;
}

// ---------------------------------------------------------------- writing

Value encode_value(const Value& live, const std::unordered_map<const ObjectBase*, Value>* ids, bool live_assets,
                   const std::string& what, std::vector<std::string>& warnings, InlineAssets* inline_assets) {
  // Lists and maps are converted element by element, and plain values are returned unchanged. What
  // cannot be stored becomes null with a warning that names `what`.
  switch (live.kind()) {
    case Value::Kind::Object: {
      const ObjectBase* p = live.as_object();
      if (!p) return Value();
      // `ids` supplies the value to write for each known object. With no table, a non-null object
      // reference is stored as null.
      if (ids) {
        auto it = ids->find(p);
        if (it != ids->end()) return it->second;
      }
      warnings.push_back(what + " refers to an object outside what is stored; stored as null");
      return Value();
    }
    case Value::Kind::Asset: {
      const auto& a = live.as_asset();
      if (!a) return Value();
      // The caller wants the assets kept as live values, so none of the file forms below apply.
      if (live_assets) return live;
      if (a->path.empty() && inline_assets) {
        // This asset was written earlier under a key, so the key alone is enough, and the reader
        // gives both places the same asset.
        if (auto it = inline_assets->written.find(a.get()); it != inline_assets->written.end())
          return Value(Value::Map{{"$inline", Value(Value::Map{{"key", Value(it->second)}})}});
        const Asset& asset = *a;
        // typeid on a reference gives the asset's actual class and not Asset, so the encoder found
        // is the one for that class.
        if (const auto* enc = AssetLoaders::instance().encoder(std::type_index(typeid(asset)))) {
          // Keys count the assets already written: the first is "asset1", the next "asset2".
          std::string key = "asset" + std::to_string(inline_assets->written.size() + 1);
          inline_assets->written[a.get()] = key;
          return Value(Value::Map{{"$inline", Value(Value::Map{{"key", Value(key)}, {"asset", (*enc)(asset)}})}});
        }
      }
      // Reached when inline assets are not wanted or the class has no encoder. Without a path
      // there is nothing to load it from later.
      if (a->path.empty()) {
        warnings.push_back(what + " holds an asset made at run time" + (a->name.empty() ? "" : " ('" + a->name + "')") +
                           ", which has no file; stored as null");
        return Value();
      }
      // The same form that decode_assets reads, which loads the asset from the store by this path.
      return Value(Value::Map{{"$asset", Value(a->path)}});
    }
    case Value::Kind::List: {
      Value::List out;
      out.reserve(live.as_list().size());
      // Elements are encoded in order, so an inline asset that occurs twice is written in full at
      // the first place and by key at the second.
      for (const auto& x : live.as_list()) out.push_back(encode_value(x, ids, live_assets, what, warnings, inline_assets));
      return Value(std::move(out));
    }
    case Value::Kind::Map: {
      Value::Map out;
      for (const auto& [k, x] : live.as_map())
        out.emplace_back(k, encode_value(x, ids, live_assets, what, warnings, inline_assets));
      return Value(std::move(out));
    }
    default:
      return live;
  }
}

}  // namespace host::detail
