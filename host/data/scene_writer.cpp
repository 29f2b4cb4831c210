// Live objects to scene and template documents (see encode_objects).
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "host/data/scene_data.h"
#include "host/scene/world.h"

namespace host::detail {

namespace {

Value vec(const float* f, int n) { return floats_to(f, n); }

// The rotation as Euler angles when they give it back closely (readable
// files), otherwise as a quaternion. Identity is left out unless `always`.
void encode_rotation(Quat q, Value::Map& m, bool always = false) {
  // For a unit quaternion, zero x, y and z leave w at 1 or -1, and both mean no rotation, so w
  // needs no test.
  if (!always && q.x == 0 && q.y == 0 && q.z == 0) return;
  Vec3 e = q.euler_angles();
  auto round = [](float a) {
    // Keeps four decimals, so 89.99999 is written as 90. An angle that rounds up to 360 wraps to
    // 0.
    float r = std::round(a * 10000.0f) / 10000.0f;
    return r >= 360.0f ? r - 360.0f : r;
  };
  Vec3 er{round(e.x), round(e.y), round(e.z)};
  Quat back = Quat::euler(er);
  // q and -q are the same rotation, and the trip through Euler angles may return either, so the
  // sign is aligned before the parts are compared.
  float s = dot(back, q) < 0 ? -1.0f : 1.0f;
  float diff = std::max({std::fabs(back.x * s - q.x), std::fabs(back.y * s - q.y), std::fabs(back.z * s - q.z),
                         std::fabs(back.w * s - q.w)});
  if (diff <= 1e-6f)
    m.emplace_back("euler", vec(&er.x, 3));
  else
    m.emplace_back("rotation", vec(&q.x, 4));
}

// Exact on purpose in both overloads: the smallest change from the template must count as an
// override, or it would be lost on saving.
bool same(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool same(Quat a, Quat b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

// The transform is left out because its values are written as keys of the object itself, not as a
// component.
std::vector<Component*> stored_components(const SceneObject& o) {
  std::vector<Component*> out;
  for (Component* c : o.get_all<Component>())
    if (c != &o.transform()) out.push_back(c);
  return out;
}

// A template instance being written: a fresh copy of its template (built,
// not started, in a world of its own) paired part by part with the live
// instance, so that what differs can be written as overrides.
struct InstanceWrite {
  // Borrowed from the FileMemory given to encode_objects, which must outlive the encoder.
  const InstanceSpec* spec = nullptr;
  std::unique_ptr<World> scratch;
  // Owned by the scratch world, as are all the counterparts in `pair`; they are valid only as long
  // as `scratch` is.
  SceneObject* copy = nullptr;
  FileMemory copy_memory;  // the template's ids of the copy's parts
  bool matches = true;     // same objects and component types as the template
  // Live part -> its counterpart in the copy (objects, transforms, components).
  std::unordered_map<const ObjectBase*, const ObjectBase*> pair;

  // Pairs parts by position, not by name: the first child with the first child, and so on down. A
  // renamed child therefore still matches, while an added child or two swapped components of
  // different types do not. After a mismatch `pair` is incomplete, so it may be relied on only
  // while `matches` is true.
  void match(const SceneObject& live, const SceneObject& copy_obj) {
    pair[&live] = &copy_obj;
    pair[&live.transform()] = &copy_obj.transform();
    std::vector<Component*> a = stored_components(live), b = stored_components(copy_obj);
    const auto& ka = live.transform().children();
    const auto& kb = copy_obj.transform().children();
    if (a.size() != b.size() || ka.size() != kb.size()) {
      matches = false;
      return;
    }
    auto& reg = TypeRegistry::instance();
    for (size_t i = 0; i < a.size(); ++i) {
      if (reg.type_of(*a[i]) != reg.type_of(*b[i])) {
        matches = false;
        return;
      }
      pair[a[i]] = b[i];
    }
    for (size_t i = 0; i < ka.size() && matches; ++i) match(ka[i]->object(), kb[i]->object());
  }

  // The template's id of a live part, 0 when it has none.
  int local_id(const ObjectBase* live) const {
    // Goes from the live part to its counterpart, then from the counterpart's instance id to the
    // id the template's document gave it.
    auto it = pair.find(live);
    if (it == pair.end()) return 0;
    auto id = copy_memory.ids.find(it->second->instance_id());
    return id == copy_memory.ids.end() ? 0 : id->second;
  }
};

// Holds the state of one encode_objects call. The order is fixed: reserve for all roots, then
// number for all roots, then encode. Encoding looks ids up with at(), which throws for a part that
// was never numbered, and it needs every reference target known beforehand, because a field may
// point to an object written later.
struct Encoder {
  bool live_assets;
  std::vector<std::string>& warnings;
  const FileMemory* memory = nullptr;
  std::unordered_map<const ObjectBase*, Value> ids;
  std::unordered_map<const ObjectBase*, int> id_of;
  std::set<int> taken;
  int next = 1;
  InlineAssets inline_assets;
  std::unordered_map<const SceneObject*, InstanceWrite> instances;
  std::set<int> referenced;  // ids something written refers to (from a first pass)

  int remembered(const ObjectBase& o) const {
    // 0 stands for "no id" here and in reserve, so an id of 0 is not kept.
    if (!memory) return 0;
    auto it = memory->ids.find(o.instance_id());
    return it == memory->ids.end() ? 0 : it->second;
  }
  std::string written_name(const SceneObject& o) const {
    if (memory)
      if (auto it = memory->names.find(o.instance_id()); it != memory->names.end()) return it->second;
    return o.name;
  }

  // Ids from the file first, so that new parts do not take them.
  void reserve(const SceneObject& o) {
    // Objects about to be destroyed are skipped with their whole subtree, which leaves their ids
    // free for others.
    if (o.pending_destroy()) return;
    auto keep = [&](const ObjectBase& part) {
      const int id = remembered(part);
      // The first part to claim an id keeps it. Another one that remembers the same id gets no
      // entry here, and `give` later hands it a fresh number.
      if (id && taken.insert(id).second) id_of[&part] = id;
    };
    keep(o);
    for (Component* c : stored_components(o)) keep(*c);
    for (Transform* t : o.transform().children()) reserve(t->object());
  }

  // Returns the part's id, choosing the lowest free number when it has none. With 1, 2 and 5
  // taken, new parts get 3, 4 and then 6.
  int give(const ObjectBase& part) {
    if (auto it = id_of.find(&part); it != id_of.end()) return it->second;
    while (taken.count(next)) ++next;
    taken.insert(next);
    id_of[&part] = next;
    return next++;
  }

  void number(const SceneObject& o) {
    if (o.pending_destroy()) return;
    const int oid = give(o);
    // An object and its transform share one number; the key alone, "$ref" or "$transform", tells
    // which of the two a field points to.
    ids[&o] = Value(Value::Map{{"$ref", Value(oid)}});
    ids[&o.transform()] = Value(Value::Map{{"$transform", Value(oid)}});
    for (Component* c : stored_components(o)) ids[c] = Value(Value::Map{{"$ref", Value(give(*c))}});
    // Instances are prepared during numbering, so that encode can tell at once whether an object
    // is written as an instance or in full.
    if (memory)
      if (auto it = memory->instances.find(o.instance_id()); it != memory->instances.end()) prepare(o, *it->second);
    for (Transform* t : o.transform().children()) number(t->object());
  }

  // Builds the template from the document held by the spec rather than reading its file again, so
  // the comparison is with the template as it was when the scene was loaded, even if the file has
  // changed since.
  void prepare(const SceneObject& o, const InstanceSpec& spec) {
    InstanceWrite& w = instances[&o];
    w.spec = &spec;
    w.scratch = std::make_unique<World>();
    w.scratch->begin_batch();  // left open: the copy is built, never started
    Scene& s = w.scratch->create_scene("template");
    Built b = build_doc(*w.scratch, *spec.doc, &s, nullptr);
    w.copy = b.roots.empty() ? nullptr : b.roots.front();
    w.copy_memory = std::move(b.memory);
    if (w.copy) w.match(o, *w.copy);
    else w.matches = false;
    // A mismatch is no failure: encode then takes its ordinary path and stores the object with all
    // its parts, and the link to the template is not written.
    if (!w.matches)
      warnings.push_back("object '" + written_name(o) + "' no longer has the parts of its template '" + spec.path +
                         "'; stored in full");
  }

  Value encode_fields(const Component& c, const TypeInfo& type, const std::string& place) {
    Value::Map fields;
    // Every field is written, even one that still holds its default, so a stored component does
    // not depend on the defaults of its type.
    for (const FieldInfo* f : type.all_fields()) {
      std::string what = place + ", field '" + f->name + "'";
      fields.emplace_back(f->name, encode_value(f->get(static_cast<const ObjectBase*>(&c)), &ids, live_assets, what,
                                                warnings, &inline_assets));
    }
    return Value(std::move(fields));
  }

  Value encode(const SceneObject& o, const std::string& parent_path) {
    // An instance that no longer matches falls through and is written like a plain object.
    if (auto it = instances.find(&o); it != instances.end() && it->second.matches)
      return encode_instance(o, it->second, parent_path);
    const std::string name = written_name(o);
    std::string path = parent_path.empty() ? name : parent_path + "/" + name;
    Value::Map m;
    m.emplace_back("id", Value(id_of.at(&o)));
    m.emplace_back("name", Value(name));
    if (o.tag != "Untagged") m.emplace_back("tag", Value(o.tag));
    if (o.layer != 0) m.emplace_back("layer", Value(o.layer));
    if (!o.active_self()) m.emplace_back("active", Value(false));
    if (o.is_static) m.emplace_back("static", Value(true));
    const Transform& t = o.transform();
    Vec3 p = t.local_position(), s = t.local_scale();
    if (p.x != 0 || p.y != 0 || p.z != 0) m.emplace_back("position", vec(&p.x, 3));
    encode_rotation(t.local_rotation(), m);
    // Values equal to the defaults of ObjectSpec are left out here and above; the two must stay in
    // step, or a missing key would load as something else.
    if (s.x != 1 || s.y != 1 || s.z != 1) m.emplace_back("scale", vec(&s.x, 3));
    Value::List comps;
    auto& reg = TypeRegistry::instance();
    for (Component* c : stored_components(o)) {
      const TypeInfo* type = reg.type_of(*c);
      if (!type) {
        warnings.push_back("object '" + path + "': a component of an unregistered type is not stored");
        continue;
      }
      Value::Map cm;
      cm.emplace_back("id", Value(id_of.at(c)));
      cm.emplace_back("type", Value(type->name));
      if (!c->enabled()) cm.emplace_back("enabled", Value(false));
      Value fields = encode_fields(*c, *type, "object '" + path + "', component '" + type->name + "'");
      if (!fields.as_map().empty()) cm.emplace_back("fields", std::move(fields));
      comps.push_back(Value(std::move(cm)));
    }
    if (!comps.empty()) m.emplace_back("components", Value(std::move(comps)));
    Value::List kids;
    // Children that are being destroyed were never numbered, so encoding one would throw on its
    // id.
    for (Transform* ch : t.children())
      if (!ch->object().pending_destroy()) kids.push_back(encode(ch->object(), path));
    if (!kids.empty()) m.emplace_back("children", Value(std::move(kids)));
    return Value(std::move(m));
  }

  // The instance's own keys where they differ from the template's root, the
  // template ids something refers to, and the fields that differ.
  Value encode_instance(const SceneObject& o, InstanceWrite& w, const std::string& parent_path) {
    const SceneObject& root = *w.copy;
    const std::string name = written_name(o);
    const std::string path = parent_path.empty() ? name : parent_path + "/" + name;
    Value::Map m;
    m.emplace_back("id", Value(id_of.at(&o)));
    m.emplace_back("name", Value(name));
    m.emplace_back("template", Value(w.spec->path));
    // These keys are compared with the template's root, not with the general defaults. An object
    // on layer 0 whose template has layer 3 must write 0, or it would load with 3.
    if (o.tag != root.tag) m.emplace_back("tag", Value(o.tag));
    if (o.layer != root.layer) m.emplace_back("layer", Value(o.layer));
    if (o.active_self() != root.active_self()) m.emplace_back("active", Value(o.active_self()));
    if (o.is_static != root.is_static) m.emplace_back("static", Value(o.is_static));
    const Transform& t = o.transform();
    Vec3 p = t.local_position(), s = t.local_scale();
    if (!same(p, root.transform().local_position())) m.emplace_back("position", vec(&p.x, 3));
    // `always` is set because even an identity rotation must be written when the template's root
    // is turned.
    if (!same(t.local_rotation(), root.transform().local_rotation())) encode_rotation(t.local_rotation(), m, true);
    if (!same(s, root.transform().local_scale())) m.emplace_back("scale", vec(&s.x, 3));

    // Inside the instance, parts compare by their place in the template.
    std::unordered_map<const ObjectBase*, Value> live_marks = ids, copy_marks;
    // Live parts and their counterparts are different objects, so a reference between two parts of
    // the instance would always look changed. Both sides of a pair get the same mark, say {"$in":
    // 4}, and so compare equal. Targets outside the instance keep their scene id on the live side
    // only, which makes such a reference count as an override.
    int mark = 0;
    for (const auto& [live, copy] : w.pair) {
      const bool is_transform = dynamic_cast<const Transform*>(live) != nullptr;
      Value v(Value::Map{{is_transform ? "$in_transform" : "$in", Value(++mark)}});
      live_marks[live] = v;
      copy_marks[copy] = v;
    }

    Value::Map overrides;
    std::vector<std::string> ignored;
    auto& reg = TypeRegistry::instance();
    std::function<void(const SceneObject&, const std::string&)> walk = [&](const SceneObject& live,
                                                                           const std::string& rel) {
      // Counts the components of each type on this object, so that repeated types get distinct
      // keys.
      std::map<std::string, int> seen;
      for (Component* c : stored_components(live)) {
        const ObjectBase* copy = w.pair.at(c);
        const TypeInfo* type = reg.type_of(*c);
        // A first Lamp on the root gives "Lamp"; a second one on the child Hand of Arm gives
        // "Arm/Hand#Lamp[2]".
        const std::string key = (rel.empty() ? "" : rel + "#") + type->name +
                                (++seen[type->name] > 1 ? "[" + std::to_string(seen[type->name]) + "]" : "");
        Value::Map fields;
        for (const FieldInfo* f : type->all_fields()) {
          const Value now = f->get(static_cast<const ObjectBase*>(c));
          const Value was = f->get(copy);
          // Compares with live assets and no inline table. Passing the table would record an asset
          // as already written, and its document would then be missing from the real output.
          // Warnings go to `ignored`, as the marks are never stored.
          if (encode_value(now, &live_marks, true, "", ignored) == encode_value(was, &copy_marks, true, "", ignored))
            continue;
          std::string what = "object '" + path + "', component '" + key + "', field '" + f->name + "'";
          // Encoded again for the file, now with real scene ids and with warnings that reach the
          // caller.
          fields.emplace_back(f->name, encode_value(now, &ids, live_assets, what, warnings, &inline_assets));
        }
        if (!fields.empty()) overrides.emplace_back(key, Value(std::move(fields)));
      }
      for (Transform* ch : live.transform().children()) {
        const auto* copy_obj = static_cast<const SceneObject*>(w.pair.at(&ch->object()));
        // The path uses the template's names, so an override still finds its part after the live
        // child was renamed.
        walk(ch->object(), rel.empty() ? copy_obj->name : rel + "/" + copy_obj->name);
      }
    };
    walk(o, "");

    // Template ids the file gave scene ids, and any inner part something now refers to.
    std::map<int, int> export_ids;
    // `pair` has no fixed order; collecting into a map sorted by template id keeps the saved text
    // the same from one save to the next.
    for (const auto& [live, copy] : w.pair) {
      // The root already has its own "id" key, and a transform shares the number of its object.
      if (live == &o || dynamic_cast<const Transform*>(live)) continue;
      const int local = w.local_id(live);
      auto id = id_of.find(live);
      if (!local || id == id_of.end()) continue;
      // Ids that the file exported stay exported even when nothing refers to them now. Others are
      // added only when needed, which keeps untouched instances short.
      if (w.spec->exported.count(local) || referenced.count(id->second)) export_ids[local] = id->second;
    }
    Value::Map exported;
    for (const auto& [local, scene_id] : export_ids) exported.emplace_back(std::to_string(local), Value(scene_id));
    if (!exported.empty()) m.emplace_back("ids", Value(std::move(exported)));
    if (!overrides.empty()) m.emplace_back("overrides", Value(std::move(overrides)));
    return Value(std::move(m));
  }

  Value encode_all(const std::vector<SceneObject*>& roots) {
    Value::List out;
    for (SceneObject* r : roots)
      if (!r->pending_destroy()) out.push_back(encode(*r, ""));
    return Value(std::move(out));
  }
};

// Gathers the targets of references only. The "id" keys of objects and components are plain
// numbers and do not count, so a part is not taken as referenced merely because it was written.
void collect_refs(const Value& v, std::set<int>& out) {
  switch (v.kind()) {
    case Value::Kind::List:
      for (const Value& x : v.as_list()) collect_refs(x, out);
      break;
    case Value::Kind::Map:
      if (v.as_map().size() == 1 && (v.as_map()[0].first == "$ref" || v.as_map()[0].first == "$transform") &&
          v.as_map()[0].second.kind() == Value::Kind::Int) {
        out.insert(static_cast<int>(v.as_map()[0].second.as_int()));
        break;
      }
      for (const auto& [k, x] : v.as_map()) collect_refs(x, out);
      break;
    default:
      break;
  }
}

}  // namespace

Value encode_objects(const std::vector<SceneObject*>& roots, bool live_assets, std::vector<std::string>& warnings,
                     const FileMemory* memory) {
  // The initializers follow the order of Encoder's members, and the 1 is `next`; a member added in
  // between shifts them.
  Encoder e{live_assets, warnings, memory, {}, {}, {}, 1, {}, {}, {}};
  // All roots are reserved before one is numbered. Otherwise a new part under the first root could
  // take an id that the file gave to something under the second.
  for (SceneObject* r : roots) e.reserve(*r);
  for (SceneObject* r : roots) e.number(*r);
  // `referenced` is read only while writing instances, so without them one pass is enough.
  if (e.instances.empty()) return e.encode_all(roots);
  // A first pass finds what refers into instances; the second writes.
  const size_t warned = warnings.size();
  // Here `referenced` is still empty, so the "ids" maps may lack entries. They hold plain numbers,
  // not references, so completing them adds no new targets and a second pass is enough.
  collect_refs(e.encode_all(roots), e.referenced);
  // Drops the first pass's warnings, which the second will raise again. Those about changed
  // templates came earlier, from numbering, and stay.
  warnings.resize(warned);
  // The table must start empty again; otherwise the second pass would take each inline asset as
  // already written and store just its key, without the document.
  e.inline_assets = {};
  return e.encode_all(roots);
}

}  // namespace host::detail
