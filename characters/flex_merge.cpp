// The merge of a flex file's events into one, and the name remap applied
// when files are written.
#include <array>
#include <optional>
#include <unordered_map>

#include "characters/flex_anim_loader.h"

namespace game {

namespace {

// One rename: `source` is the node name as the records hold it, `written` the name put into the
// file text.
struct Remap {
  const char* source;
  const char* written;
};

// The first row whose source matches wins, so the second rows of jaw_drop,
// corner_puller, mouth_drop, puckerer and lid_raiser never apply.
constexpr std::array<Remap, 38> kRemap{{
    {"blank", "blank"},
    {"lowerer", "brow_lowerer"},
    {"brow_raiser", "brow_raiser"},
    {"cheek_raiser", "cheek_raiser"},
    {"chin_raiser", "chin_raiser"},
    {"corner_depressor", "frown"},
    {"inner_raiser", "inner_brow_raiser"},
    {"jaw_clencher", "jaw_clencher"},
    {"jaw_drop", "jaw_dropped"},
    {"jaw_drop", "jaw_dropped_extreme"},
    {"bite", "lip_bite"},
    {"corner_puller", "lip_corner_puller"},
    {"corner_puller", "lip_corner_puller_extreme"},
    {"funneler", "lip_funneler"},
    {"presser", "lip_presser"},
    {"puckerer", "lip_puckerer"},
    {"lip_raiser", "lip_raiser"},
    {"stretcher", "lip_stretcher"},
    {"part", "lips_part"},
    {"lid_droop", "lower_lid_lowerer"},
    {"lid_raiser", "lower_lid_raiser"},
    {"lower_lip", "lower_lip_down"},
    {"mouth_closed", "mouth_closed"},
    {"mouth_drop", "mouth_stretch"},
    {"mouth_drop", "mouth_stretch_extreme"},
    {"wrinkler", "nose_wrinkler"},
    {"dilator", "nostril_dialator"},
    {"open_mouth_smile", "open_mouth_smile"},
    {"outer_raiser", "outer_brow_raiser"},
    {"puckerer", "pucker_lips_closed"},
    {"reference", "reference"},
    {"reference2", "reference2"},
    {"sneer_left", "sneer_left"},
    {"sneer_right", "sneer_right"},
    {"half_closed", "upper_eyelids_half_closed"},
    {"upper_lid_lowerer", "upper_lid_lowerer"},
    {"lid_raiser", "upper_lid_raiser"},
    {"tightener", "lip_stretcher"},
}};

}  // namespace

// Fills two parallel lists in which entry i of one belongs to entry i of the other. They hold
// every row, also those that replacestr never reaches. Clearing first keeps a repeated call from
// doubling them.
void flexAnimLoader::fill_remap_tables() {
  flexnamestoreplace.clear();
  flexnamestoreplacewith.clear();
  for (const Remap& r : kRemap) {
    flexnamestoreplace.emplace_back(r.source);
    flexnamestoreplacewith.emplace_back(r.written);
  }
}

// Compares the whole name, so "jaw_drop" becomes "jaw_dropped" and a name outside the table comes
// back unchanged. Each written name is either no source or maps to itself, so applying this twice
// gives the same result as once.
std::string flexAnimLoader::replacestr(const std::string& name) {
  for (const Remap& r : kRemap)
    if (name == r.source) return r.written;
  return name;
}

// Builds one FlexDataCombine per unique flex name, holding that name's samples from all events in
// event order, and appends it to flexdatafinallist. The list is not cleared here, so a second call
// adds the records again.
void flexAnimLoader::getFlexDataForEachEventFromName() {
  if (flexanimationevents.empty() || uniqueflexnamesSTR.empty()) return;

  std::string merged_name;
  for (const flexanimation& e : flexanimationevents) merged_name += e.FlexEventName;
  // Each merged record carries the full joined event name, so the cost is its length times the
  // number of flex names: three events with 10-byte names and 40 flex names need 30 * 40 = 1200
  // bytes. Over the limit, loaderror is set and no record is added.
  if (merged_name.size() > 0 && merged_name.size() * uniqueflexnamesSTR.size() > kMaxMergedNames) {
    loaderror = "the merge of " + std::to_string(flexanimationevents.size()) + " events and " +
                std::to_string(uniqueflexnamesSTR.size()) + " flex names would carry more than " +
                std::to_string(kMaxMergedNames) + " bytes of event names";
    return;
  }

  // Where each name occurs, in event and node order.
  struct At {
    const flexanimation* event;
    const flexeventparams* node;
  };
  // Indexes all nodes in one pass, so the events are not searched again for each name. The entries
  // point into flexanimationevents, which must not change until the loop below is done.
  std::unordered_map<std::string, std::vector<At>> where;
  for (const flexanimation& e : flexanimationevents)
    for (const flexeventparams& p : e.flexevent) where[p.name].push_back({&e, &p});

  // Set once, from the first event holding the first name that occurs at all, and then shared by
  // the records that follow; until then a record gets 0.
  std::optional<float> start;
  // The end is the last event's, whichever events hold the name.
  const float end = flexanimationevents.back().endtime;
  for (const std::string& name : uniqueflexnamesSTR) {
    const std::vector<At>& at = where[name];
    size_t total = 0;
    for (const At& a : at) {
      total += a.node->samples();
      if (!start) start = a.event->starttime;
    }
    // A name that is combo in any event stays combo; its plain occurrences
    // get split points of 0.5 at their own times, as a missing second block
    // does when read.
    bool combo = false;
    for (const At& a : at) combo = combo || a.node->typecombo;
    std::vector<float> t(total), w(total), t2(total), w2(total);
    size_t pos = 0;
    bool first = true;
    for (const At& a : at) {
      const flexeventparams& p = *a.node;
      // Decides whether sample times move by their event's start. The name's first occurrence and
      // events with a single node keep their times; other occurrences are shifted. In a two-node
      // event starting at 2.0, a sample at 0.5 becomes 2.5, but stays 0.5 if it is the name's
      // first occurrence.
      const float offset = first || a.event->flexevent.size() < 2 ? 0.0f : a.event->starttime;
      // The second block is used only if both its lists match the first block's length, which also
      // keeps the indexing below in range.
      const bool own_split = p.typecombo && p.timestampnormalizedval.size() == p.samples() &&
                             p.weightnormalizedval.size() == p.samples();
      for (size_t i = 0; i < p.samples(); ++i) {
        t[pos + i] = offset + p.timestamp[i];
        // Relies on weightvalue being as long as timestamp; add_node and append_node keep them so
        // by pushing to both together.
        w[pos + i] = p.weightvalue[i];
        t2[pos + i] = offset + (own_split ? p.timestampnormalizedval[i] : p.timestamp[i]);
        w2[pos + i] = own_split ? p.weightnormalizedval[i] : 0.5f;
      }
      pos += p.samples();
      first = false;
    }
    // Interleaves the lists into the grouping add_node expects: two combo samples give eight
    // floats (t, w, t2, w2 twice), two plain ones give four.
    std::vector<float> packed;
    packed.reserve(total * (combo ? 4 : 2));
    for (size_t i = 0; i < total; ++i) {
      packed.push_back(t[i]);
      packed.push_back(w[i]);
      if (combo) {
        packed.push_back(t2[i]);
        packed.push_back(w2[i]);
      }
    }
    // The member keeps the last record after the loop, and getFinalFlexDataAsString takes its
    // event line from it.
    flexdatafinal = FlexDataCombine(merged_name, start.value_or(0.0f), end);
    flexdatafinal.addFlexDataCombinedParam(name, combo, packed);
    flexdatafinallist.push_back(flexdatafinal);
  }
}

// Writes all merged records as the nodes of a single event. With no records the channel is opened
// and closed with nothing inside.
std::string flexAnimLoader::getFinalFlexDataAsString() const {
  const flex::Layout lay = layout();
  std::string out;
  lay.channel_header(out, Channelname);
  if (flexdatafinallist.empty()) {
    lay.channel_close(out);
    return out;
  }
  lay.event_header(out, flexdatafinal.FlexEventName, flexdatafinal.starttime, flexdatafinal.endtime);
  for (const FlexDataCombine& r : flexdatafinallist)
    for (const flexeventparams& p : r.flexevent) {
      if (log) {
        log("FlexNode Name: " + p.name);
        log(std::string("isCombo: ") + (p.typecombo ? "True" : "False"));
      }
      // The rename touches only the text; the record, like the log line above, keeps the source
      // name.
      lay.node(out, replacestr(p.name), p);
    }
  lay.event_closings(out);
  lay.channel_close(out);
  return out;
}

}  // namespace game
