/*
 * Runs one scene in editor mode from text options. run_editor() parses the calls before it touches
 * the world, loads the scene, runs frames, performs the calls in order, runs frames again, then
 * lists objects, gathers markers and saves. Each call finds its target through find_object() and
 * gets its argument from read_arg(), converted to the type the operation declares. The first error
 * ends the run there: what earlier calls did to the world stays, and the save step is not reached.
 */
#include "host/app/editor.h"

#include <charconv>
#include <cstdio>
#include <ostream>

#include "host/data/scene_data.h"
#include "host/data/scene_file.h"

namespace host {

Result<EditorCall> parse_editor_call(std::string_view text) {
  EditorCall c;
  std::string_view head = text;
  // Cuts at the first equals sign, then at the last dot before it, so an argument may hold both:
  // Hall.Lamp.Set=a.b=c gives object Hall.Lamp, operation Set and argument a.b=c. An empty
  // argument, as in Lamp.Set=, still counts as one.
  if (size_t eq = text.find('='); eq != std::string_view::npos) {
    head = text.substr(0, eq);
    c.arg = std::string(text.substr(eq + 1));
  }
  size_t dot = head.rfind('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == head.size())
    return fail("'" + std::string(text) + "': expected Object.Operation or Object.Operation=argument");
  c.object = std::string(head.substr(0, dot));
  c.op = std::string(head.substr(dot + 1));
  return c;
}

namespace {

// Tries the readings in a fixed order: file id, written path, then plain name or path from a root.
// A whole number that matches no id falls through and may still be a name.
SceneObject* find_object(World& world, const std::string& path) {
  const SceneFileMemory& files = world.service<SceneFileMemory>();
  int id = 0;
  if (auto r = std::from_chars(path.data(), path.data() + path.size(), id);
      r.ec == std::errc() && r.ptr == path.data() + path.size() && !path.empty())
    if (SceneObject* o = files.find_by_id(id)) return o;
  if (SceneObject* o = files.find_by_written_path(path)) return o;
  size_t slash = path.find('/');
  if (slash == std::string::npos) return world.find(path, true);
  // Hall/Lamp/Bulb looks for Hall in the world, then for Lamp/Bulb from its transform.
  SceneObject* root = world.find(path.substr(0, slash), true);
  if (!root) return nullptr;
  Transform* t = root->transform().find(path.substr(slash + 1));
  return t ? &t->object() : nullptr;
}

Result<Arg> read_arg(World& world, const OpInfo& op, const EditorCall& call) {
  std::string where = call.object + "." + call.op;
  // A surplus and a missing argument are both errors, so the switch below can rely on having a
  // text.
  if (op.arg == ArgType::None) {
    if (call.arg) return fail(where + " takes no argument");
    return Arg{};
  }
  if (!call.arg) return fail(where + " takes an argument (" + std::string(to_string(op.arg)) + ")");
  const std::string& s = *call.arg;
  const char* b = s.data();
  const char* e = s.data() + s.size();
  switch (op.arg) {
    case ArgType::Int: {
      int i = 0;
      auto r = std::from_chars(b, e, i);
      // from_chars stops at the first character it cannot use, so the end is compared too; 12x
      // would otherwise pass as 12.
      if (r.ec != std::errc() || r.ptr != e) return fail(where + ": '" + s + "' is not an integer");
      return Arg{i};
    }
    case ArgType::Float: {
      float f = 0;
      auto r = std::from_chars(b, e, f);
      if (r.ec != std::errc() || r.ptr != e) return fail(where + ": '" + s + "' is not a number");
      return Arg{f};
    }
    case ArgType::Bool:
      if (s == "true" || s == "1") return Arg{true};
      if (s == "false" || s == "0") return Arg{false};
      return fail(where + ": '" + s + "' is not true or false");
    case ArgType::String: return Arg{s};
    case ArgType::Object: {
      // Door stands for the object itself, Door#Light for its first component whose type is Light
      // or derives from it. The name part goes through find_object(), so ids and paths work as
      // well.
      std::string name = s, type;
      if (size_t h = s.find('#'); h != std::string::npos) {
        name = s.substr(0, h);
        type = s.substr(h + 1);
      }
      SceneObject* o = find_object(world, name);
      if (!o) return fail(where + ": no object named '" + name + "'");
      if (type.empty()) return Arg{static_cast<ObjectBase*>(o)};
      const TypeInfo* t = TypeRegistry::instance().find(type);
      if (!t) return fail(where + ": no type named '" + type + "'");
      for (Component* c : o->get_all<Component>()) {
        const TypeInfo* ct = TypeRegistry::instance().type_of(*c);
        if (ct && ct->is_a(*t)) return Arg{static_cast<ObjectBase*>(c)};
      }
      return fail(where + ": '" + name + "' has no " + type);
    }
    case ArgType::None: break;
  }
  return Arg{};
}

}  // namespace

// The first component that has the operation gets the call; later ones are not tried, even when
// the argument or the call fails.
Status call_operation(World& world, const EditorCall& call) {
  SceneObject* o = find_object(world, call.object);
  if (!o) return fail("no object named '" + call.object + "'");
  auto& reg = TypeRegistry::instance();
  for (Component* c : o->get_all<Component>()) {
    const TypeInfo* t = reg.type_of(*c);
    const OpInfo* op = t ? t->find_op(call.op) : nullptr;
    if (!op) continue;
    Result<Arg> arg = read_arg(world, *op, call);
    if (!arg) return Error{arg.error()};
    std::string err;
    if (!invoke(*c, call.op, arg.value(), &err)) return fail(call.object + "." + call.op + ": " + err);
    return {};
  }
  return fail("no component of '" + call.object + "' has an operation '" + call.op + "'");
}

std::string list_objects(World& world) {
  const SceneFileMemory& files = world.service<SceneFileMemory>();
  auto& reg = TypeRegistry::instance();
  std::string out;
  for (SceneObject* o : world.all_objects(true)) {
    std::string path = files.written_name(*o);
    for (Transform* t = o->transform().parent(); t; t = t->parent()) path = files.written_name(t->object()) + "/" + path;
    std::string line = path;
    if (const detail::FileMemory* m = o->scene() ? files.get(*o->scene()) : nullptr)
      if (auto it = m->ids.find(o->instance_id()); it != m->ids.end()) line += " (id " + std::to_string(it->second) + ")";
    std::string ops;
    for (Component* c : o->get_all<Component>()) {
      const TypeInfo* t = reg.type_of(*c);
      // Walks from the component's own type up through its bases. For a redefined operation,
      // find_op() gives the derived entry, so the base entry fails the address comparison and is
      // not listed a second time.
      for (const TypeInfo* k = t; k; k = k->base)
        for (const OpInfo& op : k->ops) {
          if (k != t && t->find_op(op.name) != &op) continue;  // overridden lower down
          ops += (ops.empty() ? "" : ", ") + t->name + "." + op.name + "(" +
                 (op.arg == ArgType::None ? "" : to_string(op.arg)) + ")";
        }
    }
    out += line + (ops.empty() ? "" : ": " + ops) + "\n";
  }
  return out;
}

MarkerSink draw_markers(World& world) {
  MarkerSink sink;
  for (SceneObject* o : world.all_objects(false)) {
    // Gathered before any drawing and resolved again just before each call, so that a component
    // removed by an earlier draw is skipped.
    std::vector<Ref<Component>> comps;
    for (Component* c : o->get_all<Component>())
      if (c != &o->transform()) comps.emplace_back(c);
    for (auto& r : comps) {
      Component* c = r.get();
      if (!c || !c->active_and_enabled()) continue;
      sink.current = c;
      c->on_draw_markers(sink);
    }
  }
  // Otherwise the returned sink would still point at the last component drawn.
  sink.current = nullptr;
  return sink;
}

std::string describe(const MarkerSink::Marker& m) {
  // Ten %g values take at most 13 characters each, so the text fits; the owner's name and the
  // label have no such bound and are added as strings.
  char buf[256];
  std::snprintf(buf, sizeof buf, "cube at (%g, %g, %g) size (%g, %g, %g) colour (%g, %g, %g, %g)", m.position.x,
                m.position.y, m.position.z, m.size.x, m.size.y, m.size.z, m.color.r, m.color.g, m.color.b, m.color.a);
  std::string s;
  if (m.owner) {
    const TypeInfo* t = TypeRegistry::instance().type_of(*m.owner);
    s = m.owner->name() + " " + (t ? t->name : std::string("?")) + ": ";
  }
  s += buf;
  if (!m.label.empty()) s += " \"" + m.label + "\"";
  return s;
}

Result<EditorReport> run_editor(World& world, const EditorOptions& options, AssetStore& store, std::ostream* out) {
  EditorReport report;
  // Past this check, saving with an empty out path implies that in_place is set.
  if (options.save && options.out.empty() && !options.in_place)
    return fail("saving would replace " + options.scene + ": give where to save (--out PATH), or --in-place to save over it");
  std::vector<EditorCall> calls;
  for (const std::string& text : options.calls) {
    Result<EditorCall> c = parse_editor_call(text);
    if (!c) return Error{c.error()};
    calls.push_back(std::move(c.value()));
  }
  world.set_editor_mode(true);
  Result<Scene*> loaded = load_scene_file(world, options.scene, store);
  if (!loaded) return Error{loaded.error()};
  Scene& scene = *loaded.value();
  world.set_active_scene(scene);
  report.scene_name = scene.name;
  if (out) *out << "editor: loaded " << options.scene << " (scene '" << scene.name << "')\n";

  int frames = std::max(0, options.frames);
  world.run_frames(frames, options.dt);
  report.frames += frames;
  for (const EditorCall& c : calls) {
    Status s = call_operation(world, c);
    if (!s) return Error{s.error()};
    if (out) *out << "editor: called " << c.object << "." << c.op << (c.arg ? "(" + *c.arg + ")" : "()") << "\n";
  }
  // Gives the effects of the calls time to play out. With frames = 3 the report counts 6 when
  // there were calls and 3 without.
  if (!calls.empty()) {
    world.run_frames(frames, options.dt);
    report.frames += frames;
  }

  if (options.list && out) *out << list_objects(world);

  MarkerSink markers = draw_markers(world);
  report.markers = std::move(markers.markers);
  if (out)
    for (const auto& m : report.markers) *out << "marker " << describe(m) << "\n";

  if (options.save) {
    // A given out path wins even if in_place is set as well.
    std::string target = options.out.empty() ? scene.path : options.out;
    Result<SavedScene> saved = save_scene_file(world, scene, target, store);
    if (!saved) return Error{saved.error()};
    report.saved_to = target;
    report.warnings = saved->warnings;
    if (out) {
      for (const auto& w : report.warnings) *out << "editor: warning: " << w << "\n";
      *out << "editor: saved " << target << "\n";
    }
  }
  return report;
}

}  // namespace host
