#include "game/scenes/scenes.h"

namespace game {

void scenes_register() {}

}  // namespace game
