// The start screen, Resume and New game, the end screen's question, the page buttons, the
// share sequence, the exterior shot and the title music.
#include <filesystem>

#include "game/frontend/game_assets.h"
#include "platform/audio.h"
#include "platform/draw.h"
#include "platform/files.h"
#include "platform/input.h"
#include "tests/game/game_fixture.h"

using namespace game;

namespace {

// One row of the Resume table. With `file` false nothing is written and `progress` goes unused; it
// is a double so that a fractional value can be tried too.
struct ResumeCase {
    const char* name;
    bool file;
    double progress;
    int room;  // -1: stays on the start screen
};

class ResumeTable : public GameTest, public ::testing::WithParamInterface<ResumeCase> {};

}  // namespace

TEST_P(ResumeTable, ResumeGoesWhereTheProgressFileSays) {
    const ResumeCase& c = GetParam();
    // SetUp has already deleted the progress file, so skipping the write is enough to test a
    // missing one.
    if (c.file) write_progress("resume_game", c.progress);
    ASSERT_TRUE(boot());
    h.run(2);
    auto* resume = first<MenuResumeGame>();
    ASSERT_NE(resume, nullptr);
    click(resume);
    h.run(2);  // press, then the release on the button
    EXPECT_EQ(resume->image_index, 1);
    // The delay is checked from both sides: 19 frames after the release the start screen is still
    // there, and two frames later the target room must be current.
    h.run(19);
    EXPECT_EQ(plat::room_current(), room::start_screen) << "the room changes 20 frames after";
    h.run(2);
    EXPECT_EQ(plat::room_current(), c.room < 0 ? room::start_screen : c.room);
    // A Resume that leads nowhere does not reset its button, which still shows frame 1 on the
    // start screen.
    if (c.room < 0) {
        EXPECT_EQ(first<MenuResumeGame>()->image_index, 1);
    }
}

// Zero and a missing file both lead to the quote. Values 1 to 10 name scenes, so 8 lands seven
// rooms after scene 1, while values outside that range or between whole numbers leave the player
// where they are. GoogleTest accepts only letters, digits and underscores in the generated names,
// hence "minus_one" in words.
INSTANTIATE_TEST_SUITE_P(
    Progress, ResumeTable,
    ::testing::Values(ResumeCase{"zero", true, 0, room::intro_quote},
                      ResumeCase{"one", true, 1, room::scene1},
                      ResumeCase{"eight", true, 8, room::scene1 + 7},
                      ResumeCase{"nine", true, 9, 12}, ResumeCase{"ten", true, 10, 13},
                      ResumeCase{"eleven", true, 11, -1}, ResumeCase{"minus_one", true, -1, -1},
                      ResumeCase{"half", true, 2.5, -1},
                      ResumeCase{"missing_file", false, 0, room::intro_quote}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameTest, NewGameGoesToTheQuoteAndKeepsTheProgress) {
    write_progress("resume_game", 7);
    ASSERT_TRUE(boot());
    h.run(2);
    EXPECT_TRUE(title_music_playing());
    auto* new_game = first<MenuNewGame>();
    click(new_game);
    h.run(12);
    // A second press before the alarm starts it again.
    click(new_game);
    h.run(2);
    h.run(19);
    // This is 33 frames after the first press. The first alarm would have run out after about 22,
    // so still being here shows that the second press restarted the wait.
    EXPECT_EQ(plat::room_current(), room::start_screen);
    h.run(2);
    EXPECT_EQ(plat::room_current(), room::intro_quote);
    EXPECT_FALSE(title_music_playing()) << "leaving for a story room stops the title music";
    // The value is checked in the file and in the copy held in memory, as New game must change
    // neither.
    EXPECT_EQ(read_progress("resume_game"), 7);
    EXPECT_EQ(progress().resume_game, 7);
}

TEST_F(GameTest, TitleMusicIsNeverDoubledOnAReturn) {
    ASSERT_TRUE(boot());
    h.run(2);
    const int music = snd(196);
    ASSERT_GT(music, 0);
    ASSERT_EQ(music, sound_named("snd_intro_outro"));
    // Back to the start screen while the music still plays: instance handles are handed out in
    // order, so a second title-music instance would sit between the two probes.
    const int select = sound_named("snd_select");
    // If this probe gets handle 100, the one after the return must get 101; a second title-music
    // instance would have taken 101 and pushed it to 102.
    const int before = plat::audio_play(select);
    plat::room_goto(room::start_screen);
    h.run(3);
    const int after = plat::audio_play(select);
    EXPECT_EQ(after, before + 1);
    EXPECT_TRUE(plat::audio_is_playing(music));
}

TEST_F(GameTest, StartScreenStartsTheClientsOfItsSystem) {
    struct Case {
        plat::Os os;
        bool analytics;
        std::string key;
        std::vector<std::string> ads;
    };
    // A default-constructed set supplies the expected keys, which match because SetUp resets the
    // live settings.
    const plat::ServiceSettings s;
    const Case cases[] = {
        {plat::Os::linux, false, "", {}},
        {plat::Os::android, true, s.analytics_key_android, {"start 0"}},
        {plat::Os::ios, true, s.analytics_key_ios, {}},
    };
    for (const Case& c : cases) {
        // Without the clear, the "start 0" logged for Android would still be in the list when the
        // iOS case expects it empty.
        plat::service_log_clear();
        plat::test::Harness run(game_run_options());
        // The system must be set before start() enters the start screen, since that is where its
        // clients are started. TearDown puts the system type back.
        plat::set_os_type(c.os);
        game::game_setup();
        ASSERT_TRUE(run.start());
        run.run(1);
        EXPECT_EQ(plat::service_log().analytics_started, c.analytics) << int(c.os);
        EXPECT_EQ(plat::service_log().analytics_key, c.key) << int(c.os);
        EXPECT_EQ(plat::service_log().ads_requests, c.ads) << int(c.os);
    }
}

TEST_F(GameTest, InterstitialComesAfterTenSecondsOnlyWhenTheRoomStays) {
    ASSERT_TRUE(boot());
    // Ten seconds are 600 frames at 1/60 s: nothing may be requested by 598, and exactly one
    // request must be there at 600.
    h.run(598);
    EXPECT_TRUE(plat::service_log().ads_requests.empty());
    h.run(2);
    EXPECT_EQ(plat::service_log().ads_requests, std::vector<std::string>{"interstitial_show"});
    // The request is also a line in the save folder.
    std::string lines;
    ASSERT_TRUE(plat::read_file(plat::resolve_path(plat::service_settings().ads_file), lines));
    EXPECT_EQ(lines, "interstitial_show\n");
}

TEST_F(GameTest, LeavingTheStartScreenEarlyMeansNoInterstitial) {
    ASSERT_TRUE(boot());
    h.run(2);
    click(first<MenuNewGame>());
    ASSERT_TRUE(run_until_room(room::intro_quote, 40));
    // 620 frames go past the ten-second mark, so a timer that outlived the start screen would show
    // up in the log.
    h.run(620);
    for (const std::string& r : plat::service_log().ads_requests)
        EXPECT_NE(r, "interstitial_show");
}

TEST_F(GameTest, BackspacePressOnTheStartScreenEndsTheGame) {
    ASSERT_TRUE(boot());
    h.run(2);
    key("BACKSPACE");
    // run() answers false once the game has ended, so the false is the expected result here.
    EXPECT_FALSE(h.run(2));
}

TEST_F(GameTest, EndScreenAsksUntilThePlayerAgreesOnce) {
    plat::service_settings().headless_question_answer = false;
    ASSERT_TRUE(boot());
    plat::room_goto(room::end_room);
    // The first frame carries out the room change; the 30 frames of waiting are counted from
    // there, as 29 without a dialog and one that brings it.
    h.run(1);
    h.run(29);
    EXPECT_TRUE(plat::service_log().dialogs.empty()) << "asked 30 frames after the entry";
    h.run(1);
    ASSERT_EQ(plat::service_log().dialogs.size(), 1u);
    EXPECT_EQ(plat::service_log().dialogs[0].text, rating_question);
    EXPECT_TRUE(plat::service_log().urls_opened.empty());
    // -99 is the default of read_progress, so getting it back means the key was never written.
    EXPECT_EQ(read_progress("set_rated"), -99) << "a no stores nothing";

    // Asked again at the next entry; this time yes.
    plat::service_settings().headless_question_answer = true;
    plat::room_goto(room::end_room);
    h.run(40);
    ASSERT_EQ(plat::service_log().dialogs.size(), 2u);
    EXPECT_EQ(plat::service_log().urls_opened,
              std::vector<std::string>{plat::service_settings().rating_page});
    EXPECT_EQ(read_progress("set_rated"), 1);

    // Never again, also once the file is read afresh.
    progress().set_rated = 0;
    plat::room_goto(room::end_room);
    h.run(40);
    EXPECT_EQ(plat::service_log().dialogs.size(), 2u);
}

TEST_F(GameTest, MenuButtonReturnsHalfASecondAfterAPressOrBackspace) {
    ASSERT_TRUE(boot());
    plat::room_goto(room::end_room);
    h.run(2);
    auto* menu = first<MenuButton>();
    ASSERT_NE(menu, nullptr);
    // The key goes down in this frame and up in the next, so the two frames run below cover both.
    // The return comes 30 frames later, half a second at 1/60 s.
    h.input(h.frame(), "key_down BACKSPACE").input(h.frame() + 1, "key_up BACKSPACE");
    h.run(2);
    EXPECT_EQ(menu->image_index, 0) << "Backspace leaves the frame as it is";
    h.run(29);
    EXPECT_EQ(plat::room_current(), room::end_room);
    h.run(1);
    EXPECT_EQ(plat::room_current(), room::start_screen);
}

TEST_F(GameTest, PageButtonsOpenTheirPagesTwentyFramesAfterAPress) {
    ASSERT_TRUE(boot());
    plat::room_goto(room::end_room);
    h.run(2);
    auto* next = first<NextEpisodeButton>();
    click(next);
    h.run(2);
    EXPECT_EQ(next->image_index, 1);
    h.run(19);
    EXPECT_TRUE(plat::service_log().urls_opened.empty());
    h.run(1);
    EXPECT_EQ(plat::service_log().urls_opened,
              std::vector<std::string>{plat::service_settings().next_episode_page});
    EXPECT_EQ(next->image_index, 0);
    EXPECT_EQ(plat::room_current(), room::end_room);
    click(first<MoreGamesButton>());
    // Two frames for the press and release plus the 20 of the delay. The log still holds the first
    // page, so the check looks at the last entry.
    h.run(22);
    EXPECT_EQ(plat::service_log().urls_opened.back(), plat::service_settings().more_games_page);
}

TEST_F(GameTest, ShareSendsAScreenshotWithTheBackdropTenFramesAfterThePress) {
    // Both systems are run because the link differs: Android passes the configured one, Linux an
    // empty string.
    for (plat::Os os : {plat::Os::linux, plat::Os::android}) {
        plat::service_log_clear();
        plat::test::Harness run(game_run_options());
        plat::set_os_type(os);
        game::game_setup();
        ASSERT_TRUE(run.start());
        plat::room_goto(room::end_room);
        run.run(2);
        auto* share = run.first<ShareButton>();
        run.click_room(run.frame(), share->x, share->y);
        run.run(2);  // released in the second frame
        // Counted from the release, the backdrop is up by frame 5, nothing is shared by frame 9,
        // and the share goes out at frame 10, when the backdrop is gone again.
        run.run(5);
        EXPECT_EQ(run.all<ShareBackdrop>().size(), 1u);
        run.run(4);
        EXPECT_TRUE(plat::service_log().shares.empty());
        run.run(1);
        ASSERT_EQ(plat::service_log().shares.size(), 1u);
        const plat::ShareRecord& r = plat::service_log().shares[0];
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(r.image_path, screenshot_file);
        EXPECT_EQ(r.text, "Wow!, I totally love this African game, You should check it out ");
        EXPECT_EQ(r.link, os == plat::Os::android ? plat::service_settings().share_link : "");
        EXPECT_TRUE(run.all<ShareBackdrop>().empty());
        EXPECT_EQ(share->image_index, 0);
        // The saved frame holds the backdrop: its warm middle, not the end screen's dark blue.
        const int backdrop = plat::sprite_find("spr_share_backdrop");
        ASSERT_GT(backdrop, 0);
        // Pixels are read back from a surface, so the saved image is loaded as a sprite and drawn
        // onto a surface of its own size first.
        int img = plat::sprite_add(plat::resolve_path(screenshot_file), 1, 0, 0);
        ASSERT_GT(img, 0);
        const int surf = plat::surface_create(plat::sprite_get_width(img), plat::sprite_get_height(img));
        plat::surface_set_target(surf);
        plat::draw_sprite(img, 0, 0, 0);
        plat::surface_reset_target();
        const std::uint32_t px = plat::surface_getpixel(surf, plat::sprite_get_width(img) / 2, 40);
        // The pixel is packed as ABGR, which puts red in the lowest byte; it must exceed 192 of
        // 255.
        EXPECT_GT(px & 0xFF, 0xC0u) << std::hex << px;  // red channel of the backdrop's top
    }
}

TEST_F(GameTest, ExteriorZoomsFor360StepsThenGoesToSceneOne) {
    ASSERT_TRUE(boot());
    plat::room_goto(room::exterior);
    h.run(1);
    ASSERT_EQ(plat::room_current(), room::exterior);
    auto* ext = first<ExteriorSetup>();
    ASSERT_NE(ext, nullptr);
    h.run(1);
    // Each step takes 0.001 off a scale that starts at 1.4: 1.399 after one step, 1.041 after 359.
    // The tolerance absorbs the rounding of the repeated subtraction.
    EXPECT_NEAR(ext->image_xscale, 1.399, 1e-9);
    EXPECT_TRUE(plat::audio_is_playing(sound_named("snd_cock_crows")));
    h.run(358);
    ASSERT_EQ(plat::room_current(), room::exterior);
    EXPECT_NEAR(ext->image_xscale, 1.041, 1e-9);
    plat::audio_play(snd(196), 0, true);  // the title music, stopped at the room's end
    h.run(1);  // step 360 draws at 1.04, and the room changes at the frame's end
    EXPECT_EQ(plat::room_current(), room::scene1);
    EXPECT_FALSE(title_music_playing());
}
