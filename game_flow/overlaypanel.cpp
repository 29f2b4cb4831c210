/*
 * Changes the picture, text line and alpha of one cockpit panel on request. At start it settles
 * which text line it uses; after that each setter works on its own. The flight-mode picture is a
 * one-time change guarded by omicroninitiated, and SetImageIdleOn opens that guard again.
 */
#include "game_flow/overlaypanel.h"

#include "host/scene/scene_object.h"

namespace game {

namespace {
// Searches depth first and never looks at the starting object itself. If the first child has no
// text but its own child does, that grandchild wins over a second child with text.
host::ui::Text* first_child_text(host::Transform& t) {
  for (host::Transform* c : t.children()) {
    if (auto* text = c->object().get<host::ui::Text>()) return text;
    if (auto* text = first_child_text(*c)) return text;
  }
  return nullptr;
}
}  // namespace

void overlaypanel::on_start() {
  // A line already assigned is kept; the search only fills an unset one.
  if (!dynamictext) dynamictext.reset(first_child_text(transform()));
  // Records the result at start only; SetDynamicText tests the reference itself.
  hasdynamictext = static_cast<bool>(dynamictext);
}

void overlaypanel::SetDynamicText(std::string text) {
  if (dynamictext)
    dynamictext->text = std::move(text);
  else
    log().error("overlay panel has no dynamic text to set", name());
}

void overlaypanel::SetImage(std::shared_ptr<host::Sprite> sprite) {
  // A locked picture is a normal case and is not logged, unlike a missing image.
  if (!canchangeimage) return;
  if (overlayimage)
    overlayimage->sprite = std::move(sprite);
  else
    log().error("overlay panel has no image to change", name());
}

void overlaypanel::SetImageIdleOn(std::shared_ptr<host::Sprite> sprite) {
  if (!canchangeimage) return;
  // Cleared only past the check above, so a panel with a locked picture keeps its flight-mode
  // state.
  omicroninitiated = false;
  SetImage(std::move(sprite));
}

void overlaypanel::SetImageOmicron(std::shared_ptr<host::Sprite> sprite) {
  if (omicroninitiated) return;
  if (overlayimage)
    overlayimage->sprite = std::move(sprite);
  else
    log().error("overlay panel has no image to change", name());
  // Set even when the image is missing, so repeated calls log that error once until the flag is
  // cleared.
  omicroninitiated = true;
}

void overlaypanel::SetImageAlpha(float val) {
  // With shouldusebuttons set, an unset button blocks the change just as a non-interactable one
  // does.
  if (shouldusebuttons && !(overlaybutton && overlaybutton->interactable)) return;
  // Replaces the whole colour, so an earlier tint is lost: 0.5 gives half-transparent white.
  if (overlayimage) overlayimage->color = host::Color(1, 1, 1, val);
}

HOST_REGISTER(overlaypanel, host::Component) {
  t.field("thiscanvasrenderer", &overlaypanel::thiscanvasrenderer, "not read");
  t.field("overlayimage", &overlaypanel::overlayimage, "the panel's picture");
  t.field("AlternateImage", &overlaypanel::AlternateImage, "not read");
  t.field("AlternateSpriteImage", &overlaypanel::AlternateSpriteImage, "picture the cockpit glitch swaps in");
  t.field("omicroninitiated", &overlaypanel::omicroninitiated, "the flight-mode picture was set once");
  t.field("canchangeimage", &overlaypanel::canchangeimage, "SetImage and SetImageIdleOn may change the picture");
  t.field("hasdynamictext", &overlaypanel::hasdynamictext, "a text line was found");
  t.field("hidedynamictextonchange", &overlaypanel::hidedynamictextonchange, "the glitch hides the text line");
  t.field("dynamictext", &overlaypanel::dynamictext, "the panel's text line (unset: the first child text)");
  t.field("shouldusebuttons", &overlaypanel::shouldusebuttons, "the alpha follows the panel's button");
  t.field("overlaybutton", &overlaypanel::overlaybutton, "the panel's button");
  t.op("SetDynamicText", &overlaypanel::SetDynamicText);
  t.op("SetImageAlpha", &overlaypanel::SetImageAlpha, host::TakesInts);
}

}  // namespace game
