// Entity lookup and queries on a real engine object's tables.
#include <gtest/gtest.h>

#include "engine/core/engine_object.h"
#include "engine/core/queries.h"
#include "tests/support/harness.h"

namespace {

// Creating the tables in on_create gives the tests a live object whose tables they can fill row by
// row, with no story running that could change them.
struct QueryStory : EngineObject {
    void on_create() override { tavelo_object_init(); }
};

class Queries : public testing::Test {
protected:
    void SetUp() override {
        h.room<QueryStory>();
        // Both checks are fatal because each test body uses e without testing it again.
        ASSERT_TRUE(h.start());
        e = h.first<QueryStory>();
        ASSERT_NE(e, nullptr);
    }
    void TearDown() override {
        // The log button grid hangs on a global, not on the engine object, so it would outlive the
        // harness and change the button queries of the next test. Most tests never make one, hence
        // the existence check before the destroy.
        if (plat::grid_exists(global.ds_log_button)) plat::grid_destroy(global.ds_log_button);
        global.ds_log_button = -1;
        global.log_visible = 0;
    }
    // Runs fn with e as the current instance, since the queries find their tables through it, and
    // hands back what fn returned. The type of out follows the query, so the same helper serves
    // numbers and plat::Value answers.
    template <class F>
    auto as_engine(F fn) {
        decltype(fn()) out{};
        plat::with_instance(e, [&] { out = fn(); });
        return out;
    }
    // Appends a row with an id and drawn geometry (x, y, xscale = yscale, rot; 10 x 20 size).
    static int add(plat::Handle t, plat::Value id, double x = 0, double y = 0, double scale = 1,
                   double rot = 0) {
        // The old height is the index of the new row, so it must be read before the resize. The
        // cells can be set only once the row is there.
        const int r = plat::grid_height(t);
        plat::grid_resize(t, plat::grid_width(t), r + 1);
        plat::grid_set(t, ent_id, r, std::move(id));
        plat::grid_set(t, ent_drawn_width, r, 10);
        plat::grid_set(t, ent_drawn_height, r, 20);
        plat::grid_set(t, ent_drawn_x, r, x);
        plat::grid_set(t, ent_drawn_y, r, y);
        plat::grid_set(t, ent_drawn_xscale, r, scale);
        plat::grid_set(t, ent_drawn_yscale, r, scale);
        plat::grid_set(t, ent_drawn_rot, r, rot);
        return r;
    }
    // A character with an attachment table holding the given attachment rows.
    int add_char(const std::string& id, double x, double y, double scale, double rot) {
        const int r = add(e->ds_character, id, x, y, scale, rot);
        // The grid starts with no rows; add() appends them later. Its handle is stored in the
        // character's row, which is where attachments() and the queries pick it up. A character
        // made with add() alone gets no such grid.
        const plat::Handle att = plat::grid_create(width_attachment, 0);
        plat::grid_set(e->ds_character, char_attachments, r, att);
        return r;
    }
    // Only for rows made by add_char, because the cell must hold the handle of a grid.
    plat::Handle attachments(int char_row) {
        return plat::grid_get(e->ds_character, char_attachments, char_row).as_int();
    }

    plat::test::Harness h;
    // Points at an instance that belongs to the harness, so it is valid only between SetUp and the
    // end of the test.
    QueryStory* e = nullptr;
};

TEST_F(Queries, SharedIdsFindTheFirstRowInTableOrder) {
    add(e->ds_scene, "bg", 1);   // furthest back: first in table order
    add(e->ds_scene, "bg", 2);
    add(e->ds_scene, 7, 3);      // a number id never equals a text
    EXPECT_EQ(as_engine([] { return tavelo_get_index("bg", tavelo_type_scene); }), plat::Value(0));
    EXPECT_EQ(as_engine([] { return tavelo_get_x("bg", tavelo_type_scene); }), 1);
    EXPECT_EQ(as_engine([] { return tavelo_get_index("7", tavelo_type_scene); }), plat::Value());
    EXPECT_EQ(as_engine([] { return tavelo_get_index(7, tavelo_type_scene); }), plat::Value(2));
    // The structure is the handle of the table in which the id was found. An id that is in no
    // table gives an empty plat::Value, not -1.
    EXPECT_EQ(as_engine([&] { return tavelo_get_structure("bg", tavelo_type_scene); }),
              plat::Value(e->ds_scene));
    EXPECT_EQ(as_engine([] { return tavelo_get_structure("fg", tavelo_type_scene); }),
              plat::Value());
    // id_all is an ordinary id for lookups, "any" only for existence.
    EXPECT_EQ(as_engine([] { return tavelo_get_index(id_all, tavelo_type_scene); }),
              plat::Value());
    EXPECT_EQ(as_engine([] { return tavelo_exists(id_all, tavelo_type_scene); }), 1);
    EXPECT_EQ(as_engine([] { return tavelo_exists(id_all, tavelo_type_emote); }), 0);
}

TEST_F(Queries, GeometryOfPlainEntities) {
    // Width and height are the drawn size times the scale: 10 * 2 = 20 and 20 * 2 = 40. Position,
    // scale and rotation come back as stored.
    add(e->ds_scene, "bg", 100, 50, 2, 30);
    EXPECT_EQ(as_engine([] { return tavelo_get_width("bg", tavelo_type_scene); }), 20);
    EXPECT_EQ(as_engine([] { return tavelo_get_height("bg", tavelo_type_scene); }), 40);
    EXPECT_EQ(as_engine([] { return tavelo_get_y("bg", tavelo_type_scene); }), 50);
    EXPECT_EQ(as_engine([] { return tavelo_get_xscale("bg", tavelo_type_scene); }), 2);
    EXPECT_EQ(as_engine([] { return tavelo_get_rot("bg", tavelo_type_scene); }), 30);
}

TEST_F(Queries, MissingEntitiesAndUnknownTypesAnswerNeutralValues) {
    struct Case {
        // A double, so that a fractional type such as 2.5 can be passed and must be treated as
        // unknown instead of being cut to 2.
        double type;
        double scale;  // expected scale answer for a missing entity
    };
    // Known geometry types: scale 1, the rest 0. Types 10, 11, 12, 14 and unknown ones: all 0.
    const Case cases[] = {{tavelo_type_scene, 1}, {tavelo_type_attach, 1}, {tavelo_type_button, 1},
                          {tavelo_type_audio, 0}, {tavelo_type_effect, 0}, {tavelo_type_speaker, 0},
                          {15, 0},                {-1, 0},                 {2.5, 0}};
    // Only the scale depends on the type. Width, position and rotation are 0 for a missing entity
    // in every case, so they need no expected value in the table.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(as_engine([&] { return tavelo_get_xscale("none", c.type); }), c.scale);
        EXPECT_EQ(as_engine([&] { return tavelo_get_yscale("none", c.type); }), c.scale);
        EXPECT_EQ(as_engine([&] { return tavelo_get_width("none", c.type); }), 0);
        EXPECT_EQ(as_engine([&] { return tavelo_get_x("none", c.type); }), 0);
        EXPECT_EQ(as_engine([&] { return tavelo_get_rot("none", c.type); }), 0);
    }
    // An audio entry that exists still has no geometry.
    add(e->ds_audio, "music", 5, 5, 3);
    EXPECT_EQ(as_engine([] { return tavelo_get_xscale("music", tavelo_type_audio); }), 0);
    EXPECT_EQ(as_engine([] { return tavelo_exists("music", tavelo_type_audio); }), 1);
    EXPECT_EQ(as_engine([] { return tavelo_count(99); }), 0);
    EXPECT_EQ(as_engine([] { return tavelo_exists(id_all, 99); }), 0);
}

TEST_F(Queries, AttachmentsComposeWithTheirCharacter) {
    // The hat's offset (10, 0) is scaled by anna's 2 to (20, 0) and turned by her 90 degrees. With
    // y pointing down that is (0, -20), so the hat lands at (100, 30). Scales multiply, 2 * 1.5 =
    // 3, rotations add, 90 + 5 = 95, and the width is 10 * 3 = 30.
    const int anna = add_char("anna", 100, 50, 2, 90);
    const int ben = add_char("ben", 300, 0, 1, 0);
    add(attachments(anna), "hat", 10, 0, 1.5, 5);
    add(attachments(ben), "hat", 4, 6, 1, 0);
    add(attachments(ben), "scarf");
    // No character named: the first character holding the id.
    EXPECT_NEAR(as_engine([] { return tavelo_get_x("hat", tavelo_type_attach); }), 100, 1e-9);
    // Compared with a tolerance because the cosine of 90 degrees is not exactly 0 in floating
    // point.
    EXPECT_NEAR(as_engine([] { return tavelo_get_y("hat", tavelo_type_attach); }), 30, 1e-9);
    EXPECT_EQ(as_engine([] { return tavelo_get_xscale("hat", tavelo_type_attach); }), 3);
    EXPECT_EQ(as_engine([] { return tavelo_get_rot("hat", tavelo_type_attach); }), 95);
    EXPECT_EQ(as_engine([] { return tavelo_get_width("hat", tavelo_type_attach); }), 30);
    // A named character: its own attachment.
    EXPECT_EQ(as_engine([] { return tavelo_get_x("hat", tavelo_type_attach, "ben"); }), 304);
    // The index counts rows within one character's attachment table, not across all of them: scarf
    // is row 1 of ben's, after his hat. Anna has no scarf, so the search went on past her.
    EXPECT_EQ(as_engine([] { return tavelo_get_index("scarf", tavelo_type_attach); }),
              plat::Value(1));
    EXPECT_EQ(as_engine([&] { return tavelo_get_structure("hat", tavelo_type_attach, "ben"); }),
              plat::Value(attachments(ben)));
    EXPECT_EQ(as_engine([] { return tavelo_exists("scarf", tavelo_type_attach, "anna"); }), 0);
    // Counts: all characters, one character, a character without an attachment table.
    add(e->ds_character, "cat");
    // Sums over the characters: 1 for anna, 2 for ben and 0 for cat, whose missing table must not
    // stop the count.
    EXPECT_EQ(as_engine([] { return tavelo_count(tavelo_type_attach); }), 3);
    EXPECT_EQ(as_engine([] { return tavelo_count(tavelo_type_attach, "ben"); }), 2);
    EXPECT_EQ(as_engine([] { return tavelo_count(tavelo_type_attach, "cat"); }), 0);
    EXPECT_EQ(as_engine([] { return tavelo_exists(id_all, tavelo_type_attach, "anna"); }), 1);
    EXPECT_EQ(as_engine([] { return tavelo_exists(id_all, tavelo_type_attach, "cat"); }), 0);
}

TEST_F(Queries, ANamedCharacterMeansTheFirstOfThatName) {
    // Two characters share a name: queries, like the operations and the count, use the first
    // one's attachment table only, also when it holds no such attachment.
    const int first = add_char("ann", 0, 0, 1, 0);
    const int second = add_char("ann", 50, 0, 1, 0);
    add(attachments(first), "hat");
    add(attachments(second), "scarf");
    EXPECT_EQ(as_engine([] { return tavelo_exists("scarf", tavelo_type_attach, "ann"); }), 0);
    EXPECT_EQ(as_engine([] { return tavelo_get_index("scarf", tavelo_type_attach, "ann"); }),
              plat::Value());
    EXPECT_EQ(as_engine([] { return tavelo_get_index("hat", tavelo_type_attach, "ann"); }),
              plat::Value(0));
    EXPECT_EQ(as_engine([] { return tavelo_count(tavelo_type_attach, "ann"); }), 1);
    // A first one without an attachment table has none, whatever the second holds.
    const int bo = add(e->ds_character, "bo");
    // A handle of -1 says outright that there is no table. The second bo gets a real one, which
    // shows that the search by name does not move on to him.
    plat::grid_set(e->ds_character, char_attachments, bo, -1);
    const int bo2 = add_char("bo", 0, 0, 1, 0);
    add(attachments(bo2), "cap");
    EXPECT_EQ(as_engine([] { return tavelo_count(tavelo_type_attach, "bo"); }), 0);
    EXPECT_EQ(as_engine([] { return tavelo_exists("cap", tavelo_type_attach, "bo"); }), 0);
    EXPECT_EQ(as_engine([] { return tavelo_exists(id_all, tavelo_type_attach, "bo"); }), 0);
    // Without a name every character is searched.
    EXPECT_EQ(as_engine([] { return tavelo_exists("cap", tavelo_type_attach); }), 1);
}

TEST_F(Queries, LogButtonsAnswerLookupsAlwaysAndCountsOnlyWhileShown) {
    add(e->ds_button, "next", 1);
    add(e->ds_button, "menu", 2);
    EXPECT_EQ(as_engine([] { return tavelo_count(tavelo_type_button); }), 2);  // no backlog yet
    global.ds_log_button = plat::grid_create(width_log_button, 0);
    add(global.ds_log_button, "next", 50);
    // Hidden backlog: lookups and queries find the log button, count and exists the in-game ones.
    EXPECT_EQ(as_engine([] { return tavelo_get_x("next", tavelo_type_button); }), 50);
    EXPECT_EQ(as_engine([] { return tavelo_get_structure("next", tavelo_type_button); }),
              plat::Value(global.ds_log_button));
    EXPECT_EQ(as_engine([] { return tavelo_get_x("menu", tavelo_type_button); }), 2);
    EXPECT_EQ(as_engine([] { return tavelo_count(tavelo_type_button); }), 2);
    EXPECT_EQ(as_engine([] { return tavelo_exists("menu", tavelo_type_button); }), 1);
    // This flag alone moves count and exists from the in-game table to the log table: the count
    // drops from 2 to 1 and "menu" is no longer there.
    global.log_visible = 1;
    EXPECT_EQ(as_engine([] { return tavelo_count(tavelo_type_button); }), 1);
    EXPECT_EQ(as_engine([] { return tavelo_exists("menu", tavelo_type_button); }), 0);
    EXPECT_EQ(as_engine([] { return tavelo_exists("next", tavelo_type_button); }), 1);
}

TEST_F(Queries, SpeakersAreTextsMatchedByName) {
    const int a = add(e->ds_text, "txt");
    plat::grid_set(e->ds_text, ent_name, a, "Mira");
    add(e->ds_text, "caption");  // not spoken (name 0)
    // The count takes in all text rows, including the caption without a name, while exists and
    // get_index compare ent_name and ignore ent_id. That is why "txt" is not found below.
    EXPECT_EQ(as_engine([] { return tavelo_count(tavelo_type_speaker); }), 2);
    EXPECT_EQ(as_engine([] { return tavelo_exists("Mira", tavelo_type_speaker); }), 1);
    EXPECT_EQ(as_engine([] { return tavelo_exists("txt", tavelo_type_speaker); }), 0);
    EXPECT_EQ(as_engine([] { return tavelo_get_index("Mira", tavelo_type_speaker); }),
              plat::Value(0));
    // A speaker has an index but no structure and no geometry, so a caller cannot go from this
    // type to the table.
    EXPECT_EQ(as_engine([] { return tavelo_get_structure("Mira", tavelo_type_speaker); }),
              plat::Value());
    EXPECT_EQ(as_engine([] { return tavelo_get_xscale("Mira", tavelo_type_speaker); }), 0);
}

TEST_F(Queries, ClearedObjectCountsAsEmpty) {
    add(e->ds_scene, "bg");
    add_char("anna", 0, 0, 1, 0);
    // Both tables had rows before the clear, so the zeros below come from the clear and not from a
    // table that was never filled. The missing scene still answers a scale of 1, as on a live
    // object.
    plat::with_instance(e, [] { tavelo_object_clear(); });
    EXPECT_EQ(as_engine([] { return tavelo_get_index("bg", tavelo_type_scene); }), plat::Value());
    EXPECT_EQ(as_engine([] { return tavelo_count(tavelo_type_scene); }), 0);
    EXPECT_EQ(as_engine([] { return tavelo_count(tavelo_type_attach); }), 0);
    EXPECT_EQ(as_engine([] { return tavelo_exists(id_all, tavelo_type_text); }), 0);
    EXPECT_EQ(as_engine([] { return tavelo_get_yscale("bg", tavelo_type_scene); }), 1);
    // And with no engine object running at all.
    EXPECT_EQ(tavelo_count(tavelo_type_scene), 0);
    EXPECT_EQ(tavelo_get_index("bg", tavelo_type_scene), plat::Value());
}

}  // namespace
