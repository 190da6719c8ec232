#pragma once

// Puts the game's process-wide state back to how a process starts: every
// static registered in game/state/StaticState.h (what PlayerData holds, the
// receiver's jump index and handler lists, each screen's or effect's
// `instance` / `_this`, the installed services). A session starts from it,
// and tests that run many games in one process call it between them.
void ResetGameState();

namespace fe {
class World;
}

// Ties the game's process-wide state to a world's scene changes (the game
// mode follows each scene as it activates). A session does it once for its
// world.
void AttachGameState(fe::World& world);
