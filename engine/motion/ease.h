#pragma once
// The 31 ease curves and `interp`, the one routine that turns elapsed time into a value for
// every timed change in the engine.

// Ease curve numbers, as stories pass them and keyframe scripts store them.
constexpr int ease_linear = 0;
constexpr int ease_sine_in_out = 1;
constexpr int ease_sine_in = 2;
constexpr int ease_sine_out = 3;
constexpr int ease_quad_in_out = 4;
constexpr int ease_quad_in = 5;
constexpr int ease_quad_out = 6;
constexpr int ease_cubic_in_out = 7;
constexpr int ease_cubic_in = 8;
constexpr int ease_cubic_out = 9;
constexpr int ease_quart_in_out = 10;
constexpr int ease_quart_in = 11;
constexpr int ease_quart_out = 12;
constexpr int ease_quint_in_out = 13;
constexpr int ease_quint_in = 14;
constexpr int ease_quint_out = 15;
constexpr int ease_expo_in_out = 16;
constexpr int ease_expo_in = 17;
constexpr int ease_expo_out = 18;
constexpr int ease_circ_in_out = 19;
constexpr int ease_circ_in = 20;
constexpr int ease_circ_out = 21;
constexpr int ease_back_in_out = 22;
constexpr int ease_back_in = 23;
constexpr int ease_back_out = 24;
constexpr int ease_elastic_in_out = 25;
constexpr int ease_elastic_in = 26;
constexpr int ease_elastic_out = 27;
constexpr int ease_bounce_in_out = 28;
constexpr int ease_bounce_in = 29;
constexpr int ease_bounce_out = 30;

// start + (end - start) * f(amount) for the selected curve. The amount is not clamped (callers
// that need a bounded result clamp it themselves). A curve below 1 is linear, above 29 bounce
// out; a fractional curve between 1 and 29 is truncated to the curve below it.
// Note: the bounce curves end slightly past their target (bounce out at 1 gives 1.002096 of the
// span, bounce in-out 1.001048); that overshoot is part of the engine's look, so callers that
// need an exact end write it themselves.
double interp(double start, double end, double amount, double curve);
