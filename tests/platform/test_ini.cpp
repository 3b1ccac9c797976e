/*
 * Checks that INI files give back exactly what was stored in them and that damaged files or
 * stopped writes lose nothing. Each test gets a save folder of its own from the fixture, and
 * relative file names resolve into it. Data goes from open through reads and writes in memory to
 * close, which touches the disk only after a change and tells the outcome as an IniClose value.
 * The ini_ functions share one current file, while each IniFile object holds its own. Tests reopen
 * a file after closing it to see what really reached the disk.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "platform/containers.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/internal/files_hook.h"

using namespace plat;
namespace fs = std::filesystem;

namespace {

class IniTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process number and the test name keep tests that run side by side out of each
        // other's folders. The folder is removed first because an earlier process with the same
        // number may have left one behind.
        dir_ = fs::temp_directory_path() /
               ("tavelo_ini_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        set_save_directory(dir_.string());
    }
    void TearDown() override {
        // The hook goes first: a test's lambda holds references to its locals, which are gone by
        // now, even if a failed ASSERT left the test early.
        internal::before_rename_hook() = nullptr;
        set_save_directory("");
        fs::remove_all(dir_);
    }
    // The result of the read is dropped, so a failed read shows up only as a text that doesn't
    // match.
    std::string slurp(const std::string& name) {
        std::string s;
        read_file(resolve_path(name), s);
        return s;
    }
    // Writes the bytes as given, past the safe writer and its rename hook. The stream is a
    // temporary, so the data is flushed and the file closed before the next statement opens it. An
    // ofstream makes no folders, so the save folder must exist by then.
    void put(const std::string& name, const std::string& data) {
        std::ofstream(resolve_path(name), std::ios::binary) << data;
    }
    fs::path dir_;
};

}  // namespace

TEST_F(IniTest, RoundTripOfAwkwardTextsAndExactNumbers) {
    // The length is given because a string built from the bare literal would stop at the zero
    // byte.
    const std::string nul("x\0y", 3);
    // Each text holds something a plain "key = value" line would lose or misread, such as line
    // breaks, outer blanks, a header, a comment sign or nothing at all.
    const std::pair<std::string, std::string> texts[] = {
        {"newlines", "one\ntwo\r\nthree"},
        {"edges", "  padded\t "},
        {"backslashes", "C:\\dir\\n\\x41\\"},
        {"brackets", "[engine]\nkey = value"},
        {"comment-like", "; not a comment # either"},
        {"equals", "a=b=c"},
        {"utf8", "Ünïcödé 日本"},
        {"nul", nul},
        {"empty", ""},
        {"spaces only", "   "},
        {"multi-line marker", "<<<END"},
    };
    // 0.1 and 1.0 / 3.0 come back equal only if enough digits are written, up to 17 for a double.
    // 5e-324 is the smallest positive double. Both loops below count to 8, so a number added here
    // needs them changed too.
    const double numbers[] = {0.1, 1.0 / 3.0, -0.0, 1e300, 5e-324, 123456789012345.0, -2.5,
                              std::numeric_limits<double>::infinity()};
    Handle m = map_create();
    map_set(m, "quote\"", "line\nbreak");
    map_set(m, "n", 0.1);

    ASSERT_TRUE(ini_open("save.ini"));
    for (auto& [k, v] : texts) ini_write_text("texts", k, v);
    for (int i = 0; i < 8; ++i) ini_write_number("numbers", std::string("n").append(std::to_string(i)), numbers[i]);
    // Names need the same care as values: this section name contains the bracket that would end
    // its header, and the key has outer blanks and an equals sign.
    ini_write_text("odd [section] = ;", " odd key = [x] ", "v");
    ini_write_text("engine", "data", map_write(m));
    ASSERT_TRUE(ini_close());
    EXPECT_EQ(ini_last_close(), IniClose::written);

    ASSERT_TRUE(ini_open(resolve_path("save.ini")));  // absolute names work too
    for (auto& [k, v] : texts) {
        SCOPED_TRACE(k);
        EXPECT_EQ(ini_read_text("texts", k, "default"), v);
    }
    for (int i = 0; i < 8; ++i) {
        // 99 is none of the numbers, so a lost key can't pass as a match. The sign is compared
        // separately because -0.0 == 0.0 holds.
        double got = ini_read_number("numbers", std::string("n").append(std::to_string(i)), 99);
        EXPECT_EQ(got, numbers[i]);
        EXPECT_EQ(std::signbit(got), std::signbit(numbers[i]));
    }
    EXPECT_EQ(ini_read_text("odd [section] = ;", " odd key = [x] ", ""), "v");
    Handle back = map_create();
    ASSERT_TRUE(map_read(back, ini_read_text("engine", "data", "")));
    EXPECT_EQ(map_get(back, "quote\""), Value("line\nbreak"));
    EXPECT_EQ(map_get(back, "n"), Value(0.1));
    // Reading changes nothing, so nothing is written.
    EXPECT_FALSE(ini_close());
    EXPECT_EQ(ini_last_close(), IniClose::unchanged);
}

TEST_F(IniTest, ReadsAndDeletesOnAHandWrittenFile) {
    // The file starts with a UTF-8 byte order mark and has comments after headers, a key without
    // blanks around "=" and blanks after a value. None of these may end up in a name or value, and
    // the backslashes in the bare path stay as they are.
    put("hand.ini",
        "\xEF\xBB\xBF; progress\n[game_saves] ; written by hand\nresume_game = 3\nset_rated=1  \n"
        "name = Lara\npath = C:\\games\\x\n\n[Other]# more\nk = +7\nbad = 12abc\n");
    IniFile f;
    ASSERT_TRUE(f.open("hand.ini"));
    EXPECT_FALSE(f.was_corrupt());
    EXPECT_EQ(f.read_number("game_saves", "resume_game", 0), 3);
    EXPECT_EQ(f.read_number("game_saves", "set_rated", 0), 1);
    EXPECT_EQ(f.read_number("game_saves", "name", -1), -1);  // a text is not a number
    EXPECT_EQ(f.read_text("game_saves", "name", ""), "Lara");
    EXPECT_EQ(f.read_text("game_saves", "path", ""), "C:\\games\\x");
    EXPECT_EQ(f.read_number("Other", "k", 0), 7);
    // A number must take up the whole value: "12abc" gives the default 5, not 12, while the sign
    // in "+7" is accepted.
    EXPECT_EQ(f.read_number("Other", "bad", 5), 5);
    EXPECT_EQ(f.read_text("game_saves", "resume_game", ""), "3");
    EXPECT_FALSE(f.section_exists("other"));  // names are case sensitive
    EXPECT_EQ(f.keys("game_saves"),
              (std::vector<std::string>{"resume_game", "set_rated", "name", "path"}));

    f.key_delete("game_saves", "name");
    // Deleting a key that isn't there does nothing.
    f.key_delete("game_saves", "missing");
    f.section_delete("Other");
    EXPECT_FALSE(f.key_exists("game_saves", "name"));
    EXPECT_TRUE(f.key_exists("game_saves", "path"));
    EXPECT_FALSE(f.section_exists("Other"));
    EXPECT_EQ(f.close(), IniClose::written);

    ASSERT_TRUE(f.open("hand.ini"));
    EXPECT_EQ(f.sections(), (std::vector<std::string>{"game_saves"}));
    EXPECT_FALSE(f.key_exists("game_saves", "name"));
    EXPECT_EQ(f.read_number("game_saves", "resume_game", 0), 3);
    // Writing a value the file already holds is no change.
    f.write_number("game_saves", "resume_game", 3);
    EXPECT_EQ(f.close(), IniClose::unchanged);
}

// A file that is not text reads as empty and is never written over (an image in the save
// folder that a save was given the name of).
TEST_F(IniTest, AFileThatIsNotTextReadsAsEmptyAndIsNeverOverwritten) {
    // The length of 16 keeps the zero bytes in the middle: 8 bytes of signature, 4 of length and 4
    // of chunk name.
    const std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    put("c.ini", png);
    IniFile f;
    ASSERT_TRUE(f.open("c.ini"));
    EXPECT_TRUE(f.was_corrupt());
    EXPECT_FALSE(f.section_exists("engine"));
    EXPECT_EQ(f.read_number("engine", "event", 4), 4);
    // The write is refused at once and not only at close, so the read after it still gets its
    // default. Close then reports the lost write as failed.
    f.write_text("engine", "data", "a save");
    EXPECT_EQ(f.read_text("engine", "data", "none"), "none");
    EXPECT_EQ(f.close(), IniClose::failed);
    EXPECT_EQ(slurp("c.ini"), png);
}

// Lines that cannot be read are skipped, and kept when the file is written: a stray line in a
// progress file costs neither the keys around it nor itself.
TEST_F(IniTest, UnreadableLinesAreSkippedAndKept) {
    // Unlike a file that isn't text, this one stays writable although was_corrupt() is true for
    // both. A header may be followed by a comment but not by other text, so "[engine] junk" opens
    // no section, and its key must not slip into game_saves either.
    const std::string data =
        "[game_saves]\nresume_game = 3\nthis line is stray\nset_rated = 1\n"
        "[engine] junk\nevent = 1\n[Other]\nk = 2\n=no key\n[engi\n";
    put("p.ini", data);
    IniFile f;
    ASSERT_TRUE(f.open("p.ini"));
    EXPECT_TRUE(f.was_corrupt());
    EXPECT_EQ(f.read_number("game_saves", "resume_game", 0), 3);
    EXPECT_EQ(f.read_number("game_saves", "set_rated", 0), 1);
    EXPECT_EQ(f.read_number("Other", "k", 0), 2);
    // The keys under a header that cannot be read belong to no section.
    EXPECT_FALSE(f.section_exists("engine"));
    EXPECT_EQ(f.read_number("game_saves", "event", -1), -1);
    EXPECT_EQ(f.sections(), (std::vector<std::string>{"game_saves", "Other"}));

    f.write_number("game_saves", "resume_game", 4);
    // A new key has to go in above the unreadable header that follows its section. Put after
    // "[engine] junk" or "[engi", it would belong to no section, and the reads after the reopen
    // would miss it.
    f.write_number("game_saves", "chapter", 2);
    f.write_number("Other", "k2", 5);
    EXPECT_EQ(f.close(), IniClose::written);
    const std::string after = slurp("p.ini");
    for (const char* kept : {"this line is stray\n", "[engine] junk\nevent = 1\n", "=no key\n",
                             "[engi\n"})
        EXPECT_NE(after.find(kept), std::string::npos) << kept;
    ASSERT_TRUE(f.open("p.ini"));
    EXPECT_EQ(f.read_number("game_saves", "resume_game", 0), 4);
    EXPECT_EQ(f.read_number("game_saves", "chapter", 0), 2);
    EXPECT_EQ(f.read_number("game_saves", "set_rated", 0), 1);
    EXPECT_EQ(f.read_number("Other", "k2", 0), 5);
    EXPECT_FALSE(f.section_exists("engine"));
}

// Reading and writing split lines alike, so whatever a file's line breaks and marks, what was
// read and what was written read back after the rewrite.
TEST_F(IniTest, ARewriteReadsBackAsWritten) {
    const std::pair<const char*, std::string> files[] = {
        {"lone CR", "[s]\rk = 1\rj = x\r"},
        {"CRLF", "[s]\r\nk = 1\r\nj = x\r\n"},
        {"mark after blanks", "\n  \n\xEF\xBB\xBF[s]\nk = 1\n[t]\nj = x\n"},
        {"mark first", "\xEF\xBB\xBF[s]\nk = 1\nj = x"},
        {"keys above the first header", "k = 1\n[s]\nj = x\n"},
        {"a section twice", "[s]\nk = 1\n[t]\nm = 0\n[s]\nj = x\n"},
        {"CR inside a line", "[s]\nk = 1\r[t]\nj = x\n"},
    };
    for (auto& [name, data] : files) {
        SCOPED_TRACE(name);
        put("r.ini", data);
        IniFile f;
        ASSERT_TRUE(f.open("r.ini"));
        // Takes down everything the first read found, to be compared after the rewrite. The list
        // must not be empty, or the comparison would pass without checking anything.
        std::vector<std::tuple<std::string, std::string, std::string>> before;
        for (const std::string& sec : f.sections())
            for (const std::string& key : f.keys(sec))
                before.emplace_back(sec, key, f.read_text(sec, key, "<none>"));
        EXPECT_FALSE(before.empty());
        // One key joins a section that every file has, and the other needs a new section. In "mark
        // first" the last line has no line break, so the added text must not run on from "j = x".
        f.write_text("s", "added", "new");
        f.write_text("fresh", "n", "7");
        ASSERT_EQ(f.close(), IniClose::written);
        ASSERT_TRUE(f.open("r.ini"));
        for (auto& [sec, key, value] : before) EXPECT_EQ(f.read_text(sec, key, "<none>"), value);
        EXPECT_EQ(f.read_text("s", "added", ""), "new");
        EXPECT_EQ(f.read_text("fresh", "n", ""), "7");
        EXPECT_FALSE(f.was_corrupt());
    }
}

TEST_F(IniTest, MissingFileReadsAsEmptyWithDefaults) {
    // Opening succeeds without a file, and closing without a write creates none. ini_close()
    // returns false here because nothing was written, so false alone doesn't mean failure;
    // ini_last_close() tells the cases apart.
    ASSERT_TRUE(ini_open("missing.ini"));
    EXPECT_EQ(ini_read_number("s", "k", 2.5), 2.5);
    EXPECT_FALSE(ini_section_exists("s"));
    EXPECT_FALSE(ini_close());
    EXPECT_FALSE(file_exists("missing.ini"));

    // No file open: defaults, and writes go nowhere.
    ini_write_number("s", "k", 1);
    EXPECT_EQ(ini_read_number("s", "k", 3), 3);
    EXPECT_FALSE(ini_close());
    EXPECT_EQ(ini_last_close(), IniClose::not_open);
    EXPECT_FALSE(ini_open(""));
}

TEST_F(IniTest, WriteStoppedBeforeTheRenameLeavesTheOldFile) {
    ASSERT_TRUE(ini_open("p.ini"));
    ini_write_number("game_saves", "resume_game", 2);
    ASSERT_TRUE(ini_close());
    const std::string before = slurp("p.ini");

    std::string tmp_seen;
    // The hook runs when the temporary file is written but not yet renamed. Returning false stops
    // there, so the 9 exists only in the temporary file and p.ini still holds 2.
    internal::before_rename_hook() = [&](const std::string& tmp) {
        tmp_seen = tmp;
        return false;  // the "crash"
    };
    ASSERT_TRUE(ini_open("p.ini"));
    ini_write_number("game_saves", "resume_game", 9);
    EXPECT_FALSE(ini_close());
    EXPECT_EQ(ini_last_close(), IniClose::failed);
    EXPECT_EQ(slurp("p.ini"), before);
    // The leftover temporary file is whole, and does not disturb the next open and write.
    ASSERT_FALSE(tmp_seen.empty());
    EXPECT_TRUE(fs::exists(tmp_seen));
    const std::string leftover = slurp(tmp_seen);

    internal::before_rename_hook() = nullptr;
    ASSERT_TRUE(ini_open("p.ini"));
    EXPECT_EQ(ini_read_number("game_saves", "resume_game", 0), 2);
    ini_write_number("game_saves", "resume_game", 9);
    EXPECT_TRUE(ini_close());
    ASSERT_TRUE(ini_open("p.ini"));
    EXPECT_EQ(ini_read_number("game_saves", "resume_game", 0), 9);
    ini_close();
    EXPECT_EQ(slurp(tmp_seen), leftover);  // a later write has a temporary file of its own
}

TEST_F(IniTest, UnwritableFolderReportsFailure) {
    IniFile f;
    // A missing folder looks like a missing file when opening. The failure shows only at close, as
    // the writer doesn't create folders.
    ASSERT_TRUE(f.open("no/such/folder/x.ini"));
    f.write_text("s", "k", "v");
    EXPECT_EQ(f.close(), IniClose::failed);
}

TEST_F(IniTest, TwoFilesOpenAtOnce) {
    IniFile a, b;
    ASSERT_TRUE(a.open("a.ini"));
    ASSERT_TRUE(b.open("b.ini"));
    a.write_text("s", "k", "from a");
    b.write_text("s", "k", "from b");
    EXPECT_EQ(a.read_text("s", "k", ""), "from a");
    EXPECT_EQ(a.close(), IniClose::written);
    EXPECT_EQ(b.close(), IniClose::written);
    // This must come after b.close(), since b's text is not on disk before that.
    ASSERT_TRUE(a.open("b.ini"));
    EXPECT_EQ(a.read_text("s", "k", ""), "from b");
}
