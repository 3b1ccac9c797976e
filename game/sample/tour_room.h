#pragma once
// The sample tour's room, rm_tour: the tour object and the backlog object on a 1920x1080 view,
// played on its own (the program's --tour) with the tour's art and the voice clips.
#include <string>

namespace game {

inline constexpr const char* tour_art_set = "tour";

// Registers the start-up hooks (the engine's, and the loading of the tour's asset sets), the
// two objects and the one room. Call it before every start of the runtime instead of the
// game's set-up (a shutdown forgets rooms and hooks; objects stay registered).
void tour_setup();
// True once the running tour object has run its last event.
bool tour_finished();

}  // namespace game
