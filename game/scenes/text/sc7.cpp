/*
 * Supplies a scene's dialogue as a constant table seen through one function. The rows use clips
 * 123 to 147 once each, and the opening row has -1 and so no voice. Row 10 carries two numbers:
 * the generator makes clip 130 for the joint name itself and clip 129 for the name that
 * second_speaker() picks out of it, both with the same words. Clip numbers are shared between
 * scenes and the generator keeps the first row it meets for a number, so reusing one with other
 * words would leave the later row's words unspoken.
 */
#include "game/scenes/text/parts.h"

namespace game {
namespace {

// Scene 7: the ride in Lara's uncle's car. He keeps pressing Amarel to drink and she keeps
// refusing; a near-crash, his shouting at the other driver, her wish to get out; they arrive.
// Event 10 is the two of them laughing at her, two clips at once under a name that is nobody's.
constexpr StoryLine sc7_lines[] = {
    {"obj_verdora_ep2_sc7_1", "Uncle", "", -1, -1,
     "So you are Lara's friend from school. Sit back and relax, young lady."},
    {"obj_verdora_ep2_sc7_3", "Uncle", "", 123, -1,
     "Lara tells me you are the clever one in her class. Top marks, eh?"},
    {"obj_verdora_ep2_sc7_4", "Amarel", "", 124, -1,
     "I try my best, sir. Thank you for the ride."},
    {"obj_verdora_ep2_sc7_6", "Uncle", "", 125, -1,
     "Call me Uncle. There are cold drinks in the bag by your feet. Take one."},
    {"obj_verdora_ep2_sc7_7", "Amarel", "", 126, -1,
     "But this is beer... No, thank you, Uncle. I don't drink."},
    {"obj_verdora_ep2_sc7_8", "Uncle", "", 127, -1,
     "Ah, just a small one! It will not kill you, and the day is hot."},
    {"obj_verdora_ep2_sc7_9", "Amarel", "", 128, -1,
     "Really, I am fine. Water is enough for me."},
    {"obj_verdora_ep2_sc7_10", "Uncle and Lara", "", 130, 129, "",
     "Ha ha ha! Water, she says!"},
    {"obj_verdora_ep2_sc7_11", "Lara", "", 131, -1,
     "Don't mind him, Amarel. My uncle only likes to tease."},
    {"obj_verdora_ep2_sc7_12", "Uncle", "", 132, -1,
     "Tease? I am serious. A young woman should learn to enjoy life a little."},
    {"obj_verdora_ep2_sc7_13", "Amarel", "", 133, -1,
     "I enjoy it in my own way, Uncle. I have a lot of reading to do tonight."},
    {"obj_verdora_ep2_sc7_14", "Uncle", "", 134, -1,
     "Reading, reading! Life is not inside books. Just one sip, for me."},
    {"obj_verdora_ep2_sc7_15", "Amarel", "", 135, -1, "No. Please, I said no."},
    {"obj_verdora_ep2_sc7_16", "Uncle", "", 136, -1,
     "Hm. This one is stubborn. Where did you find her, Lara?"},
    {"obj_verdora_ep2_sc7_17", "Lara", "", 137, -1,
     "Uncle, watch the road. You are driving too fast."},
    {"obj_verdora_ep2_sc7_18", "Amarel", "", 138, -1, "Yes, please slow down a little."},
    {"obj_verdora_ep2_sc7_19", "Uncle", "", 139, -1,
     "Relax, both of you. I have driven this road a thousand times."},
    {"obj_verdora_ep2_sc7_20", "Uncle", "", 140, -1,
     "Look at this fool in front of me. Move! Move your rusty bucket!"},
    {"obj_verdora_ep2_sc7_22", "Uncle", "", 141, -1,
     "Idiot! Did you buy your licence at the market? Do you want to kill us all?"},
    {"obj_verdora_ep2_sc7_23", "Amarel", "", 142, -1,
     "Uncle, please stop the car. I want to get out here."},
    {"obj_verdora_ep2_sc7_24", "Uncle", "", 143, -1,
     "Get out? We are nearly there. Calm down, nobody is hurt."},
    {"obj_verdora_ep2_sc7_25", "Uncle", "", 144, -1,
     "There, your sister's school. Safe and sound, just as I promised."},
    {"obj_verdora_ep2_sc7_26", "Amarel", "", 145, -1,
     "Thank you for the ride. Goodbye, Lara."},
    {"obj_verdora_ep2_sc7_27", "Lara", "", 146, -1,
     "Bye, Amarel! See you tomorrow, and forget about my uncle."},
    {"obj_verdora_ep2_sc7_28", "Uncle", "", 147, -1,
     "Think about my offer, clever girl. Next time you drink with us!"},
};

}  // namespace

// Returns a view and copies no rows; the table lives as long as the program, so callers may hold
// on to it. The words are part of the key the generator compares with its stamp file, so editing a
// voiced row here makes it speak that clip again on its next run, while the clips of untouched
// rows are kept.
std::span<const StoryLine> story_text_sc7() { return sc7_lines; }

}  // namespace game
