/*
 * Supplies the rows of scene 1 as a constant array, keyed by the object name with an event number
 * or an option id. Events 0 to 16 carry clips 4 to 16, while event 17 and the two option captions
 * are silent. A row holds words and clip numbers only; nothing in it says which event comes next.
 */
#include "game/scenes/text/parts.h"

namespace game {
namespace {

// Scene 1: a morning at home. Amarel gets her younger sister Mimi ready for school, sends her
// to wait in the front room, then finds her money will not cover both breakfast and school.
constexpr StoryLine sc1_lines[] = {
    {"obj_verdora_ep2_sc1_0", "Amarel", "", 4, -1,
     "[pause=1.00]Mimi, wake up! The sun is already over the mango tree."},
    {"obj_verdora_ep2_sc1_1", "Mimi", "", 5, -1,
     "Five more minutes, Amarel... I was dreaming about sugar cane."},
    {"obj_verdora_ep2_sc1_2", "Amarel", "", 6, -1,
     "You can dream in class. Up you get, and wash your face."},
    {"obj_verdora_ep2_sc1_3", "Mimi", "", 7, -1, "I'm up, I'm up! Look, I'm even dancing!"},
    {"obj_verdora_ep2_sc1_4", "Amarel", "", 8, -1,
     "Very nice.[pause=0.25] Now dance your way into your uniform."},
    {"obj_verdora_ep2_sc1_5", "Mimi", "", 9, -1, "Where is my other sock? It ran away again."},
    {"obj_verdora_ep2_sc1_6", "Amarel", "", 10, -1, "Under your bed, where it always hides."},
    {"obj_verdora_ep2_sc1_7", "Amarel", "", 11, -1,
     "Take your bag and wait for me in the front room."},
    {"obj_verdora_ep2_sc1_8", "Mimi", "", 12, -1, "Will we have bread and beans today?"},
    {"obj_verdora_ep2_sc1_9", "Amarel", "", 13, -1, "Go on. I will see what we have."},
    {"obj_verdora_ep2_sc1_12", "Amarel", "", 14, -1,
     "Two hundred naira. Enough for one breakfast, or for my school dues today. Not both."},
    {"obj_verdora_ep2_sc1_14", "Amarel", "", 15, -1,
     "Mimi cannot learn on an empty stomach. I will buy her food."},
    {"obj_verdora_ep2_sc1_16", "Amarel", "", 16, -1,
     "I will keep it for school, and ask Papa for money for Mimi's food."},
    {"obj_verdora_ep2_sc1_17", "Amarel", "", -1, -1, "..."},
    {"obj_verdora_ep2_sc1_buy_food", "", "", -1, -1, "Buy food for Mimi to eat"},
    {"obj_verdora_ep2_sc1_keep_money", "", "", -1, -1, "Keep the money for school"},
};

}  // namespace

// Events 10, 11, 13 and 15 have no row, yet the clips run on without a gap, so a clip can't be
// worked out from its event: event 9 has clip 13 and event 12 has clip 14. The array has static
// storage, so the span stays valid for the whole run.
std::span<const StoryLine> story_text_sc1() { return sc1_lines; }

}  // namespace game
