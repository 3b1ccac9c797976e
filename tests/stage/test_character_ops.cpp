// Entity operations of characters, driven as a story frame by frame (0.25 s frames), each action
// in its own event so that the step in which an event is left shows when its action completed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scaling.h"
#include "engine/motion/keyframes/animations.h"
#include "engine/motion/transition.h"
#include "engine/entity/entity_ops.h"
#include "engine/entity/speech.h"
#include "engine/tavelo.h"
#include "platform/draw.h"
#include "tests/core/story_fixture.h"

namespace {

using plat::Value;

// Each test hands play() a list of events, which become the script of a story and run for a fixed
// number of steps; the character table is then read directly. An event's callback runs again in
// every step until its actions complete, so one-time work inside it is guarded by the step number
// or by a value already captured. The current event is noted after each step, and left_at() turns
// those notes into the step in which an action completed. Rows are looked up by name at each read,
// since sorting by depth and renaming can move or remove them.
class CharOps : public StoryTest {
protected:
    // The script keeps its own copy of the event list, but the callbacks capture the test's locals
    // by reference, so those locals must live until play() returns. The closing wait holds the
    // story in one last event while the remaining steps run.
    void play(std::vector<std::function<void()>> events, int steps) {
        Story::script = [this, events] {
            for (const auto& ev : events)
                if (tavelo_event()) ev();
            if (tavelo_event()) story::wait(1000);
        };
        e = start();
        ASSERT_NE(e, nullptr);
        for (int i = 0; i < steps; ++i) {
            run_to(story::step + 1);
            event_after.push_back(e->event_current);
        }
    }
    int row(const std::string& name) const {
        return plat::grid_find_row(e->ds_character, ent_id, Value(name));
    }
    // A missing character reads as -999, a value no test expects, so a lost row fails the
    // comparison instead of reading outside the grid.
    double cell(const std::string& name, int col) const {
        const int r = row(name);
        return r < 0 ? -999 : plat::grid_get(e->ds_character, col, r).num();
    }
    // Entry i belongs to step i + 1: with 0, 0, 0, 1 noted, event 0 was left at step 4. Comparing
    // with greater-than also covers several events being left in one step; -1 means the event was
    // still current at the end.
    int left_at(int event) const {
        for (size_t i = 0; i < event_after.size(); ++i)
            if (event_after[i] > event) return static_cast<int>(i) + 1;
        return -1;
    }
    static int sprite(int w, int h) { return plat::sprite_add_solid(w, h, colour_white, 1); }
    // A sprite of `frames` frames of w x h.
    static int strip(int w, int h, int frames) {
        // Four bytes per pixel, all 255, with the frames side by side: five 8x8 frames make one
        // 40x8 image of 1280 bytes.
        std::vector<std::uint8_t> px(static_cast<size_t>(w * frames * h * 4), 255);
        return plat::sprite_add_from_pixels(px.data(), w * frames, h, frames, 0, 0);
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (int r = 0; r < plat::grid_height(e->ds_character); ++r)
            out.push_back(plat::grid_get(e->ds_character, ent_id, r).to_text());
        return out;
    }

    Story* e = nullptr;
    std::vector<int> event_after;
};

TEST_F(CharOps, CreatesWriteFacesCompositeAttachmentTableAndFacing) {
    const int body = sprite(40, 20);
    plat::sprite_set_offset(body, 4, 2);
    const int idle = strip(8, 8, 5);
    const int talk = sprite(8, 8);
    play({[&] {
              tavelo_char_create("ann", body, idle, talk, 100, 50, 5, 12, 6, 1, value_none, 0);
              tavelo_char_create_ext("bob", body, value_none, 999, origin_centre, origin_end, 10,
                                     20, 50, -1, -1, scale_stretch, 1, 0.5, value_none, 0, 0);
              tavelo_char_create("cid", body, idle, talk, 0, 0, 1, 0, 0, 2,
                                 Value(plat::script_ref(trans_fade)), 1);
          }},
         6);
    // Rows are sorted by falling depth, not by order of creation: bob at 50, ann at 5, cid at 1.
    EXPECT_EQ(names(), (std::vector<std::string>{"bob", "ann", "cid"}));
    EXPECT_EQ(left_at(0), 4);  // waits for cid's 1 s entrance, from its start step
    const ScaleFactors fit = scale_factors(scale_stretch, 40, 20, global.display_width,
                                           global.display_height, global.display_width_init,
                                           global.display_height_init);
    // If the stretch factor were 1, bob's mirrored scale would be -1 just like ann's, and the
    // check could not tell whether the fit was applied.
    ASSERT_NE(fit.x, 1);
    struct Want { int col; double ann, bob; };
    // Ann takes the body sprite's own offset of 4, 2 as her origin, while bob's centre and end
    // origins are worked out from the 40x20 size as 20, 20. Ann's idle strip of 5 frames gives a
    // last frame of 4; bob has no idle face and gets 0. The simple create sets a pause of 3, the
    // extended one takes its 0.5 from the call.
    for (Want w : std::vector<Want>{{ent_xorig, 4, 20}, {ent_yorig, 2, 20},
                                    {ent_offset_xscale, -1, -fit.x}, {ent_offset_yscale, 1, fit.y},
                                    {char_face_idle, double(idle), value_none},
                                    {char_face_talk, double(talk), 999},
                                    {char_face_x, 12, -1}, {char_face_y, 6, -1},
                                    {char_face_pause, 3, 0.5}, {char_face_timer, 0, 0},
                                    {char_face_frame, 0, 0}, {char_face_last, 4, 0},
                                    {char_speaker, 0, 0}, {char_talking, 0, 0}, {char_dim, 0, 0},
                                    {ent_fade_surf, -1, -1}, {ent_fade_alpha, 1, 1}}) {
        EXPECT_EQ(cell("ann", w.col), w.ann) << "column " << w.col;
        EXPECT_EQ(cell("bob", w.col), w.bob) << "column " << w.col;
    }
    EXPECT_EQ(cell("cid", ent_offset_xscale), 1);  // only flip 1 mirrors
    for (const char* n : {"ann", "bob"}) {
        const int surf = static_cast<int>(cell(n, char_surf));
        ASSERT_TRUE(plat::surface_exists(surf));
        EXPECT_EQ(plat::surface_get_width(surf), 40);
        EXPECT_EQ(plat::surface_get_height(surf), 20);
        const int att = static_cast<int>(cell(n, char_attachments));
        ASSERT_TRUE(plat::grid_exists(att));
        EXPECT_EQ(plat::grid_width(att), width_attachment);
        EXPECT_EQ(plat::grid_height(att), 0);
    }
}

TEST_F(CharOps, ReplacesTurnRelativeToTheFacingAtTheirStart) {
    const int body = sprite(40, 20);
    const int wide = sprite(80, 20);
    const ScaleFactors fit = scale_factors(scale_stretch, 80, 20, 1280, 720, 1280, 720);
    std::vector<double> turn;
    play({[&] { tavelo_char_create("a", body, value_none, value_none, 0, 0, 1, 0, 0, 0,
                                   value_none, 0); },
          [&] { tavelo_char_replace("a", body, -1, -1, -1, -1, 0, 0); },  // keeps
          [&] { tavelo_char_replace("a", body, -1, -1, -1, -1, 1, 0); },  // turns
          [&] {
              // The replace is called in each of steps 4 to 7 but must turn only once, from the
              // facing found at its start. Reading after every call gives -0.5, 0, 0.5, 1; taking
              // the current facing as a new start each time would break that line.
              tavelo_char_replace("a", body, -1, -1, -1, -1, 1, 1, 0);  // turns back, linear
              turn.push_back(cell("a", ent_offset_xscale));
          },
          [&] { tavelo_char_replace("a", body, -1, -1, -1, -1, 1, 0); },
          [&] {  // a new mode on a mirrored character keeps it mirrored
              // The character is at -1 from the event before. Flip 0 keeps that sign while the new
              // mode replaces the size of the factor, so the result is -fit.x and not fit.x.
              tavelo_char_replace_ext("a", -1, wide, -1, -1, 0, 0, -1, -1, scale_stretch, 0, 3,
                                      0, 0);
          }},
         12);
    EXPECT_EQ(left_at(1), 2);
    EXPECT_EQ(left_at(2), 3);
    // 1 s linear turn from -1 to 1: through 0 at its midpoint; the fade alpha goes along.
    EXPECT_EQ(turn, (std::vector<double>{-0.5, 0, 0.5, 1}));
    EXPECT_EQ(left_at(3), 7);
    EXPECT_EQ(cell("a", ent_offset_xscale), -fit.x);
    EXPECT_EQ(cell("a", ent_offset_yscale), fit.y);
    EXPECT_EQ(cell("a", ent_fade_alpha), 1);
    EXPECT_EQ(cell("a", ent_fade_surf), -1);  // released at the end
}

TEST_F(CharOps, ReplaceKeepsOrSetsFacesAndTakesTheCompositeAsFadeSource) {
    const int body = sprite(40, 20);
    const int big = sprite(60, 30);
    const int idle = strip(8, 8, 4);
    const int idle2 = strip(8, 8, 7);
    int fade = -1;
    double fade_w = 0;
    play({[&] { tavelo_char_create("a", body, idle, 77, 0, 0, 1, 12, 6, 0, value_none, 0); },
          [&] {
              // The face is put out of its rest state before the replace starts. This is done in
              // the start step only, since later runs of the event would overwrite what the
              // replace had set.
              if (story::step == 2) {
                  plat::grid_set(e->ds_character, char_face_frame, 0, 2.5);
                  plat::grid_set(e->ds_character, char_face_timer, 0, 1);
                  plat::grid_set(e->ds_character, char_face_pause, 0, 9);
              }
              tavelo_char_replace("a", big, -1, -1, -1, -1, 0, 1);
              // The handle is caught once, while the fade is running. Its width of 40 shows that
              // it is the composite of the old body, as the new one is 60 wide, and the handle is
              // kept to check its release later.
              if (fade < 0) {
                  fade = static_cast<int>(cell("a", ent_fade_surf));
                  fade_w = plat::surface_get_width(fade);
              }
          },
          [&] {
              // The row is looked up first because the replace below renames it, after which no
              // row is called a and the index is negative.
              if (row("a") >= 0) plat::grid_set(e->ds_character, char_face_frame, row("a"), 2);
              tavelo_char_replace_ext("a", "b", body, idle2, -1, 0, 0, 3, -1, scale_none, 0, 0.5,
                                      0, 0);
          }},
         8);
    EXPECT_EQ(fade_w, 40);
    EXPECT_FALSE(plat::surface_exists(fade));  // freed when the fade ended
    EXPECT_EQ(left_at(1), 5);
    EXPECT_EQ(left_at(2), 6);
    EXPECT_EQ(row("a"), -1);  // renamed at once
    struct Want { int col; double v; };
    // An argument of -1 keeps the old value: the talk face stays 77 and the face y stays 6, while
    // the face x becomes 3. The new idle strip has 7 frames, so its last frame is 6 and the
    // playback starts over from frame 0.
    for (Want w : std::vector<Want>{{char_face_idle, double(idle2)}, {char_face_talk, 77},
                                    {char_face_x, 3}, {char_face_y, 6}, {char_face_pause, 0.5},
                                    {char_face_frame, 0}, {char_face_timer, 0},
                                    {char_face_last, 6}, {ent_width, 40}}) {
        EXPECT_EQ(cell("b", w.col), w.v) << "column " << w.col;
    }
    EXPECT_EQ(plat::surface_get_width(static_cast<int>(cell("b", char_surf))), 40);
}

TEST_F(CharOps, SimpleReplaceKeepsThePauseAndRestartsTheIdleFace) {
    const int body = sprite(40, 20);
    const int idle = strip(8, 8, 4);
    play({[&] { tavelo_char_create("a", body, idle, 77, 0, 0, 1, 12, 6, 0, value_none, 0); },
          [&] {
              if (story::step == 2) {
                  plat::grid_set(e->ds_character, char_face_frame, 0, 2.5);
                  plat::grid_set(e->ds_character, char_face_timer, 0, 1);
                  plat::grid_set(e->ds_character, char_face_pause, 0, 9);
              }
              tavelo_char_replace("a", body, -1, -1, -1, -1, 0, 0);
          }},
         3);
    // The pause of 9 written by the test survives, since this form of replace has no argument for
    // it. Frame and timer return to 0 although the idle face is the same one as before.
    for (auto [col, v] : std::vector<std::pair<int, double>>{
             {char_face_idle, idle}, {char_face_talk, 77}, {char_face_x, 12}, {char_face_y, 6},
             {char_face_pause, 9}, {char_face_frame, 0}, {char_face_timer, 0},
             {char_face_last, 3}})
        EXPECT_EQ(cell("a", col), v) << "column " << col;
}

TEST_F(CharOps, ALostCompositeGivesNoFadeSource) {
    const int body = sprite(40, 20);
    play({[&] { tavelo_char_create("a", body, value_none, value_none, 0, 0, 1, 0, 0, 0,
                                   value_none, 0); },
          [&] {
              // The composite is freed just before the replace starts, so there is no old picture
              // to fade from. The fade surface then stays -1, but the replace still takes its full
              // second, steps 2 to 5.
              if (story::step == 2) plat::surface_free(static_cast<int>(cell("a", char_surf)));
              tavelo_char_replace("a", body, -1, -1, -1, -1, 0, 1);
              if (story::step == 2) {
                  EXPECT_EQ(cell("a", ent_fade_surf), -1);
              }
          }},
         7);
    EXPECT_EQ(left_at(1), 5);
}

TEST_F(CharOps, RenameMovesTheFlagsAndTheSpeechHookFindsTheFirstRowOnly) {
    const int body = sprite(8, 8);
    play({[&] {
              tavelo_char_create("a", body, value_none, value_none, 0, 0, 9, 0, 0, 0, value_none, 0);
              tavelo_char_create("a", body, value_none, value_none, 0, 0, 1, 0, 0, 0, value_none, 0);
              tavelo_char_create("c", body, value_none, value_none, 0, 0, 5, 0, 0, 0, value_none, 0);
          },
          [&] {
              if (story::step != 2) return;
              // The depths 9, 5 and 1 put the rows in the order a, c, a. The hook marks only the
              // first a, and the rename later in this step takes both flags along to z.
              sys_anim_speech("a", 1, 1);
              sys_anim_speech("c", 1);  // two arguments: the speaker flag stays
              sys_anim_speech("nobody", 1, 1);
              tavelo_char_replace_ext("a", "z", body, -1, -1, 0, 0, -1, -1, scale_none, 0, 3, 0,
                                      0);
          },
          [&] {
              if (story::step != 3) return;
              // The flags of the second a are 0 already, so the proof lies in row 0: had this call
              // still reached the renamed row, its speaker flag would be 0 at the end. The call
              // for z clears the talking flag alone.
              sys_anim_speech("a", 0, 0);  // now the second "a"
              sys_anim_speech("z", 0);
          }},
         4);
    auto at = [&](int r, int col) { return plat::grid_get(e->ds_character, col, r).num(); };
    EXPECT_EQ(names(), (std::vector<std::string>{"z", "c", "a"}));
    EXPECT_EQ(at(0, char_talking), 0);
    EXPECT_EQ(at(0, char_speaker), 1);  // stayed with the renamed row
    EXPECT_EQ(at(1, char_talking), 1);
    EXPECT_EQ(at(1, char_speaker), 0);
    EXPECT_EQ(at(2, char_talking), 0);
    EXPECT_EQ(at(2, char_speaker), 0);
}

TEST_F(CharOps, ASecondCreateOfANameWaitsForItsOwnEntrance) {
    const int body = sprite(8, 8);
    const Value fade(plat::script_ref(trans_fade));
    play({[&] { tavelo_char_create("a", body, value_none, value_none, 0, 0, 9, 0, 0, 0, fade, 0.5); },
          [&] { tavelo_char_create("a", body, value_none, value_none, 0, 0, 1, 0, 0, 0, fade, 0.5); }},
         6);
    EXPECT_EQ(left_at(0), 2);
    // The second entrance of 0.5 s runs in steps 3 and 4. Waiting on the first row of that name,
    // whose entrance is already over, would leave the event at step 3.
    EXPECT_EQ(left_at(1), 4);
    ASSERT_EQ(plat::grid_height(e->ds_character), 2);
    // Read by row index because a lookup by name could return the older character; the depth of 1
    // puts the new one below it, in row 1.
    EXPECT_EQ(plat::grid_get(e->ds_character, ent_trans_alpha, 1).num(), 1);
}

TEST_F(CharOps, ADestroyThatCompletedLeavesANewCharacterOfTheNameAlone) {
    const int body = sprite(8, 8);
    const Value fade(plat::script_ref(trans_fade));
    play({[&] { tavelo_char_create("a", body, value_none, value_none, 0, 0, 1, 0, 0, 0, value_none, 0); },
          [&] {
              // Both actions are called again in each of the steps 2 to 5. The destroy is done in
              // the first of them and must stay done, or it would remove the character created
              // right after it. The x of 7 identifies the new one.
              tavelo_char_destroy("a", value_none, 0);
              tavelo_char_create("a", body, value_none, value_none, 7, 0, 1, 0, 0, 0, fade, 1);
          }},
         8);
    EXPECT_EQ(left_at(1), 5);
    ASSERT_EQ(names(), (std::vector<std::string>{"a"}));
    EXPECT_EQ(cell("a", ent_x), 7);
    EXPECT_EQ(cell("a", ent_trans_alpha), 1);
}

TEST_F(CharOps, DestroyAllReleasesCompositesAndAttachmentTablesLastRowFirst) {
    const int body = sprite(8, 8);
    std::vector<int> surfs, tables, att_surfs;
    play({[&] {
              tavelo_char_create("a", body, value_none, value_none, 0, 0, 3, 0, 0, 0, value_none, 0);
              tavelo_char_create("b", body, value_none, value_none, 0, 0, 2, 0, 0, 0, value_none, 0);
          },
          [&] {
              // The handles are collected on the first run only, since the rows that hold them are
              // gone once the destroy completes. Each attachment table gets one row with a real
              // surface, so that the release has to reach into the tables before freeing them.
              if (surfs.empty()) {
                  for (int r = 0; r < 2; ++r) {
                      surfs.push_back(plat::grid_get(e->ds_character, char_surf, r).as_int());
                      const int t = plat::grid_get(e->ds_character, char_attachments, r).as_int();
                      tables.push_back(t);
                      const int ar = sys_grid_append(t);
                      const int s = plat::surface_create(4, 4);
                      att_surfs.push_back(s);
                      plat::grid_set(t, ent_def_surf, ar, s);
                      // With -1 in these two columns the row owns nothing but the surface set
                      // above.
                      plat::grid_set(t, ent_def_fade_surf, ar, -1);
                      plat::grid_set(t, ent_def_points, ar, -1);
                  }
              }
              tavelo_char_destroy(id_all, Value(plat::script_ref(trans_fade)), 0.5);
          }},
         5);
    EXPECT_EQ(left_at(1), 3);
    EXPECT_EQ(plat::grid_height(e->ds_character), 0);
    for (int s : surfs) EXPECT_FALSE(plat::surface_exists(s));
    for (int t : tables) EXPECT_FALSE(plat::grid_exists(t));
    for (int s : att_surfs) EXPECT_FALSE(plat::surface_exists(s));
}

TEST_F(CharOps, ModifiesAndWrappersActOnTheCharacterTable) {
    const int body = sprite(8, 8);
    play({[&] {
              tavelo_char_create("a", body, value_none, value_none, 0, 0, 30, 0, 0, 1, value_none, 0);
              tavelo_char_create("b", body, value_none, value_none, 0, 0, 20, 0, 0, 0, value_none, 0);
          },
          [&] { tavelo_char_modify_pos("b", 5, 6, 40, 2, 0, 0.5); },
          [&] { tavelo_char_modify_style(id_all, 255, 255, 255, 255, 0.5, 0); },
          [&] { tavelo_char_modify_direct("a", 1, 2, 99, -3, 4, 5); },
          [&] { tavelo_char_anim_start("a", Value(plat::script_ref(anim_shake)), 1, 1, 0); },
          [&] { tavelo_char_modify_pos("nobody", 0, 0, 0, 1, 0, 5); }},
         7);
    EXPECT_EQ(left_at(1), 3);
    EXPECT_EQ(left_at(5), 7);  // an unknown name completes at once
    EXPECT_EQ(names(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(cell("b", ent_xscale), 2);
    EXPECT_EQ(cell("b", ent_alpha), 0.5);
    EXPECT_EQ(cell("a", ent_col4), 255);
    EXPECT_EQ(cell("a", ent_xscale), -3);
    // The facing set at creation lives in a column of its own, so a modify to an x scale of -3
    // leaves it at -1.
    EXPECT_EQ(cell("a", ent_offset_xscale), -1);  // a modify never changes the facing
    // The event that started the animation was left in its start step, 6, and the script is still
    // set a step later: starting an animation does not hold up the story.
    EXPECT_NE(cell("a", ent_anim_script), -1);
}

}  // namespace
