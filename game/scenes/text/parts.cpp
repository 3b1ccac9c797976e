/*
 * Lists the thirteen parts in one array; their order becomes the row order of the table, so a key
 * found in two parts resolves to the earlier one.
 */
#include "game/scenes/text/parts.h"

namespace game {

std::array<std::span<const StoryLine>, 13> story_text_parts() {
    return {story_text_quote(), story_text_intro(), story_text_sc1(),  story_text_sc2(),
            story_text_sc3(),  story_text_sc4(),  story_text_sc5(),  story_text_sc6(),
            story_text_sc7(),  story_text_sc8(),  story_text_sc9(),  story_text_sc10(),
            story_text_tour()};
}

}  // namespace game
