// The flags every program of ours takes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime.h"

namespace {

using plat::RunOptions;

// Runs the real parser on a made-up command line. The arguments come by value so the strings live,
// writable, until the parser returns, which the char* entries of argv need.
bool parse(std::vector<std::string> args, RunOptions& o) {
    args.insert(args.begin(), "prog");
    std::vector<char*> argv;
    // Pointers are taken only after "prog" has been inserted: inserting moves the strings, and
    // pointers taken earlier could dangle.
    for (auto& a : args) argv.push_back(a.data());
    // A C argv ends with a null pointer, which argc does not count, so the count passed comes from
    // args and not from argv.
    argv.push_back(nullptr);
    return plat::parse_run_options(static_cast<int>(args.size()), argv.data(), o, "prog");
}

TEST(RunFlags, GoodFlagsFillTheOptions) {
    RunOptions o;
    // Both spellings of a value are covered: the next argument, as in --frames 30, and the joined
    // form, --seed=99.
    ASSERT_TRUE(parse({"--headless", "--frames", "30", "--dt", "0.0166", "--screenshot", "s.png",
                       "--audio-out", "a.wav", "--input", "in.txt", "--frames-dir", "out/f",
                       "--frames-every", "10", "--size", "640x360", "--seed=99"},
                      o));
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 30);
    EXPECT_DOUBLE_EQ(o.dt, 0.0166);
    EXPECT_EQ(o.screenshot, "s.png");
    EXPECT_EQ(o.audio_out, "a.wav");
    EXPECT_EQ(o.input, "in.txt");
    EXPECT_EQ(o.frames_dir, "out/f");
    EXPECT_EQ(o.frames_every, 10);
    EXPECT_EQ(o.window_width, 640);
    EXPECT_EQ(o.window_height, 360);
    EXPECT_EQ(o.seed, 99u);

    RunOptions none;
    // An empty command line is accepted; frames stays at -1, a value the flag itself refuses, so
    // it can mean that none was given.
    EXPECT_TRUE(parse({}, none));
    EXPECT_FALSE(none.headless);
    EXPECT_EQ(none.frames, -1);
}

TEST(RunFlags, BadFlagsPrintUsageAndLeaveOptionsAlone) {
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"},          {"--bogus", "1"},      {"--frames"},          {"--frames", "ten"},
        {"--frames", "0"},    {"--frames", "-3"},    {"--frames", "5x"},
        {"--dt", "0"},        {"--dt", "-1"},        {"--dt", "nan"},
        {"--dt", "fast"},     {"--size", "640"},     {"--size", "0x10"},
        {"--size", "axb"},    {"--seed", "-1"},      {"--frames-every", "0"},
        {"--headless=1"},     {"--screenshot", ""},  {"headless"},
    };
    for (const auto& args : bad) {
        SCOPED_TRACE(args[0] + (args.size() > 1 ? " " + args[1] : ""));
        RunOptions o;
        // 7 appears in no bad case, so a half-parsed value such as the 5 of "5x" or the -3 would
        // show up in the check below.
        o.frames = 7;
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(parse(args, o));
        std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("usage: prog"), std::string::npos);
        EXPECT_EQ(o.frames, 7) << "nothing is taken from a rejected command line";
        if (args[0] == "--bogus") {
            EXPECT_NE(err.find("unknown flag '--bogus'"), std::string::npos);
        }
    }
}

}  // namespace
