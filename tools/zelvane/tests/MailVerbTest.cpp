// zelvane mail-send and zelvane mailbox against the stand-in's relay and
// mailbox: the received archive opened by Python's zipfile, the fields read
// back by urllib, every mailbox command, and the errors.
#include "foundation/base/tests/TestTools.h"
#include "platform/network/tests/RvStandIn.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>

namespace mail_verb_test {

// A file that can't be opened reads as an empty string, so a comparison with known content still
// fails when the file is missing.
std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One relay and one mailbox serve the whole test, so steps build on each other: the accepted send
// leaves the mail-1 files for the Python checks, and a mailbox command changes what later ones
// find.
TEST(MailVerb, SendsTheFilesAndRunsTheMailboxCommands)
{
    const std::string dir = zvtest::makeTempDir("mailverb");
    mkdir((dir + "/box").c_str(), 0700);
    mkdir((dir + "/mail").c_str(), 0700);
    // Each temporary stream closes at the end of its statement, so the content is written out
    // before a command reads it.
    std::ofstream(dir + "/report.txt") << "quarterly figures";
    std::ofstream(dir + "/msg") << "Caf\xc3\xa9 & more?";
    std::ofstream(dir + "/box/a.txt") << "hello";
    RvStandIn standIn({"--mail-dir", dir + "/mail", "--mailbox", dir + "/box", "--mail-secret", "4d82a25d089c8809"});
    // The relay was started with the same value, and keyok=True below depends on the two agreeing.
    // The final 1 replaces a value already in the environment.
    setenv("ZELVANE_MAIL_RELAY_SECRET", "4d82a25d089c8809", 1);

    HostResult sent = runHost({"mail-send", "--server", standIn.base(), "--to", "a@b.org;c@d.org", "--from",
                               "me@x.org", "--message-file", dir + "/msg", dir + "/report.txt"});
    EXPECT_EQ(0, sent.status) << sent.err;
    // Only the last five characters count, so other output may come first. The size test keeps a
    // short output from wrapping the unsigned subtraction, which would make substr throw: 12
    // characters start at 7, 3 start at 0.
    EXPECT_EQ("sent\n", sent.out.substr(sent.out.size() >= 5 ? sent.out.size() - 5 : 0));
    const HostResult fields = runProgram(ZV_PYTHON, {ZV_SOURCE_DIR "/apps/mail/tests/mail_check.py", "fields",
                                                     dir + "/mail/mail-1.json"});
    // Both recipients stay in one field with their semicolon, and the subject names the attached
    // file though no option sets it. Options left out, such as cc, show as a dash.
    EXPECT_EQ("subject=File - report.txt\nmsg=Caf\xc3\xa9 & more?\nto=a@b.org;c@d.org\nfrom=me@x.org\ncc=-\nbcc=-\n"
              "uri=-\nkeyok=True\n",
              fields.out);
    const HostResult archive =
        runProgram(ZV_PYTHON, {ZV_SOURCE_DIR "/apps/mail/tests/mail_check.py", "zip", dir + "/mail/mail-1.json",
                               dir + "/mail/mail-1.body", "report.txt=" + dir + "/report.txt"});
    // Python's testzip gives None when it finds no bad entry. The expected date is fixed although
    // report.txt was only just written, so the entry must not carry the file's own time.
    EXPECT_EQ("testzip None\nentries 1\ndates ['2008-08-28 01:01:00']\nreport.txt equal\n", archive.out);
    EXPECT_EQ(std::string::npos, sent.out.find("me@x.org"));

    // A wrong secret: the relay refuses the key.
    setenv("ZELVANE_MAIL_RELAY_SECRET", "0000000000000000", 1);
    HostResult refused = runHost({"mail-send", "--server", standIn.base(), "--to", "a@b.org", "--from", "me@x.org",
                                  dir + "/report.txt"});
    EXPECT_EQ(2, refused.status);
    // The refusal is looked for on standard output, not in the error text, and may stand among
    // other lines.
    EXPECT_NE(std::string::npos,
              refused.out.find("failed 1 \"An unknown error occurred while trying to send an email attachment.\""));
    // The variable belongs to the whole test process, so it is cleared before later runs can pick
    // up the wrong secret.
    unsetenv("ZELVANE_MAIL_RELAY_SECRET");

    // Row order matters: a.txt is listed with 5 for the five bytes of "hello", fetched and
    // deleted, and only then must the same get fail and the list be empty.
    const struct
    {
        std::vector<std::string> args;
        int status;
        std::string out;
    } cases[] = {
        {{"status"}, 0, "status OK\n"},
        {{"register", "a@x.org", "b@y.org"}, 0, "registered 2\n"},
        {{"block", "a@x.org"}, 0, "blocked 1\n"},
        {{"list"}, 0, "attachment mbox://mail/a.txt 5 \"a.txt\"\nattachments 1\n"},
        {{"get", "mbox://mail/a.txt", dir + "/out.txt"}, 0, "received 5\n"},
        {{"rm", "mbox://mail/a.txt"}, 0, "deleted\n"},
        {{"get", "mbox://mail/a.txt", dir + "/out.txt"}, 2, "failed rvServerError 5 \"No such attachment\"\n"},
        {{"list"}, 0, "attachments 0\n"},
    };
    for (const auto& c : cases)
    {
        std::vector<std::string> args = {"mailbox", "--server", standIn.base()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const HostResult r = runHost(args);
        EXPECT_EQ(c.status, r.status) << c.args[0] << " " << r.err;
        EXPECT_EQ(c.out, r.out) << c.args[0];
    }
    // The failed download left the first one's file as it was.
    EXPECT_EQ("hello", readAll(dir + "/out.txt"));
}

// No relay is started here. Each expected text blames an argument, not the connection, so these
// checks must come before any attempt to connect. A To field of only blanks and a semicolon counts
// as empty, and in a list only the bad address is quoted.
TEST(MailVerb, Errors)
{
    const struct
    {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"mail-send", "--server", "nope", "--to", "a@b.org", "--from", "f@x.org", "/etc/hostname"},
         "zelvane: mail-send: --server nope: not SCHEME://HOST[:PORT]\n"},
        {{"mail-send", "--server", "http://127.0.0.1:1", "--to", "a@b.org", "--from", "f@x.org", "/no/such/file"},
         "zelvane: mail-send: /no/such/file: no such file or folder\n"},
        // The dialog's address checks hold on the command line too.
        {{"mail-send", "--server", "http://127.0.0.1:1", "--to", " ; ", "--from", "f@x.org", "/etc/hostname"},
         "zelvane: mail-send: A valid email address must be entered in the To field.\n"},
        {{"mail-send", "--server", "http://127.0.0.1:1", "--to", "a@b.org", "--from", "", "/etc/hostname"},
         "zelvane: mail-send: A valid email address must be entered in the From field.\n"},
        {{"mail-send", "--server", "http://127.0.0.1:1", "--to", "a@b.org;nope", "--from", "f@x.org", "/etc/hostname"},
         "zelvane: mail-send: \"nope\" is not a valid email address. Please correct the address and try again.\n"},
        {{"mail-send", "--server", "http://127.0.0.1:1", "--to", "a@b.org", "--bcc", "x@@y", "--from", "f@x.org",
          "/etc/hostname"},
         "zelvane: mail-send: \"x@@y\" is not a valid email address. Please correct the address and try again.\n"},
        {{"mail-send", "--server", "http://127.0.0.1:1", "--to", "a@b.org", "--cc", "@c.org", "--from", "f@x.org",
          "/etc/hostname"},
         "zelvane: mail-send: \"@c.org\" is not a valid email address. Please correct the address and try again.\n"},
        {{"mail-send", "--server", "http://127.0.0.1:1", "--to", "a@b.org", "--from", "f@", "/etc/hostname"},
         "zelvane: mail-send: \"f@\" is not a valid email address. Please correct the address and try again.\n"},
        {{"mailbox", "--server", "nope", "status"}, "zelvane: mailbox: --server nope: not SCHEME://HOST[:PORT]\n"},
        {{"mailbox", "--server", "http://127.0.0.1:1", "get", "x"},
         "zelvane: mailbox: usage: zelvane mailbox --server URL status | register ADDR... | block ADDR... | list | "
         "get URI OUT | rm URI\n"},
    };
    for (const auto& c : cases)
    {
        const HostResult r = runHost(c.args);
        EXPECT_EQ(2, r.status);
        // The whole error text is compared, so an extra line or a missing newline fails too.
        EXPECT_EQ(c.err, r.err);
    }
}

} // namespace mail_verb_test
