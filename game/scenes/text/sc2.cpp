#include "game/scenes/text/parts.h"

namespace game {

std::span<const StoryLine> story_text_sc2() { return {}; }

}  // namespace game
