/*
 * Keeps grids, maps, lists and queues in four process-wide registries and hands out integer
 * handles to them. A call looks its handle up first and then works on the data found, or falls
 * back to undefined, 0, -1, an empty result or no action when nothing is there. Maps can also be
 * turned into one line of text and back, by a writer and a reader that must agree on the escapes.
 * The last part is a seeded random generator, whose process-wide instance also drives the plain
 * list shuffle. Registries and generator are shared without a lock, so callers must not use them
 * from several threads at once.
 */
#include "platform/containers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <numeric>

namespace plat {
namespace {

// Getters that return a reference need something to refer to when there is no such item; this one
// shared Value lasts for the whole run.
const Value& undefined_value() {
    static const Value v;
    return v;
}

// One registry per kind: slot i holds handle i. Slot 0 is never filled, so a cell or variable
// left at its default 0 never names a live container. A destroyed slot stays empty for the
// rest of the run, so handles are never handed out twice. Items live behind unique_ptr so that a
// reference into one stays valid while others are created.
template <class T>
class Registry {
public:
    // Appends and never looks for a free slot, which is what keeps handles unique. Slot 0 exists
    // from the start, so the first handle is 1.
    Handle create() {
        slots_.push_back(std::make_unique<T>());
        ++live_;
        return static_cast<Handle>(slots_.size() - 1);
    }
    // The one place where handles are checked: negative, too large, 0 and destroyed ones all give
    // nullptr, and the functions below rely on that.
    T* get(Handle h) {
        if (h < 0 || static_cast<size_t>(h) >= slots_.size()) return nullptr;
        return slots_[static_cast<size_t>(h)].get();
    }
    // The check makes a second destroy of the same handle do nothing and keeps live_ from being
    // counted down twice.
    void destroy(Handle h) {
        if (get(h)) {
            slots_[static_cast<size_t>(h)].reset();
            --live_;
        }
    }
    // Empties the slots but keeps their number: after handles 1 to 3 and a reset, the next create
    // gives 4. Shrinking slots_ here would hand old handles out again.
    void reset() {
        for (auto& s : slots_) s.reset();
        live_ = 0;
    }
    int live() const { return live_; }

private:
    // Starts with one empty slot, the reserved handle 0.
    std::vector<std::unique_ptr<T>> slots_ = std::vector<std::unique_ptr<T>>(1);
    int live_ = 0;
};

using MapData = std::map<std::string, Value, std::less<>>;
using ListData = std::vector<Value>;
using QueueData = std::deque<Value>;

// A static inside a function is built on first use, so containers can be created from other files'
// static initialisers too. The three registries below work the same way.
Registry<GridData>& grids() {
    static Registry<GridData> r;
    return r;
}
Registry<MapData>& maps() {
    static Registry<MapData> r;
    return r;
}
Registry<ListData>& lists() {
    static Registry<ListData> r;
    return r;
}
Registry<QueueData>& queues() {
    static Registry<QueueData> r;
    return r;
}

bool in_grid(const GridData& g, int x, int y) {
    return x >= 0 && y >= 0 && x < g.width && y < g.height;
}

}  // namespace

// ---------------------------------------------------------------- grids

Handle grid_create(int width, int height) {
    Handle h = grids().create();
    GridData* g = grids().get(h);
    // Negative sizes become 0: the grid then exists but has no cells, so reads answer undefined
    // and writes are dropped.
    g->width = std::max(0, width);
    g->height = std::max(0, height);
    // The cast makes the product a size_t; 50000 x 50000 would overflow int.
    g->cells.assign(static_cast<size_t>(g->width) * g->height, Value(0));
    return h;
}

void grid_destroy(Handle g) { grids().destroy(g); }
bool grid_exists(Handle g) { return grids().get(g) != nullptr; }
GridData* grid_data(Handle g) { return grids().get(g); }

int grid_width(Handle g) {
    GridData* d = grids().get(g);
    return d ? d->width : 0;
}

int grid_height(Handle g) {
    GridData* d = grids().get(g);
    return d ? d->height : 0;
}

void grid_resize(Handle g, int width, int height) {
    GridData* d = grids().get(g);
    if (!d) return;
    width = std::max(0, width);
    height = std::max(0, height);
    if (width == d->width && height == d->height) return;
    // A new vector is needed because a cell's index depends on the width: cell (1, 1) sits at
    // index 4 in a grid 3 wide and at index 6 in one 5 wide.
    std::vector<Value> cells(static_cast<size_t>(width) * height, Value(0));
    int keep_w = std::min(width, d->width), keep_h = std::min(height, d->height);
    for (int y = 0; y < keep_h; ++y)
        for (int x = 0; x < keep_w; ++x)
            cells[static_cast<size_t>(y) * width + x] = std::move(d->at(x, y));
    d->cells = std::move(cells);
    // The size may change only after the cells have been moved, since d->at above finds the old
    // cells by the old width.
    d->width = width;
    d->height = height;
}

const Value& grid_get(Handle g, int x, int y) {
    GridData* d = grids().get(g);
    if (!d || !in_grid(*d, x, y)) return undefined_value();
    return d->at(x, y);
}

void grid_set(Handle g, int x, int y, Value v) {
    GridData* d = grids().get(g);
    if (d && in_grid(*d, x, y)) d->at(x, y) = std::move(v);
}

void grid_add(Handle g, int x, int y, double delta) {
    GridData* d = grids().get(g);
    if (!d || !in_grid(*d, x, y)) return;
    Value& c = d->at(x, y);
    c = Value(c.is_number() ? c.num() + delta : delta);
}

void grid_clear(Handle g, const Value& v) {
    GridData* d = grids().get(g);
    if (d) std::fill(d->cells.begin(), d->cells.end(), v);
}

// Sorts row numbers by the key column and then rebuilds the cells in that order. A column outside
// the grid or fewer than two rows leaves everything as it is.
void grid_sort(Handle g, int column, bool ascending) {
    GridData* d = grids().get(g);
    if (!d || column < 0 || column >= d->width || d->height < 2) return;
    // Equal keys keep their order in both directions: descending compares b < a rather than
    // reversing an ascending result.
    auto before = [&](int a, int b) {
        const Value& va = d->at(column, a);
        const Value& vb = d->at(column, b);
        return ascending ? value_less(va, vb) : value_less(vb, va);
    };
    // Rows already in order stay where they are, as the stable sort would leave them.
    bool ordered = true;
    // Stops at the first row that belongs before the one above it. Equal neighbours count as
    // ordered.
    for (int r = 1; r < d->height && ordered; ++r) ordered = !before(r, r - 1);
    if (ordered) return;
    // Sorting numbers instead of rows means that each cell is moved just once, at the end. Keys 3,
    // 1, 2 sorted ascending give the row order 1, 2, 0.
    std::vector<int> rows(static_cast<size_t>(d->height));
    std::iota(rows.begin(), rows.end(), 0);
    std::stable_sort(rows.begin(), rows.end(), before);
    std::vector<Value> cells;
    // The comparison reads the cells in place, so they may be moved out only once the sort is
    // done. Each row number occurs once, so no cell is taken twice.
    cells.reserve(d->cells.size());
    for (int r : rows)
        for (int x = 0; x < d->width; ++x) cells.push_back(std::move(d->at(x, r)));
    d->cells = std::move(cells);
}

// Both grids must exist already; dst is not created. Copying a grid onto itself does nothing.
void grid_copy(Handle dst, Handle src) {
    GridData* s = grids().get(src);
    GridData* d = grids().get(dst);
    if (!s || !d || s == d) return;
    *d = *s;
}

void grid_set_grid_region(Handle dst, Handle src, int x1, int y1, int x2, int y2, int xpos,
                          int ypos) {
    GridData* s = grids().get(src);
    GridData* d = grids().get(dst);
    if (!s || !d) return;
    // The two corners may be given in either order.
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    // Clip to the source, moving the destination corner along with the clipped edge.
    if (x1 < 0) { xpos -= x1; x1 = 0; }
    // With y1 = -2 and ypos = 5, two rows are cut off and ypos becomes 7, so source row 0 lands
    // where it would have without the clipping.
    if (y1 < 0) { ypos -= y1; y1 = 0; }
    x2 = std::min(x2, s->width - 1);
    y2 = std::min(y2, s->height - 1);
    // Nothing is left when the region lies outside the source, or when the source has no cells and
    // x2 or y2 has become -1.
    if (x1 > x2 || y1 > y2) return;
    int w = x2 - x1 + 1, h = y2 - y1 + 1;
    // Read the whole region first so that an overlapping copy within one grid sees the
    // original cells.
    std::vector<Value> region;
    region.reserve(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) region.push_back(s->at(x1 + x, y1 + y));
    // The destination is not clipped beforehand; cells that would land outside it are dropped one
    // by one.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (in_grid(*d, xpos + x, ypos + y))
                d->at(xpos + x, ypos + y) = std::move(region[static_cast<size_t>(y) * w + x]);
}

// Scans from the top. An unknown grid or a column outside it also answers -1.
int grid_find_row(Handle g, int column, const Value& v) {
    GridData* d = grids().get(g);
    if (!d || column < 0 || column >= d->width) return -1;
    for (int y = 0; y < d->height; ++y)
        if (d->at(column, y) == v) return y;
    return -1;
}

// ---------------------------------------------------------------- maps

Handle map_create() { return maps().create(); }
void map_destroy(Handle m) { maps().destroy(m); }
bool map_exists(Handle m) { return maps().get(m) != nullptr; }

// The map's std::less<> lets find compare a string_view directly, so a std::string is built only
// for a new key, not when a value is replaced.
void map_set(Handle m, std::string_view key, Value v) {
    MapData* d = maps().get(m);
    if (!d) return;
    auto it = d->find(key);
    if (it != d->end())
        it->second = std::move(v);
    else
        d->emplace(std::string(key), std::move(v));
}

// A key stored with the value undefined looks the same here as an absent one; map_has tells them
// apart.
const Value& map_get(Handle m, std::string_view key) {
    MapData* d = maps().get(m);
    if (!d) return undefined_value();
    auto it = d->find(key);
    return it == d->end() ? undefined_value() : it->second;
}

bool map_has(Handle m, std::string_view key) {
    MapData* d = maps().get(m);
    return d && d->find(key) != d->end();
}

void map_delete(Handle m, std::string_view key) {
    MapData* d = maps().get(m);
    if (!d) return;
    auto it = d->find(key);
    if (it != d->end()) d->erase(it);
}

void map_clear(Handle m) {
    if (MapData* d = maps().get(m)) d->clear();
}

int map_size(Handle m) {
    MapData* d = maps().get(m);
    return d ? static_cast<int>(d->size()) : 0;
}

// Returns copies, so a caller can delete or add entries while walking the result.
std::vector<std::string> map_keys(Handle m) {
    std::vector<std::string> keys;
    if (MapData* d = maps().get(m))
        for (auto& [k, v] : *d) keys.push_back(k);
    return keys;
}

void map_copy(Handle dst, Handle src) {
    MapData* s = maps().get(src);
    MapData* d = maps().get(dst);
    if (s && d && s != d) *d = *s;
}

void map_swap(Handle a, Handle b) {
    MapData* x = maps().get(a);
    MapData* y = maps().get(b);
    if (x && y) x->swap(*y);
}

void map_for_each(Handle m, const std::function<void(const std::string&, const Value&)>& fn) {
    if (MapData* d = maps().get(m))
        for (const auto& [k, v] : *d) fn(k, v);
}

void map_set_many(Handle m, std::vector<std::pair<std::string, Value>> entries) {
    MapData* d = maps().get(m);
    if (!d) return;
    // Stable, so entries with equal keys stay in the order given and the last of each run is the
    // one that wins.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Taken before the loop, because the map is no longer empty after the first insertion.
    const bool at_end = d->empty();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Skips all but the last entry of a run: a=1, b=2, a=3 sorts to a=1, a=3, b=2, and a=1 is
        // passed over. The keys are compared before either is moved from, so this test must stay
        // ahead of the insertion.
        if (i + 1 < entries.size() && entries[i + 1].first == entries[i].first) continue;
        auto& [k, v] = entries[i];
        // Into an empty map, in key order, each entry goes in at the end without a search.
        if (at_end)
            d->emplace_hint(d->end(), std::move(k), std::move(v));
        else
            d->insert_or_assign(std::move(k), std::move(v));
    }
}

// Map text: {"key":value,...} where a value is a quoted text, a number in its shortest exact
// decimal form (or nan, inf, -inf), or undefined. Inside quotes, " and \ are escaped, and
// every control byte (NUL included) is written as an escape, so the whole text is one line
// of printable characters; bytes from 0x80 up pass through unchanged.
namespace {

// Reader::quoted undoes these escapes, so a new one has to be added in both places. The loop
// variable must be unsigned: as a negative char, a byte from 0x80 up would pass the c < 0x20 test
// and index hex out of range.
void write_quoted(std::string& out, std::string_view s) {
    static const char hex[] = "0123456789abcdef";
    out += '"';
    for (unsigned char c : s) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20 || c == 0x7f) {
                out += "\\x";
                // Always two digits, high one first, so the reader knows where the escape ends:
                // byte 0x1b becomes \x1b.
                out += hex[c >> 4];
                out += hex[c & 15];
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += '"';
}

// A cursor over the text: i is the next unread byte, and each method moves it past what it
// accepts. i never exceeds s.size(), which substr in eat relies on. After a failure i may stand in
// the middle of an item, so the caller has to give up rather than try something else. Spaces
// between items are not skipped.
struct Reader {
    std::string_view s;
    size_t i = 0;

    bool eat(char c) {
        if (i < s.size() && s[i] == c) { ++i; return true; }
        return false;
    }
    bool eat(std::string_view w) {
        if (s.substr(i, w.size()) == w) { i += w.size(); return true; }
        return false;
    }
    static int hex_digit(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }
    // Reads from the opening to the closing quote and replaces out with the unescaped bytes. On
    // failure out may hold part of the text.
    bool quoted(std::string& out) {
        if (!eat('"')) return false;
        out.clear();
        while (i < s.size()) {
            char c = s[i++];
            if (c == '"') return true;
            if (c != '\\') { out += c; continue; }
            // A backslash as the last byte has nothing to escape.
            if (i >= s.size()) return false;
            char e = s[i++];
            switch (e) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'x': {
                // Both digits must be there before they are read. For \x41 the digits 4 and 1 give
                // 4 * 16 + 1 = 65, the letter A.
                if (i + 2 > s.size()) return false;
                int hi = hex_digit(s[i]), lo = hex_digit(s[i + 1]);
                if (hi < 0 || lo < 0) return false;
                out += static_cast<char>(hi * 16 + lo);
                i += 2;
                break;
            }
            default: return false;
            }
        }
        return false;  // unterminated
    }
    // The first byte decides for a quoted text; otherwise the fixed words are tried before a plain
    // number.
    bool value(Value& out) {
        if (i < s.size() && s[i] == '"') {
            std::string t;
            if (!quoted(t)) return false;
            out = Value(std::move(t));
            return true;
        }
        if (eat("undefined")) { out = Value(); return true; }
        if (eat("nan")) { out = Value(std::nan("")); return true; }
        if (eat("inf")) { out = Value(HUGE_VAL); return true; }
        if (eat("-inf")) { out = Value(-HUGE_VAL); return true; }
        double n = 0;
        // Stops at the first byte that is not part of the number, so in 1.5,"b" it takes 1.5 and
        // leaves i at the comma for map_read. A number out of range for double fails.
        auto r = std::from_chars(s.data() + i, s.data() + s.size(), n);
        if (r.ec != std::errc() || r.ptr == s.data() + i) return false;
        i = static_cast<size_t>(r.ptr - s.data());
        out = Value(n);
        return true;
    }
};

}  // namespace

// Pairs come out in key order, not in the order they were set. An unknown handle gives {} just as
// an empty map does.
std::string map_write(Handle m) {
    std::string out = "{";
    if (MapData* d = maps().get(m)) {
        bool first = true;
        for (auto& [k, v] : *d) {
            if (!first) out += ',';
            first = false;
            write_quoted(out, k);
            out += ':';
            switch (v.type()) {
            case Value::Type::Undefined: out += "undefined"; break;
            case Value::Type::Number: out += number_to_exact_text(v.num()); break;
            case Value::Type::Text: write_quoted(out, v.text()); break;
            }
        }
    }
    out += '}';
    return out;
}

bool map_read(Handle m, std::string_view text) {
    MapData* d = maps().get(m);
    if (!d) return false;
    d->clear();
    // Entries are gathered apart from the map, so a text that breaks off halfway leaves the map
    // empty, not half filled.
    MapData parsed;
    Reader r{text};
    if (!r.eat('{')) return false;
    // The empty map is handled here so that the loop can insist on a pair after '{' and after each
    // comma; {"a":1,} is therefore refused.
    if (!r.eat('}')) {
        for (;;) {
            std::string key;
            Value v;
            if (!r.quoted(key) || !r.eat(':') || !r.value(v)) return false;
            // When a key occurs twice in the text, the later value wins.
            parsed.insert_or_assign(std::move(key), std::move(v));
            if (r.eat('}')) break;
            if (!r.eat(',')) return false;
        }
    }
    // Nothing may follow the closing brace, not even a space.
    if (r.i != text.size()) return false;
    *d = std::move(parsed);
    return true;
}

// ---------------------------------------------------------------- lists

Handle list_create() { return lists().create(); }
void list_destroy(Handle l) { lists().destroy(l); }
bool list_exists(Handle l) { return lists().get(l) != nullptr; }

void list_add(Handle l, Value v) {
    if (ListData* d = lists().get(l)) d->push_back(std::move(v));
}

int list_size(Handle l) {
    ListData* d = lists().get(l);
    return d ? static_cast<int>(d->size()) : 0;
}

const Value& list_get(Handle l, int index) {
    ListData* d = lists().get(l);
    if (!d || index < 0 || static_cast<size_t>(index) >= d->size()) return undefined_value();
    return (*d)[static_cast<size_t>(index)];
}

void list_set(Handle l, int index, Value v) {
    ListData* d = lists().get(l);
    if (!d || index < 0) return;
    // Setting index 4 of a list of 2 grows it to 5: indexes 2 and 3 become 0 and index 4 takes v
    // below.
    if (static_cast<size_t>(index) >= d->size()) d->resize(static_cast<size_t>(index) + 1, Value(0));
    (*d)[static_cast<size_t>(index)] = std::move(v);
}

// An index past the end appends; a negative index is ignored.
void list_insert(Handle l, int index, Value v) {
    ListData* d = lists().get(l);
    if (!d || index < 0) return;
    size_t at = std::min(static_cast<size_t>(index), d->size());
    d->insert(d->begin() + static_cast<std::ptrdiff_t>(at), std::move(v));
}

// Later items move down by one, so a loop that deletes as it goes should run from the end.
void list_delete(Handle l, int index) {
    ListData* d = lists().get(l);
    if (!d || index < 0 || static_cast<size_t>(index) >= d->size()) return;
    d->erase(d->begin() + index);
}

void list_clear(Handle l) {
    if (ListData* d = lists().get(l)) d->clear();
}

int list_find(Handle l, const Value& v) {
    ListData* d = lists().get(l);
    if (!d) return -1;
    auto it = std::find(d->begin(), d->end(), v);
    return it == d->end() ? -1 : static_cast<int>(it - d->begin());
}

// Walks from the end and swaps each item with one from 0 to i. Drawing i itself must stay
// possible, or some orders could never come up. Three items take two draws, from 0..2 and then
// 0..1; an empty or one-item list takes none. Changing the order of the draws changes the result
// for a given seed.
void list_shuffle(Handle l, Random& rng) {
    ListData* d = lists().get(l);
    if (!d) return;
    for (int i = static_cast<int>(d->size()) - 1; i > 0; --i) {
        int j = rng.integer(0, i);
        std::swap((*d)[static_cast<size_t>(i)], (*d)[static_cast<size_t>(j)]);
    }
}

void list_shuffle(Handle l) { list_shuffle(l, global_random()); }

// ---------------------------------------------------------------- queues

Handle queue_create() { return queues().create(); }
void queue_destroy(Handle q) { queues().destroy(q); }
bool queue_exists(Handle q) { return queues().get(q) != nullptr; }

void queue_enqueue(Handle q, Value v) {
    if (QueueData* d = queues().get(q)) d->push_back(std::move(v));
}

Value queue_dequeue(Handle q) {
    QueueData* d = queues().get(q);
    if (!d || d->empty()) return Value();
    // The value has to be moved out before pop_front destroys the item.
    Value v = std::move(d->front());
    d->pop_front();
    return v;
}

// Adding to the queue leaves this reference valid; dequeuing the item or clearing or destroying
// the queue ends it.
const Value& queue_head(Handle q) {
    QueueData* d = queues().get(q);
    if (!d || d->empty()) return undefined_value();
    return d->front();
}

int queue_size(Handle q) {
    QueueData* d = queues().get(q);
    return d ? static_cast<int>(d->size()) : 0;
}

// A queue that does not exist counts as empty, since its size is 0.
bool queue_empty(Handle q) { return queue_size(q) == 0; }

void queue_clear(Handle q) {
    if (QueueData* d = queues().get(q)) d->clear();
}

// ---------------------------------------------------------------- bookkeeping

ContainerCounts container_counts() {
    // Filled in by position, so the order must match the fields of ContainerCounts.
    return {grids().live(), maps().live(), lists().live(), queues().live()};
}

// Pointers and references into containers, such as one from grid_data, are dead after this. The
// random source keeps its state.
void containers_reset() {
    grids().reset();
    maps().reset();
    lists().reset();
    queues().reset();
}

// ---------------------------------------------------------------- random numbers

namespace {
// Advances x by a fixed step and returns a scrambled copy of it, so repeated calls on the same x
// give a sequence.
std::uint64_t splitmix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
// k must lie between 1 and 63: with 0 the right shift would be by 64 bits, which is undefined.
std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

// Spreads one seed over the four state words. A state of four zeros would make next_u64 return 0
// for ever; splitmix64 gives different results for different x, so at most one word can be 0, even
// with seed 0.
void Random::seed_with(std::uint64_t seed) {
    std::uint64_t x = seed;
    for (auto& s : s_) s = splitmix64(x);
}

// One step of xoshiro256**. The result and t must be taken from s_[1] before the exclusive-ors
// change it, and these depend on their order too; any change gives every seed a different
// sequence.
std::uint64_t Random::next_u64() {
    const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

double Random::real(double lo, double hi) {
    // The shift leaves 53 bits, as many as a double holds exactly, and the factor 2^-53 scales
    // them to 0 <= unit < 1.
    double unit = static_cast<double>(next_u64() >> 11) * 0x1.0p-53;
    return lo + unit * (hi - lo);
}

int Random::integer(int lo, int hi) {
    if (lo > hi) std::swap(lo, hi);
    // Counted in 64 bits because the distance can overflow int: from INT_MIN to INT_MAX the span
    // is 2^32. The 1 is added because hi itself can be drawn.
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo) + 1;
    // Rejection keeps every value equally likely.
    std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t r;
    // limit is a multiple of span, and draws from there up are thrown away. For a span of 6 these
    // are the top four 64-bit values, which would otherwise favour the low remainders. One call
    // may therefore use more than one draw.
    do r = next_u64();
    while (r >= limit);
    return static_cast<int>(static_cast<std::int64_t>(lo) + static_cast<std::int64_t>(r % span));
}

// list_shuffle without a source, random_range and irandom_range all draw from this one sequence,
// so an extra draw in one place shifts the results everywhere after it.
Random& global_random() {
    static Random r(1);
    return r;
}

double random_range(double lo, double hi) { return global_random().real(lo, hi); }
int irandom_range(int lo, int hi) { return global_random().integer(lo, hi); }

}  // namespace plat
