// Every text-layer renderer lives in the file of its kind (textbox.cpp, text_renderer.cpp,
// label_renderer.cpp, prompt_renderer.cpp); this unit only keeps the shared declarations in
// view.
#include "engine/text/renderers.h"
