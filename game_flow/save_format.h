#pragma once
// The options file and the saved games as bytes: each one object graph in
// the binary remoting format (see host/io/binary_graph.h) whose root is a
// generic list of Game or of GameSave records.
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "game_flow/game_save.h"

namespace game {

// The library that the record classes name, also inside the list classes'
// generic type names.
inline constexpr std::string_view kRecordLibrary = "game, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

// Both throw host::binary_graph::Error for a null record in the list.
std::vector<uint8_t> write_options(const std::vector<std::shared_ptr<Game>>& records);
std::vector<uint8_t> write_saves(const std::vector<std::shared_ptr<GameSave>>& records);

// Both throw host::binary_graph::Error, naming the record and member, for
// bytes that do not parse, a root that is not a list of the expected record,
// a null record, or a member that is missing or of another type.
std::vector<std::shared_ptr<Game>> read_options(std::span<const uint8_t> bytes);
std::vector<std::shared_ptr<GameSave>> read_saves(std::span<const uint8_t> bytes);

}  // namespace game
