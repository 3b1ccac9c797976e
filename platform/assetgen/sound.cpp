// Placeholder sounds: tones of a few wave shapes and noise bursts, under an envelope.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "platform/assetgen/describe.h"

namespace assetgen {

namespace {

// Syllables: each a pitch glide under a soft envelope, voiced by a few harmonics, with pauses.
void make_voice(long frames, int rate, double pitch, double gain, std::uint32_t state,
                std::vector<float>& out) {
    // Advances the generator and returns a value from 0 up to but not including 1. It uses the top
    // 24 bits of state, because the low bits of such a generator repeat after short periods.
    auto random = [&state] {
        state = state * 1664525u + 1013904223u;
        return double(state >> 8) / double(1u << 24);
    };
    long i = 0;
    double phase = 0;
    while (i < frames) {
        // A syllable lasts 0.08 to 0.22 s. As make_sound demands a rate of at least 8000, that is
        // 640 frames or more, so the outer loop moves forward and the division by syllable is
        // sound.
        long syllable = long((0.08 + 0.14 * random()) * rate);
        // About one pause in five is drawn from 0.02 to 0.2 s, the others from 0.02 to 0.06 s,
        // which groups the syllables unevenly.
        long pause = long((0.02 + (random() < 0.2 ? 0.18 : 0.04) * random()) * rate);
        // Start and end pitch are drawn separately, each within 15 percent of pitch: at 160 they
        // fall between 136 and 184 Hz.
        double f0 = pitch * (0.85 + 0.3 * random()), f1 = pitch * (0.85 + 0.3 * random());
        for (long k = 0; k < syllable && i < frames; ++k, ++i) {
            double u = double(k) / syllable;
            // Half a sine wave starts at 0 and falls back towards 0, so a syllable meets the
            // silence around it without a click.
            double env = std::sin(std::numbers::pi * u);
            phase += (f0 + (f1 - f0) * u) / rate;
            double p = 2 * std::numbers::pi * phase;
            double v = std::sin(p) + 0.5 * std::sin(2 * p) + 0.25 * std::sin(3 * p);
            // 1.75 is 1 + 0.5 + 0.25, the most the three harmonics could add up to, so v / 1.75
            // stays within -1 to 1.
            out[size_t(i)] = float(std::clamp(v / 1.75 * env * gain, -1.0, 1.0));
        }
        // Nothing is written for the pause: the caller has already filled the samples with zeros.
        // i may pass frames here, which simply ends the loop.
        i += pause;
    }
}

}  // namespace

bool make_sound(const AssetDesc& s, SoundResult& out, std::string& error) {
    std::string where = "line " + std::to_string(s.line) + " (" + s.name + "): ";
    const bool tone = s.kind == "tone";
    // These are the defaults, since get_number leaves a value alone when its key is absent. A
    // length of 0 makes the key compulsory, and a negative to means no glide.
    double length = 0, freq = 440, to = -1, gain = 0.5, attack = 0.005, release = 0.01, smooth = 0,
           pitch = 160;
    int loop = 0, seed = 1, rate = 44100;
    if (!get_number(s, "length", length, error) || !get_number(s, "freq", freq, error) ||
        !get_number(s, "to", to, error) || !get_number(s, "gain", gain, error) ||
        !get_number(s, "attack", attack, error) || !get_number(s, "release", release, error) ||
        !get_number(s, "smooth", smooth, error) || !get_number(s, "pitch", pitch, error) ||
        !get_int(s, "loop", loop, error) ||
        !get_int(s, "seed", seed, error) || !get_int(s, "rate", rate, error))
        return false;
    if (!(length > 0 && length <= 600)) {
        error = where + "length must be above 0 and at most 600 seconds";
        return false;
    }
    if (rate < 8000 || rate > 192000) {
        error = where + "rate must be 8000 to 192000";
        return false;
    }
    if (tone && !(freq > 0 && freq < rate / 2.0)) {
        error = where + "freq must be above 0 and below half the rate";
        return false;
    }
    if (to < 0) to = freq;
    gain = std::clamp(gain, 0.0, 1.0);
    attack = std::max(0.0, attack);
    release = std::max(0.0, release);
    // Stopping short of 1 keeps the filter taking in new noise and its level correction below from
    // dividing by zero.
    smooth = std::clamp(smooth, 0.0, 0.99);

    const std::string wave = get_text(s, "wave", "sine");
    if (wave != "sine" && wave != "square" && wave != "triangle" && wave != "saw") {
        error = where + "wave must be sine, square, triangle or saw";
        return false;
    }
    const std::string envelope = get_text(s, "envelope", tone ? "flat" : "decay");
    if (envelope != "flat" && envelope != "decay" && envelope != "pluck") {
        error = where + "envelope must be flat, decay or pluck";
        return false;
    }

    // At least one frame, as a tiny length would round to none: 0.00001 s at 44100 is 0.441 of a
    // frame.
    const long frames = std::max(1L, std::lround(length * rate));
    // A voice leaves here, so loop, wave, envelope, attack, release and smooth do not shape it,
    // though their values have been checked.
    if (s.kind == "voice") {
        if (!(pitch >= 40 && pitch <= 2000)) {
            error = where + "pitch must be 40 to 2000";
            return false;
        }
        out.rate = rate;
        out.samples.assign(size_t(frames), 0.0f);
        make_voice(frames, rate, pitch, gain, std::uint32_t(seed) * 2654435761u + 1, out.samples);
        return true;
    }
    // For example, 440 Hz over 1.03 s at 44100 is 453.2 cycles in 45423 frames; it is rounded to
    // 453, which makes freq about 439.81. The lower limit of 1 keeps a slow tone from rounding to
    // no cycles.
    if (loop) {
        // Whole cycles over the length, one pitch, open ends: the end joins the start.
        freq = std::max(1.0, std::round(freq * frames / rate)) * rate / frames;
        to = freq;
        attack = release = 0;
    }
    out.rate = rate;
    out.samples.assign(size_t(frames), 0.0f);

    std::uint32_t state = std::uint32_t(seed) * 2654435761u + 1;
    double phase = 0, low = 0;
    for (long i = 0; i < frames; ++i) {
        double t = double(i) / rate, u = double(i) / frames;
        double v;
        if (tone) {
            double p = phase - std::floor(phase);
            if (wave == "sine") v = std::sin(2 * std::numbers::pi * p);
            else if (wave == "square") v = p < 0.5 ? 1 : -1;
            else if (wave == "triangle") v = p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
            else v = 2 * p - 1;
            // Adding up the phase keeps the wave continuous while the pitch glides; computing it
            // from t and the current pitch would bend the glide.
            phase += (freq + (to - freq) * u) / rate;
        } else {
            state = state * 1664525u + 1013904223u;
            double white = double(state >> 8) / double(1u << 24) * 2 - 1;
            low = low * smooth + white * (1 - smooth);
            // The one-pole filter lowers the noise's level by sqrt((1 - smooth) / (1 + smooth)),
            // so dividing by it restores the loudness. With smooth 0.8 the factor is 1/3, and low
            // is tripled.
            v = smooth > 0 ? low / std::sqrt((1 - smooth) / (1 + smooth)) : white;
        }
        double env = 1;
        // Halfway through, decay is down to 0.25 and pluck to about 0.05.
        if (envelope == "decay") env = std::pow(1 - u, 2);
        else if (envelope == "pluck") env = std::exp(-6 * u);
        if (attack > 0 && t < attack) env *= t / attack;
        double left = length - t;
        if (release > 0 && left < release) env *= std::max(0.0, left / release);
        // The clamp matters for smoothed noise, whose corrected peaks can go beyond 1.
        out.samples[size_t(i)] = float(std::clamp(v * env * gain, -1.0, 1.0));
    }
    return true;
}

}  // namespace assetgen
