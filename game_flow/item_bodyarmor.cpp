/*
 * Hands armour to the player rig on contact or on a direct PickUpItem call, looking the rig up at
 * start only when the scene left the reference empty.
 */
#include "game_flow/item_bodyarmor.h"

#include "game_flow/player_movement.h"
#include "game_flow/trigger.h"
#include "host/scene/world.h"

namespace game {

void item_bodyarmor::on_start() {
  if (!MovingCharController) MovingCharController.reset(world().find_component<PlayerMovement>());
}

void item_bodyarmor::on_volume_enter(host::Collider& other) {
  if (is_player_contact(other)) PickUpItem();
}

void item_bodyarmor::PickUpItem() {
  if (MovingCharController)
    MovingCharController->PickupItemArmor();
  else
    log().error("item_bodyarmor: no player rig to give the armour to", object().name);
  // Runs whether or not a rig was found, so the pickup goes either way; an unset ItemArmor removes
  // nothing.
  if (ItemArmor) world().destroy(*ItemArmor);
}

HOST_REGISTER(item_bodyarmor, GameObjectBaseClass) {
  t.field("MovingCharController", &item_bodyarmor::MovingCharController, "the player rig (found at start when unset)");
  t.field("ItemArmor", &item_bodyarmor::ItemArmor, "the pickup object removed when taken");
  t.op("PickUpItem", &item_bodyarmor::PickUpItem);
}

}  // namespace game
