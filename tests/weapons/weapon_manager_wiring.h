#pragma once
// The "WeaponManager" object of a test rig, holding the scene's nine gun
// views and wired both ways to the rig.
#include "host/scene/world.h"
#include "weapons/weapon_manager.h"

namespace test {

template <class Scene>
game::weapon_manager* add_weapon_manager(Scene& s) {
  auto* m = s.world.create_object("WeaponManager").template add<game::weapon_manager>();
  m->pistol.reset(s.pistol);
  m->csk.reset(s.csk);
  m->M4.reset(s.rifle);
  m->RZ4.reset(s.rz4);
  m->MAC10.reset(s.mac10);
  m->SHOTGUN.reset(s.shotgun);
  m->VHANDS.reset(s.hands);
  m->Wedge.reset(s.wedge);
  m->BriefingFolder.reset(s.folder);
  m->playermovement.reset(s.rig);
  s.rig->weaponmanager.reset(m);
  return m;
}

}  // namespace test
