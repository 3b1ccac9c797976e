#pragma once
// The draw pipeline of the text layer's typed rows (texts and labels): values of the frame, the
// typewriter, the animation, deformation and shader steps, placement in view coordinates with
// the drawn geometry, the plain or mesh draw of the text surface with the replace's fade source
// over it, and (texts only) hoverable, clickable links. The renderers themselves are declared in
// engine/text/renderers.h.
#include "engine/core/table_row.h"

class EngineObject;

// Hook run on a row before the lost-surface test (the automatic refresh of labels).
using TextRowPrepare = void (*)(EngineObject& e, const TableRow& row);
// Rebuilds a row whose surface was lost; answers false when no surface could be made.
using TextRowRebuild = bool (*)(EngineObject& e, const TableRow& row);

struct TextRowKind {
    TextRowPrepare prepare = nullptr;
    TextRowRebuild rebuild = nullptr;
    bool links = false;
};

// Draws every row of the table as the kind says; `highlight` brightens a hovered link, `legacy`
// serves render level 2.
void text_layer_draw_rows(plat::Handle table, const TextRowKind& kind, double highlight,
                          bool legacy);
