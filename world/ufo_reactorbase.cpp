/*
 * Runs the chamber's closing and hands over to the tuning tube. closeReactor and
 * finishClosingReactor set the state flags and write them to the animator; on_frame polls the
 * animator until it reports a closed, idle chamber, then starts the tube once.
 */
#include "world/ufo_reactorbase.h"

#include <array>

#include "world/animator_flags.h"
#include "world/ufo_reactor_tuningtube.h"

namespace game {

namespace {
using R = ufo_reactorbase;
constexpr std::array<AnimatorFlag<R>, 5> kFlags{{
    {"idle", &R::idle},
    {"chamberclosed", &R::chamberclosed},
    {"chamberopened", &R::chamberopened},
    {"chamberopening", &R::chamberopening},
    {"chamberclosing", &R::chamberclosing},
}};
}  // namespace

void ufo_reactorbase::on_start() {
  if (!uforeactortuningtubescript) log().error("reactor chamber has no tuning tube to detract", name());
  write_animator_flags<R>(*this, anim, kFlags, "animspeed", animspeed);
}

void ufo_reactorbase::closeReactor() {
  set_animator_state<R>(*this, anim, kFlags, {&R::chamberclosing}, "animspeed", animspeed);
}

void ufo_reactorbase::finishClosingReactor() {
  set_animator_state<R>(*this, anim, kFlags, {&R::idle, &R::chamberclosed}, "animspeed", animspeed);
}

void ufo_reactorbase::on_frame() {
  // finishclosing is a latch that starts true, so an open chamber simply keeps waiting here.
  if (!GAMEOBJECTACTIVEANDON || !finishclosing || !anim) return;
  // Both flags are needed: chamberclosed alone does not show that the chamber has come to rest.
  if (!anim->get_bool("chamberclosed") || !anim->get_bool("idle")) return;
  if (uforeactortuningtubescript) uforeactortuningtubescript->detractTube();
  // Without this the tube would be told to detract again on every frame. The latch drops even when
  // no tube is set.
  finishclosing = false;
}

HOST_REGISTER(ufo_reactorbase, GameObjectBaseClass) {
  t.field("anim", &R::anim, "the chamber's animator");
  t.field("idle", &R::idle);
  t.field("chamberclosed", &R::chamberclosed);
  t.field("chamberopened", &R::chamberopened);
  t.field("chamberopening", &R::chamberopening);
  t.field("chamberclosing", &R::chamberclosing);
  t.field("finishclosing", &R::finishclosing, "the tube is still to be detracted");
  t.field("animspeed", &R::animspeed, "animation speed written with every state");
  t.field("uforeactortuningtubescript", &R::uforeactortuningtubescript, "the tuning tube");
  t.op("closeReactor", &R::closeReactor);
  t.op("finishClosingReactor", &R::finishClosingReactor);
}

}  // namespace game
