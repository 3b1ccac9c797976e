#include <gtest/gtest.h>

#include "engine/boot.h"
#include "engine/core/config.h"
#include "platform/script.h"
#include "tests/support/harness.h"

// A program that registers the engine's start-up hooks finds the configuration defaults set and
// every built-in keyframe script known by name before its first room runs.
TEST(Boot, StartupHooksSetTheDefaultsAndNameTheBuiltInScripts) {
    global.text_speed = 3;
    plat::test::Harness h;
    tavelo_register_boot();
    h.room<>("rm_boot");
    ASSERT_TRUE(h.start());
    EXPECT_EQ(global.text_speed, 25);
    for (const char* name : {"anim_bob", "trans_fade", "def_wave", "ef_scrn_flash"}) {
        SCOPED_TRACE(name);
        EXPECT_GE(plat::script_find(name), 0);
    }
}
