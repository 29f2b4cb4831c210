/*
 * Stores a flex event's nodes and answers lookups by flex name. Packed floats enter through
 * add_node or append_node, which both unpack them with fill; the getters go through node and so
 * see only the first node of a name. The lists of a block must stay equally long, since readers
 * index them together.
 */
#include "characters/flex_records.h"

namespace game {

namespace {

// Appends to the lists without clearing them. Only whole groups are taken: seven floats give one
// combo sample and drop three, or give three plain samples and drop one.
void fill(flexeventparams& p, bool combo, std::span<const float> packed) {
  const size_t group = combo ? 4 : 2;
  for (size_t i = 0; i + group <= packed.size(); i += group) {
    p.timestamp.push_back(packed[i]);
    p.weightvalue.push_back(packed[i + 1]);
    if (combo) {
      p.timestampnormalizedval.push_back(packed[i + 2]);
      p.weightnormalizedval.push_back(packed[i + 3]);
    }
  }
}

}  // namespace

// The pointer refers into flexevent and is valid only until that vector changes.
const flexeventparams* FlexEventRecord::node(const std::string& flexname) const {
  for (const flexeventparams& p : flexevent)
    if (p.name == flexname) return &p;
  return nullptr;
}

std::vector<flexeventparams> FlexEventRecord::getFlexDataAsList() const {
  std::vector<flexeventparams> out;
  out.reserve(flexevent.size());
  for (const flexeventparams& p : flexevent) {
    flexeventparams c;
    c.name = p.name;
    c.typecombo = p.typecombo;
    c.timestamp = p.timestamp;
    c.weightvalue = p.weightvalue;
    if (p.typecombo) {
      c.timestampnormalizedval = p.timestampnormalizedval;
      c.weightnormalizedval = p.weightnormalizedval;
    }
    out.push_back(std::move(c));
  }
  return out;
}

// Shared body of the four list getters; the member pointer picks the list. It returns a copy, and
// an unknown name looks the same as a node with no samples.
std::vector<float> FlexEventRecord::list_of(const std::string& flexname, std::vector<float> flexeventparams::*list) const {
  const flexeventparams* p = node(flexname);
  return p ? p->*list : std::vector<float>{};
}

bool FlexEventRecord::getCombostateFromFlexName(const std::string& flexname) const {
  const flexeventparams* p = node(flexname);
  return p && p->typecombo;
}

std::vector<float> FlexEventRecord::getTimeStampParamsFromflexName(const std::string& flexname) const {
  return list_of(flexname, &flexeventparams::timestamp);
}

std::vector<float> FlexEventRecord::getWeightValueParamsFromflexName(const std::string& flexname) const {
  return list_of(flexname, &flexeventparams::weightvalue);
}

std::vector<float> FlexEventRecord::getTimeStampNormParamsFromflexName(const std::string& flexname) const {
  return list_of(flexname, &flexeventparams::timestampnormalizedval);
}

std::vector<float> FlexEventRecord::getWeightNormValueParamsFromflexName(const std::string& flexname) const {
  return list_of(flexname, &flexeventparams::weightnormalizedval);
}

// Does not check for the name, so a duplicate is stored but stays hidden from the lookups by name.
void FlexEventRecord::add_node(const std::string& flexname, bool combo, std::span<const float> packed) {
  flexeventparams p;
  p.name = flexname;
  p.typecombo = combo;
  fill(p, combo, packed);
  flexevent.push_back(std::move(p));
}

void FlexEventRecord::append_node(const std::string& flexname, bool combo, std::span<const float> packed) {
  for (flexeventparams& p : flexevent)
    if (p.name == flexname) {
      // `combo` only says how the samples are grouped; an existing node keeps its own typecombo.
      fill(p, combo, packed);
      // Keep the node's blocks parallel whatever grouping the samples came in.
      if (!p.typecombo) {
        p.timestampnormalizedval.clear();
        p.weightnormalizedval.clear();
      }
      // Fills up the second block when pairs were added to a combo node. With two old samples and
      // two new pairs, the first block has four entries and the second two, so i runs over 2 and
      // 3, taking the sample's own time and a split of 0.5.
      for (size_t i = p.timestampnormalizedval.size(); p.typecombo && i < p.timestamp.size(); ++i) {
        p.timestampnormalizedval.push_back(p.timestamp[i]);
        p.weightnormalizedval.push_back(0.5f);
      }
      return;
    }
  add_node(flexname, combo, packed);
}

}  // namespace game
