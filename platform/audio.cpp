// Sound assets and instances on OpenAL, decoding with libsndfile.
//
// Devices: a headless run, or any run with an output file, mixes through a loopback device
// that renders exactly the frame time's worth of samples in audio_update, so positions,
// fades and the written wave file are the same on every run. A windowed run opens the system's
// default device, which mixes in real time on its own.
//
// Every instance keeps its own bookkeeping (position, pause, gain fade); while it holds an
// OpenAL source the source is the authority for position and end, otherwise (no device, or no
// source could be made) audio_update advances the position itself.
#include "platform/audio.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <vector>

#include "platform/internal/backend.h"
#include "platform/runtime.h"

namespace plat {
namespace {

constexpr int mix_rate = 48000;
constexpr double max_al_gain = 16;

// A value that moves linearly toward a target at a fixed rate.
struct Fade {
    double value = 1, target = 1, rate = 0;  // rate in units per second; 0 = no fade running
    void set(double v, double ms) {
        target = v;
        if (ms <= 0 || !std::isfinite(ms)) {
            value = v;
            rate = 0;
        } else {
            rate = std::abs(v - value) / (ms / 1000.0);
            if (rate == 0) value = v;
        }
    }
    void advance(double dt) {
        if (rate == 0) return;
        double step = rate * dt;
        if (std::abs(target - value) <= step) {
            value = target;
            rate = 0;
        } else {
            value += value < target ? step : -step;
        }
    }
};

struct SoundAsset {
    std::string name;
    std::vector<float> samples;       // interleaved
    std::vector<std::int16_t> pcm16;  // interleaved, instead: a file's 8- or 16-bit recording
    std::string file;            // a sound file whose samples are read on its first play
    int channels = 1;
    int rate = 44100;
    long frames = 0;
    Fade gain;
    double pitch = 1;
    double offset = 0;  // where the next play starts
    long plays = 0;     // instances started
    ALuint buffer = 0;
    double length() const { return double(frames) / rate; }
};

struct SoundInstance {
    int snd = 0;
    double priority = 0;
    bool loop = false;
    bool paused = false;
    bool done = false;  // ended; removed at the next audio_update
    Fade gain;
    double pitch = 1;
    double pos = 0;  // seconds, used while there is no source
    ALuint source = 0;
};

struct AudioState {
    std::vector<SoundAsset> sounds;            // number - 1
    std::map<int, SoundInstance> instances;  // by handle, so oldest first
    int next_handle = first_sound_instance;
    int max_voices = 64;

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCRENDERSAMPLESSOFT render = nullptr;  // set for a loopback device
    bool float_buffers = false;
    double pending_frames = 0;
    std::vector<float> mix;
    SNDFILE* out = nullptr;
    std::string out_path;
};

AudioState& st() {
    static AudioState s;
    return s;
}

bool is_instance(int h) { return h >= first_sound_instance; }

SoundAsset* asset(int snd) {
    auto& s = st();
    if (snd < 1 || snd > int(s.sounds.size())) return nullptr;
    return &s.sounds[snd - 1];
}

SoundInstance* instance(int h) {
    if (!is_instance(h)) return nullptr;
    auto it = st().instances.find(h);
    if (it == st().instances.end() || it->second.done) return nullptr;
    return &it->second;
}

// The instances a handle names: the one instance, or every live instance of an asset.
template <class F>
void each(int h, F&& f) {
    if (is_instance(h)) {
        if (auto* in = instance(h)) f(*in);
        return;
    }
    if (!asset(h)) return;
    for (auto& [handle, in] : st().instances)
        if (in.snd == h && !in.done) f(in);
}

// Opens a sound file and checks its format; nullptr, with `error` set, when it is no sound to
// play (unreadable, empty, or longer than a day).
SNDFILE* open_checked(const std::string& path, SF_INFO& info, std::string& error) {
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f) {
        error = sf_strerror(nullptr);
        return nullptr;
    }
    if (info.frames <= 0 || info.channels <= 0 || info.samplerate <= 0) {
        error = "it holds no samples";
    } else if (info.frames > 24L * 3600 * info.samplerate) {
        error = "it is longer than a day";
    } else {
        return f;
    }
    sf_close(f);
    return nullptr;
}

// The format of a sound file as it will play (more than two channels mix down to one), from its
// header alone.
bool read_header(const std::string& path, SoundAsset& a, std::string& error) {
    SF_INFO info{};
    SNDFILE* f = open_checked(path, info, error);
    if (!f) return false;
    a.rate = info.samplerate;
    a.frames = long(info.frames);
    a.channels = info.channels <= 2 ? info.channels : 1;
    sf_close(f);
    return true;
}

// Whether a file's samples are kept as the 16-bit words they were recorded as (8- and 16-bit
// PCM): half the memory of floats, and the same samples in the mix, since the file's reader and
// the mixer both take a word w as w / 32768.
bool keeps_words(const SF_INFO& info) {
    const int sub = info.format & SF_FORMAT_SUBMASK;
    return info.channels <= 2 &&
           (sub == SF_FORMAT_PCM_16 || sub == SF_FORMAT_PCM_S8 || sub == SF_FORMAT_PCM_U8);
}

bool decode(const std::string& path, SoundAsset& a, std::string& error) {
    SF_INFO info{};
    SNDFILE* f = open_checked(path, info, error);
    if (!f) return false;
    bool ok = true;
    if (keeps_words(info)) {
        std::vector<std::int16_t> words(size_t(info.frames) * info.channels);
        const sf_count_t got = sf_readf_short(f, words.data(), info.frames);
        if (got <= 0) {
            error = sf_strerror(f);
            ok = false;
        } else {
            a.rate = info.samplerate;
            a.frames = long(got);
            a.channels = info.channels;
            words.resize(size_t(got) * info.channels);
            a.pcm16 = std::move(words);
        }
        sf_close(f);
        return ok;
    }
    std::vector<float> raw(size_t(info.frames) * info.channels);
    sf_count_t got = sf_readf_float(f, raw.data(), info.frames);
    if (got <= 0) {
        error = sf_strerror(f);
        ok = false;
    } else {
        a.rate = info.samplerate;
        a.frames = long(got);
        if (info.channels <= 2) {
            a.channels = info.channels;
            raw.resize(size_t(got) * info.channels);
            a.samples = std::move(raw);
        } else {
            // More than two channels: mixed down to one.
            a.channels = 1;
            a.samples.assign(size_t(got), 0.0f);
            for (sf_count_t i = 0; i < got; ++i) {
                float sum = 0;
                for (int c = 0; c < info.channels; ++c) sum += raw[size_t(i) * info.channels + c];
                a.samples[size_t(i)] = sum / float(info.channels);
            }
        }
    }
    sf_close(f);
    return ok;
}

// Reads the samples of a sound added from a file, on its first play. A file that no longer
// reads plays silence of the length its header gave, with a message.
void read_samples(SoundAsset& a) {
    if (a.file.empty()) return;
    const std::string file = std::move(a.file);
    a.file.clear();
    std::string error;
    if (decode(file, a, error)) return;
    std::fprintf(stderr, "audio: cannot load sound \"%s\": %s\n", file.c_str(), error.c_str());
    a.samples.assign(size_t(a.frames) * a.channels, 0.0f);
}

// The sound's OpenAL buffer; a sound whose file is still to be read gets it when `read_file`
// (on its first play).
void make_buffer(SoundAsset& a, bool read_file) {
    if (!st().context || a.buffer || (!read_file && !a.file.empty())) return;
    read_samples(a);
    alGetError();
    alGenBuffers(1, &a.buffer);
    if (alGetError() != AL_NO_ERROR) {
        a.buffer = 0;
        return;
    }
    if (!a.pcm16.empty()) {
        alBufferData(a.buffer, a.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
                     a.pcm16.data(), ALsizei(a.pcm16.size() * sizeof(std::int16_t)), a.rate);
    } else if (st().float_buffers) {
        alBufferData(a.buffer, a.channels == 2 ? AL_FORMAT_STEREO_FLOAT32 : AL_FORMAT_MONO_FLOAT32,
                     a.samples.data(), ALsizei(a.samples.size() * sizeof(float)), a.rate);
    } else {
        std::vector<short> pcm(a.samples.size());
        for (size_t i = 0; i < pcm.size(); ++i)
            pcm[i] = short(std::lround(std::clamp(a.samples[i], -1.0f, 1.0f) * 32767.0f));
        alBufferData(a.buffer, a.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                     ALsizei(pcm.size() * sizeof(short)), a.rate);
    }
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &a.buffer);
        a.buffer = 0;
    }
}

void apply(SoundInstance& in) {
    if (!in.source) return;
    const SoundAsset* a = asset(in.snd);
    double g = in.gain.value * (a ? a->gain.value : 1);
    alSourcef(in.source, AL_GAIN, float(std::clamp(g, 0.0, max_al_gain)));
    alSourcef(in.source, AL_PITCH, float(std::max(0.01, in.pitch * (a ? a->pitch : 1))));
    alSourcei(in.source, AL_LOOPING, in.loop ? AL_TRUE : AL_FALSE);
}

void release_source(SoundInstance& in) {
    if (!in.source) return;
    alSourceStop(in.source);
    alSourcei(in.source, AL_BUFFER, 0);
    alDeleteSources(1, &in.source);
    in.source = 0;
}

// Reads the live position of an instance from its source, in seconds of the recording.
double live_position(const SoundInstance& in) {
    const SoundAsset* a = asset(in.snd);
    if (!a) return 0;
    if (!in.source) return in.pos;
    ALint state = 0, offset = 0;
    alGetSourcei(in.source, AL_SOURCE_STATE, &state);
    if (state == AL_STOPPED) return a->length();
    alGetSourcei(in.source, AL_SAMPLE_OFFSET, &offset);
    return double(offset) / a->rate;
}

void seek(SoundInstance& in, double seconds) {
    const SoundAsset* a = asset(in.snd);
    if (!a) return;
    double len = a->length();
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    if (seconds >= len) {
        if (!in.loop) {
            // Past the end: the instance has played out.
            in.pos = len;
            if (in.source) alSourceStop(in.source);
            in.done = true;
            return;
        }
        seconds = std::fmod(seconds, len);
    }
    in.pos = seconds;
    if (in.source) alSourcei(in.source, AL_SAMPLE_OFFSET, ALint(seconds * a->rate));
}

void start_source(SoundInstance& in) {
    SoundAsset* a = asset(in.snd);
    if (!st().context || !a) return;
    make_buffer(*a, true);
    if (!a->buffer) return;
    alGetError();
    alGenSources(1, &in.source);
    if (alGetError() != AL_NO_ERROR) {
        in.source = 0;
        return;
    }
    alSourcei(in.source, AL_BUFFER, ALint(a->buffer));
    alSourcei(in.source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(in.source, AL_POSITION, 0, 0, 0);
    alSourcef(in.source, AL_MAX_GAIN, float(max_al_gain));
    if (a->channels == 2) alSourcei(in.source, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
    apply(in);
    alSourcei(in.source, AL_SAMPLE_OFFSET, ALint(in.pos * a->rate));
    if (in.paused)
        alSourcePause(in.source);
    else
        alSourcePlay(in.source);
}

void erase_instance(std::map<int, SoundInstance>::iterator it) {
    release_source(it->second);
    st().instances.erase(it);
}

// Renders `frames` sample frames through the loopback device into the output file (if any).
void render_frames(long frames) {
    auto& s = st();
    if (!s.render) return;
    constexpr long chunk = 4096;
    s.mix.resize(chunk * 2);
    while (frames > 0) {
        long n = std::min(frames, chunk);
        s.render(s.device, s.mix.data(), ALCsizei(n));
        if (s.out) sf_writef_float(s.out, s.mix.data(), n);
        frames -= n;
    }
}

int add_asset(SoundAsset&& a) {
    auto& s = st();
    // Asset numbers must stay below the instance handles.
    if (s.sounds.size() + 1 >= size_t(first_sound_instance)) {
        std::fprintf(stderr, "audio: too many sounds; \"%s\" is not added\n", a.name.c_str());
        return -1;
    }
    s.sounds.push_back(std::move(a));
    make_buffer(s.sounds.back(), false);
    return int(s.sounds.size());
}

}  // namespace

// ---- Assets ----

// The header is read now and the samples on the first play, so that a program's start reads
// only the sounds it plays.
int sound_add(const std::string& path, const std::string& name) {
    SoundAsset a;
    std::string error;
    if (!read_header(path, a, error)) {
        std::fprintf(stderr, "audio: cannot load sound \"%s\": %s\n", path.c_str(), error.c_str());
        return -1;
    }
    a.name = name.empty() ? std::filesystem::path(path).stem().string() : name;
    a.file = path;
    return add_asset(std::move(a));
}

namespace internal {

SoundHeader sound_header(const std::string& path) {
    SoundAsset a;
    std::string error;
    SoundHeader h;
    if (!read_header(path, a, error)) return h;
    h.ok = true;
    h.channels = a.channels;
    h.rate = a.rate;
    h.frames = a.frames;
    return h;
}

int sound_add_with_header(const std::string& path, const SoundHeader& header,
                          const std::string& name) {
    if (!header.ok) return sound_add(path, name);
    SoundAsset a;
    a.channels = header.channels;
    a.rate = header.rate;
    a.frames = header.frames;
    a.name = name.empty() ? std::filesystem::path(path).stem().string() : name;
    a.file = path;
    return add_asset(std::move(a));
}

}  // namespace internal

int sound_add_samples(const float* samples, long frames, int channels, int rate,
                      const std::string& name) {
    if (!samples || frames <= 0 || (channels != 1 && channels != 2) || rate <= 0) return -1;
    SoundAsset a;
    a.name = name;
    a.channels = channels;
    a.rate = rate;
    a.frames = frames;
    a.samples.assign(samples, samples + size_t(frames) * channels);
    return add_asset(std::move(a));
}

bool sound_exists(int snd) { return asset(snd) != nullptr; }

int sound_find(std::string_view name) {
    auto& s = st();
    for (size_t i = 0; i < s.sounds.size(); ++i)
        if (s.sounds[i].name == name) return int(i) + 1;
    return -1;
}

std::string sound_get_name(int snd) {
    const SoundAsset* a = asset(snd);
    return a ? a->name : std::string();
}

double sound_get_length(int snd) {
    const SoundAsset* a = asset(snd);
    return a ? a->length() : 0;
}

int sound_count() { return int(st().sounds.size()); }

void sound_set_asset_gain(int snd, double gain) { audio_set_gain(snd, gain, 0); }

double sound_get_asset_gain(int snd) {
    const SoundAsset* a = asset(snd);
    return a ? a->gain.value : 1;
}

void sound_clear_all() {
    auto& s = st();
    while (!s.instances.empty()) erase_instance(s.instances.begin());
    for (auto& a : s.sounds)
        if (a.buffer) alDeleteBuffers(1, &a.buffer);
    s.sounds.clear();
}

// ---- Instances ----

int audio_play(int snd, double priority, bool loop) {
    auto& s = st();
    SoundAsset* a = asset(snd);
    if (!a) return -1;
    if (!std::isfinite(priority)) priority = 0;

    // Make room: the lowest priority gives way, the oldest first among equals.
    int live = 0;
    for (auto& [h, in] : s.instances) live += in.done ? 0 : 1;
    if (live >= s.max_voices) {
        auto victim = s.instances.end();
        for (auto it = s.instances.begin(); it != s.instances.end(); ++it) {
            if (it->second.done) continue;
            if (victim == s.instances.end() || it->second.priority < victim->second.priority)
                victim = it;
        }
        if (victim == s.instances.end() || victim->second.priority > priority) return -1;
        erase_instance(victim);
    }

    int handle = s.next_handle++;
    ++a->plays;
    SoundInstance& in = s.instances[handle];
    in.snd = snd;
    in.priority = priority;
    in.loop = loop;
    seek(in, a->offset);
    if (!in.done) start_source(in);
    return handle;
}

long audio_play_count(int snd) {
    const SoundAsset* a = asset(snd);
    return a ? a->plays : 0;
}

bool audio_exists(int h) { return instance(h) != nullptr; }

void audio_stop(int h) {
    auto& s = st();
    if (is_instance(h)) {
        auto it = s.instances.find(h);
        if (it != s.instances.end()) erase_instance(it);
        return;
    }
    if (!asset(h)) return;
    for (auto it = s.instances.begin(); it != s.instances.end();) {
        auto next = std::next(it);
        if (it->second.snd == h) erase_instance(it);
        it = next;
    }
}

void audio_pause(int h) {
    each(h, [](SoundInstance& in) {
        if (in.paused) return;
        if (in.source) {
            // A real-time device can finish a sound between two updates; paused, it would
            // hold its voice for ever and play again from the start on resume.
            ALint state = 0;
            alGetSourcei(in.source, AL_SOURCE_STATE, &state);
            if (state == AL_STOPPED) {
                in.done = true;
                return;
            }
        }
        in.pos = live_position(in);
        in.paused = true;
        if (in.source) alSourcePause(in.source);
    });
}

void audio_resume(int h) {
    each(h, [](SoundInstance& in) {
        if (!in.paused) return;
        in.paused = false;
        if (in.source) alSourcePlay(in.source);
    });
}

bool audio_is_playing(int h) {
    bool any = false;
    each(h, [&](SoundInstance&) { any = true; });
    return any;
}

bool audio_is_paused(int h) {
    bool any = false;
    each(h, [&](SoundInstance& in) { any = any || in.paused; });
    return any;
}

void audio_set_gain(int h, double gain, double ms) {
    if (!std::isfinite(gain)) return;
    gain = std::max(0.0, gain);
    if (is_instance(h)) {
        if (auto* in = instance(h)) {
            in->gain.set(gain, ms);
            apply(*in);
        }
        return;
    }
    if (SoundAsset* a = asset(h)) {
        a->gain.set(gain, ms);
        each(h, [](SoundInstance& in) { apply(in); });
    }
}

double audio_get_gain(int h) {
    if (auto* in = instance(h)) return in->gain.value;
    if (const SoundAsset* a = asset(h)) return a->gain.value;
    return 1;
}

void audio_set_pitch(int h, double pitch) {
    if (!std::isfinite(pitch)) return;
    pitch = std::max(0.01, pitch);
    if (auto* in = instance(h)) {
        in->pitch = pitch;
        apply(*in);
    } else if (SoundAsset* a = asset(h)) {
        a->pitch = pitch;
        each(h, [](SoundInstance& in) { apply(in); });
    }
}

double audio_get_pitch(int h) {
    if (auto* in = instance(h)) return in->pitch;
    if (const SoundAsset* a = asset(h)) return a->pitch;
    return 1;
}

void audio_set_position(int h, double seconds) {
    if (auto* in = instance(h)) {
        seek(*in, seconds);
    } else if (SoundAsset* a = asset(h)) {
        // On an asset: where its next plays start; playing instances go on where they are.
        a->offset = std::isfinite(seconds) ? std::clamp(seconds, 0.0, a->length()) : 0;
    }
}

double audio_get_position(int h) {
    if (auto* in = instance(h)) return in->paused ? in->pos : live_position(*in);
    if (const SoundAsset* a = asset(h)) return a->offset;
    return 0;
}

double audio_length(int h) {
    if (auto* in = instance(h)) return sound_get_length(in->snd);
    return sound_get_length(h);
}

bool audio_is_looping(int h) {
    bool any = false;
    each(h, [&](SoundInstance& in) { any = any || in.loop; });
    return any;
}

void audio_set_loop(int h, bool loop) {
    each(h, [&](SoundInstance& in) {
        in.loop = loop;
        apply(in);
    });
}

void audio_stop_all() {
    auto& s = st();
    while (!s.instances.empty()) erase_instance(s.instances.begin());
}

// ---- Device ----

bool audio_device_open() { return st().context != nullptr; }
int audio_max_voices() { return st().max_voices; }
void audio_set_max_voices(int n) { st().max_voices = std::max(1, n); }

}  // namespace plat

namespace plat::internal {

bool audio_open(const RunOptions& options) {
    auto& s = st();
    audio_close();

    bool loopback = options.headless || !options.audio_out.empty();
    if (loopback) {
        auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
            alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        s.render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
            alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        if (open && s.render) s.device = open(nullptr);
        if (!s.device) s.render = nullptr;
    } else {
        s.device = alcOpenDevice(nullptr);
    }
    if (!s.device) {
        std::fprintf(stderr, "audio: no audio device could be opened; running silent\n");
        return false;
    }

    std::vector<ALCint> attrs;
    if (s.render) {
        attrs = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                 ALC_FREQUENCY, mix_rate};
    }
    // Gains stay linear: no limiter squeezing loud mixes, no head-related filtering.
    attrs.insert(attrs.end(), {ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE, ALC_HRTF_SOFT, ALC_FALSE,
                               ALC_MONO_SOURCES, std::max(s.max_voices, 256), 0});
    s.context = alcCreateContext(s.device, attrs.data());
    if (!s.context || !alcMakeContextCurrent(s.context)) {
        std::fprintf(stderr, "audio: the audio device gave no context; running silent\n");
        if (s.context) alcDestroyContext(s.context);
        alcCloseDevice(s.device);
        s.context = nullptr;
        s.device = nullptr;
        s.render = nullptr;
        return false;
    }
    alDistanceModel(AL_NONE);
    s.float_buffers = alIsExtensionPresent("AL_EXT_FLOAT32");
    s.pending_frames = 0;

    if (!options.audio_out.empty()) {
        SF_INFO info{};
        info.samplerate = mix_rate;
        info.channels = 2;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        s.out = sf_open(options.audio_out.c_str(), SFM_WRITE, &info);
        if (!s.out) {
            std::fprintf(stderr, "audio: cannot write \"%s\": %s\n", options.audio_out.c_str(),
                         sf_strerror(nullptr));
        } else {
            sf_command(s.out, SFC_SET_CLIPPING, nullptr, SF_TRUE);
            s.out_path = options.audio_out;
        }
    }

    for (auto& a : s.sounds) make_buffer(a, false);
    for (auto& [h, in] : s.instances)
        if (!in.done && !in.source) start_source(in);
    return true;
}

bool audio_writing() { return st().out != nullptr; }

void audio_update(double dt) {
    auto& s = st();
    if (!std::isfinite(dt) || dt < 0) dt = 0;

    for (auto& a : s.sounds) a.gain.advance(dt);
    for (auto& [h, in] : s.instances) {
        in.gain.advance(dt);
        apply(in);
    }

    if (s.render) {
        s.pending_frames += dt * mix_rate;
        long frames = long(s.pending_frames);
        s.pending_frames -= double(frames);
        render_frames(frames);
    }

    for (auto it = s.instances.begin(); it != s.instances.end();) {
        auto next = std::next(it);
        SoundInstance& in = it->second;
        if (!in.done && !in.paused) {
            if (in.source) {
                ALint state = 0;
                alGetSourcei(in.source, AL_SOURCE_STATE, &state);
                if (state == AL_STOPPED) in.done = true;
            } else if (const SoundAsset* a = asset(in.snd)) {
                double p = in.pos + dt * in.pitch * a->pitch;
                if (p >= a->length() && !in.loop)
                    in.done = true;
                else
                    in.pos = std::fmod(p, a->length());
            }
        }
        if (in.done) erase_instance(it);
        it = next;
    }
}

void audio_close() {
    auto& s = st();
    while (!s.instances.empty()) erase_instance(s.instances.begin());
    if (s.out) {
        sf_close(s.out);
        s.out = nullptr;
        s.out_path.clear();
    }
    if (s.context) {
        for (auto& a : s.sounds)
            if (a.buffer) {
                alDeleteBuffers(1, &a.buffer);
                a.buffer = 0;
            }
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(s.context);
        s.context = nullptr;
    }
    if (s.device) {
        alcCloseDevice(s.device);
        s.device = nullptr;
    }
    s.render = nullptr;
}

}  // namespace plat::internal
