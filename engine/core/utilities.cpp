/*
 * Converts colours between hex text and a number with red in the low byte, tests parity, builds
 * filled 2-D arrays and keeps entity tables in shape. The table routines test that the table
 * exists before they touch it. Deleting and sorting renumber rows, so a row index taken before
 * either may name another row afterwards.
 */
#include "engine/core/utilities.h"

#include <cmath>

#include "engine/core/columns.h"
#include "engine/core/constants.h"

namespace {

// The bounds test lets the callers index past the end of a short text without checking its length
// themselves.
int hex_digit(const std::string& s, size_t i) {
    if (i >= s.size()) return 15;
    const char c = s[i];
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 15;
}

int bgr(int r, int g, int b) { return r + g * 256 + b * 65536; }

}  // namespace

int make_color_hex_to_rgb(const plat::Value& text) {
    if (!text.is_text()) return colour_white;
    const std::string& s = text.text();
    const size_t start = s.find('#') != std::string::npos ? 1 : 0;
    // The length includes the "#", so "#12345" has 6 characters and takes the long form, where its
    // missing last digit makes the blue pair 5F.
    if (s.size() < 6) {
        const int r = hex_digit(s, start), g = hex_digit(s, start + 1), b = hex_digit(s, start + 2);
        // One short digit d stands for the pair dd, which is d * 17: "F80" gives 255, 136 and 0.
        return bgr(r * 17, g * 17, b * 17);
    }
    auto pair = [&](size_t i) { return hex_digit(s, i) * 16 + hex_digit(s, i + 1); };
    return bgr(pair(start), pair(start + 2), pair(start + 4));
}

std::string make_color_rgb_to_hex(const plat::Value& colour) {
    if (!colour.is_number()) return "#FFFFFF";
    static const char* digits = "0123456789ABCDEF";
    const long long c = colour.as_int();
    // Red is the low byte but comes first in the text, so the bytes are taken from low to high:
    // 255 gives "#FF0000".
    const int bytes[3] = {static_cast<int>(c & 255), static_cast<int>((c >> 8) & 255),
                          static_cast<int>((c >> 16) & 255)};
    std::string out = "#";
    for (int b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

plat::Value is_even(const plat::Value& v) {
    if (!v.is_number()) return {};
    return std::fmod(v.num(), 2.0) == 0 ? 1 : 0;
}

plat::Value is_odd(const plat::Value& v) {
    if (!v.is_number()) return {};
    // fmod keeps the sign of its first operand, so the test is against 0 and not 1: -3 leaves -1
    // and still counts as odd.
    return std::fmod(v.num(), 2.0) != 0 ? 1 : 0;
}

std::vector<std::vector<plat::Value>> array_create_2d(int width, int height,
                                                      const plat::Value& fill) {
    if (width < 1 || height < 1) return {{plat::Value(0)}};
    return std::vector<std::vector<plat::Value>>(
        static_cast<size_t>(width), std::vector<plat::Value>(static_cast<size_t>(height), fill));
}

plat::Handle sys_grid_delete(plat::Handle table, int row) {
    if (!plat::grid_exists(table)) return table;
    const int w = plat::grid_width(table);
    const int h = plat::grid_height(table);
    if (h >= 2) {
        if (row < 0 || row >= h) return table;
        // The rows after the deleted one move up by one before the table is cut: deleting row 1 of
        // 4 copies rows 2 and 3 to 1 and 2. The last row needs no copy.
        if (row < h - 1) plat::grid_set_grid_region(table, table, 0, row + 1, w - 1, h - 1, 0, row);
        plat::grid_resize(table, w, h - 1);
        return table;
    }
    // The handle changes on this path, so a caller that kept the old one would hold a destroyed
    // table.
    plat::grid_destroy(table);
    return plat::grid_create(w, 0);
}

plat::Value sys_grid_last(plat::Handle table) {
    if (!plat::grid_exists(table) || plat::grid_height(table) < 1) return {};
    return plat::grid_height(table) - 1;
}

int sys_grid_append(plat::Handle table) {
    if (!plat::grid_exists(table)) return -1;
    const int h = plat::grid_height(table);
    plat::grid_resize(table, plat::grid_width(table), h + 1);
    return h;
}

void sys_grid_sort_depth(plat::Handle table) {
    if (plat::grid_exists(table) && plat::grid_height(table) > 1)
        plat::grid_sort(table, ent_z, false);
}
