#include "game/scenes/text/parts.h"

namespace game {
namespace {

// Scene 9: Amarel turns down Lara's lift; Lara drives off, and Zino and Amarel talk it over.
// Event 2 plays clip 151, the line Amarel says on the walk home in scene 8, so its words fit
// both places.
constexpr StoryLine sc9_lines[] = {
    {"obj_verdora_ep2_sc9_0", "Amarel", "", 164, -1,
     "Thank you, Lara, but I will walk. Mimi's school is only down the road."},
    {"obj_verdora_ep2_sc9_1", "Lara", "", 165, -1,
     "Suit yourself. Don't say I never offered you anything!"},
    {"obj_verdora_ep2_sc9_2", "Amarel", "", 151, -1,
     "Come on, let's get going before it gets dark."},
    {"obj_verdora_ep2_sc9_3", "Zino", "", 166, -1,
     "You said no to a ride in that car? Half the school would have jumped in."},
    {"obj_verdora_ep2_sc9_4", "Amarel", "", 167, -1,
     "A free ride is never free, Zino. I would rather walk and owe nobody."},
};

}  // namespace

std::span<const StoryLine> story_text_sc9() { return sc9_lines; }

}  // namespace game
