// The backlog object: what its init gives it, and its store's tables.
#include "engine/tavelo.h"
#include "tests/core/story_fixture.h"

namespace {

struct Backlog : LogObject {
    void on_create() override { tavelo_log_init(50); }
};

TEST_F(StoryTest, LogInitGivesTheBacklogObjectItsState) {
    plat::test::object<Backlog>("obj_backlog");
    start();
    auto* b = plat::instance_create<Backlog>(0, 0);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->has_variable("log_touch_active"));
    EXPECT_EQ(b->get_variable("log_current"), plat::Value(-1));
    EXPECT_EQ(b->log_touch_friction, 0.5);
    EXPECT_EQ(global.log_max, 50);
    EXPECT_EQ(plat::grid_width(global.ds_log_button), width_log_button);
    EXPECT_EQ(plat::grid_get(global.ds_log_queue, replay_row, 0), plat::Value(-1));

    // A second init replaces the tables and releases the earlier ones with their entries.
    tavelo_log_add(0, "a");
    const plat::Handle old = global.ds_log;
    const plat::Handle old_lines = plat::grid_get(old, entry_lines, 0).as_int();
    const int grids = plat::container_counts().grids;
    tavelo_log_init(50);
    EXPECT_FALSE(plat::grid_exists(old));
    EXPECT_FALSE(plat::grid_exists(old_lines));
    EXPECT_EQ(plat::container_counts().grids, grids - 1);
    EXPECT_EQ(tavelo_log_count(), 0);
}

}  // namespace
