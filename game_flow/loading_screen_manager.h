#pragma once
// The loading screen. Callers anywhere name a level's build index (and,
// before that, optionally a title); the loading scene (build index 1) loads
// at once, and there the level loads in the background behind a progress
// bar, the title and one hint, and replaces the loading scene once ready.
//
// LoadingScreenManager is both the static entry point and the component
// placed in the loading scene.
#include <memory>
#include <string>
#include <vector>

#include "host/app/scene_manager.h"
#include "host/audio/audio.h"
#include "host/scene/component.h"
#include "host/ui/graphic.h"

namespace game {

class LoadingScreenManager : public host::Component {
  HOST_TYPE(LoadingScreenManager)
 public:
  // ---- Static state, for the whole run ----
  static std::string maptxt;      // title of the next loading screen
  static int sceneToLoad;         // last requested build index; below 0: none
  static int loadingSceneIndex;   // build index of the loading scene

  // Sets high background priority, records the level and loads the loading
  // scene directly (at the end of this frame). This form uses the scene
  // manager of the running world.
  static void LoadScene(int levelNum);
  static void LoadScene(host::SceneManager& scenes, int levelNum);
  static void SetMapTitle(std::string txt);
  // Back to the state at application start (a new run, or a test).
  static void reset_statics();

  // ---- Loading Visuals ----
  host::Ref<host::ui::Image> loadingIcon;
  host::Ref<host::ui::Image> loadingDoneIcon;
  host::Ref<host::ui::Text> loadingText;
  host::Ref<host::ui::Text> MapTitleText;
  host::Ref<host::ui::Text> HelpfullHintText;
  std::vector<std::string> hinttextarray;
  std::vector<host::Ref<host::ui::Image>> hinticonarray;  // one per hint
  host::Ref<host::ui::Image> progressBar;
  host::Ref<host::ui::Image> fadeOverlay;
  // ---- Timing Settings ----
  float waitOnLoadEnd = 0.25f;
  float fadeDuration = 0.25f;
  // ---- Loading Settings ----
  host::LoadMode loadSceneMode = host::LoadMode::Single;
  host::LoadPriority loadThreadPriority = host::LoadPriority::Normal;
  // ---- Other ----
  host::Ref<host::AudioListener> audioListener;

  // The hint shown (-1 before the scene starts or when there are none).
  int shown_hint() const { return shown_hint_; }

  void on_start() override;

 private:
  host::Routine LoadAsync(int levelNum);
  void ShowLoadingVisuals();
  void ShowCompletionVisuals();
  void FadeIn();
  void FadeOut();
  bool DoneLoading() const;

  std::shared_ptr<host::SceneLoad> operation;
  std::string currentScene;  // name of the loading scene itself
  int shown_hint_ = -1;
};

}  // namespace game
