#include <gtest/gtest.h>

#include <cmath>

#include "engine/motion/ease.h"

namespace {

struct EaseCase {
    double curve;
    double amount;
    double f;  // expected shape value; the result is checked on 0..1 and on 10..20
};

// Spot values, ends and extrapolation, worked out from the curve formulas by hand.
const EaseCase ease_cases[] = {
    // curve selection: below 1 linear, above 29 bounce out
    {-1, 0.25, 0.25},
    {0, 0.25, 0.25},
    {0.5, 0.25, 0.25},
    {29.5, 0.25, 0.4725},
    {31, 0.25, 0.4725},
    {100, 0.25, 0.4725},
    // spot values at 0.25 that catch wrong constants
    {ease_sine_in_out, 0.25, 0.1464466094},
    {ease_sine_in, 0.25, 1 - std::cos(0.25 * 1.5707963267948966)},
    {ease_sine_out, 0.25, std::sin(0.25 * 1.5707963267948966)},
    {ease_quad_in_out, 0.25, 0.125},
    {ease_quad_in_out, 0.75, 0.875},
    {ease_quad_out, 0.25, 0.4375},
    {ease_cubic_in_out, 0.75, 0.9375},
    {ease_cubic_out, 0.25, 0.578125},
    {ease_quart_in_out, 0.25, 0.03125},
    {ease_quart_out, 0.25, 0.68359375},
    {ease_quint_in_out, 0.75, 0.984375},
    {ease_quint_out, 0.25, 0.7626953125},
    {ease_expo_in_out, 0.25, 0.5 * std::exp2(-5)},
    {ease_expo_in, 0.5, std::exp2(-5)},
    {ease_expo_out, 0.5, 1 - std::exp2(-5)},
    {ease_circ_in_out, 0.25, -0.5 * (std::sqrt(0.75) - 1)},
    {ease_circ_out, 0.25, std::sqrt(1 - 0.5625)},
    {ease_back_in_out, 0.25, -0.0375},
    {ease_back_in_out, 0.75, 1.0375},
    {ease_back_in, 0.5, 0},
    {ease_back_out, 0.5, 1},
    {ease_elastic_in_out, 0.25, 0.015625},
    {ease_elastic_in, 0.75, -0.1767766953},
    {ease_elastic_out, 0.25, 1.1767766953},
    {ease_bounce_in_out, 0.25, 0.113952},
    {ease_bounce_in, 0.25, 0.032784},
    {ease_bounce_out, 0.25, 0.4725},
    {ease_bounce_out, 0.5, 0.772096},
    // the bounce curves end past their targets
    {ease_bounce_out, 1, 1.002096},
    {ease_bounce_in, 0, -0.002096},
    {ease_bounce_in, 1, 1},
    {ease_bounce_in_out, 0, -0.001048},
    {ease_bounce_in_out, 1, 1.001048},
    // no clamping of the amount
    {ease_quad_in, 1.5, 2.25},
    {ease_linear, -0.5, -0.5},
    {ease_circ_in, 1.5, 1},  // no root of a negative number
    {ease_circ_out, -0.5, 0},
};

TEST(Ease, CurveTable) {
    for (const EaseCase& c : ease_cases) {
        SCOPED_TRACE(testing::Message() << "curve " << c.curve << " at " << c.amount);
        EXPECT_NEAR(interp(0, 1, c.amount, c.curve), c.f, 1e-6);
        EXPECT_NEAR(interp(10, 20, c.amount, c.curve), 10 + 10 * c.f, 1e-5);
    }
}

TEST(Ease, ExactEnds) {
    // The expo and elastic curves land exactly on start and end, not within 2^-10 of them.
    for (int curve : {ease_expo_in_out, ease_expo_in, ease_expo_out, ease_elastic_in_out,
                      ease_elastic_in, ease_elastic_out}) {
        SCOPED_TRACE(curve);
        EXPECT_EQ(interp(10, 20, 0, curve), 10.0);
        EXPECT_EQ(interp(10, 20, 1, curve), 20.0);
    }
    // Every other curve but the bounces starts and ends exactly too.
    for (int curve = 0; curve <= 27; ++curve) {
        SCOPED_TRACE(curve);
        EXPECT_NEAR(interp(3, 7, 0, curve), 3.0, 1e-12);
        EXPECT_NEAR(interp(3, 7, 1, curve), 7.0, 1e-12);
    }
}

TEST(Ease, EqualStartAndEndStayPut) {
    for (int curve = -1; curve <= 31; ++curve)
        for (double t : {-200.0, -0.5, 0.0, 0.3, 1.0, 1.7, 200.0})
            EXPECT_EQ(interp(5, 5, t, curve), 5.0) << "curve " << curve << " at " << t;
}

}  // namespace
