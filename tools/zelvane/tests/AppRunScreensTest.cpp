// zelvane app-run's home and settings screens, driven as a finger does:
// the home screen's toolbar and status bar, the Wi-Fi transfer screen in
// its three states with the return-key alerts and Done, the settings
// screen's rows and switches with the passcode screen, the file-cache
// screen and the size picker; the settings file read on its own
// (archive-dump), the address against the interface's (ip), pictures of
// each screen against committed references, and long or wrongly typed
// settings under the sanitizers.
#include "foundation/base/tests/TestTools.h"
#include "platform/graphics/tests/PgTestSupport.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace app_run_screens_test {

struct ScreensRun
{
    pgtest::TempDir dir;
    std::string home = dir.path + "/home";
    std::string out = dir.path + "/out";
    std::string log;

    ScreensRun()
    {
        setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
        std::filesystem::create_directories(out);
    }

    // Runs the script and keeps its log from the end of the first launch
    // on, without the touches' lines. With network, the host runs in a
    // network of its own that those shell commands lay out first.
    HostResult run(const std::string& script, const std::string& network = std::string(),
                   const std::string& device = "phone")
    {
        const std::string path = dir.path + "/s.txt";
        std::ofstream(path) << script;
        const std::vector<std::string> args = {"app-run", path, "--home", home, "--out", out, "--device", device};
        std::vector<std::string> wrapped = {"--net", "/bin/sh", "-ec", network + "\nexec \"$@\"", "sh", hostProgram()};
        wrapped.insert(wrapped.end(), args.begin(), args.end());
        const HostResult r = network.empty() ? runHost(args) : runProgram("/usr/bin/unshare", wrapped);
        std::stringstream lines(r.out);
        std::string line;
        bool started = false;
        log.clear();
        while (std::getline(lines, line))
        {
            if (!started)
            {
                started = line == "launch: complete";
                continue;
            }
            if (line.rfind("touch: ", 0) == 0)
                continue;
            log += line + "\n";
        }
        // The harness's Wi-Fi server listens on a free port: its number reads
        // PORT. The status bar's address reads PORT only where it names a port
        // the server started on, so that any other number shows.
        std::set<std::string> ports;
        const std::regex startLine("wifi server: start, port ([0-9]+)");
        for (std::sregex_iterator it(log.begin(), log.end(), startLine), end; it != end; ++it)
            ports.insert((*it)[1].str());
        const std::regex barAddress("(status bar [^\n]*\"http://[0-9.]+:)([0-9]+)\"");
        std::string named;
        std::string::const_iterator from = log.begin();
        for (std::sregex_iterator it(log.begin(), log.end(), barAddress), end; it != end; ++it)
        {
            const std::smatch& m = *it;
            named.append(from, m[0].first);
            named += m[1].str() + (ports.count(m[2].str()) ? std::string("PORT") : m[2].str()) + "\"";
            from = m[0].second;
        }
        named.append(from, log.cend());
        log = std::regex_replace(named, startLine, "wifi server: start, port PORT");
        log = std::regex_replace(log, std::regex("(footer \"[^\"\n]*http://[0-9.]+):[0-9]+"), "$1:PORT");
        return r;
    }

    std::string read(const std::string& relative) const
    {
        std::ifstream in(home + "/" + relative, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    // Each picture against its committed reference (with tools/imgdiff's
    // options, a mask).
    void compare(std::initializer_list<const char*> names, const std::vector<std::string>& options = {})
    {
        for (const char* name : names)
        {
            const std::string ours = out + "/" + name + ".png";
            const std::string reference =
                std::string(ZV_SOURCE_DIR) + "/tools/zelvane/tests/data/snapshots/screens-" + name + ".png";
            const char* update = std::getenv("ZV_UPDATE_SNAPSHOTS");
            if (update && std::string(update) == "1")
            {
                std::filesystem::copy_file(ours, reference, std::filesystem::copy_options::overwrite_existing);
                continue;
            }
            std::vector<std::string> diff = {ours, reference};
            diff.insert(diff.end(), options.begin(), options.end());
            const HostResult same = runImageDiff(diff);
            EXPECT_EQ(same.status, 0) << name << ": " << same.out << same.err;
        }
    }
};

// Pixels of a picture (x, y at scale 1) as "R,G,B" through PIL.
std::string pixels(const std::string& png, const std::string& points)
{
    const HostResult r = runProgram(
        ZV_PYTHON, {"-c",
                    "import sys\nfrom PIL import Image\nim = Image.open(sys.argv[1]).convert('RGB')\n"
                    "for p in sys.argv[2].split(';'):\n    x, y = map(int, p.split(','))\n"
                    "    print('%d,%d,%d' % im.getpixel((x, y)))\n",
                    png, points});
    return r.out;
}

} // namespace app_run_screens_test

namespace app_run_screens_test {

// The home screen, the transfer screen in its three states, the return
// key's alert, Done, the status bar and what the files hold afterwards.
TEST(AppRunScreens, HomeAndTransferScreens)
{
    ScreensRun app;
    std::ifstream script(ZV_SOURCE_DIR "/tools/zelvane/tests/data/screens-transfer.txt");
    const std::string text((std::istreambuf_iterator<char>(script)), std::istreambuf_iterator<char>());
    const HostResult r = app.run(text);
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    const std::string& log = app.log;
    for (const char* want : {
             "screen WelcomeScreenViewController \"Zelvane Office\"\n"
             "  toolbar shown: _ 0 _ 1 _ 2 _ 3 _\n"
             "  status bar hidden at 0,372 320x30 \"File Transfers are disabled\"\n"
             "  sources at 0,0 320x372\n",
             "defaults FileTransfers_Enabled = NO\n",
             "home: file transfers\ntoolbar: hidden\npresent FileTransferSettingsController\n",
             "  section 0\n"
             "    \"File Transfers\" [off]\n"
             "    footer \"Turn on File Transfers to connect to this device through the Wi-Fi network.\"\n"
             "snapshot: transfer-off\n",
             "transfer settings: transfers on\nwifi server: start, port PORT\nhome: status bar shown\n",
             "    footer \"You may connect to this device at:| http://192.0.2.7:PORT|Anyone on this network can read "
             "and change your documents.\"\n"
             "  section 1\n"
             "    \"Require Password\" [off]\n"
             "snapshot: transfer-on\n",
             "  done disabled\n",
             "    \"User Name\" = \"Zelvane\"\n    \"Password\" = (secure, empty)\nsnapshot: transfer-auth\n",
             "alert: \"Password required\" \"When authentication is enabled, you must provide a password\" buttons "
             "\"OK\"\n",
             "  done enabled\n",
             "    \"Password\" = (secure, set)\ntransfer settings: table stretched to 416\n"
             "dismiss FileTransferSettingsController\ntoolbar: shown\n",
             "  status bar visible at 0,342 320x30 \"http://192.0.2.7:PORT\"\n  sources at 0,0 320x342\n",
             "  FileTransfers_AuthenticationEnabled = YES\n  FileTransfers_Enabled = YES\n",
             "&show=wifi#transfer_files_to_and_from_device\n",
         })
        EXPECT_NE(log.find(want), std::string::npos) << want << "\n---\n" << log;
    // The password stays out of every file in the clear, the defaults too.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(app.home))
        if (entry.is_regular_file())
        {
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_EQ(bytes.find("s3cret-Pa55"), std::string::npos) << entry.path();
        }
    // The settings file read on its own.
    const HostResult dump = runHost({"archive-dump", app.home + "/Library/Preferences/defaults.zva"});
    ASSERT_EQ(dump.status, 0) << dump.err;
    EXPECT_NE(dump.out.find("FileTransfers_Enabled"), std::string::npos) << dump.out;
    EXPECT_NE(dump.out.find("FileTransfers_AuthenticationEnabled"), std::string::npos) << dump.out;
    EXPECT_EQ(dump.out.find("s3cret"), std::string::npos) << dump.out;
    app.compare({"home", "transfer-off", "transfer-on", "transfer-auth", "home-status"});
    // The status bar (home-status: its top at 20 + 44 + 342): the top line
    // in grey 0.3, the shade from grey 0.5 at the top's middle out to 0.4
    // at the far corners.
    std::stringstream probes(pixels(app.out + "/home-status.png", "3,406;160,410;3,434;316,434"));
    std::string line, top, centre, left, right;
    std::getline(probes, line);
    EXPECT_EQ(line, "76,76,76");
    int g = 0;
    std::getline(probes, centre);
    g = std::stoi(centre);
    EXPECT_TRUE(g >= 122 && g <= 128) << centre; // 0.5 less the line's shadow
    for (int i = 0; i < 2; ++i)
    {
        std::getline(probes, left);
        g = std::stoi(left);
        EXPECT_TRUE(g >= 100 && g <= 106) << left; // near 0.4
    }
}

// The settings screen: new-document formats, keep-awake, the passcode set,
// refused, removed and cancelled, the file-cache screen with the picker
// and the clear sheet.
TEST(AppRunScreens, SettingsCacheAndPicker)
{
    ScreensRun app;
    std::ifstream script(ZV_SOURCE_DIR "/tools/zelvane/tests/data/screens-settings.txt");
    const std::string text((std::istreambuf_iterator<char>(script)), std::istreambuf_iterator<char>());
    const HostResult r = app.run(text);
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    const std::string& log = app.log;
    for (const char* want : {
             "  section 0 \"File Transfer\"\n"
             "    \"File Cache\" = \"100.0 MB\" >\n"
             "    \"Keep Device Awake\" [off]\n"
             "  section 1 \"Format for New Documents:\"\n"
             "    \"MS Office 97-2004, XP\" (checked)\n"
             "    \"MS Office 2007\"\n"
             "  section 2 \"Security\"\n"
             "    \"Passcode Lock\" [off]\n"
             "  table footer \"Zelvane Office 1.0\"\n",
             "    \"MS Office 97-2004, XP\"\n    \"MS Office 2007\" (checked)\n",
             "defaults NewXlsFileFormatPreferencesKey = \"org.openxmlformats.spreadsheetml.sheet\"\n"
             "defaults NewWordFileFormatPreferencesKey = \"org.openxmlformats.wordprocessingml.document\"\n",
             "settings: keep awake on\nrecorded: status bar style 2, idle timer disabled",
             "defaults DisableSleepPreferenceKey = YES\n",
             "defaults kCurrentCacheSizeInMB = 0\n",
             "settings: passcode set\npasscode: screen closes\n",
             "    \"Passcode Lock\" [on]\n",
             "passcode: wrong, shake\n",
             "settings: passcode removed\n",
             "passcode: cancel\npasscode: screen closes\nsettings: passcode switch back off\n",
             "screen CacheSettingsDialog \"File Cache\"\n  section 0\n    \"Cache Size\" = \"100.0 MB\" >\n"
             "    \"Current Usage\" = \"Empty\"\n",
             "  picker: \"No Cache\" \"100 MB\" \"200 MB\" \"300 MB\" \"400 MB\" \"500 MB\", selected 1\n",
             "cache size: 0 MB\n",
             "    \"Cache Size\" = \"No Cache\" >\n",
             "sheet \"Are you sure you want to clear the cache?\" \"Clear cache\" \"Cancel\"\n",
             "    \"File Cache\" = \"No Cache\" >\n",
             "settings: closed\ntoolbar: shown\n",
         })
        EXPECT_NE(log.find(want), std::string::npos) << want << "\n---\n" << log;
    app.compare({"settings", "cache", "picker"});
}

// The tablet's details, Wi-Fi transfer and settings screens laid out to
// its 768 points: the details' values over the rest of each row, the
// transfer screen's information button at the right end of its line and
// the footer's text across the section, the settings' information button
// at the right and the version across the footer.
TEST(AppRunScreens, TabletScreensUseTheWidth)
{
    ScreensRun app;
    std::filesystem::create_directories(app.home + "/Documents");
    std::ofstream(app.home + "/Documents/notes.txt") << "notes";
    // Modified on 2 January 1970 in every run; the creation date is the
    // run's (masked).
    const struct timespec day2[2] = {{86400, 0}, {86400, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (app.home + "/Documents/notes.txt").c_str(), day2, 0), 0);
    const HostResult r = app.run("set-system-version 6.1\nlaunch\nlist local /\ntick 1\ndetails 1\ntick 1\nprint tree\n"
                                 "snapshot tablet-details\nback\ntick 1\nback\ntick 1\ntoolbar 1\ntick 1\nprint tree\n"
                                 "snapshot tablet-transfer\nnav-button right\ntick 1\ntoolbar 2\ntick 1\nprint tree\n"
                                 "snapshot tablet-settings\n",
                                 std::string(), "tablet");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    for (const char* want : {
             "            TextField frame 90 11 648 22 disabled text \"Plain text document\"\n",
             "        Label frame 20 12 692 36 text \"Copy documents to and from a computer over Wi-Fi.\"\n"
             "        Button frame 720 14 30 30\n"
             "      View frame 10 106 748 96\n"
             "        Label frame 10 4 728 88 text \"Turn on File Transfers",
             "          Label frame 20 10 688 20 text \"Zelvane Office 1.0\"\n"
             "          Label frame 20 50 688 16 text \"\"\n"
             "          View frame 712 6 36 36\n",
         })
        EXPECT_NE(app.log.find(want), std::string::npos) << want << "\n---\n" << app.log;
    app.compare({"tablet-details"}, {"--mask", "90,214,768,258"});
    app.compare({"tablet-transfer", "tablet-settings"});
}

// The passcode's keys are the ten digits: letters typed in the settings'
// passcode screen and at the launch's are ignored. "ab12" typed twice is
// one entry, 1212, not a code set; typed twice more it confirms 1212, and
// the launch's screen opens only once "ab12" is followed by "12".
TEST(AppRunScreens, PasscodeTakesDigitsOnly)
{
    ScreensRun app;
    const std::string mark = "defaults DisableSleepPreferenceKey\n";
    const HostResult r =
        app.run("set-system-version 6.1\nlaunch\ntoolbar 2\ntick 1\nswitch 2 0\ntick 1\n"
                "type \"ab12\"\ntick 1\ntype \"ab12\"\ntick 1\n" +
                mark + "type \"ab12\"\ntick 1\ntype \"ab12\"\ntick 1\nscreen\nkill\n" +
                "launch\ntick 1\ntype \"ab12\"\ntick 1\n" + mark + "type \"12\"\ntick 1\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    const std::string& log = app.log;
    const std::string marked = "defaults DisableSleepPreferenceKey";
    const size_t confirming = log.find(marked);
    ASSERT_NE(confirming, std::string::npos) << log;
    // Nothing set after the first two typings; set after the next two.
    EXPECT_EQ(log.rfind("settings: passcode set\n", confirming), std::string::npos) << log;
    const size_t set = log.find("settings: passcode set\n", confirming);
    ASSERT_NE(set, std::string::npos) << log;
    EXPECT_NE(log.find("    \"Passcode Lock\" [on]\n", set), std::string::npos) << log;
    // The launch's screen: "ab12" is two digits and no entry; "12" makes
    // 1212, accepted.
    const size_t shown = log.find("passcode: screen shown\n", set);
    ASSERT_NE(shown, std::string::npos) << log;
    const size_t waiting = log.find(marked, shown);
    ASSERT_NE(waiting, std::string::npos) << log;
    EXPECT_EQ(log.substr(shown, waiting - shown).find("passcode: accepted"), std::string::npos) << log;
    EXPECT_EQ(log.substr(shown, waiting - shown).find("passcode: wrong"), std::string::npos) << log;
    EXPECT_NE(log.find("passcode: accepted\n", waiting), std::string::npos) << log;
}

// Settings of the wrong kind for every key the screens read, a
// 10,000-character user name and a 10,000-character password typed in: the
// defaults are used, nothing crashes.
TEST(AppRunScreens, WrongKindsAndLongValues)
{
    ScreensRun app;
    const std::string longName(10000, 'n');
    const HostResult r = app.run("set-system-version 6.1\n"
                                 "set-default FileTransfers_Enabled \"yes\"\n"
                                 "set-default FileTransfers_AuthenticationEnabled bytes 3\n"
                                 "set-default FileTransfers_Username bytes 5\n"
                                 "set-default DisableSleepPreferenceKey \"on\"\n"
                                 "set-default NewXlsFileFormatPreferencesKey 7\n"
                                 "set-default NewWordFileFormatPreferencesKey bytes 2\n"
                                 "set-default kCurrentCacheSizeInMB \"big\"\n"
                                 "launch\nscreen\ntoolbar 2\ntick 1\nscreen\nrow 0 0\ntick 1\nscreen\nrow 0 0\ntick 1\n"
                                 "screen\nkill\n"
                                 "set-default FileTransfers_Enabled yes\n"
                                 "set-default FileTransfers_AuthenticationEnabled yes\n"
                                 "set-default FileTransfers_Username \"" +
                                 longName +
                                 "\"\n"
                                 "launch\ntoolbar 1\ntick 1\nscreen\nfield 1 2\ntick 1\ntype \"" +
                                 std::string(10000, 'p') + "\"\ntick 1\nscreen\ntype \"\\n\"\ntick 1\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    for (const char* want : {
             "  status bar hidden at 0,372 320x30 \"File Transfers are disabled\"\n",
             "    \"File Cache\" = \"100.0 MB\" >\n    \"Keep Device Awake\" [off]\n",
             "    \"Cache Size\" = \"100.0 MB\" >\n",
             "selected 1\n",
             "    \"Require Password\" [on]\n",
             "    \"Password\" = (secure, set)\n",
         })
        EXPECT_NE(app.log.find(want), std::string::npos) << want << "\n---\n" << app.log.substr(0, 4000);
    EXPECT_NE(app.log.find("    \"User Name\" = \"" + longName + "\"\n"), std::string::npos);
}

// The address the screens show is the chosen interface's own IPv4
// address, as ip lists it.
TEST(AppRunScreens, AddressIsTheInterfaces)
{
    const HostResult ip = runProgram("/usr/sbin/ip", {"-4", "-o", "addr", "show"});
    ASSERT_EQ(ip.status, 0) << ip.err;
    ScreensRun app;
    const HostResult r = app.run("set-system-version 6.1\nset-default FileTransfers_Enabled yes\nnetwork wifi\n"
                                 "launch\nscreen\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(app.log, m, std::regex("status bar visible at [^\"]*\"http://([0-9.]+):PORT\"")))
        << app.log;
    const std::string address = m[1];
    EXPECT_NE(address, "127.0.0.1");
    EXPECT_NE(ip.out.find(" inet " + address + "/"), std::string::npos) << address << "\n" << ip.out;
}

// On a wired network the screens show its address too: any interface up
// with its link, not the loopback, with an IPv4 address counts; one that is
// down or has no link does not. The host runs in a network namespace of
// its own, laid out with ip: a bridge that is down, a veth whose peer is
// down (no link), then a veth pair up, one end with the address.
TEST(AppRunScreens, AddressOnAWiredNetwork)
{
    if (runProgram("/usr/bin/unshare", {"--net", "/usr/sbin/ip", "link", "add", "zv0", "type", "veth", "peer", "name",
                                        "zv1"})
            .status != 0)
    {
        if (std::getenv("CI"))
            FAIL() << "unshare --net and ip link add are needed (as root)";
        GTEST_SKIP() << "no network namespace of our own here";
    }
    const std::string network = "ip link set lo up\n"
                                "ip link add zvb type bridge\n"
                                "ip addr add 203.0.113.5/24 dev zvb\n"
                                "ip link add zn0 type veth peer name zn1\n"
                                "ip addr add 203.0.113.9/24 dev zn0\n"
                                "ip link set zn0 up\n"
                                "ip link add zv0 type veth peer name zv1\n"
                                "ip addr add 198.51.100.7/24 dev zv0\n"
                                "ip link set zv0 up\n"
                                "ip link set zv1 up\n";
    ScreensRun app;
    const HostResult r = app.run("set-system-version 6.1\nset-default FileTransfers_Enabled yes\n"
                                 "launch\ntick 1\nscreen\ntoolbar 1\ntick 1\nscreen\n",
                                 network);
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    for (const char* want : {"  status bar visible at 0,342 320x30 \"http://198.51.100.7:PORT\"\n",
                             "    footer \"You may connect to this device at:| http://198.51.100.7:PORT|"})
        EXPECT_NE(app.log.find(want), std::string::npos) << want << "\n---\n" << app.log;
}

} // namespace app_run_screens_test

namespace app_run_screens_test {

// Editing the sources list slides the status bar and the toolbar out and
// back; the list takes the room.
TEST(AppRunScreens, EditingTheSourcesHidesTheStatusBar)
{
    ScreensRun app;
    const HostResult r = app.run("set-system-version 6.1\nset-default FileTransfers_Enabled yes\n"
                                 "network wifi 192.0.2.9\nlaunch\ntick 1\nscreen\n"
                                 "nav-button right\ntick 1\nscreen\nnav-button right\ntick 1\nscreen\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    const std::string shown = "  toolbar shown: _ 0 _ 1 _ 2 _ 3 _\n"
                              "  status bar visible at 0,342 320x30 \"http://192.0.2.9:PORT\"\n"
                              "  sources at 0,0 320x342\n"
                              "  right button \"Edit\"\n"
                              "  section 0 LocalRepository\n"
                              "    \"On Zelvane Phone\" >\n";
    // The list's changes animate the table: the local documents out and
    // "Add Account" in, and back.
    const std::string swapped = "table delete-rows 0.0\n"
                                "table delete-sections 0\n"
                                "table insert-section 0\n"
                                "table insert-rows 0.0\n";
    EXPECT_EQ(app.log, "launch: idle timer enabled\n"
                       "wifi server: serving Documents\n"
                       "wifi server: start, port PORT\n"
                       "home: status bar shown\n"
                       "screen WelcomeScreenViewController \"Zelvane Office\"\n" +
                           shown + "toolbar: hidden\n" + swapped +
                           "sources: editing on\n"
                           "home: status bar hidden\n"
                           "screen WelcomeScreenViewController \"Zelvane Office\"\n"
                           "  toolbar hidden: _ 0 _ 1 _ 2 _ 3 _\n"
                           "  status bar hidden at 0,416 320x30 \"http://192.0.2.9:PORT\"\n"
                           "  sources at 0,0 320x416, editing\n"
                           "  right button \"Done\"\n"
                           "  section 0 AccountManagement\n"
                           "    \"Add Account\" [insert]\n" +
                           swapped +
                           "toolbar: shown\n"
                           "sources: editing off\n"
                           "home: status bar shown\n"
                           "screen WelcomeScreenViewController \"Zelvane Office\"\n" +
                           shown + "process: ended with the script\n");
}

} // namespace app_run_screens_test

namespace app_run_screens_test {

// Offline, the help button and the transfer screen's information button
// load the bundle's own pages into the help screen.
TEST(AppRunScreens, HelpPagesOffline)
{
    ScreensRun app;
    const HostResult r = app.run("set-system-version 6.1\nnetwork none\nlaunch\ntick 1\ntoolbar 3\ntick 1\nkill\n"
                                 "launch\ntick 1\ntoolbar 1\ntick 1\ninfo\ntick 1\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    const std::regex pages("home: help\ntoolbar: hidden\nhelp: file://[^\n]*/StowboxRes\\.bundle/hlp/about\\.html\n"
                           "[^]*present FileTransferSettingsController\n"
                           "help: file://[^\n]*/StowboxRes\\.bundle/hlp/filesharing\\.html\n");
    EXPECT_TRUE(std::regex_search(app.log, pages)) << app.log;
}

} // namespace app_run_screens_test
