// Entity operations on scenes, driven as a story frame by frame (0.25 s frames), each action in
// its own event so that the step in which an event is left shows when its action completed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/motion/ease.h"
#include "engine/motion/keyframes/animations.h"
#include "engine/motion/transition.h"
#include "engine/entity/entity_ops.h"
#include "engine/tavelo.h"
#include "platform/draw.h"
#include "tests/core/story_fixture.h"

namespace {

using plat::Value;

// Fixture whose play runs the whole story before the checks, so the checks see the state after the
// last step. An event's lambda runs again in each step while its event is current; work that must
// happen once needs its own guard inside the lambda.
class SceneOps : public StoryTest {
protected:
    // Runs the events given (each a list of calls), then a long wait, recording the event
    // current at the end of every step.
    void play(std::vector<std::function<void()>> events, int steps) {
        Story::script = [this, events] {
            for (const auto& ev : events)
                if (tavelo_event()) ev();
            // Without this wait there would be no later event for event_current to move to, and
            // left_at could not show that the last tested event was left.
            if (tavelo_event()) story::wait(1000);
        };
        e = start();
        ASSERT_NE(e, nullptr);
        for (int i = 0; i < steps; ++i) {
            run_to(story::step + 1);
            event_after.push_back(e->event_current);
        }
    }
    double cell(const std::string& id, int col) {
        const int r = plat::grid_find_row(e->ds_scene, ent_id, Value(id));
        // The value -999 is expected by no test here, so an equality check on a missing scene
        // fails instead of matching by accident.
        return r < 0 ? -999 : plat::grid_get(e->ds_scene, col, r).num();
    }
    void set(const std::string& id, int col, const Value& v) {
        // There is no check for a missing row as in cell, so the id must already be in the table.
        plat::grid_set(e->ds_scene, col, plat::grid_find_row(e->ds_scene, ent_id, Value(id)), v);
    }
    // The step (1-based) at whose end the event with the index had been left.
    int left_at(int event) const {
        // A result of -1 means that the event was still current, or not yet reached, when the
        // recorded steps ran out.
        for (size_t i = 0; i < event_after.size(); ++i)
            if (event_after[i] > event) return static_cast<int>(i) + 1;
        return -1;
    }
    static int sprite(int w, int h) { return plat::sprite_add_solid(w, h, colour_white, 1); }

    Story* e = nullptr;
    std::vector<int> event_after;
};

TEST_F(SceneOps, CreateWritesItsValuesSortsByDepthAndWaitsForItsTransition) {
    const int spr = sprite(40, 20);
    // The offset has to be set before the create, because "near" gives no origin of its own and
    // takes 4, 2 from the sprite.
    plat::sprite_set_offset(spr, 4, 2);
    play({[&] {
              tavelo_scene_create("near", spr, 100, 50, 5, 0, 0, value_none, 0);
              tavelo_scene_create_ext("far", spr, origin_centre, origin_end, 10, 20, 50,
                                      value_none, 1, 1, value_none, 0, 0);
          },
          [&] { tavelo_scene_create("faded", spr, 0, 0, 0, 0, 0, Value(plat::script_ref(trans_fade)), 1); }},
         6);
    // Rows stand in order of falling depth, 50, 5, 0, whatever the order of the creates.
    EXPECT_EQ(story::scenes(*e), (std::vector<std::string>{"far", "near", "faded"}));
    EXPECT_EQ(left_at(0), 1);  // no transition: at rest in the start step
    EXPECT_EQ(left_at(1), 5);  // a 1 s entrance: four steps from the one after
    struct Want { int col; double near, far; };
    // "far" asks for a centred x origin and an end y origin, which the 40x20 sprite turns into 20
    // and 20. The columns expected to be -1 hold no surface, script or shader yet, and
    // scene_redraw is 1 because nothing has been cached.
    for (Want w : std::vector<Want>{{ent_width, 40, 40}, {ent_height, 20, 20}, {ent_xorig, 4, 20},
                                    {ent_yorig, 2, 20}, {ent_x, 100, 10}, {ent_z, 5, 50},
                                    {ent_col3, colour_white, colour_white}, {ent_alpha, 1, 1},
                                    {ent_fade_surf, -1, -1}, {ent_fade_alpha, 1, 1},
                                    {ent_offset_xscale, 1, 1}, {ent_anim_script, -1, -1},
                                    {ent_def_script, -1, -1}, {ent_shader, -1, -1},
                                    {scene_layer, 0, 1}, {scene_repeat, 0, 1},
                                    {scene_redraw, 1, 1}, {scene_surf, -1, -1},
                                    {ent_anim_base_col1, 0, 0}, {ent_modify_timer, 0, 0}}) {
        EXPECT_EQ(cell("near", w.col), w.near) << "column " << w.col;
        EXPECT_EQ(cell("far", w.col), w.far) << "column " << w.col;
    }
    EXPECT_DOUBLE_EQ(cell("faded", ent_trans_alpha), 1);
}

// Each of the four events has to finish in the step it starts in, so four steps are just enough.
// The last two act on a table with no rows, which must neither hold up the event nor remove the
// grid itself.
TEST_F(SceneOps, DestroyAllWithoutTransitionEmptiesTheTableInItsStartStep) {
    const int spr = sprite(8, 8);
    play({[&] {
              tavelo_scene_create("a", spr, 0, 0, 1, 0, 0, value_none, 0);
              tavelo_scene_create("b", spr, 0, 0, 2, 0, 0, value_none, 0);
              tavelo_scene_create("c", spr, 0, 0, 3, 0, 0, value_none, 0);
          },
          [&] { tavelo_scene_destroy(id_all, value_none, 0); },
          [&] { tavelo_scene_destroy(id_all, value_none, 0); },  // on the empty table
          [&] { tavelo_scene_destroy("gone", value_none, 0); }},
         4);
    EXPECT_EQ(left_at(1), 2);
    EXPECT_EQ(left_at(2), 3);
    EXPECT_EQ(left_at(3), 4);
    EXPECT_TRUE(plat::grid_exists(e->ds_scene));
    EXPECT_EQ(plat::grid_height(e->ds_scene), 0);
}

// The destroy is called again in each step while the create beside it is still fading in. Event 1
// starts in step 2 and its 1 s fade takes steps 2 to 5; event 2 takes steps 6 to 9. The remaining
// steps up to 14 show that "b" is left standing.
TEST_F(SceneOps, ACompletedActionLeavesANewSceneOfItsIdAlone) {
    const int spr = sprite(8, 8);
    const Value fade(plat::script_ref(trans_fade));
    // Destroy and create again in one event: the finished destroy does not take the new scene;
    // after an id_all destroy a scene created in the same event stays too.
    play({[&] { tavelo_scene_create("a", spr, 0, 0, 1, 0, 0, value_none, 0); },
          [&] {
              tavelo_scene_destroy("a", value_none, 0);
              tavelo_scene_create("a", spr, 5, 0, 1, 0, 0, fade, 1);
          },
          [&] {
              tavelo_scene_destroy(id_all, value_none, 0);
              tavelo_scene_create("b", spr, 0, 0, 1, 0, 0, fade, 1);
          }},
         14);
    EXPECT_EQ(left_at(1), 5);
    EXPECT_EQ(left_at(2), 9);
    EXPECT_EQ(story::scenes(*e), (std::vector<std::string>{"b"}));
    EXPECT_EQ(cell("b", ent_trans_alpha), 1);
}

// Each 0.5 s fade takes two steps, so the events end in steps 2 and 4. A create that watched the
// older row, already at rest, would let event 1 go in step 3.
TEST_F(SceneOps, ASecondCreateOfAnIdFollowsItsOwnNewRow) {
    const int spr = sprite(8, 8);
    const Value fade(plat::script_ref(trans_fade));
    // The new row sorts after the old one (nearer): the create still waits for its own entrance.
    play({[&] { tavelo_scene_create("a", spr, 0, 0, 9, 0, 0, fade, 0.5); },
          [&] { tavelo_scene_create("a", spr, 0, 0, 1, 0, 0, fade, 0.5); }},
         6);
    EXPECT_EQ(left_at(0), 2);
    EXPECT_EQ(left_at(1), 4);
    ASSERT_EQ(plat::grid_height(e->ds_scene), 2);
    // The new row is read by its index, because a search by id could return the older row.
    EXPECT_EQ(plat::grid_get(e->ds_scene, ent_trans_alpha, 1).num(), 1);
}

TEST_F(SceneOps, DestroyReleasesTheRowsSurfacesAfterTheLeavingTransition) {
    const int spr = sprite(8, 8);
    int cache = -1, fade = -1;
    play({[&] { tavelo_scene_create("a", spr, 0, 0, 1, 0, 0, value_none, 0); },
          [&] {
              // The lambda runs in two steps, and the surfaces must be made once. They cannot be
              // made before play, since the row that is to hold them does not exist until event 0
              // has run.
              if (cache < 0) {
                  cache = plat::surface_create(8, 8);
                  fade = plat::surface_create(8, 8);
                  set("a", scene_surf, cache);
                  set("a", ent_fade_surf, fade);
              }
              tavelo_scene_destroy("a", Value(plat::script_ref(trans_fade)), 0.5);
          }},
         4);
    // The 0.5 s transition takes steps 2 and 3. Once the row is gone nothing else refers to the
    // two surfaces, so the destroy has to free both.
    EXPECT_EQ(left_at(1), 3);  // the start step advances it too
    EXPECT_FALSE(plat::surface_exists(cache));
    EXPECT_FALSE(plat::surface_exists(fade));
    EXPECT_EQ(plat::grid_height(e->ds_scene), 0);
}

TEST_F(SceneOps, InstantStyleModifyAppliesAtOnceAndWaitsOutAPause) {
    const int spr = sprite(8, 8);
    play({[&] { tavelo_scene_create("a", spr, 0, 0, 1, 0, 0, value_none, 0); },
          [&] { tavelo_scene_modify_style("a", 255, 255, 255, 255, 0.5, 0); },
          [&] {
              // The pause is set in the step in which the event starts and lifted two steps later.
              // The modify is therefore called in steps 3 and 4 without taking effect, and applies
              // in step 5.
              if (story::step == 3) global.tavelo_pause = 1;
              if (story::step == 5) global.tavelo_pause = 0;
              tavelo_scene_modify_style("a", 0, 0, 0, 0, 0.25, -2);  // below -1: still instant
          }},
         6);
    EXPECT_EQ(left_at(1), 2);
    EXPECT_EQ(left_at(2), 5);
    // The start values are those left by the previous event, 255 and 0.5, which shows that they
    // were recorded before the new style was written.
    EXPECT_EQ(cell("a", ent_start_col1), 255);  // recorded while paused
    EXPECT_EQ(cell("a", ent_start_alpha), 0.5);
    EXPECT_EQ(cell("a", ent_col1), 0);
    EXPECT_EQ(cell("a", ent_anim_base_col4), 0);
    EXPECT_EQ(cell("a", ent_alpha), 0.25);
}

// The modify lasts 2 s, eight steps from step 2 to step 9. The samples are taken after the call in
// the same run, so the last one holds the final values.
TEST_F(SceneOps, OvershootingEasesPassNumericTargetsButNeverColours) {
    const int spr = sprite(8, 8);
    std::vector<double> xs, reds, alphas;
    play({[&] { tavelo_scene_create("a", spr, 0, 0, 1, 0, 0, value_none, 0); },
          [&] {
              tavelo_scene_modify_ext("a", 100, 0, 1, 1, 1, 0, plat::make_colour_rgb(200, 0, 0),
                                      -1, colour_white, colour_white, 0.5, 2, ease_back_out);
              // With no row, cell would return -999, which would make the check on the smallest
              // alpha pass for the wrong reason.
              if (plat::grid_height(e->ds_scene) == 0) return;
              xs.push_back(cell("a", ent_x));
              reds.push_back(plat::colour_get_red(static_cast<int>(cell("a", ent_col1))));
              alphas.push_back(cell("a", ent_alpha));
          }},
         10);
    EXPECT_EQ(left_at(1), 9);
    EXPECT_GT(*std::max_element(xs.begin(), xs.end()), 100.0);
    // Alpha runs from 1 down to 0.5, so here an overshoot shows as a value below the target.
    EXPECT_LT(*std::min_element(alphas.begin(), alphas.end()), 0.5);
    // Red eases from 255 down to 200 and never below it.
    EXPECT_GE(*std::min_element(reds.begin(), reds.end()), 200);
    EXPECT_EQ(xs.back(), 100);
    EXPECT_EQ(cell("a", ent_col2), -1);  // stored as given
    // -1 mixes as white; amounts past the ends are held to them.
    EXPECT_EQ(colour_mix(0, -1, 0.5), plat::merge_colour(0, colour_white, 0.5));
    EXPECT_EQ(colour_mix(0, -1, 1.5), colour_white);
    EXPECT_EQ(colour_mix(0, -1, -0.5), 0);
}

// Depths start at 30, 20 and 10, giving a, b, c. Moving c to 40 gives c, a, b; the id_all modify
// sets 7 for all and leaves that order; the direct 99 gives b, c, a. The id_all modify also puts
// c's scale back from 2 to 1.
TEST_F(SceneOps, DepthChangesResortOnlyForOneScene) {
    const int spr = sprite(8, 8);
    play({[&] {
              tavelo_scene_create("a", spr, 0, 0, 30, 0, 0, value_none, 0);
              tavelo_scene_create("b", spr, 0, 0, 20, 0, 0, value_none, 0);
              tavelo_scene_create("c", spr, 0, 0, 10, 0, 0, value_none, 0);
          },
          [&] { tavelo_scene_modify_pos("c", 5, 6, 40, 2, 0, 0); },
          [&] { tavelo_scene_modify_ext(id_all, 0, 0, 7, 1, 1, 0, -1, -1, -1, -1, 1, 0, 0); },
          [&] { tavelo_scene_modify_direct("b", 1, 2, 99, 3, 4, 5); }},
         4);
    EXPECT_EQ(cell("c", ent_xscale), 1);
    EXPECT_EQ(cell("c", ent_z), 7);
    EXPECT_EQ(cell("a", ent_z), 7);
    // c went first at z 40; the id_all depth kept that order; the direct z moved b to the front.
    EXPECT_EQ(story::scenes(*e), (std::vector<std::string>{"b", "c", "a"}));
    EXPECT_EQ(cell("b", ent_x), 1);
    // The direct call writes the start columns as well as the current ones, so a tween that is
    // still running starts from the new values and does not jump back.
    EXPECT_EQ(cell("b", ent_start_x), 1);  // the set values start a modify still running
    EXPECT_EQ(cell("b", ent_start_rot), 5);
    EXPECT_EQ(cell("b", ent_rot), 5);
}

TEST_F(SceneOps, ARunningModifyGoesOnFromTheDirectlySetValues) {
    const int spr = sprite(8, 8);
    bool direct = false;
    play({[&] {
              tavelo_scene_create("a", spr, 0, 0, 1, 0, 0, value_none, 0);
              tavelo_scene_modify_pos("a", 100, 0, 1, 1, 0, 1, ease_linear);
              // The direct call has to come after the modify in the same run, otherwise the
              // tween's own write would cover it. The flag keeps it to a single call.
              if (story::step == 2 && !direct) {
                  direct = true;
                  tavelo_scene_modify_direct("a", -50, 0, 1, 1, 1, 0);
              }
          }},
         2);
    // Step 1: 0.25 s of 1 s toward 100; step 2: the tween runs to 0.5, then the direct call.
    EXPECT_EQ(cell("a", ent_x), -50);
    // The tween's clock keeps running through the direct call: three quarters of its 1 s have
    // passed, which gives -50 + 112.5 = 62.5.
    run_to(story::step + 1);
    // 0.75 of the way from the directly set -50 to the modify's own target.
    EXPECT_DOUBLE_EQ(cell("a", ent_x), -50 + 150 * 0.75);
    run_to(story::step + 1);
    EXPECT_EQ(cell("a", ent_x), 100);
}

TEST_F(SceneOps, ModifyPosScaleSetsBothScales) {
    const int spr = sprite(8, 8);
    play({[&] { tavelo_scene_create("a", spr, 0, 0, 30, 0, 0, value_none, 0); },
          [&] { tavelo_scene_modify_pos("a", 5, 6, 30, 2, 45, 0.5); }},
         4);
    // The 0.5 s modify starts in step 2 and ends in step 3.
    EXPECT_EQ(left_at(1), 3);
    EXPECT_EQ(cell("a", ent_xscale), 2);
    EXPECT_EQ(cell("a", ent_yscale), 2);
    EXPECT_EQ(cell("a", ent_rot), 45);
}

// The first event replaces a scene with an empty cache, the second one that has both a cache and
// an old fade source. "old" is created in event 0, which the 0.5 s replace of "new" holds until
// step 2, so the second fade starts in step 3 and has run for 0.75 s when play ends.
TEST_F(SceneOps, ReplaceCrossFadesAndReusesAKeptFadeSource) {
    const int small = sprite(8, 8), big = sprite(20, 10);
    plat::sprite_set_offset(big, 10, 5);
    int kept = -1, cache = -1;
    std::vector<double> weights;
    play({[&] {
              tavelo_scene_create("new", small, 0, 0, 1, 0, 0, value_none, 0);
              tavelo_scene_replace("new", big, 0.5, ease_linear);  // nothing cached yet
              tavelo_scene_create("old", small, 0, 0, 2, 0, 0, value_none, 0);
          },
          [&] {
              // This sets up the leftover state once, before the first replace call sees the row.
              // Doing it again would put a 3x3 surface back in the middle of the fade.
              if (kept < 0) {
                  cache = plat::surface_create(8, 8);
                  kept = plat::surface_create(3, 3);
                  set("old", scene_surf, cache);
                  set("old", ent_fade_surf, kept);  // left by a replace during an event skip
              }
              tavelo_scene_replace("old", big, 1, ease_linear);
              weights.push_back(cell("old", ent_fade_alpha));
          }},
         5);
    // With no cached image there was nothing to fade from, so no fade surface was made, but the
    // new size is in place.
    EXPECT_EQ(cell("new", ent_fade_surf), -1);
    EXPECT_EQ(cell("new", ent_width), 20);
    EXPECT_EQ(left_at(0), 2);
    EXPECT_EQ(left_at(1), -1);  // a 1 s fade begun in step 3 is still running
    EXPECT_EQ(weights, (std::vector<double>{0.25, 0.5, 0.75}));
    EXPECT_EQ(cell("old", ent_fade_surf), kept);  // reused while the fade runs
    // The kept surface goes from 3 to 8 pixels wide, the size of the old image it now holds, and
    // the cache grows to the 20 of the new sprite.
    EXPECT_EQ(plat::surface_get_width(kept), 8);
    EXPECT_EQ(plat::surface_get_width(cache), 20);
    EXPECT_EQ(cell("old", ent_xorig), 7.5);  // from 0 three quarters of the way to 10
    EXPECT_EQ(cell("old", scene_redraw), 1);
}

TEST_F(SceneOps, ReplaceEndsFreeingItsFadeSource) {
    const int small = sprite(8, 8), big = sprite(20, 10);
    int cache = -1;
    play({[&] { tavelo_scene_create("a", small, 0, 0, 1, 0, 0, value_none, 0); },
          [&] {
              if (cache < 0) {
                  cache = plat::surface_create(8, 8);
                  set("a", scene_surf, cache);
              }
              // A duration of 0 completes in the start step, so no fade source is left behind. The
              // origins come from the new 20x10 sprite: the full width is 20 and half the height
              // is 5.
              tavelo_scene_replace_ext("a", big, origin_end, origin_centre, value_none, 0, 0);
          }},
         3);
    EXPECT_EQ(left_at(1), 2);
    EXPECT_EQ(cell("a", ent_fade_surf), -1);
    EXPECT_EQ(cell("a", ent_fade_alpha), 1);
    EXPECT_EQ(cell("a", ent_xorig), 20);
    EXPECT_EQ(cell("a", ent_yorig), 5);
}

// Both fades ask for 2 s, which would take eight steps each if they ran. At the reduced level each
// event is left in its start step, and the scene ends without a shader.
TEST_F(SceneOps, ShaderFadesCompleteAtOnceWhenTheShaderCannotBeUsed) {
    const int spr = sprite(8, 8);
    play({[&] {
              global.tavelo_renderlevel = renderlevel_reduced;
              tavelo_scene_create("a", spr, 0, 0, 1, 0, 0, value_none, 0);
              tavelo_scene_create("b", spr, 0, 0, 2, 0, 0, value_none, 0);
          },
          [&] { tavelo_scene_shader_start("a", 1, 2); },
          [&] { tavelo_scene_shader_stop(id_all, 2); }},
         3);
    EXPECT_EQ(left_at(1), 2);
    EXPECT_EQ(left_at(2), 3);
    EXPECT_EQ(cell("a", ent_shader), -1);
}

TEST_F(SceneOps, AnActionWhoseSceneVanishesCompletes) {
    const int spr = sprite(8, 8);
    play({[&] { tavelo_scene_create("a", spr, 0, 0, 1, 0, 0, value_none, 0); },
          [&] {
              tavelo_scene_modify_pos("a", 100, 0, 1, 1, 0, 10);
              // The modify would need 40 steps. Taking its scene away in step 3 lets the event go
              // in that same step.
              if (story::step == 3) tavelo_scene_destroy("a", value_none, 0);
          },
          [&] {
              // Neither call finds a scene, since the table is empty by now, so event 2 ends in
              // its start step, step 4.
              tavelo_scene_anim_start("missing", value_none, 1, 1, 0);
              tavelo_scene_deform_stop(id_all);
          }},
         5);
    EXPECT_EQ(left_at(1), 3);
    EXPECT_EQ(left_at(2), 4);
}

TEST_F(SceneOps, ACreationPassedByAnEventSkipStandsAtRestWithoutItsOneShotAnimation) {
    const int spr = sprite(8, 8);
    const Value fade(plat::script_ref(trans_fade)), bob(plat::script_ref(anim_bob));
    // The script is written out here because it has to jump before its first event, which play has
    // no place for. The events count from 0: a wait, the creates, a second wait. The jump to 2
    // therefore passes over the creates.
    Story::script = [&] {
        if (story::step == 1) tavelo_goto(2);
        if (tavelo_event()) story::wait(1000);
        if (tavelo_event()) {
            tavelo_scene_create("a", spr, 0, 0, 1, 0, 0, fade, 5);
            tavelo_scene_anim_start("a", bob, 1, 0, 0);
            tavelo_scene_anim_start("a", bob, 1, 1, 0);  // a looping one starts
            tavelo_scene_create("b", spr, 0, 0, 1, 0, 0, fade, 5);
            tavelo_scene_anim_start("b", bob, 1, 0, 0);
        }
        if (tavelo_event()) story::wait(1000);
    };
    e = start();
    ASSERT_NE(e, nullptr);
    run_to(2);
    EXPECT_EQ(e->event_current, 2);
    EXPECT_EQ(cell("a", ent_trans_alpha), 1);
    // The timer stands at the full 5 s although two steps cover only 0.5 s, so the entrance was
    // finished by the skip.
    EXPECT_EQ(cell("a", ent_trans_timer), cell("a", ent_trans_duration));
    // Both scenes get a one-shot animation, and "a" gets a looping one as well. After the skip the
    // looping one is still set, while "b" is back to idle.
    EXPECT_NE(cell("a", ent_anim_script), motion_idle);
    EXPECT_EQ(cell("b", ent_anim_script), motion_idle);
}

}  // namespace
