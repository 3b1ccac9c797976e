#include "game/scenes/text/parts.h"

namespace game {

std::span<const StoryLine> story_text_sc8() { return {}; }

}  // namespace game
