#pragma once
// Process-wide state that lives for one run of the game (records kept across
// scene loads, static entry points) registers its reset here. The resets run
// when a world is made while no other world lives, so a second run in one
// process starts as the first did.
namespace host {

using RunReset = void (*)();
// Registering the same reset twice keeps one.
void add_run_reset(RunReset reset);

}  // namespace host
