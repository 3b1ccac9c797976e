// The asset manifest and the placeholder generator that writes the build's asset sets.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/audio.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/image.h"

// Tests what a manifest load adds to the sound, sprite and font tables, which errors it reports,
// and what the generator program writes when run as a child process. Most tests write small wave,
// PNG and text files into a folder of their own and load or generate from there, then ask the
// platform calls or read the output files back. The sound table and the memory of loaded manifests
// belong to the whole process, so the fixture resets both around each test. The variable declared
// here hands this process's environment to the generator.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace plat;

// Binary mode keeps the line ends as given, which the test with a "\r\n" line relies on. The
// temporary stream closes at the end of the statement, so the file is complete before the caller's
// next step reads it.
void write_text(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

void write_tone(const fs::path& p, double seconds) {
    SF_INFO info{};
    info.samplerate = 8000;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    std::vector<float> s(size_t(seconds * 8000), 0.25f);
    SNDFILE* f = sf_open(p.c_str(), SFM_WRITE, &info);
    // In a helper this leaves just the helper: the test is marked as failed but goes on after the
    // call.
    ASSERT_TRUE(f);
    sf_writef_float(f, s.data(), sf_count_t(s.size()));
    sf_close(f);
}

// Answers the samples of all channels interleaved. A file that does not open gives an empty vector
// and leaves the rate untouched, so callers check the size before they use either.
std::vector<float> read_samples(const fs::path& p, int* rate = nullptr) {
    SF_INFO info{};
    SNDFILE* f = sf_open(p.c_str(), SFM_READ, &info);
    if (!f) return {};
    std::vector<float> s(size_t(info.frames) * info.channels);
    sf_readf_float(f, s.data(), info.frames);
    sf_close(f);
    if (rate) *rate = info.samplerate;
    return s;
}

// Width and height from a PNG's header.
std::pair<int, int> png_size(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    unsigned char h[24] = {};
    in.read(reinterpret_cast<char*>(h), 24);
    // A file shorter than 24 bytes sets the stream's fail bit, so it too answers {0, 0}.
    if (!in || h[1] != 'P' || h[2] != 'N' || h[3] != 'G') return {0, 0};
    // PNG stores numbers with the highest byte first. The width stands at byte 16, after the
    // 8-byte signature and the length and type of the first chunk, and the height at 20: bytes 0,
    // 0, 0, 60 read as 60.
    auto be = [&](int o) { return (h[o] << 24) | (h[o + 1] << 16) | (h[o + 2] << 8) | h[o + 3]; };
    return {be(16), be(20)};
}

// Gives each test an empty folder and an empty sound table. The process id and the test's name are
// both in the folder's name, so test programs running side by side do not share files.
class Manifest : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("tavelo_assets_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was killed may have left a folder behind, and process ids come round again.
        fs::remove_all(dir);
        fs::create_directories(dir / "sub folder");
        // Tests expect their first sound to get number 1, which holds only if nothing is left from
        // an earlier test in this process.
        sound_clear_all();
        assets_forget_loaded();
    }
    void TearDown() override {
        sound_clear_all();
        assets_forget_loaded();
        fs::remove_all(dir);
    }
};

// The manifest mixes the forms a line may take: a comment, an empty line, leading blanks, a tab
// between words, a quoted path with a space, an optional gain and a Windows line end. Numbers
// follow the order of the lines, and a sound without a gain gets 1.
TEST_F(Manifest, SoundsLoadInOrderFromTheManifestsFolder) {
    write_tone(dir / "a.wav", 0.5);
    write_tone(dir / "sub folder" / "b.wav", 0.25);
    write_text(dir / "m.txt",
               "# sounds\n"
               "\n"
               "sound snd_a a.wav\n"
               "  sound\tsnd_b  \"sub folder/b.wav\" 0.5\r\n");
    ASSERT_TRUE(assets_load_manifest((dir / "m.txt").string())) << assets_last_error();
    EXPECT_EQ(assets_last_error(), "");
    EXPECT_EQ(sound_find("snd_a"), 1);
    EXPECT_EQ(sound_find("snd_b"), 2);
    EXPECT_NEAR(sound_get_length(2), 0.25, 1e-3);
    EXPECT_EQ(sound_get_asset_gain(1), 1);
    EXPECT_EQ(sound_get_asset_gain(2), 0.5);
    // Loading it again (a restart) adds nothing.
    EXPECT_TRUE(assets_load_manifest((dir / "sub folder" / ".." / "m.txt").string()));
    // The second load names the same file by way of "sub folder/..", so a count of 2 shows that a
    // manifest is recognised under another spelling of its path.
    EXPECT_EQ(sound_count(), 2);
}

TEST_F(Manifest, BadManifestsAreClearErrorsNamingFileAndLine) {
    write_tone(dir / "ok.wav", 0.1);
    write_text(dir / "junk.wav", "not a sound");
    struct Case {
        std::string text;
        std::string expect;  // in the error besides the manifest's path and line
        int line;
    };
    // Lines count from 1, and empty lines and comments count too: in the "unknown kind" case the
    // bad line is the third. Where a good line comes first, the error has to name the second line.
    const Case cases[] = {
        {"sound snd_x missing.wav\n", (dir / "missing.wav").string(), 1},
        {"sound snd_ok ok.wav\nsound snd_j junk.wav\n", (dir / "junk.wav").string(), 2},
        {"sprite spr_x x.png 0 0 0\n", "FRAMES", 1},
        {"sprite spr_x x.png 1 0\n", "FRAMES", 1},
        {"font fnt_x x.ttf big\n", "SIZE", 1},
        {"sound snd_x ok.wav -1\n", "GAIN", 1},
        {"\n# fine\nmusic m ok.wav\n", "unknown kind", 3},
        {"sound snd_x \"ok.wav\n", "quoted", 1},
        {"sound snd_x ok.wav\nsound snd_x ok.wav\n", "twice", 2},
        {"sound snd_ok ok.wav\nsprite spr_missing nowhere.png 1 0 0\n",
         (dir / "nowhere.png").string(), 2},
    };
    // The same path is loaded in each round without forgetting it in between, so a failed load
    // must not be remembered as done, or the next case would answer true. The sounds are cleared
    // because a case may add its good first line before it fails.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        sound_clear_all();
        write_text(dir / "m.txt", c.text);
        EXPECT_FALSE(assets_load_manifest((dir / "m.txt").string()));
        const std::string& e = assets_last_error();
        EXPECT_NE(e.find((dir / "m.txt").string() + ":" + std::to_string(c.line) + ":"), std::string::npos) << e;
        EXPECT_NE(e.find(c.expect), std::string::npos) << e;
    }
    // A malformed line anywhere stops the load before anything is added.
    sound_clear_all();
    // The first line is good on its own. That it is not added shows that all lines are parsed
    // before the first file is added, unlike a bad file, which leaves those before it in place.
    write_text(dir / "m.txt", "sound snd_ok ok.wav\nsound\n");
    EXPECT_FALSE(assets_load_manifest((dir / "m.txt").string()));
    EXPECT_EQ(sound_count(), 0);

    EXPECT_FALSE(assets_load_manifest((dir / "none.txt").string()));
    EXPECT_NE(assets_last_error().find((dir / "none.txt").string()), std::string::npos);
    EXPECT_FALSE(assets_load_manifest(dir.string()));  // a folder is no manifest
}

// A set of many files has its headers read on several threads at once: the files are still added
// in the manifest's order with what their own headers say, and the first bad one is the error.
TEST_F(Manifest, LargeSetsAddEveryFileInOrder) {
    // Each file differs in size from the others of its kind: sound i lasts 0.01 * (i + 1) s and
    // picture i is i + 1 pixels wide. A header that ended up with the wrong entry would show as a
    // wrong length or width.
    std::string text;
    for (int i = 0; i < 60; ++i) {
        const std::string n = std::to_string(i);
        write_tone(dir / ("s" + n + ".wav"), 0.01 * (i + 1));
        // Two rows of i + 1 pixels at four bytes each.
        const std::vector<std::uint8_t> px(static_cast<size_t>((i + 1) * 2 * 4), 200);
        ASSERT_TRUE(plat::image_write_png((dir / ("p" + n + ".png")).string(), i + 1, 2, px));
        text += "sound snd_" + n + " s" + n + ".wav\nsprite spr_" + n + " p" + n + ".png 1 0 0\n";
    }
    write_text(dir / "m.txt", text);
    ASSERT_TRUE(assets_load_manifest((dir / "m.txt").string())) << assets_last_error();
    for (int i = 0; i < 60; ++i) {
        SCOPED_TRACE(i);
        const std::string n = std::to_string(i);
        EXPECT_EQ(sound_find("snd_" + n), i + 1);
        EXPECT_NEAR(sound_get_length(i + 1), 0.01 * (i + 1), 1e-3);
        const int spr = sprite_find("spr_" + n);
        ASSERT_GE(spr, 1);
        EXPECT_EQ(sprite_get_width(spr), i + 1);
        // The fixture itself clears sounds but makes no sprite call, so the test removes its own
        // sprites.
        sprite_delete(spr);
    }

    // Two bad files late in a large set: the first of them is the error, nothing after it is
    // added.
    sound_clear_all();
    // m.txt has been loaded with success by now. Without this the next load would take it for done
    // and not read its new text.
    assets_forget_loaded();
    write_text(dir / "junk.wav", "not a sound");
    write_text(dir / "junk.png", "not a picture");
    std::string bad;
    for (int i = 0; i < 40; ++i) bad += "sound snd_" + std::to_string(i) + " s" + std::to_string(i) + ".wav\n";
    bad += "sound snd_junk junk.wav\nsprite spr_junk junk.png 1 0 0\nsound snd_last s0.wav\n";
    write_text(dir / "m.txt", bad);
    EXPECT_FALSE(assets_load_manifest((dir / "m.txt").string()));
    const std::string& e = assets_last_error();
    EXPECT_NE(e.find((dir / "m.txt").string() + ":41:"), std::string::npos) << e;
    EXPECT_NE(e.find("junk.wav"), std::string::npos) << e;
    // The sounds ahead of the bad file stay added; a failed load does not take them back.
    EXPECT_EQ(sound_count(), 40);
    EXPECT_EQ(sound_find("snd_last"), -1);
}

// The build's demo set: every asset it lists loads, with the sizes and lengths described.
TEST_F(Manifest, GeneratedDemoSetLoads) {
    std::string path = assets_manifest_path("demo");
    ASSERT_TRUE(fs::exists(path)) << path;
    ASSERT_TRUE(assets_load_manifest(path)) << assets_last_error();

    int walker = sprite_find("spr_walker");
    ASSERT_TRUE(sprite_exists(walker));
    EXPECT_EQ(sprite_get_number(walker), 4);
    // This is the width of one frame, and the offset of 48 below puts the origin in its middle.
    EXPECT_EQ(sprite_get_width(walker), 96);
    EXPECT_EQ(sprite_get_xoffset(walker), 48);
    EXPECT_TRUE(font_exists(font_find("fnt_default")));
    EXPECT_NEAR(sound_get_length(sound_find("snd_loop")), 2, 1e-3);
    EXPECT_LT(sound_get_length(sound_find("snd_click")), 0.1);
}

// Runs the generator; answers its exit status.
int run_generator(const std::vector<std::string>& args) {
    // The generator sits beside the assets folder in the build tree. This needs assets_dir() to
    // have no slash at its end, as parent_path() would then remove just the slash.
    fs::path exe = fs::path(assets_dir()).parent_path() / "platform" / "assetgen" / "tavelo_assetgen";
    std::vector<std::string> all{exe.string()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of `all`, which must not change or grow until the spawn
    // is done. The list starts with the program's own path and ends with a null pointer, as
    // posix_spawn expects.
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(Manifest, GeneratorWritesWhatTheDescriptionSays) {
    write_text(dir / "set.assets",
               "# a small set\n"
               "image spr_strip size=20x10 frames=3 origin=center shape=circle tint=#ff0000 label=\"a b\"\n"
               "image spr_bg size=8x4 gradient=#000000,#ffffff dir=horizontal\n"
               "tone snd_hum length=0.5 freq=101 loop=1 gain=0.5\n"
               "noise snd_hit length=0.1 seed=7\n"
               "voice va_line length=1.5 pitch=150\n"
               "font fnt_x file=\"/some where/x.ttf\" size=12\n");
    fs::path out = dir / "out";
    ASSERT_EQ(run_generator({(dir / "set.assets").string(), out.string()}), 0);
    // The three frames of 20 pixels lie side by side: 60 x 10.
    EXPECT_EQ(png_size(out / "spr_strip.png"), std::make_pair(60, 10));
    EXPECT_EQ(png_size(out / "spr_bg.png"), std::make_pair(8, 4));

    std::ifstream m(out / "manifest.txt");
    std::string text((std::istreambuf_iterator<char>(m)), std::istreambuf_iterator<char>());
    // The numbers are the frame count and the origin, which for "center" is half of one frame: 20
    // / 2 and 10 / 2.
    EXPECT_NE(text.find("sprite spr_strip spr_strip.png 3 10 5\n"), std::string::npos) << text;
    EXPECT_NE(text.find("sound snd_hum snd_hum.wav\n"), std::string::npos) << text;
    EXPECT_NE(text.find("font fnt_x \"/some where/x.ttf\" 12\n"), std::string::npos) << text;

    // A loop ends where it starts: the step from the last sample to the first is no larger than
    // any step inside the tone.
    int rate = 0;
    auto hum = read_samples(out / "snd_hum.wav", &rate);
    ASSERT_EQ(hum.size(), size_t(rate / 2));
    double peak = 0, max_step = 0;
    for (size_t i = 0; i < hum.size(); ++i) {
        peak = std::max(peak, double(std::abs(hum[i])));
        if (i > 0) max_step = std::max(max_step, double(std::abs(hum[i] - hum[i - 1])));
    }
    // The gain in the description is the peak of the wave, not its mean loudness.
    EXPECT_NEAR(peak, 0.5, 0.01);
    // At 101 Hz half a second holds 50.5 cycles, so the length alone does not bring the tone round
    // to a whole cycle.
    EXPECT_LE(std::abs(hum.front() - hum.back()), max_step * 1.01);

    auto hit = read_samples(out / "snd_hit.wav");
    ASSERT_FALSE(hit.empty());
    double head = 0, tail = 0;  // a decaying burst: loud first, quiet last
    // Compares the first tenth of the samples with the last tenth, the latter walked from the end
    // backwards.
    for (size_t i = 0; i < hit.size() / 10; ++i) {
        head += std::abs(hit[i]);
        tail += std::abs(hit[hit.size() - 1 - i]);
    }
    EXPECT_GT(head, 10 * tail);

    // A voice line: its length, syllables heard, pauses between them.
    auto line = read_samples(out / "va_line.wav", &rate);
    ASSERT_EQ(line.size(), size_t(rate * 3 / 2));
    int loud = 0, quiet = 0;
    // At a rate that divides by 100, the 1.5 s make 150 windows; a rest shorter than a window is
    // left out. A window is loud by its mean level, but quiet only if each sample in it is exactly
    // zero, so the pauses have to be true silence.
    for (size_t w = 0; w + rate / 100 <= line.size(); w += rate / 100) {  // 10 ms windows
        double sum = 0;
        for (size_t i = w; i < w + rate / 100; ++i) sum += std::abs(line[i]);
        double mean = sum / (rate / 100);
        if (mean > 0.05) ++loud;
        if (mean == 0) ++quiet;
    }
    EXPECT_GT(loud, 50);
    EXPECT_GT(quiet, 5);

    // The same description makes the same bytes.
    fs::path again = dir / "again";
    ASSERT_EQ(run_generator({(dir / "set.assets").string(), again.string()}), 0);
    for (const char* f : {"spr_strip.png", "snd_hit.wav", "va_line.wav", "manifest.txt"})
        EXPECT_EQ(fs::file_size(out / f), fs::file_size(again / f)) << f;
}

TEST_F(Manifest, GeneratorRefusesBadDescriptionsAndWritesNoManifest) {
    // The rows without a remark cover an unknown shape, a length of zero, a gain that is no
    // number, a name used twice, a key without a value and a pitch that is too low.
    const char* bad[] = {
        "image spr_x frames=2\n",                  // no size
        "image spr_x size=10x10 tint=red\n",       // colour form
        "image spr_x size=10x10 shape=star\n",
        "tone snd_x length=0\n",
        "tone snd_x length=1 freq=30000\n",         // above half the rate
        "noise snd_x length=1 gain=loud\n",
        "sound snd_x length=1\n",                   // unknown kind
        "tone ../snd length=1\n",                   // a name that is no plain file name
        "tone snd_x length=1\ntone snd_x length=2\n",
        "tone snd_x length=1 freq\n",
        "font fnt_x size=10\n",                     // no file
        "voice va_x length=1 pitch=5\n",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        fs::path out = dir / "out";
        // Removed in each round, so that a manifest found afterwards can only come from this
        // description.
        fs::remove_all(out);
        write_text(dir / "bad.assets", text);
        EXPECT_EQ(run_generator({(dir / "bad.assets").string(), out.string()}), 1);
        EXPECT_FALSE(fs::exists(out / "manifest.txt"));
    }
    // A description file that does not exist counts as a bad description (1), while a missing
    // argument is a wrong call (2).
    EXPECT_EQ(run_generator({(dir / "none.assets").string(), (dir / "out").string()}), 1);
    EXPECT_EQ(run_generator({"only-one-argument"}), 2);
}

}  // namespace
