/*
 * Checks the handle-based grids, maps, lists and queues, together with the values they hold and
 * the random generator that shuffles lists. Containers live in shared state behind numeric
 * handles, so a test that needs a known starting point calls containers_reset first, and the
 * others work only with handles they created. Most tests build a container, edit it through its
 * handle and read it back cell by cell or as text. Misuse, such as a stale handle, an index
 * outside the container or a broken text, is expected to give a neutral answer and not to fail.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "platform/containers.h"

using namespace plat;
using namespace std::string_literals;

namespace {

// Fills a grid from rows of values.
Handle make_grid(const std::vector<std::vector<Value>>& rows) {
    // The width comes from the first row, so every row must be at least that long, or rows[y][x]
    // would read past its end. No rows at all gives a 0 by 0 grid.
    int h = static_cast<int>(rows.size());
    int w = h ? static_cast<int>(rows[0].size()) : 0;
    Handle g = grid_create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) grid_set(g, x, y, rows[y][x]);
    return g;
}

// Reads one column from top to bottom, which lets a test compare the row order after a sort with a
// single vector.
std::vector<Value> column(Handle g, int x) {
    std::vector<Value> out;
    for (int y = 0; y < grid_height(g); ++y) out.push_back(grid_get(g, x, y));
    return out;
}

}  // namespace

TEST(Handles, DestroyedHandleStaysStaleAcrossManyCreates) {
    Handle g = grid_create(2, 2);
    Handle m = map_create();
    Handle l = list_create();
    Handle q = queue_create();
    grid_destroy(g);
    map_destroy(m);
    list_destroy(l);
    queue_destroy(q);
    // Creating many containers of each kind right after the destroys would expose a scheme that
    // hands freed slots out again under the same number.
    for (int i = 0; i < 500; ++i) {
        EXPECT_NE(grid_create(1, 1), g);
        EXPECT_NE(map_create(), m);
        EXPECT_NE(list_create(), l);
        EXPECT_NE(queue_create(), q);
    }
    EXPECT_FALSE(grid_exists(g));
    EXPECT_FALSE(map_exists(m));
    EXPECT_FALSE(list_exists(l));
    EXPECT_FALSE(queue_exists(q));

    // Calls on stale handles are harmless and answer neutral values.
    grid_set(g, 0, 0, 5);
    EXPECT_TRUE(grid_get(g, 0, 0).is_undefined());
    map_set(m, "a", 1);
    EXPECT_TRUE(map_get(m, "a").is_undefined());
    list_add(l, 1);
    EXPECT_EQ(list_size(l), 0);
    queue_enqueue(q, 1);
    EXPECT_TRUE(queue_dequeue(q).is_undefined());

    // A reset keeps handles unique too.
    Handle before = map_create();
    containers_reset();
    EXPECT_FALSE(map_exists(before));
    // The new handle must be greater and not merely different: numbering carries on through a
    // reset, so a handle kept from before it cannot come to name a new map.
    EXPECT_GT(map_create(), before);
    EXPECT_EQ(container_counts().maps, 1);
    EXPECT_FALSE(grid_exists(-1));
}

TEST(Grid, ResizeKeepsCellsThatStillFit) {
    Handle g = make_grid({{1, 2, 3}, {4, 5, 6}});
    // The grid goes from 3 wide and 2 high to 2 wide and 3 high. Cells keep their coordinates, not
    // their position in a flat array: 4 stays at (0, 1), the column of 3 and 6 is dropped, and the
    // new row holds 0.
    grid_resize(g, 2, 3);
    EXPECT_EQ(grid_get(g, 0, 0), Value(1));
    EXPECT_EQ(grid_get(g, 1, 0), Value(2));
    EXPECT_EQ(grid_get(g, 0, 1), Value(4));
    EXPECT_EQ(grid_get(g, 1, 1), Value(5));
    EXPECT_EQ(grid_get(g, 0, 2), Value(0));
    EXPECT_TRUE(grid_get(g, 2, 0).is_undefined());
    // Growing and shrinking at once: the width goes from 2 to 4 while the height drops from 3 to
    // 1. The 3 that first stood at (2, 0) was lost in the earlier resize and does not return.
    grid_resize(g, 4, 1);
    EXPECT_EQ(grid_get(g, 1, 0), Value(2));
    EXPECT_EQ(grid_get(g, 3, 0), Value(0));
    EXPECT_EQ(grid_height(g), 1);
}

TEST(Grid, RegionCopyWithinOneGridHandlesOverlap) {
    // Shift a 3x1 strip one cell right inside the same grid: a naive forward copy would
    // smear the first value along the row.
    Handle g = make_grid({{1, 2, 3, 0}});
    // The source rectangle is given by two inclusive corners, followed by the destination corner.
    // Cells 0 to 2 land on 1 to 3, so 1 2 3 0 becomes 1 1 2 3; the smeared result would be 1 1 1
    // 1.
    grid_set_grid_region(g, g, 0, 0, 2, 0, 1, 0);
    EXPECT_EQ(column(g, 0)[0], Value(1));
    std::vector<Value> row;
    for (int x = 0; x < 4; ++x) row.push_back(grid_get(g, x, 0));
    EXPECT_EQ(row, (std::vector<Value>{1, 1, 2, 3}));

    // Shift left and up, clipped at the destination's edge.
    Handle h = make_grid({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    // The far corner (5, 5) lies outside the 3 by 3 grid, so only the cells from (1, 1) to (2, 2)
    // move. The cell at (2, 2) is read but not written, and keeps its 9.
    grid_set_grid_region(h, h, 1, 1, 5, 5, 0, 0);
    EXPECT_EQ(grid_get(h, 0, 0), Value(5));
    EXPECT_EQ(grid_get(h, 1, 0), Value(6));
    EXPECT_EQ(grid_get(h, 0, 1), Value(8));
    EXPECT_EQ(grid_get(h, 1, 1), Value(9));
    EXPECT_EQ(grid_get(h, 2, 2), Value(9));
}

TEST(Grid, SortIsStableInBothDirections) {
    // Column 0 is the key, column 1 tags the original order.
    Handle g = make_grid({{2, "a"}, {1, "b"}, {2, "c"}, {"t", "d"}, {1, "e"}, {2, "f"}});
    // Numbers come before texts when ascending: the 1s (b, e), then the 2s (a, c, f), then the
    // text key (d), each group in its original order.
    grid_sort(g, 0, true);
    EXPECT_EQ(column(g, 1), (std::vector<Value>{"b", "e", "a", "c", "f", "d"}));
    // Descending is not the ascending result reversed. The groups swap places but ties keep the
    // order they had, so the 2s remain a, c, f and not f, c, a.
    grid_sort(g, 0, false);
    EXPECT_EQ(column(g, 1), (std::vector<Value>{"d", "a", "c", "f", "b", "e"}));
    // A sort by a missing column leaves the rows alone.
    grid_sort(g, 7, true);
    EXPECT_EQ(column(g, 1), (std::vector<Value>{"d", "a", "c", "f", "b", "e"}));

    // NaN keys sort below every number (compared as equal to all, they would leave the rows
    // in no order at all).
    Handle n = make_grid({{1, "a"}, {std::nan(""), "b"}, {0, "c"}, {std::nan(""), "d"}});
    grid_sort(n, 0, true);
    EXPECT_EQ(column(n, 1), (std::vector<Value>{"b", "d", "c", "a"}));
    // This sort starts from b, d, c, a, the order the previous one left. The two NaN rows tie with
    // each other and so stay b before d at the bottom.
    grid_sort(n, 0, false);
    EXPECT_EQ(column(n, 1), (std::vector<Value>{"a", "c", "b", "d"}));
}

TEST(Grid, RowsAlreadyInOrderStayAndOneOutOfPlaceIsSorted) {
    // Keys by row, the order the descending sort leaves (by original row), and the ascending.
    struct Case {
        const char* name;
        std::vector<Value> keys;
        // Both lists hold original row numbers in their sorted order, not the rank of each row.
        // Keys 9, 5, 1, 7 sort descending as 9, 7, 5, 1, which is rows 0, 3, 1, 2.
        std::vector<int> descending, ascending;
    };
    // The cases cover input that is already sorted, where nothing may move, and input with a
    // single row out of place at either end, where an early exit or a short insertion could go
    // wrong.
    const std::vector<Case> cases = {
        {"in order with ties", {9, 5, 5, 1}, {0, 1, 2, 3}, {3, 1, 2, 0}},
        {"all equal", {3, 3, 3}, {0, 1, 2}, {0, 1, 2}},
        {"last row appended deeper", {9, 5, 1, 7}, {0, 3, 1, 2}, {2, 1, 3, 0}},
        {"first row out of place", {0, 9, 5, 1}, {1, 2, 3, 0}, {0, 3, 2, 1}},
        {"texts above numbers", {"t", 9, "t", 1}, {0, 2, 1, 3}, {3, 1, 0, 2}},
    };
    for (const Case& c : cases)
        for (bool ascending : {false, true}) {
            // Each row is its key plus its own index, so column 1 shows after the sort where every
            // row came from, even among equal keys.
            std::vector<std::vector<Value>> rows;
            for (size_t r = 0; r < c.keys.size(); ++r)
                rows.push_back({c.keys[r], static_cast<double>(r)});
            Handle g = make_grid(rows);
            grid_sort(g, 0, ascending);
            std::vector<Value> want;
            for (int r : ascending ? c.ascending : c.descending) want.push_back(r);
            EXPECT_EQ(column(g, 1), want) << c.name << (ascending ? ", ascending" : "");
            grid_destroy(g);
        }
}

TEST(Grid, CopyAddAndFind) {
    Handle a = make_grid({{1, "x"}, {2, "y"}});
    Handle b = grid_create(5, 5);
    // The copy takes over the source's size as well as its cells: b shrinks from 5 by 5 to 2 by 2.
    grid_copy(b, a);
    EXPECT_EQ(grid_width(b), 2);
    EXPECT_EQ(grid_get(b, 1, 1), Value("y"));
    EXPECT_EQ(grid_find_row(b, 1, "y"), 1);
    EXPECT_EQ(grid_find_row(b, 0, "1"), -1);  // a text never equals a number
    // Adding a number to a number sums them, 1 + 2.5 = 3.5. In the next line the cell holds the
    // text "x", and the added number replaces it.
    grid_add(b, 0, 0, 2.5);
    grid_add(b, 1, 0, 2);
    EXPECT_EQ(grid_get(b, 0, 0), Value(3.5));
    EXPECT_EQ(grid_get(b, 1, 0), Value(2));
    // The source still reads 1 after the copy was changed, so the two grids share no cells.
    EXPECT_EQ(grid_get(a, 0, 0), Value(1));
}

TEST(Map, TextRoundTripOfAwkwardKeysAndValues) {
    // The length is given because a string built from a plain literal would stop at the zero byte
    // and hold only "a".
    const std::string nul_text("a\0b", 3);
    struct Case {
        std::string key;
        Value value;
    };
    const std::vector<Case> cases = {
        {"plain", "hello"},
        {"quote\"d", "say \"hi\" \\ back\\"},
        {"new\nline", "line 1\nline 2\r\n\ttab"},
        {"a=b", "x=y; [section] ]["},
        {"[k]", "{\"nested\":1}"},
        {"utf8 é", "日本語 ✓ ü"},
        {nul_text, nul_text},
        {"number-like text", "1.5"},
        {"number", 1.5},
        {"third", 1.0 / 3.0},
        {"big", 1e300},
        {"tiny", 5e-324},
        {"negative zero", -0.0},
        {"integer", 123456789},
        {"inf", std::numeric_limits<double>::infinity()},
        {"-inf", -std::numeric_limits<double>::infinity()},
        {"undefined", Value()},
        {"undefined-like text", "undefined"},
        {"", ""},
        {"control", "\x01\x1f\x7f"},
    };
    Handle m = map_create();
    for (auto& c : cases) map_set(m, c.key, c.value);
    // Kept out of the table because NaN is not equal to itself as a double; it is checked with
    // isnan at the end.
    map_set(m, "nan", std::nan(""));

    // A map nested as a text inside another, twice over.
    Handle outer = map_create();
    // Each nesting level has to escape the quotes and backslashes of the level inside it, so an
    // escaping mistake that one round would hide breaks the later reads.
    map_set(outer, "inner", map_write(m));
    Handle outer2 = map_create();
    map_set(outer2, "outer", map_write(outer));
    const std::string text = map_write(outer2);
    // The keys and values contain line breaks and zero bytes, but the written text must not
    // contain them raw.
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(text.find('\0'), std::string::npos);

    // The layers are read back in reverse: the outermost text first, then the text stored in it,
    // then the original map.
    Handle r2 = map_create(), r1 = map_create(), r = map_create();
    ASSERT_TRUE(map_read(r2, text));
    ASSERT_TRUE(map_read(r1, map_get(r2, "outer").text()));
    ASSERT_TRUE(map_read(r, map_get(r1, "inner").text()));
    EXPECT_EQ(map_size(r), map_size(m));
    for (auto& c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_TRUE(map_has(r, c.key));
        EXPECT_EQ(map_get(r, c.key), c.value);
        if (c.value.is_number()) {
            // -0.0 equals 0.0, so the comparison above cannot see a lost minus sign; the sign bit
            // is compared on its own.
            EXPECT_EQ(std::signbit(map_get(r, c.key).num()), std::signbit(c.value.num()));
        }
    }
    EXPECT_TRUE(std::isnan(map_get(r, "nan").num()));
}

TEST(Map, ReadRejectsBrokenTextsAndEmptiesTheMap) {
    // Covers empty and cut-off texts, a missing value or colon, a trailing comma, an open string,
    // text after the closing brace, an unknown escape, a \x escape with one digit, and a key
    // without quotes.
    const char* bad[] = {"", "{", "{\"a\":}", "{\"a\":1,}", "{\"a\" 1}", "{\"a\":\"x}",
                         "{\"a\":1}junk", "{\"a\":\"\\q\"}", "{\"a\":\"\\x4\"}", "{a:1}"};
    Handle m = map_create();
    for (const char* t : bad) {
        SCOPED_TRACE(t);
        // The map is filled again before each read, so the size of 0 proves that the failed read
        // emptied it and not that it was empty already.
        map_set(m, "old", 1);
        EXPECT_FALSE(map_read(m, t));
        EXPECT_EQ(map_size(m), 0);
    }
    EXPECT_TRUE(map_read(m, "{}"));
    EXPECT_EQ(map_size(m), 0);
}

TEST(Map, ManyAtOnceSwapAndWalkInKeyOrder) {
    containers_reset();
    const Handle m = map_create(), other = map_create();
    // Into an empty map and into one holding keys: out of order, a duplicate (the later wins).
    for (const Handle target : {m, other}) {
        // The second target already holds "b", which must be overwritten with 2, so both targets
        // end up with the same text.
        if (target == other) map_set(other, "b", "old");
        map_set_many(target, {{"c", 3}, {"a", 1}, {"b", 2}, {"a", 10}});
        EXPECT_EQ(map_write(target), R"({"a":10,"b":2,"c":3})");
    }
    std::string walked;
    map_for_each(m, [&](const std::string& k, const Value& v) { walked += k + v.to_text(); });
    EXPECT_EQ(walked, "a10b2c3");
    // The extra key gives the maps different sizes, 3 and 4, without which the swap could not be
    // seen by counting.
    map_set(other, "only", 1);
    map_swap(m, other);
    EXPECT_EQ(map_size(m), 4);
    EXPECT_EQ(map_size(other), 3);
    map_swap(m, 9999);  // no such map: nothing changes
    EXPECT_EQ(map_size(m), 4);
    map_set_many(9999, {{"x", 1}});
    containers_reset();
}

TEST(List, ShuffleIsDeterministicForASeed) {
    // Each call builds the same list, 0 to 19, with a new generator, so the seed is the only thing
    // that can change the result.
    auto shuffled = [](std::uint64_t seed) {
        Handle l = list_create();
        for (int i = 0; i < 20; ++i) list_add(l, i);
        Random rng(seed);
        list_shuffle(l, rng);
        std::vector<Value> out;
        for (int i = 0; i < list_size(l); ++i) out.push_back(list_get(l, i));
        return out;
    };
    auto a = shuffled(42), b = shuffled(42), c = shuffled(43);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    std::vector<Value> sorted = a;
    // Equal and different orders alone would not notice a lost or doubled element; once sorted,
    // the list must be 0 to 19 again.
    std::sort(sorted.begin(), sorted.end(), value_less);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(sorted[i], Value(i));  // a permutation
}

TEST(List, EditsAtTheEdges) {
    Handle l = list_create();
    list_set(l, 2, "c");  // grows with zeros
    EXPECT_EQ(list_size(l), 3);
    EXPECT_EQ(list_get(l, 0), Value(0));
    list_insert(l, 0, "first");
    list_insert(l, 99, "last");
    // Before this the list is first, 0, 0, c, last, since inserting at 99 appends. Deleting index
    // 1 removes one of the zeros, and deleting -1 changes nothing.
    list_delete(l, 1);
    list_delete(l, -1);
    std::vector<Value> got;
    for (int i = 0; i < list_size(l); ++i) got.push_back(list_get(l, i));
    EXPECT_EQ(got, (std::vector<Value>{"first", 0, "c", "last"}));
    EXPECT_EQ(list_find(l, "c"), 2);
    EXPECT_EQ(list_find(l, "0"), -1);
    EXPECT_TRUE(list_get(l, 4).is_undefined());
}

TEST(Queue, FirstInFirstOut) {
    Handle q = queue_create();
    for (Value v : {Value(1), Value("two"), Value(3)}) queue_enqueue(q, v);
    EXPECT_EQ(queue_head(q), Value(1));
    EXPECT_EQ(queue_dequeue(q), Value(1));
    // Adding after a removal checks that the new item goes behind the two still waiting and not
    // into the freed front.
    queue_enqueue(q, 4);
    EXPECT_EQ(queue_dequeue(q), Value("two"));
    EXPECT_EQ(queue_dequeue(q), Value(3));
    EXPECT_EQ(queue_dequeue(q), Value(4));
    EXPECT_TRUE(queue_empty(q));
    EXPECT_TRUE(queue_dequeue(q).is_undefined());
}

TEST(Random, RangesStayInBoundsAndSeedsRepeat) {
    // Two generators with one seed are drawn in step. Each draw from a needs a matching draw from
    // b in the same order, or the sequences drift apart and the later comparisons fail.
    Random a(7), b(7);
    bool seen_lo = false, seen_hi = false;
    for (int i = 0; i < 2000; ++i) {
        int n = a.integer(-2, 2);
        EXPECT_EQ(n, b.integer(-2, 2));
        ASSERT_GE(n, -2);
        ASSERT_LE(n, 2);
        // Both ends of the integer range are inclusive and have to turn up at least once in 2000
        // draws over five values; the real range below excludes its upper end.
        seen_lo |= n == -2;
        seen_hi |= n == 2;
        double r = a.real(1.0, 3.0);
        EXPECT_EQ(r, b.real(1.0, 3.0));
        ASSERT_GE(r, 1.0);
        ASSERT_LT(r, 3.0);
    }
    EXPECT_TRUE(seen_lo && seen_hi);
    // The full int range is valid and does not overflow.
    int wide = a.integer(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    (void)wide;
}

TEST(ValueText, NumbersAsTextAndTypedEquality) {
    // Numbers are written with at most two decimals and no trailing zeros: 1/3 gives 0.33 and
    // 0.999 rounds up to 1. A value that rounds to zero loses its sign, so -0.001 gives 0.
    const std::pair<double, const char*> cases[] = {
        {2, "2"}, {-3, "-3"}, {1.5, "1.5"}, {0.25, "0.25"}, {1.0 / 3.0, "0.33"},
        {-0.001, "0"}, {0.999, "1"}, {-0.0, "0"}, {1e15, "1000000000000000"}};
    for (auto& [n, text] : cases) EXPECT_EQ(number_to_text(n), text) << n;
    // Huge non-integral-range numbers are written whole, not cut at a buffer's end.
    for (double big : {1e300, -1.7e308}) {
        // Written out in full, 1e300 takes 301 digits. Reading the text back must give exactly the
        // same double, which a shortened text would not.
        const std::string t = number_to_text(big);
        EXPECT_EQ(std::strtod(t.c_str(), nullptr), big) << t;
    }
    EXPECT_NE(Value(1), Value("1"));
    EXPECT_NE(Value(0), Value());
    EXPECT_EQ(Value(std::size_t{3}), Value(3));
    EXPECT_EQ(Value().to_text(), "undefined");
    // Numbers used as indexes: truncated, and safe for any double.
    const std::pair<double, int> ints[] = {{2.9, 2}, {-2.9, -2}, {std::nan(""), 0}, {1e10, 2147483647},
                                           {-1e10, -2147483647 - 1}, {HUGE_VAL, 2147483647}};
    // Fractions are cut toward zero (-2.9 gives -2), NaN gives 0, and values beyond the int range
    // stop at its nearest end. A plain cast of such doubles would be undefined behaviour.
    for (auto& [n, i] : ints) EXPECT_EQ(Value(n).as_int(), i) << n;
    // A text is not parsed as a number here; it counts as 0 even when it holds digits.
    EXPECT_EQ(Value("7").as_int(), 0);
}
