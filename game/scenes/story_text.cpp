/*
 * Joins the per-room text into one table, answers lookups by key, and works out the voice and the
 * words of a clip. A key built by story_key is found by story_line, and story_text reads the shown
 * words from that row. For a clip, spoken_words picks and cleans the words while speaker_voice
 * picks the voice. The views and pointers handed out are not the caller's to free.
 */
#include "game/scenes/story_text.h"

#include <utility>
#include <vector>

#include "game/scenes/text/parts.h"

namespace game {
namespace {

constexpr SpeakerVoice voices[] = {
    {"Amarel", "en-us+f3", 62, 165},  {"Mimi", "en-us+f4", 88, 180},
    {"Angela", "en+f2", 48, 150},     {"Mallam", "en+m3", 28, 140},
    {"Tony", "en-us+m1", 44, 170},    {"Teacher", "en+m2", 34, 145},
    {"Class Captain", "en+m4", 58, 175}, {"Class", "en+f1", 60, 170},
    {"Lara", "en-us+f5", 72, 175},    {"Yetu", "en-us+f2", 80, 180},
    {"Bayo", "en-us+m6", 52, 185},    {"Zino", "en-us+m3", 40, 160},
    {"Uncle", "en+m7", 24, 140},      {"Yongu", "en+m2", 20, 130},
    // The sample tour's two robots.
    {"Robo Joe", "en-us+robosoft", 38, 160}, {"Robo Schmo", "en-us+robosoft3", 66, 175},
};

// Every room's lines, in room order, gathered once.
const std::vector<StoryLine>& all_lines() {
    // Built on the first call and never changed after, so pointers from story_line and the span
    // from story_lines stay valid.
    static const std::vector<StoryLine> table = [] {
        std::vector<StoryLine> out;
        for (std::span<const StoryLine> part : story_text_parts())
            out.insert(out.end(), part.begin(), part.end());
        return out;
    }();
    return table;
}

}  // namespace

std::span<const StoryLine> story_lines() { return all_lines(); }

std::span<const NamedClip> named_clips() { return story_clips_tour(); }

const NamedClip* named_clip(std::string_view name) {
    for (const NamedClip& c : named_clips())
        if (c.name == name) return &c;
    return nullptr;
}

const StoryLine* story_line(std::string_view key) {
    // Keys are compared whole and in table order, so the first of two equal keys wins.
    for (const StoryLine& l : all_lines())
        if (l.key == key) return &l;
    return nullptr;
}

std::string story_key(std::string_view object, int event) {
    return std::string(object) + "_" + std::to_string(event);
}

std::string story_key(std::string_view object, std::string_view option_id) {
    return std::string(object) + "_" + std::string(option_id);
}

std::string_view story_text(std::string_view key) {
    const StoryLine* l = story_line(key);
    // A row with a voice but no shown words gives the same empty view as a missing key; story_line
    // tells the two apart.
    return l ? l->text : std::string_view();
}

std::span<const SpeakerVoice> speaker_voices() { return voices; }

namespace {

// Where a shared speaker id splits: the separator's place and length (npos when it names one).
std::pair<size_t, size_t> speaker_split(std::string_view speaker) {
    if (const size_t slash = speaker.find('/'); slash != std::string_view::npos) return {slash, 1};
    // In "Uncle and Lara" the separator starts at 5 and is 5 long, so the second name starts at
    // 10.
    if (const size_t and_at = speaker.find(" and "); and_at != std::string_view::npos)
        return {and_at, 5};
    return {std::string_view::npos, 0};
}

}  // namespace

std::string_view first_speaker(std::string_view speaker) {
    return speaker.substr(0, speaker_split(speaker).first);
}

std::string_view second_speaker(std::string_view speaker) {
    const auto [at, length] = speaker_split(speaker);
    // substr would throw on npos, so an id without a separator is returned whole.
    return at == std::string_view::npos ? speaker : speaker.substr(at + length);
}

SpeakerVoice speaker_voice(std::string_view speaker) {
    const std::string_view first = first_speaker(speaker);
    for (const SpeakerVoice& v : voices)
        if (v.speaker == first) return v;
    return {speaker, "en", 50, 160};
}

SpeakerVoice speaker_voice(std::string_view speaker, std::string_view lang,
                           std::string& storage) {
    SpeakerVoice v = speaker_voice(speaker);
    if (lang != "ja" && !lang.starts_with("ja-")) return v;
    const size_t plus = v.voice.find('+');
    // The variant is kept from the plus sign on: "en-us+f3" becomes "ja+f3", and the neutral "en"
    // becomes plain "ja". The result's voice views this string, so storage must outlive the result
    // and stay unchanged.
    storage = "ja" + std::string(plus == std::string_view::npos ? "" : v.voice.substr(plus));
    v.voice = storage;
    return v;
}

std::string strip_markup(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Tested before the tag case, so an escaped bracket does not open a tag: "^[a]" gives
        // "[a]".
        if (c == '^' && i + 1 < text.size() && text[i + 1] == '[') {
            out += '[';
            ++i;
        } else if (c == '[') {
            const size_t end = text.find(']', i);
            // A tag that never closes ends the output here, and the rest of the text is dropped.
            if (end == std::string_view::npos) break;
            i = end;
        } else if (c == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += ' ';
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

std::string spoken_words(const StoryLine& line) {
    return strip_markup(line.spoken.empty() ? line.text : line.spoken);
}

}  // namespace game
