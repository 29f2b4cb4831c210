#pragma once
// The player's health, armour and head-up display: one component on the
// player object, beside the player rig. It owns the bars, the full-view
// overlay (hit flash, death and failure screens, the interlude's fade to
// black and back), the restart text, the subtitle line, the three objective
// lines and the ammunition texts that the weapon views write.
//
// At death (3 s) or mission failure (5 s) it restarts from the autosave
// through the loading screen, or from the current level when there is no
// readable autosave.
#include <functional>
#include <string>

#include "game_flow/settings.h"
#include "host/audio/audio.h"
#include "host/scene/component.h"
#include "host/scene/scene_object.h"
#include "host/ui/controls.h"
#include "host/ui/graphic.h"

namespace game {

class GameSave;

class player_health : public host::Component {
  HOST_TYPE(player_health)
 public:
  using Text = host::ui::Text;
  using Image = host::ui::Image;
  using Slider = host::ui::Slider;
  using Color = host::Color;

  host::Ref<Settings> GameSettings;
  int startingHealth = 100;
  int currentHealth = 0;
  int currentArmor = 0;
  host::Ref<Slider> healthSlider;
  host::Ref<Slider> armorSlider;
  host::Ref<Image> armorImage;
  host::Ref<Image> healthImage;
  host::Ref<Image> damageImage;
  host::Ref<Text> restartLevelText;
  host::Ref<Text> subtitlesText;
  host::Ref<Image> subtitlesbkg;
  host::Ref<host::Transform> teleporttarget;
  bool PlayerInvincible = false;
  bool showsubtitle = false;
  host::Ref<Text> ammoclip;
  host::Ref<Text> totalammo;
  host::Ref<Text> ammoicon;
  host::Ref<Text> leftcameye;
  host::Ref<Text> rightcameye;
  host::Ref<Text> bothcameyes;
  host::Ref<Text> Objective1;
  host::Ref<Text> Objective2;
  host::Ref<Text> Objective3;
  host::Ref<Text> ObjectiveToFade;
  std::string Objectivetemp1;
  std::string Objectivetemp2;
  std::string Objectivetemp3;
  bool Objective1Complete = false;
  bool Objective2Complete = false;
  bool Objective3Complete = false;
  bool resetandchangeobjtext = false;
  float objectivetextdelaytime = 0;
  float objectivefadeouttimeelapsed = 0;
  float objectivefadeouttime = 10;
  float ot = 0;
  float timeelapsed = 0;
  float subtitledisplaylength = 0;
  float subtitletimeelapsed = 0;
  float flashSpeed = 5;
  float interludefadespeed = 50;  // not read
  Color flashColour{1, 0, 0, 0.1f};
  Color deathColour{1, 0, 0, 1};
  Color failColour{0, 0, 0, 1};
  Color interludeColour{0, 0, 0, 1};  // not read: the interlude fades to black
  Color txtColour{1, 1, 1, 1};
  Color objectivePendingTxtColour{1, 0, 0, 1};
  Color objectiveSuccessTxtColour{0, 1, 0, 1};
  Color objectiveClearTxtColor{0, 1, 0, 0};
  Color txtClearColour{1, 1, 1, 0};
  Color clearColour{0, 0, 0, 0};  // not read

  // Found at wake-up: the rig on this object, the nine weapon views and the
  // weapon manager of the scene.
  host::Ref<host::Component> playerMovement;
  host::Ref<host::Component> cskweaponanim;
  host::Ref<host::Component> pistolweaponanim;
  host::Ref<host::Component> m4weaponanim;
  host::Ref<host::Component> rz4weaponanim;
  host::Ref<host::Component> mac10weaponanim;
  host::Ref<host::Component> shotgunweaponanim;
  host::Ref<host::Component> playerhands;
  host::Ref<host::Component> wedgeweapanim;
  host::Ref<host::Component> briefingfolderanim;

  host::Ref<host::SpatialAudioSource> playerAudio;
  bool isDead = false;
  bool Fail = false;
  bool Interlude = false;
  bool InterludeFadeIn = false;
  bool InterludeFadeOut = false;
  bool InterludeText = false;
  float fadeouttime = 0;
  float fadeintime = 0;
  std::string fadeouttext;
  std::string subtitletext;
  float fadeouttexttime = 0;
  bool LoadNextScene = false;
  int typeoftrigger = 0;  // what the interlude does at black: 0 teleport, 1 release the next scene
  host::Ref<host::Component> playerteltrigger;  // not read
  bool damaged = false;
  float timeelapsedinsecs = 0;
  float fadeouttimeelapsed = 0;
  float t = 0;
  // Name of the active scene at wake-up: what RestartScene reloads.
  std::string scene;
  bool hasarmor = false;
  host::Ref<host::Component> weaponmanager;

  // ---- Health ----
  // Truncated toward zero; taken by the armour while it is worn, otherwise
  // by the health.
  void TakeDamage(float amount);
  void GivePlayerArmor();
  void Death();
  void MissionFail();

  // ---- Subtitles ----
  void setSubtitleText(std::string text);
  void ShowSubtitle(float timetoshow);
  void HideSubtitle();
  bool isSubtitleShowing() const { return showsubtitle; }

  // ---- Ammunition texts ----
  void UpdateAmmoClipText(int amount);
  void UpdateAmmoTotalText(int amount);
  void UpdateAmmoIcon(std::string iconvalue);
  void hideAmmoClipText();
  void showAmmoClipText();
  void hideAmmoTotalText();
  void showAmmoTotalText();
  void hideAmmoIcon();
  void showAmmoIcon();

  // ---- Eye-camera texts ----
  void UpdateLEyeCamInfo(std::string value);
  void UpdateREyeCamInfo(std::string value);
  void UpdateBothEyeCamInfo(std::string value);

  // ---- Scene loading ----
  void RestartScene(host::ObjectBase* sender);
  void restartLevel();
  void LoadSceneByIndex(int index);
  // The restart from the autosave.
  void LoadSaveByName();
  // Through the loading screen.
  void LoadByIndex(int sceneindex);
  void setMapTitle(std::string title);

  // ---- Objectives ----
  void resetAndChangeObjText(bool state);
  void PrepObjective1Text(std::string txt);
  void PrepObjective2Text(std::string txt);
  void PrepObjective3Text(std::string txt);
  void SetObjective1Text(std::string txt);
  void SetObjective2Text(std::string txt);
  void SetObjective3Text(std::string txt);
  void ShowObjectiveText();
  void ChangeObjectiveToComplete(Text* objtext, float delay);

  // Fades the overlay from its colour now to `end` in steps of 0.02 s, then
  // sets `end` exactly and calls `callback`. Nothing in the game starts it
  // (the interlude fades inline).
  host::Routine FadeColor(Color end, float duration, std::function<void()> callback = {});

  void on_create() override;
  void on_start() override;
  void on_frame() override;

 private:
  game::GameSettings* record() const;
  void restore_from_settings();
  void stop_player();
  // The armour graphic shows while armour is worn; the bar reads 0 without.
  void show_armour();
  void update_overlay(float dt);
  // The death or failure screen, held for `seconds` before the restart.
  void hold_end_screen(Color colour, float seconds, float dt);
  void update_interlude(float dt);
  // One step of the restart text's fade toward clear; false once `duration`
  // seconds of it are over.
  bool fade_restart_text(float duration, float dt);
  void update_objective_fade(float dt);
  void update_eye_camera_texts();
  void request_active_scene();
  void set_overlay(Color c);
  Color overlay() const;
  void set_restart_colour(Color c);
  // Logs the first restart error only.
  void error_once(const std::string& what);
  bool error_logged_ = false;
};

// Whether the saved level is a build index: all of a record that the death
// restart needs to be sound. Fills `why` when it is not.
bool saved_level_is_sound(const GameSave& r, std::string* why);

}  // namespace game
