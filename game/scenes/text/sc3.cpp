/*
 * Supplies the rows of scene 3 as a constant array, using clips 32 to 44. Event 0 shows one
 * person's words while another's voice plays, so it fills in both voice_id and spoken. The other
 * rows leave those two empty, which means the shown speaker says the shown words.
 */
#include "game/scenes/text/parts.h"

namespace game {
namespace {

// Scene 3: breakfast at Mallam's stall, and Tony, who insists on paying. Mallam's greeting is
// answered by Amarel's own clip (44) once she reaches the stall.
constexpr StoryLine sc3_lines[] = {
    {"obj_verdora_ep2_sc3_0", "Mallam", "Amarel", 44, -1,
     "Ah, my early customer! Good morning, my daughter.", "Good morning, Mallam!"},
    {"obj_verdora_ep2_sc3_1", "Amarel", "", 32, -1,
     "One plate of bread and beans, please, with a little pepper."},
    {"obj_verdora_ep2_sc3_3", "Amarel", "", 33, -1, "Oh! Sorry, I did not see you there."},
    {"obj_verdora_ep2_sc3_4", "Tony", "", 34, -1,
     "No harm done. These are the best beans on the street, aren't they?"},
    {"obj_verdora_ep2_sc3_5", "Amarel", "", 35, -1,
     "Mallam's beans? Everybody on our road eats here."},
    {"obj_verdora_ep2_sc3_6", "Tony", "", 36, -1,
     "Then I chose well. Is your school nearby?"},
    {"obj_verdora_ep2_sc3_7", "Amarel", "", 37, -1,
     "Just past the junction. It is my last year there."},
    {"obj_verdora_ep2_sc3_9", "Mallam", "", 38, -1,
     "That will be two hundred naira, my daughter."},
    {"obj_verdora_ep2_sc3_10", "Tony", "", 39, -1,
     "Keep your money. Mallam, put hers with mine."},
    {"obj_verdora_ep2_sc3_11", "Amarel", "", 40, -1, "No, please, I can pay for my own food."},
    {"obj_verdora_ep2_sc3_12", "Tony", "", 41, -1,
     "It is only breakfast. Call it a welcome from a new neighbour."},
    {"obj_verdora_ep2_sc3_13", "Amarel", "", 42, -1, "Then... thank you. I am Amarel."},
    {"obj_verdora_ep2_sc3_14", "Tony", "", 43, -1,
     "Tony. I am sure we will see each other again, Amarel."},
};

}  // namespace

// For event 0, spoken_words returns "Good morning, Mallam!" and not the greeting on screen, so
// editing the shown line leaves the clip's words as they were. Its clip is 44, after the rest of
// the scene: event 1 has 32 and event 14 has 43. Events 2 and 8 have no row.
std::span<const StoryLine> story_text_sc3() { return sc3_lines; }

}  // namespace game
