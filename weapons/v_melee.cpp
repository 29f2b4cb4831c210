#include "weapons/v_melee.h"

#include "game_flow/player_health.h"

namespace game {

void MeleeView::Show() {
  view_object().set_active(true);
  fireweapon = isfiring = false;
  hitcenter1 = hitcenter2 = hitcenter3 = hitkill = false;
  isidle = true;
  if (playerhealth) playerhealth->hideAmmoClipText();
  if (playerhealth) playerhealth->hideAmmoTotalText();
}

void MeleeView::Hide() {
  view_object().set_active(false);
  if (playerhealth) playerhealth->showAmmoClipText();
  if (playerhealth) playerhealth->showAmmoTotalText();
}

template <class C>
static void melee_fields(host::TypeBuilder<C>& t) {
  using M = MeleeView;
  t.field("playerhealth", static_cast<host::Ref<player_health> C::*>(&M::playerhealth));
  t.field("viewobject", static_cast<host::Ref<host::SceneObject> C::*>(&M::viewobject));
  t.field("muzzle", static_cast<host::Ref<host::Transform> C::*>(&M::muzzle));
  t.field("targetpoint", static_cast<host::Ref<host::Transform> C::*>(&M::targetpoint));
  t.field("swingAudio", static_cast<host::Ref<host::SoundSource> C::*>(&M::swingAudio));
  t.field("impactAudio", static_cast<host::Ref<host::SoundSource> C::*>(&M::impactAudio));
  t.field("impact2Audio", static_cast<host::Ref<host::SoundSource> C::*>(&M::impact2Audio));
  t.field("vrpointer", static_cast<host::Ref<host::PointerBase> C::*>(&M::vrpointer));
  t.field("automaticfire", static_cast<bool C::*>(&M::automaticfire));
  t.field("default_damage", static_cast<int C::*>(&M::default_damage));
  t.op("Show", &M::Show);
  t.op("Hide", &M::Hide);
}

HOST_REGISTER(MeleeView, host::Component) {}
HOST_REGISTER(v_csk, MeleeView) {
  melee_fields(t);
  t.op("fireCSK", &v_csk::fireCSK);
}
HOST_REGISTER(v_wedge, MeleeView) {
  melee_fields(t);
  t.op("fireWedge", &v_wedge::fireWedge);
}

}  // namespace game
