#pragma once
// The platform's screen capture: the screen written as a PNG file (RGB, the
// screen's size) through host::files().
#include <filesystem>

#include "host/scene/world.h"

namespace host {

// Writes the screen as it stands now. Throws FileError when the file cannot
// be written.
void write_screen_png(World& world, const std::filesystem::path& path);

// Writes the screen at the end of the current frame, after every camera has
// rendered. A write that fails is logged as an error naming the file.
void capture_screen(World& world, std::filesystem::path path);

}  // namespace host
