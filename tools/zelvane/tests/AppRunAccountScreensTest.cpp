// zelvane app-run's account set-up screens, driven as a finger does: the
// service chooser with and without banners, its refresh and network-error
// alert; the account editor and the new-account dialog (the description
// following the member, the empty-field and validation-failed alerts, the
// check over the scripted service, cancelling at each level and through
// the operations stack, the learn-more page); the help browser (the error
// page in place of the online guide, links, back and forward, the close
// command) with its addresses parsed by urllib; the token cell; pictures of
// each against committed references; no password in the clear under the
// application root; and a 50-credential service, odd learn-more addresses
// and 500 tokens under the sanitizers.
#include "platform/graphics/tests/PgTestSupport.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>

namespace app_run_account_screens_test {

struct AccountScreensRun
{
    pgtest::TempDir dir;
    std::string home = dir.path + "/home";
    std::string out = dir.path + "/out";
    std::string log;

    AccountScreensRun()
    {
        setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
        std::filesystem::create_directories(home);
        std::filesystem::create_directories(out);
    }

    std::string python(const std::string& script)
    {
        const std::string path = dir.path + "/check.py";
        std::ofstream(path) << script;
        const HostResult r = runProgram(ZV_PYTHON, {path});
        return r.out + r.err;
    }

    // Two services: "box" (member and password, a banner, a learn-more
    // page) and "mail" (e-mail and an optional password), with extra
    // services given as Python dictionaries.
    void services(const std::string& extra = std::string())
    {
        ASSERT_EQ(python("import plistlib\n"
                         "def svc(i, p, creds, **k):\n"
                         "    d = dict(serviceID=i, name='Svc ' + i, desiredPosition=p, serviceActions=['preview'], "
                         "requiredCredentials=creds)\n"
                         "    d.update(k)\n"
                         "    return d\n"
                         "plistlib.dump([svc('box', 0, ['member', 'password'], learnMoreInfo={'label': 'Learn about "
                         "Box', 'href': 'https://box.example/learn'}, bannerInfo={'path': '/banners/box.png'}), "
                         "svc('mail', 1, ['email', 'password.optional'])" +
                         extra + "], open('" + home +
                         "/list.plist', 'wb'))\n"
                         "from PIL import Image, ImageDraw\n"
                         "im = Image.new('RGB', (224, 51), (30, 90, 160))\n"
                         "ImageDraw.Draw(im).rectangle([10, 10, 213, 40], fill=(250, 200, 40))\n"
                         "im.save('" + home + "/banner.png')\n"),
                  "");
    }

    // The log from the end of the first launch on, without the touches'
    // lines and the launch's.
    HostResult run(const std::string& script)
    {
        const std::string path = dir.path + "/s.txt";
        std::ofstream(path) << script;
        const HostResult r = runHost({"app-run", path, "--home", home, "--out", out, "--stand-in-viewers"});
        std::stringstream lines(r.out);
        log.clear();
        bool started = false;
        for (std::string line; std::getline(lines, line);)
        {
            if (!started)
            {
                started = line == "launch: complete";
                continue;
            }
            if (line.rfind("touch: ", 0) == 0 || line.rfind("launch: ", 0) == 0 || line.rfind("viewer: ", 0) == 0 ||
                line.rfind("window: ", 0) == 0 || line.rfind("toolbar: ", 0) == 0 ||
                line.rfind("wifi server: ", 0) == 0)
                continue;
            log += line + "\n";
        }
        log = std::regex_replace(log, std::regex("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}"), "ID");
        log = std::regex_replace(log, std::regex("-banner\\.[A-Za-z0-9]{6}\\.png"), "-banner.XXXXXX.png");
        return r;
    }

    // Each line group in order, anywhere after the one before.
    void expectInOrder(std::initializer_list<const char*> wanted)
    {
        size_t at = 0;
        for (const char* want : wanted)
        {
            const size_t found = log.find(want, at);
            EXPECT_NE(found, std::string::npos) << "missing (in order):\n" << want << "\nin:\n" << log;
            if (found != std::string::npos)
                at = found + std::string(want).size();
        }
    }

    void compare(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
        {
            const std::string ours = out + "/" + name + ".png";
            const std::string reference =
                std::string(ZV_SOURCE_DIR) + "/tools/zelvane/tests/data/snapshots/accounts-" + name + ".png";
            const char* update = std::getenv("ZV_UPDATE_SNAPSHOTS");
            if (update && std::string(update) == "1")
            {
                std::filesystem::copy_file(ours, reference, std::filesystem::copy_options::overwrite_existing);
                continue;
            }
            const HostResult same = runImageDiff({ours, reference});
            EXPECT_EQ(same.status, 0) << name << ": " << same.out << same.err;
        }
    }

    // Whether any file under the root holds the text (UTF-8 or UTF-16).
    std::string filesHolding(const std::string& text)
    {
        std::string u16;
        for (char c : text)
            u16 += std::string(1, c) + std::string(1, '\0');
        std::string found;
        for (const auto& e : std::filesystem::recursive_directory_iterator(home))
        {
            if (!e.is_regular_file())
                continue;
            std::ifstream in(e.path(), std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (bytes.find(text) != std::string::npos || bytes.find(u16) != std::string::npos)
                found += e.path().string() + "\n";
        }
        return found;
    }
};

// The chooser lists the known services at once (no refresh, no alert),
// each by its name until its banner arrives; the banner then replaces the
// name in the row without a reload. A refresh under 0.2 s shows no
// progress dialog; a longer one shows it, and its cancel ends like a
// failure.
TEST(AppRunAccountScreens, ChooserBannersAndRefresh)
{
    AccountScreensRun app;
    app.services();
    const HostResult r = app.run("network wifi 10.0.0.5\n"
                                 "server answer services list.plist\n"
                                 "launch\ntick 1\n"
                                 "catalogue list\n"
                                 "accounts add\ntick 1\n"
                                 "screen\nsnapshot chooser-names\n"
                                 "server answer image /banners/box.png banner.png\n"
                                 "server answer services list.plist\n"
                                 "catalogue refresh\ntick 1\n"
                                 "screen\nsnapshot chooser-banner\n"
                                 "nav-button left\ntick 1\n"
                                 // A refresh answered at once: no dialog.
                                 "catalogue refresh\naccounts add\ntick 0.1\n"
                                 "server answer services list.plist\ntick 1\n"
                                 "nav-button left\ntick 1\n"
                                 // One that lasts: the dialog after 0.2 s, cancelled.
                                 "catalogue refresh\naccounts add\ntick 0.5\ncancel\ntick 1\n"
                                 "screen\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    app.expectInOrder({"services box mail\n",
                       "screen EditRVAccountDialog \"Add Account\", save disabled\n  services 2\n"
                       "    box name \"Svc box\"\n    mail name \"Svc mail\"\n",
                       "catalogue update started\ncatalogue refresh started\ncatalogue changed\n"
                       "catalogue update succeeded\nbanner box box-banner.XXXXXX.png\n"
                       "screen EditRVAccountDialog \"Add Account\", save disabled\n  services 2\n"
                       "    box banner at 48,6.4 224x51.2\n    mail name \"Svc mail\"\n",
                       "account dialog cancelled\naccounts: no account\n",
                       "catalogue update started\ncatalogue refresh started\nserver answer: 2 services\n"
                       "catalogue update succeeded\naccount dialog cancelled\n",
                       "catalogue update started\ncatalogue refresh started\n"
                       "progress \"Checking for New Account Types\" spin cancel=1\ncancel: pressed\n"
                       "catalogue update cancelled\nprogress-hide\n"
                       "screen EditRVAccountDialog"});
    // Listed at once: the first dialog neither refreshed nor alerted.
    const std::string first = app.log.substr(0, app.log.find("server answer: image"));
    EXPECT_EQ(first.find("catalogue update started"), std::string::npos) << first;
    EXPECT_EQ(first.find("alert:"), std::string::npos) << first;
    // The quick refresh never showed the dialog; only the long one did.
    size_t shown = 0;
    for (size_t at = app.log.find("progress \""); at != std::string::npos; at = app.log.find("progress \"", at + 1))
        ++shown;
    EXPECT_EQ(shown, 1u) << app.log;
    EXPECT_EQ(app.log.find("alert:"), std::string::npos) << "services were known: no alert\n" << app.log;
    app.compare({"chooser-names", "chooser-banner"});
}

// First use: no service known. Without network the alert follows the
// chooser's appearance and its OK closes the dialog without an account;
// with network a cancelled refresh ends the same way.
TEST(AppRunAccountScreens, ChooserWithoutServices)
{
    AccountScreensRun app;
    const HostResult r = app.run("network none\nlaunch\ntick 1\n"
                                 "accounts add\ntick 1\npress \"OK\"\ntick 1\nrepos\n"
                                 "network wifi 10.0.0.5\ncatalogue refresh\n"
                                 "accounts add\ntick 0.5\ncancel\ntick 1\npress \"OK\"\ntick 1\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    const char* alert = "alert: \"\" \"Network error has occurred. Please try again later.\" buttons \"OK\"\n";
    app.expectInOrder({alert, "press: \"OK\"\naccount dialog cancelled\naccounts: no account\n", "repos 1\n",
                       "progress \"Checking for New Account Types\" spin cancel=1\ncancel: pressed\n"
                       "catalogue update cancelled\nprogress-hide\n",
                       alert, "press: \"OK\"\naccount dialog cancelled\naccounts: no account\n"});
}

// A new account of a two-field service: the description follows the
// member field as "%@ Files" until it is edited; an empty description or
// credential is refused before anything is sent; a failed check offers
// Edit and Save; a passed one accepts. The password is then only in the
// secret store: the defaults (archive-dump) and every file lack it.
TEST(AppRunAccountScreens, NewAccountOfTwoFieldService)
{
    AccountScreensRun app;
    app.services();
    std::string backspaces;
    for (int i = 0; i < 9; ++i)
        backspaces += "key Backspace\n";
    const HostResult r = app.run("network wifi 10.0.0.5\nserver answer services list.plist\nlaunch\ntick 1\n"
                                 "accounts add\ntick 1\nrow 0 0\ntick 1\n"
                                 "field 0 0\ntype \"kim\"\nscreen\nsnapshot editor-two-fields\n"
                                 // The description emptied: refused although the
                                 // credentials are filled.
                                 "field 0 1\ntype \"Secret-Pass-77\"\nfield 0 2\n" +
                                 backspaces +
                                 "nav-button right\ntick 1\npress \"Edit\"\n"
                                 // Edited, it no longer follows the member.
                                 "field 0 2\ntype \"Kim box\"\nfield 0 0\ntype \"o\"\nscreen\n"
                                 "nav-button right\ntick 1\npress \"Edit\"\nscreen\n"
                                 "server answer signin TOKEN-1\nnav-button right\ntick 1\n"
                                 "repos\nkeychain keys RVServerAccounts-org.zelvane.Zelvane\n"
                                 // Save anyway after a failed check.
                                 "accounts add\ntick 1\nrow 0 0\ntick 1\nfield 0 0\ntype \"lee\"\nfield 0 1\n"
                                 "type \"Other-Pass-55\"\nnav-button right\ntick 1\npress \"Save\"\ntick 1\nrepos\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    app.expectInOrder({"chooser: box\n",
                       "screen EditRVAccountController \"Svc box\", cancel enabled, save enabled\n"
                       "    \"Member\" = \"kim\" placeholder \"jsmith\"\n"
                       "    \"Password\" = (secure, empty) placeholder \"Required\"\n"
                       "    \"Description\" = \"kim Files\" placeholder \"jsmith Files\"\n"
                       "    footer \"Learn about Box\" \"https://box.example/learn\"\n",
                       "alert: \"Invalid Account Settings\" \"A required account setting is empty.\" buttons \"Edit\"\n"
                       "press: \"Edit\"\n",
                       "    \"Member\" = \"kimo\" placeholder \"jsmith\"\n"
                       "    \"Password\" = (secure, set) placeholder \"Required\"\n"
                       "    \"Description\" = \"Kim box\" placeholder \"jsmith Files\"\n",
                       "validate failed RVServerAnswers -1\n"
                       "alert: \"Validation failed\" \"The account settings you have provided could not be validated "
                       "with the server.  Would you like to edit the settings, or save them anyway?\" buttons \"Edit\" "
                       "\"Save\"\npress: \"Edit\"\n"
                       "screen EditRVAccountController \"Svc box\", cancel enabled, save enabled\n",
                       "server answer: signin\nvalidate ok\naccount editor accepted\naccount dialog accepted\n"
                       "repo added 1 ID\ntable insert-section 0\ntable insert-rows 0.0\naccounts: added 1 ID\n",
                       "repos 2\n  0 local", "  1 ID \"Kim box\"\n",
                       "keychain keys RVServerAccounts-org.zelvane.Zelvane: ID\n",
                       "validate failed RVServerAnswers -1\n", "press: \"Save\"\naccount editor accepted\n",
                       "accounts: added 2 ID\n", "  2 ID \"lee Files\"\n"});
    // The first check came after the refused Save: only one of the two
    // Saves before it reached the service.
    EXPECT_EQ(app.log.find("validate"), app.log.find("validate failed RVServerAnswers -1\nalert: \"Validation"));
    EXPECT_EQ(app.filesHolding("Secret-Pass-77"), "");
    EXPECT_EQ(app.filesHolding("Other-Pass-55"), "");
    const HostResult dump = runHost({"archive-dump", app.home + "/Library/Preferences/defaults.zva"});
    ASSERT_EQ(dump.status, 0) << dump.err;
    EXPECT_NE(dump.out.find("\"member\" string \"kimo\""), std::string::npos) << dump.out;
    EXPECT_EQ(dump.out.find("Secret-Pass-77"), std::string::npos);
    EXPECT_EQ(dump.out.find("\"password\""), std::string::npos) << dump.out;
    // The secret store holds it, under the account's item.
    const HostResult again = app.run("launch\ntick 1\naccounts edit 1\ntick 1\nscreen\n");
    ASSERT_EQ(again.status, 0) << again.err;
    app.expectInOrder({"screen EditRVAccountController \"Svc box\", cancel enabled, save enabled\n"
                       "    \"Member\" = \"kimo\" disabled placeholder \"jsmith\"\n"
                       "    \"Password\" = (secure, set) placeholder \"Required\"\n"
                       "    \"Description\" = \"Kim box\" placeholder \"jsmith Files\"\n"});
    app.compare({"editor-two-fields"});
}

// An empty optional password passes to the check; an existing account
// opens with its user name disabled; cancelling the editor of a new
// account returns to the list, cancelling the dialog ends without one, and
// the operations stack cancels the editor; learn-more opens the bundle's
// "about" without network and hands the service's page over with it.
TEST(AppRunAccountScreens, CancelsExistingAccountsAndLearnMore)
{
    AccountScreensRun app;
    app.services();
    const HostResult r = app.run("network wifi 10.0.0.5\nserver answer services list.plist\nlaunch\ntick 1\n"
                                 "accounts add\ntick 1\nrow 0 1\ntick 1\nfield 0 0\ntype \"ann@example.com\"\n"
                                 "server answer signin T\nnav-button right\ntick 1\n"
                                 "accounts edit 1\ntick 1\nscreen\nnav-button left\ntick 1\n"
                                 "accounts add\ntick 1\nrow 0 0\ntick 1\nnav-button left\ntick 1\nscreen\n"
                                 "row 0 0\ntick 1\naccounts cancel\ntick 1\nscreen\nnav-button left\ntick 1\n"
                                 "accounts add\ntick 1\nrow 0 0\ntick 1\naccounts learn-more\ntick 1\n"
                                 "network none\naccounts learn-more\ntick 1\nscreen\n"
                                 "help-link \"pq-cmd:close\"\ntick 1\nscreen\nprint log\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    app.expectInOrder({"chooser: mail\n", "validate ok\naccount editor accepted\naccount dialog accepted\n",
                       "accounts: added 1 ID\n",
                       "screen EditRVAccountController \"Svc mail\", cancel enabled, save enabled\n"
                       "    \"E-mail\" = \"ann@example.com\" disabled placeholder \"name@example.com\"\n"
                       "    \"Password\" = (secure, empty)\n"
                       "    \"Description\" = \"ann@example.com Files\" placeholder \"jsmith Files\"\n",
                       "account editor cancelled\naccount dialog cancelled\naccounts: no account\n",
                       "chooser: box\n", "account editor cancelled\n",
                       "screen EditRVAccountDialog \"Add Account\", save disabled\n",
                       "chooser: box\n", "account editor cancelled\naccounts: operation cancelled\n",
                       "screen EditRVAccountDialog", "account dialog cancelled\naccounts: no account\n",
                       "chooser: box\n", "account editor: learn more\n", "network: status 0\n",
                       "help page about\nscreen EmbeddedHelpController page about, back disabled, forward disabled\n",
                       "help closed\nscreen EditRVAccountController \"Svc box\"",
                       "recorded: opened https://box.example/learn\n"});
    // The dialog ending with its editor leaves nothing shown over the home.
    EXPECT_EQ(app.log.find("nothing dismissed"), std::string::npos) << app.log;
}

// The help browser: the guide's address fails (nothing is fetched) and the
// bundle's error page shows; its link to the guide is handed over; links
// of the bundle's pages open beside it, with back and forward; the close
// command closes it. The addresses parse with urllib into the guide's
// parts, carrying the device's hash and never its hardware address.
TEST(AppRunAccountScreens, HelpBrowser)
{
    AccountScreensRun app;
    const HostResult r = app.run("network wifi 10.0.0.5\nlaunch\ntick 1\n"
                                 "help\ntick 1\nscreen\nsnapshot help-error\n"
                                 "help-link \"https://help.zelvane.invalid/iphone_inapp/user_guide\"\n"
                                 "help-link \"about.html\"\ntick 1\nhelp-link \"filesharing.html\"\ntick 1\nscreen\n"
                                 "help back\ntick 1\nscreen\nhelp forward\ntick 1\nscreen\n"
                                 "help-link \"pq-cmd:close\"\ntick 1\nprint log\n"
                                 "help \"wifi\"\ntick 1\nhelp-link \"pq-cmd:close\"\ntick 1\n"
                                 "help \"a b&c#d\"\ntick 1\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    app.expectInOrder({"help: http://help.zelvane.invalid/iphone_inapp/user_guide?app=",
                       "help page embeddedHelpLoadError\n"
                       "screen EmbeddedHelpController page embeddedHelpLoadError",
                       "help page about\n", "help page filesharing\n",
                       "screen EmbeddedHelpController page filesharing, back enabled, forward disabled\n",
                       "help page about\nscreen EmbeddedHelpController page about, back enabled, forward enabled\n",
                       "help page filesharing\n"
                       "screen EmbeddedHelpController page filesharing, back enabled, forward disabled\n",
                       "help closed\n", "recorded: opened https://help.zelvane.invalid/iphone_inapp/user_guide\n",
                       "help: http://", "help closed\n", "help: http://"});
    std::string urls;
    std::stringstream lines(app.log);
    for (std::string l; std::getline(lines, l);)
        if (l.rfind("help: http://", 0) == 0)
            urls += l.substr(6) + "\n";
    std::ofstream(app.dir.path + "/urls.txt") << urls;
    EXPECT_EQ(app.python("from urllib.parse import urlsplit, parse_qs\n"
                         "urls = open('" + app.dir.path + "/urls.txt').read().split()\n"
                         "assert len(urls) == 3, urls\n"
                         "for u, show, frag in zip(urls, [None, 'wifi', 'a b&c#d'], "
                         "['', 'transfer_files_to_and_from_device', '']):\n"
                         "    s = urlsplit(u)\n"
                         "    assert (s.scheme, s.netloc, s.path) == ('http', 'help.zelvane.invalid', "
                         "'/iphone_inapp/user_guide'), s\n"
                         "    q = parse_qs(s.query, keep_blank_values=True)\n"
                         "    keys = ['app', 'uid', 'mac', 'model', 'locale', 'os'] + (['show'] if show else [])\n"
                         "    assert sorted(q) == sorted(keys), q\n"
                         "    assert all(len(v) == 1 for v in q.values()), q\n"
                         "    assert q.get('show', [None])[0] == show, q\n"
                         "    assert s.fragment == frag, s\n"
                         "    assert q['mac'] == q['uid'] and len(q['uid'][0]) == 32, q\n"
                         "    assert ':' not in q['mac'][0], q\n"),
              "");
    app.compare({"help-error"});
}

// The help browser turns with the device (the home screen does not); when
// it closes with the phone still turned, the home screen is upright again
// with the status bar along its top, not a turned bar across its left edge.
TEST(AppRunAccountScreens, HelpClosedWhileTurnedLeavesTheHomeUpright)
{
    AccountScreensRun app;
    const HostResult r = app.run("launch\ntick 1\nrotate landscapeleft\ntick 1\nhelp\ntick 1\nprint tree\n"
                                 "help-link \"pq-cmd:close\"\ntick 1\nprint tree\nsnapshot help-closed-turned\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    const size_t closed = r.out.find("help closed\n");
    ASSERT_NE(closed, std::string::npos) << r.out;
    // Open: turned, the bar along the screen's side.
    EXPECT_NE(r.out.substr(0, closed).find("Window statusbar frame 0 0 20 480"), std::string::npos) << r.out;
    const std::string after = r.out.substr(closed);
    EXPECT_NE(after.find("Window statusbar frame 0 0 320 20"), std::string::npos) << after;
    EXPECT_NE(after.find("\n  View frame 0 20 320 416\n"), std::string::npos) << after;
    app.compare({"help-closed-turned"});
}

// The token cell: entries wrap to new rows, one too wide for the rest of a
// row ends 10 points from the edge, a refused entry stays in the field; a
// tapped token hides the field, typing changes nothing, delete removes it
// and the cell's height follows.
TEST(AppRunAccountScreens, TokenCell)
{
    AccountScreensRun app;
    const HostResult r = app.run("launch\ntick 1\n"
                                 "tokens add \"ann@example.com\"\ntokens add \"bob@example.org\"\n"
                                 "tokens add \"carol.longname@example.com\"\ntokens add \"has space\"\n"
                                 "tokens list\nsnapshot tokens-wrapped\n"
                                 "tokens tap 1\ntokens list\ntype \"q\"\ntokens delete\ntokens list\n"
                                 "tokens tap 1\ntokens delete\ntokens tap 0\ntokens delete\ntokens list\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    app.expectInOrder({"tokens added \"ann@example.com\"\n", "tokens added \"bob@example.org\"\ncell-height 71\n",
                       "tokens added \"carol.longname@example.com\"\ncell-height 96\n",
                       "tokens refused \"has space\"\n",
                       "tokens 3, cell-height 96\n"
                       "  0 \"ann@example.com\" at 60,11 146x22\n"
                       "  1 \"bob@example.org\" at 10,38 139x22\n"
                       "  2 \"carol.longname@example.com\" at 159,38 151x22\n"
                       "  field at 10,64 300x21 \"has space\"\n",
                       "  1 \"bob@example.org\" at 10,38 139x22 selected\n",
                       "  field at 10,64 300x21 hidden \"has space\"\n",
                       "tokens removed, 2 left\ncell-height 71\n"
                       "tokens 2, cell-height 71\n"
                       "  0 \"ann@example.com\" at 60,11 146x22\n"
                       "  1 \"carol.longname@example.com\" at 10,38 151x22\n"
                       "  field at 171,38 139x21 \"has space\"\n",
                       "tokens removed, 1 left\n", "tokens removed, 0 left\n",
                       "tokens 0, cell-height 44\n  field at 60,11 250x21 \"has space\"\n"});
    app.compare({"tokens-wrapped"});
}

// A service that asks for 50 credentials, learn-more addresses of 10,000
// characters and of the scheme "file:", and 500 tokens: each shows, with a
// bounded layout, under the sanitizers.
TEST(AppRunAccountScreens, MalformedInput)
{
    AccountScreensRun app;
    app.services(", svc('many', 2, ['c%d' % i for i in range(50)]), "
                 "svc('long', 3, ['member'], learnMoreInfo={'label': 'Long', 'href': 'https://x.example/' + 'a' * "
                 "10000}), svc('file', 4, ['member'], learnMoreInfo={'label': 'Local', 'href': 'file:///etc/passwd'})");
    std::string tokens;
    for (int i = 0; i < 500; ++i)
        tokens += "tokens add \"t" + std::to_string(i) + "@example.com\"\n";
    const HostResult r = app.run("network wifi 10.0.0.5\nserver answer services list.plist\nlaunch\ntick 1\n"
                                 "accounts add\ntick 1\nrow 0 2\ntick 1\nscreen\nnav-button right\ntick 1\n"
                                 "press \"Edit\"\nnav-button left\ntick 1\n"
                                 "row 0 3\ntick 1\nscreen\nnav-button left\ntick 1\n"
                                 "row 0 4\ntick 1\nscreen\nnav-button left\ntick 1\nnav-button left\ntick 1\n" +
                                 tokens + "tokens list\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    // 51 rows, each an "Unknown" credential but the description.
    size_t unknown = 0;
    for (size_t at = app.log.find("    \"Unknown\" = \"\""); at != std::string::npos;
         at = app.log.find("    \"Unknown\" = \"\"", at + 1))
        ++unknown;
    EXPECT_EQ(unknown, 50u) << app.log;
    app.expectInOrder({"screen EditRVAccountController \"Svc many\"", "    \"Description\" = \"\"",
                       "alert: \"Invalid Account Settings\"",
                       "screen EditRVAccountController \"Svc long\"",
                       "    footer \"Long\" \"https://x.example/aaaa",
                       "screen EditRVAccountController \"Svc file\"", "tokens 500, cell-height "});
    // The long address is shown shortened; the file address is not offered.
    const size_t footer = app.log.find("    footer \"Long\"");
    ASSERT_NE(footer, std::string::npos);
    const std::string line = app.log.substr(footer, app.log.find('\n', footer) - footer);
    EXPECT_LT(line.size(), 200u);
    const size_t file = app.log.find("screen EditRVAccountController \"Svc file\"");
    EXPECT_EQ(app.log.find("footer", file), std::string::npos) << app.log.substr(file);
    // Every token inside the row's width, each row below the one before.
    std::stringstream lines(app.log.substr(app.log.find("tokens 500")));
    double lastY = 0;
    int count = 0;
    for (std::string l; std::getline(lines, l);)
    {
        std::smatch m;
        if (!std::regex_search(l, m, std::regex(" at ([0-9.]+),([0-9.]+) ([0-9.]+)x([0-9.]+)")))
            continue;
        const double x = std::stod(m[1]), y = std::stod(m[2]), w = std::stod(m[3]);
        EXPECT_GE(x, 10) << l;
        EXPECT_LE(x + w, 310) << l;
        EXPECT_GE(y, lastY) << l;
        lastY = y;
        ++count;
    }
    EXPECT_EQ(count, 501);
}

} // namespace app_run_account_screens_test
