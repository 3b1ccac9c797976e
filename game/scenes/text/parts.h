#pragma once
// The story text, a file per room: each holds its room's lines, captions and titles, and the
// table (game/scenes/story_text.cpp) gathers them in room order. A room not written yet
// answers an empty span.
#include <array>
#include <span>

#include "game/scenes/story_text.h"

namespace game {

std::span<const StoryLine> story_text_quote();
std::span<const StoryLine> story_text_intro();
std::span<const StoryLine> story_text_sc1();
std::span<const StoryLine> story_text_sc2();
std::span<const StoryLine> story_text_sc3();
std::span<const StoryLine> story_text_sc4();
std::span<const StoryLine> story_text_sc5();
std::span<const StoryLine> story_text_sc6();
std::span<const StoryLine> story_text_sc7();
std::span<const StoryLine> story_text_sc8();
std::span<const StoryLine> story_text_sc9();
std::span<const StoryLine> story_text_sc10();
std::span<const StoryLine> story_text_tour();
// The tour's voice clips, named by asset, in English and Japanese.
std::span<const NamedClip> story_clips_tour();

// Every part above, in room order (the sample tour last).
std::array<std::span<const StoryLine>, 13> story_text_parts();

}  // namespace game
