// zelvane app-run's secrets and storage-service commands: keychain records,
// the sign-in over the scripted server, the catalogue's refreshes with the
// store read back by sqlite3, its attributes by plistlib and its icons by
// PIL, and no password in the clear anywhere under the application root.
#include "foundation/base/tests/TestTools.h"
#include "platform/graphics/tests/PgTestSupport.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace app_run_accounts_test {

// One temporary application root and the ways to look at it. Each call of run() starts app-run on
// the same home, so keychain items, defaults and the store left by one call are there for the
// next. The scripts and checks themselves are written beside home, in dir.path. They spell out the
// passwords, so inside home they would be hits in the searches for secrets in the clear.
struct AccountsRun
{
    pgtest::TempDir dir;
    // Initialised from dir.path, so it has to stay declared after dir: members are built in the
    // order of their declaration.
    std::string home = dir.path + "/home";

    AccountsRun()
    {
        // The last argument lets this value replace one already in the environment, so the fonts
        // used don't depend on the caller's setup.
        setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
        std::filesystem::create_directories(home);
        // Scripts name this picture as icon.png, relative to the root. It isn't one of the
        // application's own files, which is why the walk over the PNG files in the first test
        // leaves that name out.
        std::filesystem::copy_file(ZV_SOURCE_DIR "/apps/shell/resources/StowboxRes.bundle/FolderIcon.png",
                                   home + "/icon.png");
    }
    // Runs a script under ZV_PYTHON and returns what it printed. Standard error is joined to the
    // output, so a traceback or a failed assert lands in the returned text and breaks the caller's
    // comparison. The exit status isn't looked at, so a script that only writes files is checked
    // by comparing with an empty string.
    std::string python(const std::string& script)
    {
        const std::string path = dir.path + "/check.py";
        // The stream is a temporary, flushed and closed at the end of this statement. The file is
        // therefore complete before the interpreter opens it.
        std::ofstream(path) << script;
        std::string out;
        FILE* p = popen((std::string(ZV_PYTHON) + " " + path + " 2>&1").c_str(), "r");
        char buffer[4096];
        size_t n;
        while (p && (n = fread(buffer, 1, sizeof buffer, p)) > 0)
            out.append(buffer, n);
        if (p)
            pclose(p);
        return out;
    }
    // The command goes through the shell, so callers put paths in single quotes: the store lies
    // under "Application Support", whose space would otherwise split the argument. Only standard
    // output is returned.
    std::string shell(const std::string& command)
    {
        std::string out;
        FILE* p = popen(command.c_str(), "r");
        char buffer[4096];
        size_t n;
        while (p && (n = fread(buffer, 1, sizeof buffer, p)) > 0)
            out.append(buffer, n);
        if (p)
            pclose(p);
        return out;
    }
    // The log after the first launch, without the lines of the process and
    // of a launch; the random part
    // of the icon files' names masked.
    std::string run(const std::string& script, int expectStatus = 0)
    {
        // Three lines go before every script: no network, a launch, and a size-text command whose
        // answer serves as a marker in the output. A script that needs the network has to turn it
        // on itself.
        const std::string path = dir.path + "/s.txt";
        std::ofstream(path) << "network none\nlaunch\nsize-text 0\n" << script;
        const HostResult r = runHost({"app-run", path, "--home", home, "--stand-in-viewers"});
        // An EXPECT rather than an ASSERT, since ASSERT returns without a value and can't be used
        // in a function returning a string. On a wrong status the failure is recorded and the log
        // still comes back.
        EXPECT_EQ(expectStatus, r.status) << r.err << r.out;
        // Kept for callers that expect a failure: the message is on standard error, while the
        // return value covers only standard output. Each run replaces it.
        lastErr = r.err;
        // The script's own log begins on the line after the marker's answer. Without the marker,
        // from is 0 and the whole output is kept. The same happens if no newline follows it,
        // because npos + 1 wraps to 0.
        const size_t start = r.out.find("size-text 0: ");
        const size_t from = start == std::string::npos ? 0 : r.out.find('\n', start) + 1;
        std::string out;
        std::istringstream lines(r.out.substr(from));
        // rfind with position 0 tests only the start of the line, so a prefix in the middle of a
        // line doesn't drop it. The filter covers the whole log, so a kill and launch inside a
        // script leave no such lines either. Masking needs exactly six letters or digits:
        // "a-icon.Ab12Cd.png" becomes "a-icon.XXXXXX.png", and a name of another form stays as it
        // is and fails the comparison.
        for (std::string l; std::getline(lines, l);)
            if (l.rfind("process: ", 0) != 0 && l.rfind("launch: ", 0) != 0 && l.rfind("viewer: ", 0) != 0 &&
                l.rfind("toolbar: ", 0) != 0 && l.rfind("window: ", 0) != 0 && l.rfind("wifi server: ", 0) != 0)
                out += std::regex_replace(l, std::regex("-icon\\.[A-Za-z0-9]{6}\\.png"), "-icon.XXXXXX.png") + "\n";
        return out;
    }
    std::string lastErr;
};

// The whole session is one script and its log is compared as one text, so the order of the events
// is checked as well as their content. What the session left on disk is then read by other
// programs.
TEST(AppRunAccounts, CatalogueSignInAndKeychain)
{
    AccountsRun run;
    // The services are given out of order (b at 1 before a at 0) to show that the listing sorts by
    // position. One ID is a relative path. Service s has its serviceActions removed and sharing
    // options added: it counts in the answer of 4 but isn't among the three listed. list.plist is
    // binary and one.plist is in plistlib's default XML, so both forms are read.
    ASSERT_EQ(run.python("import plistlib, datetime\n"
                         "def svc(i, p, **k):\n"
                         "    d = dict(serviceID=i, name='Svc ' + i, desiredPosition=p, serviceActions=['preview'], "
                         "requiredCredentials=['member', 'password'], iconInfo={'path': '/icons/%s.png' % i, "
                         "'lastmodified': datetime.datetime(2020, 1, 2)})\n"
                         "    d.update(k)\n"
                         "    if not d['serviceActions']: del d['serviceActions']\n"
                         "    return d\n"
                         "plistlib.dump([svc('b', 1), svc('a', 0), svc('../../x', 2), svc('s', 3, serviceActions=[], "
                         "sharingOptions={'canShareFolders': True})], open('" + run.home + "/list.plist', 'wb'), "
                         "fmt=plistlib.FMT_BINARY)\n"
                         "plistlib.dump([svc('a', 0)], open('" + run.home + "/one.plist', 'wb'))\n"
                         "plistlib.dump({'user': 'kim', 'pin': 'Pin-Record-61'}, open('" + run.home +
                         "/rec.plist', 'wb'))\n"),
              "");
    // The first refresh comes while there is no network and isn't started; turning on wifi then
    // starts an update by itself. An answer may be given after the request it serves, as with
    // list.plist, or ahead of it, as with one.plist. b must be retained before one.plist takes it
    // out of the catalogue, or there would be nothing to hold it in the list.
    const std::string log = run.run("server answer image /icons/a.png icon.png\n"
                                    "server answer image /icons/b.png icon.png\n"
                                    "server answer image /icons/../../x.png icon.png\n"
                                    "catalogue list\n"
                                    "catalogue refresh\n"
                                    "network wifi 10.0.0.5\n"
                                    "server answer services list.plist\n"
                                    "catalogue list\n"
                                    "catalogue retain b\n"
                                    "server answer services one.plist\n"
                                    "catalogue refresh\n"
                                    "catalogue list\n"
                                    "catalogue release b\n"
                                    "catalogue list\n"
                                    "keychain set svc k1 rec.plist\n"
                                    "keychain get svc k1\n"
                                    "keychain keys svc\n"
                                    "keychain del svc k1\n"
                                    "keychain del svc k1\n"
                                    "keychain keys svc\n"
                                    "signin kim@example.org \"Pw-Script-93\"\n"
                                    "server answer signin TOKEN-X\n"
                                    "defaults RegistrationPreferencesToken\n"
                                    "kill\n"
                                    "launch\n"
                                    "catalogue list\n"
                                    "signout\n"
                                    "defaults RegistrationPreferencesLogin\n");
    // The retained b outlives its removal as "valid 0 uses 1" and goes at the release. Where the
    // ID is a path, the icon's file name has hexadecimal digits in its place, so no slash reaches
    // the name. The second delete of k1 fails because the first removed it. After the relaunch the
    // catalogue shows one service with no new answer from the server, and the login name is still
    // in the defaults after signing out.
    EXPECT_EQ(log, "server answer: image /icons/a.png\n"
                   "server answer: image /icons/b.png\n"
                   "server answer: image /icons/../../x.png\n"
                   "services\n"
                   "catalogue refresh not started\n"
                   "catalogue update started\n"
                   "network: status 2\n"
                   "server answer: 4 services\n"
                   "catalogue changed\n"
                   "catalogue sharing changed\n"
                   "catalogue update succeeded\n"
                   "icon b b-icon.XXXXXX.png\n"
                   "icon a a-icon.XXXXXX.png\n"
                   "icon ../../x 9cdf6a50100a862e-icon.XXXXXX.png\n"
                   "services a b ../../x\n"
                   "  a position 0 valid 1 uses 0 icon a-icon.XXXXXX.png\n"
                   "  b position 1 valid 1 uses 0 icon b-icon.XXXXXX.png\n"
                   "  ../../x position 2 valid 1 uses 0 icon 9cdf6a50100a862e-icon.XXXXXX.png\n"
                   "retained b\n"
                   "server answer: 1 services\n"
                   "catalogue update started\n"
                   "catalogue refresh started\n"
                   "catalogue changed\n"
                   "catalogue sharing changed\n"
                   "catalogue update succeeded\n"
                   "icon b b-icon.XXXXXX.png\n"
                   "services a b\n"
                   "  a position 0 valid 1 uses 0 icon a-icon.XXXXXX.png\n"
                   "  b position 1 valid 0 uses 1 icon b-icon.XXXXXX.png\n"
                   "catalogue changed\n"
                   "released b\n"
                   "services a\n"
                   "  a position 0 valid 1 uses 0 icon a-icon.XXXXXX.png\n"
                   "keychain set k1 ok\n"
                   "keychain get k1: dictionary {pin user}\n"
                   "keychain keys svc: k1\n"
                   "keychain del k1 ok\n"
                   "keychain del k1 failed -25300\n"
                   "keychain keys svc: none\n"
                   "password set\n"
                   "signin started\n"
                   "server answer: signin\n"
                   "signin ok\n"
                   "defaults RegistrationPreferencesToken = \"TOKEN-X\"\n"
                   "storage services: catalogue of 1 services\n"
                   "repositories: local\n"
                   "services a\n"
                   "  a position 0 valid 1 uses 0 icon a-icon.XXXXXX.png\n"
                   "signed out\n"
                   "defaults RegistrationPreferencesLogin = \"kim@example.org\"\n")
        << log;
    // The store as sqlite3 shows it: one row per service left.
    const std::string store = run.home + "/Library/Application Support/Zelvane/StorageServiceCache.sqlite3";
    // sqlite3 parts its columns with a bar: service a, position 0, valid 1, retain count 0.
    // Comparing the full output also shows that the row of b went with its release and that
    // ../../x left no row.
    EXPECT_EQ(run.shell("sqlite3 '" + store +
                        "' 'SELECT serviceID, desiredPosition, isValid, persistentRetainCount FROM "
                        "CachedStorageService ORDER BY desiredPosition'"),
              "a|0|1|0\n");
    // The icons are PNG pictures, all inside the caches folder; the
    // attributes decode with plistlib.
    EXPECT_EQ(run.python("import plistlib, sqlite3, os\nfrom PIL import Image\n"
                         "root = '" + run.home + "'\n"
                         "for d, _, files in os.walk(root):\n"
                         "    for f in files:\n"
                         "        if f.endswith('.png') and f != 'icon.png':\n"
                         "            assert d == root + '/Library/Caches/Zelvane', d\n"
                         "            Image.open(os.path.join(d, f)).verify()\n"
                         "row = sqlite3.connect('" + store + "').execute('SELECT iconInfo, requiredCredentials "
                         "FROM CachedStorageService').fetchone()\n"
                         "print(sorted(plistlib.loads(row[0], fmt=plistlib.FMT_BINARY).keys()), "
                         "plistlib.loads(row[1], fmt=plistlib.FMT_BINARY))\n"),
              "['lastmodified', 'path'] ['member', 'password']\n");
    // No secret in the clear under the root.
    for (const char* secret : {"Pw-Script-93", "Pin-Record-61"})
        EXPECT_EQ(run.shell("grep -rc '" + std::string(secret) + "' '" + run.home + "' | grep -v ':0$' | grep -v "
                            "'/rec.plist:' | wc -l"),
                  "0\n")
            << secret;
}

// Each case gets a run of its own, because a bad line ends the run with status 2. The root is
// shared, and bad.plist stays in it for the case that needs it.
TEST(AppRunAccounts, BadLines)
{
    AccountsRun run;
    // A well-formed list of one service that has a name but no serviceID, so the refusal comes
    // from the content and not from the parsing.
    std::ofstream(run.home + "/bad.plist") << "<plist><array><dict><key>name</key><string>x</string></dict></array></plist>";
    struct Case
    {
        const char* line;
        // A part of the expected message, searched for in standard error, so the text around it
        // may change freely.
        const char* message;
    };
    // In order: a path leading out of the root, a service without its ID, a picture file that
    // isn't there, a retain in an empty catalogue, and an unknown server command, whose message is
    // expected to name a form that is accepted.
    for (const Case& c : {Case{"keychain set svc k ../outside.plist", "give a path inside the application root"},
                          Case{"server answer services bad.plist", "a service without a serviceID"},
                          Case{"server answer image /x missing.png", "not a picture"},
                          Case{"catalogue retain nobody", "no service 'nobody' in the catalogue"},
                          Case{"server ask", "server answer services"}})
    {
        run.run(std::string(c.line) + "\n", 2);
        EXPECT_NE(run.lastErr.find(c.message), std::string::npos) << c.line << ": " << run.lastErr;
    }
}

// The accounts: added, listed, moved, edited, validated against the
// stand-in and deleted; the records in the defaults file without their
// passwords, the secret items by key, and no password anywhere in the clear.
TEST(AppRunAccounts, AccountsAndTheRepositoriesArray)
{
    AccountsRun run;
    // The two services differ in their credentials: box asks for a member and a password, drive
    // for an e-mail address and a password that may be left empty. The account lines below give
    // values under these same names.
    ASSERT_EQ(run.python("import plistlib\n"
                         "def svc(i, p, c): return dict(serviceID=i, name='Svc ' + i, desiredPosition=p, "
                         "serviceActions=['addFolder'], requiredCredentials=c)\n"
                         "plistlib.dump([svc('box', 0, ['member', 'password']), svc('drive', 1, ['email', "
                         "'password.optional'])], open('" + run.home + "/list.plist', 'wb'))\n"),
              "");
    // Accounts are addressed by their place in the repository list, where 0 is the local one.
    // Places shift as the script goes: moving 1 to 3 turns ID1, ID2, ID3 into ID2, ID3, ID1, so
    // the edit and the validations of 3 reach ID1 and the delete of 1 removes ID2. The three
    // validations run with no answer ready, with a sign-in and with a failure.
    std::string log = run.run("network wifi 10.0.0.5\n"
                              "server answer services list.plist\n"
                              "account add box \"My Box\" member=kim password=S3cr3t\n"
                              "account add box \"Second\" member=lee password=Pw-Two-44\n"
                              "account add drive Drive email=kim@example.invalid password.optional=\n"
                              "repos\n"
                              "account move 1 3\n"
                              "account edit 3 password=N3w-Pass-55 name=\"Re named\"\n"
                              "account validate 3\n"
                              "server answer signin T\n"
                              "account validate 3\n"
                              "server answer fail RVServerConnectErrorDomain 41\n"
                              "account validate 3\n"
                              "repo-id EmailAttachmentsRepositoryID\n"
                              "repo-id NO-SUCH-ID\n"
                              "account delete 1\n"
                              "kill\n"
                              "launch\n"
                              "repos\n");
    // The IDs are version-4 UUIDs: named by their first appearance.
    std::vector<std::string> ids;
    // Takes upper-case digits only, with the 4 of the version and one of 8, 9, A or B for the
    // variant. An ID of another form isn't masked and shows up as a difference in the log.
    const std::regex uuid("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");
    std::string masked;
    std::string rest = log;
    // The match holds iterators into rest, so its prefix and text are used in the body before the
    // loop step cuts rest down to what follows the match.
    for (std::smatch m; std::regex_search(rest, m, uuid); rest = m.suffix())
    {
        auto at = std::find(ids.begin(), ids.end(), m.str());
        // A new ID is appended and at is set again, since push_back may move the elements. The
        // number is the index plus 1, so the same account reads as ID1 wherever it turns up.
        if (at == ids.end())
            ids.push_back(m.str()), at = ids.end() - 1;
        masked += m.prefix().str() + "ID" + std::to_string(at - ids.begin() + 1);
    }
    masked += rest;
    // What follows "On" in the local repository's title is masked up to the closing quote, so the
    // comparison doesn't depend on it.
    masked = std::regex_replace(masked, std::regex("local \"On [^\"\n]*\""), "local \"On DEVICE\"");
    // Table rows count from 0 and repositories from 1, so the account at place 1 is row 0.0, both
    // when inserted and when deleted. The first account also inserts the section. Passwords are
    // logged as ***, even the empty optional one. The list after the relaunch shows that the new
    // order, the new name and the removal were stored.
    EXPECT_EQ(masked, "network: status 2\n"
                      "server answer: 2 services\n"
                      "catalogue changed\n"
                      "catalogue update succeeded\n"
                      "repo added 1 ID1\n"
                      "table insert-section 0\n"
                      "table insert-rows 0.0\n"
                      "account 1 ID1 box member=kim password=***\n"
                      "repo added 2 ID2\n"
                      "table insert-rows 0.1\n"
                      "account 2 ID2 box member=lee password=***\n"
                      "repo added 3 ID3\n"
                      "table insert-rows 0.2\n"
                      "account 3 ID3 drive email=kim@example.invalid password.optional=***\n"
                      "repos 4\n"
                      "  0 local \"On DEVICE\"\n"
                      "  1 ID1 \"My Box\"\n"
                      "  2 ID2 \"Second\"\n"
                      "  3 ID3 \"Drive\"\n"
                      "repo moved 1 3\n"
                      "account 3 ID1 \"Re named\" member=kim password=***\n"
                      "account invalid ID1 RVServerAnswers -1\n"
                      "server answer: signin\n"
                      "account valid ID1\n"
                      "server answer: fail RVServerConnectErrorDomain 41\n"
                      "account invalid ID1 RVServerConnectErrorDomain 41\n"
                      "repo-id EmailAttachmentsRepositoryID: - \"E-mail Attachments\"\n"
                      "repo-id NO-SUCH-ID: none\n"
                      "repo removed 1 ID2\n"
                      "table delete-rows 0.0\n"
                      "storage services: catalogue of 2 services\n"
                      "repositories: local, 2 accounts\n"
                      "repos 3\n"
                      "  0 local \"On DEVICE\"\n"
                      "  1 ID3 \"Drive\"\n"
                      "  2 ID1 \"Re named\"\n")
        << log;
    // An ASSERT, because ids[0] to ids[2] are used below. They are kim's box account, lee's
    // deleted one and the drive account.
    ASSERT_EQ(ids.size(), 3u);
    // The defaults file: the records with members and names, no password.
    const HostResult dump = runHost({"archive-dump", run.home + "/Library/Preferences/defaults.zva"});
    ASSERT_EQ(dump.status, 0) << dump.err;
    EXPECT_NE(dump.out.find("RVServerAccounts"), std::string::npos) << dump.out;
    EXPECT_NE(dump.out.find("kim@example.invalid"), std::string::npos) << dump.out;
    EXPECT_NE(dump.out.find("Re named"), std::string::npos) << dump.out;
    EXPECT_NE(dump.out.find(ids[0]), std::string::npos);
    EXPECT_EQ(dump.out.find(ids[1]), std::string::npos) << "deleted account's record";
    // Searches for the word itself, so not even the name of a password field may be in the
    // records, while the members' values are expected there.
    EXPECT_EQ(dump.out.find("password"), std::string::npos) << dump.out;
    // The secret items: the two accounts left.
    log = run.run("keychain keys RVServerAccounts-org.zelvane.Zelvane\n");
    // The items are filed under the account IDs: edited and untouched accounts still have theirs,
    // and deleting the account took its item away.
    EXPECT_NE(log.find(ids[0]), std::string::npos) << log;
    EXPECT_NE(log.find(ids[2]), std::string::npos) << log;
    EXPECT_EQ(log.find(ids[1]), std::string::npos) << log;
    // The list holds the password replaced by the edit and the deleted account's as well as the
    // current one. grep prints a count for each file, lines ending in ":0" are dropped, and wc
    // counts the files left, so "0" means that no file under the root contains the text.
    for (const char* secret : {"S3cr3t", "Pw-Two-44", "N3w-Pass-55"})
        EXPECT_EQ(run.shell("grep -rc '" + std::string(secret) + "' '" + run.home + "' | grep -v ':0$' | wc -l"),
                  "0\n")
            << secret;
}

// 100 accounts added by a script: distinct IDs, each a version-4 UUID as
// Python's uuid module reads it.
TEST(AppRunAccounts, HundredAccountIDs)
{
    AccountsRun run;
    // The service asks only for a member, so each account line needs just one value.
    ASSERT_EQ(run.python("import plistlib\n"
                         "plistlib.dump([dict(serviceID='box', name='Box', desiredPosition=0, "
                         "serviceActions=['addFolder'], requiredCredentials=['member'])], open('" +
                         run.home + "/list.plist', 'wb'))\n"),
              "");
    std::string script = "network wifi 10.0.0.5\nserver answer services list.plist\n";
    // Builds the lines for A0 with m0 up to A99 with m99, all in one script, so the hundred IDs
    // come from one process.
    for (int i = 0; i < 100; ++i)
        script += "account add box A" + std::to_string(i) + " member=m" + std::to_string(i) + "\n";
    const std::string log = run.run(script);
    std::ofstream(run.dir.path + "/ids.txt") << log;
    // The third word of a line such as "account 1 ID box member=m0" is the ID; the "repo added"
    // lines don't start with "account " and are passed over. Python's parser also accepts lower
    // case and other layouts, so each ID is compared with its upper-case standard form. Equal
    // lengths of the list and the set show that none repeats.
    EXPECT_EQ(run.python("import uuid\n"
                         "ids = [l.split()[2] for l in open('" + run.dir.path + "/ids.txt') if l.startswith('account ')]\n"
                         "assert all(uuid.UUID(i).version == 4 and str(uuid.UUID(i)).upper() == i for i in ids)\n"
                         "print(len(ids), len(set(ids)))\n"),
              "100 100\n");
}

// All the cases work on an empty root: no catalogue has been loaded and no account added, so the
// edit and the move name places that hold nothing.
TEST(AppRunAccounts, BadAccountLines)
{
    AccountsRun run;
    struct Case
    {
        const char* line;
        const char* message;
    };
    // The last case is an unknown account command; its message has to mention the account command,
    // so that the script's writer can tell which line was refused.
    for (const Case& c : {Case{"account add nowhere X member=a", "no service 'nowhere' in the catalogue"},
                          Case{"account edit 1 password=x", "there is no account"},
                          Case{"account move 1 2", "there is no account"},
                          Case{"account frob", "account command"}})
    {
        run.run(std::string(c.line) + "\n", 2);
        EXPECT_NE(run.lastErr.find(c.message), std::string::npos) << c.line << ": " << run.lastErr;
    }
}

} // namespace app_run_accounts_test
