// Entity operations of attachments, driven as a story frame by frame (0.25 s frames), each
// action in its own event so that the step in which an event is left shows when it completed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scaling.h"
#include "engine/motion/transition.h"
#include "engine/entity/entity_ops.h"
#include "engine/stage/renderers.h"
#include "engine/tavelo.h"
#include "platform/draw.h"
#include "tests/core/story_fixture.h"

namespace {

using plat::Value;

// Runs a list of events as a story and records how far it got. After each step play() notes the
// current event in event_after, and left_at() turns that record into the step in which an event
// ended. An event's function is called again in every step while the event is current, so its
// actions must bear being repeated, and a test can take a sample on each call.
class AttachOps : public StoryTest {
protected:
    void play(std::vector<std::function<void()>> events, int steps) {
        // The list is captured by value because the script stays set after play() has returned and
        // its parameter is gone.
        Story::script = [this, events] {
            for (const auto& ev : events)
                if (tavelo_event()) ev();
            // A long last wait keeps the story from running out of events, so leaving the last
            // tested event still shows as a higher event_current.
            if (tavelo_event()) story::wait(1000);
        };
        e = start();
        ASSERT_NE(e, nullptr);
        for (int i = 0; i < steps; ++i) {
            run_to(story::step + 1);
            event_after.push_back(e->event_current);
        }
    }
    // Each character has a grid of attachments of its own, whose handle is kept in the character's
    // row; an unknown name gives -1.
    plat::Handle table(const std::string& name) const {
        const int r = plat::grid_find_row(e->ds_character, ent_id, Value(name));
        return r < 0 ? -1 : plat::grid_get(e->ds_character, char_attachments, r).as_int();
    }
    // A missing id gives -999, since -1 is a real cell value here: it stands in ent_fade_sprite
    // when no cross-fade is running.
    double cell(const std::string& name, const std::string& id, int col) const {
        const plat::Handle t = table(name);
        const int r = plat::grid_find_row(t, ent_id, Value(id));
        return r < 0 ? -999 : plat::grid_get(t, col, r).num();
    }
    // The ids come in row order, which is the depth order under test: highest depth first, so
    // later rows are drawn further in front.
    std::vector<std::string> ids(const std::string& name) const {
        std::vector<std::string> out;
        const plat::Handle t = table(name);
        for (int r = 0; r < plat::grid_height(t); ++r)
            out.push_back(plat::grid_get(t, ent_id, r).to_text());
        return out;
    }
    // Steps count from 1, so entry i of event_after belongs to step i + 1. The answer is -1 if the
    // event was not left within the steps played.
    int left_at(int event) const {
        for (size_t i = 0; i < event_after.size(); ++i)
            if (event_after[i] > event) return static_cast<int>(i) + 1;
        return -1;
    }
    static int sprite(int w, int h) { return plat::sprite_add_solid(w, h, colour_white, 1); }
    // There is no transition and no duration, so the creation completes in the step that calls it
    // and adds no steps to the event.
    void character(const std::string& name, int body) {
        tavelo_char_create(name, body, value_none, value_none, 0, 0, 1, 0, 0, 0, value_none, 0);
    }

    Story* e = nullptr;
    std::vector<int> event_after;
};

// The stretched hat must grow from 100x100 to the body's 400x800, which is 4 across and 8 down. A
// centred origin is half the hat's width, 50, while the plain create takes the sprite's own
// offset, 7. The depths 9, 5 and -5 give the row order, whatever the order of creation.
TEST_F(AttachOps, CreatesFitToTheBodyAndSortByDepth) {
    const int body = sprite(400, 800);
    const int hat = sprite(100, 100);
    plat::sprite_set_offset(hat, 7, 9);
    play({[&] {
              character("ann", body);
              tavelo_attach_create("nobody", "x", hat, 0, 0, 0, value_none, 0);
          },
          [&] {
              tavelo_attach_create_ext("ann", "stretch", hat, origin_centre, 0, 5, 6, 5,
                                       scale_stretch, value_none, 0, 0);
              tavelo_attach_create_ext("ann", "rel", hat, 0, 0, 0, 0, -5, scale_relative,
                                       value_none, 0, 0);
              tavelo_attach_create("ann", "plain", hat, 1, 2, 9,
                                   Value(plat::script_ref(trans_fade)), 0.5);
          }},
         4);
    EXPECT_EQ(left_at(0), 1);
    // Event 1 starts in step 2, and its longest action, the 0.5 s fade, takes two frames of 0.25
    // s, so it ends in step 3.
    EXPECT_EQ(left_at(1), 3);
    EXPECT_EQ(plat::grid_height(e->ds_character), 1);  // nothing for the unknown character
    EXPECT_EQ(ids("ann"), (std::vector<std::string>{"plain", "stretch", "rel"}));
    EXPECT_EQ(cell("ann", "stretch", ent_offset_xscale), 4);
    EXPECT_EQ(cell("ann", "stretch", ent_offset_yscale), 8);
    EXPECT_EQ(cell("ann", "stretch", ent_xorig), 50);
    EXPECT_EQ(cell("ann", "rel", ent_offset_xscale), 1);
    EXPECT_EQ(cell("ann", "rel", ent_offset_yscale), 1);
    EXPECT_EQ(cell("ann", "plain", ent_xorig), 7);
    EXPECT_EQ(cell("ann", "plain", ent_fade_sprite), -1);
    EXPECT_EQ(cell("ann", "plain", ent_trans_alpha), 1);
}

TEST_F(AttachOps, ReplaceCrossFadesFromTheOldSpriteAndDestroyAllEmptiesTheTable) {
    const int body = sprite(40, 40);
    const int a = sprite(8, 8), b = sprite(10, 10);
    plat::sprite_set_offset(b, 5, 5);
    std::vector<double> fade_sprite, fade_alpha;
    play({[&] {
              character("ann", body);
              tavelo_attach_create("ann", "x", a, 0, 0, 1, value_none, 0);
              tavelo_attach_create("ann", "y", a, 0, 0, 2, value_none, 0);
          },
          [&] {
              // The replace runs in steps 2 and 3, and a sample is taken after each call. After
              // 0.25 of 0.5 s the old sprite is still held at alpha 0.5; on the second call the
              // fade is done, the old sprite is dropped to -1 and alpha is 1.
              tavelo_attach_replace("ann", "x", b, 0.5, 0);
              fade_sprite.push_back(cell("ann", "x", ent_fade_sprite));
              fade_alpha.push_back(cell("ann", "x", ent_fade_alpha));
          },
          [&] { tavelo_attach_replace("ann", "nothing", b, 1); },
          [&] { tavelo_attach_destroy("ann", id_all, Value(plat::script_ref(trans_fade)), 0.5); }},
         8);
    EXPECT_EQ(fade_sprite, (std::vector<double>{double(a), -1}));
    EXPECT_EQ(fade_alpha, (std::vector<double>{0.5, 1}));
    EXPECT_EQ(left_at(1), 3);
    EXPECT_EQ(left_at(2), 4);  // an unknown id completes at once
    // Event 3 begins in step 5, and its 0.5 s fade fills steps 5 and 6.
    EXPECT_EQ(left_at(3), 6);
    const plat::Handle t = table("ann");
    ASSERT_TRUE(plat::grid_exists(t));
    EXPECT_EQ(plat::grid_height(t), 0);
    // Destroying all attachments removes the rows but keeps the grid and its columns, so the
    // character's handle stays valid.
    EXPECT_EQ(plat::grid_width(t), width_attachment);
}

// Colours keep red in the low byte and blue in the third, so the body is red and both attachments
// are blue. The hat covers pixels 2 to 5 at depth 5, behind the body; the pin covers 10 to 13 at
// depth -5, in front of it.
TEST_F(AttachOps, DirectDepthChangeBringsAnAttachmentInFrontOfTheBody) {
    const int body = plat::sprite_add_solid(20, 20, 0x0000FF, 1);
    const int hat = plat::sprite_add_solid(4, 4, 0xFF0000, 1);
    play({[&] {
              character("ann", body);
              tavelo_attach_create("ann", "hat", hat, 2, 2, 5, value_none, 0);
              tavelo_attach_create("ann", "pin", hat, 10, 10, -5, value_none, 0);
          }},
         2);
    auto blue_at = [&](int x, int y) {
        // The character is drawn again before each reading, so a direct change shows without
        // another story step.
        plat::with_instance(e, [] { sys_layer_draw_char(0); });
        const int s = plat::grid_get(e->ds_character, char_surf, 0).as_int();
        return ((plat::surface_getpixel(s, x, y) >> 16) & 0xFF) == 255;
    };
    EXPECT_FALSE(blue_at(3, 3));
    EXPECT_TRUE(blue_at(11, 11));
    plat::with_instance(e, [] { tavelo_attach_modify_direct("ann", "hat", 2, 2, -1, 1, 1, 0); });
    // At depth -1 the hat has passed the body but not the pin at -5, so the row order stays as it
    // was.
    EXPECT_EQ(ids("ann"), (std::vector<std::string>{"hat", "pin"}));
    EXPECT_TRUE(blue_at(3, 3));
    plat::with_instance(e, [] { tavelo_attach_modify_direct("nobody", id_all, 0, 0, 0, 1, 1, 0); });
}

// Both actions of event 1 are called again in steps 2 to 5, while the 1 s fade runs. The destroy
// is finished in step 2, and its later calls must not take away the new hat of the same id; x = 3
// shows that the new one remains.
TEST_F(AttachOps, ADestroyThatCompletedLeavesANewAttachmentOfTheIdAlone) {
    const int body = sprite(20, 20);
    const int hat = sprite(4, 4);
    const Value fade(plat::script_ref(trans_fade));
    play({[&] {
              character("ann", body);
              tavelo_attach_create("ann", "hat", hat, 0, 0, 0, value_none, 0);
          },
          [&] {
              tavelo_attach_destroy("ann", "hat", value_none, 0);
              tavelo_attach_create("ann", "hat", hat, 3, 0, 0, fade, 1);
          }},
         8);
    EXPECT_EQ(left_at(1), 5);
    EXPECT_EQ(ids("ann"), (std::vector<std::string>{"hat"}));
    EXPECT_EQ(cell("ann", "hat", ent_x), 3);
}

TEST_F(AttachOps, DuplicateCharacterNamesAddressTheFirstCharactersTableOnly) {
    const int body = sprite(20, 20);
    const int hat = sprite(4, 4);
    play({[&] {
              tavelo_char_create("ann", body, value_none, value_none, 0, 0, 9, 0, 0, 0,
                                 value_none, 0);
              tavelo_char_create("ann", body, value_none, value_none, 0, 0, 1, 0, 0, 0,
                                 value_none, 0);
          },
          [&] {
              // A row only in the second character's table.
              if (story::step == 2) {
                  // The extra row is added once, in step 2, the step in which event 1 runs. It
                  // goes straight into the grid of character row 1, because a lookup by the name
                  // "ann" would reach row 0.
                  const plat::Handle t2 = plat::grid_get(e->ds_character, char_attachments, 1).as_int();
                  const int r = sys_grid_append(t2);
                  plat::grid_set(t2, ent_id, r, "second");
              }
              tavelo_attach_create("ann", "first", hat, 0, 0, 0, value_none, 0);
          },
          [&] { tavelo_attach_modify_pos("ann", "second", 50, 50, 0, 1, 0, 0); }},
         4);
    // Event 2 starts in step 3 and is left in that same step: "second" is sought in the first
    // table alone, and an id not found there leaves nothing to wait for.
    EXPECT_EQ(left_at(2), 3);
    const plat::Handle t1 = plat::grid_get(e->ds_character, char_attachments, 0).as_int();
    EXPECT_EQ(plat::grid_height(t1), 1);
    EXPECT_EQ(plat::grid_get(t1, ent_x, 0).num(), 0);  // the first one's row is untouched
}

}  // namespace
