#pragma once

namespace fitgame {
// The game's name and version, shown by --help and in the window title.
const char* GameName();
const char* GameVersion();
}  // namespace fitgame
