#pragma once
// Include from exactly one source file of a test program.
#include "tests/weapons/player_health_stand_in.h"

namespace test {
HOST_REGISTER(player_health, host::Component) {
  t.field("isDead", &player_health::isDead);
  t.op("UpdateAmmoClipText", &player_health::UpdateAmmoClipText);
  t.op("UpdateAmmoTotalText", &player_health::UpdateAmmoTotalText);
  t.op("UpdateAmmoIcon", &player_health::UpdateAmmoIcon);
  t.op("hideAmmoClipText", &player_health::hideAmmoClipText);
  t.op("showAmmoClipText", &player_health::showAmmoClipText);
  t.op("hideAmmoTotalText", &player_health::hideAmmoTotalText);
  t.op("showAmmoTotalText", &player_health::showAmmoTotalText);
  t.op("hideAmmoIcon", &player_health::hideAmmoIcon);
  t.op("GivePlayerArmor", &player_health::GivePlayerArmor);
  t.op("ShowObjectiveText", &player_health::ShowObjectiveText);
}
}  // namespace test
