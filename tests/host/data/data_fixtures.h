/*
 * Declares the types that the data tests save and load. Everything gathers the supported kinds of
 * field in one component, Probe records how instances come and go, and Tuning is a data object
 * that counts its load and store hooks. Their fields are registered in the matching .cpp file, so
 * a new member needs a line there before it is stored.
 */
#pragma once
// Shared by the data tests: components with every kind of stored field.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "host/data/asset_store.h"
#include "host/data/data_object.h"
#include "host/data/template.h"
#include "host/scene/world.h"
#include "tests/temp_folder.h"

namespace data_test {

enum class Mode { Idle, Walk, Run };

struct Stats {
  using host_record_tag = void;
  HOST_TYPE(Stats)
 public:
  int hp = 0;
  float speed = 0;
  std::vector<std::string> tags;
  // A reference inside a record, so that links are also tested below the top level of a component
  // and inside lists.
  host::Ref<host::SceneObject> target;
};

// Counts live instances and notes creation steps, to show that failed loads
// leave nothing behind and that creation follows the fields.
class Probe : public host::Component {
  HOST_TYPE(Probe)
 public:
  static inline int live = 0;
  // Not owned, and null means nothing is noted. A test that sets it must reset it before its
  // vector goes away, since later probes would still write there.
  static inline std::vector<std::string>* journal = nullptr;
  // Counted in the constructor and destructor, so an instance dropped before on_create ran is
  // counted correctly too.
  Probe() { ++live; }
  ~Probe() override { --live; }
  int value = 0;
  host::Ref<host::SceneObject> partner;
  // Notes the field values as they are at this moment, for example "create A value=5 partner=B",
  // which shows whether they were filled in before the hook ran.
  void on_create() override {
    if (journal)
      journal->push_back("create " + object().name + " value=" + std::to_string(value) +
                         " partner=" + (partner ? partner->name : std::string("none")));
  }
  void on_start() override {
    if (journal) journal->push_back("start " + object().name);
  }
};

class Tuning : public host::DataObject {
  HOST_TYPE(Tuning)
 public:
  float gravity = 9.81f;
  std::vector<int> levels;
  std::shared_ptr<host::TextAsset> notes;
  int loads = 0;   // not stored
  int stores = 0;  // not stored
  void after_load() { ++loads; }
  void before_store() { ++stores; }
};

class Everything : public host::Component {
  HOST_TYPE(Everything)
 public:
  bool flag = false;
  int count = 0;
  Mode mode = Mode::Idle;
  float speed = 0;
  double precise = 0;
  std::string label;
  host::Vec2 v2;
  host::Vec3 v3;
  host::Vec4 v4;
  host::Quat q;
  host::Color colour;
  host::Mat4 matrix;
  host::Bounds box;
  // Scene objects and components are held through Ref, while the assets below are shared pointers;
  // the two kinds are written differently, as "$ref" and "$asset".
  host::Ref<host::SceneObject> target;
  host::Ref<host::Transform> marker;
  host::Ref<Probe> probe;
  std::shared_ptr<host::TextAsset> text;
  std::shared_ptr<host::Template> tmpl;
  std::shared_ptr<Tuning> tuning;
  std::vector<int> ints;
  std::vector<float> floats;
  std::vector<std::string> names;
  // vector<bool> packs its elements and gives out proxies instead of bool&, so code that handles
  // lists in general needs this case tested.
  std::vector<bool> bits;
  std::vector<host::Ref<host::SceneObject>> targets;
  std::vector<host::Ref<host::Transform>> markers;
  std::vector<std::shared_ptr<host::TextAsset>> texts;
  // The braces set the three floats to zero; without them they would start with indeterminate
  // values.
  std::array<float, 3> triple{};
  std::array<host::Ref<host::SceneObject>, 2> pair;
  Stats stats;
  std::vector<Stats> more;
  int built = 0;    // hidden: stored, not shown
  int scratch = 0;  // private: never stored
};

}  // namespace data_test
