#include "engine/core/scaling.h"

#include <algorithm>
#include <cmath>

ScaleFactors scale_factors(double mode, double w, double h, double dw, double dh, double iw,
                           double ih) {
    int m;
    if (!(mode >= 1)) m = scale_none;
    else if (mode > 8) m = scale_relative_height;
    else m = static_cast<int>(mode);

    const bool sized = w > 0 && h > 0;
    const bool init_sized = iw > 0 && ih > 0;
    switch (m) {
    case scale_fill:
        if (!sized) break;
        {
            double f = std::max(dw / w, dh / h);
            return {f, f};
        }
    case scale_fit_width:
        if (!sized) break;
        return {dw / w, dw / w};
    case scale_fit_height:
        if (!sized) break;
        return {dh / h, dh / h};
    case scale_stretch:
        if (!sized) break;
        return {dw / w, dh / h};
    case scale_stretch_width:
        if (!sized) break;
        return {dw / w, 1};
    case scale_stretch_height:
        if (!sized) break;
        return {1, dh / h};
    case scale_relative:
        if (!init_sized) break;
        {
            double f = std::max(dw / iw, dh / ih);
            return {f, f};
        }
    case scale_relative_width:
        if (!init_sized) break;
        return {dw / iw, dw / iw};
    case scale_relative_height:
        if (!init_sized) break;
        return {dh / ih, dh / ih};
    default: break;
    }
    return {1, 1};
}
