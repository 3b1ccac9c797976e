// Fuzz target of the inline markup and the text layout: any text (tags, escapes, line breaks,
// broken UTF-8) is scanned and laid out into a text row without fault, on a headless runtime
// with a monospace font and a larger one the markup can switch to.
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/columns.h"
#include "engine/core/config.h"
#include "engine/text/layout.h"
#include "engine/text/markup.h"
#include "platform/containers.h"
#include "platform/draw.h"
#include "platform/runtime.h"
#include "tests/fuzz/fuzz_target.h"
#include "tests/support/harness.h"
#include "tests/text/text_fixture.h"

namespace {

using text_test::TextFixture;
using text_test::TextStory;

plat::test::Harness* harness = nullptr;
TextStory* story = nullptr;
int row = -1;

// The markup scanners on their own: tags lie inside the text, and the value readers take
// any tag value.
void scan(std::string_view text) {
    const std::u32string s = markup_decode(text);
    FUZZ_CHECK(markup_decode(markup_encode(s)) == s);
    for (size_t i = 0; i < s.size(); ++i) {
        MarkupTag tag;
        if (!markup_tag_at(s, i, tag)) continue;
        FUZZ_CHECK(tag.close > i && tag.close < s.size());
        markup_event(tag.value);
        markup_colours(tag.value);
        markup_colour(tag.value);
        double n = 0;
        markup_number(tag.value, n);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("SDL_NO_SIGNAL_HANDLERS", "1", 0);
    setenv("TAVELO_TEST", "1", 0);
    harness = new plat::test::Harness();
    harness->room<TextStory>();
    sys_config_register_boot();
    FUZZ_CHECK(harness->start());
    story = harness->first<TextStory>();
    FUZZ_CHECK(story != nullptr);
    const int mono = TextFixture::font_named("fz_mono", 16);
    FUZZ_CHECK(mono > 0 && TextFixture::font_named("fz_big", 40) > 0);
    plat::draw_set_font(mono);
    row = TextFixture::new_row(story->ds_text, mono);
    return 0;
}

// The first byte picks the wrap width; the rest is the text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const double wrap = 16.0 * (1 + data[0] % 64);
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    scan(text);

    const plat::Handle t = story->ds_text;
    const int old = plat::grid_get(t, text_surf, row).as_int();
    if (plat::surface_exists(old)) plat::surface_free(old);
    int surf = -1;
    plat::with_instance(story, [&] {
        surf = sys_text_init(t, row, text, "fuzz", wrap, style_keep, style_keep, style_keep,
                             style_keep, style_keep, style_keep, style_keep);
    });
    FUZZ_CHECK(plat::surface_exists(surf));
    FUZZ_CHECK(plat::grid_get(t, text_surf, row).as_int() == surf);
    const int widths = plat::grid_get(t, text_line_widths, row).as_int();
    FUZZ_CHECK(plat::list_exists(widths) && plat::list_size(widths) >= 1);
    for (int i = 0; i < plat::list_size(widths); ++i) {
        const double w = plat::list_get(widths, i).num();
        FUZZ_CHECK(std::isfinite(w) && w >= 0);
    }
    return 0;
}

std::vector<std::string> fuzz_dictionary() {
    return {"[", "]", "^[", "\\n", " ", "word ", "Amarel||", "||", "[font=fz_big]",
            "[font=fz_mono]", "[/font]", "[font=global.none]", "[font=]", "[color=#f00]",
            "[color=#f00,#0f0,#00f,#fff]", "[/color]", "[shadow=#000]", "[outline=#fff]",
            "[speed=5]", "[speed=-1]", "[pause=0.5]", "[pause]", "[event=ev_user0]",
            "[event=ev_user,3]", "[link=ev_user,1]", "[/link]", "[event=7,99999999999]",
            "\xC3\xA9", "\xE6\x97\xA5", "\xF0\x9F\x99\x82", "\xFF", "\t"};
}

void fuzz_finish() {
    delete harness;
    harness = nullptr;
}
