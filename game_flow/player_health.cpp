/*
 * Keeps the player's health, armour and on-screen texts, and carries the level from damage to an
 * end screen and a reload. Creation fills the state from the settings record if that asks for a
 * restore, and afresh otherwise. Many calls only set flags, colours and timers, which on_frame
 * turns into fades in a fixed order. Death, failure and interludes share the overlay image,
 * restartLevelText and timeelapsedinsecs. An end screen finishes in LoadSaveByName, which copies
 * the autosave into the settings record and requests its level, where on_create reads the record
 * again.
 */
#include "game_flow/player_health.h"

#include <cstdint>
#include <exception>
#include <limits>

#include "game_flow/game_save.h"
#include "game_flow/loading_screen_manager.h"
#include "game_flow/save_load.h"
#include "game_flow/serializable.h"
#include "host/app/scene_manager.h"
#include "host/render/camera.h"
#include "host/scene/world.h"

namespace game {

namespace {

// The rig and the weapon views are looked up by their registered type names,
// so this area needs none of their headers.
bool is_of_type(const host::Component& c, const host::TypeInfo& type) {
  const host::TypeInfo* t = host::TypeRegistry::instance().type_of(c);
  return t && t->is_a(type);
}

// Gives the first match in component order. A type name that is not registered gives null, the
// same as an object without such a component, so callers need only one check.
host::Component* on_object(const host::SceneObject& o, std::string_view type_name) {
  const host::TypeInfo* type = host::TypeRegistry::instance().find(type_name);
  if (!type) return nullptr;
  for (const auto& c : o.components())
    if (is_of_type(*c, *type)) return c.get();
  return nullptr;
}

// Searches active objects only, so a view whose object is inactive at the time of the call is not
// found. The visitor has no way to stop the walk, hence the test of found, which keeps the first
// match and skips the rest.
host::Component* in_scene(const host::World& w, std::string_view type_name) {
  const host::TypeInfo* type = host::TypeRegistry::instance().find(type_name);
  if (!type) return nullptr;
  host::Component* found = nullptr;
  w.visit([&](host::SceneObject& o) {
    if (found || !o.active_in_hierarchy()) return;
    for (const auto& c : o.components())
      if (is_of_type(*c, *type)) {
        found = c.get();
        return;
      }
  });
  return found;
}

// The difference is taken in 64 bits, where two ints cannot overflow, and then clamped. For
// example, the lowest int minus 1 stays the lowest int, so a huge hit cannot wrap round into a
// large positive health.
int subtract_saturating(int value, int amount) {
  const int64_t r = static_cast<int64_t>(value) - amount;
  if (r < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  if (r > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  return static_cast<int>(r);
}

void set_bar(host::ui::Slider* bar, int value) {
  if (bar) bar->set_value(static_cast<float>(value));
}

void show_graphic(host::ui::Graphic* g, bool on) {
  if (g) g->set_enabled(on);
}

}  // namespace

// The reason is written only on failure, and why may be null. Index 0 is accepted; only negative
// levels are refused.
bool saved_level_is_sound(const GameSave& r, std::string* why) {
  if (r.playersavedlevel >= 0) return true;
  if (why) *why = "its saved level is not a build index";
  return false;
}

// Null when either the settings component or its record is unset, so callers must test the result
// before using it.
game::GameSettings* player_health::record() const {
  Settings* s = GameSettings.get();
  return s ? s->_settings.get() : nullptr;
}

// ---------------------------------------------------------------- lifecycle

void player_health::on_create() {
  weaponmanager.reset(in_scene(world(), "weapon_manager"));

  game::GameSettings* g = record();
  if (!g) log().error("player_health: no GameSettings record; the level starts afresh", name());
  // A restore replaces the fresh values altogether, including hasarmor. On a fresh start, armour
  // is full only if the level has hasarmor ticked; otherwise currentArmor is left as it was and
  // the bar shows 0.
  if (g && g->restoreplayertransform) {
    restore_from_settings();
  } else {
    currentHealth = startingHealth;
    if (hasarmor) currentArmor = 100;
    show_armour();
  }

  playerMovement.reset(on_object(object(), "PlayerMovement"));
  host::Scene* active = world().active_scene();
  // The name is kept for restartLevel. The object's own scene stands in when the world has no
  // active one.
  scene = active ? active->name : object().scene()->name;
  // A view that is not found leaves its reference null, and stop_player passes over it.
  cskweaponanim.reset(in_scene(world(), "v_csk"));
  pistolweaponanim.reset(in_scene(world(), "v_pistol"));
  m4weaponanim.reset(in_scene(world(), "v_ar15"));
  rz4weaponanim.reset(in_scene(world(), "v_rz4"));
  mac10weaponanim.reset(in_scene(world(), "v_mac10"));
  shotgunweaponanim.reset(in_scene(world(), "v_shotgun"));
  playerhands.reset(in_scene(world(), "v_hands"));
  wedgeweapanim.reset(in_scene(world(), "v_wedge"));
  briefingfolderanim.reset(in_scene(world(), "v_briefingfolder"));
}

void player_health::on_start() {
  // An interlude that starts in its fade-out begins on a black overlay, which update_overlay then
  // decays toward clear.
  if (Interlude && InterludeFadeOut) set_overlay(host::Color::black());
  if (InterludeText && restartLevelText) {
    restartLevelText->text = fadeouttext;
    restartLevelText->color = txtColour;
  }
  // The record is applied a second time, so anything that changed these values between creation
  // and start is overridden by the saved ones.
  if (game::GameSettings* g = record(); g && g->restoreplayertransform) restore_from_settings();
}

// Needs a record: the result of record() is dereferenced unchecked, and both callers test it
// first.
void player_health::restore_from_settings() {
  const game::GameSettings& g = *record();
  currentArmor = g.playerarmor;
  currentHealth = g.playerhealth;
  // Whether armour is worn is derived from the points, not stored: 40 points give true, while 0
  // gives false and hides the armour image.
  hasarmor = currentArmor > 0;
  show_armour();
  set_bar(healthSlider, currentHealth);

  host::ui::Text* lines[3] = {Objective1, Objective2, Objective3};
  const std::string* texts[3] = {&g.Objectivetemp1, &g.Objectivetemp2, &g.Objectivetemp3};
  const host::Color colours[3] = {g.Obj1color, g.Obj2color, g.Obj3color};
  for (int i = 0; i < 3; ++i) {
    // A line without a text widget is skipped, but its completion flag is still restored below.
    if (!lines[i]) continue;
    lines[i]->text = *texts[i];
    lines[i]->color = colours[i];
  }
  Objective1Complete = g.Obj1Complete;
  Objective2Complete = g.Obj2Complete;
  Objective3Complete = g.Obj3Complete;
}

void player_health::on_frame() {
  // The order of the steps matters. Texts are replaced before the fade runs, so that a fade cannot
  // blank a new text, and damaged is cleared only after update_overlay has read it, so that one
  // hit flashes for one frame.
  const float dt = time().delta;

  // 1. The objective texts' replacement.
  if (resetandchangeobjtext) {
    if (Objective1) Objective1->text = Objectivetemp1;
    if (Objective2) Objective2->text = Objectivetemp2;
    if (Objective3) Objective3->text = Objectivetemp3;
    // resetAndChangeObjText has already cleared the completion flags, so the new lines normally
    // all take the pending colour here.
    ShowObjectiveText();
    resetandchangeobjtext = false;
    // A fade still under way must be dropped, as its last step would overwrite the new text with a
    // blank.
    ObjectiveToFade.reset();
  }

  // 2. The subtitle timer.
  if (showsubtitle) {
    subtitletimeelapsed += dt;
    if (subtitletimeelapsed >= subtitledisplaylength) HideSubtitle();
  }

  // 3. The objective fade.
  update_objective_fade(dt);

  // 4. The overlay and the screens.
  update_overlay(dt);

  // 5.
  damaged = false;

  // 6.
  update_eye_camera_texts();
}

// ---------------------------------------------------------------- overlay

host::Color player_health::overlay() const { return damageImage ? damageImage->color : host::Color::clear(); }

void player_health::set_overlay(host::Color c) {
  if (damageImage) damageImage->color = c;
}

void player_health::set_restart_colour(host::Color c) {
  if (restartLevelText) restartLevelText->color = c;
}

void player_health::update_overlay(float dt) {
  // A hit takes over the whole frame: the end-screen timers, the interlude and the title fade do
  // not advance in it. While dead, the flash is left out so that the death colour stays.
  if (damaged) {
    if (!isDead) set_overlay(flashColour);
    return;
  }
  if (isDead)
    hold_end_screen(deathColour, 3, dt);
  else
    set_overlay(host::lerp(overlay(), host::Color::clear(), flashSpeed * dt));
  // Drawn after the death colour or the decay, so the fail colour wins the frame.
  if (Fail) hold_end_screen(failColour, 5, dt);
  if (Interlude) {
    update_interlude(dt);
  } else if (InterludeText) {
    // A level-start title fades out.
    if (!fade_restart_text(fadeouttime, dt)) {
      // The fade only approaches the clear colour, so it is set exactly at the end. Both timers go
      // back to zero because end screens and interludes count with them too.
      set_restart_colour(txtClearColour);
      InterludeText = false;
      fadeouttimeelapsed = 0;
      timeelapsedinsecs = 0;
    }
  }
}

// Counts up in timeelapsedinsecs, so 3 seconds take about 150 calls at 0.02 seconds a frame. Once
// the time is reached, each further call requests the load again, for as long as the scene goes on
// running.
void player_health::hold_end_screen(host::Color colour, float seconds, float dt) {
  set_overlay(colour);
  set_restart_colour(txtColour);
  if (timeelapsedinsecs < seconds) timeelapsedinsecs += dt;
  if (timeelapsedinsecs >= seconds) LoadSaveByName();
}

bool player_health::fade_restart_text(float duration, float dt) {
  // The elapsed time is compared before it is advanced, so a duration of 0 still gives one step,
  // while a negative one ends at once.
  if (!(fadeouttimeelapsed <= duration)) return false;  // a NaN duration ends it too
  if (restartLevelText)
    restartLevelText->color = host::lerp(restartLevelText->color, txtClearColour, duration * 0.125f * dt);
  // Each step moves the colour a fraction of the remaining way, and that fraction grows with the
  // duration: a duration of 4 and a frame of 0.02 give 4 * 0.125 * 0.02 = 0.01, or 1% a frame. The
  // duration thus sets both how long the fade runs and how strong each step is.
  fadeouttimeelapsed += dt;
  return true;
}

// Runs in two phases that share t. The fade-in darkens the overlay until t passes 1, acts while
// the view is black, and hands over to the fade-out, whose first step runs in the same call
// because its test comes after.
void player_health::update_interlude(float dt) {
  if (InterludeFadeIn) {
    // Blends from the overlay as it stands, not from a stored start colour, and t grows meanwhile,
    // so the view darkens faster than a linear fade would.
    set_overlay(host::lerp(overlay(), host::Color::black(), t));
    if (t <= 1) {
      timeelapsedinsecs += dt;
      // With a fade time of 2 seconds and a frame of 0.02, t grows by 0.01. A time of zero or less
      // makes t infinite instead of dividing by it, so the next call goes straight to the black
      // step.
      t += fadeintime > 0 ? dt / fadeintime : std::numeric_limits<float>::infinity();
    } else {
      // Type 1 only raises LoadNextScene and loads nothing itself. A type other than 0 or 1 does
      // nothing at black, and the fade-out follows all the same.
      if (typeoftrigger == 1) {
        LoadNextScene = true;
      } else if (typeoftrigger == 0 && playerMovement) {
        // The movement component is held as a plain host::Component, so its method is reached by
        // name. The target is passed as its base class pointer, so the callee has to accept that
        // type.
        playerMovement->call("Teleport", static_cast<host::ObjectBase*>(teleporttarget.get()));
      }
      InterludeFadeIn = false;
      InterludeFadeOut = true;
      // The fade-out counts with the same t, and would skip its first stage if t were still above
      // 1.
      t = 0;
      timeelapsedinsecs = 0;
    }
  }
  // The first stage only lets fadeouttime pass; the overlay itself clears through the decay in
  // update_overlay, at the rate of flashSpeed. The title starts to fade after that, over
  // fadeouttexttime.
  if (InterludeFadeOut) {
    if (t < 1) {
      timeelapsedinsecs += dt;
      t += fadeouttime > 0 ? dt / fadeouttime : std::numeric_limits<float>::infinity();
    } else if (!fade_restart_text(fadeouttexttime, dt)) {
      if (InterludeText) set_restart_colour(txtClearColour);
      // Setting all three flags and the timers back leaves the next interlude to start from a
      // clean state.
      Interlude = InterludeFadeIn = InterludeFadeOut = false;
      timeelapsedinsecs = 0;
      fadeouttimeelapsed = 0;
      t = 0;
    }
  }
}

// Moves in steps of 0.02 seconds: a duration of 1 gives a step of 0.02 and about 50 passes. A
// duration of zero or less gives a step of 1, so a single pass shows the start colour before the
// end colour is set.
host::Routine player_health::FadeColor(host::Color end, float duration, std::function<void()> callback) {
  const host::Color start = overlay();
  const float step = duration > 0 ? 0.02f / duration : 1.0f;
  for (float progress = 0; progress < 1; progress += step) {
    set_overlay(host::lerp(start, end, progress));
    co_await host::wait_seconds(0.02f);
  }
  // The loop stops short of the full blend, so the end colour is set exactly before the callback
  // runs. The callback may be empty.
  set_overlay(end);
  if (callback) callback();
}

// ---------------------------------------------------------------- objectives

void player_health::update_objective_fade(float dt) {
  Text* line = ObjectiveToFade.get();
  if (!line) return;
  // The delay runs first, and the line keeps its success colour until it is over.
  if (timeelapsed < objectivetextdelaytime) {
    timeelapsed += dt;
    return;
  }
  const host::Color c = host::lerp(objectiveSuccessTxtColour, objectiveClearTxtColor, ot);
  // The blended colour is written back to the field, so each frame starts from the last result and
  // the fade speeds up as ot grows. The field is used up by this, which is why
  // ChangeObjectiveToComplete sets it to green again for each fade.
  objectiveSuccessTxtColour = c;
  line->color = c;
  if (ot < 1) {
    objectivefadeouttimeelapsed += dt;
    ot += objectivefadeouttime > 0 ? dt / objectivefadeouttime : std::numeric_limits<float>::infinity();
  } else {
    // Reached on the frame after ot has got to 1 or more, with the line already drawn in its final
    // colour. The text becomes a space, so a later change of colour does not bring the finished
    // objective back into view.
    ot = 0;
    line->text = " ";
    objectivefadeouttimeelapsed = 0;
    ObjectiveToFade.reset();
  }
}

// Clears the completion flags at once but leaves the texts to the next on_frame, so the new ones
// must be given through the Prep calls before then. Passing false withdraws a pending replacement,
// yet still clears the flags.
void player_health::resetAndChangeObjText(bool state) {
  Objective1Complete = Objective2Complete = Objective3Complete = false;
  resetandchangeobjtext = state;
}

// The Prep calls only store a text for the replacement in on_frame, whereas the Set calls below
// change the visible line immediately.
void player_health::PrepObjective1Text(std::string txt) { Objectivetemp1 = std::move(txt); }
void player_health::PrepObjective2Text(std::string txt) { Objectivetemp2 = std::move(txt); }
void player_health::PrepObjective3Text(std::string txt) { Objectivetemp3 = std::move(txt); }

void player_health::SetObjective1Text(std::string txt) {
  if (Objective1) Objective1->text = std::move(txt);
}
void player_health::SetObjective2Text(std::string txt) {
  if (Objective2) Objective2->text = std::move(txt);
}
void player_health::SetObjective3Text(std::string txt) {
  if (Objective3) Objective3->text = std::move(txt);
}

void player_health::ShowObjectiveText() {
  // A completed line is passed over, so it keeps its success colour or its running fade.
  if (Objective1 && !Objective1Complete) Objective1->color = objectivePendingTxtColour;
  if (Objective2 && !Objective2Complete) Objective2->color = objectivePendingTxtColour;
  if (Objective3 && !Objective3Complete) Objective3->color = objectivePendingTxtColour;
}

void player_health::ChangeObjectiveToComplete(Text* objtext, float delay) {
  // The line is recognised by pointer. Null or a foreign text completes no objective, though the
  // fade target and delay below are still replaced, and null thereby stops the fade.
  if (objtext && objtext == Objective1.get()) Objective1Complete = true;
  else if (objtext && objtext == Objective2.get()) Objective2Complete = true;
  else if (objtext && objtext == Objective3.get()) Objective3Complete = true;
  // Only one line can fade at a time, so a new completion takes the place of the one still fading.
  ObjectiveToFade.reset(objtext);
  timeelapsed = 0;
  objectivetextdelaytime = delay;
  // Green has to be set anew, as the previous fade has blended this field toward clear.
  objectiveSuccessTxtColour = host::Color(0, 1, 0, 1);
  if (objtext) objtext->color = objectiveSuccessTxtColour;
}

// ---------------------------------------------------------------- health

void player_health::TakeDamage(float amount) {
  // Tested before damaged is set, so an invincible player gets no flash or hurt sound either.
  if (PlayerInvincible) return;
  damaged = true;
  // NaN and infinities would otherwise be undefined as an int.
  const int points = host::saturating_int(amount);
  // Worn armour takes the whole hit and nothing passes on to health. With 10 points of armour, a
  // hit of 30 leaves armour at -20 and health unchanged; the next hit is the first to reach
  // health.
  if (hasarmor) {
    currentArmor = subtract_saturating(currentArmor, points);
    set_bar(armorSlider, currentArmor);
  } else {
    currentHealth = subtract_saturating(currentHealth, points);
    set_bar(healthSlider, currentHealth);
  }
  if (playerAudio) playerAudio->play();
  // Runs after the hit has been applied, so armour that is used up is taken off in the same call
  // and the bar is set again, this time to 0.
  if (hasarmor && currentArmor <= 0) {
    hasarmor = false;
    show_armour();
  }
  // The isDead test keeps further hits on a dead player from stopping the rig and hiding the views
  // again.
  if (currentHealth <= 0 && !isDead) Death();
}

void player_health::GivePlayerArmor() {
  hasarmor = true;
  currentArmor = 100;
  show_armour();
}

void player_health::show_armour() {
  show_graphic(armorImage, hasarmor);
  // The bar shows 0 when no armour is worn, whatever currentArmor holds; it may be below zero
  // after the last hit.
  set_bar(armorSlider, hasarmor ? currentArmor : 0);
}

// Takes control away for both death and failure. Nothing here switches the components back on, so
// control returns only with a reload or through other callers.
void player_health::stop_player() {
  if (playerMovement) playerMovement->set_enabled(false);
  host::Component* views[] = {cskweaponanim,    pistolweaponanim, m4weaponanim,  rz4weaponanim,
                              mac10weaponanim,  shotgunweaponanim, wedgeweapanim, briefingfolderanim};
  for (host::Component* v : views) {
    if (!v) continue;
    v->set_enabled(false);
    // Hide is called by name because the views are known here only as host::Component.
    v->call("Hide");
  }
}

void player_health::Death() {
  // Only marks the state; update_overlay sees the flag and holds the death screen for 3 seconds
  // before the reload.
  isDead = true;
  stop_player();
}

void player_health::MissionFail() {
  // A dead player's flag is cleared so that the 5-second fail screen runs alone. Both screens
  // count in the same timer, and the death screen would otherwise ask for the reload at 3 seconds.
  isDead = false;
  Fail = true;
  stop_player();
}

// ---------------------------------------------------------------- subtitles

void player_health::setSubtitleText(std::string text) {
  subtitletext = std::move(text);
  if (subtitlesText) subtitlesText->text = subtitletext;
}

void player_health::ShowSubtitle(float timetoshow) {
  // Restarts the timer, so a call while a subtitle is up extends it from now. The text comes from
  // setSubtitleText; a time of zero hides it again on the next frame.
  showsubtitle = true;
  subtitletimeelapsed = 0;
  subtitledisplaylength = timetoshow;
  if (subtitlesText) subtitlesText->color = txtColour;
}

void player_health::HideSubtitle() {
  showsubtitle = false;
  // The line is hidden by colour alone and keeps its text, so ShowSubtitle can bring the same one
  // back.
  if (subtitlesText) subtitlesText->color = txtClearColour;
}

// ---------------------------------------------------------------- ammunition and eye texts

void player_health::UpdateAmmoClipText(int amount) {
  if (ammoclip) ammoclip->text = std::to_string(amount);
}
void player_health::UpdateAmmoTotalText(int amount) {
  if (totalammo) totalammo->text = std::to_string(amount);
}
void player_health::UpdateAmmoIcon(std::string iconvalue) {
  if (ammoicon) ammoicon->text = std::move(iconvalue);
}
// Hiding disables the graphic and leaves its text alone; the Update calls go on writing while it
// is hidden, so the current value is there when it is shown again.
void player_health::hideAmmoClipText() { show_graphic(ammoclip, false); }
void player_health::showAmmoClipText() { show_graphic(ammoclip, true); }
void player_health::hideAmmoTotalText() { show_graphic(totalammo, false); }
void player_health::showAmmoTotalText() { show_graphic(totalammo, true); }
void player_health::hideAmmoIcon() { show_graphic(ammoicon, false); }
void player_health::showAmmoIcon() { show_graphic(ammoicon, true); }

// A text set through these three calls lasts only until update_eye_camera_texts writes the same
// line for a matching camera.
void player_health::UpdateLEyeCamInfo(std::string value) {
  if (leftcameye) leftcameye->text = std::move(value);
}
void player_health::UpdateREyeCamInfo(std::string value) {
  if (rightcameye) rightcameye->text = std::move(value);
}
void player_health::UpdateBothEyeCamInfo(std::string value) {
  if (bothcameyes) bothcameyes->text = std::move(value);
}

void player_health::update_eye_camera_texts() {
  // Leaves before the search through the world's cameras when there is no line to write to.
  if (!leftcameye && !rightcameye && !bothcameyes) return;
  for (host::Camera* cam : world().find_components<host::Camera>()) {
    const host::Vec3 pos = cam->transform().position();
    switch (cam->stereo_target) {
      case host::StereoTarget::Left:
        if (leftcameye) leftcameye->text = "Cam Left Eye Pos: " + pos.str();
        break;
      case host::StereoTarget::Right:
        if (rightcameye) rightcameye->text = "Cam Right Eye Pos: " + pos.str();
        break;
      case host::StereoTarget::Both: {
        // A camera serving both eyes fills all three lines, so it is skipped unless all of them
        // exist.
        if (!leftcameye || !rightcameye || !bothcameyes) break;
        host::Camera* main = host::Camera::main(world());
        // The eyes are set apart along the main camera's right axis, or this camera's own if there
        // is no main one.
        const host::Vec3 right = (main ? main->transform() : cam->transform()).right();
        const float half = cam->stereo_separation * 0.5f;
        // Each eye lies half the separation from the centre, with the height unchanged. With a
        // right axis of (1, 0, 0), x at 2 and a separation of 0.06, the left eye is at 1.97 and
        // the right at 2.03.
        const host::Vec3 l{pos.x - right.x * half, pos.y, pos.z - right.z * half};
        const host::Vec3 r{pos.x + right.x * half, pos.y, pos.z + right.z * half};
        leftcameye->text = "Cam Left Eye Pos: X:" + float_text(l.x) + "Y: " + float_text(l.y) + "Z: " + float_text(l.z);
        rightcameye->text =
            "Cam Right Eye Pos: X: " + float_text(r.x) + " Y:" + float_text(r.y) + " Z:" + float_text(r.z);
        bothcameyes->text = "Cam Eyes Both Pos: " + float_text(cam->stereo_separation);
        break;
      }
      case host::StereoTarget::None:
        break;
    }
  }
}

// ---------------------------------------------------------------- scene loading

void player_health::RestartScene(host::ObjectBase*) { restartLevel(); }

// Loads by the name noted in on_create, without the loading screen and without touching the
// settings record.
void player_health::restartLevel() { world().service<host::SceneManager>().load(scene); }

void player_health::LoadSceneByIndex(int index) { world().service<host::SceneManager>().load(index); }

// Goes through the loading screen, unlike LoadSceneByIndex, which asks the scene manager directly.
void player_health::LoadByIndex(int sceneindex) {
  LoadingScreenManager::LoadScene(world().service<host::SceneManager>(), sceneindex);
}

void player_health::setMapTitle(std::string title) { LoadingScreenManager::SetMapTitle(std::move(title)); }

// One flag serves every message, so only the first error of this component is logged and later,
// different ones are dropped. The end screens can retry the load each frame and would otherwise
// flood the log.
void player_health::error_once(const std::string& what) {
  if (!error_logged_) log().error("player_health: " + what, name());
  error_logged_ = true;
}

// The fallback whenever the autosave cannot be used. An active scene outside the build list has a
// negative index, and then no load is requested.
void player_health::request_active_scene() {
  const int index = world().service<host::SceneManager>().active_scene_build_index();
  if (index < 0) {
    error_once("the active scene is not in the build list; there is nothing to restart");
    return;
  }
  LoadByIndex(index);
}

// Load leaves its results in the static members of SaveLoadGame, which are read only once it has
// returned without throwing. Each way out before the copy restarts the active scene instead and
// leaves the settings record untouched.
void player_health::LoadSaveByName() {
  try {
    SaveLoadGame::Load("autosave", &log());
  } catch (const std::exception& e) {
    error_once(std::string("the autosave cannot be read: ") + e.what());
    request_active_scene();
    return;
  }
  if (SaveLoadGame::noautosaveexists) {
    request_active_scene();
    return;
  }

  // A damaged record would leave the next level half restored: check them
  // all before copying anything. The restart reads no list group, so only
  // the saved level is checked.
  const auto& saves = SaveLoadGame::savedGames;
  for (size_t i = 0; i < saves.size(); ++i) {
    // This default stands for a null record, since the check that would replace it is then not
    // reached.
    std::string why = "it is missing";
    if (!saves[i] || !saved_level_is_sound(*saves[i], &why)) {
      error_once("record " + std::to_string(i) + " of the autosave cannot be used: " + why);
      request_active_scene();
      return;
    }
  }
  if (saves.empty()) {
    // Nothing to restore and no level named: the current level again.
    request_active_scene();
    return;
  }

  game::GameSettings* g = record();
  // Without a settings record there is nowhere to put the saved state, so the saved level is not
  // loaded either.
  if (!g) {
    request_active_scene();
    return;
  }
  // Each record overwrites the one before and requests its own level. With saved levels 3 and 5,
  // the settings end up holding the second record, and loads of 3 and then 5 are requested.
  for (const auto& p : saves) {
    const GameSave& r = *p;
    // This flag decides whether on_create and on_start in the loaded level take up the values
    // copied here or start afresh.
    g->restoreplayertransform = r.restoreplayertransform;
    g->playerpos = r.playerpos;
    g->playerangles = r.playerangles;
    g->playerhealth = r.playerhealth;
    g->playerarmor = r.playerarmor;
    g->hasPistol = r.hasPistol;
    g->hasCsk = r.hasCsk;
    g->hasM4 = r.hasM4;
    g->hasRZ4 = r.hasRZ4;
    g->hasMAC10 = r.hasMAC10;
    g->hasSHOTGUN = r.hasSHOTGUN;
    g->hasWedge = r.hasWedge;
    g->hasBriefingfolder = r.hasBriefingfolder;
    g->isUnarmed = r.isUnarmed;
    g->activeweap = r.activeweap;
    g->briefingfoldercanvasvisible = r.briefingfoldercanvasvisible;

    g->Objectivetemp1 = r.Objectivetemp1;
    g->Objectivetemp2 = r.Objectivetemp2;
    g->Objectivetemp3 = r.Objectivetemp3;
    g->Obj1color = r.Obj1color;
    g->Obj2color = r.Obj2color;
    g->Obj3color = r.Obj3color;
    g->Obj1Complete = r.Obj1Complete;
    g->Obj2Complete = r.Obj2Complete;
    g->Obj3Complete = r.Obj3Complete;

    g->restorenpctransform = r.restorenpctransform;
    g->enemynpcname = r.enemynpcname;
    g->npcpos = r.npcpos;
    g->npcangles = r.npcangles;
    g->npchealth = r.npchealth;
    g->hasnavpath = r.hasnavpath;

    g->restorenavpathnode = r.restorenavpathnode;
    g->navpathmanname = r.navpathmanname;
    g->nodetorestore = r.nodetorestore;

    g->maptitle = r.maptitle;
    g->playersavedlevel = r.playersavedlevel;

    // The title is handed over before the load is requested, so the loading screen has it from the
    // beginning.
    setMapTitle(g->maptitle);
    LoadByIndex(g->playersavedlevel);
  }
}

// The strings are separate from the member names: renaming a member leaves its string as it was,
// and whatever looks a field or operation up by name depends on the string.
HOST_REGISTER(player_health, host::Component) {
  t.field("GameSettings", &player_health::GameSettings, "gives the carried-over record");
  t.field("startingHealth", &player_health::startingHealth, "health of a level started afresh");
  t.field("currentHealth", &player_health::currentHealth);
  t.field("currentArmor", &player_health::currentArmor);
  t.field("healthSlider", &player_health::healthSlider);
  t.field("armorSlider", &player_health::armorSlider);
  t.field("armorImage", &player_health::armorImage, "shown only while armour is worn");
  t.field("healthImage", &player_health::healthImage);
  t.field("damageImage", &player_health::damageImage, "the full-view overlay");
  t.field("restartLevelText", &player_health::restartLevelText, "restart text, also the interlude's title");
  t.field("subtitlesText", &player_health::subtitlesText);
  t.field("subtitlesbkg", &player_health::subtitlesbkg);
  t.field("teleporttarget", &player_health::teleporttarget, "where the interlude teleports the player");
  t.field("PlayerInvincible", &player_health::PlayerInvincible, "damage is ignored");
  t.field("showsubtitle", &player_health::showsubtitle);
  t.field("ammoclip", &player_health::ammoclip);
  t.field("totalammo", &player_health::totalammo);
  t.field("ammoicon", &player_health::ammoicon);
  t.field("leftcameye", &player_health::leftcameye);
  t.field("rightcameye", &player_health::rightcameye);
  t.field("bothcameyes", &player_health::bothcameyes);
  t.field("Objective1", &player_health::Objective1);
  t.field("Objective2", &player_health::Objective2);
  t.field("Objective3", &player_health::Objective3);
  t.field("ObjectiveToFade", &player_health::ObjectiveToFade);
  t.field("Objectivetemp1", &player_health::Objectivetemp1);
  t.field("Objectivetemp2", &player_health::Objectivetemp2);
  t.field("Objectivetemp3", &player_health::Objectivetemp3);
  t.field("Objective1Complete", &player_health::Objective1Complete);
  t.field("Objective2Complete", &player_health::Objective2Complete);
  t.field("Objective3Complete", &player_health::Objective3Complete);
  t.field("resetandchangeobjtext", &player_health::resetandchangeobjtext);
  t.field("objectivetextdelaytime", &player_health::objectivetextdelaytime);
  t.field("objectivefadeouttimeelapsed", &player_health::objectivefadeouttimeelapsed);
  t.field("objectivefadeouttime", &player_health::objectivefadeouttime, "objective fade duration, seconds");
  t.field("ot", &player_health::ot);
  t.field("timeelapsed", &player_health::timeelapsed);
  t.field("subtitledisplaylength", &player_health::subtitledisplaylength);
  t.field("subtitletimeelapsed", &player_health::subtitletimeelapsed);
  t.field("flashSpeed", &player_health::flashSpeed, "decay rate of the overlay toward clear");
  t.field("interludefadespeed", &player_health::interludefadespeed);
  t.field("flashColour", &player_health::flashColour);
  t.field("deathColour", &player_health::deathColour);
  t.field("failColour", &player_health::failColour);
  t.field("interludeColour", &player_health::interludeColour);
  t.field("txtColour", &player_health::txtColour);
  t.field("objectivePendingTxtColour", &player_health::objectivePendingTxtColour);
  t.field("objectiveSuccessTxtColour", &player_health::objectiveSuccessTxtColour);
  t.field("objectiveClearTxtColor", &player_health::objectiveClearTxtColor);
  t.field("txtClearColour", &player_health::txtClearColour);
  t.field("clearColour", &player_health::clearColour);
  t.field("playerMovement", &player_health::playerMovement);
  t.field("cskweaponanim", &player_health::cskweaponanim);
  t.field("pistolweaponanim", &player_health::pistolweaponanim);
  t.field("m4weaponanim", &player_health::m4weaponanim);
  t.field("rz4weaponanim", &player_health::rz4weaponanim);
  t.field("mac10weaponanim", &player_health::mac10weaponanim);
  t.field("shotgunweaponanim", &player_health::shotgunweaponanim);
  t.field("playerhands", &player_health::playerhands);
  t.field("wedgeweapanim", &player_health::wedgeweapanim);
  t.field("briefingfolderanim", &player_health::briefingfolderanim);
  t.field("playerAudio", &player_health::playerAudio, "hurt sound");
  t.field("isDead", &player_health::isDead);
  t.field("Fail", &player_health::Fail);
  t.field("Interlude", &player_health::Interlude);
  t.field("InterludeFadeIn", &player_health::InterludeFadeIn);
  t.field("InterludeFadeOut", &player_health::InterludeFadeOut);
  t.field("InterludeText", &player_health::InterludeText, "the restart text shows the interlude title");
  t.field("fadeouttime", &player_health::fadeouttime);
  t.field("fadeintime", &player_health::fadeintime);
  t.field("fadeouttext", &player_health::fadeouttext, "interlude title text");
  t.field("subtitletext", &player_health::subtitletext);
  t.field("fadeouttexttime", &player_health::fadeouttexttime);
  t.field("LoadNextScene", &player_health::LoadNextScene);
  t.field("typeoftrigger", &player_health::typeoftrigger, "at black: 0 teleport, 1 release the next scene");
  t.field("playerteltrigger", &player_health::playerteltrigger);
  t.field("damaged", &player_health::damaged);
  t.field("timeelapsedinsecs", &player_health::timeelapsedinsecs);
  t.field("fadeouttimeelapsed", &player_health::fadeouttimeelapsed);
  t.field("t", &player_health::t);
  t.field("hasarmor", &player_health::hasarmor, "armour is worn (a level may start with it)");
  t.field("weaponmanager", &player_health::weaponmanager);

  // The two operations that take a float, TakeDamage and ShowSubtitle, carry host::TakesInts.
  // ChangeObjectiveToComplete and FadeColor are not listed, so they are for direct C++ calls.
  t.op("TakeDamage", &player_health::TakeDamage, host::TakesInts);
  t.op("GivePlayerArmor", &player_health::GivePlayerArmor);
  t.op("Death", &player_health::Death);
  t.op("MissionFail", &player_health::MissionFail);
  t.op("setSubtitleText", &player_health::setSubtitleText);
  t.op("ShowSubtitle", &player_health::ShowSubtitle, host::TakesInts);
  t.op("HideSubtitle", &player_health::HideSubtitle);
  t.op("UpdateAmmoClipText", &player_health::UpdateAmmoClipText);
  t.op("UpdateAmmoTotalText", &player_health::UpdateAmmoTotalText);
  t.op("UpdateAmmoIcon", &player_health::UpdateAmmoIcon);
  t.op("hideAmmoClipText", &player_health::hideAmmoClipText);
  t.op("showAmmoClipText", &player_health::showAmmoClipText);
  t.op("hideAmmoTotalText", &player_health::hideAmmoTotalText);
  t.op("showAmmoTotalText", &player_health::showAmmoTotalText);
  t.op("hideAmmoIcon", &player_health::hideAmmoIcon);
  t.op("showAmmoIcon", &player_health::showAmmoIcon);
  t.op("UpdateLEyeCamInfo", &player_health::UpdateLEyeCamInfo);
  t.op("UpdateREyeCamInfo", &player_health::UpdateREyeCamInfo);
  t.op("UpdateBothEyeCamInfo", &player_health::UpdateBothEyeCamInfo);
  t.op("RestartScene", &player_health::RestartScene);
  t.op("restartLevel", &player_health::restartLevel);
  t.op("LoadSceneByIndex", &player_health::LoadSceneByIndex);
  t.op("LoadSaveByName", &player_health::LoadSaveByName);
  t.op("LoadByIndex", &player_health::LoadByIndex);
  t.op("setMapTitle", &player_health::setMapTitle);
  t.op("resetAndChangeObjText", &player_health::resetAndChangeObjText);
  t.op("PrepObjective1Text", &player_health::PrepObjective1Text);
  t.op("PrepObjective2Text", &player_health::PrepObjective2Text);
  t.op("PrepObjective3Text", &player_health::PrepObjective3Text);
  t.op("SetObjective1Text", &player_health::SetObjective1Text);
  t.op("SetObjective2Text", &player_health::SetObjective2Text);
  t.op("SetObjective3Text", &player_health::SetObjective3Text);
  t.op("ShowObjectiveText", &player_health::ShowObjectiveText);
}

}  // namespace game
