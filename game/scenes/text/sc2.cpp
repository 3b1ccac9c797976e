/*
 * Supplies the rows of scene 2 as a constant array of one unbroken talk, events 0 to 15, with no
 * option captions. Event 0 is a silent "..." before Angela speaks. From event 1 on each row has a
 * clip, and the clips carry on from scene 1, whose last one is 16.
 */
#include "game/scenes/text/parts.h"

namespace game {
namespace {

// Scene 2: Amarel comes to ask her father for money and finds Angela, who gives it to her.
constexpr StoryLine sc2_lines[] = {
    {"obj_verdora_ep2_sc2_0", "Amarel", "", -1, -1, "..."},
    {"obj_verdora_ep2_sc2_1", "Angela", "", 17, -1,
     "Amarel? Your papa left before the cock crowed. He went to see about the shop."},
    {"obj_verdora_ep2_sc2_2", "Amarel", "", 18, -1,
     "Good morning, Aunty Angela. I hoped to catch him before school."},
    {"obj_verdora_ep2_sc2_3", "Angela", "", 19, -1, "You look worried, my dear. What is it?"},
    {"obj_verdora_ep2_sc2_4", "Amarel", "", 20, -1,
     "My school dues are due today, and there is nothing for Mimi's breakfast."},
    {"obj_verdora_ep2_sc2_5", "Angela", "", 21, -1,
     "Ah. And you came to ask him for money."},
    {"obj_verdora_ep2_sc2_6", "Amarel", "", 22, -1,
     "I kept what I had for school. I thought Papa could spare a little for Mimi."},
    {"obj_verdora_ep2_sc2_7", "Angela", "", 23, -1,
     "Your father has carried a heavy load these months. Do not be hard on him."},
    {"obj_verdora_ep2_sc2_8", "Amarel", "", 24, -1,
     "I know, Aunty. I only want Mimi to learn with a full stomach."},
    {"obj_verdora_ep2_sc2_9", "Angela", "", 25, -1,
     "You are a good sister. Your mother would be proud of you."},
    {"obj_verdora_ep2_sc2_10", "Amarel", "", 26, -1,
     "I try. Some mornings the day feels bigger than me."},
    {"obj_verdora_ep2_sc2_11", "Angela", "", 27, -1,
     "Then let someone else carry a piece of it. Wait here."},
    {"obj_verdora_ep2_sc2_12", "Amarel", "", 28, -1, "Aunty, you don't have to..."},
    {"obj_verdora_ep2_sc2_13", "Angela", "", 29, -1,
     "Take this. It is enough for Mimi's food, and a little over for you."},
    {"obj_verdora_ep2_sc2_14", "Amarel", "", 30, -1,
     "Thank you, Aunty. I will pay you back, I promise."},
    {"obj_verdora_ep2_sc2_15", "Angela", "", 31, -1,
     "Pay me back by doing well in class. Now run, or you will both be late."},
};

}  // namespace

// With no gap in the events, a voiced row's clip is its event plus 16: event 1 has clip 17 and
// event 15 has clip 31. Adding a row in the middle would break that run. In event 6 Amarel says
// she kept her money for school, which agrees with the keep_money option of scene 1, so a change
// to that choice affects this line too.
std::span<const StoryLine> story_text_sc2() { return sc2_lines; }

}  // namespace game
