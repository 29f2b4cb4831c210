/*
 * Builds test data for the save format: one fully filled GameSave and a table that names its
 * members with their kinds. The values come from hashing each member's own name, so a test can
 * work out what to expect under a name without a second list of constants. The small value
 * functions share the hash; the list functions build on it and on the scalar ones, and full_save
 * applies them member by member. save_members gives the same names in the same order, so a test
 * can walk the table, pick the matching value function by kind letter and compare. The functions
 * keep no changing state, so they can be called in any order.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "game_flow/save_format.h"
#include "game_flow/save_load.h"
#include "host/io/binary_graph.h"
#include "host/io/files.h"
#include "tests/host/io/graph_bytes.h"

using namespace game;
namespace bg = host::binary_graph;
namespace fs = std::filesystem;
using graph_bytes::Bytes;

namespace {

// Values derived from a member's name, so that a value found under a name
// in a file shows which member it came from.
uint32_t h(std::string_view name) {
  // 32-bit FNV-1a: start from the offset basis, then xor in a byte and multiply by the prime. The
  // arithmetic is unsigned, so overflow wraps by definition and the same name gives the same value
  // on any platform.
  uint32_t x = 2166136261u;
  // The cast to uint8_t keeps a byte above 0x7F from being sign-extended where char is signed,
  // which would change the upper bits of the hash.
  for (char c : name) x = (x ^ static_cast<uint8_t>(c)) * 16777619u;
  return x;
}
// Takes the lowest bit of the hash, so different names often share a value; a bool alone cannot
// show which member it came from.
bool bval(std::string_view n) { return h(n) & 1; }
// The result lies in -50000 to 49999, so negative numbers are covered too. A hash of 123456 gives
// 23456 - 50000 = -26544.
int ival(std::string_view n) { return static_cast<int>(h(n) % 100000) - 50000; }
// Eighths are exact in binary, so the float can be compared with == after a round trip. The range
// is 0 to 1249.875; a hash of 123456 gives 3456 / 8 = 432.
float fval(std::string_view n) { return static_cast<float>(h(n) % 10000) / 8.0f; }
// The two bytes C3 BC are one UTF-8 character, so the byte length is one more than the character
// count. A length prefix that counted characters would show up as a mismatch.
std::string sval(std::string_view n) { return std::string(n) + " \xC3\xBC"; }
// The three components are offset or negated so that swapped axes are noticed: for fval 432 the
// vector is 432, 433, -432.
SerializableVector3 vval(std::string_view n) { return {fval(n), fval(n) + 1, -fval(n)}; }
// Only the first channel depends on the name and it can be far above 1, so a reader that clamps
// colours to 0..1 would fail the comparison. The other three differ from each other to expose a
// changed channel order.
SerializableColor cval(std::string_view n) { return {fval(n), 0.25f, 0.5f, 1}; }
// Lists of 3 to 5 items: both sides of the first capacity step.
size_t list_size(std::string_view n) { return 3 + h(n) % 3; }
std::vector<bool> blist(std::string_view n) {
  // Item i is bit i of the hash, so the first item equals bval of the same name. With five items,
  // a hash ending in binary 10110 gives false, true, true, false, true.
  std::vector<bool> v;
  for (size_t i = 0; i < list_size(n); ++i) v.push_back((h(n) >> i) & 1);
  return v;
}
std::vector<int> ilist(std::string_view n) {
  // Consecutive numbers starting at ival of the name, so a lost or reordered item is visible. For
  // a start of -26544 the next items are -26543 and -26542.
  std::vector<int> v;
  for (size_t i = 0; i < list_size(n); ++i) v.push_back(ival(n) + static_cast<int>(i));
  return v;
}
std::vector<std::string> slist(std::string_view n) {
  // The index after # makes the items differ within one list, while the name in front still shows
  // the member they belong to.
  std::vector<std::string> v;
  for (size_t i = 0; i < list_size(n); ++i) v.push_back(sval(n) + "#" + std::to_string(i));
  return v;
}
std::vector<SerializableVector3> vlist(std::string_view n) {
  // The item's index sits in y, so order can be checked; x ties the vector to its member and z is
  // a fixed, exact fraction.
  std::vector<SerializableVector3> v;
  for (size_t i = 0; i < list_size(n); ++i) v.push_back({fval(n), static_cast<float>(i), 0.5f});
  return v;
}

GameSave full_save() {
  // Each value is made from the very name of the member it goes to. A member added here needs the
  // same spelling in its string and an entry at the matching place in save_members, or a
  // comparison by name no longer fits.
  GameSave s;
  s.ButtonlessTrigger = bval("ButtonlessTrigger");
  s.Precision = fval("Precision");
  s.musicVolume = fval("musicVolume");
  s.soundfxVolume = fval("soundfxVolume");
  s.ShowSubtitles = bval("ShowSubtitles");
  s.HelpfullHints = bval("HelpfullHints");
  s.playersavedlevel = ival("playersavedlevel");
  s.restoreplayertransform = bval("restoreplayertransform");
  s.restoreplayerinventory = bval("restoreplayerinventory");
  s.restoreplayerweaponstoremodule = bval("restoreplayerweaponstoremodule");
  s.playerweaponstoremodulename = sval("playerweaponstoremodulename");
  s.PWSM_hasPistol = bval("PWSM_hasPistol");
  s.PWSM_pistol_ammo_clip = ival("PWSM_pistol_ammo_clip");
  s.PWSM_pistol_ammo = ival("PWSM_pistol_ammo");
  s.PWSM_hasCsk = bval("PWSM_hasCsk");
  s.PWSM_hasM4 = bval("PWSM_hasM4");
  s.PWSM_M4_ammo_clip = ival("PWSM_M4_ammo_clip");
  s.PWSM_M4_ammo = ival("PWSM_M4_ammo");
  s.PWSM_hasRZ4 = bval("PWSM_hasRZ4");
  s.PWSM_RZ4_ammo_clip = ival("PWSM_RZ4_ammo_clip");
  s.PWSM_RZ4_ammo = ival("PWSM_RZ4_ammo");
  s.PWSM_hasMAC10 = bval("PWSM_hasMAC10");
  s.PWSM_MAC10_ammo_clip = ival("PWSM_MAC10_ammo_clip");
  s.PWSM_MAC10_ammo = ival("PWSM_MAC10_ammo");
  s.PWSM_hasSHOTGUN = bval("PWSM_hasSHOTGUN");
  s.PWSM_SHOTGUN_ammo_clip = ival("PWSM_SHOTGUN_ammo_clip");
  s.PWSM_SHOTGUN_ammo = ival("PWSM_SHOTGUN_ammo");
  s.PWSM_hasWedge = bval("PWSM_hasWedge");
  s.PWSM_hasBriefingfolder = bval("PWSM_hasBriefingfolder");
  s.PWSM_isUnarmed = bval("PWSM_isUnarmed");
  s.PWSM_activeweap = ival("PWSM_activeweap");
  s.playerpos = vval("playerpos");
  s.playerangles = vval("playerangles");
  s.hasPistol = bval("hasPistol");
  s.pistol_ammo_clip = ival("pistol_ammo_clip");
  s.pistol_ammo = ival("pistol_ammo");
  s.hasCsk = bval("hasCsk");
  s.hasM4 = bval("hasM4");
  s.M4_ammo_clip = ival("M4_ammo_clip");
  s.M4_ammo = ival("M4_ammo");
  s.hasRZ4 = bval("hasRZ4");
  s.RZ4_ammo_clip = ival("RZ4_ammo_clip");
  s.RZ4_ammo = ival("RZ4_ammo");
  s.hasMAC10 = bval("hasMAC10");
  s.MAC10_ammo_clip = ival("MAC10_ammo_clip");
  s.MAC10_ammo = ival("MAC10_ammo");
  s.hasSHOTGUN = bval("hasSHOTGUN");
  s.SHOTGUN_ammo_clip = ival("SHOTGUN_ammo_clip");
  s.SHOTGUN_ammo = ival("SHOTGUN_ammo");
  s.hasWedge = bval("hasWedge");
  s.hasBriefingfolder = bval("hasBriefingfolder");
  s.isUnarmed = bval("isUnarmed");
  s.playerhealth = ival("playerhealth");
  s.playerarmor = ival("playerarmor");
  s.Objectivetemp1 = sval("Objectivetemp1");
  s.Objectivetemp2 = sval("Objectivetemp2");
  s.Objectivetemp3 = sval("Objectivetemp3");
  s.Obj1color = cval("Obj1color");
  s.Obj2color = cval("Obj2color");
  s.Obj3color = cval("Obj3color");
  s.Obj1Complete = bval("Obj1Complete");
  s.Obj2Complete = bval("Obj2Complete");
  s.Obj3Complete = bval("Obj3Complete");
  s.activeweap = ival("activeweap");
  s.briefingfoldercanvasvisible = bval("briefingfoldercanvasvisible");
  s.restorenavpathnode = bval("restorenavpathnode");
  s.navpathmanname = sval("navpathmanname");
  s.nodetorestore = ival("nodetorestore");
  s.restorenpctransform = bval("restorenpctransform");
  s.enemynpcname = sval("enemynpcname");
  s.npcpos = vval("npcpos");
  s.npcangles = vval("npcangles");
  s.npchealth = ival("npchealth");
  s.hasnavpath = bval("hasnavpath");
  // List lengths follow from each list's own name, so lists that describe the same objects, such
  // as doorsnames and doorspos, can differ in length. This suits format tests, not a restore that
  // walks the lists side by side.
  s.playerweaponstoremodulenames = slist("playerweaponstoremodulenames");
  s.restorenavpathnodes = blist("restorenavpathnodes");
  s.navpathmannames = slist("navpathmannames");
  s.nodestorestore = ilist("nodestorestore");
  s.restorenpctransforms = blist("restorenpctransforms");
  s.enemynpcnames = slist("enemynpcnames");
  s.npcspos = vlist("npcspos");
  s.npcsangles = vlist("npcsangles");
  s.npcshealth = ilist("npcshealth");
  s.hasnavpaths = blist("hasnavpaths");
  s.restoredoortransforms = blist("restoredoortransforms");
  s.doorsnames = slist("doorsnames");
  s.doorspos = vlist("doorspos");
  s.doorsangles = vlist("doorsangles");
  s.doorslocked = blist("doorslocked");
  s.DOORS_STATE = ilist("DOORS_STATE");
  s.restorephysicslighttransforms = blist("restorephysicslighttransforms");
  s.physlightnames = slist("physlightnames");
  s.physlightspos = vlist("physlightspos");
  s.physlightsangles = vlist("physlightsangles");
  s.physlightsalive = blist("physlightsalive");
  s.physlighthealth = ilist("physlighthealth");
  s.physlightactiveandon = blist("physlightactiveandon");
  s.maptitle = sval("maptitle");
  return s;
}

// Every member in file order with its kind: b bool, i int, f float,
// s string, v vector, c colour, and B I S V lists of those.
const std::vector<std::pair<std::string, char>>& save_members() {
  // Built on the first call and shared by later ones. The order is part of the data: a test that
  // walks a file member by member depends on it, so entries must not be sorted or grouped by kind.
  static const std::vector<std::pair<std::string, char>> members = {
      {"ButtonlessTrigger", 'b'},
      {"Precision", 'f'},
      {"musicVolume", 'f'},
      {"soundfxVolume", 'f'},
      {"ShowSubtitles", 'b'},
      {"HelpfullHints", 'b'},
      {"playersavedlevel", 'i'},
      {"restoreplayertransform", 'b'},
      {"restoreplayerinventory", 'b'},
      {"restoreplayerweaponstoremodule", 'b'},
      {"playerweaponstoremodulename", 's'},
      {"PWSM_hasPistol", 'b'},
      {"PWSM_pistol_ammo_clip", 'i'},
      {"PWSM_pistol_ammo", 'i'},
      {"PWSM_hasCsk", 'b'},
      {"PWSM_hasM4", 'b'},
      {"PWSM_M4_ammo_clip", 'i'},
      {"PWSM_M4_ammo", 'i'},
      {"PWSM_hasRZ4", 'b'},
      {"PWSM_RZ4_ammo_clip", 'i'},
      {"PWSM_RZ4_ammo", 'i'},
      {"PWSM_hasMAC10", 'b'},
      {"PWSM_MAC10_ammo_clip", 'i'},
      {"PWSM_MAC10_ammo", 'i'},
      {"PWSM_hasSHOTGUN", 'b'},
      {"PWSM_SHOTGUN_ammo_clip", 'i'},
      {"PWSM_SHOTGUN_ammo", 'i'},
      {"PWSM_hasWedge", 'b'},
      {"PWSM_hasBriefingfolder", 'b'},
      {"PWSM_isUnarmed", 'b'},
      {"PWSM_activeweap", 'i'},
      {"playerpos", 'v'},
      {"playerangles", 'v'},
      {"hasPistol", 'b'},
      {"pistol_ammo_clip", 'i'},
      {"pistol_ammo", 'i'},
      {"hasCsk", 'b'},
      {"hasM4", 'b'},
      {"M4_ammo_clip", 'i'},
      {"M4_ammo", 'i'},
      {"hasRZ4", 'b'},
      {"RZ4_ammo_clip", 'i'},
      {"RZ4_ammo", 'i'},
      {"hasMAC10", 'b'},
      {"MAC10_ammo_clip", 'i'},
      {"MAC10_ammo", 'i'},
      {"hasSHOTGUN", 'b'},
      {"SHOTGUN_ammo_clip", 'i'},
      {"SHOTGUN_ammo", 'i'},
      {"hasWedge", 'b'},
      {"hasBriefingfolder", 'b'},
      {"isUnarmed", 'b'},
      {"playerhealth", 'i'},
      {"playerarmor", 'i'},
      {"Objectivetemp1", 's'},
      {"Objectivetemp2", 's'},
      {"Objectivetemp3", 's'},
      {"Obj1color", 'c'},
      {"Obj2color", 'c'},
      {"Obj3color", 'c'},
      {"Obj1Complete", 'b'},
      {"Obj2Complete", 'b'},
      {"Obj3Complete", 'b'},
      {"activeweap", 'i'},
      {"briefingfoldercanvasvisible", 'b'},
      {"restorenavpathnode", 'b'},
      {"navpathmanname", 's'},
      {"nodetorestore", 'i'},
      {"restorenpctransform", 'b'},
      {"enemynpcname", 's'},
      {"npcpos", 'v'},
      {"npcangles", 'v'},
      {"npchealth", 'i'},
      {"hasnavpath", 'b'},
      {"playerweaponstoremodulenames", 'S'},
      {"restorenavpathnodes", 'B'},
      {"navpathmannames", 'S'},
      {"nodestorestore", 'I'},
      {"restorenpctransforms", 'B'},
      {"enemynpcnames", 'S'},
      {"npcspos", 'V'},
      {"npcsangles", 'V'},
      {"npcshealth", 'I'},
      {"hasnavpaths", 'B'},
      {"restoredoortransforms", 'B'},
      {"doorsnames", 'S'},
      {"doorspos", 'V'},
      {"doorsangles", 'V'},
      {"doorslocked", 'B'},
      {"DOORS_STATE", 'I'},
      {"restorephysicslighttransforms", 'B'},
      {"physlightnames", 'S'},
      {"physlightspos", 'V'},
      {"physlightsangles", 'V'},
      {"physlightsalive", 'B'},
      {"physlighthealth", 'I'},
      {"physlightactiveandon", 'B'},
      {"maptitle", 's'},
  };
  // The reference stays valid until the program ends, because the vector is a function-local
  // static.
  return members;
}

}  // namespace
