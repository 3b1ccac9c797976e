#pragma once
// Inline markup of texts and labels: tags "[name=value]" / "[name]", the escape "^[" and the
// two-character line break backslash-n. The layout, the typewriter and the backlog all read
// this one format; positions here count code points, never bytes.
#include <array>
#include <map>
#include <string>
#include <string_view>

// A tag found in a text: its name, its value (the whole content when it has no "="), and the
// position of its closing "]".
struct MarkupTag {
    std::string name;
    std::string value;
    size_t close = 0;
};

// The code points of a UTF-8 text, and back.
std::u32string markup_decode(std::string_view text);
std::string markup_encode(std::u32string_view text);

// True when s[i] opens a tag: a "[" not directly preceded by "^".
bool markup_is_open(const std::u32string& s, size_t i);
// When s[i] opens a tag that has a "]" after it (before `limit`), fills `out` and answers true.
bool markup_tag_at(const std::u32string& s, size_t i, MarkupTag& out,
                   size_t limit = std::u32string::npos);
// True when s[i] is the caret of the escape "^[".
bool markup_is_escape(const std::u32string& s, size_t i);
// True when s[i], s[i + 1] are the line break (backslash, "n").
bool markup_is_break(const std::u32string& s, size_t i);

// The font a "font" tag names: a font asset of that name; else, when the value contains
// "global.", the font global of that name (markup_font_globals); else the running engine
// object's variable of that name. -1 when it names no existing font.
int markup_resolve_font(std::string_view value);
// Font globals that story code makes known to the "font" tag by name ("global." stripped).
std::map<std::string, int, std::less<>>& markup_font_globals();

// Corner colours (top-left, top-right, bottom-right, bottom-left) of a "color" value of one to
// four hex colours separated by commas; spaces are ignored. Extra items are ignored.
std::array<int, 4> markup_colours(std::string_view value);
// The hex colour of a "shadow" or "outline" value (spaces ignored).
int markup_colour(std::string_view value);

// An engine-object event named by an "event" or "link" value: kind, comma, number (spaces
// ignored). Kinds: ev_create 0, ev_destroy 1, ev_alarm 2, ev_step 3, ev_draw 8, anything else
// 7. `valid` is false when the number is neither a number nor a known event word.
struct MarkupEvent {
    int kind = 7;
    int number = 0;
    bool valid = false;
};
MarkupEvent markup_event(std::string_view value);
// A number value ("speed", "pause"); false when the value is not a number.
bool markup_number(std::string_view value, double& out);

// Makes the running engine object perform its own event of that kind and number.
void markup_perform_event(int kind, int number);
// How many events markup_perform_event has performed so far: a loop over rows that sees it
// change knows the tables may have changed under it.
unsigned long markup_events_performed();
