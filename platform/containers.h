#pragma once
// Two-dimensional tables, string-keyed maps, lists and queues, held by number handles.
//
// Handles are numbered per kind from 1 upward, so 0 (the default of a new cell) never names a
// container, and are never reused within a run: once a handle has been destroyed, `*_exists`
// answers false for it for the rest of the run, so a stale handle kept in a cell cannot name
// somebody else's container. Every call on a handle that does not
// exist is harmless: reads answer undefined (or 0 / empty), writes do nothing.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/value.h"

namespace plat {

using Handle = int;
constexpr Handle no_handle = -1;

class Random;

// ---- Grids: width x height cells, addressed (x = column, y = row). ----
[[nodiscard]] Handle grid_create(int width, int height);  // every cell is the number 0
void grid_destroy(Handle g);
bool grid_exists(Handle g);  // also false for negative or undefined handles
int grid_width(Handle g);
int grid_height(Handle g);
// Keeps the cells that still fit; new cells are 0.
void grid_resize(Handle g, int width, int height);
// Out-of-range reads answer undefined; out-of-range writes are ignored. The reference stays
// valid until the grid is next resized, sorted, copied into, cleared or destroyed; copy the
// Value to keep it across such a call.
const Value& grid_get(Handle g, int x, int y);
void grid_set(Handle g, int x, int y, Value v);
// Adds to a number cell (a text or undefined cell becomes the number added).
void grid_add(Handle g, int x, int y, double delta);
void grid_clear(Handle g, const Value& v);  // every cell := v
// Stable sort of the rows by one column; rows with equal keys keep their order.
void grid_sort(Handle g, int column, bool ascending);
// dst becomes a copy of src (size and cells).
void grid_copy(Handle dst, Handle src);
// Copies the src cells in columns x1..x2 and rows y1..y2 (inclusive, clipped) into dst with the
// top-left one at (xpos, ypos); src and dst may be the same grid (overlap is handled).
void grid_set_grid_region(Handle dst, Handle src, int x1, int y1, int x2, int y2, int xpos,
                          int ypos);
// Index of the first row whose cell in `column` equals v, or -1.
int grid_find_row(Handle g, int column, const Value& v);
// Direct access for hot loops; nullptr when the handle does not exist. The pointer is valid
// until the grid is destroyed; its cells move when the grid is resized, sorted or copied into.
struct GridData {
    int width = 0;
    int height = 0;
    std::vector<Value> cells;  // row-major: cells[y * width + x]
    Value& at(int x, int y) { return cells[static_cast<size_t>(y) * width + x]; }
    const Value& at(int x, int y) const { return cells[static_cast<size_t>(y) * width + x]; }
};
GridData* grid_data(Handle g);

// ---- Maps: text keys to Values, iterated in key order. ----
[[nodiscard]] Handle map_create();
void map_destroy(Handle m);
bool map_exists(Handle m);
void map_set(Handle m, std::string_view key, Value v);  // adds or replaces
// Undefined when absent; the reference is valid until the entry is replaced or removed.
const Value& map_get(Handle m, std::string_view key);
bool map_has(Handle m, std::string_view key);
void map_delete(Handle m, std::string_view key);
void map_clear(Handle m);
int map_size(Handle m);
std::vector<std::string> map_keys(Handle m);  // in key order
void map_copy(Handle dst, Handle src);
// Exchanges the contents of two maps (nothing is copied); nothing happens unless both exist.
void map_swap(Handle a, Handle b);
// Calls fn with every key and value, in key order; fn must not change the map.
void map_for_each(Handle m, const std::function<void(const std::string&, const Value&)>& fn);
// Adds or replaces every entry (of equal keys the later wins): many entries at once, much
// faster than one map_set each.
void map_set_many(Handle m, std::vector<std::pair<std::string, Value>> entries);
// Text form of a map: round-trips every key and every value (numbers exactly, texts of any
// bytes, undefined), so maps can nest as texts inside maps and INI values.
std::string map_write(Handle m);
// Replaces the map's contents with the ones the text describes; false (and the map emptied)
// when the text is not a map text.
bool map_read(Handle m, std::string_view text);

// ---- Lists ----
[[nodiscard]] Handle list_create();
void list_destroy(Handle l);
bool list_exists(Handle l);
void list_add(Handle l, Value v);
int list_size(Handle l);
const Value& list_get(Handle l, int index);  // undefined out of range
void list_set(Handle l, int index, Value v);  // grows the list with 0 when index is past the end
void list_insert(Handle l, int index, Value v);
void list_delete(Handle l, int index);
void list_clear(Handle l);
int list_find(Handle l, const Value& v);  // first index or -1
// Shuffles in place with the given source, so a seeded source gives the same order every run.
void list_shuffle(Handle l, Random& rng);
void list_shuffle(Handle l);  // with the global random source

// ---- Queues (first in, first out) ----
[[nodiscard]] Handle queue_create();
void queue_destroy(Handle q);
bool queue_exists(Handle q);
void queue_enqueue(Handle q, Value v);
Value queue_dequeue(Handle q);      // undefined when empty
const Value& queue_head(Handle q);  // undefined when empty
int queue_size(Handle q);
bool queue_empty(Handle q);
void queue_clear(Handle q);

// ---- Counts for leak checks in tests ----
struct ContainerCounts {
    int grids = 0, maps = 0, lists = 0, queues = 0;
};
ContainerCounts container_counts();
// Destroys every container (a test's fresh start). Handles stay unique afterwards.
void containers_reset();

// ---- Random numbers ----
class Random {
public:
    explicit Random(std::uint64_t seed = 1) { seed_with(seed); }
    void seed_with(std::uint64_t seed);
    std::uint64_t next_u64();
    double real(double lo, double hi);  // uniform in [lo, hi)
    int integer(int lo, int hi);        // uniform in [lo, hi], inclusive
private:
    std::uint64_t s_[4]{};
};
// The process-wide source; seeded with 1 at start, re-seeded by tests and by --seed.
Random& global_random();
double random_range(double lo, double hi);
int irandom_range(int lo, int hi);

}  // namespace plat
