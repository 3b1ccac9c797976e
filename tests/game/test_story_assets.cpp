// The story-text table's own rules and the asset sets the game names.
#include <set>
#include <tuple>

#include "game/frontend/game_assets.h"
#include "game/scenes/story_text.h"
#include "platform/audio.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "tests/game/game_fixture.h"

using namespace game;

// Only keys have to be unique. Clips may be shared: clip 151 serves a line in scene 8 and another
// in scene 9.
TEST(StoryText, KeysAreUniqueAndTextsKeepToTheMarkupRules) {
    std::set<std::string_view> keys;
    for (const StoryLine& l : story_lines()) {
        EXPECT_TRUE(keys.insert(l.key).second) << "twice: " << l.key;
        EXPECT_EQ(l.text.find("||"), std::string_view::npos) << l.key;
        EXPECT_EQ(l.text.find("[link"), std::string_view::npos) << l.key;
        // Either half may be missing, but not both. The laugh in scene 7 has clips and no text,
        // and the last line of scene 6 has text and no clip.
        EXPECT_FALSE(l.text.empty() && l.clip < 0) << l.key << " shows nothing and says nothing";
        // Every "[" opens one of the tags the scenes and the tour use, or is written "^[".
        for (size_t i = l.text.find('['); i != std::string_view::npos; i = l.text.find('[', i + 1)) {
            // The check for i > 0 comes first because a text may open with a tag, and there is no
            // character before it to read.
            if (i > 0 && l.text[i - 1] == '^') continue;
            const std::string_view rest = l.text.substr(i);
            bool known = false;
            // Opening tags are compared up to the equals sign, so their value is free, but a bare
            // "[pause]" is refused.
            for (std::string_view tag : {"[pause=", "[color=", "[/color]", "[font=", "[/font]",
                                         "[speed=", "[/speed]"})
                known = known || rest.starts_with(tag);
            EXPECT_TRUE(known)
                << l.key << ": " << rest;
        }
    }
}

TEST(StoryText, EveryVoicedSpeakerHasAVoiceOfItsOwn) {
    // No two speakers sound alike.
    std::set<std::string> voices;
    // The pair of voice and pitch must be unique, so two speakers may share a voice as long as
    // their pitches differ.
    for (const SpeakerVoice& v : speaker_voices())
        EXPECT_TRUE(voices.insert(std::string(v.voice) + "/" + std::to_string(v.pitch)).second)
            << v.speaker;
    for (const StoryLine& l : story_lines()) {
        if (l.clip < 0) continue;
        // The voice id, where given, wins over the label: event 17 of scene 5 is labelled Yetu but
        // voiced as Lara.
        const std::string_view who = l.voice_id.empty() ? l.speaker : l.voice_id;
        // Comparing the name in the row found shows that the lookup reached this speaker's own
        // entry and not another's.
        EXPECT_EQ(speaker_voice(who).speaker, first_speaker(who)) << l.key;
        if (l.clip2 >= 0) {
            // With a single name as id, the second speaker is the first again, so both clips of
            // event 13 in scene 5 are Lara's.
            EXPECT_EQ(speaker_voice(second_speaker(who)).speaker, second_speaker(who)) << l.key;
        }
    }
    EXPECT_NE(speaker_voice("Amarel").pitch, speaker_voice("Mimi").pitch);
    for (auto [id, first, second] : {std::tuple{"Lara/Yetu", "Lara", "Yetu"},
                                     {"Uncle and Lara", "Uncle", "Lara"},
                                     {"Zino", "Zino", "Zino"}}) {
        EXPECT_EQ(first_speaker(id), first) << id;
        EXPECT_EQ(second_speaker(id), second) << id;
    }
    // Tags vanish, "^[" becomes a plain bracket, and the backslash and n, two characters in the
    // text, become one space.
    EXPECT_EQ(strip_markup("[pause=1.00]Hi ^[there],\\nyou [color=#fff]all[/color]."),
              "Hi [there], you all.");
}

TEST_F(GameTest, TheAssetSetsHoldWhatTheGameNames) {
    ASSERT_TRUE(boot());
    // Backgrounds: the view's size with a centred origin (70 and 72 alike, for scene 10's fade).
    for (int n : {68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78}) {
        const int s = spr(n);
        // Asserted, not just expected, so the size and origin queries below never run on an id
        // that isn't a sprite.
        ASSERT_GT(s, 0) << n;
        EXPECT_EQ(plat::sprite_get_width(s), 1920) << n;
        EXPECT_EQ(plat::sprite_get_height(s), 1080) << n;
        EXPECT_EQ(plat::sprite_get_xoffset(s), 960) << n;
        EXPECT_EQ(plat::sprite_get_yoffset(s), 540) << n;
    }
    for (int n : {15, 16, 19, 20, 21, 26, 39, 40, 67, 79, 80, 81}) EXPECT_GT(spr(n), 0) << n;
    for (const char* b : {"spr_menu_new_game", "spr_menu_resume_game", "spr_menu_button",
                          "spr_get_next_episode_button", "spr_more_games_button",
                          "spr_share_button"})
        EXPECT_GE(plat::sprite_get_number(sprite_named(b)), 2) << b;
    for (int n : {0, 1, 2, 109, 195, 196}) EXPECT_GT(snd(n), 0) << n;
    for (const char* s : {"snd_select", "snd_cock_crows", "snd_intro_voiceover"})
        EXPECT_GT(sound_named(s), 0) << s;
    for (int n : {0, 1, 2, 3}) EXPECT_GT(fnt(n), 0) << n;
    // The negative number -4 comes back unchanged, while 999, which has no sprite, gives -1.
    EXPECT_EQ(spr(-4), -4);
    EXPECT_EQ(spr(999), -1);

    // Every clip of the story text was spoken, and lasts about as long as its words.
    for (const StoryLine& l : story_lines()) {
        for (int clip : {l.clip, l.clip2}) {
            if (clip < 0) continue;
            const int s = snd(clip);
            ASSERT_GT(s, 0) << l.key << " clip " << clip;
            const std::string said = spoken_words(l);
            // Words are counted as spaces plus one. "Hi there, you all." has three spaces, so four
            // words, and its clip must last more than 0.48 s and less than 6.8 s. The fixed 2 s
            // leaves room for very short lines. Where a line has two clips, each is measured
            // against the same words.
            const double words = double(std::count(said.begin(), said.end(), ' ') + 1);
            EXPECT_GT(plat::sound_get_length(s), words * 0.12) << l.key;
            EXPECT_LT(plat::sound_get_length(s), words * 1.2 + 2) << l.key;
        }
    }
}
