#include "game_flow/overlaypanel.h"

namespace game {

void overlaypanel::SetDynamicText(std::string text) {
  if (dynamictext)
    dynamictext->text = std::move(text);
  else
    log().error("overlay panel has no dynamic text to set", name());
}

void overlaypanel::SetImage(std::shared_ptr<host::Sprite> sprite) {
  if (!canchangeimage) return;
  if (overlayimage)
    overlayimage->sprite = std::move(sprite);
  else
    log().error("overlay panel has no image to change", name());
}

void overlaypanel::SetImageIdleOn(std::shared_ptr<host::Sprite> sprite) {
  SetImage(std::move(sprite));
  omicroninitiated = false;
}

void overlaypanel::SetImageOmicron(std::shared_ptr<host::Sprite> sprite) {
  if (omicroninitiated) return;
  if (overlayimage)
    overlayimage->sprite = std::move(sprite);
  else
    log().error("overlay panel has no image to change", name());
  omicroninitiated = true;
}

void overlaypanel::SetImageAlpha(float val) {
  if (overlayimage) overlayimage->color = host::Color{1, 1, 1, val};
}

HOST_REGISTER(overlaypanel, host::Component) {
  t.field("dynamictext", &overlaypanel::dynamictext, "text line the panel shows");
  t.field("overlayimage", &overlaypanel::overlayimage, "image the panel shows");
  t.field("AlternateSpriteImage", &overlaypanel::AlternateSpriteImage, "alternative image");
  t.field("canchangeimage", &overlaypanel::canchangeimage, "the image may be changed");
  t.field("hidedynamictextonchange", &overlaypanel::hidedynamictextonchange, "hide the text when the image changes");
  t.field("omicroninitiated", &overlaypanel::omicroninitiated, "the panel shows the Omicron state");
  t.op("SetDynamicText", &overlaypanel::SetDynamicText);
  t.op("SetImageAlpha", &overlaypanel::SetImageAlpha);
}

}  // namespace game
