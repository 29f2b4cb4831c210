#pragma once
// The flex file reader and writers. A flex file holds one channel (one
// speaking actor) of events; an event has a start and end time and one node
// per facial shape.
//
//   channel "guard01"
//   {
//     event flexanimation "greeting"
//     {
//       time 0.25 2.5
//       param ""
//       flexanimations samples_use_time defaultcurvetype=...
//       {
//         "jaw_drop"                  (node lines end in a blank)
//         {
//           0.2500 0.0000             (time, weight; exactly ten blanks in)
//         }
//         "lip_puckerer" combo
//         { ...first block... }
//         { ...second block: time, split point... }
//       }
//     }
//   }                                 (the last "}" at column 0, no line end)
//
// Reading works by substring searches over the file's bracketed lines joined
// into one text, as the files were always read; a text that breaks the
// layout is refused with a FlexError naming the file and line, and the
// loader then holds nothing. Lines may end in LF or CRLF; the writers use
// the line ending of the file read (LF for a loader that read nothing).
//
// The merge (flex_merge.cpp) folds every event into one: for each distinct
// flex name the samples of all events, later events shifted by their start
// time, written under the names of the remap table (`replacestr`).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "characters/flex_layout.h"
#include "characters/flex_records.h"

namespace game {

class flexAnimLoader {
 public:
  // Loads the text resource of that name and reads it; a missing resource
  // leaves the loader empty, a malformed one too (error() then says why).
  explicit flexAnimLoader(const std::string& filename);
  // Reads `text` as if it were the file `filename` (for errors).
  flexAnimLoader(std::string_view text, const std::string& filename);
  flexAnimLoader();

  // Where lines of the print operations and the merged writer go; none by
  // default.
  std::function<void(const std::string&)> log;

  // ---- Queries: the first event of that name, its first node of that name.
  // An event or node that the file does not hold gives empty lists, false
  // and {0, 0}.
  std::vector<float> getTimeStampListFromFlexName(const std::string& flexname, const std::string& eventname) const;
  std::vector<float> getWeightValueListFromFlexName(const std::string& flexname, const std::string& eventname) const;
  std::vector<float> getTimeStampNormalizedListFromFlexName(const std::string& flexname,
                                                            const std::string& eventname) const;
  std::vector<float> getWeightValueNormilizedListFromFlexName(const std::string& flexname,
                                                              const std::string& eventname) const;
  bool GetComboStateFromFlexName(const std::string& flexname, const std::string& eventname) const;
  std::vector<float> getEventStartEndTimesFromEventName(const std::string& eventname) const;
  std::vector<flexeventparams> GetFlexEventListFromName(const std::string& eventname) const;
  std::vector<std::string> getEventNamesArrayFromList() const;
  std::string getChannelName() const { return Channelname; }

  // ---- Writers ----
  // The whole file, node names remapped; fills uniqueflexnamesSTR.
  std::string getFlexFileDataAsString();
  // The channel lines and, per event, its lines up to the node-list open.
  std::string getFlexFileDataStartString() const;
  // The merge and the merged file (flex_merge.cpp).
  void getFlexDataForEachEventFromName();
  std::string getFinalFlexDataAsString() const;
  // The written name of `name`: the first remap row whose source it is.
  static std::string replacestr(const std::string& name);

  // ---- Text operations of the reader ----
  // The lines from the first one holding "{" through the first one at which
  // as many lines held "{" as held "}", joined without separators.
  static std::string getContentBetweenBrackets(std::string_view text);
  // As above, but lines holding "{" are left out, and so is the balancing
  // line when it holds a "}".
  static std::string getFlexDataContentBetweenBrackets(std::string_view text);
  // The node-list text of an event: from `key` on, inside its first "{" and
  // cut before the closings after the node list.
  static std::string getContentBetweenBracketsAfterSubStr(std::string_view text, std::string_view key);
  static int getNumberOfOccurancesOfSubstring(std::string_view text, std::string_view key);
  // "start<delimiter>end" as two numbers; throws flex::FlexError (line 0)
  // when either does not parse.
  static std::vector<float> getTimeRange(std::string_view text, std::string_view delimiter);
  // A block's samples, as (time, weight) pairs or as their texts; throws
  // flex::FlexError (line 0) when a sample does not parse.
  static std::vector<float> getTimeAndWeightData(std::string_view text);
  static std::vector<std::string> getTimeAndWeightDataAsString(std::string_view text);
  static std::string addtrailingdecnums(const std::string& text);
  static std::vector<std::string> FindInArrayOrAddToArray(const std::string& name, std::vector<std::string> array);

  // A second reading entry: the time text joined with "-", and a combo
  // node's second block always taken as written. Reads nothing when the
  // loader has already read a file.
  void LoadTextResource(const std::string& filename);
  void printFlexAnimDataToConsole() const;
  void printCombinedDataToConsole() const;

  // Why the file was not read; empty when it was, or when it was missing.
  const std::string& error() const { return loaderror; }
  // The layout writer, with the line ending of the file read: "\n", or
  // "\r\n" when the file had CRLF lines.
  flex::Layout layout() const { return flex::Layout{lineend}; }

  // ---- State ----
  std::string textFile;  // the resource's text; empty when none was found
  std::string Channelname;
  std::vector<std::string> Eventname;
  std::vector<std::string> Eventtimespan;
  std::vector<float> Eventtimestamp, Eventtimestampend;
  std::vector<float> curvepointtimeweightdata, curvepointtimeweightnormalizeddata;
  std::vector<float> combinedtimeweightdata;
  std::string Contentdata;
  std::string Content;
  std::vector<std::string> Eventcontent;
  std::string Eventflexanimationsdata;
  std::vector<std::string> flexanimdata;
  std::vector<std::string> nodeflexdata, flexnodedata;
  bool eventdataloaded = false;
  flexanimation flxanim;
  std::vector<flexanimation> flexanimationevents;
  std::vector<flexdatastring> uniqueflexnames;
  std::vector<std::string> uniqueflexnamesSTR;
  FlexDataCombine flexdatafinal;
  std::vector<FlexDataCombine> flexdatafinallist;
  std::vector<std::string> comboleft{"lip_puckerer", "mouth_stretch"};
  std::vector<std::string> comboright{"pucker_lips_closed", "mouth_stretch_extreme"};
  std::vector<std::string> flexnamestoreplace, flexnamestoreplacewith;

  // Largest text read (bytes); larger ones are refused.
  static constexpr size_t kMaxTextSize = size_t{32} << 20;
  // Largest merged output the merge builds (the joined event names carried
  // by every merged record), in bytes.
  static constexpr size_t kMaxMergedNames = size_t{64} << 20;

 private:
  struct ReadOptions {
    std::string_view time_join = " ";
    bool synthesize_second_block = true;
  };
  void read(std::string_view text, const std::string& filename, ReadOptions options);
  void read_checked(std::string_view text, const std::string& filename, ReadOptions options);
  const flexanimation* event(const std::string& eventname) const;
  const flexeventparams* node(const std::string& flexname, const std::string& eventname) const;
  std::vector<float> samples_of(const std::string& flexname, const std::string& eventname,
                                std::vector<float> flexeventparams::*list) const;
  void print_node(const flexeventparams& p, std::string_view name_label) const;
  void fill_remap_tables();

  std::string loaderror;
  std::string lineend = "\n";
};

}  // namespace game
