/*
 * Supplies the rows of scene 4 as a constant array: the lesson, both sides of Amarel's choice and
 * the two option captions. Three kinds of row appear. Ordinary ones show and speak the same words,
 * the two class reactions have an empty text and put their words in spoken, and event 14 is shown
 * under Yetu while its clip plays under the id Lara. By their words, events 11 to 14 follow an
 * answer, 16 and 17 follow silence, and the lesson goes on from 18 in both cases.
 */
#include "game/scenes/text/parts.h"

namespace game {
namespace {

// Scene 4: a geography lesson. The class greets the teacher, he asks which river is the
// longest in Africa, Amarel answers or keeps quiet, and Bayo will not stop asking questions.
// The class's reactions are voices without a line (events 4 and 28 share one clip).
constexpr StoryLine sc4_lines[] = {
    {"obj_verdora_ep2_sc4_0", "Class Captain", "", 45, -1,
     "[pause=1.00]Class, stand up! Greet the teacher!"},
    {"obj_verdora_ep2_sc4_1", "Class", "", 46, -1, "Good morning, sir!"},
    {"obj_verdora_ep2_sc4_2", "Teacher", "", 47, -1, "Good morning, class. You may sit down."},
    {"obj_verdora_ep2_sc4_3", "Teacher", "", 48, -1,
     "We finish the rivers of Africa today, and tomorrow there will be a test."},
    {"obj_verdora_ep2_sc4_4", "Class", "", 67, -1, "", "Oooh! Ha ha!"},
    {"obj_verdora_ep2_sc4_5", "Teacher", "", 49, -1,
     "Quiet, quiet. A test is nothing to fear if you listen."},
    {"obj_verdora_ep2_sc4_6", "Teacher", "", 50, -1,
     "So, who can tell me which river is the longest in Africa?"},
    {"obj_verdora_ep2_sc4_7", "Bayo", "", 51, -1,
     "Sir! Sir! Is it the stream behind my house? It never stops running."},
    {"obj_verdora_ep2_sc4_8", "Teacher", "", 52, -1,
     "No, Bayo. Someone else. Amarel, you are very quiet this morning."},
    {"obj_verdora_ep2_sc4_11", "Teacher", "", 53, -1, "Yes, Amarel? Stand and tell us."},
    {"obj_verdora_ep2_sc4_12", "Amarel", "", 54, -1,
     "It is the Nile, sir. It runs north, all the way to the sea."},
    {"obj_verdora_ep2_sc4_13", "Teacher", "", 55, -1,
     "Excellent! That is how we answer. Clap for her, class."},
    {"obj_verdora_ep2_sc4_14", "Yetu", "Lara", 70, -1, "She always knows everything, that one."},
    {"obj_verdora_ep2_sc4_16", "Lara", "", 69, -1,
     "Sir, I think Amarel knows it. She is only shy."},
    {"obj_verdora_ep2_sc4_17", "Teacher", "", 56, -1,
     "Nobody? It is the Nile, the longest river in Africa. Write it down, all of you."},
    {"obj_verdora_ep2_sc4_18", "Teacher", "", 57, -1, "Now open your books to page twelve."},
    {"obj_verdora_ep2_sc4_19", "Bayo", "", 58, -1, "Sir, my book has no page twelve."},
    {"obj_verdora_ep2_sc4_20", "Teacher", "", 59, -1, "Then share with Yetu, and look."},
    {"obj_verdora_ep2_sc4_21", "Bayo", "", 60, -1, "Sir, does the Nile reach our village?"},
    {"obj_verdora_ep2_sc4_22", "Teacher", "", 61, -1, "No, Bayo. Put your hand down."},
    {"obj_verdora_ep2_sc4_23", "Bayo", "", 62, -1, "Are there crocodiles in it, sir? Big ones?"},
    {"obj_verdora_ep2_sc4_24", "Teacher", "", 63, -1, "Bayo!"},
    {"obj_verdora_ep2_sc4_25", "Bayo", "", 64, -1, "Sorry, sir. Only one more question..."},
    {"obj_verdora_ep2_sc4_26", "Teacher", "", 65, -1, "Not one more word."},
    {"obj_verdora_ep2_sc4_27", "Bayo", "", 66, -1,
     "Sir, is it true you fell into the river when you were a boy?"},
    {"obj_verdora_ep2_sc4_28", "Class", "", 67, -1, "", "Oooh! Ha ha!"},
    {"obj_verdora_ep2_sc4_29", "Teacher", "", 68, -1,
     "Silence! Everybody, copy the map from the board. Now."},
    {"obj_verdora_ep2_sc4_answer_question", "", "", -1, -1, "Answer the question"},
    {"obj_verdora_ep2_sc4_pretend_not_to_know", "", "", -1, -1, "Pretend not to know the answer"},
};

}  // namespace

// Clips 45 to 70 are not in row order, so a clip must be read from its row: event 4 has 67 and
// event 5 has 49, while event 14 has 70 and event 16 has 69. Since events 4 and 28 share clip 67,
// their spoken words must stay the same. For both, story_text gives an empty view just as for a
// missing key, so a caller needs story_line to reach the voice. Events 9, 10 and 15 have no row.
std::span<const StoryLine> story_text_sc4() { return sc4_lines; }

}  // namespace game
