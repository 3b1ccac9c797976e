// Settings: languages, alignment with its backlog restyle records, clamped levels, cursors,
// the scaling view and the volume ramps.
#include <gtest/gtest.h>

#include "engine/core/engine_object.h"
#include "engine/core/log_queue.h"
#include "engine/core/settings.h"
#include "platform/audio.h"
#include "platform/draw.h"
#include "platform/runtime.h"
#include "platform/window.h"
#include "tests/support/harness.h"

namespace {

// Room object the fixture starts. Its create event runs the engine's init, and the tests then
// reach the text, label and audio tables through this instance.
struct SettingsStory : EngineObject {
    void on_create() override { tavelo_object_init(); }
};

// Each test gets its own harness and a started room. SetUp adds the room and calls the config
// registration before start(), and only then can the instance be fetched. The tests share `e` as
// the current engine instance and the "log" queue as the place where restyle records land.
class Settings : public testing::Test {
protected:
    void SetUp() override {
        h.room<SettingsStory>();
        sys_config_register_boot();
        ASSERT_TRUE(h.start());
        e = h.first<SettingsStory>();
        ASSERT_NE(e, nullptr);
    }
    // The log queue is found by name and is not a member of the fixture, so it is destroyed here;
    // records left in it could otherwise count towards the next test's staged().
    void TearDown() override {
        sys_queue_destroy("log");
        sys_config();
    }
    template <class F>
    void as_engine(F fn) {
        // Makes `e` the current instance while fn runs; the alignment and volume setters are
        // called this way.
        plat::with_instance(e, fn);
    }
    // A text or label row with an id, alignment, typed characters and a speaker.
    int add_text(plat::Handle t, const char* id, int halign, int typed) {
        // The old height is the index of the new last row, so rows are numbered from 0 in the
        // order they are added. The redraw count starts at 0, which makes a later restyle visible
        // as a change.
        const int r = plat::grid_height(t);
        plat::grid_resize(t, plat::grid_width(t), r + 1);
        plat::grid_set(t, ent_id, r, id);
        plat::grid_set(t, ent_name, r, "Mira");
        plat::grid_set(t, text_halign, r, halign);
        plat::grid_set(t, text_char_index, r, typed);
        plat::grid_set(t, text_redraw_count, r, 0);
        return r;
    }
    // A log queue that does not exist counts as zero records, so this can be asked when nothing
    // has been staged.
    int staged() { return plat::grid_exists(sys_queue_table("log"))
                              ? plat::grid_height(sys_queue_table("log")) : 0; }

    plat::test::Harness h;
    // Set once the room has started and not freed by the fixture.
    SettingsStory* e = nullptr;
};

TEST_F(Settings, LanguageTypesMapToTextOrAudio) {
    struct Case {
        double type;
        bool text, audio;  // which languages a set with this type changes
    };
    // Types 0, 2 and 6 reach only the text language and 1, 7 and 10 only the audio one. A negative
    // or fractional type changes both.
    const Case cases[] = {{0, true, false},  {6, true, false},  {2, true, false},
                          {1, false, true},  {7, false, true},  {10, false, true},
                          {-4, true, true},  {0.5, true, true}, {6.5, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Without a type both languages are set. This reset matters because a "ja" left over from
        // the previous case would hide a language that was not changed.
        tavelo_set_lang("en-US");
        tavelo_set_lang("ja", c.type);
        EXPECT_EQ(tavelo_get_lang(0), plat::Value(c.text ? "ja" : "en-US"));
        EXPECT_EQ(tavelo_get_lang(1), plat::Value(c.audio ? "ja" : "en-US"));
    }
    tavelo_set_lang("de");
    EXPECT_EQ(tavelo_get_lang(tavelo_type_label), plat::Value("de"));
    tavelo_set_lang("fr", tavelo_type_text);
    EXPECT_EQ(tavelo_get_lang(5), plat::Value("fr"));
    EXPECT_EQ(tavelo_get_lang(tavelo_type_audio), plat::Value("de"));
    // Reading is stricter than setting: a negative type sets both languages but reads back as
    // undefined.
    EXPECT_TRUE(tavelo_get_lang(-1).is_undefined());
}

TEST_F(Settings, RenderLevelAndScaleViewAreWholeNumbers) {
    struct Case {
        double in;
        int out;
    };
    // Values are rounded and held within 0 to 2: 1.4 gives 1, 1.6 gives 2, 5 gives 2 and -1 gives
    // 0.
    for (Case c : {Case{5, 2}, Case{-1, 0}, Case{1.4, 1}, Case{1.6, 2}, Case{2, 2}}) {
        tavelo_set_renderlevel(c.in);
        EXPECT_EQ(tavelo_get_renderlevel(), c.out) << c.in;
    }
    // Only the upper end is limited: 9 becomes 7, while -4 is stored as it is.
    tavelo_set_scale(9);
    EXPECT_EQ(global.display_scale_view, 7);
    tavelo_set_scale(-4);
    EXPECT_EQ(global.display_scale_view, -4);
    // The view gets its size before it is chosen, because choosing it copies that size into the
    // current, initial and previous display sizes. Here 0.8 rounds to view 1, which gives 800x600.
    plat::view(1).width = 800;
    plat::view(1).height = 600;
    tavelo_set_scale(0.8);
    EXPECT_EQ(global.display_scale_view, 1);
    EXPECT_EQ(global.display_width, 800);
    EXPECT_EQ(global.display_height_init, 600);
    EXPECT_EQ(global.display_width_previous, 800);
    // Turning the scaling view off keeps the display size.
    tavelo_set_scale(-1);
    EXPECT_EQ(global.display_width, 800);
}

TEST_F(Settings, CursorsFallBackToArrowAndHand) {
    const int spr = plat::sprite_add_solid(8, 8, colour_white, 1, "spr_cursor");
    tavelo_set_cursor(-3, -5);
    EXPECT_EQ(global.cursor_default, cursor_arrow);
    EXPECT_EQ(plat::cursor_get(), cursor_arrow);
    EXPECT_EQ(global.cursor_pointer, cursor_hand);
    tavelo_set_cursor(cursor_hidden, spr);
    EXPECT_EQ(global.cursor_default, cursor_hidden);
    EXPECT_EQ(plat::cursor_get(), cursor_hidden);
    EXPECT_EQ(global.cursor_pointer, spr);  // stored, shown only when a hover begins
    // A sprite as the default cursor takes effect at once and is read back through
    // cursor_sprite(), not cursor_get().
    tavelo_set_cursor(spr, cursor_system);
    EXPECT_EQ(global.cursor_default, spr);
    EXPECT_EQ(plat::cursor_sprite(), spr);
    EXPECT_EQ(global.cursor_pointer, cursor_system);
}

TEST_F(Settings, AlignmentRestylesAndStagesRecordsForTexts) {
    // Three different alignments and three different typed counts, so each restyled row can be
    // told apart. Setting all to 1 alters rows 0 and 2 only, and their redraw counts become their
    // typed counts, 5 and 9.
    add_text(e->ds_text, "a", 0, 5);
    add_text(e->ds_text, "b", 1, 7);
    add_text(e->ds_text, "c", 2, 9);
    as_engine([] { tavelo_set_halign(id_all, tavelo_type_text, 1); });
    EXPECT_EQ(global.tavelo_halign_text, 1);
    EXPECT_EQ(staged(), 2);  // the centred text changes nothing
    EXPECT_EQ(plat::grid_get(e->ds_text, text_redraw_count, 0), plat::Value(5));
    EXPECT_EQ(plat::grid_get(e->ds_text, text_redraw_count, 1), plat::Value(0));
    EXPECT_EQ(plat::grid_get(e->ds_text, text_redraw_count, 2), plat::Value(9));
    const plat::Handle q = sys_queue_table("log");
    EXPECT_EQ(plat::grid_get(q, record_key, 0), plat::Value(0));  // no backlog yet: -1 + 1
    // A restyle record carries no text of its own, only value_none, next to the speaker and the
    // new alignment.
    EXPECT_EQ(plat::grid_get(q, record_text, 0), plat::Value(value_none));
    EXPECT_EQ(plat::grid_get(q, record_name, 0), plat::Value("Mira"));
    // Index 1 is a queue row, not a text row: "b" staged nothing, so the second record does not
    // belong to it.
    EXPECT_EQ(plat::grid_get(q, record_halign, 1), plat::Value(1));
    // One text that already has the alignment: nothing.
    as_engine([] { tavelo_set_halign("b", tavelo_type_text, 1); });
    EXPECT_EQ(staged(), 2);
    // During an event skip it restyles but stages nothing.
    e->event_skip = 3;
    as_engine([] { tavelo_set_halign("a", tavelo_type_text, 2); });
    e->event_skip = -1;
    EXPECT_EQ(plat::grid_get(e->ds_text, text_halign, 0), plat::Value(2));
    EXPECT_EQ(staged(), 2);
}

TEST_F(Settings, AlignmentOfLabelsStagesNothing) {
    add_text(e->ds_label, "names", 0, 3);
    as_engine([] { tavelo_set_halign("names", tavelo_type_label, 2); });
    EXPECT_EQ(plat::grid_get(e->ds_label, text_halign, 0), plat::Value(2));
    EXPECT_EQ(global.tavelo_halign_label, 0);  // one label: no new default
    EXPECT_EQ(staged(), 0);
    // The default is set even with no entities of the kind.
    plat::grid_resize(e->ds_label, width_label, 0);
    // Type 12 acts on the label default and leaves the text default at 0.
    as_engine([] { tavelo_set_halign(id_all, 12, 1); });
    EXPECT_EQ(global.tavelo_halign_label, 1);
    EXPECT_EQ(global.tavelo_halign_text, 0);
}

TEST_F(Settings, VolumeRampsTheRowsOfItsKinds) {
    float tone[4410];
    // A square wave with a period of 50 samples; 4410 samples at 44100 Hz last 0.1 seconds.
    for (int i = 0; i < 4410; ++i) tone[i] = (i % 50 < 25) ? 0.2f : -0.2f;
    const int snd = plat::sound_add_samples(tone, 4410, 1, 44100, "snd_tone");
    const int music = plat::audio_play(snd, 0, true);
    const int sound = plat::audio_play(snd, 0, true);
    plat::grid_resize(e->ds_audio, width_audio, 2);
    plat::grid_set(e->ds_audio, audio_handle, 0, music);
    plat::grid_set(e->ds_audio, audio_kind, 0, audio_kind_music);
    plat::grid_set(e->ds_audio, audio_volume, 0, 0.8);
    plat::grid_set(e->ds_audio, audio_handle, 1, sound);
    plat::grid_set(e->ds_audio, audio_kind, 1, audio_kind_loop);
    plat::grid_set(e->ds_audio, audio_volume, 1, 0.8);
    // A gain that differs from the row's volume of 0.8, so the check after the music change would
    // notice if the sound row had been touched as well.
    plat::audio_set_gain(sound, 0.7);
    as_engine([] { tavelo_set_vol_music(0.5, 0); });
    EXPECT_EQ(global.tavelo_vol_music, 0.5);
    // The gain is the row's volume times the volume of its kind: 0.8 * 0.5 = 0.4 for music, and
    // below 0.8 * 0.25 = 0.2 for the sound.
    EXPECT_NEAR(plat::audio_get_gain(music), 0.4, 1e-6);
    EXPECT_NEAR(plat::audio_get_gain(sound), 0.7, 1e-6);
    as_engine([] { tavelo_set_vol_sound(0.25, 0); });
    EXPECT_NEAR(plat::audio_get_gain(sound), 0.2, 1e-6);
    // A ramp reaches its gain over the given seconds.
    as_engine([] { tavelo_set_vol_music(1, 2); });
    // The ramp goes from 0.4 to 0.8, so halfway is about 0.6, and the bounds leave 0.15 on either
    // side. The further 70 steps carry the run past the end of the ramp, where the gain must rest
    // on its target.
    h.run(60);
    const double mid = plat::audio_get_gain(music);
    EXPECT_GT(mid, 0.45);
    EXPECT_LT(mid, 0.75);
    h.run(70);
    EXPECT_NEAR(plat::audio_get_gain(music), 0.8, 1e-6);
    plat::audio_stop_all();
}

}  // namespace
