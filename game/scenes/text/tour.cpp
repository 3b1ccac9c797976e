/*
 * Holds the tour's script and the list of its recorded voices as two constant tables, each
 * returned as a view. They are joined by key: a clip entry names the row it voices, and the
 * generator looks that row up to learn the speaker and, unless the entry brings its own words,
 * what to say. No row has a clip number, so the only voice files come from the clip list. The tags
 * inside the words set pauses, speed, font and colour, and the two answers of the question are
 * rows of their own without a speaker.
 */
#include "game/scenes/text/parts.h"

namespace game {
namespace {

// The sample tour (game/sample/tour.cpp): Robo Joe and Robo Schmo walk the player through what
// the engine can do. A row without a speaker keeps the one of the line before; its voice id
// names who speaks where a clip voices it. Two places are filled in by the tour itself:
// "{log_btn}" becomes the name of the key that opens the backlog, and "{link}" the word the
// player can click.
constexpr StoryLine tour_lines[] = {
    {"obj_demo_classic_new_0", "Robo Joe", "", -1, -1,
     "Hello, and welcome! I'm Robo Joe, and this is the Tavelo tour. Today we will look "
     "at...[pause=0.4] at...[pause=0.4] um..."},
    {"obj_demo_classic_new_1", "Robo Schmo", "", -1, -1,
     "[speed=1.5]Wait, wait, wait![/speed][pause=0.3] You forgot me.[pause=0.3] I'm Robo "
     "Schmo, the [font=fnt_open_italic]clever[/font] one."},
    {"obj_demo_classic_new_2", "Robo Joe", "", -1, -1,
     "Fine.[pause=0.3] From now on every letter we type makes a little beep.[pause=0.3] Hear "
     "that?"},
    {"obj_demo_classic_new_3", "Robo Schmo", "", -1, -1,
     "Beep boop. A robot voice for every line, even a line nobody recorded."},
    {"obj_demo_classic_new_4", "", "", -1, -1,
     "Each beep takes a random pitch from a range, so no two lines sound quite alike."},
    {"obj_demo_classic_new_5", "Robo Joe", "", -1, -1,
     "And the words come out one by one, like a [font=fnt_open_italic]typewriter[/font]."},
    {"obj_demo_classic_new_6", "", "", -1, -1,
     "A line can [color=#FF0000]change colour[/color], slow down [speed=0.25]like "
     "this[/speed],[pause=0.3] and stop[pause=0.5] wherever it likes."},
    {"obj_demo_classic_new_7", "Robo Schmo", "", -1, -1,
     "Look at the name above the box: it follows whoever is talking."},
    {"obj_demo_classic_new_8", "Robo Joe", "", -1, -1,
     "And the [color=#FF0000]arrow[/color] at the end of a line[pause=0.3] waits for your "
     "click.[pause=0.3] Go on."},
    {"obj_demo_classic_new_9", "Robo Schmo", "", -1, -1,
     "Our faces move while we talk, and blink while we[pause=0.3] don't."},
    {"obj_demo_classic_new_10", "Robo Joe", "", -1, -1,
     "Robots don't [font=fnt_open_italic]blink[/font], Schmo.[pause=0.4] We refresh."},
    {"obj_demo_classic_new_11", "", "", -1, -1,
     "Faces change whenever we like. This one is my annoyed face."},
    {"obj_demo_classic_new_12", "", "", -1, -1,
     "And when something goes [font=fnt_open_italic]bang[/font]..."},
    {"obj_demo_classic_new_13", "", "", -1, -1,
     "...the whole screen can flash and shake.[pause=0.3] Sorry about that."},
    {"obj_demo_classic_new_14", "Robo Schmo", "", -1, -1,
     "That [font=fnt_open_italic]scared[/font] me half to scrap metal.[pause=0.3] Warn me next "
     "time."},
    {"obj_demo_classic_new_15", "Robo Joe", "", -1, -1,
     "Words can be [color=#FFFF00]yellow[/color], [color=#00FFFF]cyan[/color], or any colour "
     "you like."},
    {"obj_demo_classic_new_16", "Robo Schmo", "", -1, -1,
     "Every line we say is kept, too, so you can read it again later."},
    {"obj_demo_classic_new_17", "Robo Joe", "", -1, -1,
     "That is the backlog. It remembers the words and the voices."},
    {"obj_demo_classic_new_18", "Robo Schmo", "", -1, -1,
     "You can scroll back through it [font=fnt_open_italic]slowly[/font], [speed=0.25]very "
     "slowly[/speed]."},
    {"obj_demo_classic_new_19", "Robo Joe", "", -1, -1,
     "Try it now: press the {log_btn} to open the backlog."},
    {"obj_demo_classic_new_20", "", "", -1, -1,
     "Press the {log_btn} [font=fnt_open_italic]again[/font] to close it.[pause=0.3] Inside, a "
     "right click or Space[pause=0.2] plays a line's voice."},
    {"obj_demo_classic_new_21", "", "", -1, -1,
     "Now a question for you. Choose with the mouse, or with the arrow keys and Enter."},
    {"obj_demo_classic_new_yes", "", "", -1, -1, "Yes, show me everything!"},
    {"obj_demo_classic_new_no", "", "", -1, -1, "I suppose so..."},
    {"obj_demo_classic_new_23", "Robo Joe", "", -1, -1,
     "You [font=fnt_open_italic]suppose[/font]? We practised this tour for weeks."},
    {"obj_demo_classic_new_24", "Robo Schmo", "", -1, -1,
     "Don't mind him. Not everyone loves robots at first sight."},
    {"obj_demo_classic_new_25", "Robo Joe", "", -1, -1,
     "Hmph.[pause=0.3] Fine. Let's [font=fnt_open_italic]keep going[/font] anyway."},
    {"obj_demo_classic_new_26", "Robo Joe", "", -1, -1,
     "Where were we?[pause=0.2] Colours: [color=#FF0000]red[/color], [color=#00FF00]green[/color] "
     "and [color=#0000FF]blue[/color]."},
    {"obj_demo_classic_new_27", "Robo Schmo", "", -1, -1,
     "Your answers can send a story down different roads."},
    {"obj_demo_classic_new_28", "Robo Joe", "", -1, -1,
     "And some roads [color=#FF00FF]meet again[/color], like these two."},
    {"obj_demo_classic_new_29", "Robo Schmo", "", -1, -1,
     "The backlog wrote down your answer, with a star beside it."},
    {"obj_demo_classic_new_30", "Robo Joe", "", -1, -1,
     "Look for it later in the [color=#0000FF]backlog[/color]."},
    {"obj_demo_classic_new_31", "Robo Schmo", "", -1, -1,
     "[color=#FF0000]Red[/color], [color=#00FF00]green[/color], [color=#0000FF]blue[/color]: I "
     "can do colours too."},
    {"obj_demo_classic_new_32", "Robo Joe", "", -1, -1,
     "But can you do [font=fnt_open_bold]this[/font]? [font=fnt_open_italic]4[/font] corners, "
     "[color=#F00,#FF0,#0FF,#00F]one gradient[/color]."},
    {"obj_demo_classic_new_33", "Robo Schmo", "", -1, -1, "Show-off."},
    {"obj_demo_classic_new_34", "Robo Joe", "", -1, -1,
     "Words can even be [color=#FF0000]links[/color] that do something when clicked."},
    {"obj_demo_classic_new_35", "Robo Schmo", "", -1, -1, "Links? In a story? Prove it."},
    {"obj_demo_classic_new_36", "Robo Joe", "", -1, -1,
     "Click this word: {link}. It opens a little message."},
    {"obj_demo_classic_new_36_link", "", "", -1, -1, "zenzizenzizenzic"},
    {"obj_demo_classic_new_37", "Robo Schmo", "", -1, -1,
     "Zenzi... what? That cannot be a real word."},
    {"obj_demo_classic_new_38", "Robo Joe", "", -1, -1, "It is. The message says what it means."},
    {"obj_demo_classic_new_39", "Robo Schmo", "", -1, -1,
     "Fine, it's real. Show them something else."},
    {"obj_demo_classic_new_40", "Robo Joe", "", -1, -1,
     "Press [color=#FF0000]A[/color] and the lines move on by themselves."},
    {"obj_demo_classic_new_41", "Robo Schmo", "", -1, -1,
     "Press P to pause everything, and P again to go on."},
    {"obj_demo_classic_new_42", "Robo Joe", "", -1, -1,
     "Press V to hide the words and look at the scene."},
    {"obj_demo_classic_new_43", "Robo Schmo", "", -1, -1,
     "And a click or Space moves the story along."},
    {"obj_demo_classic_new_44", "Robo Joe", "", -1, -1,
     "Hold Shift and press D for the debug view."},
    {"obj_demo_classic_new_45", "Robo Schmo", "", -1, -1,
     "That one is for developers. Don't touch it."},
    {"obj_demo_classic_new_46", "Robo Joe", "", -1, -1, "I touch it all the time."},
    {"obj_demo_classic_new_47", "Robo Schmo", "", -1, -1, "That explains a lot."},
    {"obj_demo_classic_new_48", "Robo Joe", "", -1, -1, "Come over here and say that again!"},
    {"obj_demo_classic_new_49", "Robo Schmo", "", -1, -1, "Help! He's coming closer!"},
    {"obj_demo_classic_new_50", "Robo Joe", "", -1, -1, "[speed=0.25]Closer...[/speed]"},
    {"obj_demo_classic_new_52", "Robo Schmo", "", -1, -1,
     "[speed=2]I'm out of here. Goodbye, everyone![/speed]"},
    {"obj_demo_classic_new_54", "Robo Joe", "", -1, -1,
     "[speed=2]Come back![/speed][pause=0.3] Oh.[pause=0.3] He's gone."},
    {"obj_demo_classic_new_55", "", "", -1, -1,
     "He [font=fnt_open_italic]always[/font] does this."},
    {"obj_demo_classic_new_56", "", "", -1, -1, "Well. Characters can leave the stage, too."},
    {"obj_demo_classic_new_57", "", "", -1, -1,
     "And walk,[pause=0.2] and turn round,[pause=0.2] and go wherever they like."},
    {"obj_demo_classic_new_58", "", "", -1, -1,
     "That was the last of our tricks.[pause=0.3] Almost."},
    {"obj_demo_classic_new_59", "", "", -1, -1,
     "The beeps stop now,[pause=0.3] so you can hear my real voice."},
    {"obj_demo_classic_new_60", "", "", -1, -1, "Ahem.[pause=0.5] Testing."},
    {"obj_demo_classic_new_62", "", "Robo Joe", -1, -1,
     "That's all from us.[pause=0.5] Thank you for taking the [font=fnt_open_bold]Tavelo[/font] "
     "tour. Goodbye!"},
};

// The three voiced lines, each in English and in Japanese (the Japanese words in kana, which
// the Japanese synthesiser voice reads).
constexpr NamedClip tour_clips[] = {
    {"va_classic1", "obj_demo_classic_new_0", "en-US"},
    {"va_classic1_jp", "obj_demo_classic_new_0", "ja",
     "こんにちは、ようこそ。ぼくは ロボ ジョー。これは タベロの ツアー です。きょう みるのは、"
     "ええと、ええと"},
    {"va_classic2", "obj_demo_classic_new_1", "en-US"},
    {"va_classic2_jp", "obj_demo_classic_new_1", "ja",
     "ちょっと まって。ぼくを わすれてるよ。ぼくは ロボ シュモー。かしこい ほう だよ。"},
    {"va_classic3", "obj_demo_classic_new_62", "en-US"},
    {"va_classic3_jp", "obj_demo_classic_new_62", "ja",
     "ぼくたちからは いじょう です。タベロの ツアーに きてくれて ありがとう。さようなら。"},
};

}  // namespace

// The view covers the static table, with its length taken from the array. The key numbers have
// gaps (21 is followed by the two answers and then 23, 50 by 52), so a key can't be worked out
// from a row's index. The last row shows the voice id at work: its speaker is blank, and the
// generator falls back on "Robo Joe" from the voice id, without which it would ask for the voice
// of an empty name. The word for "{link}" in row 36 has its own row, keyed with the suffix _link.
std::span<const StoryLine> story_text_tour() { return tour_lines; }
// An entry with no words of its own is spoken from its row's text, and one with words is spoken
// from those after strip_markup(). So va_classic3 takes the English of row 62, va_classic3_jp
// takes its kana, and both use that row's voice id, "Robo Joe", with their own language. Each
// becomes NAME.wav and a manifest line. The keys must match rows of the story text: the generator
// skips an entry whose key is not found and prints nothing, so renaming a row means renaming it
// here as well.
std::span<const NamedClip> story_clips_tour() { return tour_clips; }

}  // namespace game
