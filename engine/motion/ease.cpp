/*
 * Turns a fraction of elapsed time into a value between two ends, along a curve chosen by number.
 * interp settles the curve number and the cases that need an exact answer, then scales the span by
 * shape, which holds one formula per curve and leans on bounce and elastic_wave where several
 * curves share a form. Nothing is kept between calls, so a result depends on the arguments alone.
 */
#include "engine/motion/ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double half_pi = 1.5707963267948966;
constexpr double two_pi = 6.283185307179586;

// The bounce shape shared by the three bounce curves (two-decimal constants on purpose).
double bounce(double u) {
    // Four parabolas in a row; the later three are centred on 0.54, 0.81 and 0.96, where they dip
    // to 0.76, 0.94 and 0.99.
    if (u < 0.36) return 7.56 * u * u;
    if (u < 0.72) return 7.56 * (u - 0.54) * (u - 0.54) + 0.76;
    if (u < 0.91) return 7.56 * (u - 0.81) * (u - 0.81) + 0.94;
    return 7.56 * (u - 0.96) * (u - 0.96) + 0.99;
}

// A sine of period 0.5, shifted by 0.125 so that it is -1 at m = 0. The elastic out curve thus
// starts at 1 * -1 + 1 = 0.
double elastic_wave(double m) { return std::sin((m - 0.125) * two_pi / 0.5); }

double shape(int curve, double t) {
    switch (curve) {
    case ease_sine_in_out: return -0.5 * (std::cos(std::numbers::pi * t) - 1);
    case ease_sine_in: return 1 - std::cos(t * half_pi);
    case ease_sine_out: return std::sin(t * half_pi);
    case ease_quad_in_out: return t < 0.5 ? 2 * t * t : (4 - 2 * t) * t - 1;
    case ease_quad_in: return t * t;
    case ease_quad_out: return t * (2 - t);
    case ease_cubic_in_out:
        return t < 0.5 ? 4 * t * t * t : (t - 1) * (2 * t - 2) * (2 * t - 2) + 1;
    case ease_cubic_in: return t * t * t;
    case ease_cubic_out: return std::pow(t - 1, 3) + 1;
    case ease_quart_in_out: return t < 0.5 ? 8 * std::pow(t, 4) : 1 - 8 * std::pow(t - 1, 4);
    case ease_quart_in: return std::pow(t, 4);
    case ease_quart_out: return 1 - std::pow(t - 1, 4);
    case ease_quint_in_out: return t < 0.5 ? 16 * std::pow(t, 5) : 1 + 16 * std::pow(t - 1, 5);
    case ease_quint_in: return std::pow(t, 5);
    case ease_quint_out: return 1 + std::pow(t - 1, 5);
    case ease_expo_in_out: {
        // The formula gives 0.5 * 2^-10, about 0.0005, at t = 0, so both ends are returned
        // directly.
        if (t == 0 || t == 1) return t;
        double m = 2 * t;
        return m < 1 ? 0.5 * std::exp2(10 * (m - 1)) : 0.5 * (2 - std::exp2(-10 * (m - 1)));
    }
    case ease_expo_in: return std::exp2(10 * (t - 1));
    case ease_expo_out: return 1 - std::exp2(-10 * t);
    case ease_circ_in_out: {
        double m = 2 * t;
        // The amount may lie outside 0 to 1; max keeps the root's argument from going negative,
        // which would yield NaN.
        return m < 1 ? -0.5 * (std::sqrt(std::max(0.0, 1 - m * m)) - 1)
                     : 0.5 * (std::sqrt(std::max(0.0, 1 - (m - 2) * (m - 2))) + 1);
    }
    case ease_circ_in: return 1 - std::sqrt(std::max(0.0, 1 - t * t));
    case ease_circ_out: return std::sqrt(std::max(0.0, 1 - (t - 1) * (t - 1)));
    case ease_back_in_out: {
        double m = 2 * t;
        if (m < 1) return 0.5 * m * m * (2.6 * m - 1.6);
        double n = m - 2;
        return 0.5 * (n * n * (2.6 * n + 1.6) + 2);
    }
    // Moves backwards first: t = 0.25 gives 0.0625 * -0.5 = -0.03125.
    case ease_back_in: return t * t * (2 * t - 1);
    case ease_back_out: {
        double m = t - 1;
        return m * m * (2 * m + 1) + 1;
    }
    case ease_elastic_in_out: {
        if (t == 0 || t == 1) return t;
        double m = 2 * t - 1;
        return m < 0 ? -0.5 * std::exp2(10 * m) * elastic_wave(m)
                     : 0.5 * std::exp2(-10 * m) * elastic_wave(m) + 1;
    }
    case ease_elastic_in: {
        if (t == 0 || t == 1) return t;
        double m = t - 1;
        return -std::exp2(10 * m) * elastic_wave(m);
    }
    case ease_elastic_out:
        if (t == 0 || t == 1) return t;
        return std::exp2(-10 * t) * elastic_wave(t) + 1;
    case ease_bounce_in_out:
        return t < 0.5 ? 0.5 * (1 - bounce(1 - 2 * t)) : 0.5 * bounce(2 * t - 1) + 0.5;
    case ease_bounce_in: return 1 - bounce(1 - t);
    case ease_bounce_out: return bounce(t);
    default: return t;
    }
}

}  // namespace

double interp(double start, double end, double amount, double curve) {
    // No span, no motion: also where a curve's far extrapolation overflows to infinity.
    if (start == end) return start;
    // The range is settled before the cast, because converting a double that int cannot hold is
    // undefined. 0.9 becomes 0, 4.7 becomes 4 and 29.5 becomes 30.
    int c;
    if (!(curve >= 1)) c = ease_linear;  // also a NaN curve
    else if (curve > 29) c = ease_bounce_out;
    else c = static_cast<int>(curve);
    // The two expo curves hit their ends exactly, not within 2^-10 of the span.
    if (c == ease_expo_in && amount == 0) return start;
    if (c == ease_expo_out && amount == 1) return end;
    return start + (end - start) * shape(c, amount);
}
