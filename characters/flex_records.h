#pragma once
// The parsed records of a flex file: a node (`flexeventparams`: one facial
// shape's samples) and an event (`flexanimation`: a time span and its nodes).
// The merged record `FlexDataCombine` has the same fields and operations as
// an event; both are written once in `FlexEventRecord`.
//
// A node's first block holds (time, weight) samples. A combo node holds a
// second block of the same length whose values are split points.
#include <span>
#include <string>
#include <vector>

namespace game {

class flexeventparams {
 public:
  std::string name;
  bool typecombo = false;
  std::vector<float> timestamp;               // first block, seconds
  std::vector<float> weightvalue;             // first block
  std::vector<float> timestampnormalizedval;  // second block (combo nodes)
  std::vector<float> weightnormalizedval;     // second block (combo nodes)

  size_t samples() const { return timestamp.size(); }
};

// An event or merged record: a name, a time span and its nodes in file order.
class FlexEventRecord {
 public:
  FlexEventRecord() = default;
  FlexEventRecord(std::string name, float start, float end)
      : FlexEventName(std::move(name)), starttime(start), endtime(end) {}

  std::string FlexEventName;
  float starttime = 0, endtime = 0;
  std::vector<flexeventparams> flexevent;

  // Copies of the nodes; a plain node's copy has empty second-block lists.
  std::vector<flexeventparams> getFlexDataAsList() const;
  int getEventCount() const { return static_cast<int>(flexevent.size()); }
  // By the first node of that name; false or empty when there is none.
  bool getCombostateFromFlexName(const std::string& flexname) const;
  bool isComboFromflexName(const std::string& flexname) const { return getCombostateFromFlexName(flexname); }
  std::vector<float> getTimeStampParamsFromflexName(const std::string& flexname) const;
  std::vector<float> getWeightValueParamsFromflexName(const std::string& flexname) const;
  std::vector<float> getTimeStampNormParamsFromflexName(const std::string& flexname) const;
  std::vector<float> getWeightNormValueParamsFromflexName(const std::string& flexname) const;

  const flexeventparams* node(const std::string& flexname) const;

 protected:
  std::vector<float> list_of(const std::string& flexname, std::vector<float> flexeventparams::*list) const;
  // Appends a node from packed samples: groups of four (time, weight, second
  // time, second value) for a combo node, else pairs. A trailing incomplete
  // group is left out.
  void add_node(const std::string& flexname, bool combo, std::span<const float> packed);
  // Adds the samples to the first node of that name, or appends a new node.
  void append_node(const std::string& flexname, bool combo, std::span<const float> packed);
};

class flexanimation : public FlexEventRecord {
 public:
  using FlexEventRecord::FlexEventRecord;
  void addflexanimparam(const std::string& flexname, bool combo, std::span<const float> packed) {
    add_node(flexname, combo, packed);
  }
  void appendflexanimparam(const std::string& flexname, bool combo, std::span<const float> packed) {
    append_node(flexname, combo, packed);
  }
};

class FlexDataCombine : public FlexEventRecord {
 public:
  using FlexEventRecord::FlexEventRecord;
  void addFlexDataCombinedParam(const std::string& flexname, bool combo, std::span<const float> packed) {
    add_node(flexname, combo, packed);
  }
};

// A flex name; nothing makes one.
class flexdatastring {
 public:
  explicit flexdatastring(std::string name) : flexname(std::move(name)) {}
  std::string flexname;
};

}  // namespace game
