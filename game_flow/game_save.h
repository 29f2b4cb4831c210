#pragma once
// The records written to the options file (Game) and to the saved games
// (GameSave). Members are in the order the files carry them.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game_flow/serializable.h"

namespace game {

// The menu options, as copied from the options group of the settings record.
class Game {
 public:
  bool ButtonlessTrigger = false;
  float TriggerDuration = 0;
  float Precision = 0;
  float musicVolume = 0;
  float soundfxVolume = 0;
  bool ShowSubtitles = false;
  bool HelpfullHints = false;  // ShowLocationHints of the settings record

  // The record being stored; not part of any file.
  static std::shared_ptr<Game> current;

  bool operator==(const Game&) const = default;
};

// The state a scene exit carries into the next scene.
class GameSave {
 public:
  bool ButtonlessTrigger = false;
  float Precision = 0;
  float musicVolume = 0;
  float soundfxVolume = 0;
  bool ShowSubtitles = false;
  bool HelpfullHints = false;
  int playersavedlevel = 0;
  bool restoreplayertransform = false;
  bool restoreplayerinventory = false;
  bool restoreplayerweaponstoremodule = false;
  std::optional<std::string> playerweaponstoremodulename;  // no string until a weapon store module is captured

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

  SerializableVector3 playerpos;
  SerializableVector3 playerangles;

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

  std::string Objectivetemp1;
  std::string Objectivetemp2;
  std::string Objectivetemp3;
  SerializableColor Obj1color;
  SerializableColor Obj2color;
  SerializableColor Obj3color;
  bool Obj1Complete = false;
  bool Obj2Complete = false;
  bool Obj3Complete = false;

  int activeweap = 0;
  bool briefingfoldercanvasvisible = false;

  bool restorenavpathnode = false;
  std::string navpathmanname;
  int nodetorestore = 0;

  bool restorenpctransform = false;
  std::string enemynpcname;
  SerializableVector3 npcpos;
  SerializableVector3 npcangles;
  int npchealth = 0;
  bool hasnavpath = false;

  std::vector<std::string> playerweaponstoremodulenames;

  std::vector<bool> restorenavpathnodes;
  std::vector<std::string> navpathmannames;
  std::vector<int> nodestorestore;

  std::vector<bool> restorenpctransforms;
  std::vector<std::string> enemynpcnames;
  std::vector<SerializableVector3> npcspos;
  std::vector<SerializableVector3> npcsangles;
  std::vector<int> npcshealth;
  std::vector<bool> hasnavpaths;

  std::vector<bool> restoredoortransforms;
  std::vector<std::string> doorsnames;
  std::vector<SerializableVector3> doorspos;
  std::vector<SerializableVector3> doorsangles;
  std::vector<bool> doorslocked;
  std::vector<int> DOORS_STATE;

  std::vector<bool> restorephysicslighttransforms;
  std::vector<std::string> physlightnames;
  std::vector<SerializableVector3> physlightspos;
  std::vector<SerializableVector3> physlightsangles;
  std::vector<bool> physlightsalive;
  std::vector<int> physlighthealth;
  std::vector<bool> physlightactiveandon;

  std::string maptitle;

  // The record being captured; not part of any file.
  static std::shared_ptr<GameSave> current;

  bool operator==(const GameSave&) const = default;
};

}  // namespace game
