// zelvane remote: the sign-in against the web service's stand-in (the
// token never printed) and the request URLs of the builders, credentials
// masked.
#include "foundation/base/tests/TestTools.h"
#include "platform/network/tests/RvStandIn.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace remote_verb_test {

const std::string kConfig = ZV_SOURCE_DIR "/apps/storage-client/tests/data/service-test.plist";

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
         "zelvane: usage: zelvane remote [--server URL] [--config FILE] (signin EMAIL --password-file F | url ACTION "
         "[NAME=VALUE...])\n"},
        {{"--server", "nowhere", "url", "service/list"}, 2, "", "zelvane: remote: --server nowhere: not SCHEME://HOST[:PORT]\n"},
    };
    for (const auto& c : cases)
    {
        std::vector<std::string> args = {"remote", "--config", kConfig};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const HostResult r = runHostProgram(args);
        EXPECT_EQ(c.status, r.status) << r.err;
        EXPECT_EQ(c.out, r.out);
        EXPECT_EQ(c.err, r.err);
    }
}

TEST(RemoteVerb, PrintsBuiltURLsWithCredentialsMasked)
{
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
        EXPECT_EQ(c.out, r.out) << c.args[1];
    }
    const HostResult bad = runHostProgram({"remote", "url", "explorer/nothing"});
    EXPECT_EQ(2, bad.status);
    EXPECT_EQ("zelvane: remote: unknown action explorer/nothing\n", bad.err);
}

} // namespace remote_verb_test
