/*
 * Turns the type registry into text: a one-line list, a description of one type, and a markdown
 * page of all listed types. The three share listed_types for what counts as nameable and summary
 * for the heading, so they agree with each other. Defaults are not stored as text: a fresh object
 * is made by the type's factory and its fields are read and encoded as a scene file would hold
 * them. Nothing is cached, so types must be registered before a call.
 */
#include "apps/game/component_reference.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "host/core/strings.h"
#include "host/reflect/json.h"
#include "host/data/scene_data.h"
#include "host/reflect/registry.h"

namespace apps {

namespace {

const char* kind_name(host::TypeKind k) {
  switch (k) {
    case host::TypeKind::Component: return "component";
    case host::TypeKind::Data: return "data object";
    case host::TypeKind::Record: return "record";
  }
  // Reached for a value outside the enum; the switch has no default, so compilers can warn when a
  // new kind is not handled.
  return "component";
}

// The types a file can name, by name: components (not the implicit
// transform) and data objects; records appear as field types.
std::vector<const host::TypeInfo*> listed_types() {
  std::vector<const host::TypeInfo*> out;
  for (const host::TypeInfo* t : host::TypeRegistry::instance().all())
    if (t->kind != host::TypeKind::Record && t->name != "Transform") out.push_back(t);
  // Sorting by name makes the output independent of the registry's own order, which keeps the
  // generated page stable.
  std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->name < b->name; });
  return out;
}

// A component without a factory and with base B gives "component, abstract, base B".
std::string summary(const host::TypeInfo& t) {
  std::string s = kind_name(t.kind);
  if (!t.factory) s += ", abstract";
  if (t.base) s += ", base " + t.base->name;
  if (t.runs_in_editor) s += ", runs while edited";
  return s;
}

// A field's value on a fresh instance, as a scene file would hold it, on one line.
std::string default_text(const host::FieldInfo& f, const host::ObjectBase* fresh) {
  // Abstract types have no factory and so no instance to read; their default stays blank.
  if (!fresh) return "";
  std::vector<std::string> ignored;
  host::Value v = host::detail::encode_value(f.get(fresh), nullptr, false, "", ignored);
  std::string text = host::write_json(v), one;
  // Folds line breaks and indentation into single spaces. A gap is remembered and written before
  // the next character, unless it follows an opening bracket or precedes a closing one: a list
  // written over four lines as [, 1,, 2 and ] becomes [1, 2].
  bool space = false;
  for (char c : text) {
    if (c == '\n' || c == ' ') {
      // Whitespace before the first character is dropped, which also keeps one.back() below from
      // being called on an empty string.
      space = !one.empty();
      continue;
    }
    if (space && one.back() != '[' && one.back() != '{' && c != ']' && c != '}') one += ' ';
    space = false;
    one += c;
  }
  return one;
}

// An operation without an argument gets empty parentheses, as in "Open()".
std::string op_text(const host::OpInfo& op) {
  return op.name + "(" + (op.arg == host::ArgType::None ? "" : host::to_string(op.arg)) + ")";
}

// The operations callable on the type, its own and inherited, most derived first.
std::vector<const host::OpInfo*> all_ops(const host::TypeInfo& t) {
  std::vector<const host::OpInfo*> out;
  // Walks from the type up its chain of bases. An operation is kept when looking up its name from
  // t gives this very entry, so a name redefined in a derived type is listed once, in the form a
  // call reaches.
  for (const host::TypeInfo* k = &t; k; k = k->base)
    for (const host::OpInfo& op : k->ops)
      if (t.find_op(op.name) == &op) out.push_back(&op);
  return out;
}

// A bare pipe would start a new column in a markdown table, so "a|b" is written with a backslash
// before the pipe.
std::string escape_cell(std::string s) {
  std::string out;
  for (char c : s) out += c == '|' ? std::string("\\|") : std::string(1, c);
  return out;
}

}  // namespace

std::string list_types() {
  std::string out;
  for (const host::TypeInfo* t : listed_types()) out += t->name + " (" + summary(*t) + ")\n";
  return out;
}

host::Result<std::string> describe_type(const std::string& name) {
  const host::TypeInfo* t = host::TypeRegistry::instance().find(name);
  // Refuses the same types that listed_types leaves out, so a name is describable exactly when it
  // is listed.
  if (!t || t->kind == host::TypeKind::Record || t->name == "Transform") {
    std::vector<std::string> names;
    for (const host::TypeInfo* k : listed_types()) names.push_back(k->name);
    std::string near = host::nearest_name(name, names);
    return host::fail("no type '" + name + "'" + (near.empty() ? "" : "; did you mean '" + near + "'?") +
                      " (game --list-types lists them)");
  }
  // One instance serves all the fields below and is freed on return.
  std::unique_ptr<host::ObjectBase> fresh = t->factory ? t->factory() : nullptr;
  std::string out = t->name + " (" + summary(*t) + ")\n";
  out += "fields (none is required: a field left out keeps its default):\n";
  const auto fields = t->all_fields();
  if (fields.empty()) out += "  none\n";
  for (const host::FieldInfo* f : fields) {
    out += "  " + f->name + ": " + f->type_name + " = " + default_text(*f, fresh.get());
    if (f->kind == host::FieldKind::Hidden) out += " (hidden)";
    if (!f->description.empty()) out += "  -- " + f->description;
    out += "\n";
  }
  out += "operations:\n";
  const auto ops = all_ops(*t);
  if (ops.empty()) out += "  none\n";
  for (const host::OpInfo* op : ops) out += "  " + op_text(*op) + "\n";
  return out;
}

std::string components_markdown() {
  std::string out =
      "# Component reference\n\n"
      "Generated from the type registry by `game --components-md` (the build target\n"
      "`components_doc` writes this file; a test fails when it is stale). Every type a\n"
      "scene, template or data file can name, with its stored fields and the operations\n"
      "that `--call`, user-interface calls and messages reach. No field is required: a\n"
      "field left out of a file keeps the default shown. Hidden fields are stored but\n"
      "are not meant to be set by hand.\n";
  for (const host::TypeInfo* t : listed_types()) {
    out += "\n## " + t->name + "\n\n" + summary(*t) + "\n";
    // Made anew for each type and destroyed at the end of its turn, so no more than one instance
    // from this loop is alive at a time.
    std::unique_ptr<host::ObjectBase> fresh = t->factory ? t->factory() : nullptr;
    const auto fields = t->all_fields();
    if (!fields.empty()) {
      out += "\n| field | type | default | description |\n| --- | --- | --- | --- |\n";
      for (const host::FieldInfo* f : fields) {
        std::string d = f->description;
        // The mark goes in the description column, without a leading space when there is no
        // description.
        if (f->kind == host::FieldKind::Hidden) d = d.empty() ? "(hidden)" : d + " (hidden)";
        out += "| `" + f->name + "` | " + escape_cell(f->type_name) + " | `" + escape_cell(default_text(*f, fresh.get())) +
               "` | " + escape_cell(d) + " |\n";
      }
    }
    const auto ops = all_ops(*t);
    if (!ops.empty()) {
      out += "\nOperations: ";
      // The separator carries the opening backtick: the first item starts with a backtick alone,
      // later ones with a comma, a space and a backtick.
      for (size_t i = 0; i < ops.size(); ++i) out += (i ? ", `" : "`") + op_text(*ops[i]) + "`";
      out += ".\n";
    }
  }
  return out;
}

}  // namespace apps
