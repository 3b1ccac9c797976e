#pragma once
// The story text of the episode: every line, caption and title in one table compiled into the
// program, keyed by object and event.
//
// A line's key is the scene object's name, an underscore and the event index
// ("obj_verdora_ep2_sc1_12"); an option caption's key is the object's name, an underscore and
// the option id ("obj_verdora_ep2_sc1_buy_food"). Each row carries the speaker the line is shown
// under, the id its voice plays under when that differs, its voice clips (sound numbers, -1 for
// none) and the words with their inline markup. Texts hold no speaker prefix, no unescaped
// "[" outside a tag and no link tags: what a line does is decided here, not in a file a player
// could edit.
//
// The voice clips are spoken from this table at build time (game/scenes/voicegen), one voice
// per speaker, so a line holds as long as its voice lasts.
#include <span>
#include <string>
#include <string_view>

namespace game {

struct StoryLine {
    std::string_view key;
    std::string_view speaker;   // shown speaker; "" for none
    std::string_view voice_id;  // the id the clips play under; "" = the speaker
    int clip = -1;              // first voice clip, -1 for none
    int clip2 = -1;             // a second clip started with the first, -1 for none
    std::string_view text = {};  // shown words with markup; "" for a voice without a line
    std::string_view spoken = {};  // words of the clips when not the shown line; "" = the line
};

std::span<const StoryLine> story_lines();

// A voice clip named by its sound asset rather than by a story number, spoken in a language of
// its own: the sample tour's lines are voiced in English and in Japanese ("va_classic1" and
// "va_classic1_jp"), and the one whose tag is the voice language plays.
struct NamedClip {
    std::string_view name;         // sound asset name
    std::string_view key;          // the line it voices (its speaker, and its words by default)
    std::string_view lang;         // language tag: "en-US", "ja"
    std::string_view spoken = {};  // the words said when not the line's own
};
std::span<const NamedClip> named_clips();
// The clip of that asset name; nullptr when none.
const NamedClip* named_clip(std::string_view name);
// The row of a key; nullptr when the table has none.
const StoryLine* story_line(std::string_view key);
std::string story_key(std::string_view object, int event);
std::string story_key(std::string_view object, std::string_view option_id);
// The shown words of a key ("" when missing).
std::string_view story_text(std::string_view key);

// How a speaker's clips are spoken: a synthesiser voice, its pitch (0..99) and words a minute.
struct SpeakerVoice {
    std::string_view speaker;
    std::string_view voice;
    int pitch;
    int speed;
};
std::span<const SpeakerVoice> speaker_voices();
// The voice of a speaker (the first name of "A/B" or "A and B"); a neutral voice for unknowns.
SpeakerVoice speaker_voice(std::string_view speaker);
// The speaker's voice in a language: Japanese ("ja", "ja-JP") takes the synthesiser's Japanese
// voice with the speaker's own variant, pitch and speed; any other tag the speaker's voice.
// The answer's `voice` is kept in `storage`.
SpeakerVoice speaker_voice(std::string_view speaker, std::string_view lang, std::string& storage);
// The names of a shared speaker id: the part before and after "/" or " and " ("Lara/Yetu",
// "Uncle and Lara"); both are the id itself when it names one speaker.
std::string_view first_speaker(std::string_view speaker);
std::string_view second_speaker(std::string_view speaker);

// The words a clip says: the row's spoken text, else its line without markup.
std::string spoken_words(const StoryLine& line);
// A line's words without its markup tags ("^[" becomes "[", the two-character "\n" a blank).
std::string strip_markup(std::string_view text);

}  // namespace game
