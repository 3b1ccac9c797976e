// The engine object's clear with every kind registered: what each table's rows own is released
// once, by the release its folder registered.
#include "engine/tavelo.h"
#include "platform/audio.h"
#include "platform/draw.h"
#include "tests/core/story_fixture.h"

TEST_F(StoryTest, ClearReleasesEverythingTheTablesHoldOnce) {
    Story* s = start();
    const int snd = story::make_sound("snd_c", 30);
    // Taken after start has created the object's tables but before the rows below add 6 grids and
    // 4 lists. A full clear therefore ends below this grid count and exactly at this list count.
    const plat::ContainerCounts before = plat::container_counts();
    auto row = [](plat::Handle t) { return sys_grid_append(t); };
    std::vector<int> surfaces;
    // Keeps every handle it creates, so the loop after the clear can check each surface without
    // naming its cell.
    auto surface = [&] {
        surfaces.push_back(plat::surface_create(4, 4));
        return surfaces.back();
    };

    int r = row(s->ds_scene);
    plat::grid_set(s->ds_scene, scene_surf, r, surface());
    plat::grid_set(s->ds_scene, ent_def_points, r, plat::grid_create(4, 3));
    plat::grid_set(s->ds_scene, ent_shader_floats, r, plat::grid_create(3, 1));
    r = row(s->ds_character);
    // Ownership two levels deep: the character's cell holds a table whose own row holds a grid and
    // a surface, and all three have to go.
    const plat::Handle att = plat::grid_create(width_attachment, 1);
    plat::grid_set(att, ent_def_points, 0, plat::grid_create(4, 3));
    plat::grid_set(att, ent_def_surf, 0, surface());
    plat::grid_set(s->ds_character, char_attachments, r, att);
    plat::grid_set(s->ds_character, char_surf, r, surface());
    r = row(s->ds_text);
    plat::grid_set(s->ds_text, text_surf, r, surface());
    plat::grid_set(s->ds_text, text_links, r, plat::grid_create(10, 1));
    plat::grid_set(s->ds_text, text_line_widths, r, plat::list_create());
    r = row(s->ds_label);
    // Label rows keep their line widths in the same column as text rows, but in a table of their
    // own that needs its own release.
    plat::grid_set(s->ds_label, text_line_widths, r, plat::list_create());
    r = row(s->ds_effect);
    plat::grid_set(s->ds_effect, ent_ef_vars, r, plat::grid_create(2, 2));
    r = row(s->ds_vox);
    plat::grid_set(s->ds_vox, vox_sounds, r, plat::list_create());
    plat::grid_set(s->ds_vox, vox_old_sounds, r, plat::list_create());
    r = row(s->ds_option);
    plat::grid_set(s->ds_option, button_text_surf, r, surface());
    r = row(s->ds_audio);
    // One looping and one single play of a 30 s sound, so neither should run out before the
    // checks; the clear has to stop them.
    const int playing = plat::audio_play(snd, 0, true);
    const int fading = plat::audio_play(snd, 0, false);
    plat::grid_set(s->ds_audio, audio_handle, r, playing);
    plat::grid_set(s->ds_audio, audio_old_handle, r, fading);
    // This surface sits in a field of the object rather than in a table cell, so releasing rows
    // alone would miss it.
    s->surf_highlight = surface();

    plat::with_instance(s, [] { tavelo_object_clear(); });
    const plat::ContainerCounts after = plat::container_counts();
    // With the 6 grids added above, 19 have to be freed: before + 6 - 19 = before - 13. A
    // sub-table left behind would make the count too high.
    EXPECT_EQ(after.grids, before.grids - 13);  // the tables and every sub-table
    EXPECT_EQ(after.lists, before.lists);
    for (int surf : surfaces) EXPECT_FALSE(plat::surface_exists(surf)) << surf;
    EXPECT_EQ(s->surf_highlight, -1);
    EXPECT_FALSE(plat::audio_exists(playing));
    EXPECT_FALSE(plat::audio_exists(fading));
    EXPECT_EQ(s->ds_text, -1);
    EXPECT_EQ(s->event_current, -1);
    EXPECT_TRUE(s->alive());
    EXPECT_TRUE(s->has_variable("ds_text"));  // still counts as an engine object

    plat::with_instance(s, [s] {
        EXPECT_EQ(tavelo_event_get_label(), "");
        // The table handles are already -1 here, so this also checks that clearing copes with
        // tables that are gone.
        tavelo_object_clear(0);  // a second clear frees nothing more
    });
    EXPECT_EQ(plat::container_counts().grids, after.grids);
    EXPECT_TRUE(s->alive());
    // Only the argument 1 ends the instance; the default and 0 both left it alive.
    plat::with_instance(s, [] { tavelo_object_clear(1); });
    EXPECT_FALSE(s->alive());
}
