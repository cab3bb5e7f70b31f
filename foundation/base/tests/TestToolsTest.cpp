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
#include <sstream>
#include <sys/stat.h>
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

// The start of a process as /proc/PID/stat gives it (clock ticks after the
// machine's boot), or "".
std::string processStart(pid_t pid)
{
    const std::string line = zvtest::readProcFile("/proc/" + std::to_string(pid) + "/stat");
    const size_t close = line.rfind(')');
    std::istringstream fields(close == std::string::npos ? std::string() : line.substr(close + 1));
    // The start is the twentieth field after the name.
    std::string field;
    int read = 0;
    while (read < 20 && fields >> field)
        ++read;
    return read == 20 ? field : std::string();
}

// A test program killed before its end leaves its shared office's folder
// ("zvtest-office-PID") behind. The next program that makes such a folder
// removes, beside it, the ones whose program has ended: no process of that
// number runs, or one runs that started at another time than the owner the
// folder records (the number was given again). A running owner, or one that
// cannot be told apart from its own (no record), keeps its folder, and so
// does anything not made as such a folder: another name, another mode, a
// link. An office still running in a removed folder is ended.
TEST(TestTools, FoldersOfKilledProgramsGoWhenTheNextShareIsMade)
{
    const std::string base = zvtest::makeTempDir("zvtest-shares");
    ASSERT_FALSE(base.empty());
    const pid_t live = startGroup("live-owner"), reused = startGroup("later-process"),
                unrecorded = startGroup("unrecorded-owner"), maker = startGroup("new-owner");
    // A program that has ended and awaits its parent.
    pid_t zombie = -1;
    char* trueArgv[] = {const_cast<char*>("/bin/true"), nullptr};
    ASSERT_EQ(0, posix_spawn(&zombie, "/bin/true", nullptr, nullptr, trueArgv, environ));
    for (int i = 0; i < 3000 && zvtest::readProcFile("/proc/" + std::to_string(zombie) + "/stat").find(") Z ") ==
                                    std::string::npos;
         ++i)
        ::usleep(10000);
    const std::string office = base + "/zvtest-office-999999904/office-test";
    const pid_t officeGroup = startGroup("-env:UserInstallation=file://" + office + "/profile");
    for (pid_t pid : {live, reused, unrecorded, maker, officeGroup})
        ASSERT_GT(pid, 0);
    const std::string elsewhere = zvtest::makeTempDir("zvtest-shares-target");
    // Pids past any the kernel gives stand for programs that have ended.
    const struct
    {
        std::string name;
        std::string record; // the owner record written in it, if any
        mode_t mode;
        bool kept;
    } folders[] = {
        {"zvtest-office-999999901", "", 0700, false},
        {"zvtest-office-999999902", "999999902 12345\n", 0700, false},
        {"zvtest-office-" + std::to_string(zombie), "", 0700, false},
        {"zvtest-office-" + std::to_string(live), std::to_string(live) + " " + processStart(live) + "\n", 0700, true},
        {"zvtest-office-" + std::to_string(reused), std::to_string(reused) + " 1\n", 0700, false},
        {"zvtest-office-" + std::to_string(unrecorded), "", 0700, true},
        {"zvtest-office-999999903", "", 0755, true},
        {"zvtest-office-0999999905", "", 0700, true},
        {"zvtest-office-x999999906", "", 0700, true},
        {"zvtest-office-999999904", "", 0700, false},
    };
    for (const auto& f : folders) {
        const std::string path = base + "/" + f.name;
        ASSERT_EQ(0, ::mkdir(path.c_str(), 0700)) << f.name;
        ASSERT_EQ(0, ::chmod(path.c_str(), f.mode));
        if (!f.record.empty())
            std::ofstream(path + "/owner") << f.record;
        std::ofstream(path + "/kept") << "a check's file\n";
    }
    std::filesystem::create_directories(office + "/profile");
    std::ofstream(office + "/pid") << officeGroup << "\n";
    // A link of the name, to a folder of this user that looks left.
    ASSERT_EQ(0, ::symlink(elsewhere.c_str(), (base + "/zvtest-office-999999907").c_str()));
    std::ofstream(elsewhere + "/kept") << "not a share\n";
    // Another user's folder stays (a check run as root can make one).
    const std::string foreign = base + "/zvtest-office-999999908";
    ASSERT_EQ(0, ::mkdir(foreign.c_str(), 0700));
    const bool foreignMade = ::chown(foreign.c_str(), 65534, 65534) == 0;

    const std::string share = base + "/zvtest-office-" + std::to_string(maker);
    const std::string zvtools = "import sys; sys.path.insert(0, '" ZV_SOURCE_DIR "/tools/testsupport'); import zvtools; ";
    EXPECT_EQ(0, zvtest::runCommand({"env", "ZV_OFFICE_OWNER=" + std::to_string(maker), ZV_PYTHON, "-c",
                                     zvtools + "zvtools._make_share('" + share + "')"},
                                    base + "/make.log"))
        << zvtest::readFile(base + "/make.log");
    for (const auto& f : folders)
        EXPECT_EQ(f.kept, std::filesystem::exists(base + "/" + f.name + "/kept")) << f.name;
    EXPECT_EQ("not a share\n", zvtest::readFile(elsewhere + "/kept"));
    EXPECT_TRUE(std::filesystem::is_symlink(base + "/zvtest-office-999999907"));
    if (foreignMade)
        EXPECT_TRUE(std::filesystem::exists(foreign));
    // The office in a removed folder is ended; the owners' processes run on.
    int status = 0;
    EXPECT_EQ(officeGroup, ::waitpid(officeGroup, &status, 0));
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    for (pid_t pid : {live, reused, unrecorded, maker})
        EXPECT_TRUE(stillRuns(pid));
    // The new folder records its owner, so that it is told apart later on.
    EXPECT_EQ(std::to_string(maker) + " " + processStart(maker) + "\n", zvtest::readFile(share + "/owner"));
    struct stat made;
    ASSERT_EQ(0, ::lstat(share.c_str(), &made));
    EXPECT_EQ(0700u, made.st_mode & 07777);
    // A second share made beside it leaves it: its owner runs.
    EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, "-c", zvtools + "zvtools._make_share('" + base + "/zvtest-office-1')"}));
    EXPECT_EQ(std::to_string(maker) + " " + processStart(maker) + "\n", zvtest::readFile(share + "/owner"));

    for (pid_t pid : {live, reused, unrecorded, maker, zombie}) {
        ::kill(-pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
    zvtest::runCommand({"rm", "-rf", base, elsewhere});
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

// A script whose shared office went while it worked with it (killed here,
// as a crash or a kill would end it) says on its error output that the
// office has ended, with the machine's load and the end of the office's
// log: that log goes with the share folder when the program ends, and a
// check that lost its bridge once in many busy runs left nothing to tell a
// crash from a kill or a stall. The next check starts the office again.
TEST(TestTools, AScriptThatLostTheSharedOfficeSaysHowItWent)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    ASSERT_FALSE(zvtest::sharedOfficeProfile().empty());
    const std::string dir = zvtest::makeTempDir();
    ASSERT_FALSE(dir.empty());
    const std::string script =
        "import os, signal, sys, time\n"
        "sys.path.insert(0, '" ZV_SOURCE_DIR "/tools/testsupport')\n"
        "import zvtools\n"
        "def main():\n"
        "    with zvtools.office() as desktop:\n"
        "        folder = zvtools._office_folder(os.environ['ZV_OFFICE_SHARE'])\n"
        "        pid, profile = os.path.join(folder, 'pid'), os.path.join(folder, 'profile')\n"
        "        os.killpg(zvtools._recorded_group(pid), signal.SIGKILL)\n"
        "        while zvtools._office_alive(pid, profile):\n"
        "            time.sleep(0.05)\n"
        "        desktop.getComponents()\n"
        "zvtools.run_main(main)\n";
    {
        std::ofstream(dir + "/lose.py") << script;
    }
    EXPECT_EQ(1, zvtest::runCommand({ZV_PYTHON, dir + "/lose.py"}, dir + "/said", 300, dir));
    const std::string said = zvtest::readFile(dir + "/said");
    EXPECT_NE(said.find("zvtools: the shared office has ended (load average "), std::string::npos) << said;
    EXPECT_NE(said.find("the end of its log:"), std::string::npos) << said;
    EXPECT_FALSE(zvtest::sharedOfficeProfile().empty());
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
