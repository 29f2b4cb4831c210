/*
 * Takes the player from one level to the next through a separate loading scene. LoadScene stores
 * the wanted index in a static and opens that scene; the component there picks the index up in
 * on_start, shows title and hint, and starts LoadAsync. That routine loads the level in the
 * background, updates the progress display, fades out and finally makes the switch. The statics
 * carry the request across the scene change, so title and index must be set before the loading
 * scene starts.
 */
#include "game_flow/loading_screen_manager.h"

#include <cmath>
#include <cstdio>

#include "host/scene/world.h"

namespace game {

std::string LoadingScreenManager::maptxt = " ";
int LoadingScreenManager::sceneToLoad = -1;
int LoadingScreenManager::loadingSceneIndex = 1;

// Puts back the same values as the initialisers above, so the two places must be changed together.
// A sceneToLoad of -1 means that no level is requested.
void LoadingScreenManager::reset_statics() {
  maptxt.assign(1, ' ');
  sceneToLoad = -1;
  loadingSceneIndex = 1;
}

void LoadingScreenManager::LoadScene(int levelNum) {
  host::SceneManager* scenes = host::SceneManager::main();
  if (!scenes) {
    // Only a program that made no world gets here; there is no log to write to.
    std::fprintf(stderr, "LoadingScreenManager.LoadScene(%d): no scene manager is running\n", levelNum);
    return;
  }
  LoadScene(*scenes, levelNum);
}

void LoadingScreenManager::LoadScene(host::SceneManager& scenes, int levelNum) {
  // High applies to opening the loading scene; LoadAsync sets its own priority before it loads the
  // level.
  scenes.set_background_priority(host::LoadPriority::High);
  sceneToLoad = levelNum;
  // Repeated requests before the end of the frame merge: the last one wins.
  scenes.load(loadingSceneIndex, host::LoadMode::Single);
}

void LoadingScreenManager::SetMapTitle(std::string txt) { maptxt = std::move(txt); }

void LoadingScreenManager::on_start() {
  if (sceneToLoad < 0) return;  // no request: the loading scene stays idle

  // Icons are hidden through their alpha and stay active; the one for the chosen hint is made
  // opaque again below.
  for (auto& icon : hinticonarray)
    if (icon) icon->color = host::Color(1, 1, 1, 0);

  if (fadeOverlay) fadeOverlay->object().set_active(true);
  host::Scene* active = world().active_scene();
  // Remembered for additive mode, where LoadAsync unloads this scene by name at the end.
  currentScene = active ? active->name : object().scene()->name;
  if (MapTitleText) MapTitleText->text = maptxt;

  const int hints = static_cast<int>(hinttextarray.size());
  if (hints > 0) {
    // Level 2 gets the first hint every time; other levels get a random one.
    shown_hint_ = sceneToLoad == 2 ? 0 : random().range(0, hints);
    if (HelpfullHintText) HelpfullHintText->text = hinttextarray[static_cast<size_t>(shown_hint_)];
    // There may be fewer icons than hints: with 5 hints and 3 icons, hint 4 shows its text alone.
    if (static_cast<size_t>(shown_hint_) < hinticonarray.size() && hinticonarray[static_cast<size_t>(shown_hint_)])
      hinticonarray[static_cast<size_t>(shown_hint_)]->color = host::Color(1, 1, 1, 1);
  } else {
    shown_hint_ = -1;
    if (HelpfullHintText) HelpfullHintText->text.clear();
  }

  start_routine(LoadAsync(sceneToLoad), "LoadAsync");
}

namespace {
// The tolerance scales with the larger value, about 5e-7 near 0.5. The tiny floor lets two zeros
// compare as equal, since the test is a strict less-than.
bool approximately(float a, float b) {
  return std::fabs(a - b) < std::fmax(1e-6f * std::fmax(std::fabs(a), std::fabs(b)), 1e-37f);
}

// Progress as a whole percentage, halves to the even neighbour.
std::string percent_text(float progress) {
  // In the default rounding mode 0.125 gives 12.5 and so "12%", while 0.375 gives "38%". Results
  // are clamped to 0 to 100, and a NaN or infinity becomes 0 before the cast to int.
  const float p = std::nearbyint(progress * 100.0f);
  return std::to_string(static_cast<int>(std::isfinite(p) ? std::fmin(std::fmax(p, 0.0f), 100.0f) : 0.0f)) + "%";
}
}  // namespace

host::Routine LoadingScreenManager::LoadAsync(int levelNum) {
  ShowLoadingVisuals();
  co_await host::wait_frames(1);

  FadeIn();
  host::SceneManager& scenes = world().service<host::SceneManager>();
  scenes.set_background_priority(loadThreadPriority);
  operation = scenes.load_async(levelNum, loadSceneMode);
  // Holds the loaded level back, so that it cannot replace this screen before the completion
  // visuals and the fade have run.
  if (loadSceneMode == host::LoadMode::Single) operation->set_allow_activation(false);
  float lastProgress = 0;

  while (!DoneLoading()) {
    if (operation->failed()) {
      // The screen would wait forever for a level that cannot come.
      log().error("Loading screen: build index " + std::to_string(levelNum) +
                      " cannot be loaded: " + operation->error(),
                  name());
      co_return;
    }
    co_await host::wait_frames(1);
    const float progress = operation->progress();
    // The display is written only when the value moves; a first reading of 0 needs no write
    // because ShowLoadingVisuals has already set it.
    if (!approximately(progress, lastProgress)) {
      if (progressBar) progressBar->set_fill_amount(progress);
      if (loadingText) loadingText->text = percent_text(progress);
      lastProgress = progress;
    }
  }

  if (loadSceneMode == host::LoadMode::Additive && audioListener) audioListener->set_enabled(false);
  ShowCompletionVisuals();
  co_await host::wait_seconds(waitOnLoadEnd);

  FadeOut();
  // FadeOut only starts the fade, so this wait of equal length lets the overlay cover the view
  // before the scenes change.
  co_await host::wait_seconds(fadeDuration);

  // In additive mode the level is already in place and the loading scene is removed; in single
  // mode the held level is released and takes over.
  if (loadSceneMode == host::LoadMode::Additive)
    scenes.unload(currentScene);
  else
    operation->set_allow_activation(true);
}

bool LoadingScreenManager::DoneLoading() const {
  // A failed load does not count as done, which keeps LoadAsync in its loop until it reaches the
  // error branch.
  if (loadSceneMode == host::LoadMode::Additive) return operation->is_done() && !operation->failed();
  // Goes by progress because activation is still held back here: 0.85 keeps waiting, 0.9 is
  // enough.
  return operation->progress() >= 0.9f;
}

void LoadingScreenManager::ShowLoadingVisuals() {
  if (loadingIcon) loadingIcon->object().set_active(true);
  if (loadingDoneIcon) loadingDoneIcon->object().set_active(false);
  if (progressBar) progressBar->set_fill_amount(0);
  if (loadingText) loadingText->text = "0%";
}

void LoadingScreenManager::ShowCompletionVisuals() {
  if (loadingIcon) loadingIcon->object().set_active(false);
  if (loadingDoneIcon) loadingDoneIcon->object().set_active(true);
  if (progressBar) progressBar->set_fill_amount(1);
  if (loadingText) loadingText->text = "100%";
}

void LoadingScreenManager::FadeIn() {
  // Fading in means making the overlay transparent, so its alpha goes to 0; FadeOut brings it back
  // to 1.
  if (fadeOverlay) fadeOverlay->cross_fade_alpha(0, fadeDuration, true);
}

void LoadingScreenManager::FadeOut() {
  if (fadeOverlay) fadeOverlay->cross_fade_alpha(1, fadeDuration, true);
}

// The static title and indices are not registered, as they belong to the request and not to one
// component.
HOST_REGISTER(LoadingScreenManager, host::Component) {
  t.field("loadingIcon", &LoadingScreenManager::loadingIcon, "Loading Visuals: shown while the level loads");
  t.field("loadingDoneIcon", &LoadingScreenManager::loadingDoneIcon, "shown when loading is done");
  t.field("loadingText", &LoadingScreenManager::loadingText, "percentage text");
  t.field("MapTitleText", &LoadingScreenManager::MapTitleText, "receives the map title");
  t.field("HelpfullHintText", &LoadingScreenManager::HelpfullHintText, "receives the chosen hint");
  t.field("hinttextarray", &LoadingScreenManager::hinttextarray, "the hints");
  t.field("hinticonarray", &LoadingScreenManager::hinticonarray, "one icon per hint");
  t.field("progressBar", &LoadingScreenManager::progressBar, "filled image showing the progress");
  t.field("fadeOverlay", &LoadingScreenManager::fadeOverlay, "full-view overlay faded in and out");
  t.field("waitOnLoadEnd", &LoadingScreenManager::waitOnLoadEnd, "Timing Settings: seconds to hold the completed screen");
  t.field("fadeDuration", &LoadingScreenManager::fadeDuration, "seconds of each fade, and of the wait after the last");
  t.field("loadSceneMode", &LoadingScreenManager::loadSceneMode, "Loading Settings: 0 single, 1 additive");
  t.field("loadThreadPriority", &LoadingScreenManager::loadThreadPriority,
          "background loading priority while the level loads: 0 low, 1 below normal, 2 normal, 3 high");
  t.field("audioListener", &LoadingScreenManager::audioListener, "Other: switched off in additive mode");
}

}  // namespace game
