#pragma once
// Keeps the main menu's panels in front of the viewer, turned to the
// viewer's heading, every frame; three panels follow only while their flag
// is set, one frame behind.
#include "host/scene/component.h"
#include "host/scene/scene_object.h"
#include "host/ui/graphic.h"

namespace game {

class MainMenu : public host::Component {
  HOST_TYPE(MainMenu)
 public:
  using Object = host::Ref<host::SceneObject>;
  using Canvas = host::Ref<host::ui::Canvas>;
  Object menucanvas, optionscanvas, playgamecanvas, gameoptionscanvas, helpfullhintsoptionscanvas, videooptionscanvas;
  Object controloptionscanvas, audiooptionscanvas;
  Canvas optionscanv, playgamecanv, gameoptionscanv, helpfullhintsoptionscanv, controloptionscanv, audiooptionscanv,
      videooptionscanv, savedGamesCanv, savedgamesscrollcanv;
  bool audiooptionscanvrotate = false, gamesavescanvrotate = false, controloptionscanvrotate = false;
  float distance = 0, audiooptionscanvdistance = 0, savedgamescanvdistance = 0, controloptionscanvdistance = 0;

  void setRotateAudioOptionsCanvas(bool on) { audiooptionscanvrotate = on; }
  void setRotateControlOptionsCanvas(bool on) { controloptionscanvrotate = on; }
  void setRotateGameSavesCanvas(bool on) { gamesavescanvrotate = on; }
  void Recenter();

  void on_start() override;
  void on_frame() override;
};

}  // namespace game
