// zelvane app-run's settings screens with the application folder's
// Library on a full file system: a switch, the user name, the Wi-Fi
// transfer's password, the new documents' format and the passcode that
// cannot be written each give the alert that says so, and the screen shows
// what is stored; the settings file keeps what it held.
#include "foundation/base/tests/TestTools.h"
#include "platform/graphics/tests/PgTestSupport.h"
#include "tools/zelvane/tests/RunHost.h"
#include "tools/zelvane/tests/SmallFileSystem.h"

#include <gtest/gtest.h>

#include <sys/mount.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace app_run_full_disk_test {

namespace fs = std::filesystem;

// Runs the script over home; the log from the end of the launch on,
// without the touches' lines.
std::string runScript(const std::string& dir, const std::string& home, const std::string& script)
{
    const std::string path = dir + "/s.txt";
    std::ofstream(path) << script;
    const HostResult r = runHost({"app-run", path, "--home", home});
    EXPECT_EQ(r.status, 0) << r.err << r.out;
    std::string log;
    bool started = false;
    size_t at = 0;
    while (at < r.out.size())
    {
        size_t end = r.out.find('\n', at);
        if (end == std::string::npos)
            end = r.out.size();
        const std::string line = r.out.substr(at, end - at);
        at = end + 1;
        if (!started)
            started = line == "launch: complete";
        else if (line.rfind("touch: ", 0) != 0)
            log += line + "\n";
    }
    return log;
}

// Each piece is found in the log after the one before.
void expectInOrder(const std::string& log, const std::vector<std::string>& pieces)
{
    size_t at = 0;
    for (const std::string& piece : pieces)
    {
        const size_t found = log.find(piece, at);
        EXPECT_NE(found, std::string::npos) << piece << "\n---\n" << log.substr(at);
        if (found == std::string::npos)
            return;
        at = found + piece.size();
    }
}

const char* const kSettingNotSaved = "alert: \"Setting Not Saved\" \"The change could not be written to this "
                                     "device's storage. The setting keeps its earlier value.\" buttons \"OK\"\n";

TEST(AppRunFullDisk, SettingsAndSecretsThatCannotBeWrittenSaySo)
{
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    pgtest::TempDir dir;
    const std::string home = dir.path + "/home";
    fs::create_directories(home);
    // On a disk with room: transfers and the password requirement on, no
    // password yet.
    runScript(dir.path, home,
              "set-system-version 6.1\nnetwork wifi 192.0.2.7\nlaunch\ntoolbar 1\ntick 1\nswitch 0 0\ntick 1\n"
              "switch 1 0\ntick 1\n");
    // The Library moves onto a small file system, which is then filled.
    const std::string library = home + "/Library";
    const std::string kept = dir.path + "/library";
    fs::copy(library, kept, fs::copy_options::recursive);
    if (!zvtest::mountSmall(library))
    {
        const char* ci = std::getenv("CI");
        if (ci && std::string(ci) == "true")
            FAIL() << "no file system can be mounted here for the full disk";
        GTEST_SKIP() << "no file system can be mounted here for the full disk";
    }
    struct Unmount
    {
        std::string folder;
        ~Unmount() { ::umount2(folder.c_str(), MNT_DETACH); }
    } unmount{library};
    fs::copy(kept, library, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    zvtest::fillUp(library);

    // The transfer screen: a password, the requirement turned off, a longer
    // user name.
    const std::string transfer = runScript(
        dir.path, home,
        "set-system-version 6.1\nnetwork wifi 192.0.2.7\nlaunch\ntoolbar 1\ntick 1\nfield 1 2\ntick 1\n"
        "type \"s3cret-Pa55\"\ntick 1\ntype \"\\n\"\ntick 1\nscreen\npress \"OK\"\ntick 1\nswitch 1 0\ntick 1\n"
        "screen\npress \"OK\"\ntick 1\nfield 1 1\ntick 1\ntype \"x\"\ntick 1\ntype \"\\n\"\ntick 1\nscreen\n");
    expectInOrder(transfer, {
                                "transfer settings: the password could not be stored\n"
                                "alert: \"Password Not Saved\" \"The password could not be written to this "
                                "device's storage. The password stored before is kept.\" buttons \"OK\"\n",
                                "    \"Require Password\" [on]\n    \"User Name\" = \"Zelvane\"\n"
                                "    \"Password\" = (secure, empty)\n",
                                "transfer settings: authentication off\n",
                                kSettingNotSaved,
                                "    \"Require Password\" [on]\n",
                                kSettingNotSaved,
                                "    \"User Name\" = \"Zelvane\"\n    \"Password\" = (secure, empty)\n",
                            });
    // The settings screen: keeping the device awake, the new documents'
    // format, a passcode.
    const std::string settings = runScript(
        dir.path, home,
        "set-system-version 6.1\nlaunch\ntoolbar 2\ntick 1\nswitch 0 1\ntick 1\nscreen\npress \"OK\"\nrow 1 1\n"
        "tick 1\nscreen\npress \"OK\"\nswitch 2 0\ntick 1\ntype \"1234\"\ntick 1\ntype \"1234\"\ntick 1\n"
        "press \"OK\"\ntick 1\nscreen\n");
    expectInOrder(settings, {
                                kSettingNotSaved,
                                "    \"Keep Device Awake\" [off]\n",
                                kSettingNotSaved,
                                "    \"MS Office 97-2004, XP\" (checked)\n    \"MS Office 2007\"\n",
                                "alert: \"Passcode Not Set\" \"The passcode could not be written to this device's "
                                "storage. No passcode is set.\" buttons \"OK\"\n",
                                "settings: passcode switch back off\n",
                                "    \"Keep Device Awake\" [off]\n",
                                "    \"Passcode Lock\" [off]\n",
                            });
    // The file holds what it held before the full disk.
    const HostResult dump = runHost({"archive-dump", library + "/Preferences/defaults.zva"});
    ASSERT_EQ(dump.status, 0) << dump.err;
    const std::string before = runHost({"archive-dump", kept + "/Preferences/defaults.zva"}).out;
    EXPECT_EQ(before, dump.out);
    EXPECT_NE(dump.out.find("FileTransfers_AuthenticationEnabled"), std::string::npos) << dump.out;
}

} // namespace app_run_full_disk_test
