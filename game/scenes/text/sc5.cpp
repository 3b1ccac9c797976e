/*
 * Supplies the rows of scene 5 as a constant array: the teasing, the meeting at the counter, both
 * replies to Zino's offer and the two option captions. By their words, events 31 to 37 follow
 * accept_offer and events 39 to 47 follow reject_offer, so each side has its own bell and its own
 * goodbye. Event 13 is the one row here that starts two clips together, 83 and 84, for a laugh
 * shared by two speakers. Event 25, the order at the counter, and event 47 are shown without a
 * voice.
 */
#include "game/scenes/text/parts.h"

namespace game {
namespace {

// Scene 5: the school break. Lara and Yetu tease Amarel about Zino, a senior who has been asking
// after her; at the counter he offers to pay for her food.
constexpr StoryLine sc5_lines[] = {
    {"obj_verdora_ep2_sc5_1", "Lara", "", 71, -1, "Amarel! Come, come, we have news for you."},
    {"obj_verdora_ep2_sc5_2", "Yetu", "", 72, -1,
     "Big news. Somebody was asking about you this morning."},
    {"obj_verdora_ep2_sc5_3", "Amarel", "", 73, -1, "Asking about me? Who would ask about me?"},
    {"obj_verdora_ep2_sc5_4", "Lara", "", 74, -1, "[pause=3.00]Zino. From the senior class."},
    {"obj_verdora_ep2_sc5_5", "Amarel", "", 75, -1,
     "Zino? The one who plays football behind the library?"},
    {"obj_verdora_ep2_sc5_6", "Yetu", "", 76, -1,
     "The very one! He wanted to know which class you are in."},
    {"obj_verdora_ep2_sc5_7", "Amarel", "", 77, -1,
     "You two are lying. Why would a senior care about my class?"},
    {"obj_verdora_ep2_sc5_8", "Lara", "", 78, -1,
     "We swear! He even asked if you come out at break."},
    {"obj_verdora_ep2_sc5_9", "Amarel", "", 79, -1, "And what did you tell him?"},
    {"obj_verdora_ep2_sc5_10", "Lara", "", 80, -1,
     "That you always buy puff-puff at the counter."},
    {"obj_verdora_ep2_sc5_11", "Amarel", "", 81, -1, "Lara! Now he will think I only eat."},
    {"obj_verdora_ep2_sc5_12", "Lara", "", 82, -1, "Everybody eats, Amarel. Even seniors."},
    {"obj_verdora_ep2_sc5_13", "Lara/Yetu", "Lara", 83, 84, "Ha ha ha ha!"},
    {"obj_verdora_ep2_sc5_14", "Yetu", "", 85, -1, "Look, look! He is coming this way."},
    {"obj_verdora_ep2_sc5_15", "Lara", "", 86, -1, "We will leave you two alone. Be nice!"},
    {"obj_verdora_ep2_sc5_16", "Amarel", "", 87, -1, "Don't you dare leave me here!"},
    {"obj_verdora_ep2_sc5_17", "Yetu", "Lara", 88, -1, "Bye-bye, Amarel!"},
    {"obj_verdora_ep2_sc5_21", "Zino", "", 89, -1,
     "Hello. You are Amarel, from the junior class?"},
    {"obj_verdora_ep2_sc5_22", "Amarel", "", 90, -1, "Yes... good afternoon."},
    {"obj_verdora_ep2_sc5_23", "Zino", "", 91, -1,
     "I'm Zino. I have seen you at the counter before."},
    {"obj_verdora_ep2_sc5_24", "Amarel", "", 92, -1,
     "I should buy my food before the bell goes."},
    {"obj_verdora_ep2_sc5_25", "Amarel", "", -1, -1,
     "One puff-puff and a sachet of water, please."},
    {"obj_verdora_ep2_sc5_26", "Zino", "", 94, -1, "Wait. Let me pay for that."},
    {"obj_verdora_ep2_sc5_27", "Amarel", "", 95, -1, "You don't have to do that."},
    {"obj_verdora_ep2_sc5_28", "Zino", "", 96, -1, "I know. I want to. Please, let me."},
    {"obj_verdora_ep2_sc5_31", "Amarel", "", 97, -1, "All right. Thank you, Zino. That is kind."},
    {"obj_verdora_ep2_sc5_32", "Zino", "", 98, -1,
     "It is nothing. Maybe we can talk again after school?"},
    {"obj_verdora_ep2_sc5_34", "Amarel", "", 99, -1, "That's the bell. I have to go."},
    {"obj_verdora_ep2_sc5_35", "Zino", "", 100, -1,
     "Go on. I will look for you at closing time."},
    {"obj_verdora_ep2_sc5_36", "Amarel", "", 101, -1, "Thank you again for the food."},
    {"obj_verdora_ep2_sc5_37", "Zino", "", 102, -1, "Enjoy it. See you later, Amarel."},
    {"obj_verdora_ep2_sc5_39", "Amarel", "", 103, -1,
     "Thank you, but I can pay for my own food."},
    {"obj_verdora_ep2_sc5_40", "Zino", "", 104, -1, "Are you sure? It is only small money."},
    {"obj_verdora_ep2_sc5_41", "Amarel", "", 105, -1,
     "I'm sure. My sister and I never like to owe anybody."},
    {"obj_verdora_ep2_sc5_44", "Amarel", "", 106, -1, "There is the bell. I must run to class."},
    {"obj_verdora_ep2_sc5_45", "Zino", "", 107, -1, "Then I will see you around, Amarel."},
    {"obj_verdora_ep2_sc5_46", "Amarel", "", 108, -1, "Maybe. Bye, Zino."},
    {"obj_verdora_ep2_sc5_47", "Zino", "", -1, -1, "..."},
    {"obj_verdora_ep2_sc5_accept_offer", "", "", -1, -1, "Accept the senior's offer"},
    {"obj_verdora_ep2_sc5_reject_offer", "", "", -1, -1, "Refuse the senior's offer"},
};

}  // namespace

// The shared id "Lara/Yetu" of event 13 splits at its slash, at place 4, into "Lara" and "Yetu";
// speaker_voice takes the first name, so the second clip's voice has to be asked for through
// second_speaker. The voice_id of that row is Lara alone, and event 17 also plays under Lara
// though Yetu is shown. Clips run from 71 to 108, but no row has 93: event 24 has 92, event 25 has
// none and event 26 has 94. Events also skip numbers, such as 18 to 20, so neither can be counted
// from the other. The pause tag in event 4 is dropped from the spoken words.
std::span<const StoryLine> story_text_sc5() { return sc5_lines; }

}  // namespace game
