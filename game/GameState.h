#pragma once

// Puts the game's process-wide state back to how a process starts: what
// PlayerData holds, the receiver's jump index and callback lists, and every
// registered screen or effect (`_this`). A session starts from it, and tests
// that run many games in one process call it between them.
void ResetGameState();

namespace fe {
class World;
}

// Ties the game's process-wide state to a world's scene changes (the game
// mode follows each scene as it activates). A session does it once for its
// world.
void AttachGameState(fe::World& world);
