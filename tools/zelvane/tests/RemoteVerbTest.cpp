// zelvane remote: the sign-in against the web service's stand-in (the
// token never printed) and the request URLs of the builders, credentials
// masked.
#include "foundation/base/tests/TestTools.h"
#include "platform/network/tests/RvStandIn.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>

namespace remote_verb_test {

// ZV_SOURCE_DIR has to be a string literal, since it is joined to the path at compile time. The
// runs below name this file with --config, apart from the TLS cases that use an edited copy and
// the unknown-action run, which passes no settings at all.
const std::string kConfig = ZV_SOURCE_DIR "/apps/storage-client/tests/data/service-test.plist";

// A case fixes the exit status and the whole of both output streams, so a token printed beside
// "token OK" would fail the comparison. What the service or the network refuses is expected on the
// output stream as a "failed" line; a bad command line or password file is reported on the error
// stream. Both end with status 2.
TEST(RemoteVerb, SignsInWithoutShowingTheToken)
{
    // The digest of "secret", as the client sends it.
    RvStandIn standIn({"--account", "u@x.org", "5EBE2294ECD0E0F08EAB7690D2A6EE69"});
    const std::string dir = zvtest::makeTempDir("remoteverb");
    std::ofstream(dir + "/pw") << "secret\n";
    std::ofstream(dir + "/wrong") << "wrong";
    std::ofstream(dir + "/empty") << "";
    const struct
    {
        std::vector<std::string> args;
        int status;
        std::string out, err;
    } cases[] = {
        {{"--server", standIn.base(), "signin", "u@x.org", "--password-file", dir + "/pw"}, 0, "token OK\n", ""},
        {{"--server", standIn.base(), "signin", "u@x.org", "--password-file", dir + "/wrong"},
         2,
         "failed RVServerConnectErrorDomain 41 \"Wrong e-mail address or password\"\n",
         ""},
        // Plain http to another host is refused before a byte is sent.
        {{"--server", "http://example.com", "signin", "u@x.org", "--password-file", dir + "/pw"},
         2,
         "failed PfURLErrorDomain -1202 \"Plain http is refused for any host but this machine's loopback address.\"\n",
         ""},
        // The default host is a name that never resolves.
        {{"signin", "u@x.org", "--password-file", dir + "/pw"},
         2,
         "failed PfURLErrorDomain -1003 \"A server with the specified hostname could not be found.\"\n",
         ""},
        {{"--server", standIn.base(), "signin", "u@x.org", "--password-file", dir + "/empty"},
         2,
         "",
         "zelvane: remote: " + dir + "/empty: no password in the file\n"},
        {{"--server", standIn.base(), "signin", "u@x.org"},
         2,
         "",
         "zelvane: usage: zelvane remote [--server URL] [--config FILE] [--account FILE] (signin EMAIL --password-file "
         "F | url ACTION [NAME=VALUE...] | services | validate | root | ls URI | info URI | get URI LOCALFILE | mkdir "
         "PARENT NAME | rename URI NAME | rm URI | cp URI FOLDER | mv URI FOLDER | put LOCALFILE FOLDER NAME | replace "
         "URI LOCALFILE | search TEXT | share --service ID FILE... --to ADDRESS... [--start ISO] [--end ISO] [--comment "
         "TEXT] | previews --size WxH --out DIR URI...)\n"},
        {{"--server", "nowhere", "url", "service/list"}, 2, "", "zelvane: remote: --server nowhere: not SCHEME://HOST[:PORT]\n"},
    };
    for (const auto& c : cases)
    {
        // The settings come first and the case's own arguments after them. A case that gives no
        // --server therefore falls back on the host named in the settings file, which is what the
        // "never resolves" case relies on.
        std::vector<std::string> args = {"remote", "--config", kConfig};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const HostResult r = runHostProgram(args);
        EXPECT_EQ(c.status, r.status) << r.err;
        EXPECT_EQ(c.out, r.out);
        EXPECT_EQ(c.err, r.err);
    }
}

// Returns only what the script printed: its status and error text are dropped, so a script that
// fails shows up as an empty result or as a file missing later. Callers splice paths into
// single-quoted Python strings, so the folder names must hold no quote or backslash.
std::string pythonOutput(const std::string& command)
{
    const HostResult r = runProgram("/usr/bin/python3", {"-c", command});
    return r.out;
}

TEST(RemoteVerb, RunsRequestsOfAnAccount)
{
    const std::string dir = zvtest::makeTempDir("remoteverbacct");
    std::filesystem::create_directories(dir + "/acct/docs");
    std::ofstream(dir + "/acct/a.txt") << "alpha";
    // The fixed seed gives the same bytes on each run. 5*1024*1024 is 5242880, the size the "ls"
    // case expects to see for big.bin.
    pythonOutput("import random; random.seed(3); open('" + dir + "/acct/big.bin','wb').write(random.randbytes(5*1024*1024))");
    std::ofstream(dir + "/old.bin") << "old contents";
    std::ofstream(dir + "/account") << "service=files\nlogin=u@x.org\npassword=secret\ncred.email=me@files.example\n";
    ::chmod((dir + "/account").c_str(), 0600);
    // A second account file that group and others can read, used near the end of the test to
    // provoke the refusal.
    std::ofstream(dir + "/open") << "service=files\n";
    ::chmod((dir + "/open").c_str(), 0644);
    RvStandIn standIn({"--account", "u@x.org", "5EBE2294ECD0E0F08EAB7690D2A6EE69", "--files",
                       "me@files.example=" + dir + "/acct"});
    // Puts the common options before the action. The account argument is a name below dir with its
    // leading slash, so "/open" selects the file with the wrong mode.
    auto remote = [&](std::vector<std::string> args, const std::string& account = "/account") {
        std::vector<std::string> all = {"remote", "--config", kConfig, "--server", standIn.base(), "--account",
                                        dir + account};
        all.insert(all.end(), args.begin(), args.end());
        return runHostProgram(all);
    };
    const struct
    {
        std::vector<std::string> args;
        int status;
        std::string out;
    } cases[] = {
        {{"services"}, 0,
         "service shares 1 \"Shares\" https://shares.example explore=no share=yes\n"
         "service files 2 \"Files\" https://files.example explore=yes share=no\n"},
        {{"validate"}, 0, "valid\n"},
        {{"root"}, 0, "completed item / folder 0 \"Files\" public.folder\n"},
        {{"info", "/a.txt"}, 0, "began\ncompleted item /a.txt file 5 \"a.txt\" public.plain-text\n"},
        {{"info", "/none"}, 2, "began\nfailed RVServerConnectErrorDomain 19 \"No such item\"\n"},
        {{"mkdir", "/", "New"}, 0, "began\ncompleted item /New folder 0 \"New\" public.folder\n"},
        {{"rename", "/a.txt", "b.txt"}, 0, "began\ncompleted item /b.txt file 5 \"b.txt\" public.plain-text\n"},
        {{"cp", "/b.txt", "/New"}, 0, "began\ncompleted item /New/b.txt file 5 \"b.txt\" public.plain-text\n"},
        {{"mv", "/docs", "/New"}, 0, "began\ncompleted item /New/docs folder 0 \"docs\" public.folder\n"},
        {{"rm", "/b.txt"}, 0, "began\ncompleted\n"},
        {{"ls", "/"}, 0,
         "began\ncompleted 2 items\nitem /New folder 0 \"New\" public.folder\nitem /big.bin file 5242880 \"big.bin\" -\n"},
    };
    for (const auto& c : cases)
    {
        const HostResult r = remote(c.args);
        EXPECT_EQ(c.status, r.status) << c.args[0] << " " << r.err;
        EXPECT_EQ(c.out, r.out) << c.args[0];
    }
    // Looks at the served folder itself and not at the replies, so a request that reported success
    // without changing anything is caught. The copy New/b.txt must outlive the removal of the
    // b.txt it was made from. Sorting removes the dependence on the order in which the file system
    // lists names.
    EXPECT_EQ("['New', 'New/b.txt', 'New/docs', 'big.bin']\n",
              pythonOutput("import os\nout=[]\nfor d, ds, fs in os.walk('" + dir +
                           "/acct'):\n    out += [os.path.relpath(os.path.join(d, n), '" + dir +
                           "/acct') for n in ds + fs]\nprint(sorted(out))"));

    // A download of 5 MiB, byte-equal to the service's copy.
    const HostResult get = remote({"get", "/big.bin", dir + "/got.bin"});
    EXPECT_EQ(0, get.status) << get.err;
    // Searched for rather than compared whole, since the number of progress lines before the last
    // depends on how the data arrives. The string spans two lines, so 1.00 must come directly
    // before the completion line.
    EXPECT_NE(std::string::npos, get.out.find("progress 1.00\ncompleted url file://" + dir + "/got.bin\n"));
    EXPECT_EQ(0, runProgram("/usr/bin/cmp", {dir + "/acct/big.bin", dir + "/got.bin"}).status);
    // A relative path is the working folder's file, and its URL says so.
    const HostResult relative = runHost({"remote", "--config", kConfig, "--server", standIn.base(), "--account",
                                         dir + "/account", "get", "/big.bin", "rel.bin"},
                                        nullptr, [&] { (void)::chdir(dir.c_str()); });
    EXPECT_EQ(0, relative.status) << relative.err;
    EXPECT_NE(std::string::npos, relative.out.find("completed url file://" + dir + "/rel.bin\n")) << relative.out;
    EXPECT_EQ(0, runProgram("/usr/bin/cmp", {dir + "/acct/big.bin", dir + "/rel.bin"}).status);

    // The account file must be private; credentials never printed.
    const HostResult open = remote({"ls", "/"}, "/open");
    // The mode is the only thing tested here: the refusal comes from the program's check of the
    // file, and the message repeats the path as it was given.
    EXPECT_EQ(2, open.status);
    EXPECT_EQ("zelvane: remote: " + dir + "/open: the account file must have mode 0600 (no access for group or others)\n",
              open.err);
    EXPECT_EQ(std::string::npos, get.out.find("me@files.example"));
}

TEST(RemoteVerb, AnInterruptedDownloadKeepsTheOldFile)
{
    const std::string dir = zvtest::makeTempDir("remoteverbdrop");
    std::filesystem::create_directories(dir + "/acct");
    // 256 * 8192 is 2097152 bytes, far beyond the 300000 given to --drop-after, so the connection
    // ends while most of the file is still to come.
    pythonOutput("open('" + dir + "/acct/big.bin','wb').write(bytes(range(256))*8192)");
    std::ofstream(dir + "/old.bin") << "old contents";
    std::ofstream(dir + "/account") << "service=files\nlogin=u@x.org\npassword=secret\ncred.email=me@files.example\n";
    ::chmod((dir + "/account").c_str(), 0600);
    RvStandIn standIn({"--account", "u@x.org", "5EBE2294ECD0E0F08EAB7690D2A6EE69", "--files",
                       "me@files.example=" + dir + "/acct", "--drop-after", "300000"});
    const HostResult r = runHostProgram({"remote", "--config", kConfig, "--server", standIn.base(), "--account",
                                         dir + "/account", "get", "/big.bin", dir + "/old.bin"});
    EXPECT_EQ(2, r.status) << r.out;
    // The target existed before the download and must still hold its old bytes, which rules out
    // writing straight into it. The comparison is made in Python and printed as one word, so a
    // failure does not dump binary data.
    EXPECT_EQ("same\n", pythonOutput("print('same' if open('" + dir + "/old.bin','rb').read() == b'old contents' "
                                      "else 'differ')"));
    // The full listing of the folder also shows that no partial or temporary file stays behind
    // after the failure: one more name would make the lists differ.
    EXPECT_EQ("['account', 'acct', 'acct/big.bin', 'old.bin']\n",
              pythonOutput("import os\nout=[]\nfor d, ds, fs in os.walk('" + dir + "'):\n    out += "
                           "[os.path.relpath(os.path.join(d, n), '" + dir + "') for n in ds + fs]\nprint(sorted(out))"));
}

// Names with the characters a query's reader takes for its structure: every
// request that names the item reaches it, and the bytes match on both sides.
TEST(RemoteVerb, NamesWithQueryCharacters)
{
    const std::string dir = zvtest::makeTempDir("remoteverbamp");
    std::filesystem::create_directories(dir + "/acct/R&D");
    // In a query "&" and ";" can end a value, "=" splits a name from a value and "+" can be read
    // as a space. Left unescaped, "uri=/R&D/a+b" would be read as uri "/R" followed by a second
    // parameter starting with "D/a".
    pythonOutput("import random; random.seed(7); open('" + dir +
                 "/acct/R&D/a+b;c=1 & d.doc','wb').write(random.randbytes(70000))");
    pythonOutput("open('" + dir + "/new.doc','wb').write(b'replaced')");
    std::ofstream(dir + "/account") << "service=files\nlogin=u@x.org\npassword=secret\ncred.email=me@files.example\n";
    ::chmod((dir + "/account").c_str(), 0600);
    RvStandIn standIn({"--account", "u@x.org", "5EBE2294ECD0E0F08EAB7690D2A6EE69", "--files",
                       "me@files.example=" + dir + "/acct"});
    auto remote = [&](std::vector<std::string> args) {
        std::vector<std::string> all = {"remote", "--config", kConfig, "--server", standIn.base(), "--account",
                                        dir + "/account"};
        all.insert(all.end(), args.begin(), args.end());
        return runHostProgram(all);
    };
    // Serves both as the item's URI and, appended to dir + "/acct", as its path on disk, because
    // the served folder is the root "/". The comparisons below depend on the two being the same
    // text.
    const std::string uri = "/R&D/a+b;c=1 & d.doc";
    HostResult r = remote({"ls", "/R&D"});
    EXPECT_EQ("began\ncompleted 1 items\nitem " + uri + " file 70000 \"a+b;c=1 & d.doc\" com.microsoft.word.doc\n",
              r.out);
    r = remote({"info", uri});
    EXPECT_EQ("began\ncompleted item " + uri + " file 70000 \"a+b;c=1 & d.doc\" com.microsoft.word.doc\n", r.out);
    r = remote({"get", uri, dir + "/got.doc"});
    EXPECT_EQ(0, r.status) << r.out;
    EXPECT_EQ(0, runProgram("/usr/bin/cmp", {dir + "/acct" + uri, dir + "/got.doc"}).status);
    // Comparing new.doc with the file under the original name shows that the upload replaced that
    // very item and did not create one under a shortened name.
    r = remote({"replace", uri, dir + "/new.doc"});
    EXPECT_EQ(0, r.status) << r.out;
    EXPECT_EQ(0, runProgram("/usr/bin/cmp", {dir + "/new.doc", dir + "/acct" + uri}).status);
    r = remote({"mkdir", "/R&D", "sub"});
    EXPECT_EQ("began\ncompleted item /R&D/sub folder 0 \"sub\" public.folder\n", r.out);
    // Comes last for this item, since the requests above need it to exist. The check on disk
    // confirms that the name reached the service whole.
    r = remote({"rm", uri});
    EXPECT_EQ("began\ncompleted\n", r.out);
    EXPECT_FALSE(std::filesystem::exists(dir + "/acct" + uri));
}

TEST(RemoteVerb, TrustsTheCAFileOfTheSettings)
{
    // A CA made by the openssl command and a certificate it signs for
    // 127.0.0.1 only; the stand-in serves https with it.
    const std::string dir = zvtest::makeTempDir("remotetls");
    // The steps are joined with "&&", so the first one that fails ends the chain and gives the
    // shell a non-zero status. "-nodes" leaves the keys unencrypted, so nothing stops to ask for a
    // passphrase. The address goes into the ext file as a subjectAltName of type IP, which is what
    // a client compares when it connects by number.
    const HostResult made = runProgram(
        "/bin/sh", {"-c", "cd '" + dir + "' && openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=ZvTestCA "
                                         "-keyout ca.key -out ca.pem && openssl req -newkey rsa:2048 -nodes -subj "
                                         "/CN=127.0.0.1 -keyout server.key -out server.csr && printf "
                                         "'subjectAltName=IP:127.0.0.1\\n' > ext && openssl x509 -req -in server.csr "
                                         "-CA ca.pem -CAkey ca.key -CAcreateserial -days 2 -extfile ext -out server.pem"});
    // Stops the test here, because without the certificate files the https cases would fail for a
    // reason that has nothing to do with the settings.
    ASSERT_EQ(0, made.status) << made.err;
    RvStandIn standIn({"--tls", dir + "/server.pem", dir + "/server.key", "--account", "u@x.org",
                       "5EBE2294ECD0E0F08EAB7690D2A6EE69"});
    std::ofstream(dir + "/pw") << "secret";
    std::ifstream keys(kConfig);
    // The extra parentheses around the first iterator are needed: without them the line would be
    // parsed as the declaration of a function.
    const std::string config((std::istreambuf_iterator<char>(keys)), std::istreambuf_iterator<char>());
    const std::string withCA = dir + "/with-ca.plist";
    std::string text = config;
    // 7 is the length of "</dict>". The first closing tag is replaced by the new key, its value
    // and the same tag again, which keeps the list well formed. This relies on the first "</dict>"
    // being that of the outermost dictionary. With no such tag, find returns npos and replace
    // throws.
    text.replace(text.find("</dict>"), 7, "<key>TrustedCAFile</key><string>" + dir + "/ca.pem</string></dict>");
    std::ofstream(withCA) << text;
    const std::string https = standIn.base("https");
    const struct
    {
        std::string config, server, out;
    } cases[] = {
        {kConfig, https, "failed PfURLErrorDomain -1202 \"The certificate for this server is invalid.\"\n"},
        {withCA, https, "token OK\n"},
        // The certificate does not name "localhost".
        {withCA, standIn.base("https", "localhost"),
         "failed PfURLErrorDomain -1202 \"The certificate for this server is invalid.\"\n"},
    };
    for (const auto& c : cases)
    {
        const HostResult r = runHostProgram(
            {"remote", "--config", c.config, "--server", c.server, "signin", "u@x.org", "--password-file", dir + "/pw"});
        EXPECT_EQ(c.out, r.out) << c.config << " " << c.server;
    }
}

TEST(RemoteVerb, PrintsBuiltURLsWithCredentialsMasked)
{
    // The index in login[N] is the credential's place in "required", counted from 0. With
    // required=email,password and only cred.password given, the password becomes login[1] and the
    // absent email leaves no parameter. A space is written as %20 while "/" stays as it is, so "/a
    // b" gives "/a%20b". For the search, "root" is sent under the name "uri".
    const struct
    {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{"url", "service/list"}, "https://rv.example/service/list\n"},
        {{"url", "user/login", "email=a@b.c", "password=ABC"}, "https://rv.example/user/login?email=***&password=***\n"},
        // The key: MD5 of "a@b.c", "PW" and "testphon" (hashlib).
        {{"url", "user/register", "email=a@b.c", "password=PW"},
         "https://rv.example/user/register?email=***&password=***&key=82BF70D7BC4ECE3419587C50570CAD9F\n"},
        {{"url", "explorer/list", "service=https://f.ex", "required=email,password", "cred.password=p", "uri=/a b"},
         "https://rv.example/explorer/list?login[1]=***&uri=/a%20b\n"},
        {{"url", "explorer/search", "service=https://f.ex", "required=email", "cred.email=e", "name=x y", "root=/r",
          "next=abc"},
         "https://rv.example/explorer/search?login[0]=***&name=x%20y&uri=/r&next=abc\n"},
        {{"url", "previewer/inputtypes"}, "https://rv.example/previewer/inputtypes?\n"},
    };
    for (const auto& c : cases)
    {
        std::vector<std::string> args = {"remote", "--config", kConfig, "--server", "https://rv.example"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const HostResult r = runHostProgram(args);
        EXPECT_EQ(0, r.status) << r.err;
        // args[0] is "url" in these cases, so the action that names the failing case is args[1].
        EXPECT_EQ(c.out, r.out) << c.args[1];
    }
    // Neither --config nor --server is given, so the unknown action has to be reported without
    // them.
    const HostResult bad = runHostProgram({"remote", "url", "explorer/nothing"});
    EXPECT_EQ(2, bad.status);
    EXPECT_EQ("zelvane: remote: unknown action explorer/nothing\n", bad.err);
}

// The lines of an output without its progress lines, and the last of those.
std::string withoutProgress(const std::string& out, std::string* lastProgress = nullptr)
{
    // How many progress lines a transfer prints can vary, so they are taken out before outputs are
    // compared whole. lastProgress is written only when such a line is found; otherwise the
    // caller's string keeps its value.
    std::string kept;
    size_t start = 0;
    while (start < out.size())
    {
        const size_t end = out.find('\n', start);
        // The length includes the newline, so kept lines join up unchanged. For "began\nprogress
        // 1.00\n" the first end is 5 and the line is 6 characters, "began\n"; the second line goes
        // to lastProgress.
        const std::string line = out.substr(start, end - start + 1);
        // 9 is the length of "progress " with its space, so a line that merely starts with a
        // longer word is kept.
        if (line.compare(0, 9, "progress ") == 0)
        {
            if (lastProgress)
                *lastProgress = line;
        }
        else
            kept += line;
        start = end == std::string::npos ? out.size() : end + 1;
    }
    return kept;
}

// Previews through the server's queue: one batch, the pictures read back
// with Python's zlib and struct, a failed page and a type the service does
// not preview.
TEST(RemoteVerb, PreviewsThroughTheQueue)
{
    const std::string dir = zvtest::makeTempDir("remoteverbpreviews");
    std::ofstream(dir + "/account") << "service=files\nlogin=u@x.org\npassword=secret\ncred.email=me@files.example\n";
    ::chmod((dir + "/account").c_str(), 0600);
    RvStandIn standIn({"--account", "u@x.org", "5EBE2294ECD0E0F08EAB7690D2A6EE69", "--preview-log", dir + "/log"});
    auto remote = [&](std::vector<std::string> args) {
        std::vector<std::string> all = {"remote", "--config", kConfig, "--server", standIn.base(), "--account",
                                        dir + "/account", "previews"};
        all.insert(all.end(), args.begin(), args.end());
        return runHostProgram(all);
    };
    // Results are expected in the order of the URIs given. Two of the four items fail, and that
    // alone makes the status 2 although the other two pictures are saved.
    HostResult r = remote({"--size", "64x48", "--out", dir + "/out", "/docs/a.doc", "/b.pdf", "/c-err.doc", "/d.txt"});
    EXPECT_EQ(2, r.status) << r.err;
    EXPECT_EQ("/docs/a.doc 64x48\n/b.pdf 64x48\n/c-err.doc failed RVServerConnectErrorDomain -1\n/d.txt failed - 0\n",
              r.out);
    // A picture is named after the last part of its URI with ".png" added: /docs/a.doc becomes
    // a.doc.png. The script checks the PNG signature, that the first chunk is IHDR and that its
    // CRC over type and data is right, then reads width and height as two big-endian integers. A
    // failed assert prints nothing, so the comparison fails.
    EXPECT_EQ("(64, 48) (64, 48)\n",
              pythonOutput("import struct, zlib\n"
                           "def size(p):\n"
                           "    d = open(p, 'rb').read(); assert d[:8] == b'\\x89PNG\\r\\n\\x1a\\n'\n"
                           "    n, kind = struct.unpack('>I4s', d[8:16]); body = d[16:16 + n]\n"
                           "    assert kind == b'IHDR' and struct.unpack('>I', d[16 + n:20 + n])[0] == "
                           "zlib.crc32(kind + body)\n"
                           "    return struct.unpack('>II', body[:8])\n"
                           "print(size('" + dir + "/out/a.doc.png'), size('" + dir + "/out/b.pdf.png'))"));
    std::ifstream log(dir + "/log");
    const std::string logged((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    // Two requests are expected: the supported types first, then one batch with the three
    // documents. /d.txt is missing from the batch, so its failure was decided from the list of
    // types without asking for a picture.
    EXPECT_EQ("{\"inputtypes\": true}\n{\"size\": [64, 48], \"uris\": [\"/docs/a.doc\", \"/b.pdf\", \"/c-err.doc\"]}\n",
              logged);
    r = remote({"--out", dir + "/out", "/a.doc"});
    EXPECT_EQ(2, r.status);
    EXPECT_EQ("zelvane: remote: previews needs --size WxH, --out DIR and at least one URI\n", r.err);
    // The width 0 lies below the range of 1 to 4096, although the text has the right WxH form.
    r = remote({"--size", "0x5", "--out", dir + "/out", "/a.doc"});
    EXPECT_EQ("zelvane: remote: bad size 0x5 (WxH, 1 to 4096 each)\n", r.err);
}

// The sanitizer settings this test runs with, less the one the program
// must choose for itself (a run by hand has none), while it lives.
class WithoutTlsSetting
{
public:
    // Removes one option from the colon-separated list and keeps the rest in order:
    // "a=1:intercept_tls_get_addr=0:b=2" becomes "a=1:b=2". With the variable unset it returns
    // early, and the destructor then changes nothing.
    WithoutTlsSetting()
    {
        const char* given = std::getenv("ASAN_OPTIONS");
        if (!given)
            return;
        // Copied before setenv is called, because the pointer from getenv may no longer be valid
        // once the variable changes.
        m_saved = given;
        std::string rest;
        size_t start = 0;
        while (start <= m_saved.size())
        {
            // For the last option find returns npos, and min turns that into the end of the
            // string. start then becomes size + 1, which ends the loop.
            const size_t end = std::min(m_saved.find(':', start), m_saved.size());
            const std::string option = m_saved.substr(start, end - start);
            // 22 is the length of "intercept_tls_get_addr", so the option is dropped whatever
            // value follows it. Empty parts, as in "a=1::b=2", are dropped too, and a colon is
            // added only between options that are kept.
            if (!option.empty() && option.compare(0, 22, "intercept_tls_get_addr") != 0)
                rest += (rest.empty() ? "" : ":") + option;
            start = end + 1;
        }
        m_had = true;
        ::setenv("ASAN_OPTIONS", rest.c_str(), 1);
    }
    // Puts the original text back, so later tests in the same process see the settings they were
    // started with.
    ~WithoutTlsSetting()
    {
        if (m_had)
            ::setenv("ASAN_OPTIONS", m_saved.c_str(), 1);
    }

private:
    // Tells a variable that was set from one that was not. An empty m_saved could mean either, and
    // an unset variable must not come back as an empty one.
    bool m_had = false;
    std::string m_saved;
};

TEST(RemoteVerb, PutsReplacesSearchesAndShares)
{
    // The program runs as it does by hand: nothing comes from the settings
    // the tests are given.
    const WithoutTlsSetting byHand;
    const std::string dir = zvtest::makeTempDir("remoteverbput");
    std::filesystem::create_directories(dir + "/acct/docs");
    std::filesystem::create_directories(dir + "/shares");
    std::ofstream(dir + "/acct/a.txt") << "alpha";
    pythonOutput("import random; random.seed(5); open('" + dir + "/R\u00e9sum\u00e9.doc','wb').write(random.randbytes(200000))");
    // The contents imitate the line breaks and dashes that divide a multipart body, so an upload
    // cut at such a mark would be noticed. The length is 11 + 2 + 2 + 2 = 17 bytes, the size the
    // replies below report.
    pythonOutput("open('" + dir + "/new.doc','wb').write(b'replacement\\r\\n--\\r\\n')");
    std::ofstream(dir + "/account") << "service=files\nlogin=u@x.org\npassword=secret\ncred.email=me@files.example\n";
    ::chmod((dir + "/account").c_str(), 0600);
    // A page size of 1 makes a search with two hits take two pages.
    RvStandIn standIn({"--account", "u@x.org", "5EBE2294ECD0E0F08EAB7690D2A6EE69", "--files",
                       "me@files.example=" + dir + "/acct", "--shares", dir + "/shares", "--page-size", "1"});
    auto remote = [&](std::vector<std::string> args) {
        std::vector<std::string> all = {"remote", "--config", kConfig, "--server", standIn.base(), "--account",
                                        dir + "/account"};
        all.insert(all.end(), args.begin(), args.end());
        return runHostProgram(all);
    };
    // The same name as the file written above, spelled here as UTF-8 bytes. A hex escape runs on
    // until a character that is no hex digit; "s" and "." end the two here.
    const std::string resume = "R\xc3\xa9sum\xc3\xa9.doc";
    std::string last;
    HostResult r = remote({"put", dir + "/" + resume, "/docs", resume});
    EXPECT_EQ(0, r.status) << r.err;
    EXPECT_EQ("began\ncompleted item /docs/" + resume + " file 200000 \"" + resume + "\" com.microsoft.word.doc\n",
              withoutProgress(r.out, &last));
    // However many progress lines came before, the last must report the whole upload.
    EXPECT_EQ("progress 1.00\n", last);
    EXPECT_EQ(0, runProgram("/usr/bin/cmp", {dir + "/" + resume, dir + "/acct/docs/" + resume}).status);

    // The item keeps its URI and name, and only size and contents change, even though the local
    // file is called new.doc.
    r = remote({"replace", "/docs/" + resume, dir + "/new.doc"});
    EXPECT_EQ(0, r.status) << r.err;
    EXPECT_EQ("began\ncompleted item /docs/" + resume + " file 17 \"" + resume + "\" com.microsoft.word.doc\n",
              withoutProgress(r.out));
    EXPECT_EQ(0, runProgram("/usr/bin/cmp", {dir + "/new.doc", dir + "/acct/docs/" + resume}).status);

    // One page per item: a batch each, then everything found.
    r = remote({"search", "SUM  r\xc3\xa9"});
    EXPECT_EQ(0, r.status) << r.err;
    // The query has its words in another order and another case than the name, with two spaces
    // between them, and must still find the document.
    EXPECT_EQ("batch 1 items\ncompleted 1 items\nitem /docs/" + resume + " file 17 \"" + resume +
                  "\" com.microsoft.word.doc\n",
              r.out);
    // Both file names contain a dot, while the docs folder does not, so two items come back in two
    // batches of one.
    r = remote({"search", "."});
    EXPECT_EQ("batch 1 items\nbatch 1 items\ncompleted 2 items\nitem /a.txt file 5 \"a.txt\" public.plain-text\nitem /docs/" +
                  resume + " file 17 \"" + resume + "\" com.microsoft.word.doc\n",
              r.out);

    r = remote({"share", "--service", "shares", dir + "/" + resume, "remote:/a.txt", "--to", "x@y.example",
                "z@y.example", "--start", "2011-05-20T14:30:59Z", "--end", "2011-05-21T00:00:00Z", "--comment",
                "For you"});
    EXPECT_EQ(0, r.status) << r.err;
    EXPECT_EQ("began\ncompleted message \"Shared 2 documents\"\n", withoutProgress(r.out));
    // The local document was uploaded and stored as file1. The "remote:" item is already on the
    // service, so names.json lists no second file.
    EXPECT_EQ(0, runProgram("/usr/bin/cmp", {dir + "/" + resume, dir + "/shares/share-1/file1"}).status);
    // The seconds of the times are cut off and not rounded: 14:30:59 is sent as 14:30. The one
    // comment is repeated for both documents, which is why it appears twice.
    EXPECT_EQ("{'end': '2011-05-21T00:00Z', 'start': '2011-05-20T14:30Z'} ['x@y.example', 'z@y.example'] "
              "['For you', 'For you'] {'file1': 'R\u00e9sum\u00e9.doc'}\n",
              pythonOutput("import json\nr = json.load(open('" + dir + "/shares/share-1/request.json'))\n"
                           "m = [x['comment'] for e in r['content']['mediaset'] for x in e['media']]\n"
                           "print(r['invite'], r['to'], m, json.load(open('" + dir + "/shares/share-1/names.json')))"));
    EXPECT_EQ(std::string::npos, r.out.find("me@files.example"));

    // The missing local file is reported as a failed request on the output stream, with the
    // system's error number 2. The others are found wrong before sharing starts and go to the
    // error stream. The service "files" exists, but the service list marks it share=no.
    const struct
    {
        std::vector<std::string> args;
        std::string out, err;
    } failures[] = {
        {{"put", dir + "/missing.doc", "/docs", "m.doc"}, "failed NSPOSIXErrorDomain 2 \"No such file or directory\"\n", ""},
        {{"share", dir + "/new.doc"}, "", "zelvane: remote: share needs --service ID and at least one file\n"},
        {{"share", "--service", "files", dir + "/new.doc"}, "", "zelvane: remote: the service list has no sharing service files\n"},
        {{"share", "--service", "shares", dir + "/new.doc", "--start", "May"},
         "",
         "zelvane: remote: --start May: not an ISO 8601 time (2011-05-20T14:30:00Z)\n"},
    };
    for (const auto& f : failures)
    {
        r = remote(f.args);
        EXPECT_EQ(2, r.status);
        EXPECT_EQ(f.out, r.out) << f.args[0];
        // Only the beginning of the error text is compared, up to the expected length. For the
        // case with an empty expectation this accepts whatever the error stream holds.
        EXPECT_EQ(f.err, r.err.substr(0, f.err.size())) << f.args[0];
    }
}

} // namespace remote_verb_test
