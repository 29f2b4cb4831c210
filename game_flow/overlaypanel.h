#pragma once
// A cockpit display panel: a line of text and an image that the craft and
// the pilot seat change. The image only changes when the panel allows it.
#include <memory>
#include <string>

#include "host/core/object.h"
#include "host/render/texture.h"
#include "host/scene/component.h"
#include "host/ui/graphic.h"

namespace game {

class overlaypanel : public host::Component {
  HOST_TYPE(overlaypanel)
 public:
  host::Ref<host::ui::Text> dynamictext;
  host::Ref<host::ui::Image> overlayimage;
  std::shared_ptr<host::Sprite> AlternateSpriteImage;
  bool canchangeimage = false;
  bool hidedynamictextonchange = false;
  bool omicroninitiated = false;

  void SetDynamicText(std::string text);
  // Only when canchangeimage is set.
  void SetImage(std::shared_ptr<host::Sprite> sprite);
  // As SetImage, and the panel is no longer in its Omicron state.
  void SetImageIdleOn(std::shared_ptr<host::Sprite> sprite);
  // The flight-mode picture: set once, until SetImageIdleOn (canchangeimage
  // is not consulted).
  void SetImageOmicron(std::shared_ptr<host::Sprite> sprite);
  // The picture white with alpha `val`.
  void SetImageAlpha(float val);
};

}  // namespace game
