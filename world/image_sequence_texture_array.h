#pragma once
// A sequence of still images from a resource folder, played one per frame on
// a material slot of its own renderer or as the front face of the sky. It
// starts locked; watching the path-following craft, it releases and starts
// itself once the craft's path has ended. Its end restores the light, shows
// the landscape, moves the craft root to its next sky and completes an
// objective. Works in physics steps.
#include <memory>
#include <string>
#include <vector>

#include "host/core/object.h"
#include "host/render/effects.h"
#include "host/render/material.h"
#include "host/render/texture.h"
#include "host/scene/component.h"
#include "host/scene/routine.h"

namespace game {

class ObjectiveCompleteTrigger;
class SceneLoadTrigger;
class ufo_root_parent;
class ufo_pilotseat;
class SkyboxSetter;
class SSP_Craft;

class ImageSequenceTextureArray : public host::Component {
  HOST_TYPE(ImageSequenceTextureArray)
 public:
  std::vector<std::shared_ptr<host::Asset>> objects;  // what the folder load returned
  std::vector<std::shared_ptr<host::Texture>> textures;    // frames, material mode
  std::vector<std::shared_ptr<host::Texture>> textures2d;  // frames, sky mode
  std::shared_ptr<host::Material> goMaterial;              // shows the frames
  int frameCounter = 0;                                    // never rewound
  int materialindextoanimate = -1;
  int materialindextostartwith = 3;
  bool animisplaying = false;
  bool animwasplaying = false;  // its end step is still due
  bool islocked = true;
  float fps = 15;
  float timetoplay = 7.28f;
  float timeelapsed = 0;
  host::Ref<ObjectiveCompleteTrigger> objectivecompletetriggerscript;
  host::Ref<SceneLoadTrigger> sceneloadtriggeronfinish;
  std::string Directory = "Sequence";
  host::Ref<ufo_root_parent> uforootparentscript;
  host::Ref<ufo_pilotseat> ufopilotseatscript;
  host::Ref<host::Transform> exitcrafttransformtarget;
  bool skyboxanim = false;
  host::Ref<SkyboxSetter> skyboxsetterscript;
  host::Ref<host::Light> Directionallightscript;
  host::Color origdirlightcolor{0, 0, 0, 0};
  host::Color dirlightstartcolor{1, 1, 1, 1};
  host::Ref<SSP_Craft> sspcraftscript;
  bool loop = false;

  void Unlock() { islocked = false; }
  void Lock() { islocked = true; }
  void PlayTextureAnim();
  void StopTextureAnim();
  host::Routine Play(float delay);
  host::Routine PlayLoop(float delay);

  // Frames in play: the sky's or the material's.
  int frame_count() const;

  void on_create() override;
  void on_start() override;
  void on_step() override;

 private:
  void show_sky_frame(int k);
  void complete_objective();
  // Main texture of an own material slot; null when out of range.
  std::shared_ptr<host::Texture> slot_texture(int slot);
};

}  // namespace game
