/*
 * Converts option and save records to bytes and back through a binary object graph. One visitor
 * per record class lists its members, and both directions use it: `Encoder` turns each visited
 * member into a type and a value, `Decoder` fetches each by name into a new record. The four
 * functions at the end pair a class name with its visitor. Failures surface as `bg::Error`, and no
 * partial list is returned.
 */
#include "game_flow/save_format.h"

#include <string>
#include <unordered_map>

#include "host/io/binary_graph.h"

namespace game {

namespace bg = host::binary_graph;

namespace {

// Members in file order. F is called as f(name, member) for each.
template <class S, class F>
void each_member(S& s, F&& f) {
  // The quoted string is the member's identity in the file: it is written into the class
  // description and used for the lookup on reading. Changing it cuts the member off from files
  // written under the former name, while renaming the C++ field alone changes nothing in the file.
  f("ButtonlessTrigger", s.ButtonlessTrigger);
  f("TriggerDuration", s.TriggerDuration);
  f("Precision", s.Precision);
  f("musicVolume", s.musicVolume);
  f("soundfxVolume", s.soundfxVolume);
  f("ShowSubtitles", s.ShowSubtitles);
  f("HelpfullHints", s.HelpfullHints);
}

// `S` is deduced as const when encoding and as non-const when decoding, so one list serves both. A
// member of a new type needs a `type` and a `value` overload in `Encoder` and a `get` overload in
// `Decoder`; if it makes graph objects, `ObjectCount` has to know it too.
template <class S, class F>
void each_save_member(S& s, F&& f) {
  f("ButtonlessTrigger", s.ButtonlessTrigger);
  f("Precision", s.Precision);
  f("musicVolume", s.musicVolume);
  f("soundfxVolume", s.soundfxVolume);
  f("ShowSubtitles", s.ShowSubtitles);
  f("HelpfullHints", s.HelpfullHints);
  f("playersavedlevel", s.playersavedlevel);
  f("restoreplayertransform", s.restoreplayertransform);
  f("restoreplayerinventory", s.restoreplayerinventory);
  f("restoreplayerweaponstoremodule", s.restoreplayerweaponstoremodule);
  f("playerweaponstoremodulename", s.playerweaponstoremodulename);
  // Each PWSM_ member has a counterpart without the prefix further down, such as `PWSM_hasPistol`
  // and `hasPistol`. They are separate values, kept apart in the file by name alone.
  f("PWSM_hasPistol", s.PWSM_hasPistol);
  f("PWSM_pistol_ammo_clip", s.PWSM_pistol_ammo_clip);
  f("PWSM_pistol_ammo", s.PWSM_pistol_ammo);
  f("PWSM_hasCsk", s.PWSM_hasCsk);
  f("PWSM_hasM4", s.PWSM_hasM4);
  f("PWSM_M4_ammo_clip", s.PWSM_M4_ammo_clip);
  f("PWSM_M4_ammo", s.PWSM_M4_ammo);
  f("PWSM_hasRZ4", s.PWSM_hasRZ4);
  f("PWSM_RZ4_ammo_clip", s.PWSM_RZ4_ammo_clip);
  f("PWSM_RZ4_ammo", s.PWSM_RZ4_ammo);
  f("PWSM_hasMAC10", s.PWSM_hasMAC10);
  f("PWSM_MAC10_ammo_clip", s.PWSM_MAC10_ammo_clip);
  f("PWSM_MAC10_ammo", s.PWSM_MAC10_ammo);
  f("PWSM_hasSHOTGUN", s.PWSM_hasSHOTGUN);
  f("PWSM_SHOTGUN_ammo_clip", s.PWSM_SHOTGUN_ammo_clip);
  f("PWSM_SHOTGUN_ammo", s.PWSM_SHOTGUN_ammo);
  f("PWSM_hasWedge", s.PWSM_hasWedge);
  f("PWSM_hasBriefingfolder", s.PWSM_hasBriefingfolder);
  f("PWSM_isUnarmed", s.PWSM_isUnarmed);
  f("PWSM_activeweap", s.PWSM_activeweap);
  f("playerpos", s.playerpos);
  f("playerangles", s.playerangles);
  f("hasPistol", s.hasPistol);
  f("pistol_ammo_clip", s.pistol_ammo_clip);
  f("pistol_ammo", s.pistol_ammo);
  f("hasCsk", s.hasCsk);
  f("hasM4", s.hasM4);
  f("M4_ammo_clip", s.M4_ammo_clip);
  f("M4_ammo", s.M4_ammo);
  f("hasRZ4", s.hasRZ4);
  f("RZ4_ammo_clip", s.RZ4_ammo_clip);
  f("RZ4_ammo", s.RZ4_ammo);
  f("hasMAC10", s.hasMAC10);
  f("MAC10_ammo_clip", s.MAC10_ammo_clip);
  f("MAC10_ammo", s.MAC10_ammo);
  f("hasSHOTGUN", s.hasSHOTGUN);
  f("SHOTGUN_ammo_clip", s.SHOTGUN_ammo_clip);
  f("SHOTGUN_ammo", s.SHOTGUN_ammo);
  f("hasWedge", s.hasWedge);
  f("hasBriefingfolder", s.hasBriefingfolder);
  f("isUnarmed", s.isUnarmed);
  f("playerhealth", s.playerhealth);
  f("playerarmor", s.playerarmor);
  f("Objectivetemp1", s.Objectivetemp1);
  f("Objectivetemp2", s.Objectivetemp2);
  f("Objectivetemp3", s.Objectivetemp3);
  f("Obj1color", s.Obj1color);
  f("Obj2color", s.Obj2color);
  f("Obj3color", s.Obj3color);
  f("Obj1Complete", s.Obj1Complete);
  f("Obj2Complete", s.Obj2Complete);
  f("Obj3Complete", s.Obj3Complete);
  f("activeweap", s.activeweap);
  f("briefingfoldercanvasvisible", s.briefingfoldercanvasvisible);
  f("restorenavpathnode", s.restorenavpathnode);
  f("navpathmanname", s.navpathmanname);
  f("nodetorestore", s.nodetorestore);
  f("restorenpctransform", s.restorenpctransform);
  f("enemynpcname", s.enemynpcname);
  f("npcpos", s.npcpos);
  f("npcangles", s.npcangles);
  f("npchealth", s.npchealth);
  f("hasnavpath", s.hasnavpath);
  // Several names from here on differ from earlier ones by a final "s", as `restorenavpathnodes`
  // does from `restorenavpathnode`. They are distinct members, so a slip of one letter addresses
  // the other one.
  f("playerweaponstoremodulenames", s.playerweaponstoremodulenames);
  f("restorenavpathnodes", s.restorenavpathnodes);
  f("navpathmannames", s.navpathmannames);
  f("nodestorestore", s.nodestorestore);
  f("restorenpctransforms", s.restorenpctransforms);
  f("enemynpcnames", s.enemynpcnames);
  f("npcspos", s.npcspos);
  f("npcsangles", s.npcsangles);
  f("npcshealth", s.npcshealth);
  f("hasnavpaths", s.hasnavpaths);
  f("restoredoortransforms", s.restoredoortransforms);
  f("doorsnames", s.doorsnames);
  f("doorspos", s.doorspos);
  f("doorsangles", s.doorsangles);
  f("doorslocked", s.doorslocked);
  f("DOORS_STATE", s.DOORS_STATE);
  f("restorephysicslighttransforms", s.restorephysicslighttransforms);
  f("physlightnames", s.physlightnames);
  f("physlightspos", s.physlightspos);
  f("physlightsangles", s.physlightsangles);
  f("physlightsalive", s.physlightsalive);
  f("physlighthealth", s.physlighthealth);
  f("physlightactiveandon", s.physlightactiveandon);
  f("maptitle", s.maptitle);
}

// Joins class and library as "SerializableVector3, " followed by the library name. This form names
// list elements; class descriptions carry the library as an id instead.
std::string qualified(std::string_view class_name) { return std::string(class_name) + ", " + std::string(kRecordLibrary); }

// The order x, y, z has to match the order in which `Encoder::value` passes the components,
// because values are paired with members by position. The colour class follows the same rule with
// r, g, b, a.
bg::ClassInfo vector3_class(int32_t lib) {
  auto f = bg::TypeSpec::of(bg::PrimitiveType::Single);
  return {"SerializableVector3", lib, {{"x", f}, {"y", f}, {"z", f}}};
}
bg::ClassInfo color_class(int32_t lib) {
  auto f = bg::TypeSpec::of(bg::PrimitiveType::Single);
  return {"SerializableColor", lib, {{"r", f}, {"g", f}, {"b", f}, {"a", f}}};
}

// Fillers for the list slots past the last item. They ignore the graph because a plain value needs
// no object of its own, unlike the vector filler further down.
bg::Value default_bool(bg::Graph&) { return bg::Value::boolean(false); }
bg::Value default_int(bg::Graph&) { return bg::Value::int32(0); }

// Graph objects a record makes, strings aside.
struct ObjectCount {
  // Starts at one for the record itself.
  size_t n = 1;
  template <class T>
  void operator()(const char*, const T&) {}
  void operator()(const char*, const SerializableVector3&) { n += 1; }
  void operator()(const char*, const SerializableColor&) { n += 1; }
  // A list adds two objects however long it is, since bool and int elements are plain values and
  // strings are left out of the count.
  template <class T>
  void operator()(const char*, const std::vector<T>&) { n += 2; }
  // Here elements are objects too, and so are the fillers of unused slots, hence capacity and not
  // size. If five vectors get a capacity of 8, the member adds 2 + 8 = 10.
  void operator()(const char*, const std::vector<SerializableVector3>& v) { n += 2 + bg::list_capacity(v.size()); }
};
size_t objects_of(const Game&) { return 1; }
size_t objects_of(const GameSave& s) {
  ObjectCount count;
  each_save_member(s, count);
  return count.n;
}

// Builds one graph for one file. The graph is never cleared, so a second `write` on the same
// encoder would still carry the first call's objects; the callers make a new encoder each time.
class Encoder {
 public:
  Encoder()
      : lib_(graph_.add_library(std::string(kRecordLibrary))),
        vector3_(graph_.add_class(vector3_class(lib_))),
        color_(graph_.add_class(color_class(lib_))) {}

  bg::Graph& graph() { return graph_; }

  // Type of each kind of member.
  bg::TypeSpec type(const bool&) { return bg::TypeSpec::of(bg::PrimitiveType::Boolean); }
  bg::TypeSpec type(const int&) { return bg::TypeSpec::of(bg::PrimitiveType::Int32); }
  bg::TypeSpec type(const float&) { return bg::TypeSpec::of(bg::PrimitiveType::Single); }
  bg::TypeSpec type(const std::string&) { return bg::TypeSpec::string(); }
  // Has the same file type as a plain string; an unset optional differs by its null value alone.
  bg::TypeSpec type(const std::optional<std::string>&) { return bg::TypeSpec::string(); }
  bg::TypeSpec type(const SerializableVector3&) { return bg::TypeSpec::user_class("SerializableVector3", lib_); }
  bg::TypeSpec type(const SerializableColor&) { return bg::TypeSpec::user_class("SerializableColor", lib_); }
  bg::TypeSpec type(const std::vector<bool>&) { return list_type(bg::system_type_name("System.Boolean")); }
  bg::TypeSpec type(const std::vector<int>&) { return list_type(bg::system_type_name("System.Int32")); }
  bg::TypeSpec type(const std::vector<std::string>&) { return list_type(bg::system_type_name("System.String")); }
  bg::TypeSpec type(const std::vector<SerializableVector3>&) { return list_type(qualified("SerializableVector3")); }

  // Value of each kind of member.
  bg::Value value(bool v) { return bg::Value::boolean(v); }
  bg::Value value(int v) { return bg::Value::int32(v); }
  bg::Value value(float v) { return bg::Value::single(v); }
  bg::Value value(const std::string& v) {
    // Equal strings are written once and referenced after.
    auto [it, fresh] = strings_.try_emplace(v);
    // A fresh entry holds a default value until the string is added to the graph. The table lives
    // as long as the encoder, so sharing works across all records of the file.
    if (fresh) it->second = graph_.add_string(v);
    return it->second;
  }
  // Unset is written as null and not as an empty string, which lets the decoder restore the
  // difference.
  bg::Value value(const std::optional<std::string>& v) { return v ? value(*v) : bg::Value(); }
  bg::Value value(const SerializableVector3& v) {
    return graph_.add_class_object(vector3_, {bg::Value::single(v.x), bg::Value::single(v.y), bg::Value::single(v.z)}, true);
  }
  bg::Value value(const SerializableColor& v) {
    return graph_.add_class_object(
        color_, {bg::Value::single(v.r), bg::Value::single(v.g), bg::Value::single(v.b), bg::Value::single(v.a)}, true);
  }
  bg::Value value(const std::vector<bool>& v) {
    std::vector<bg::Value> items;
    for (bool b : v) items.push_back(value(b));
    return bg::add_list(graph_, bg::system_type_name("System.Boolean"), type(false), std::move(items), default_bool);
  }
  bg::Value value(const std::vector<int>& v) {
    std::vector<bg::Value> items;
    for (int i : v) items.push_back(value(i));
    return bg::add_list(graph_, bg::system_type_name("System.Int32"), type(0), std::move(items), default_int);
  }
  bg::Value value(const std::vector<std::string>& v) {
    std::vector<bg::Value> items;
    for (const std::string& s : v) items.push_back(value(s));
    return bg::add_list(graph_, bg::system_type_name("System.String"), bg::TypeSpec::string(), std::move(items), nullptr);
  }
  bg::Value value(const std::vector<SerializableVector3>& v) {
    std::vector<bg::Value> items;
    for (const SerializableVector3& e : v) items.push_back(value(e));
    // Each call of the filler adds another zero vector object, so unused slots do not share one.
    return bg::add_list(graph_, qualified("SerializableVector3"), type(SerializableVector3{}), std::move(items),
                        [this](bg::Graph&) { return value(SerializableVector3{}); });
  }

  // A record of class `name` with the members that `each` visits.
  template <class R, class Each>
  bg::Value record(const char* name, const R& r, Each each) {
    // Types and values are collected in the same visit, which keeps the two arrays parallel.
    // Nested objects enter the graph during that visit, before the record that refers to them.
    std::vector<bg::Member> members;
    std::vector<bg::Value> values;
    each(r, [&](const char* n, const auto& m) {
      members.push_back({n, type(m)});
      values.push_back(value(m));
    });
    const uint32_t cls = graph_.add_class({name, lib_, std::move(members)});
    return graph_.add_class_object(cls, std::move(values));
  }

  template <class R, class Each>
  std::vector<uint8_t> write(const char* name, const std::vector<std::shared_ptr<R>>& records, Each each) {
    // Two for the outer list, plus each record's own count. Strings are not included, so the graph
    // can still grow beyond the reservation. A null record adds nothing here and is rejected in
    // the loop below.
    size_t objects = 2;
    for (const auto& r : records) objects += r ? objects_of(*r) : 0;
    graph_.objects.reserve(objects);
    std::vector<bg::Value> items;
    for (size_t i = 0; i < records.size(); ++i) {
      if (!records[i]) throw bg::Error(std::string("record ") + std::to_string(i) + " of the list is null");
      items.push_back(record(name, *records[i], each));
    }
    bg::Value root = bg::add_list(graph_, qualified(name), bg::TypeSpec::user_class(name, lib_), std::move(items), nullptr);
    // The outer list is the root, from which `Decoder::read` starts.
    graph_.root = root.index();
    return bg::write(graph_);
  }

 private:
  bg::TypeSpec list_type(const std::string& element) { return bg::TypeSpec::system_class(bg::list_class_name(element)); }

  bg::Graph graph_;
  // Declared after `graph_` and before the class indices on purpose: members are initialised in
  // declaration order, the library is added to the graph, and both class descriptions need its id.
  int32_t lib_;
  uint32_t vector3_, color_;
  std::unordered_map<std::string, bg::Value> strings_;
};

// Reads records out of a parsed graph. The overload of `get` is picked by the C++ member's type,
// so the record's declaration decides what kind of value is demanded from the file.
class Decoder {
 public:
  explicit Decoder(const bg::Graph& g) : d_(g) {}
  bg::Decoder& d() { return d_; }

  void get(bg::Value v, bool& out) { out = v.as_bool(); }
  void get(bg::Value v, int& out) { out = v.as_int32(); }
  void get(bg::Value v, float& out) { out = v.as_single(); }
  // A null where a string belongs reads as the empty string.
  void get(bg::Value v, std::string& out) { out = d_.string(v).value_or(std::string()); }
  // Keeps null apart from an empty string, unlike the plain string overload.
  void get(bg::Value v, std::optional<std::string>& out) { out = d_.string(v); }
  void get(bg::Value v, SerializableVector3& out) {
    const bg::Object& o = d_.class_object(v, "SerializableVector3");
    // Components are fetched by name, so their order in the file does not matter.
    out = {d_.member(o, "x").as_single(), d_.member(o, "y").as_single(), d_.member(o, "z").as_single()};
  }
  void get(bg::Value v, SerializableColor& out) {
    const bg::Object& o = d_.class_object(v, "SerializableColor");
    out = {d_.member(o, "r").as_single(), d_.member(o, "g").as_single(), d_.member(o, "b").as_single(),
           d_.member(o, "a").as_single()};
  }
  void get(bg::Value v, std::vector<bool>& out) { list(v, "System.Boolean", out); }
  void get(bg::Value v, std::vector<int>& out) { list(v, "System.Int32", out); }
  void get(bg::Value v, std::vector<std::string>& out) { list(v, "System.String", out); }
  void get(bg::Value v, std::vector<SerializableVector3>& out) { list(v, "SerializableVector3", out); }

  template <class R, class Each>
  std::vector<std::shared_ptr<R>> read(const char* name, Each each) {
    std::vector<std::shared_ptr<R>> out;
    std::span<const bg::Value> items = d_.list(d_.root(), name);
    for (size_t i = 0; i < items.size(); ++i) {
      const std::string where = "record " + std::to_string(i) + " of the list";
      // Thrown outside the `try`, so the position is not put in front twice.
      if (items[i].is_null()) throw bg::Error(where + " is null");
      try {
        const bg::Object& o = d_.class_object(items[i], name);
        auto r = std::make_shared<R>();
        size_t slot = 0;  // members are usually in file order: look there first
        each(*r, [&](const char* n, auto& m) {
          try {
            get(d_.member(o, n, slot++), m);
          } catch (const bg::Error& e) {
            // Errors gain context on the way out. A failure in `musicVolume` of the third save
            // reads "record 2 of the list: GameSave.musicVolume: " and then the cause; the index
            // counts from 0.
            throw bg::Error(std::string(name) + "." + n + ": " + e.what());
          }
        });
        // Reached after all members were read, so a half-filled record never enters the result.
        out.push_back(std::move(r));
      } catch (const bg::Error& e) {
        throw bg::Error(where + ": " + e.what());
      }
    }
    return out;
  }

 private:
  template <class T>
  void list(bg::Value v, std::string_view element, std::vector<T>& out) {
    // Drops whatever the record's constructor put there, so the file's items are not appended to
    // defaults.
    out.clear();
    for (bg::Value e : d_.list(v, element)) {
      // Decoded into a local first, because `std::vector<bool>` has no real `bool&` to hand to
      // `get`.
      T t{};
      get(e, t);
      out.push_back(std::move(t));
    }
  }

  bg::Decoder d_;
};

}  // namespace

std::vector<uint8_t> write_options(const std::vector<std::shared_ptr<Game>>& records) {
  Encoder e;
  // The lambda is needed because the visitor is a template, which cannot be passed as an argument
  // by name alone.
  return e.write("Game", records, [](const Game& g, auto&& f) { each_member(g, f); });
}

std::vector<uint8_t> write_saves(const std::vector<std::shared_ptr<GameSave>>& records) {
  Encoder e;
  return e.write("GameSave", records, [](const GameSave& s, auto&& f) { each_save_member(s, f); });
}

std::vector<std::shared_ptr<Game>> read_options(std::span<const uint8_t> bytes) {
  // Declared before the decoder, so the graph outlives the decoder built on it. The records
  // returned own their data and need neither.
  const bg::Graph g = bg::read(bytes);
  Decoder d(g);
  return d.read<Game>("Game", [](Game& r, auto&& f) { each_member(r, f); });
}

// The class name is passed on to the list and record lookups, so it has to be the one
// `write_saves` uses.
std::vector<std::shared_ptr<GameSave>> read_saves(std::span<const uint8_t> bytes) {
  const bg::Graph g = bg::read(bytes);
  Decoder d(g);
  return d.read<GameSave>("GameSave", [](GameSave& r, auto&& f) { each_save_member(r, f); });
}

}  // namespace game
