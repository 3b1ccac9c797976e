/*
 * Reads the inline markup of texts and turns tag values into fonts, colours, numbers and engine
 * events. Positions come from decoded code points, so a text passes through markup_decode before
 * the tag, escape and break tests look at it, while tag names and values are handed back as UTF-8.
 * The value parsers work on one tag's value and keep nothing between calls. Two pieces of state
 * outlive a call: the table of font globals and the count of performed events.
 */
#include "engine/text/markup.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

#include "engine/core/engine_object.h"
#include "engine/core/utilities.h"
#include "platform/font.h"
#include "platform/runtime.h"
#include "platform/utf8.h"

std::u32string markup_decode(std::string_view text) { return plat::utf8_decode(text); }

std::string markup_encode(std::u32string_view text) { return plat::utf8_encode(text); }

// The i > 0 test keeps index 0 from looking before the string. In "^[b]" the bracket at 1 is not
// open, because a caret stands at 0.
bool markup_is_open(const std::u32string& s, size_t i) {
    return i < s.size() && s[i] == U'[' && !(i > 0 && s[i - 1] == U'^');
}

// The first "]" before the limit closes the tag, even if another "[" lies between. Only the first
// "=" splits the content, so "[a=b=c]" gives name "a" and value "b=c". On false, out keeps its old
// contents.
bool markup_tag_at(const std::u32string& s, size_t i, MarkupTag& out, size_t limit) {
    if (!markup_is_open(s, i)) return false;
    const size_t end = std::min(limit, s.size());
    for (size_t j = i + 1; j < end; ++j) {
        if (s[j] != U']') continue;
        const std::string content = markup_encode(std::u32string_view(s).substr(i + 1, j - i - 1));
        const size_t eq = content.find('=');
        if (eq == std::string::npos) {
            out.name = content;
            out.value = content;
        } else {
            out.name = content.substr(0, eq);
            out.value = content.substr(eq + 1);
        }
        out.close = j;
        return true;
    }
    return false;
}

bool markup_is_escape(const std::u32string& s, size_t i) {
    return i + 1 < s.size() && s[i] == U'^' && s[i + 1] == U'[';
}

bool markup_is_break(const std::u32string& s, size_t i) {
    return i + 1 < s.size() && s[i] == U'\\' && s[i + 1] == U'n';
}

// Built on the first call and returned by reference, so entries a caller adds are seen by later
// font lookups.
std::map<std::string, int, std::less<>>& markup_font_globals() {
    static std::map<std::string, int, std::less<>> fonts;
    return fonts;
}

int markup_resolve_font(std::string_view value) {
    int f = plat::font_find(value);
    if (f < 0) {
        const size_t g = value.find("global.");
        if (g != std::string_view::npos) {
            std::string name(value);
            name.erase(g, 7);
            auto& globals = markup_font_globals();
            auto it = globals.find(name);
            f = it == globals.end() ? -1 : it->second;
        } else if (EngineObject* e = sys_engine()) {
            const plat::Value v = e->get_variable(value);
            f = v.is_number() ? v.as_int() : -1;
        }
    }
    // Handles below 1 count as no font, whichever lookup gave them, and a stored handle must still
    // exist.
    return f >= 1 && plat::font_exists(f) ? f : -1;
}

namespace {

std::string without_spaces(std::string_view v) {
    std::string out;
    for (char c : v)
        if (c != ' ') out += c;
    return out;
}

}  // namespace

std::array<int, 4> markup_colours(std::string_view value) {
    const std::string v = without_spaces(value);
    std::array<int, 4> items{};
    int n = 0;
    size_t start = 0;
    while (n < 4) {
        const size_t comma = v.find(',', start);
        // With no comma left the count is huge and substr stops at the end of the string, taking
        // the last item whole. An empty item, as after a trailing comma, still counts towards n.
        items[n++] = make_color_hex_to_rgb(plat::Value(v.substr(start, comma - start)));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    // Two colours make a top and a bottom pair; with three, the last fills both bottom corners.
    switch (n) {
    case 1: return {items[0], items[0], items[0], items[0]};
    case 2: return {items[0], items[0], items[1], items[1]};
    case 3: return {items[0], items[1], items[2], items[2]};
    default: return items;
    }
}

int markup_colour(std::string_view value) {
    return make_color_hex_to_rgb(plat::Value(without_spaces(value)));
}

bool markup_number(std::string_view value, double& out) {
    const std::string v = without_spaces(value);
    // An empty string would pass the end test below, since strtod stops at once on the terminator.
    // That test refuses leftovers such as "12x", though out has been written by then.
    if (v.empty()) return false;
    char* end = nullptr;
    out = std::strtod(v.c_str(), &end);
    return end && *end == '\0';
}

namespace {

bool event_word(const std::string& w, int& number) {
    static const std::map<std::string, int, std::less<>> words = [] {
        std::map<std::string, int, std::less<>> m = {
            {"ev_step_normal", 0},   {"ev_step_begin", 1},    {"ev_step_end", 2},
            {"ev_outside", 0},       {"ev_boundary", 1},      {"ev_game_start", 2},
            {"ev_game_end", 3},      {"ev_room_start", 4},    {"ev_room_end", 5},
            {"ev_no_more_lives", 6}, {"ev_animation_end", 7}, {"ev_end_of_path", 8},
            {"ev_no_more_health", 9}, {"ev_close_button", 30}, {"ev_gui", 64},
            {"ev_draw_begin", 72},   {"ev_draw_end", 73},     {"ev_gui_begin", 74},
            {"ev_gui_end", 75},      {"ev_draw_pre", 76},     {"ev_draw_post", 77}};
        for (int i = 0; i < 16; ++i) m["ev_user" + std::to_string(i)] = 10 + i;
        return m;
    }();
    auto it = words.find(w);
    if (it == words.end()) return false;
    number = it->second;
    return true;
}

}  // namespace

// Without a comma the whole value is the number and the kind stays 7: "ev_user2" gives 7 and 12,
// "ev_step,ev_step_end" gives 3 and 2.
MarkupEvent markup_event(std::string_view value) {
    const std::string v = without_spaces(value);
    MarkupEvent ev;
    std::string kind, number = v;
    const size_t comma = v.find(',');
    if (comma != std::string::npos) {
        kind = v.substr(0, comma);
        number = v.substr(comma + 1);
    }
    if (kind == "ev_create") ev.kind = 0;
    else if (kind == "ev_destroy") ev.kind = 1;
    else if (kind == "ev_alarm") ev.kind = 2;
    else if (kind == "ev_step") ev.kind = 3;
    else if (kind == "ev_draw") ev.kind = 8;
    else ev.kind = 7;
    double n = 0;
    if (markup_number(number, n)) {
        // A number no event can have (beyond int, infinite, not a number) is malformed.
        ev.valid = std::isfinite(n) && n >= std::numeric_limits<int>::min() &&
                   n <= std::numeric_limits<int>::max();
        // The range is checked first because converting a double that int cannot hold is
        // undefined. A fraction is cut off, so 2.9 becomes 2.
        ev.number = ev.valid ? static_cast<int>(n) : 0;
    } else {
        ev.valid = event_word(number, ev.number);
    }
    return ev;
}

namespace {
unsigned long events_performed = 0;
}  // namespace

unsigned long markup_events_performed() { return events_performed; }

void markup_perform_event(int kind, int number) {
    EngineObject* e = sys_engine();
    if (!e) return;
    // Counted before the dispatch, so code run by the event already sees the new count, and a
    // number that matches no case below counts too.
    ++events_performed;
    using plat::EventKind;
    switch (kind) {
    case 0: plat::event_perform(e, EventKind::Create); break;
    case 1: plat::event_perform(e, EventKind::Destroy); break;
    case 2: plat::event_perform(e, EventKind::Alarm, number); break;
    case 3: plat::event_perform(e, EventKind::Step, number); break;
    case 8:
        if (number == 64 || number == 74 || number == 75)
            plat::event_perform(e, EventKind::DrawOverlay);
        else
            plat::event_perform(e, EventKind::Draw);
        break;
    default:
        // Other events: the user events and the room end have counterparts here.
        if (number >= 10 && number <= 25) plat::event_perform(e, EventKind::User, number - 10);
        else if (number == 5) plat::event_perform(e, EventKind::RoomEnd);
        break;
    }
}
