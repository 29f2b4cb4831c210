#pragma once
// A flex library: the flex files one NPC speaks from, each turned into one
// animation curve per facial shape, with the gesture rows set in the editor.
// The speech driver asks for a file's curves, names, times and gestures by
// the file's position in `flexfilenames`.
//
// A build (`LoadFlexFiles`) rereads every file and appends one record per
// file that loads; records are never cleared, and look-ups take the first
// record whose file name matches, so the first build stays in force. A combo
// `lip_puckerer` node becomes two curves, `lip_puckerer` and
// `pucker_lips_closed`, split at its second block's values.
//
// The same component is the flex tool: command flags polled every frame
// rebuild the library, combine a source file into a merged "_final" file,
// show a file's curves, and start the flex scene sequencer; a dropdown lists
// the merged files of the data folder's "Resources/" and loads the chosen one.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "characters/flex_anim_loader.h"
#include "host/anim/animation_curve.h"
#include "host/scene/component.h"
#include "host/ui/controls.h"

namespace game {

class SpeechBehavior;
class flex_scene_player;

// One loaded flex file.
class AnimationCurveArray {
 public:
  AnimationCurveArray(std::string file, std::string event, float start, float end,
                      std::vector<host::AnimationCurve> curves, std::vector<std::string> names,
                      std::vector<bool> combo)
      : curve(std::move(curves)),
        curvename(std::move(names)),
        iscombostate(std::move(combo)),
        channelname(std::move(file)),
        eventname(std::move(event)),
        eventstarttime(start),
        eventendtime(end) {}

  std::vector<host::AnimationCurve> curve;  // one per facial shape
  std::vector<std::string> curvename;       // parallel to curve
  std::vector<bool> iscombostate;           // parallel to curve
  std::string channelname;                  // the flex file's name: the key of every look-up
  std::string eventname;                    // the file's first event
  float eventstarttime = 0, eventendtime = 0;

  const std::vector<host::AnimationCurve>& getCurveArray() const { return curve; }
  const std::vector<std::string>& getCurveNamesArray() const { return curvename; }
  const std::vector<bool>& getComboState() const { return iscombostate; }
  const std::string& getEventName() const { return eventname; }
  std::vector<float> getEventStartEndTimes() const { return {eventstarttime, eventendtime}; }
};

// One gesture row: an animator bool the speech driver sets during a span of
// a file's event.
class GestureSequenceArray {
 public:
  GestureSequenceArray(std::string file, std::string event, float start, float end, std::string param,
                       bool fixed, bool over)
      : parametername(std::move(param)),
        channelname(std::move(file)),
        eventname(std::move(event)),
        eventstarttime(start),
        eventendtime(end),
        fixedlength(fixed),
        playoverscript(over) {}

  std::string parametername;
  std::string channelname;
  std::string eventname;
  float eventstarttime = 0, eventendtime = 0;
  bool fixedlength = false, playoverscript = false;

  const std::string& getParamName() const { return parametername; }
  const std::string& getEventName() const { return eventname; }
  std::vector<float> getEventStartEndTimes() const { return {eventstarttime, eventendtime}; }
};

class flexeditor : public host::Component {
  HOST_TYPE(flexeditor)
 public:
  flexeditor();

  // ---- Editor-set fields ----
  std::vector<std::string> flexfilenames;  // resource names, in order: a file's list index
  // Gesture rows, parallel; gesturesequenceevent gives the number of rows.
  std::vector<std::string> gesturechannelnames, gesturesequenceevent, gestureparams;
  std::vector<float> gesturesequencestarttime, gesturesequenceendtime;
  std::vector<bool> fixedlength, playoverscript;
  // Handed to the speech driver by the library swap; not read here.
  bool usemanualstartendtime = false;
  std::vector<float> startendtimes, clip_length_multiplier;
  host::Ref<host::ui::Dropdown> dropdownselector;  // optional
  host::Ref<SpeechBehavior> speechbehaviorscript;
  host::Ref<flex_scene_player> flexsceneplayerscript;
  bool loadflexfiles = false;  // rebuild at the next frame
  bool combine = false;        // merge "reportfindingstodorvak" into its "_final" file
  bool showcurves = false;     // show the curves of the file at curvelistindextoshow
  bool testflexanim = false;   // start the flex scene sequencer
  int curvelistindextoshow = 0;
  host::Ref<host::SceneObject> flexfiledropdownlist;  // not read

  // ---- Internal state ----
  std::vector<AnimationCurveArray> AnimCurveList;
  std::vector<GestureSequenceArray> GestureEventList;
  std::vector<std::string> flexfiles;  // the dropdown's entries
  std::shared_ptr<flexAnimLoader> flexLoader;      // the file read last
  std::shared_ptr<flexAnimLoader> flexFileLoader;  // the file of the last combine
  std::vector<host::AnimationCurve> flexcurves;    // shown by showcurves
  std::vector<std::string> flexcurvenames;
  int flexfileindex = 0;
  uint32_t _myAnimatorState = 0;  // hash of "speech"
  // The curves of the file built last.
  std::vector<host::AnimationCurve> curve;
  std::vector<std::string> curvenames;
  std::vector<bool> curveiscombo;
  bool haveflexdata = false;
  // Weights named after action units and mouth shapes; the last 24 (the
  // mouth shapes) are zeroed at start and by initialize_weightvars.
  std::array<float, 62> weightvars{};

  // ---- Library ----
  void LoadFlexFiles();
  // Queries by list index: the first record of the file at that index.
  // An index outside the list, or a file without a record, gives empty
  // arrays, an empty name and {0, 0}.
  std::vector<host::AnimationCurve> getCurveArrayFromListIndex(int index) const;
  std::vector<std::string> getFlexNamesArrayFromListIndex(int index) const;
  std::vector<bool> getisComboStateFromListIndex(int index) const;
  std::string getEventNameFromListIndex(int index) const;
  std::vector<float> getEventStartEndTimesFromListIndex(int index) const;
  // Gesture queries by list index, over the rows of that file in list order.
  int getNumGestSequenceEventsFromListIndex(int index) const;
  std::vector<std::string> getGestSequenceEventNamesFromListIndex(int index) const;
  std::vector<std::string> getGestSequenceParamNamesFromListIndex(int index) const;
  std::vector<float> getGestSequenceStartTimesFromListIndex(int index) const;
  std::vector<float> getGestSequenceEndTimesFromListIndex(int index) const;
  std::string getGestSequenceEventNameFromListIndex(int index) const;
  std::string getGestSequenceEventParamNameFromListIndex(int index) const;
  std::vector<float> getGestSequenceEventStartEndTimesFromListIndex(int index) const;

  void setFlexFileToLoad(const std::string& name) { flexfilenames = {name}; }
  void SetFlexFileArrayToLoad(const std::vector<std::string>& names) {
    flexfilenames = names;
    flexfileindex = 0;
  }
  void setLoadFlexFilesBool(bool state) { loadflexfiles = state; }
  void initialize_weightvars();

  // ---- Tool (flex_tool.cpp) ----
  void LoadFileList();
  void LoadSelectedDropDownOption();
  // Writes `curves` under `names` as the file "Resources/<name>.txt" of the
  // data folder, with the header of the file read last.
  void updateFlexFileData(const std::string& name, const std::vector<host::AnimationCurve>& curves,
                          const std::vector<std::string>& names);
  // Merges the resource `name` into "Resources/combined/<name>_final.txt".
  void combineFlexFileCurvesToOneEvent(const std::string& name);

  void on_start() override;
  void on_frame() override;

 private:
  const AnimationCurveArray* record(int index) const;
  std::vector<const GestureSequenceArray*> gestures(int index) const;
  template <class T>
  std::vector<T> gesture_field(int index, T GestureSequenceArray::*field) const {
    std::vector<T> out;
    for (const GestureSequenceArray* g : gestures(index)) out.push_back(g->*field);
    return out;
  }
  void build_file(const std::string& name);
  // The path of a written file, or empty (logged) when the name cannot be one.
  std::string tool_path(const std::string& name, const std::string& folder, const std::string& suffix) const;
};

}  // namespace game
