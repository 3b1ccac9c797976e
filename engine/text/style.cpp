/*
 * Turns the seven style arguments of a text or label row into concrete values, taking each from
 * the argument, the row or a global memory, and writes every result back to that memory. The
 * resolver does this work, and the init form only repacks its struct into a new map. The row
 * itself is read but not changed, so applying the style is left to the caller.
 */
#include "engine/text/style.h"

#include "engine/core/columns.h"
#include "engine/core/config.h"
#include "engine/core/constants.h"

// Column count alone decides, so a label table has to stay narrower than width_text.
bool sys_text_is_text_table(plat::Handle grid) { return plat::grid_width(grid) >= width_text; }

TextStyle sys_text_style_resolve(plat::Handle grid, int row, const std::string& style_key,
                                 const plat::Value& font, const plat::Value& col1,
                                 const plat::Value& col2, const plat::Value& col3,
                                 const plat::Value& col4, const plat::Value& shadow,
                                 const plat::Value& outline) {
    if (!plat::map_exists(global.ds_style)) global.ds_style = plat::map_create();
    std::string key = (sys_text_is_text_table(grid) ? "ds_text_" : "ds_label_") + style_key;
    const size_t prefix = key.size();
    TextStyle out;
    struct Slot {
        // given refers to an argument and value to a field of out, so assigning through a slot
        // fills the result directly.
        const plat::Value& given;
        const char* suffix;
        int column;
        plat::Value& value;
    };
    const Slot slots[] = {{font, "_font", text_font, out.fnt},
                          {col1, "_c1", ent_col1, out.col[0]},
                          {col2, "_c2", ent_col2, out.col[1]},
                          {col3, "_c3", ent_col3, out.col[2]},
                          {col4, "_c4", ent_col4, out.col[3]},
                          {shadow, "_shadow", text_shadow, out.shadow},
                          {outline, "_outline", text_outline, out.outline}};
    for (const Slot& s : slots) {
        // Cutting back to the prefix keeps suffixes from piling up: for a text keyed Anna,
        // ds_text_Anna_font is followed by ds_text_Anna_c1.
        key.resize(prefix);
        key += s.suffix;
        const plat::Value& v = s.given;
        const bool keep = v.is_number() && v.num() == style_keep;
        const bool remembered = v.is_number() && v.num() == style_remembered;
        if (remembered && plat::map_has(global.ds_style, key))
            s.value = plat::map_get(global.ds_style, key);
        else if (keep || remembered)
            s.value = plat::grid_get(grid, s.column, row);
        else
            s.value = v;
        // Kept values are stored too, so a later style_remembered finds what the row had at this
        // call.
        plat::map_set(global.ds_style, key, s.value);
    }
    return out;
}

plat::Handle sys_text_style_init(plat::Handle grid, int row, const std::string& style_key,
                                 const plat::Value& font, const plat::Value& col1,
                                 const plat::Value& col2, const plat::Value& col3,
                                 const plat::Value& col4, const plat::Value& shadow,
                                 const plat::Value& outline) {
    const TextStyle st =
        sys_text_style_resolve(grid, row, style_key, font, col1, col2, col3, col4, shadow, outline);
    const plat::Handle out = plat::map_create();
    plat::map_set(out, "fnt", st.fnt);
    plat::map_set(out, "col1", st.col[0]);
    plat::map_set(out, "col2", st.col[1]);
    plat::map_set(out, "col3", st.col[2]);
    plat::map_set(out, "col4", st.col[3]);
    plat::map_set(out, "shadow", st.shadow);
    plat::map_set(out, "outline", st.outline);
    return out;
}
