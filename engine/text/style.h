#pragma once
// Style memory: the last style applied to each speaker (texts) and each label text (labels),
// kept in the global map ds_style for the whole run under "ds_text_<key>_<slot>" and
// "ds_label_<key>_<slot>" with the slots _font, _c1 .. _c4, _shadow, _outline.
#include <string>

#include "platform/containers.h"
#include "platform/value.h"

// True when the table is a text table (the markup columns exist), false for labels.
bool sys_text_is_text_table(plat::Handle grid);

// Resolves the seven style values of a text or label row: style_keep (-1) takes the row's
// current value, style_remembered (-2) the remembered one (else the row's current value), any
// other value stands as given. Stores all seven in the style memory and answers a new map with
// the keys "fnt", "col1" .. "col4", "shadow", "outline" (the caller destroys it).
// The seven style values of a row as resolved, in the order of the style slots.
struct TextStyle {
    plat::Value fnt, col[4], shadow, outline;
};

// As sys_text_style_init, answering the values themselves.
TextStyle sys_text_style_resolve(plat::Handle grid, int row, const std::string& style_key,
                                 const plat::Value& font, const plat::Value& col1,
                                 const plat::Value& col2, const plat::Value& col3,
                                 const plat::Value& col4, const plat::Value& shadow,
                                 const plat::Value& outline);

plat::Handle sys_text_style_init(plat::Handle grid, int row, const std::string& style_key,
                                 const plat::Value& font, const plat::Value& col1,
                                 const plat::Value& col2, const plat::Value& col3,
                                 const plat::Value& col4, const plat::Value& shadow,
                                 const plat::Value& outline);
