#pragma once
// Everything the game registers with the runtime before it runs: the engine's start-up hooks,
// the asset sets, the scene objects and the fifteen rooms in order. Call it before every start
// of the runtime (a shutdown forgets the rooms and hooks; objects stay registered).
namespace game {

void game_setup();

}  // namespace game
