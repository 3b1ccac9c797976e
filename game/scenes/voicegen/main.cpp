// tavelo_voicegen OUTDIR [--speaker-program PROGRAM]
// Speaks every voice clip of the story-text table into OUTDIR/snd_N.wav, one voice per speaker,
// and the clips named by asset (the sample tour's, in English and Japanese) into
// OUTDIR/NAME.wav in their own language, and writes OUTDIR/manifest.txt listing them. A clip
// whose words and voice are unchanged since the last run (OUTDIR/NAME.txt) is not spoken again.
// Without the speech program (espeak-ng) a clip is a quiet hum as long as its line would take
// to say, so the game still times its lines by their voices.
#include <sndfile.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "game/scenes/story_text.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Clip {
    std::string name, speaker, lang, words;
};

std::string read_all(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool write_all(const fs::path& p, const std::string& data) {
    std::ofstream out(p, std::ios::binary);
    out << data;
    return bool(out);
}

// Runs the program with its arguments (no shell); true when it exited with status 0.
bool run(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A soft hum as long as the words would take to say at the speaker's speed.
bool write_hum(const fs::path& path, const std::string& words, int speed) {
    const int rate = 22050;
    const double word_count = std::max<size_t>(1, std::count(words.begin(), words.end(), ' ') + 1);
    const double seconds = std::max(0.6, word_count * 60.0 / std::max(60, speed));
    std::vector<float> samples(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < samples.size(); ++i) {
        const double t = double(i) / rate;
        const double env = 0.5 - 0.5 * std::cos(2 * 3.14159265358979 * std::fmod(t * 2.5, 1.0));
        samples[i] = float(0.15 * env * std::sin(2 * 3.14159265358979 * 180 * t));
    }
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f) return false;
    const sf_count_t n = sf_writef_float(f, samples.data(), sf_count_t(samples.size()));
    sf_close(f);
    return n == sf_count_t(samples.size());
}

std::vector<Clip> clips_of_table() {
    std::map<int, Clip> by_number;
    for (const game::StoryLine& l : game::story_lines()) {
        const std::string words = game::spoken_words(l);
        const std::string speaker(l.voice_id.empty() ? l.speaker : l.voice_id);
        if (l.clip >= 0)
            by_number.emplace(l.clip, Clip{"snd_" + std::to_string(l.clip), speaker, "", words});
        if (l.clip2 >= 0) {
            // The second clip is the second speaker's, where the line names two.
            by_number.emplace(l.clip2, Clip{"snd_" + std::to_string(l.clip2),
                                            std::string(game::second_speaker(speaker)), "", words});
        }
    }
    std::vector<Clip> out;
    for (auto& [n, c] : by_number) out.push_back(c);
    for (const game::NamedClip& c : game::named_clips()) {
        const game::StoryLine* l = game::story_line(c.key);
        if (!l) continue;
        const std::string_view who = l->voice_id.empty() ? l->speaker : l->voice_id;
        out.push_back(Clip{std::string(c.name), std::string(who), std::string(c.lang),
                           c.spoken.empty() ? game::spoken_words(*l)
                                            : game::strip_markup(c.spoken)});
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    std::string program = "espeak-ng";
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--speaker-program" && i + 1 < argc) program = argv[++i];
        else if (a.rfind("--", 0) == 0) {
            std::fprintf(stderr, "usage: tavelo_voicegen OUTDIR [--speaker-program PROGRAM]\n");
            return 2;
        } else args.push_back(a);
    }
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: tavelo_voicegen OUTDIR [--speaker-program PROGRAM]\n");
        return 2;
    }
    const fs::path out = args[0];
    std::error_code ec;
    fs::create_directories(out, ec);
    const bool have_speech = run({program, "--version"});
    if (!have_speech)
        std::fprintf(stderr, "tavelo_voicegen: %s is missing; the voice clips are hums\n",
                     program.c_str());

    std::string manifest = "# Generated by tavelo_voicegen from the story text; do not edit.\n";
    int spoken = 0;
    for (const Clip& c : clips_of_table()) {
        std::string voice_storage;
        const game::SpeakerVoice v = game::speaker_voice(c.speaker, c.lang, voice_storage);
        const std::string& name = c.name;
        const fs::path wav = out / (name + ".wav"), stamp = out / (name + ".txt");
        const std::string key = std::string(have_speech ? "speech" : "hum") + "\t" +
                                std::string(v.voice) + "\t" + std::to_string(v.pitch) + "\t" +
                                std::to_string(v.speed) + "\t" + c.words + "\n";
        if (!fs::exists(wav) || read_all(stamp) != key) {
            fs::remove(stamp, ec);
            bool ok = have_speech && run({program, "-v", std::string(v.voice), "-p",
                                          std::to_string(v.pitch), "-s", std::to_string(v.speed),
                                          "-w", wav.string(), c.words});
            if (!ok) ok = write_hum(wav, c.words, v.speed);
            if (!ok || !write_all(stamp, key)) {
                std::fprintf(stderr, "tavelo_voicegen: cannot write \"%s\"\n", wav.c_str());
                return 1;
            }
            ++spoken;
        }
        manifest += "sound " + name + " " + name + ".wav\n";
    }
    const fs::path tmp = out / "manifest.txt.tmp";
    if (!write_all(tmp, manifest)) return 1;
    fs::rename(tmp, out / "manifest.txt", ec);
    if (ec) return 1;
    if (spoken > 0) std::printf("tavelo_voicegen: %d clips spoken\n", spoken);
    return 0;
}
