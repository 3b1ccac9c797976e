/*
 * Checks the calls that reach outside the game: opening addresses, analytics, ads, sharing and
 * dialogs. Each test makes the calls and then compares what they left behind, in the in-memory
 * service_log() and, for analytics, ads and sharing, in files under the save directory. The
 * fixture gives every test its own directory, fresh settings and an empty log, so exact
 * comparisons hold. Settings have to be changed before the call they should affect.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/files.h"
#include "platform/services.h"
#include "platform/settings.h"

using namespace plat;
namespace fs = std::filesystem;

namespace {

class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("tavelo_services_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        set_save_directory(dir_.string());
        service_settings_reset();
        service_settings().browser_command.clear();  // record only, even outside ctest
        service_settings().dialogs_headless = true;
        service_log_clear();
    }
    void TearDown() override {
        service_settings_reset();
        set_save_directory("");
        fs::remove_all(dir_);
    }
    // Binary mode keeps every byte as written. A file that cannot be opened reads as an empty
    // string, so a missing file shows up as a failed comparison.
    static std::string slurp(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    fs::path dir_;
};

}  // namespace

TEST_F(ServicesTest, BrowserTakesOnlyWebAndAbsoluteFileAddresses) {
    // Besides foreign schemes, the list holds option-like words, schemes with nothing after them,
    // a relative file path, a line break inside an address and a leading space.
    const char* refused[] = {"javascript:alert(1)", "ftp://example.com/x", "", "-h",
                             "--help", "file", "file:help.html", "file://", "file:",
                             "http://", "https://", "mailto:a@b.c", "www.example.com",
                             "https://example.com/\nsecond", "data:text/html,x",
                             " https://example.com"};
    for (const char* url : refused) {
        SCOPED_TRACE(url);
        EXPECT_FALSE(url_open(url));
    }
    const char* accepted[] = {"http://example.com", "https://example.com/a?b=c&d=$(e)",
                              "HTTPS://EXAMPLE.COM", "file:/home/u/Norhelm/help.html",
                              "file:///tmp/help.html"};
    for (const char* url : accepted) {
        SCOPED_TRACE(url);
        EXPECT_TRUE(url_open(url));
    }
    // The log must hold the addresses unchanged and in call order; the upper-case one is accepted
    // without being rewritten.
    EXPECT_EQ(service_log().urls_opened,
              std::vector<std::string>(std::begin(accepted), std::end(accepted)));
    EXPECT_EQ(service_log().urls_refused.size(), std::size(refused));
}

TEST_F(ServicesTest, BrowserGetsTheAddressAsOneArgumentWithoutAShell) {
    // A stand-in browser that writes its argument count and arguments to a file.
    fs::create_directories(dir_);
    const fs::path out = dir_ / "args.txt";
    const fs::path rec = dir_ / "recorder";
    // The script writes to a ".part" file and renames it when done, so the wait below, which only
    // looks for args.txt, cannot see half-written output. The unnamed stream closes at the end of
    // this statement, before the script is run.
    std::ofstream(rec) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << out.string()
                       << ".part' && mv '" << out.string() << ".part' '" << out.string()
                       << "'\n";
    ::chmod(rec.c_str(), 0755);
    service_settings().browser_command = rec.string();

    // A shell would split this at the space and act on the semicolon, pipe, ampersand and
    // substitutions. Passed directly, it arrives as one argument, so the recorder writes the count
    // 1 and then the whole text.
    const std::string url = "https://example.com/a b;touch pwned|x&y=$(id)`id`";
    ASSERT_TRUE(url_open(url));
    // Wait for the stand-in to finish (it runs on its own; the bound only stops a hang).
    for (int i = 0; i < 1000 && !fs::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(slurp(out), "1\n" + url + "\n");
    EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));

    service_settings().browser_command = (dir_ / "no-such-browser").string();
    EXPECT_FALSE(url_open("https://example.com"));
}

TEST_F(ServicesTest, DefaultKeysAndAddressesHaveTheShapeOfRealOnes) {
    const ServiceSettings& s = service_settings();
    // True for an empty string as well, which is why the lengths are checked separately.
    auto only = [](const std::string& t, const char* chars) {
        return t.find_first_not_of(chars) == std::string::npos;
    };
    for (const std::string& key : {s.analytics_key_android, s.analytics_key_ios}) {
        EXPECT_EQ(key.size(), 20u) << key;
        EXPECT_TRUE(only(key, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789")) << key;
    }
    EXPECT_EQ(s.ads_publisher_id.size(), 32u);
    EXPECT_TRUE(only(s.ads_publisher_id, "0123456789abcdef"));
    for (const std::string& url :
         {s.rating_page, s.more_games_page, s.next_episode_page, s.share_link})
        EXPECT_TRUE(url_is_openable(url)) << url;
}

TEST_F(ServicesTest, AnalyticsLinesAreWrittenAndKeptWithoutTheKey) {
    analytics_event("Quote Read");  // events count before a start too
    analytics_start("KEY123");
    analytics_event("Scene6 Rejected Lara's Lift");
    analytics_event("two\nlines");
    EXPECT_EQ(service_log().analytics_events,
              (std::vector<std::string>{"Quote Read", "Scene6 Rejected Lara's Lift", "two\nlines"}));
    EXPECT_TRUE(service_log().analytics_started);
    const std::string file = slurp(resolve_path(service_settings().analytics_file));
    // The log keeps "two\nlines" as given, while the file turns the break into a space so that
    // each record stays on one line. The event sent before analytics_start comes ahead of the
    // "start" line.
    EXPECT_EQ(file,
              "event\tQuote Read\nstart\nevent\tScene6 Rejected Lara's Lift\nevent\ttwo lines\n");
    EXPECT_EQ(file.find("KEY123"), std::string::npos);
}

TEST_F(ServicesTest, AdsRequestsAreRecordedAndWrittenWithoutTheId) {
    ads_start("0123456789abcdef0123456789abcdef", 0);
    ads_interstitial_show();
    ads_video_load();
    ads_video_show();
    EXPECT_EQ(service_log().ads_requests,
              (std::vector<std::string>{"start 0", "interstitial_show", "video_load", "video_show"}));
    // Comparing the whole file also proves that the id passed to ads_start is not in it; only the
    // second argument, 0, is written.
    EXPECT_EQ(slurp(resolve_path(service_settings().ads_file)),
              "start 0\ninterstitial_show\nvideo_load\nvideo_show\n");
}

TEST_F(ServicesTest, ShareCopiesTheImageAndWritesTextAndLink) {
    // The length is given because the data holds a zero byte, where a plain C string would end
    // after 8 of the 13 bytes.
    const std::string png("\x89PNG\r\n\x1a\n\0data", 13);
    ASSERT_TRUE(write_file_atomic(resolve_path("verdora_screenshot.png"), png));
    ASSERT_TRUE(share_open("verdora_screenshot.png", "Wow! text ", "https://l.example/x"));
    const fs::path share = dir_ / "share";
    EXPECT_EQ(slurp(share / "verdora_screenshot.png"), png);
    EXPECT_EQ(slurp(share / "text.txt"), "Wow! text ");
    EXPECT_EQ(slurp(share / "link.txt"), "https://l.example/x");

    // Without a link (not on Android), no stale link stays behind.
    ASSERT_TRUE(share_open("verdora_screenshot.png", "again", ""));
    EXPECT_FALSE(fs::exists(share / "link.txt"));

    EXPECT_FALSE(share_open("missing.png", "t", ""));
    // The failed share is logged too, as the third entry with ok set to false.
    ASSERT_EQ(service_log().shares.size(), 3u);
    EXPECT_FALSE(service_log().shares[2].ok);
}

TEST_F(ServicesTest, HeadlessDialogsAreRecordedAndQuestionsAnsweredFromTheSetting) {
    message_show("help text");
    message_show_async("zenzizenzizenzic");
    EXPECT_FALSE(question_ask("Rate?"));
    service_settings().headless_question_answer = true;
    EXPECT_TRUE(question_ask("Rate?"));
    const auto& d = service_log().dialogs;
    ASSERT_EQ(d.size(), 4u);
    EXPECT_EQ(d[0].kind, DialogRecord::Kind::message);
    EXPECT_EQ(d[1].kind, DialogRecord::Kind::message_async);
    EXPECT_EQ(d[1].text, "zenzizenzizenzic");
    // Entry 3 is the second question, asked after the setting was switched to true; the first
    // question is entry 2.
    EXPECT_TRUE(d[3].answer);
    for (auto& r : d) EXPECT_FALSE(r.shown);
}
