// Folders, bundles, user defaults and the pasteboard: modes under any umask,
// localized texts, coalesced writes of defaults, damaged files moved aside,
// and a pasteboard change made by another process.
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfNotificationCenter.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/store/PfBundle.h"
#include "platform/store/PfKeyedArchive.h"
#include "platform/store/PfPasteboard.h"
#include "platform/store/PfPaths.h"
#include "platform/store/PfUserDefaults.h"
#include "platform/store/tests/StoreTestSupport.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <thread>

#include <sys/stat.h>
#include <sys/wait.h>

namespace {

using pf::Value;

class Services : public storetest::HomeTest
{
protected:
    void SetUp() override
    {
        HomeTest::SetUp();
        clock.install();
        pf::RunLoop::main().runUntilIdle();
    }
    void TearDown() override
    {
        pf::RunLoop::main().runUntilIdle();
        pf::Clock::install(nullptr);
        HomeTest::TearDown();
    }
    pf::VirtualClock clock;
};

void writeText(const std::string& path, const std::string& text)
{
    std::ofstream f(path, std::ios::binary);
    f << text;
}

TEST_F(Services, FoldersAreMadePrivateWhateverTheUmask)
{
    const mode_t old = ::umask(0);
    const std::string docs = pf::Paths::documents();
    for (auto folder : {&pf::Paths::applicationSupport, &pf::Paths::caches, &pf::Paths::preferences,
                        &pf::Paths::keychain, &pf::Paths::pasteboard})
        folder();
    ::umask(0277); // would leave mkdir's folders unwritable
    ::rmdir((home + "/Library/Caches").c_str());
    pf::Paths::caches();
    ::umask(old);
    EXPECT_EQ(home + "/Documents", docs);
    pf::UserDefaults defaults(pf::Paths::preferences() + "/defaults.zva");
    defaults.setBool(true, u"x");
    ASSERT_TRUE(defaults.synchronize());
    const storetest::Run modes = storetest::run({ZV_PYTHON, storetest::checkScript(), "modes", home});
    ASSERT_EQ(0, modes.status);
    EXPECT_EQ("700 Documents\n700 Library\n700 Library/Application Support\n700 Library/Caches\n"
              "700 Library/Keychain\n700 Library/Pasteboard\n700 Library/Preferences\n"
              "600 Library/Preferences/defaults.zva\n",
              modes.out);
    // Without ZELVANE_HOME: XDG_DATA_HOME, then ~/.local/share.
    ::unsetenv("ZELVANE_HOME");
    ::setenv("XDG_DATA_HOME", (home + "/xdg").c_str(), 1);
    EXPECT_EQ(home + "/xdg/zelvane", pf::Paths::root());
    ::unsetenv("XDG_DATA_HOME");
    const char* realHome = std::getenv("HOME");
    const std::string savedHome = realHome ? realHome : "";
    ::setenv("HOME", (home + "/user").c_str(), 1);
    EXPECT_EQ(home + "/user/.local/share/zelvane", pf::Paths::root());
    ::setenv("HOME", savedHome.c_str(), 1);
}

TEST_F(Services, BundleTextsAndResources)
{
    const std::string b = home + "/bundle";
    pf::Paths::makeFolder(b + "/en.lproj");
    pf::Paths::makeFolder(b + "/de.lproj");
    pf::Paths::makeFolder(b + "/art");
    writeText(b + "/en.lproj/Localizable.strings",
              "/* Buttons */\n\"OK\" = \"OK\";\n\"Cancel\" = \"Cancel\";\n// a line comment\n"
              "\"Escapes\" = \"a\\\"b\\\\c\\nd\\tE\\U00e9\";\nbroken line\n\"Only English\" = \"English\";\n");
    writeText(b + "/de.lproj/Localizable.strings", "\xEF\xBB\xBF\"Cancel\" = \"Abbrechen\";\n");
    writeText(b + "/de.lproj/Other.strings", "\"OK\" = \"Gut\";\n");
    writeText(b + "/art/icon@2x.png", "x");
    writeText(b + "/art/plain.txt", "x");
    writeText(b + "/de.lproj/plain.txt", "x");
    const char* lang = std::getenv("LANG");
    const std::string savedLang = lang ? lang : "";
    ::setenv("LANG", "de_AT.UTF-8", 1);
    auto bundle = pf::Bundle::bundleWithPath(b);
    ASSERT_TRUE(bundle);
    EXPECT_EQ((std::vector<std::string>{"de_AT", "de", "en"}), pf::Bundle::preferredLanguages());
    EXPECT_EQ(u"Abbrechen", bundle->localizedString(u"Cancel"));
    EXPECT_EQ(u"English", bundle->localizedString(u"Only English"));
    EXPECT_EQ(u"a\"b\\c\nd\tE\u00e9", bundle->localizedString(u"Escapes"));
    EXPECT_EQ(u"Gut", bundle->localizedString(u"OK", u"", "Other"));
    EXPECT_EQ(u"Fallback", bundle->localizedString(u"Missing", u"Fallback"));
    EXPECT_EQ(u"Missing", bundle->localizedString(u"Missing"));
    EXPECT_EQ(b + "/art/icon@2x.png", bundle->pathForResource("icon", "png", "art"));
    EXPECT_EQ(b + "/de.lproj/plain.txt", bundle->pathForResource("plain", ".txt"));
    EXPECT_EQ(b + "/art/plain.txt", bundle->pathForResource("plain", "txt", "art"));
    EXPECT_EQ("", bundle->pathForResource("none", "txt"));
    EXPECT_EQ(nullptr, pf::Bundle::bundleWithPath(b + "/missing"));
    ::setenv("LANG", "C", 1);
    EXPECT_EQ(u"Cancel", pf::Bundle(b).localizedString(u"Cancel"));
    ::setenv("LANG", savedLang.c_str(), 1);
}

// A change stored at once is in the file when the answer is yes; when the
// file cannot be written the answer is no and the key keeps what the file
// holds (a value, or nothing).
TEST_F(Services, DefaultsStoredAtOnceOrPutBack)
{
    const std::string folder = home + "/prefs";
    ASSERT_EQ(0, ::mkdir(folder.c_str(), 0700));
    const std::string path = folder + "/defaults.zva";
    pf::UserDefaults defaults(path);
    ASSERT_TRUE(defaults.storeObject(Value(7), u"volume"));
    EXPECT_EQ(7, pf::UserDefaults(path).integerForKey(u"volume"));
    // The folder replaced by a file: no write can succeed.
    ASSERT_EQ(0, ::rename(folder.c_str(), (folder + "-away").c_str()));
    writeText(folder, "not a folder");
    EXPECT_FALSE(defaults.storeObject(Value(9), u"volume"));
    EXPECT_FALSE(defaults.storeObject(Value(u"new"), u"name"));
    EXPECT_EQ(7, defaults.integerForKey(u"volume"));
    EXPECT_TRUE(defaults.objectForKey(u"name").isNull());
    pf::RunLoop::main().runUntilIdle();
    ASSERT_EQ(0, ::unlink(folder.c_str()));
    ASSERT_EQ(0, ::rename((folder + "-away").c_str(), folder.c_str()));
    EXPECT_TRUE(defaults.synchronize());
    pf::UserDefaults again(path);
    EXPECT_EQ(7, again.integerForKey(u"volume"));
    EXPECT_TRUE(again.objectForKey(u"name").isNull());
}

TEST_F(Services, DefaultsCoalesceChangesIntoOneWrite)
{
    const std::string path = home + "/defaults.zva";
    int heard = 0;
    pf::UserDefaults defaults(path);
    auto token = pf::NotificationCenter::defaultCenter().addObserver(
        pf::UserDefaults::kDidChangeNotification, &defaults, [&](const pf::Notification&) { ++heard; });
    defaults.registerDefaults({{u"volume", Value(5)}, {u"name", Value(u"registered")}});
    EXPECT_EQ(5, defaults.integerForKey(u"volume"));
    defaults.setInteger(7, u"volume");
    defaults.setString(u"Ada", u"name");
    defaults.setDouble(1.5, u"ratio");
    defaults.setObject(Value(Value::Array{Value(1), Value(u"two")}), u"list");
    defaults.setBool(true, u"gone");
    defaults.removeObjectForKey(u"gone");
    EXPECT_EQ(6, heard);
    EXPECT_EQ(0, defaults.writeCount());
    struct stat st;
    EXPECT_NE(0, ::stat(path.c_str(), &st)); // nothing written before the turn ends
    pf::RunLoop::main().runOnce();
    EXPECT_EQ(1, defaults.writeCount());
    pf::RunLoop::main().runUntilIdle();
    EXPECT_EQ(1, defaults.writeCount());
    ASSERT_EQ(0, ::stat(path.c_str(), &st));
    EXPECT_EQ(0600u, st.st_mode & 07777);
    // Changes made off the main thread are written on it.
    std::thread([&] { defaults.setInteger(8, u"volume"); }).join();
    pf::RunLoop::main().runUntilIdle();
    EXPECT_EQ(2, defaults.writeCount());
    pf::NotificationCenter::defaultCenter().removeObserver(token);

    pf::UserDefaults again(path);
    EXPECT_EQ(8, again.integerForKey(u"volume"));
    EXPECT_EQ(u"Ada", again.stringForKey(u"name"));
    EXPECT_EQ(1.5, again.doubleForKey(u"ratio"));
    EXPECT_EQ(2u, again.arrayForKey(u"list").size());
    EXPECT_TRUE(again.objectForKey(u"gone").isNull());
    // Registered values are not written, and kinds do not mix.
    EXPECT_EQ(u"", again.stringForKey(u"volume"));
    EXPECT_EQ(0, again.integerForKey(u"name"));
    EXPECT_FALSE(again.boolForKey(u"list"));
    EXPECT_TRUE(again.dataForKey(u"name").empty());
    again.removeObjectForKey(u"name");
    EXPECT_TRUE(again.synchronize());
    EXPECT_TRUE(again.synchronize()); // nothing pending
    EXPECT_EQ(1, again.writeCount());
    EXPECT_TRUE(pf::UserDefaults(path).objectForKey(u"name").isNull());
}

// A synchronize on a worker returns with its change in the file even while
// the main thread is writing the same change (a crash record relies on it:
// the process may end right after).
TEST_F(Services, SynchronizeOnAWorkerWaitsForTheWriteUnderWay)
{
    const std::string path = home + "/racing.zva";
    pf::UserDefaults defaults(path);
    std::atomic<bool> done{false};
    int stale = 0;
    std::thread worker([&] {
        for (int i = 1; i <= 300; ++i)
        {
            defaults.setInteger(i, u"step");
            EXPECT_TRUE(defaults.synchronize());
            if (pf::UserDefaults(path).integerForKey(u"step") != i)
                ++stale;
        }
        done = true;
    });
    while (!done)
        pf::RunLoop::main().runOnce(0.001);
    worker.join();
    pf::RunLoop::main().runUntilIdle();
    EXPECT_EQ(0, stale);
}

TEST_F(Services, DamagedFilesAreMovedAsideNeverOverwritten)
{
    const std::string path = home + "/defaults.zva";
    writeText(path, std::string("ZVKA\x01\0\0\0garbage", 15));
    writeText(path + ".damaged", "an earlier one");
    testing::internal::CaptureStderr();
    {
        pf::UserDefaults defaults(path);
        EXPECT_TRUE(defaults.objectForKey(u"x").isNull()); // reading never throws
        defaults.setInteger(1, u"x");
        EXPECT_TRUE(defaults.synchronize());
    }
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(1, std::count(log.begin(), log.end(), '\n')) << log;
    EXPECT_NE(std::string::npos, log.find("moved aside to " + path + ".damaged.1")) << log;
    EXPECT_EQ("an earlier one", zvtest::readFile(path + ".damaged"));
    EXPECT_EQ(std::string("ZVKA\x01\0\0\0garbage", 15), zvtest::readFile(path + ".damaged.1"));
    EXPECT_EQ(1, pf::UserDefaults(path).integerForKey(u"x"));

    const std::string board = home + "/general.zva";
    writeText(board, "not an archive");
    testing::internal::CaptureStderr();
    pf::Pasteboard p(board);
    EXPECT_EQ(0u, p.numberOfItems());
    p.setString(u"fresh");
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStderr().find("damaged pasteboard"));
    EXPECT_EQ("not an archive", zvtest::readFile(board + ".damaged"));
    EXPECT_EQ(u"fresh", pf::Pasteboard(board).string());
}

TEST_F(Services, PasteboardItemsAndChangeCount)
{
    const std::string path = home + "/general.zva";
    pf::Pasteboard board(path);
    EXPECT_EQ(0, board.changeCount());
    EXPECT_EQ(u"", board.string());
    EXPECT_FALSE(board.hasString());
    board.setString(u"hello \U0001F600");
    EXPECT_EQ(1, board.changeCount());
    EXPECT_EQ(u"hello \U0001F600", board.string());
    EXPECT_TRUE(board.containsType(u"public.utf8-plain-text"));
    pf::Pasteboard::Item picture{{u"public.png", Value::data({0x89, 'P', 'N', 'G'})}};
    pf::Pasteboard::Item both{{u"public.utf8-plain-text", Value(u"second")}, {u"com.example.cell", Value(3)}};
    board.setItems({picture});
    EXPECT_EQ(2, board.changeCount());
    EXPECT_EQ(u"", board.string());
    board.addItems({both});
    EXPECT_EQ(3, board.changeCount());
    EXPECT_EQ(2u, board.numberOfItems());
    EXPECT_EQ(u"second", board.string());
    EXPECT_TRUE(board.containsType(u"public.png"));
    EXPECT_FALSE(board.containsType(u"public.jpeg"));
    struct stat st;
    ASSERT_EQ(0, ::stat(path.c_str(), &st));
    EXPECT_EQ(0600u, st.st_mode & 07777);

    // Another of our processes copies: the parent sees it at its next read.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        pf::Pasteboard(path).setString(u"from the child");
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(child, ::waitpid(child, &status, 0));
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(4, board.changeCount());
    EXPECT_EQ(u"from the child", board.string());
    EXPECT_EQ(1u, board.numberOfItems());
    // The shared file reads as any archive does.
    std::string out, why;
    const std::string bytes = zvtest::readFile(path);
    ASSERT_EQ(pf::DumpResult::Done, pf::dumpArchiveOrPropertyList(reinterpret_cast<const uint8_t*>(bytes.data()),
                                                                   bytes.size(), out, why));
    EXPECT_NE(std::string::npos, out.find("\"changeCount\" integer 4")) << out;
}

} // namespace
