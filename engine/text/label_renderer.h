#pragma once
// The label renderers (sys_layer_draw_label / _legacy, declared in engine/text/renderers.h):
// the text pipeline of engine/text/text_renderer.h on the label table, without links. An
// automatic label (label_auto 1) is laid out again from the engine object's text_label_auto,
// in the style remembered for that names text, whenever the names or the current event change;
// a blank names text ("" or " ") counts as one and the same.
#include "engine/text/text_renderer.h"
