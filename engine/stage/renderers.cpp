// Placeholders until the stage renderers exist: each kind's renderer replaces its function here.
#include "engine/stage/renderers.h"

