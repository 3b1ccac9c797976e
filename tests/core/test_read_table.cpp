// The read table's save text: runs of read events per object, the whole map text where the runs
// cannot say a table exactly, and the texts refused.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/read_table.h"
#include "platform/containers.h"

namespace {

using Entries = std::vector<std::pair<std::string, plat::Value>>;

// The caller gets a new map and destroys it, or leaves that to the reset in TearDown.
plat::Handle table_of(const Entries& entries) {
    const plat::Handle m = plat::map_create();
    for (const auto& [k, v] : entries) plat::map_set(m, k, v);
    return m;
}

class ReadTable : public ::testing::Test {
protected:
    // Frees the maps a test leaves behind, so that the map count checked in the first test starts
    // from zero.
    void TearDown() override { plat::containers_reset(); }
};

TEST_F(ReadTable, TablesReadBackExactlyInTheirForm) {
    struct Case {
        const char* what;
        Entries entries;
        const char* text;  // the text written
    };
    // The part after the last underscore is the event and all before it the object:
    // "obj_scene_2_4" is event 4 of "obj_scene_2", and "_7" is event 7 of an empty name. Events
    // are sorted and neighbours joined, so 0, 1, 2, 5, 10, 11, 9 become "0-2,5,9-11". One entry
    // that does not fit makes the whole table fall back to map text.
    const Case cases[] = {
        {"empty", {}, "runs:{}"},
        {"one object, runs and single events",
         {{"obj_a_0", 1}, {"obj_a_1", 1}, {"obj_a_2", 1}, {"obj_a_5", 1}, {"obj_a_10", 1},
          {"obj_a_11", 1}, {"obj_a_9", 1}},
         R"(runs:{"obj_a":"0-2,5,9-11"})"},
        {"several objects, names with underscores and digits, the largest event",
         {{"obj_scene_2_4", 1}, {"obj_scene_2_3", 1}, {"x_2147483647", 1}, {"_7", 1}},
         R"(runs:{"":"7","obj_scene_2":"3-4","x":"2147483647"})"},
        {"a key the runs cannot say: no event after the underscore",
         {{"obj_a_1", 1}, {"kept", 1}}, R"({"kept":1,"obj_a_1":1})"},
        {"a leading zero", {{"obj_a_07", 1}}, R"({"obj_a_07":1})"},
        {"beyond an event", {{"obj_a_2147483648", 1}}, R"({"obj_a_2147483648":1})"},
        {"a value other than 1", {{"obj_a_1", 1}, {"obj_a_2", 2}}, R"({"obj_a_1":1,"obj_a_2":2})"},
        {"a text value", {{"obj_a_1", "1"}}, R"({"obj_a_1":"1"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const plat::Handle saved = table_of(c.entries);
        const std::string text = sys_read_table_write(saved);
        EXPECT_EQ(text, c.text);
        // The stale key must be gone after the read, which replaces the content instead of merging
        // into it.
        const plat::Handle loaded = table_of({{"stale_1", 1}});
        ASSERT_TRUE(sys_read_table_read(loaded, text));
        EXPECT_EQ(plat::map_write(loaded), plat::map_write(saved));
        plat::map_destroy(saved);
        plat::map_destroy(loaded);
    }
    // The loop destroyed its own two maps per case, so any map left here would come from the write
    // or the read.
    EXPECT_EQ(plat::container_counts().maps, 0);
}

TEST_F(ReadTable, AHundredThousandEventsReadBackFromAFewBytes) {
    const plat::Handle saved = plat::map_create();
    for (int i = 0; i < 100000; ++i)
        if (i % 1000 != 999) plat::map_set(saved, "obj_scene1_" + std::to_string(i), 1);
    const std::string text = sys_read_table_write(saved);
    // The runs take 5 + 9 * 9 + 90 * 11 = 1076 characters, the commas 99 and the text around them
    // 22, together 1197.
    EXPECT_LT(text.size(), 1200u);
    EXPECT_EQ(text.substr(0, 33), R"(runs:{"obj_scene1":"0-998,1000-19)");
    const plat::Handle loaded = plat::map_create();
    ASSERT_TRUE(sys_read_table_read(loaded, text));
    EXPECT_EQ(plat::map_size(loaded), 99900);
    EXPECT_EQ(plat::map_write(loaded), plat::map_write(saved));
}

TEST_F(ReadTable, TextsOfEarlierSavesStillRead) {
    const plat::Handle loaded = plat::map_create();
    // Without the "runs:" prefix the text is read as a whole map, so a key that is no event, such
    // as "note", is kept too.
    ASSERT_TRUE(sys_read_table_read(loaded, R"({"obj_story_0":1,"obj_story_1":1,"note":"x"})"));
    EXPECT_EQ(plat::map_size(loaded), 3);
    EXPECT_EQ(plat::map_get(loaded, "note"), plat::Value("x"));
}

TEST_F(ReadTable, DamagedTextsAreRefusedAndLeaveTheTableEmpty) {
    // Both ends of a range count, so 0-N holds N + 1 events, one more than read_table_max_events.
    const std::string too_many = "0-" + std::to_string(read_table_max_events);
    const std::string bad[] = {
        "runs:",
        "runs:{",
        R"(runs:{"a":""})",
        R"(runs:{"a":5})",
        R"(runs:{"a":"3,2"})",
        R"(runs:{"a":"1-3,3"})",
        R"(runs:{"a":"5-2"})",
        R"(runs:{"a":"01"})",
        R"(runs:{"a":"1,,2"})",
        R"(runs:{"a":"1-"})",
        R"(runs:{"a":"-1"})",
        R"(runs:{"a":"1 "})",
        R"(runs:{"a":"2147483648"})",
        R"(runs:{"a":")" + too_many + R"("})",
        R"(runs:{"a":"0-3000000","b":"0-3000000"})",
        "not a map",
    };
    for (const std::string& text : bad) {
        SCOPED_TRACE(text);
        // Starts with an entry to show that a refusal empties the table as well. A caller that
        // wants to keep its current table must therefore read into another one.
        const plat::Handle loaded = table_of({{"stale_1", 1}});
        EXPECT_FALSE(sys_read_table_read(loaded, text));
        EXPECT_EQ(plat::map_size(loaded), 0);
        plat::map_destroy(loaded);
    }
}

}  // namespace
