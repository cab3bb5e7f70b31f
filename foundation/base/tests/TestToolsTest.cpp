// The shared test support: finding tools, the CI rule for missing ones, the
// time limit on commands, the office the checks of a program share, and the
// picture comparer that stays running.
#include "foundation/base/tests/ImageDiff.h"
#include "foundation/base/tests/OfficeGroup.h"
#include "foundation/base/tests/TestTools.h"

#include <gtest/gtest-spi.h>

#include <climits>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test_tools_test {

namespace
{

void requireMissingToolUnderCi()
{
    ::setenv("CI", "true", 1);
    ZV_REQUIRE_TOOL("zv-no-such-tool");
}

} // namespace

TEST(TestTools, FindsProgramsOnPathAndPythonModules)
{
    EXPECT_TRUE(zvtest::haveTool("sh"));
    EXPECT_TRUE(zvtest::haveTool("/bin/sh"));
    EXPECT_FALSE(zvtest::haveTool("zv-no-such-tool"));
    EXPECT_FALSE(zvtest::haveTool("/bin"));
    EXPECT_TRUE(zvtest::haveTool("python3-json"));
    EXPECT_FALSE(zvtest::haveTool("python3-zv_no_such_module"));
}

TEST(TestTools, AMissingToolFailsUnderCi)
{
    const char* before = std::getenv("CI");
    const std::string saved = before ? before : "";
    EXPECT_FATAL_FAILURE(requireMissingToolUnderCi(), "zv-no-such-tool is not installed");
    if (before)
        ::setenv("CI", saved.c_str(), 1);
    else
        ::unsetenv("CI");
}

TEST(TestTools, CommandsReportTheirStatusAndAreStoppedAtTheLimit)
{
    const std::string dir = zvtest::makeTempDir();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(zvtest::runCommand({"sh", "-c", "echo hello; exit 3"}, dir + "/log"), 3);
    EXPECT_EQ(zvtest::runCommand({"zv-no-such-tool"}), 127);
    EXPECT_EQ(zvtest::runCommand({"sleep", "30"}, "", 1), 124);
    EXPECT_EQ(zvtest::runCommand({"sh", "-c", "kill -9 $$"}), -1);
    EXPECT_EQ(zvtest::runCommand({"sh", "-c", "pwd > here"}, "", 10, dir), 0);
    EXPECT_EQ(zvtest::runCommand({"sh", "-c", "test \"$(cat here)\" = \"$PWD\""}, "", 10, dir), 0);
    zvtest::runCommand({"rm", "-rf", dir});
}

// A process group of its own running `sh -c "sleep 60; true" ARG0` (the
// shell stays, so its command line keeps ARG0); its pid, which is the group.
pid_t startGroup(const std::string& arg0)
{
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    const std::string shell = "/bin/sh", flag = "-c", script = "sleep 60; true";
    char* argv[] = {const_cast<char*>(shell.c_str()), const_cast<char*>(flag.c_str()),
                    const_cast<char*>(script.c_str()), const_cast<char*>(arg0.c_str()), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, shell.c_str(), nullptr, &attributes, argv, environ) != 0)
        pid = -1;
    posix_spawnattr_destroy(&attributes);
    return pid;
}

// Whether the group started by startGroup still runs: ended by SIGKILL or at
// its end it is waited for and gone.
bool stillRuns(pid_t pid)
{
    int status = 0;
    return ::waitpid(pid, &status, WNOHANG) == 0;
}

// A process that ends while its /proc files are read: the read fails with
// ESRCH, which a stream's buffer throws out of its iterator (the office
// check then ended a test program with "terminate called", once in a busy
// CI run); the check's reader gives what it read and goes on.
TEST(TestTools, ProcFilesOfAProcessThatEndsMeanwhileReadWithoutThrowing)
{
    const pid_t gone = startGroup("ending-soon");
    ASSERT_GT(gone, 0);
    const std::string stat = "/proc/" + std::to_string(gone) + "/stat";
    std::ifstream stream(stat);
    const int fd = ::open(stat.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ::kill(-gone, SIGKILL);
    int status = 0;
    ASSERT_EQ(gone, ::waitpid(gone, &status, 0));
    // What the check read before: the stream's iterator throws.
    EXPECT_ANY_THROW(std::string((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>()));
    EXPECT_EQ("", zvtest::readOpenProcFile(fd));
    ::close(fd);
    EXPECT_EQ("", zvtest::readProcFile(stat));
    EXPECT_NE("", zvtest::readProcFile("/proc/self/stat"));
}

// An office's pid file keeps its group's number after the office has ended,
// and the number may be another program's group by then: ending the shared
// offices (at a program's end, by the watcher, before a new start) ends a
// group only while it holds a process of that office's profile.
TEST(TestTools, AGroupNumberLeftByAnEndedOfficeIsLeftAlone)
{
    const std::string share = zvtest::makeTempDir("zvtest-office-group");
    ASSERT_FALSE(share.empty());
    const std::string folder = share + "/office-test", profile = folder + "/profile";
    std::filesystem::create_directories(folder);
    const pid_t other = startGroup("another-program");
    const pid_t office = startGroup("-env:UserInstallation=file://" + profile);
    ASSERT_GT(other, 0);
    ASSERT_GT(office, 0);
    EXPECT_FALSE(zvtest::officeGroupRuns(other, profile));
    EXPECT_TRUE(zvtest::officeGroupRuns(office, profile));
    EXPECT_FALSE(zvtest::officeGroupRuns(office, profile + "2"));

    const std::string zvtools = "import sys; sys.path.insert(0, '" ZV_SOURCE_DIR "/tools/testsupport'); import zvtools; ";
    const auto recordGroup = [&](pid_t group) { std::ofstream(folder + "/pid") << group << "\n"; };
    // The watcher, its program gone (a pid past any the kernel gives), and
    // the end of a script's own office, each with the other group recorded.
    recordGroup(other);
    EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, "-c", zvtools + "exec(zvtools._WATCHER)", "999999999",
                                     std::to_string(other), profile}));
    EXPECT_TRUE(stillRuns(other));
    EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, "-c", zvtools + "zvtools._end_office_of_this_process('" + share + "')"}));
    EXPECT_TRUE(stillRuns(other));
    // The office's own group is ended.
    std::filesystem::create_directories(folder);
    recordGroup(office);
    EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, "-c", zvtools + "zvtools._end_office_of_this_process('" + share + "')"}));
    int status = 0;
    EXPECT_EQ(office, ::waitpid(office, &status, 0));
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    ::kill(-other, SIGKILL);
    ::waitpid(other, &status, 0);
    zvtest::runCommand({"rm", "-rf", share});
}

// Tests set variables such as FONTCONFIG_FILE for the programs they run; the
// office a test program's checks share must draw with the fonts each check
// asks for, not with those of whichever check started it first.
TEST(TestTools, EachFontSettingHasASharedOfficeOfItsOwn)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    const char* before = std::getenv("FONTCONFIG_FILE");
    const std::string saved = before ? before : "";
    ::unsetenv("FONTCONFIG_FILE");
    const std::string plain = zvtest::sharedOfficeProfile();
    ASSERT_FALSE(plain.empty());
    ::setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    const std::string withFonts = zvtest::sharedOfficeProfile();
    EXPECT_FALSE(withFonts.empty());
    EXPECT_NE(withFonts, plain);
    EXPECT_EQ(zvtest::sharedOfficeProfile(), withFonts);
    // A command handed to the second office is carried out by it.
    const std::string dir = zvtest::makeTempDir();
    ASSERT_FALSE(dir.empty());
    {
        std::ofstream(dir + "/note.txt") << "Fonts of its own\n";
    }
    const std::string pdf = zvtest::convertWithLibreOffice(dir + "/note.txt", "pdf", dir + "/out");
    EXPECT_FALSE(pdf.empty()) << zvtest::readFile(dir + "/out/soffice.log");
    if (before)
        ::setenv("FONTCONFIG_FILE", saved.c_str(), 1);
    else
        ::unsetenv("FONTCONFIG_FILE");
    EXPECT_EQ(zvtest::sharedOfficeProfile(), plain);
    zvtest::runCommand({"rm", "-rf", dir});
}

// A script that only converts files through the shared office (convert,
// run_soffice) opens no bridge to it in its own process: python3-uno's
// bridge now and then crashes the interpreter as it ends, after the whole
// work (a check read status -1 with nothing on error, once in a busy CI
// run), and such a script ends through sys.exit. The check that the office
// runs is made in a process of its own.
TEST(TestTools, AScriptThatOnlyConvertsOpensNoBridgeOfItsOwn)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    ASSERT_FALSE(zvtest::sharedOfficeProfile().empty());
    const std::string dir = zvtest::makeTempDir();
    ASSERT_FALSE(dir.empty());
    {
        std::ofstream(dir + "/note.txt") << "Converted\n";
    }
    const std::string script = "import sys; sys.path.insert(0, '" ZV_SOURCE_DIR "/tools/testsupport'); import zvtools; "
                               "zvtools.convert(sys.argv[1], 'pdf', sys.argv[2]); "
                               "print('bridge' if 'uno' in sys.modules else 'no bridge')";
    EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, "-c", script, dir + "/note.txt", dir + "/out"}, dir + "/said", 300,
                                    dir));
    EXPECT_EQ("no bridge\n", zvtest::readFile(dir + "/said"));
    EXPECT_TRUE(std::ifstream(dir + "/out/note.pdf").good());
    zvtest::runCommand({"rm", "-rf", dir});
}

// The comparer that stays running answers each comparison as tools/imgdiff's
// command line does: the same printed figures and the same exit status,
// for pictures alike and different, each option, pictures of two sizes, a
// missing picture and a usage error; paths relative to the folder the
// comparison is asked from, which is not the one the comparer started in.
TEST(TestTools, ImageDiffAnswersAsItsCommandLine)
{
    ZV_REQUIRE_TOOL("python3-PIL");
    ZV_REQUIRE_TOOL("python3-numpy");
    const std::string dir = zvtest::makeTempDir();
    ASSERT_FALSE(dir.empty());
    // a: white with a grey square; b: the square a little darker and one
    // pixel red; c: half transparent over a; d: another size.
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, "-c",
                                     "import sys\n"
                                     "from PIL import Image\n"
                                     "d = sys.argv[1]\n"
                                     "a = Image.new('RGB', (40, 30), 'white')\n"
                                     "a.paste((128, 128, 128), (10, 10, 20, 20))\n"
                                     "a.save(d + '/a.png')\n"
                                     "b = a.copy()\n"
                                     "b.paste((110, 110, 110), (10, 10, 20, 20))\n"
                                     "b.putpixel((30, 5), (255, 0, 0))\n"
                                     "b.save(d + '/b.png')\n"
                                     "c = a.convert('RGBA')\n"
                                     "c.putalpha(128)\n"
                                     "c.save(d + '/c.png')\n"
                                     "Image.new('RGB', (41, 30), 'white').save(d + '/d.png')\n",
                                     dir},
                                    dir + "/make.log"))
        << zvtest::readFile(dir + "/make.log");
    const std::string a = dir + "/a.png", b = dir + "/b.png";
    const std::vector<std::vector<std::string>> cases = {
        {a, a},
        {a, b},
        {a, b, "--mad", "2", "--within", "10", "--share", "0.9"},
        {a, b, "--exact"},
        {a, a, "--exact"},
        {a, b, "--crop", "0,0,10,10"},
        {a, b, "--crop", "50,50,60,60"},
        {a, b, "--mask", "10,10,20,20", "--mask", "30,5,31,6"},
        {a, dir + "/c.png"},
        {a, dir + "/d.png"},
        {a, dir + "/missing.png"},
        {a, b, "--mad", "much"},
        {"a.png", "b.png", "--share", "0.5"},
    };
    char before[PATH_MAX];
    ASSERT_NE(nullptr, ::getcwd(before, sizeof before));
    // The comparer starts here, in another folder than the relative case's.
    ASSERT_EQ(0, zvtest::imageDiff({a, a}).status);
    int k = 0;
    for (const std::vector<std::string>& args : cases)
    {
        const bool relative = args[0][0] != '/';
        std::vector<std::string> command = {"sh", "-c", "exec \"$0\" \"$@\" 2>/dev/null", ZV_PYTHON,
                                            ZV_SOURCE_DIR "/tools/imgdiff"};
        command.insert(command.end(), args.begin(), args.end());
        const std::string log = dir + "/cli" + std::to_string(k++);
        const int status = zvtest::runCommand(command, log, 60, relative ? dir : "");
        ASSERT_EQ(0, ::chdir(relative ? dir.c_str() : before));
        const zvtest::ImageDiffResult served = zvtest::imageDiff(args);
        ASSERT_EQ(0, ::chdir(before));
        EXPECT_EQ(status, served.status) << args[1] << " " << served.err;
        EXPECT_EQ(zvtest::readFile(log), served.out) << args[1];
    }
    zvtest::runCommand({"rm", "-rf", dir});
}

}  // namespace test_tools_test
