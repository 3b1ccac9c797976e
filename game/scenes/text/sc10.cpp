/*
 * Supplies the rows of scene 10, the last of the numbered scenes, as a constant array. Every
 * dialogue row but event 0 has a clip, from 168 to 194 in row order; event 0 shows its words in
 * silence, and so do the two option captions at the end. By their words, events 24 to 26 answer
 * accept_money and events 28 and 29 answer reject_money, while 30 and 32 read well after either.
 * Those last two should therefore stay neutral about whether Amarel took the money.
 */
#include "game/scenes/text/parts.h"

namespace game {
namespace {

// Scene 10: the sisters reach home with Zino. Mimi goes in; Zino asks Amarel to be his
// girlfriend, his black car comes for him, and he offers her money. The choice changes only
// events 24 to 29; the car's arrival and departure (clip 199) are its sound, not a line.
constexpr StoryLine sc10_lines[] = {
    {"obj_verdora_ep2_sc10_0", "Amarel", "", -1, -1, "Here we are. Home at last."},
    {"obj_verdora_ep2_sc10_1", "Mimi", "", 168, -1,
     "Thank you for walking with us, Zino! Goodnight!"},
    {"obj_verdora_ep2_sc10_2", "Zino", "", 169, -1, "Goodnight, little one. Sleep well."},
    {"obj_verdora_ep2_sc10_3", "Zino", "", 170, -1,
     "So... are you going in already? The evening is still young."},
    {"obj_verdora_ep2_sc10_4", "Amarel", "", 171, -1,
     "I have water to fetch and dinner to cook, Zino. Some of us have chores."},
    {"obj_verdora_ep2_sc10_5", "Zino", "", 172, -1,
     "Wait, wait. Just five minutes. There is something I want to ask you."},
    {"obj_verdora_ep2_sc10_6", "Amarel", "", 173, -1,
     "Then ask it quickly, before Mama calls me in."},
    {"obj_verdora_ep2_sc10_7", "Zino", "", 174, -1,
     "You know I like you, Amarel. I have liked you since last term."},
    {"obj_verdora_ep2_sc10_8", "Amarel", "", 175, -1, "Zino, please. Not this again."},
    {"obj_verdora_ep2_sc10_10", "Zino", "", 176, -1,
     "Hear me out. Be my girlfriend. I will take care of you, I promise."},
    {"obj_verdora_ep2_sc10_11", "Amarel", "", 177, -1,
     "Take care of me? You are a student, just like me."},
    {"obj_verdora_ep2_sc10_12", "Zino", "", 178, -1,
     "A student with friends in the right places. Things are different for me."},
    {"obj_verdora_ep2_sc10_13", "Amarel", "", 179, -1,
     "Different how? Your shoes are new every month. Where does it all come from?"},
    {"obj_verdora_ep2_sc10_14", "Zino", "", 180, -1,
     "Don't trouble your head about that. Business is business."},
    {"obj_verdora_ep2_sc10_15", "Amarel", "", 181, -1, "That is exactly what troubles me."},
    {"obj_verdora_ep2_sc10_16", "Zino", "", 182, -1,
     "Listen, my ride is coming. Just think about what I said, okay?"},
    {"obj_verdora_ep2_sc10_17", "Amarel", "", 183, -1,
     "I will think about it. That is all I can promise."},
    {"obj_verdora_ep2_sc10_18", "Zino", "", 184, -1, "That is all I ask. Ah, here they come now."},
    {"obj_verdora_ep2_sc10_20", "Zino", "", 185, -1,
     "Before I go... I know things are not easy at home right now."},
    {"obj_verdora_ep2_sc10_21", "Zino", "", 186, -1,
     "Here, take this money. For you and Mimi. No strings attached."},
    {"obj_verdora_ep2_sc10_22", "Amarel", "", 187, -1,
     "(So much money... It would pay for Mimi's books and our food for weeks. But where did "
     "Zino get it?)"},
    {"obj_verdora_ep2_sc10_24", "Amarel", "", 188, -1,
     "Thank you, Zino. I will pay you back, I promise."},
    {"obj_verdora_ep2_sc10_25", "Zino", "", 189, -1,
     "Pay me back? Just smile for me sometimes. That is enough."},
    {"obj_verdora_ep2_sc10_26", "Amarel", "", 190, -1, "At least Mimi will eat well this week."},
    {"obj_verdora_ep2_sc10_28", "Amarel", "", 191, -1,
     "Keep it, Zino. I cannot take money when I don't know where it comes from."},
    {"obj_verdora_ep2_sc10_29", "Zino", "", 192, -1,
     "Your pride will not feed your sister, Amarel. But have it your way."},
    {"obj_verdora_ep2_sc10_30", "Zino", "", 193, -1,
     "I have to go. They don't like to be kept waiting. Goodnight, Amarel."},
    {"obj_verdora_ep2_sc10_32", "Amarel", "", 194, -1,
     "(Who are 'they'? And why does a schoolboy ride home in a car like that?)"},
    {"obj_verdora_ep2_sc10_accept_money", "", "", -1, -1, "Accept Zino's money"},
    {"obj_verdora_ep2_sc10_reject_money", "", "", -1, -1, "Refuse the money"},
};

}  // namespace

// Events 9, 19, 23, 27 and 31 have no row, and each gap lowers the distance between event and clip
// by one: event 8 has clip 175 (167 more), event 10 has clip 176 (166 more) and event 32 has clip
// 194 (162 more). A new voiced row needs its own clip number rather than one counted from its
// event. The round brackets around Amarel's thoughts in 22 and 32 are not markup, so strip_markup
// leaves them in the spoken words. Keys here can't be mistaken for scene 1's, since lookups
// compare whole keys.
std::span<const StoryLine> story_text_sc10() { return sc10_lines; }

}  // namespace game
