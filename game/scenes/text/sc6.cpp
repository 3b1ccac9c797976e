/*
 * Keeps one scene's lines in a constant table and hands them out as a read-only view. The voice
 * generator turns a clip number of 0 or more into snd_N.wav, so the row with 110 becomes
 * snd_110.wav, and -1 makes no clip; the "..." row and the two choices at the end are therefore
 * silent. The numbers inside the keys skip places (5 is followed by 7), so they don't give a row's
 * position in the table.
 */
#include "game/scenes/text/parts.h"

namespace game {
namespace {

// Scene 6: after school Zino catches up with Amarel on her way to fetch Mimi; Lara drives up
// with her uncle and offers a lift, and Amarel chooses.
constexpr StoryLine sc6_lines[] = {
    {"obj_verdora_ep2_sc6_1", "Zino", "", 110, -1,
     "Amarel! Wait for me! Why do you always walk as if the road is on fire?"},
    {"obj_verdora_ep2_sc6_2", "Zino", "", 111, -1,
     "You ran out the moment the last bell rang. Where are you off to in such a hurry?"},
    {"obj_verdora_ep2_sc6_3", "Amarel", "", 112, -1,
     "To fetch Mimi from her school. If I am late she waits alone by the gate."},
    {"obj_verdora_ep2_sc6_4", "Zino", "", 113, -1,
     "Then let me walk with you. My driver can wait for me a little today."},
    {"obj_verdora_ep2_sc6_5", "Amarel", "", 114, -1,
     "Your driver. Of course. Come along then, but keep up."},
    {"obj_verdora_ep2_sc6_7", "Lara", "", 115, -1,
     "Amarel! Is that you, walking all the way in this heat?"},
    {"obj_verdora_ep2_sc6_8", "Amarel", "", 116, -1,
     "Lara? Good afternoon! I am going to my sister's school."},
    {"obj_verdora_ep2_sc6_9", "Lara", "", 117, -1,
     "That is right on our way. My uncle is driving me home. Get in, we will drop you there."},
    {"obj_verdora_ep2_sc6_10", "Amarel", "", 118, -1,
     "I don't want to trouble you or your uncle..."},
    {"obj_verdora_ep2_sc6_11", "Lara", "", 119, -1,
     "It is no trouble at all. Come on, the car is cool inside!"},
    {"obj_verdora_ep2_sc6_13", "Amarel", "", 120, -1,
     "Alright. Thank you, Lara. Zino, I will see you tomorrow."},
    {"obj_verdora_ep2_sc6_14", "Amarel", "", 121, -1,
     "Don't look at me like that. It is only a ride."},
    {"obj_verdora_ep2_sc6_15", "Zino", "", 122, -1, "Go on, then. Take care of yourself, Amarel."},
    {"obj_verdora_ep2_sc6_18", "Zino", "", -1, -1, "..."},
    {"obj_verdora_ep2_sc6_accept_lift", "", "", -1, -1, "Accept the lift from Lara"},
    {"obj_verdora_ep2_sc6_reject_lift", "", "", -1, -1, "Stay and walk with Zino"},
};

}  // namespace

// The array has static storage, so the view stays valid for the whole run. Its length is taken
// from the array, and a new row needs no count changed.
std::span<const StoryLine> story_text_sc6() { return sc6_lines; }

}  // namespace game
