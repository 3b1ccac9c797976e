// The keyframe-script protocol: which block a pass runs, how keyframes are counted, and what the
// interface variables hold during and after a run.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine_object.h"
#include "engine/motion/keyframe.h"
#include "tests/support/harness.h"

namespace {

struct KeyframeStory : EngineObject {
    void on_create() override { tavelo_object_init(); }
};

// What the probe script saw in its last run: the blocks it ran, and keyframe_count on entry.
std::string ran;
int count_seen = 99;

// A set-up block, then three keyframes: one plain block and two from a loop.
plat::Value probe(plat::ScriptArgs) {
    EngineObject* e = sys_engine();
    count_seen = e->keyframe_count;
    if (effect()) ran += "S";
    if (keyframe()) ran += "0";
    for (int i = 1; i <= 2; ++i)
        if (keyframe()) ran += std::to_string(i);
    return {};
}

TEST(Keyframe, EachPassRunsItsBlockAndCountsEveryKeyframe) {
    plat::test::Harness h;
    h.room<KeyframeStory>();
    ASSERT_TRUE(h.start());
    KeyframeStory* e = h.first<KeyframeStory>();
    ASSERT_NE(e, nullptr);
    struct Case {
        int pass;
        const char* blocks;
    };
    const Case cases[] = {{0, "0"},  {2, "2"},   {1, "1"}, {keyframe_setup_pass, "S"},
                          {keyframe_count_pass, ""}, {7, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pass);
        ran.clear();
        e->keyframe_count = 5;  // left over from an earlier run
        int n = 0;
        plat::with_instance(e, [&] { n = sys_keyframe_run(e, plat::script_ref(probe), c.pass); });
        EXPECT_EQ(ran, c.blocks);
        EXPECT_EQ(count_seen, 0);  // 0 while the script runs
        EXPECT_EQ(n, 3);
        EXPECT_EQ(e->keyframe_count, 2);  // the last keyframe index
        EXPECT_EQ(e->keyframe_id, 2);
    }
    // Outside an engine object the openers open nothing.
    EXPECT_FALSE(keyframe());
    EXPECT_FALSE(deform());
}

}  // namespace
