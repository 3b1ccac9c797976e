#include "game/scenes/text/parts.h"

namespace game {
namespace {

// Scene 8: Amarel walks Mimi home from school; Zino catches up and meets Mimi, asks about the
// ride, and Amarel tells him what she thinks of the driver. Event 2's clip (151) is played
// again in scene 9, so its words fit both places.
constexpr StoryLine sc8_lines[] = {
    {"obj_verdora_ep2_sc8_0", "Amarel", "", 149, -1,
     "[pause=1.00]Hold my hand, Mimi. The road is busy at this hour."},
    {"obj_verdora_ep2_sc8_1", "Mimi", "", 150, -1,
     "Amarel, can we stop and watch the boys play football on the field?"},
    {"obj_verdora_ep2_sc8_2", "Amarel", "", 151, -1,
     "Come on, let's get going before it gets dark."},
    {"obj_verdora_ep2_sc8_3", "Zino", "", 152, -1, "Amarel! Hey, Amarel! Wait for me!"},
    {"obj_verdora_ep2_sc8_4", "Amarel", "", 153, -1,
     "Zino? What are you doing all the way out here?"},
    {"obj_verdora_ep2_sc8_5", "Zino", "", 154, -1,
     "I walked after all. And this must be the famous Mimi."},
    {"obj_verdora_ep2_sc8_6", "Amarel", "", -1, -1, "Mimi, say good afternoon to Zino."},
    {"obj_verdora_ep2_sc8_7", "Zino", "", 155, -1,
     "Good afternoon, Mimi. Your sister talks about you all the time."},
    {"obj_verdora_ep2_sc8_8", "Amarel", "", -1, -1, "I do not! Well... maybe a little."},
    {"obj_verdora_ep2_sc8_9", "Zino", "", 156, -1, "Do you like sweets, Mimi? I have some toffee."},
    {"obj_verdora_ep2_sc8_10", "Mimi", "", 157, -1,
     "Yes please! Amarel, I like him. Can he walk home with us?"},
    {"obj_verdora_ep2_sc8_11", "Zino", "", 158, -1,
     "So...[pause=2.00] how was the ride?[pause=2.00] That car looked expensive.[pause=2.00] "
     "Lara's uncle must be rich."},
    {"obj_verdora_ep2_sc8_12", "Amarel", "", 159, -1,
     "Rich, maybe. But I did not like him, Zino. Not one bit."},
    {"obj_verdora_ep2_sc8_13", "Zino", "", 160, -1, "Why? What did he do?"},
    {"obj_verdora_ep2_sc8_14", "Amarel", "", 161, -1,
     "He kept pushing beer at me, and he drove like a madman. We nearly crashed."},
    {"obj_verdora_ep2_sc8_15", "Zino", "", 162, -1,
     "Eh! Then you were wise to get out. Some people think money lets them do anything."},
    {"obj_verdora_ep2_sc8_16", "Amarel", "", 163, -1,
     "Something about him is not right. I just hope Lara is careful."},
};

}  // namespace

std::span<const StoryLine> story_text_sc8() { return sc8_lines; }

}  // namespace game
