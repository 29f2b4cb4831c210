/*
 * Turns the listed flex files into records of animation curves and answers questions about them by
 * list index. on_start or a flag polled in on_frame leads to LoadFlexFiles, which runs build_file
 * for each name and then adds the gesture rows. build_file works in the members curve, curvenames
 * and curveiscombo and appends a copy of them to AnimCurveList. The queries turn an index into a
 * file name through flexfilenames and then search by that name, so replacing flexfilenames changes
 * what an index means while the records stay.
 */
#include "characters/flexeditor.h"

#include "characters/flex_scene_player.h"
#include "characters/speech_behavior.h"
#include "host/core/strings.h"

namespace game {

namespace {

constexpr std::string_view kPuckerer = "lip_puckerer";
constexpr std::string_view kPuckerClosed = "pucker_lips_closed";

// The curve names of an event's nodes: a combo lip_puckerer is followed by
// the curve it is split into.
std::vector<std::string> curve_names(const std::vector<flexeventparams>& nodes) {
  std::vector<std::string> names;
  for (const flexeventparams& p : nodes) {
    names.push_back(p.name);
    // The extra name sits right after its source, so build_file can write the split-off curve at l
    // + 1. Nodes "a", combo lip_puckerer, "b" give four names, with pucker_lips_closed third.
    if (p.typecombo && p.name == kPuckerer) names.emplace_back(kPuckerClosed);
  }
  return names;
}

template <class T>
T entry(const std::vector<T>& list, size_t i) {
  // Stands in for a missing entry with an empty string, 0 or false. Returning by value also suits
  // vector<bool>, whose elements are not plain bools in memory.
  return i < list.size() ? list[i] : T{};
}

}  // namespace

flexeditor::flexeditor() : _myAnimatorState(host::string_hash("speech")) {}

void flexeditor::initialize_weightvars() {
  // With 62 weights this clears indices 38 to 61 and leaves 0 to 37 alone. The subtraction is
  // unsigned, so the array must keep at least 24 elements.
  for (size_t i = weightvars.size() - 24; i < weightvars.size(); ++i) weightvars[i] = 0;
}

void flexeditor::on_start() {
  initialize_weightvars();
  if (dropdownselector) {
    // LoadFileList adds to the dropdown, so options set beforehand are removed first.
    dropdownselector->clear_options();
    LoadFileList();
  }
  if (loadflexfiles) {
    LoadFlexFiles();
    // Cleared here so that the first on_frame does not build the library a second time.
    loadflexfiles = false;
  }
}

// Each flag is a one-shot command, reset once it has been carried out. Loading comes first, so a
// load and a showcurves set in the same frame work together.
void flexeditor::on_frame() {
  if (loadflexfiles) {
    LoadFlexFiles();
    loadflexfiles = false;
  }
  if (combine) {
    combineFlexFileCurvesToOneEvent("reportfindingstodorvak");
    combine = false;
  }
  // While no record exists the flag stays set, so the request waits for the first file that loads.
  // An index without a record empties the shown lists.
  if (showcurves && !AnimCurveList.empty()) {
    flexcurves = getCurveArrayFromListIndex(curvelistindextoshow);
    flexcurvenames = getFlexNamesArrayFromListIndex(curvelistindextoshow);
    showcurves = false;
  }
  if (testflexanim) {
    if (flexsceneplayerscript) {
      flexsceneplayerscript->eventtriggered = true;
      flexsceneplayerscript->shouldwait = true;
    } else {
      log().error("flexeditor: testflexanim needs flexsceneplayerscript", name());
    }
    // Reset in both cases, so a missing sequencer is logged once per request and not at each
    // frame.
    testflexanim = false;
  }
}

// Builds the curves for all listed files, then turns the parallel gesture lists into
// GestureSequenceArray rows. With no file names it returns before the gesture rows are touched.
void flexeditor::LoadFlexFiles() {
  if (flexfilenames.empty()) return;
  int loaded = 0;
  for (const std::string& f : flexfilenames) {
    const size_t before = AnimCurveList.size();
    build_file(f);
    // build_file returns nothing, so success shows in the record list having grown; the comparison
    // adds 1 or 0.
    loaded += AnimCurveList.size() > before;
  }
  const size_t rows = gesturesequenceevent.size();
  for (size_t r = 0; r < rows; ++r) {
    // A short list does not drop the row: if gesturesequenceendtime has 2 entries, row 2 is still
    // added, with end time 0.
    if (r >= gesturechannelnames.size() || r >= gestureparams.size() || r >= gesturesequencestarttime.size() ||
        r >= gesturesequenceendtime.size() || r >= fixedlength.size() || r >= playoverscript.size())
      log().warning("flexeditor: gesture row " + std::to_string(r) +
                        " is missing entries in the other gesture lists; they count as empty or 0",
                    name());
    // File, event and parameter are all strings, so a swapped argument would still compile; the
    // order must follow the constructor.
    GestureEventList.emplace_back(entry(gesturechannelnames, r), gesturesequenceevent[r],
                                  entry(gesturesequencestarttime, r), entry(gesturesequenceendtime, r),
                                  entry(gestureparams, r), entry(fixedlength, r), entry(playoverscript, r));
  }
  log().info("flexeditor: " + std::to_string(loaded) + " of " + std::to_string(flexfilenames.size()) +
                 " flex files loaded",
             name());
}

// Reads one file and appends a record for its first event. Each early return comes before the
// append, so a file that fails or holds no event leaves AnimCurveList unchanged.
void flexeditor::build_file(const std::string& file) {
  // Reset before loading, so after a failure the members do not still show the previous file's
  // curves.
  haveflexdata = false;
  curve.clear();
  curvenames.clear();
  curveiscombo.clear();
  auto loader = std::make_shared<flexAnimLoader>(file);
  loader->log = [this](const std::string& line) { log().info(line, name()); };
  // Replaced even when the load fails, which is why updateFlexFileData tests eventdataloaded
  // before using it.
  flexLoader = loader;
  if (!loader->eventdataloaded) {
    // An error text means the loader has a reason to report; without one the file is taken as not
    // found.
    if (!loader->error().empty())
      log().error("flexeditor: " + loader->error(), name());
    else
      log().error("flexeditor: no flex file '" + file + "'", name());
    return;
  }
  const std::vector<std::string> events = loader->getEventNamesArrayFromList();
  if (events.empty()) {
    log().warning("flexeditor: flex file '" + file + "' holds no event", name());
    return;
  }
  if (events.size() > 1)
    log().warning("flexeditor: flex file '" + file + "' holds " + std::to_string(events.size()) +
                      " events; a library plays the first (merge the file first)",
                  name());
  const std::string& statename = events.front();
  const std::vector<std::string> names = curve_names(loader->GetFlexEventListFromName(statename));
  // Sized in full before the loop, because a combo lip_puckerer at l also writes to curve[l + 1].
  curve.resize(names.size());
  curvenames = names;
  curveiscombo.assign(names.size(), false);
  for (size_t l = 0; l < names.size(); ++l) {
    const std::string& n = names[l];
    const bool combo = loader->GetComboStateFromFlexName(n, statename);
    const auto t = loader->getTimeStampListFromFlexName(n, statename);
    const auto w = loader->getWeightValueListFromFlexName(n, statename);
    curveiscombo[l] = combo;
    // Splits one weight over two curves around the split point s. With s = 0.5, a weight of 0.25
    // gives lip_puckerer 0.5 and the closed curve 0; a weight of 0.75 gives 0 and 0.5.
    if (combo && n == kPuckerer && l + 1 < names.size()) {
      const auto t2 = loader->getTimeStampNormalizedListFromFlexName(n, statename);
      const auto s = loader->getWeightValueNormilizedListFromFlexName(n, statename);
      // Stops at the shortest of the four lists, so each step has a complete pair of keys. The
      // first curve is keyed at the times t, the closed one at the second block's times t2.
      for (size_t i = 0; i < t.size() && i < w.size() && i < t2.size() && i < s.size(); ++i) {
        // A split point of 0 or less would divide by zero: the whole weight
        // then goes to the closed-lips curve.
        if (!(s[i] > 0)) {
          // The negated test also catches a NaN split point, which a plain s[i] <= 0 would let
          // through.
          curve[l].add_key(t[i], 0);
          curve[l + 1].add_key(t2[i], w[i]);
        } else if (w[i] <= s[i]) {
          // At w equal to s this gives 1, the peak of the first curve; above s the other branch
          // takes over.
          curve[l].add_key(t[i], w[i] / s[i]);
          curve[l + 1].add_key(t2[i], 0);
        } else {
          curve[l].add_key(t[i], 0);
          curve[l + 1].add_key(t2[i], (w[i] - s[i]) / s[i]);
        }
      }
      // Steps over pucker_lips_closed, whose keys were just written; the loop's own increment then
      // reaches the next node. Its combo state stays false.
      ++l;
      continue;
    }
    for (size_t i = 0; i < t.size() && i < w.size(); ++i) curve[l].add_key(t[i], w[i]);
  }
  const std::vector<float> span = loader->getEventStartEndTimesFromEventName(statename);
  // Called for each file that gets this far, so after a build the sequencer was last given the
  // start time of the last such file.
  if (flexsceneplayerscript) flexsceneplayerscript->setAudioClipDelay(span[0]);
  // The lists are copied into the record, so the members still hold this file's curves until the
  // next build_file clears them.
  AnimCurveList.emplace_back(file, statename, span[0], span[1], curve, curvenames, curveiscombo);
  haveflexdata = true;
}

// ---- Queries ----

const AnimationCurveArray* flexeditor::record(int index) const {
  // The pointer returned leads into AnimCurveList, and appending a record can invalidate it. The
  // public queries copy what they need at once and do not keep it.
  if (index < 0 || static_cast<size_t>(index) >= flexfilenames.size()) return nullptr;
  const std::string& file = flexfilenames[static_cast<size_t>(index)];
  for (const AnimationCurveArray& r : AnimCurveList)
    if (r.channelname == file) return &r;
  return nullptr;
}

// Returns a copy, which stays valid for the caller when the library is rebuilt.
std::vector<host::AnimationCurve> flexeditor::getCurveArrayFromListIndex(int index) const {
  const AnimationCurveArray* r = record(index);
  return r ? r->curve : std::vector<host::AnimationCurve>{};
}

std::vector<std::string> flexeditor::getFlexNamesArrayFromListIndex(int index) const {
  const AnimationCurveArray* r = record(index);
  return r ? r->curvename : std::vector<std::string>{};
}

std::vector<bool> flexeditor::getisComboStateFromListIndex(int index) const {
  const AnimationCurveArray* r = record(index);
  return r ? r->iscombostate : std::vector<bool>{};
}

std::string flexeditor::getEventNameFromListIndex(int index) const {
  const AnimationCurveArray* r = record(index);
  return r ? r->eventname : std::string{};
}

std::vector<float> flexeditor::getEventStartEndTimesFromListIndex(int index) const {
  const AnimationCurveArray* r = record(index);
  // The fallback has two elements as well, so callers can read [0] and [1] without checking the
  // size.
  return r ? r->getEventStartEndTimes() : std::vector<float>{0, 0};
}

// Unlike record, this collects each matching row instead of stopping at the first. The pointers
// lead into GestureEventList and hold until rows are added to it.
std::vector<const GestureSequenceArray*> flexeditor::gestures(int index) const {
  std::vector<const GestureSequenceArray*> out;
  if (index < 0 || static_cast<size_t>(index) >= flexfilenames.size()) return out;
  const std::string& file = flexfilenames[static_cast<size_t>(index)];
  for (const GestureSequenceArray& g : GestureEventList)
    if (g.channelname == file) out.push_back(&g);
  return out;
}

int flexeditor::getNumGestSequenceEventsFromListIndex(int index) const {
  return static_cast<int>(gestures(index).size());
}

std::vector<std::string> flexeditor::getGestSequenceEventNamesFromListIndex(int index) const {
  // gesture_field copies one member from each row that gestures returns. The names, parameters,
  // start times and end times of one index therefore have equal length and order, and entry k of
  // each belongs to the same row.
  return gesture_field(index, &GestureSequenceArray::eventname);
}

std::vector<std::string> flexeditor::getGestSequenceParamNamesFromListIndex(int index) const {
  return gesture_field(index, &GestureSequenceArray::parametername);
}

std::vector<float> flexeditor::getGestSequenceStartTimesFromListIndex(int index) const {
  return gesture_field(index, &GestureSequenceArray::eventstarttime);
}

std::vector<float> flexeditor::getGestSequenceEndTimesFromListIndex(int index) const {
  return gesture_field(index, &GestureSequenceArray::eventendtime);
}

std::string flexeditor::getGestSequenceEventNameFromListIndex(int index) const {
  // This and the next two queries look at the file's first gesture row and ignore later ones.
  auto g = gestures(index);
  return g.empty() ? std::string{} : g.front()->eventname;
}

std::string flexeditor::getGestSequenceEventParamNameFromListIndex(int index) const {
  auto g = gestures(index);
  return g.empty() ? std::string{} : g.front()->parametername;
}

std::vector<float> flexeditor::getGestSequenceEventStartEndTimesFromListIndex(int index) const {
  auto g = gestures(index);
  return g.empty() ? std::vector<float>{0, 0} : g.front()->getEventStartEndTimes();
}

HOST_REGISTER(flexeditor, host::Component) {
  t.field("flexfilenames", &flexeditor::flexfilenames, "the library's flex files (resource names), in order");
  // The gesture lists are registered as separate fields, so their lengths can differ;
  // LoadFlexFiles fills the gaps and logs a warning.
  t.field("gesturechannelnames", &flexeditor::gesturechannelnames, "per gesture row: its flex file");
  t.field("gesturesequenceevent", &flexeditor::gesturesequenceevent,
          "per gesture row: its event name; the number of rows");
  t.field("gestureparams", &flexeditor::gestureparams, "per gesture row: the animator bool it sets");
  t.field("gesturesequencestarttime", &flexeditor::gesturesequencestarttime, "per gesture row: start, seconds");
  t.field("gesturesequenceendtime", &flexeditor::gesturesequenceendtime, "per gesture row: end, seconds");
  t.field("fixedlength", &flexeditor::fixedlength, "per gesture row: fixed length");
  t.field("playoverscript", &flexeditor::playoverscript, "per gesture row: plays over the script");
  t.field("usemanualstartendtime", &flexeditor::usemanualstartendtime,
          "handed to the speech driver by a library swap");
  t.field("startendtimes", &flexeditor::startendtimes, "manual start and end times for the speech driver");
  t.field("clip_length_multiplier", &flexeditor::clip_length_multiplier,
          "per file: duration factors for the speech driver");
  t.field("dropdownselector", &flexeditor::dropdownselector, "the tool's file list (optional)");
  t.field("speechbehaviorscript", &flexeditor::speechbehaviorscript, "the speech driver the tool loads into");
  t.field("flexsceneplayerscript", &flexeditor::flexsceneplayerscript,
          "the flex scene sequencer told of each file's start and started by testflexanim");
  t.field("loadflexfiles", &flexeditor::loadflexfiles, "rebuild the curves at the next frame");
  t.field("combine", &flexeditor::combine, "merge reportfindingstodorvak into its _final file");
  t.field("showcurves", &flexeditor::showcurves, "show the curves of the file at curvelistindextoshow");
  t.field("testflexanim", &flexeditor::testflexanim, "start the flex scene sequencer");
  t.field("curvelistindextoshow", &flexeditor::curvelistindextoshow, "list index of the file showcurves shows");
  t.field("flexfiledropdownlist", &flexeditor::flexfiledropdownlist, "not read");
  t.hidden("flexcurves", &flexeditor::flexcurves);
  t.hidden("flexcurvenames", &flexeditor::flexcurvenames);
  // Builds at once, whereas setLoadFlexFilesBool leaves the build to the next on_frame.
  t.op("LoadFlexFiles", &flexeditor::LoadFlexFiles);
  t.op("LoadFileList", &flexeditor::LoadFileList);
  t.op("LoadSelectedDropDownOption", &flexeditor::LoadSelectedDropDownOption);
  t.op("setFlexFileToLoad", &flexeditor::setFlexFileToLoad);
  t.op("setLoadFlexFilesBool", &flexeditor::setLoadFlexFilesBool);
  // Takes the file to merge as an argument, while the combine flag uses the name fixed in
  // on_frame.
  t.op("combineFlexFileCurvesToOneEvent", &flexeditor::combineFlexFileCurvesToOneEvent);
  t.op("initialize_weightvars", &flexeditor::initialize_weightvars);
}

}  // namespace game
