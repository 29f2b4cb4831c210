/*
 * Runs a dwell timer in fixed steps. prepareToClick zeroes elapsed and shows the rings, on_step
 * advances the time and redraws the fill, and completion or undoClick parks elapsed at a huge
 * value that cannot complete. start_timer has to run first, since it derives speed_ from
 * FinalTime.
 */
#include "game_flow/circle_trigger.h"

#include <algorithm>

#include "host/scene/world.h"

namespace game {

void CircleTrigger::show_images(bool on) {
  for (host::ui::Image* i : {CircleImage.get(), CircleImage2.get()})
    if (i) i->set_enabled(on);
}

void CircleTrigger::start_timer() {
  for (host::ui::Image* i : {CircleImage.get(), CircleImage2.get()})
    if (i) i->set_radial_fill(0, i->fill_amount);
  notDoubleClick = true;
  wasTriggered = false;
  // Far enough back that the first prepareToClick passes the 0.2 s test even at time 0.
  lasTimeTrigger = -100;
  value = 10000;
  speed_ = FinalTime > 0 ? 1 / FinalTime : 1;
}

void CircleTrigger::on_start() { start_timer(); }

void CircleTrigger::begin_dwell() {
  elapsed = 0;
  show_images(true);
}

void CircleTrigger::prepareToClick(host::SceneObject* selected) {
  begin_dwell();
  selectedGameObject.reset(selected);
  wasTriggered = false;
  const float now = time().time;
  notDoubleClick = now - lasTimeTrigger > 0.2f;
  lasTimeTrigger = now;
}

void CircleTrigger::undoClick() {
  // Past the 50000 limit in advance(), so the timer stays idle until begin_dwell zeroes it.
  elapsed = 20000000;
  show_images(false);
}

bool CircleTrigger::advance() {
  pointer_ = host::ui::make_pointer_event(world());
  elapsed += time().fixed_delta;
  if (elapsed * speed_ < endValue + 0.2f) {
    value = elapsed * speed_;
    return false;
  }
  // With endValue 1 and FinalTime 2, speed_ is 0.5 and the scaled time reaches 1.2 at 2.4 s, a
  // little past a full ring. The raw seconds must also exceed 1.2, so a FinalTime below 1 fills
  // the ring faster but does not click sooner than that.
  return elapsed < 50000 && elapsed > endValue + 0.2f && !wasTriggered && notDoubleClick;
}

void CircleTrigger::show_fill() {
  current = host::lerp(start, end, value + 0.001f);
  for (host::ui::Image* i : {CircleImage.get(), CircleImage2.get()})
    if (i) i->set_fill_amount(std::max(value, 0.001f));
}

void CircleTrigger::on_step() {
  if (advance()) {
    if (selectedGameObject) host::ui::execute_event(*selectedGameObject, host::PointerKind::Click, pointer_);
    wasTriggered = true;
    undoClick();
  }
  show_fill();
}

HOST_REGISTER(CircleTrigger, host::Component) {
  t.field("CircleImage", &CircleTrigger::CircleImage, "ring image");
  t.field("CircleImage2", &CircleTrigger::CircleImage2, "second ring image");
  t.field("FinalTime", &CircleTrigger::FinalTime, "seconds for a full ring");
  t.field("endValue", &CircleTrigger::endValue);
  t.field("value", &CircleTrigger::value, "the fill");
  t.field("elapsed", &CircleTrigger::elapsed);
  t.field("selectedGameObject", &CircleTrigger::selectedGameObject, "the object that gets the click");
  t.field("lasTimeTrigger", &CircleTrigger::lasTimeTrigger);
  t.field("start", &CircleTrigger::start);
  t.field("end", &CircleTrigger::end);
  t.field("current", &CircleTrigger::current);
  t.op("prepareToClick", &CircleTrigger::prepareToClick);
  t.op("undoClick", &CircleTrigger::undoClick);
}

}  // namespace game
