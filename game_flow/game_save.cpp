/*
 * Defines the two static record pointers, both null until assigned.
 */
#include "game_flow/game_save.h"

namespace game {

std::shared_ptr<Game> Game::current;
std::shared_ptr<GameSave> GameSave::current;

}  // namespace game
