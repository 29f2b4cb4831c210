// The flex tool's side of flexeditor: the file list, loading the chosen
// file, the write-back of edited curves and the merge into a "_final" file.
// Files are written into the data folder's "Resources/".
#include "characters/flex_scene_player.h"
#include "characters/flexeditor.h"
#include "characters/speech_behavior.h"
#include "host/io/files.h"
#include "host/core/strings.h"

namespace game {

// Each refusal ends as a logged, empty path, which the callers take as the signal to stop. File
// "intro" with folder "combined" and suffix "_final.txt" gives Resources/combined/intro_final.txt.
std::string flexeditor::tool_path(const std::string& file, const std::string& folder, const std::string& suffix) const {
  try {
    // Thrown inside the try so that this check, the data folder check and any FileError from the
    // host calls share one handler and one log text.
    if (!host::is_plain_name(file)) throw host::FileError(file, "not a plain file name");
    std::filesystem::path dir = host::files().data_folder() / "Resources";
    if (!folder.empty()) dir /= folder;
    if (host::files().data_folder().empty()) throw host::FileError(dir, "the data folder is not set");
    return host::safe_child(dir, file + suffix).string();
  } catch (const host::FileError& e) {
    log().error(std::string("flexeditor: refused to write the flex file '") + file + "': " + e.what(), name());
    return {};
  }
}

// The names go into a local list first, so a failed listing leaves flexfiles and the dropdown as
// they were.
void flexeditor::LoadFileList() {
  std::vector<std::string> listed;
  try {
    if (host::files().data_folder().empty()) throw host::FileError("Resources", "the data folder is not set");
    listed = host::files().list(host::files().data_folder() / "Resources", "*.txt");
  } catch (const host::FileError& e) {
    log().error(std::string("flexeditor: cannot list the flex files: ") + e.what(), name());
    return;
  }
  // Keeps merged files and cuts the extension: "intro_final.txt" is listed as "intro_final".
  for (const std::string& n : listed)
    if (host::contains(n, "_final")) flexfiles.push_back(n.substr(0, n.find(".txt")));
  if (dropdownselector) dropdownselector->add_options(flexfiles);
}

void flexeditor::LoadSelectedDropDownOption() {
  if (!dropdownselector || !speechbehaviorscript || !flexsceneplayerscript) {
    log().error("flexeditor: loading the chosen file needs dropdownselector, speechbehaviorscript and "
                "flexsceneplayerscript",
                name());
    return;
  }
  const int v = dropdownselector->value;
  // The dropdown value is used directly as an index into flexfiles, so the options must stay in
  // that list's order. With an empty list no value passes this check.
  if (v < 0 || static_cast<size_t>(v) >= flexfiles.size()) return;
  const std::string& file = flexfiles[static_cast<size_t>(v)];
  // This replaces the library's list with the one name but builds no curves; that takes a
  // LoadFlexFiles call or the loadflexfiles flag. The reference stays valid because flexfiles
  // itself is not changed.
  setFlexFileToLoad(file);
  speechbehaviorscript->SetFlexFileToLoad(file);
  flexsceneplayerscript->SetFlexFileToLoad(file);
}

// Rebuilds the whole text in memory and writes it in one call. The layout and header come from
// flexLoader, the combo states from the first record named file, and the keys from the caller.
void flexeditor::updateFlexFileData(const std::string& file, const std::vector<host::AnimationCurve>& curves,
                                    const std::vector<std::string>& names) {
  if (!flexLoader || !flexLoader->eventdataloaded) return;
  const std::string path = tool_path(file, "", ".txt");
  if (path.empty()) return;
  const flex::Layout lay = flexLoader->layout();
  std::string out;
  lay.channel_header(out, flexLoader->Channelname);
  // The nodes written belong to one event: the header opens the first only.
  const bool has_event = !flexLoader->flexanimationevents.empty();
  if (has_event) {
    const flexanimation& e = flexLoader->flexanimationevents.front();
    lay.event_header(out, e.FlexEventName, e.starttime, e.endtime);
  }
  if (has_event && !AnimCurveList.empty()) {
    // This reuses the member that build_file fills. If no record matches, it stays empty and the
    // loop below writes no nodes.
    curveiscombo.clear();
    for (const AnimationCurveArray& r : AnimCurveList)
      if (r.channelname == file) {
        curveiscombo = r.iscombostate;
        break;
      }
    for (size_t i = 0; i < curveiscombo.size() && i < names.size() && i < curves.size(); ++i) {
      // build_file derives this curve from a combo lip_puckerer, so it is no node of its own in
      // the file. Skipping it inside the loop keeps the index in step with the three lists.
      if (names[i] == "pucker_lips_closed") continue;
      std::vector<float> times, values;
      for (const host::CurveKey& k : curves[i].keys) {
        times.push_back(k.time);
        values.push_back(k.value);
      }
      lay.node_line(out, names[i], curveiscombo[i]);
      lay.block(out, times, values);
      // A combo node has a second block, written with the same times and the fixed text "0.5000";
      // build_file reads the second block as the split point.
      if (curveiscombo[i]) lay.block(out, times, {}, "0.5000");
    }
  }
  // The event is closed on the same condition that opened it, while the channel is opened and
  // closed in both cases.
  if (has_event) lay.event_closings(out);
  lay.channel_close(out);
  try {
    host::files().write_text(path, out);
  } catch (const host::FileError& e) {
    log().error(std::string("flexeditor: ") + e.what(), name());
  }
}

// Uses a loader of its own, kept in flexFileLoader, so flexLoader still describes the library file
// read last and updateFlexFileData keeps its header.
void flexeditor::combineFlexFileCurvesToOneEvent(const std::string& file) {
  auto loader = std::make_shared<flexAnimLoader>(file);
  // The callback holds this, so the loader must not log after the component is gone.
  loader->log = [this](const std::string& line) { log().info(line, name()); };
  flexFileLoader = loader;
  if (!loader->eventdataloaded) {
    log().error("flexeditor: cannot combine '" + file + "': " +
                    (loader->error().empty() ? std::string("no such flex file") : loader->error()),
                name());
    return;
  }
  // The path is settled before the merge, so a refused name ends the call early.
  const std::string path = tool_path(file, "combined", "_final.txt");
  if (path.empty()) return;
  loader->getFlexFileDataAsString();
  loader->getFlexDataForEachEventFromName();
  // Checked after both steps and before the write, so a merge that reports an error leaves no new
  // output.
  if (!loader->error().empty()) {
    log().error("flexeditor: cannot combine '" + file + "': " + loader->error(), name());
    return;
  }
  try {
    host::files().write_text(path, loader->getFinalFlexDataAsString());
  } catch (const host::FileError& e) {
    log().error(std::string("flexeditor: ") + e.what(), name());
  }
}

}  // namespace game
