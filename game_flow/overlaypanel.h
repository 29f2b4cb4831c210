#pragma once
// One panel of the craft's cockpit display: a picture, an optional text line
// and an optional button, whose picture, text and alpha the craft, the
// pilot seat and the hands view's cockpit presses change.
#include <memory>
#include <string>

#include "host/core/object.h"
#include "host/render/texture.h"
#include "host/scene/component.h"
#include "host/ui/controls.h"
#include "host/ui/graphic.h"

namespace game {

class overlaypanel : public host::Component {
  HOST_TYPE(overlaypanel)
 public:
  host::Ref<host::Component> thiscanvasrenderer;  // not read
  host::Ref<host::ui::Image> overlayimage;
  host::Ref<host::ui::Image> AlternateImage;  // not read
  std::shared_ptr<host::Sprite> AlternateSpriteImage;  // swapped in by the cockpit glitch
  bool omicroninitiated = false;  // the flight-mode picture was set once
  bool canchangeimage = true;
  bool hasdynamictext = false;
  bool hidedynamictextonchange = true;  // read by the cockpit glitch
  host::Ref<host::ui::Text> dynamictext;  // unset: the first text among the children
  bool shouldusebuttons = true;  // the alpha follows the button
  host::Ref<host::ui::Button> overlaybutton;

  void SetDynamicText(std::string text);
  // Only when canchangeimage is set.
  void SetImage(std::shared_ptr<host::Sprite> sprite);
  // When canchangeimage is set: the panel leaves its flight-mode state and
  // takes the picture.
  void SetImageIdleOn(std::shared_ptr<host::Sprite> sprite);
  // Once, until SetImageIdleOn; canchangeimage is not consulted.
  void SetImageOmicron(std::shared_ptr<host::Sprite> sprite);
  // White with alpha `val`; with shouldusebuttons only while the button is
  // set and interactable.
  void SetImageAlpha(float val);

  void on_start() override;
};

}  // namespace game
