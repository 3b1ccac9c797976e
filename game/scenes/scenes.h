#pragma once
// The scene objects of the episode.
namespace game {

// Registers every scene object that is built and sets it as its room's object (before the
// rooms are added).
void scenes_register();

}  // namespace game
