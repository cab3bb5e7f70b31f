// The item requests against the stand-in serving a folder per account, the
// folder checked afterwards by Python (os.walk, cmp).
#include "apps/shell/helpers/PartFiles.h"
#include "apps/storage-client/model/RVRemoteRepositoryItem.h"
#include "apps/storage-client/server/RVServerItemRequests.h"
#include "apps/storage-client/server/StrongURLEncoding.h"
#include "apps/storage-client/tests/ServerSupport.h"
#include "apps/storage-client/tests/StorageClientTestSupport.h"
#include "platform/network/PfJson.h"

#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <unistd.h>

namespace explorer_request_test {

const char16_t* const kDigest = u"5EBE2294ECD0E0F08EAB7690D2A6EE69";

std::string run(const std::string& command)
{
    std::string out;
    if (FILE* p = popen(command.c_str(), "r"))
    {
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, p)) > 0)
            out.append(buffer, n);
        pclose(p);
    }
    return out;
}

std::string tree(const std::string& root)
{
    return run("/usr/bin/python3 " ZV_SOURCE_DIR "/apps/storage-client/tests/repo_tree.py tree '" + root + "'");
}

class Account : public RVRepository
{
public:
    Account() : RVRepository("acct") {}
    std::u16string displayName() const override { return u"Files of me"; }
};

struct Explorer
{
    explicit Explorer(std::vector<std::string> options = {})
        : standIn([&] {
              options.insert(options.end(), {"--account", "user@example.org", u8of(kDigest), "--files",
                                             "me@files.example=" + folder.root + "/acct"});
              return options;
          }())
    {
        useTestServiceConfiguration();
        ClientFolder::write(folder.root + "/acct/a.txt", "alpha");
        ClientFolder::write(folder.root + "/acct/docs/b.txt", "bravo");
        const std::string port = std::to_string(standIn.port());
        server = pf::make<RVServer>(u"127.0.0.1:" + std::u16string(port.begin(), port.end()), u"http");
        credentials.login = u"user@example.org";
        credentials.password = kDigest;
        server->setCredentialsManager(&credentials);
        service.serviceScheme = "https";
        service.serviceHostName = "files.example";
        service.requiredCredentials = {"email"};
        address.storageService = &service;
        address.credentials = &creds;
        address.repositoryRootURI = "/";
        root = pf::make<RVRemoteRepositoryItem>(&account, pf::Json::parse("{\"uri\":\"/\",\"name\":\"/\"}"));
    }
    pf::Ref<RVRemoteRepositoryItem> item(const std::string& uri, const std::string& parent = "/")
    {
        return pf::make<RVRemoteRepositoryItem>(
            &account, pf::Json::parse("{\"uri\":\"" + uri + "\",\"parent\":\"" + parent + "\",\"size\":0}"));
    }
    // Waits for the request's one outcome.
    std::string finish(const pf::Ref<ServerLog>& log)
    {
        EXPECT_TRUE(waitForEnds(log));
        return log->log;
    }
    ClientFolder folder;
    RvStandIn standIn;
    MemoryCredentials credentials;
    pf::Ref<RVServer> server;
    RVStorageServiceAddress service;
    RVCredentials creds{{"email", u"me@files.example"}};
    RVRepositoryAddress address;
    Account account;
    pf::Ref<RVRemoteRepositoryItem> root;
};

std::vector<std::string> namesOf(const pf::Ref<RVRequest>& request)
{
    std::vector<std::string> out;
    if (auto list = std::dynamic_pointer_cast<RVRepositoryItemList>(request->response()))
        for (const auto& i : list->items)
            out.push_back(u8of(i->displayName()) + (i->isFolder() ? "/" : ""));
    return out;
}

TEST(RVServerItemRequests, ListInfoAndTheBlockingRoot)
{
    Explorer e;
    auto log = pf::make<ServerLog>();
    auto list = e.server->requestContentsOfDirectory(e.address, e.root, log, nullptr);
    EXPECT_EQ("began;completed;", e.finish(log));
    EXPECT_EQ((std::vector<std::string>{"a.txt", "docs/"}), namesOf(list));

    log = pf::make<ServerLog>();
    auto info = e.server->requestItemInRepository(&e.account, e.address, "/docs/b.txt", log, nullptr);
    EXPECT_EQ("began;completed;", e.finish(log));
    auto item = std::dynamic_pointer_cast<RVRemoteRepositoryItem>(info->response());
    ASSERT_TRUE(item);
    EXPECT_EQ(5u, item->fileSize());
    EXPECT_TRUE(item->hasModificationDate());

    log = pf::make<ServerLog>();
    e.server->requestItemInRepository(&e.account, e.address, "/../etc", log, nullptr);
    EXPECT_EQ("began;failed 19 \"Server Error\" \"No such item\";", e.finish(log));

    ZVError error;
    auto top = e.server->requestRootRepositoryItemSync(&e.account, e.address, &error);
    ASSERT_TRUE(top) << error.code;
    EXPECT_EQ("/", top->itemURI());
    EXPECT_EQ(u"Files of me", top->displayName());
}

// Requests of the item classes on a reply the test chooses.
template <class R> pf::Ref<R> onReply(Explorer& e, const std::string& body, const pf::Ref<ServerLog>& log)
{
    auto r = pf::make<R>(e.server,
                         e.standIn.base() + "/test/reply?status=200&body=" +
                             StrongURLEncoding::escape(body, StrongURLEncoding::EscapeSet::Strong),
                         log, nullptr);
    return r;
}

TEST(RVServerItemRequests, RepliesTable)
{
    Explorer e;
    const std::string listing = "{\"status\":\"info\",\"list\":[{\"uri\":\"/1\",\"name\":\"Same\"},"
                                "{\"uri\":\"/2\",\"name\":\"Same\"},{\"uri\":\"/3\",\"name\":\"same\"}]}";
    const struct
    {
        std::string name;
        std::string found; // item URI, or the log
    } named[] = {
        {"Same", "/1"},
        {"same", "/3"},
        {"SAME", "began;failed -1 \"No such file\" \"The item named SAME could not be found\";"},
    };
    for (const auto& c : named)
    {
        auto log = pf::make<ServerLog>();
        auto r = onReply<RVServerNamedItemRequest>(e, listing, log);
        r->repository = &e.account;
        r->parentURI = "/";
        r->nameOfItemToRetrieve = RVUtf16(c.name);
        e.server->send(r, false);
        const std::string outcome = e.finish(log);
        auto item = std::dynamic_pointer_cast<RVRemoteRepositoryItem>(r->response());
        EXPECT_EQ(c.found, item ? item->itemURI() : outcome) << c.name;
    }
    const struct
    {
        int kind; // 0 create, 1 delete, 2 rename
        std::string body, log;
    } cases[] = {
        {0, "", "began;failed -101 \"The Server Reported An Error\" \"-\";"},
        {0, "{\"status\":\"err\",\"ccode\":20,\"desc\":\"debug text\"}",
         "began;failed -101 \"The Server Reported An Error\" \"debug text\";"},
        {0, "{\"status\":\"info\",\"item\":{\"uri\":\"/n\",\"name\":\"n\"}}", "began;completed;"},
        {1, "", "began;failed -1 \"The Server Reported An Error\" \"-\";"},
        {1, "{\"status\":\"warn\",\"ccode\":2,\"ctext\":\"user text\",\"desc\":\"d\"}",
         "began;failed -1 \"The Server Reported An Error\" \"user text\";"},
        {1, "{\"status\":\"info\"}", "began;completed;"},
        {2, "", "began;failed -1 \"Server Error\" \"-\";"},
        {2, "{\"status\":\"info\",\"item\":{\"uri\":\"/r\",\"name\":\"r\",\"parent\":\"/kept\"}}", "began;completed;"},
    };
    for (const auto& c : cases)
    {
        auto log = pf::make<ServerLog>();
        pf::Ref<RVServerRequest> r;
        if (c.kind == 0)
        {
            auto m = onReply<RVServerCreateDirectoryRequest>(e, c.body, log);
            m->parentDirectory = e.item("/p");
            r = m;
        }
        else if (c.kind == 1)
            r = onReply<RVServerDeleteItemRequest>(e, c.body, log);
        else
        {
            // An item without a parent keeps the service's description.
            auto n = onReply<RVServerRenameItemRequest>(e, c.body, log);
            n->itemBeingRenamed = e.root;
            r = n;
        }
        e.server->send(r, false);
        if (c.kind == 1)
            r->cancel(); // a sent delete always reports its outcome
        EXPECT_EQ(c.log, e.finish(log)) << c.kind << " " << c.body;
        if (c.kind == 0 && r->response())
        {
            EXPECT_EQ("/p", std::dynamic_pointer_cast<RVRemoteRepositoryItem>(r->response())->parentItemURI());
        }
        if (c.kind == 2 && r->response())
        {
            EXPECT_EQ("/kept", std::dynamic_pointer_cast<RVRemoteRepositoryItem>(r->response())->parentItemURI());
        }
    }
}

TEST(RVServerItemRequests, ChangesTheFolderAsPythonSeesIt)
{
    Explorer e;
    auto step = [&](const pf::Ref<ServerLog>& log) { return e.finish(log); };
    auto log = pf::make<ServerLog>();
    e.server->requestCreateDirectoryNamed(u"New 'one'", e.address, e.root, log, nullptr);
    EXPECT_EQ("began;completed;", step(log));
    log = pf::make<ServerLog>();
    e.server->requestRenameItem(e.address, e.item("/a.txt"), u"c.txt", log, nullptr);
    EXPECT_EQ("began;completed;", step(log));
    log = pf::make<ServerLog>();
    e.server->requestCopyItem(e.address, e.item("/c.txt"), e.address, e.item("/New 'one'"), log, nullptr);
    EXPECT_EQ("began;completed;", step(log));
    log = pf::make<ServerLog>();
    e.server->requestMoveItem(e.address, e.item("/docs/b.txt", "/docs"), e.address, e.item("/New 'one'"), log,
                              nullptr);
    EXPECT_EQ("began;completed;", step(log));
    log = pf::make<ServerLog>();
    e.server->requestDeleteItem(e.address, e.item("/docs"), log, nullptr);
    EXPECT_EQ("began;completed;", step(log));
    // Names that would leave the folder are refused by the service.
    log = pf::make<ServerLog>();
    e.server->requestRenameItem(e.address, e.item("/c.txt"), u"../x", log, nullptr);
    EXPECT_EQ("began;failed 20 \"Server Error\" \"The item cannot be renamed\";", step(log));
    EXPECT_EQ("d New 'one'\nf New 'one'/b.txt 5\nf New 'one'/c.txt 5\nf c.txt 5\n", tree(e.folder.root + "/acct"));
}

TEST(RVServerItemRequests, DownloadsBesideTheDestination)
{
    Explorer e;
    const std::string big = e.folder.root + "/acct/big.bin";
    run("/usr/bin/python3 -c \"import random; random.seed(7); open('" + big +
        "','wb').write(random.randbytes(5*1024*1024))\"");
    const std::string local = e.folder.root + "/local";
    ClientFolder::write(local + "/big.bin", "old contents");
    auto item = pf::make<RVRemoteRepositoryItem>(
        &e.account, pf::Json::parse("{\"uri\":\"/big.bin\",\"parent\":\"/\",\"size\":5242880,\"name\":\"big.bin\"}"));
    auto log = pf::make<ReportLog>();
    auto done = pf::make<ServerLog>();
    struct Both : RVRequestDelegate
    {
        pf::Ref<ReportLog> a;
        pf::Ref<ServerLog> b;
        bool responds(const char*) const override { return true; }
        void requestProgressed(RVRequest& r, float f, const pf::Ref<pf::Object>& i) override
        {
            last = f;
            ++count;
            a->requestProgressed(r, f, i);
        }
        void requestCompleted(RVRequest& r, const pf::Ref<pf::Object>& i) override { b->requestCompleted(r, i); }
        void requestFailed(RVRequest& r, const ZVError& e, const pf::Ref<pf::Object>& i) override
        {
            b->requestFailed(r, e, i);
        }
        float last = 0;
        int count = 0;
    };
    auto both = pf::make<Both>();
    both->a = log;
    both->b = done;
    auto r = e.server->requestDownloadItem(e.address, item, local + "/big.bin", both, nullptr);
    EXPECT_EQ("completed;", e.finish(done));
    EXPECT_GT(both->count, 0);
    EXPECT_FLOAT_EQ(1.0f, both->last);
    EXPECT_EQ("same\n", run("/usr/bin/python3 " ZV_SOURCE_DIR "/apps/storage-client/tests/repo_tree.py same '" + big +
                            "' '" + local + "/big.bin'"));
    EXPECT_EQ(0, system(("cmp -s '" + big + "' '" + local + "/big.bin'").c_str()));
    EXPECT_EQ("f big.bin 5242880\n", tree(local));

    // A zero size reports no progress; a missing file fails and leaves the
    // destination as it was; a destination folder that is missing fails
    // with the system's error.
    ClientFolder::write(local + "/a.txt", "previous");
    both = pf::make<Both>();
    both->a = log;
    both->b = done = pf::make<ServerLog>();
    e.server->requestDownloadItem(e.address, e.item("/a.txt"), local + "/a.txt", both, nullptr);
    EXPECT_EQ("completed;", e.finish(done));
    EXPECT_EQ(0, both->count);
    EXPECT_EQ("alpha", ClientFolder::read(local + "/a.txt"));
    ClientFolder::write(local + "/a.txt", "previous");
    done = pf::make<ServerLog>();
    e.server->requestDownloadItem(e.address, e.item("/none.txt"), local + "/a.txt", done, nullptr);
    EXPECT_EQ("began;failed 19 \"Server Error\" \"No such file\";", e.finish(done));
    EXPECT_EQ("previous", ClientFolder::read(local + "/a.txt"));
    done = pf::make<ServerLog>();
    e.server->requestDownloadItem(e.address, e.item("/a.txt"), local + "/missing/a.txt", done, nullptr);
    EXPECT_EQ("failed 2 \"No such file or directory\" \"-\";", e.finish(done));
    EXPECT_EQ("f a.txt 8\nf big.bin 5242880\n", tree(local));
}

// The body goes into a part file of the application's naming, held by its
// writer's lock from the first byte until whoever hears of the success has
// had the file, so that a clean-up of leftovers never takes it; then it is
// let go.
TEST(RVServerItemRequests, DownloadsHoldTheirPartFileUntilHeardOf)
{
    Explorer e;
    const std::string big = e.folder.root + "/acct/big.bin";
    run("/usr/bin/python3 -c \"open('" + big + "','wb').write(bytes(range(256))*4096)\"");
    const std::string local = e.folder.root + "/local";
    ClientFolder::write(local + "/keep", "");
    auto item = pf::make<RVRemoteRepositoryItem>(
        &e.account, pf::Json::parse("{\"uri\":\"/big.bin\",\"parent\":\"/\",\"size\":1048576,\"name\":\"big.bin\"}"));
    // Whether a lock of the file's writer is held: a second lock is refused.
    const auto held = [](const std::string& path) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return std::string("none");
        const bool refused = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
        ::close(fd);
        return std::string(refused ? "held" : "free");
    };
    struct Watch : RVRequestDelegate
    {
        std::function<std::string(const std::string&)> held;
        pf::Ref<ServerLog> done;
        std::string path, seen;
        bool responds(const char*) const override { return true; }
        void requestProgressed(RVRequest& r, float, const pf::Ref<pf::Object>&) override
        {
            const std::string partial = static_cast<RVServerDownloadItemRequest&>(r).partialFilePath();
            const std::string name = partial.substr(partial.rfind('/') + 1);
            if (seen.empty())
                seen = std::string(part_files::isPartFileName(name) ? "part " : name + " ") + held(partial) + ";";
        }
        void requestCompleted(RVRequest& r, const pf::Ref<pf::Object>& i) override
        {
            seen += "completed " + held(path) + ";";
            done->requestCompleted(r, i);
        }
        void requestFailed(RVRequest& r, const ZVError& error, const pf::Ref<pf::Object>& i) override
        {
            done->requestFailed(r, error, i);
        }
    };
    auto watch = pf::make<Watch>();
    watch->held = held;
    watch->done = pf::make<ServerLog>();
    watch->path = local + "/big.bin";
    auto r = e.server->requestDownloadItem(e.address, item, watch->path, watch, nullptr);
    EXPECT_EQ("completed;", e.finish(watch->done));
    EXPECT_EQ("part held;completed held;", watch->seen);
    EXPECT_EQ("free", held(watch->path));
    EXPECT_EQ("f big.bin 1048576\nf keep 0\n", tree(local));
}

TEST(RVServerItemRequests, AnInterruptedDownloadKeepsTheOldFile)
{
    Explorer e({"--drop-after", "100000"});
    const std::string big = e.folder.root + "/acct/big.bin";
    run("/usr/bin/python3 -c \"open('" + big + "','wb').write(bytes(range(256))*4096)\"");
    const std::string local = e.folder.root + "/local";
    ClientFolder::write(local + "/big.bin", "old contents");
    const std::string before = ClientFolder::read(local + "/big.bin");
    auto done = pf::make<ServerLog>();
    e.server->requestDownloadItem(e.address, e.item("/big.bin"), local + "/big.bin", done, nullptr);
    EXPECT_TRUE(waitForEnds(done));
    EXPECT_EQ(0u, done->log.find("began;failed "));
    EXPECT_EQ(before, ClientFolder::read(local + "/big.bin"));
    EXPECT_EQ("f big.bin 12\n", tree(local));
}

// A reply that ends with its connection can be cut anywhere, and an empty
// reply is no copy of a file that has bytes: the item's recorded size tells,
// and the old local file stays. A reply that declares its length was
// checked whole by the exchange.
TEST(RVServerItemRequests, ABodyCutShortOrMissingKeepsTheOldFile)
{
    const struct
    {
        std::vector<std::string> options;
        int recordedSize;
        bool whole;
    } cases[] = {
        {{"--unsized-get", "--drop-after", "100000"}, 1048576, false},
        {{"--unsized-get", "--drop-after", "100000"}, 0, true}, // no size recorded: nothing to tell by
        {{"--unsized-get"}, 1048576, true},
        {{"--empty", "/explorer/get"}, 1048576, false},
        {{"--empty", "/explorer/get"}, 0, true},
    };
    for (const auto& c : cases)
    {
        Explorer e(c.options);
        const std::string big = e.folder.root + "/acct/big.bin";
        run("/usr/bin/python3 -c \"open('" + big + "','wb').write(bytes(range(256))*4096)\"");
        const std::string local = e.folder.root + "/local";
        ClientFolder::write(local + "/big.bin", "old contents");
        auto item = pf::make<RVRemoteRepositoryItem>(
            &e.account, pf::Json::parse("{\"uri\":\"/big.bin\",\"parent\":\"/\",\"size\":" +
                                        std::to_string(c.recordedSize) + ",\"name\":\"big.bin\"}"));
        auto done = pf::make<ServerLog>();
        e.server->requestDownloadItem(e.address, item, local + "/big.bin", done, nullptr);
        const std::string log = e.finish(done);
        const std::string got = ClientFolder::read(local + "/big.bin");
        if (c.whole)
        {
            EXPECT_EQ("began;completed;", log) << c.options[0];
            const bool empty = c.options[0] == "--empty";
            const bool cut = c.options.size() == 3;
            EXPECT_EQ(empty ? 0u : cut ? 100000u : 1048576u, got.size()) << c.options[0];
        }
        else
        {
            EXPECT_EQ("began;failed -1 \"Server Error\" \"The download ended before the whole file arrived\";", log)
                << c.options[0];
            EXPECT_TRUE(got == "old contents") << c.options[0] << ": " << got.size() << " bytes";
            EXPECT_EQ("f big.bin 12\n", tree(local)) << c.options[0];
        }
    }
}

} // namespace explorer_request_test

namespace explorer_request_test {

TEST(RVServerItemRequests, ADownloadAfterAnExpiredSessionStartsOver)
{
    Explorer e({"--expire-once"});
    e.credentials.token = u"stale";
    const std::string local = e.folder.root + "/local";
    ClientFolder::write(local + "/a.txt", "previous");
    auto done = pf::make<ServerLog>();
    auto r = e.server->requestDownloadItem(e.address, e.item("/a.txt"), local + "/a.txt", done, nullptr);
    EXPECT_EQ("began;completed;", e.finish(done));
    EXPECT_EQ("alpha", ClientFolder::read(local + "/a.txt"));
    EXPECT_EQ("f a.txt 5\n", tree(local));
}

} // namespace explorer_request_test
