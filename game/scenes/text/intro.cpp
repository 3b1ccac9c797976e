#include "game/scenes/text/parts.h"

namespace game {
namespace {

// The intro's title line, shown under Amarel once the voice-over has told where she stands.
constexpr StoryLine intro_lines[] = {
    {"obj_amarels_intro_voiceover_4", "Amarel", "", -1, -1,
     "[color=#fffc00]Verdora[/color]: episode two"},
};

}  // namespace

std::span<const StoryLine> story_text_intro() { return intro_lines; }

}  // namespace game
