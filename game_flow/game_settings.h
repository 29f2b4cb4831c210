#pragma once
// The record that outlives scene changes: options, music position, and the
// state a scene exit or a loaded save hands to the next scene.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/math.h"
#include "host/data/data_object.h"
#include "host/reflect/registry.h"

namespace game {

class GameSettings : public host::DataObject {
  HOST_TYPE(GameSettings)
 public:
  // options
  bool ButtonlessTrigger = false;
  float Precision = 0;
  float TriggerDuration = 0;
  int difficulty = 0;
  float musicVolume = 0;
  // music
  int trackindex = 0;
  float trackpos = 0;
  float soundfxVolume = 0;
  bool ShowSubtitles = false;
  bool ShowLocationHints = false;
  // bookkeeping
  int playersavedlevel = 0;
  int numgamesaves = 0;
  std::vector<std::string> GameSaveNames;
  // restore flags
  bool restoreplayertransform = false;
  bool restoreplayerinventory = false;
  bool restoreplayerweaponstoremodule = false;
  // weapon store entry
  std::string playerweaponstoremodulename;
  std::vector<std::string> playerweaponstoremodulenames;
  bool PWSM_hasPistol = false;
  int PWSM_pistol_ammo_clip = 0;
  int PWSM_pistol_ammo = 0;
  bool PWSM_hasCsk = false;
  bool PWSM_hasM4 = false;
  int PWSM_M4_ammo_clip = 0;
  int PWSM_M4_ammo = 0;
  bool PWSM_hasRZ4 = false;
  int PWSM_RZ4_ammo_clip = 0;
  int PWSM_RZ4_ammo = 0;
  bool PWSM_hasMAC10 = false;
  int PWSM_MAC10_ammo_clip = 0;
  int PWSM_MAC10_ammo = 0;
  bool PWSM_hasSHOTGUN = false;
  int PWSM_SHOTGUN_ammo_clip = 0;
  int PWSM_SHOTGUN_ammo = 0;
  bool PWSM_hasWedge = false;
  bool PWSM_hasBriefingfolder = false;
  bool PWSM_isUnarmed = false;
  int PWSM_activeweap = 0;
  // player
  host::Vec3 playerpos;
  host::Vec3 playerangles;
  bool hasPistol = false;
  int pistol_ammo_clip = 0;
  int pistol_ammo = 0;
  bool hasCsk = false;
  bool hasM4 = false;
  int M4_ammo_clip = 0;
  int M4_ammo = 0;
  bool hasRZ4 = false;
  int RZ4_ammo_clip = 0;
  int RZ4_ammo = 0;
  bool hasMAC10 = false;
  int MAC10_ammo_clip = 0;
  int MAC10_ammo = 0;
  bool hasSHOTGUN = false;
  int SHOTGUN_ammo_clip = 0;
  int SHOTGUN_ammo = 0;
  bool hasWedge = false;
  bool hasBriefingfolder = false;
  bool isUnarmed = false;
  int playerhealth = 0;
  int playerarmor = 0;
  // objectives
  std::string Objectivetemp1, Objectivetemp2, Objectivetemp3;
  host::Color Obj1color, Obj2color, Obj3color;
  bool Obj1Complete = false, Obj2Complete = false, Obj3Complete = false;
  int activeweap = 0;
  bool briefingfoldercanvasvisible = false;
  // nav path single entry
  bool restorenavpathnode = false;
  std::string navpathmanname;
  int nodetorestore = 0;
  // NPC single entry
  bool restorenpctransform = false;
  std::string enemynpcname;
  host::Vec3 npcpos;
  host::Vec3 npcangles;
  int npchealth = 0;
  bool hasnavpath = false;
  // nav path list
  std::vector<bool> restorenavpathnodes;
  std::vector<std::string> navpathmannames;
  std::vector<int> nodestorestore;
  // NPC list
  std::vector<bool> restorenpctransforms;
  std::vector<std::string> enemynpcnames;
  std::vector<host::Vec3> npcspos;
  std::vector<host::Vec3> npcsangles;
  std::vector<int> npcshealth;
  std::vector<bool> hasnavpaths;
  std::string maptitle;
  bool speechdialogplaying = false;
  // door list
  std::vector<bool> restoredoortransforms;
  std::vector<std::string> doornames;
  std::vector<host::Vec3> doorspos;
  std::vector<host::Vec3> doorsangles;
  std::vector<bool> doorslocked;
  std::vector<int> DOORS_STATE;
  // physics light list
  std::vector<bool> restorephysicslighttransforms;
  std::vector<std::string> physlightnames;
  std::vector<host::Vec3> physlightspos;
  std::vector<host::Vec3> physlightsangles;
  std::vector<bool> physlightsalive;
  std::vector<int> physlighthealth;
  std::vector<bool> physlightactiveandon;
};

// Name-keyed restore lists: parallel arrays, one index per saved object.
//
// The length every array of a group has in common. A group whose arrays
// differ in length is damaged data: only the indexes all of them have are
// used, and `consistent` (when given) is cleared so the reader can report it.
template <class... Lists>
size_t restore_group_length(bool* consistent, const Lists&... lists) {
  size_t lens[] = {lists.size()...};
  size_t lo = *std::min_element(std::begin(lens), std::end(lens));
  size_t hi = *std::max_element(std::begin(lens), std::end(lens));
  if (consistent) *consistent = lo == hi;
  return lo;
}

// Whether entry i applies to the object named `name`: its flag is set and its
// name equals the object's exactly. An entry with no name never matches.
inline bool restore_entry_matches(const std::vector<bool>& flags, const std::vector<std::string>& names, size_t i,
                                  std::string_view name) {
  return i < flags.size() && i < names.size() && flags[i] && !names[i].empty() && names[i] == name;
}

}  // namespace game
