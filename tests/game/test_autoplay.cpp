// The game program's flags and the autoplay driver: a run to the end screen, the watchdog.
#include "game/main/autoplay.h"
#include "game/main/game_options.h"
#include "tests/game/game_fixture.h"

using namespace game;

TEST(GameOptions, ChoicesAreOnesAndTwosOnly) {
    std::string why;
    for (const char* good : {"", "1", "2", "12121", "2222222222"})
        EXPECT_TRUE(valid_choices(good, why)) << good;
    for (const char* bad : {"3", "1a", "12 ", "0", "-1", "1,2"}) {
        EXPECT_FALSE(valid_choices(bad, why)) << bad;
        EXPECT_NE(why.find("1 and 2"), std::string::npos);
    }
    // Every character here is a valid one, so only the length can cause the refusal: 65 is too
    // long, while ten pass above.
    EXPECT_FALSE(valid_choices(std::string(65, '1'), why));
}

TEST(GameOptions, TheGamesFlagsAreTakenAndTheRestGoToTheRuntime) {
    std::vector<std::string> args{"tavelo_game", "--headless", "--autoplay", "21",
                                  "--frames",    "40",         "--resume",   "--rate=yes"};
    std::vector<char*> argv;
    // argv holds pointers into the strings of args, so args must outlive the parse and must not
    // grow or be reassigned after this loop.
    for (std::string& a : args) argv.push_back(a.data());
    GameOptions g;
    plat::RunOptions run;
    ASSERT_TRUE(parse_game_options(int(argv.size()), argv.data(), g, run));
    EXPECT_TRUE(g.autoplay);
    EXPECT_EQ(g.choices, "21");
    EXPECT_TRUE(g.resume);
    // rate_set tells a flag that was given from one left out, as rate alone could not. The value
    // is joined by an equals sign here, while --autoplay takes the next argument.
    EXPECT_TRUE(g.rate_set && g.rate);
    EXPECT_TRUE(run.headless);
    EXPECT_EQ(run.frames, 40);

    // One reason to refuse per row: a choice other than 1 or 2, a missing value, a rate that is no
    // yes or no, --resume without --autoplay, and an unknown flag after valid ones.
    for (std::vector<std::string> bad : {std::vector<std::string>{"g", "--autoplay", "13"},
                                         {"g", "--autoplay"},
                                         {"g", "--rate", "maybe"},
                                         {"g", "--resume"},
                                         {"g", "--autoplay", "1", "--bogus"}}) {
        std::vector<char*> v;
        for (std::string& a : bad) v.push_back(a.data());
        GameOptions g2;
        plat::RunOptions r2;
        EXPECT_FALSE(parse_game_options(int(v.size()), v.data(), g2, r2)) << bad.back();
    }
}

namespace {

// Runs the driver over the harness until it finishes or stalls (or `limit` frames pass).
Autoplay::Outcome drive(plat::test::Harness& h, Autoplay& a, int limit) {
    for (int i = 0; i < limit; ++i) {
        a.before_frame();
        // A harness that stops running counts as a stall, so the outcome `running` is left to mean
        // just that the limit ran out.
        if (!h.run(1)) return Autoplay::Outcome::stalled;
        if (auto o = a.after_frame(); o != Autoplay::Outcome::running) return o;
    }
    return Autoplay::Outcome::running;
}

}  // namespace

TEST_F(GameTest, AutoplayStopsWhereTheRunStandsStillAndSaysWhere) {
    write_progress("resume_game", 11);  // Resume leads nowhere
    ASSERT_TRUE(boot());
    AutoplayConfig c;
    c.resume = true;
    // Two seconds are 120 frames at 1/60 s, well inside the 400 that drive() allows, so the
    // watchdog ends the run before the limit does.
    c.watchdog_seconds = 2;
    c.print_rooms = false;
    Autoplay a(c);
    ASSERT_EQ(drive(h, a, 400), Autoplay::Outcome::stalled);
    EXPECT_NE(a.stall_report().find("room rm_start_screen"), std::string::npos) << a.stall_report();
    EXPECT_NE(a.stall_report().find("object (none)"), std::string::npos) << a.stall_report();
    EXPECT_EQ(a.rooms_entered(), std::vector<std::string>{"rm_start_screen"});
}
