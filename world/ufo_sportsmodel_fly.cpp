#include "world/ufo_sportsmodel_fly.h"

#include <array>

#include "world/animator_flags.h"
#include "world/ufo_base.h"
#include "world/ufo_top_hatchanim.h"

namespace game {

namespace {
using B = ufo_sportsmodel_fly;
constexpr std::array<AnimatorFlag<B>, 7> kFlags{{
    {"idle", &B::idle},
    {"gantry_lift_ufo", &B::gantry_lift_ufo},
    {"gantry_lower_ufo", &B::gantry_lower_ufo},
    {"gantry_lifted", &B::gantry_lifted},
    {"gantry_lowered", &B::gantry_lowered},
    {"ufo_hover", &B::ufo_hover},
    {"ufo_land", &B::ufo_land},
}};
}  // namespace

void ufo_sportsmodel_fly::on_start() { write_animator_flags<B>(*this, anim, kFlags, "animspeed", animspeed); }

void ufo_sportsmodel_fly::set_state(std::initializer_list<bool B::*> on) {
  set_animator_state<B>(*this, anim, kFlags, on, "animspeed", animspeed);
}

void ufo_sportsmodel_fly::ufoHover() { set_state({&B::ufo_hover}); }
void ufo_sportsmodel_fly::ufoLand() {
  set_state({&B::ufo_land});
  finishlanding = true;
}
void ufo_sportsmodel_fly::Gantry_lift_ufo() { set_state({&B::gantry_lift_ufo}); }
void ufo_sportsmodel_fly::Gantry_lower_ufo() { set_state({&B::gantry_lower_ufo}); }
void ufo_sportsmodel_fly::Finish_lifting_ufo() { set_state({&B::idle, &B::gantry_lifted}); }
void ufo_sportsmodel_fly::Finish_lowering_ufo() { set_state({&B::idle, &B::gantry_lowered}); }

HOST_REGISTER(ufo_sportsmodel_fly, GameObjectBaseClass) {
  t.field("anim", &B::anim, "the body's animator");
  t.field("ufotophatchanimscript", &B::ufotophatchanimscript, "the hatch");
  t.field("ufobasescript", &B::ufobasescript, "the craft base with its part renderers");
  t.field("idle", &B::idle);
  t.field("gantry_lift_ufo", &B::gantry_lift_ufo);
  t.field("gantry_lower_ufo", &B::gantry_lower_ufo);
  t.field("gantry_lifted", &B::gantry_lifted);
  t.field("gantry_lowered", &B::gantry_lowered);
  t.field("ufo_hover", &B::ufo_hover);
  t.field("ufo_land", &B::ufo_land);
  t.field("animspeed", &B::animspeed, "animation speed written with every state");
  t.field("finishlanding", &B::finishlanding, "a landing is under way");
  t.field("begingantrymagnetlower", &B::begingantrymagnetlower, "request: the crane magnet lowers for the body");
  t.op("ufoHover", &B::ufoHover);
  t.op("ufoLand", &B::ufoLand);
  t.op("Gantry_lift_ufo", &B::Gantry_lift_ufo);
  t.op("Gantry_lower_ufo", &B::Gantry_lower_ufo);
  t.op("Finish_lifting_ufo", &B::Finish_lifting_ufo);
  t.op("Finish_lowering_ufo", &B::Finish_lowering_ufo);
  t.op("FinishLandingUfo", &B::FinishLandingUfo);
  t.op("BeginGantryPulleyMagnetLower", &B::BeginGantryPulleyMagnetLower);
}

}  // namespace game
