#include "game/scenes/text/parts.h"

namespace game {
namespace {

// The opening quote: a saying of the market women, and (after one blank) who said it.
constexpr StoryLine quote_lines[] = {
    {"obj_quote_for_start_screen_0", "", "", -1, -1,
     "\"One broomstick snaps in a child's hand; a bundle of them sweeps the whole compound "
     "clean.\""},
    {"obj_quote_for_start_screen_1", "", "", -1, -1, " Mama Adaeze, a trader of Verdora market"},
};

}  // namespace

std::span<const StoryLine> story_text_quote() { return quote_lines; }

}  // namespace game
