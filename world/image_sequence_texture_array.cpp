/*
 * Plays loaded textures on a material slot or the sky's front face, driven by flags that on_step
 * reads. on_create finds the material, on_start loads the frames, and on_step waits for the
 * craft's path to end before unlocking and starting. While animisplaying is set, each step starts
 * a Play wait, shows the texture at frameCounter and checks for the two ends, the time limit and
 * the last frame. Clearing animisplaying leaves animwasplaying set, and the next step uses that
 * pair to run the closing work.
 */
#include "world/image_sequence_texture_array.h"

#include "game_flow/objective_complete_trigger.h"
#include "game_flow/scene_load_trigger.h"
#include "host/app/scene_manager.h"
#include "host/data/resources.h"
#include "host/render/render_world.h"
#include "host/render/renderer.h"
#include "host/scene/world.h"
#include "world/skybox_setter.h"
#include "world/ssp_craft.h"
#include "world/terrain_model.h"
#include "world/ufo_pilotseat.h"
#include "world/ufo_root_parent.h"

namespace game {

void ImageSequenceTextureArray::on_create() {
  if (skyboxanim) {
    goMaterial = world().service<host::RenderWorld>().skybox();
    return;
  }
  auto* r = object().get<host::Renderer>();
  if (!r) return;
  auto mats = r->materials();
  // An index outside the slots, such as the default -1, leaves goMaterial as it was; on_start
  // tries again if it is null.
  if (materialindextoanimate >= 0 && materialindextoanimate < static_cast<int>(mats.size()))
    goMaterial = mats[materialindextoanimate];
}

std::shared_ptr<host::Texture> ImageSequenceTextureArray::slot_texture(int slot) {
  auto* r = object().get<host::Renderer>();
  if (!r || slot < 0 || slot >= r->material_count()) return nullptr;
  auto m = r->materials()[slot];
  return m ? m->main_texture() : nullptr;
}

int ImageSequenceTextureArray::frame_count() const {
  // Cast to int so that frame_count() - 1 is -1 for an empty list, not a huge unsigned value.
  return static_cast<int>(skyboxanim ? textures2d.size() : textures.size());
}

void ImageSequenceTextureArray::on_start() {
  timeelapsed = 0;
  // Scene data may be read after creation: take the slot material now if the
  // creation found none.
  if (!goMaterial && !skyboxanim) on_create();
  // The frames come from the store the scene was read from.
  auto* scenes = world().find_service<host::SceneManager>();
  auto loaded = host::Resources(scenes ? scenes->store() : host::AssetStore::shared()).load_all<host::Texture>(Directory);
  if (!loaded) {
    log().error("texture sequence folder \"" + Directory + "\": " + loaded.error(), name());
    return;
  }
  objects.assign(loaded.value().begin(), loaded.value().end());
  auto& frames = skyboxanim ? textures2d : textures;
  frames = loaded.value();
  if (frames.empty()) log().error("texture sequence folder \"" + Directory + "\" holds no textures", name());
  if (!skyboxanim) {
    if (!goMaterial)
      log().error("texture sequence has no material slot " + std::to_string(materialindextoanimate) +
                      " on its renderer to show the frames",
                  name());
    return;
  }
  if (Directionallightscript) {
    // Saved before it is overwritten; on_step puts it back in the closing work.
    origdirlightcolor = Directionallightscript->color;
    Directionallightscript->color = dirlightstartcolor;
  }
  // Shown at once, so the sky already holds this frame while the sequence is locked.
  show_sky_frame(frameCounter);
}

void ImageSequenceTextureArray::show_sky_frame(int k) {
  if (k < 0 || k >= static_cast<int>(textures2d.size())) return;
  if (!skyboxsetterscript || skyboxsetterscript->textures.size() < 6) {
    log().error("sky sequence needs a sky setter with six textures for the other faces", name());
    return;
  }
  const auto& t = skyboxsetterscript->textures;
  // Face 0 is the animated one, so the setter's textures 1 to 5 fill the rest. Each call builds a
  // new material, and on_step calls this on every playing step, even when the frame has not
  // changed.
  goMaterial = SkyboxSetter::CreateSkyboxMaterial({textures2d[k], t[1], t[2], t[3], t[4], t[5]});
  world().service<host::RenderWorld>().set_skybox(goMaterial);
}

void ImageSequenceTextureArray::complete_objective() {
  if (objectivecompletetriggerscript) objectivecompletetriggerscript->TimedTriggerStart(&object());
}

void ImageSequenceTextureArray::on_step() {
  if (sspcraftscript) {
    // Unlocking comes first because PlayTextureAnim does nothing while locked. A Lock made after
    // the path has ended lasts only until the next step.
    if (islocked && !sspcraftscript->shouldfollowpath) {
      islocked = false;
      PlayTextureAnim();
    } else if (uforootparentscript && !uforootparentscript->glitcheffectplayed) {
      // Requested while the craft still follows its path and also after the release, until the
      // root reports the effect as played.
      uforootparentscript->playhudglitcheffect = true;
    }
  }
  if (!animisplaying) {
    // The closing work runs once per playing spell, because animwasplaying is cleared at its end.
    // The flag stays set while there is no uforootparentscript.
    if (animwasplaying && uforootparentscript) {
      log().info("texture sequence \"" + Directory + "\" ended at frame " + std::to_string(frameCounter), name());
      if (Directionallightscript) Directionallightscript->color = origdirlightcolor;
      if (uforootparentscript->terrainmodelscript) uforootparentscript->terrainmodelscript->EnableMeshRenderers();
      uforootparentscript->CycleSkybox();
      uforootparentscript->enableHUDButtons = true;
      if (!skyboxanim)
        if (auto* r = object().get<host::MeshRenderer>()) r->set_enabled(false);
      animwasplaying = false;
    }
    if (!skyboxanim && goMaterial) {
      auto rest = slot_texture(materialindextostartwith);
      if (goMaterial->main_texture() != rest) goMaterial->set_main_texture(rest);
    }
    return;
  }
  animwasplaying = true;
  // At 15 fps the wait is about 0.067 s. The name must match the one Play hands to stop_routine.
  start_routine(Play(1.0f / fps), "Play");
  if (skyboxanim)
    show_sky_frame(frameCounter);
  else if (goMaterial && frameCounter >= 0 && frameCounter < static_cast<int>(textures.size()))
    goMaterial->set_main_texture(textures[frameCounter]);
  // The default 7.28 s at 15 fps covers about 109 frames, so a longer sequence ends by time and a
  // shorter one by its last frame. timeelapsed is zeroed in on_start, not on a replay.
  if (timeelapsed < timetoplay) {
    timeelapsed += world().time().fixed_delta;
  } else {
    complete_objective();
    StopTextureAnim();
  }
  // Ends without StopTextureAnim; the resting texture returns through the idle branch on the next
  // step. In sky mode only the time limit completes the objective.
  if (frameCounter == frame_count() - 1) {
    animisplaying = false;
    if (!skyboxanim) complete_objective();
  }
}

// frameCounter is kept, so playing resumes where a stop left it. animwasplaying is left to the
// first playing step, so a play stopped before that step adds no closing work.
void ImageSequenceTextureArray::PlayTextureAnim() {
  if (islocked || animisplaying) return;
  if (frame_count() == 0) {
    log().error("texture sequence has no frames to play", name());
    return;
  }
  if (!skyboxanim && goMaterial) goMaterial->set_main_texture(slot_texture(materialindextoanimate));
  animisplaying = true;
}

void ImageSequenceTextureArray::StopTextureAnim() {
  if (islocked || !animisplaying) return;
  if (!skyboxanim && goMaterial) goMaterial->set_main_texture(slot_texture(materialindextostartwith));
  animisplaying = false;
}

host::Routine ImageSequenceTextureArray::Play(float delay) {
  co_await host::wait_seconds(delay);
  // Holds at the last index, which on_step takes as the end.
  if (frameCounter < frame_count() - 1) ++frameCounter;
  stop_routine("Play");
}

host::Routine ImageSequenceTextureArray::PlayLoop(float delay) {
  co_await host::wait_seconds(delay);
  // Wraps instead of holding: with 4 frames, 3 is followed by 0. The n > 0 test keeps the modulo
  // from dividing by zero.
  if (const int n = frame_count(); n > 0) frameCounter = (frameCounter + 1) % n;
  stop_routine("PlayLoop");
}

HOST_REGISTER(ImageSequenceTextureArray, host::Component) {
  using S = ImageSequenceTextureArray;
  t.hidden("objects", &S::objects);
  t.hidden("textures", &S::textures);
  t.hidden("textures2d", &S::textures2d);
  t.hidden("goMaterial", &S::goMaterial);
  t.field("frameCounter", &S::frameCounter, "frame shown");
  t.field("materialindextoanimate", &S::materialindextoanimate, "own material slot that shows the frames");
  t.field("materialindextostartwith", &S::materialindextostartwith, "slot whose texture shows while not playing");
  t.field("animisplaying", &S::animisplaying, "playing");
  t.field("animwasplaying", &S::animwasplaying, "played; its end step is due");
  t.field("islocked", &S::islocked, "the sequence waits to be released");
  t.field("fps", &S::fps, "frames per second");
  t.field("timetoplay", &S::timetoplay, "longest playing time, seconds");
  t.field("timeelapsed", &S::timeelapsed, "playing time so far, seconds");
  t.field("objectivecompletetriggerscript", &S::objectivecompletetriggerscript, "completed when it ends");
  t.field("sceneloadtriggeronfinish", &S::sceneloadtriggeronfinish, "unused");
  t.field("Directory", &S::Directory, "resource folder of the frames");
  t.field("uforootparentscript", &S::uforootparentscript, "craft root moved to its next sky at the end");
  t.field("ufopilotseatscript", &S::ufopilotseatscript, "unused");
  t.field("exitcrafttransformtarget", &S::exitcrafttransformtarget, "unused");
  t.field("skyboxanim", &S::skyboxanim, "play as the sky's front face");
  t.field("skyboxsetterscript", &S::skyboxsetterscript, "supplies the sky's other faces");
  t.field("Directionallightscript", &S::Directionallightscript, "the scene's directional light");
  t.field("origdirlightcolor", &S::origdirlightcolor, "the light's colour at scene start");
  t.field("dirlightstartcolor", &S::dirlightstartcolor, "the light's colour while a sky sequence is due");
  t.field("sspcraftscript", &S::sspcraftscript, "craft whose finished path starts the sequence");
  t.field("loop", &S::loop, "unused");
  t.op("Unlock", &S::Unlock);
  t.op("Lock", &S::Lock);
  t.op("PlayTextureAnim", &S::PlayTextureAnim);
  t.op("StopTextureAnim", &S::StopTextureAnim);
}

}  // namespace game
