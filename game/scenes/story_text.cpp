#include "game/scenes/story_text.h"

#include <array>

namespace game {
namespace {

// Scene 1: a morning at home. Amarel gets her younger sister Mimi ready for school, sends her
// to wait in the front room, then finds her money will not cover both breakfast and school.
constexpr StoryLine lines[] = {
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

constexpr SpeakerVoice voices[] = {
    {"Amarel", "en-us+f3", 62, 165},  {"Mimi", "en-us+f4", 88, 180},
    {"Angela", "en+f2", 48, 150},     {"Mallam", "en+m3", 28, 140},
    {"Tony", "en-us+m1", 44, 170},    {"Teacher", "en+m2", 34, 145},
    {"Class Captain", "en+m4", 58, 175}, {"Class", "en+f1", 60, 170},
    {"Lara", "en-us+f5", 72, 175},    {"Yetu", "en-us+f2", 80, 180},
    {"Bayo", "en-us+m6", 52, 185},    {"Zino", "en-us+m3", 40, 160},
    {"Uncle", "en+m7", 24, 140},      {"Yongu", "en+m2", 20, 130},
};

}  // namespace

std::span<const StoryLine> story_lines() { return lines; }

const StoryLine* story_line(std::string_view key) {
    for (const StoryLine& l : lines)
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
    return l ? l->text : std::string_view();
}

std::span<const SpeakerVoice> speaker_voices() { return voices; }

SpeakerVoice speaker_voice(std::string_view speaker) {
    std::string_view first = speaker.substr(0, speaker.find_first_of('/'));
    if (const size_t and_at = first.find(" and "); and_at != std::string_view::npos)
        first = first.substr(0, and_at);
    for (const SpeakerVoice& v : voices)
        if (v.speaker == first) return v;
    return {speaker, "en", 50, 160};
}

std::string strip_markup(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '^' && i + 1 < text.size() && text[i + 1] == '[') {
            out += '[';
            ++i;
        } else if (c == '[') {
            const size_t end = text.find(']', i);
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
