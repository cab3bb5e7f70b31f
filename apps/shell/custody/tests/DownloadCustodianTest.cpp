// Downloads into the document cache from a storage service served from a
// folder: the first open downloads (with the operation registered), an
// unchanged item comes from the cache without a request, a changed one is
// fetched again into the same file; failure, cancellation through the
// operations stack and abort; copy URLs of awkward names.
#include "apps/kit/operations/OperationsStack.h"
#include "apps/shell/app/tests/ShellAppTestSupport.h"
#include "apps/shell/custody/CacheManager.h"
#include "apps/shell/custody/DownloadCustodian.h"
#include "apps/shell/neighbours/RVRepository.h"
#include "platform/foundation/PlatformString.h"
#include "platform/foundation/Utf.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"

#include <sys/time.h>

namespace {

class Listener : public DownloadCustodianDelegate, public pf::Object
{
public:
    void downloadCustodianWillBeginDownload(DownloadCustodian&) override { log += "began;"; }
    void downloadCustodianReceivedFilePercentage(DownloadCustodian&, float f) override
    {
        log += "progress " + std::to_string(int(f * 100)) + ";";
    }
    void downloadCustodianDownloadedRepositoryItem(DownloadCustodian&, const pf::Ref<RVRepositoryItem>&,
                                                   const std::string& u) override
    {
        log += "downloaded;";
        url = u;
    }
    void downloadCustodianFailedToDownloadItem(DownloadCustodian&, const pf::Ref<RVRepositoryItem>&,
                                               const ZVError& e) override
    {
        log += "failed " + e.domain + " " + std::to_string(e.code) + ";";
    }
    void downloadCustodianCancelledDownload(DownloadCustodian&) override { log += "cancelled;"; }
    std::string log;
    std::string url;
};

// The path of a file URL.
std::string pathOfURL(const std::string& url)
{
    EXPECT_EQ(0u, url.rfind("file://", 0)) << url;
    const auto decoded = zvplatform::PlatformString::stringWithSTLString(url.substr(7))
                             .stringByReplacingPercentEscapesUsingUTF8Encoding();
    return zvplatform::utf::Utf16ToUtf8(decoded.units());
}

class DownloadCustodianTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        clock.install();
        served = home.root + "/served";
        ShellHome::write(served + "/Budget.xls", "budget v1");
        ShellHome::write(served + "/Q1 & Q2;#%.xls", "quarters");
    }
    void TearDown() override
    {
        pf::RunLoop::main().runUntilIdle();
        while (OperationsStack::defaultStack().isOperationInProgress())
            OperationsStack::defaultStack().finishOperation(nullptr);
        CacheManager::resetSharedCacheManager();
        pf::Clock::install(nullptr);
    }
    pf::Ref<DownloadCustodian> custodian(const std::string& uri)
    {
        pf::Ref<RVRepositoryItem> item = repo.itemAtRelativePath(uri, nullptr);
        EXPECT_TRUE(item) << uri;
        auto c = DownloadCustodian::downloadCustodianWithRepositoryItem(item);
        c->setDelegate(pf::Weak<DownloadCustodianDelegate>(std::shared_ptr<DownloadCustodianDelegate>(listener)));
        return c;
    }
    void turn() { pf::RunLoop::main().runUntilIdle(); }

    pf::VirtualClock clock;
    ShellHome home;
    std::string served;
    FolderRemoteRepository repo{"dav-1", home.root + "/served", "dav"};
    pf::Ref<Listener> listener = pf::make<Listener>();
};

TEST_F(DownloadCustodianTest, DownloadsOnceThenServesTheCopyUntilTheItemChanges)
{
    OperationsStack& stack = OperationsStack::defaultStack();
    repo.setProgressSteps({0.5f});
    auto c = custodian("/Budget.xls");
    c->beginDownloading();
    EXPECT_TRUE(c->isDownloading());
    ASSERT_EQ(1u, stack.depth());
    const auto op = stack.lastObject();
    EXPECT_EQ(u"DownloadFileOperation", op->operationTag);
    EXPECT_TRUE(op->needsUserPrompt);
    EXPECT_EQ(u"Downloading Files", op->userPromptTitle);
    turn();
    EXPECT_EQ("began;progress 50;downloaded;", listener->log);
    EXPECT_FALSE(c->isDownloading());
    EXPECT_EQ(0u, stack.depth());
    const std::string copy = pathOfURL(listener->url);
    EXPECT_EQ(CacheManager::sharedCacheManager().rootPath() + "/" + c->cacheItem()->localFileName, copy);
    EXPECT_EQ("budget v1", ShellHome::read(copy));

    // Unchanged: the copy at once, no request, no operation.
    listener->log.clear();
    auto again = custodian("/Budget.xls");
    again->beginDownloading();
    EXPECT_EQ("downloaded;", listener->log);
    EXPECT_FALSE(again->request());
    EXPECT_EQ(0u, stack.depth());
    EXPECT_EQ(copy, pathOfURL(listener->url));

    // Changed on the service: fetched again into the same file.
    ShellHome::write(served + "/Budget.xls", "budget v2, longer");
    struct timeval times[2] = {{2000000000, 0}, {2000000000, 0}};
    ASSERT_EQ(0, ::utimes((served + "/Budget.xls").c_str(), times));
    listener->log.clear();
    auto changed = custodian("/Budget.xls");
    changed->beginDownloading();
    turn();
    EXPECT_EQ("began;progress 50;downloaded;", listener->log);
    EXPECT_EQ(copy, pathOfURL(listener->url));
    EXPECT_EQ("budget v2, longer", ShellHome::read(copy));
    // The entry now holds the new date: a new cache over the folder finds
    // it clean.
    CacheManager::resetSharedCacheManager();
    auto entry = CacheManager::sharedCacheManager().cachedItemInContext(
        "dav", "Budget.xls", "/Budget.xls", {}, 2000000000.0, int64_t(17));
    EXPECT_FALSE(entry->isDirty);

    // A name with a blank, an ampersand and URL separators still gives the
    // copy's path.
    listener->log.clear();
    auto odd = custodian("/Q1 & Q2;#%.xls");
    odd->beginDownloading();
    turn();
    EXPECT_EQ("began;progress 50;downloaded;", listener->log);
    EXPECT_EQ("quarters", ShellHome::read(pathOfURL(listener->url)));
    EXPECT_EQ(std::string::npos, listener->url.find_first_of(" &;#", 7)) << listener->url;
}

TEST_F(DownloadCustodianTest, FailureCancellationAndAbort)
{
    OperationsStack& stack = OperationsStack::defaultStack();
    // Failed: the entry and its partial file go, the error as the service
    // gave it.
    repo.setFailure(ZVError::errorWithDomain("NSURLErrorDomain", -1009, std::u16string(u"offline"), std::nullopt));
    auto c = custodian("/Budget.xls");
    c->beginDownloading();
    const std::string partial = c->cacheItem()->localFilePath();
    ShellHome::write(partial, "part");
    turn();
    EXPECT_EQ("began;failed NSURLErrorDomain -1009;", listener->log);
    EXPECT_EQ(0u, stack.depth());
    EXPECT_FALSE(std::filesystem::exists(partial));
    EXPECT_TRUE(CacheManager::sharedCacheManager().allCachedItems().empty());
    repo.clearFailure();

    // Cancelled by the operations stack: its closure runs once, after the
    // cancelled report.
    listener->log.clear();
    repo.setDelay(2);
    auto cancelled = custodian("/Budget.xls");
    cancelled->beginDownloading();
    int closureRuns = 0;
    stack.cancelCurrentOperation([&] {
        ++closureRuns;
        listener->log += "closure;";
    });
    turn();
    clock.advance(3);
    turn();
    // (The delayed service reports nothing before it has waited.)
    EXPECT_EQ("cancelled;closure;", listener->log);
    EXPECT_EQ(1, closureRuns);
    EXPECT_EQ(0u, stack.depth());
    EXPECT_TRUE(CacheManager::sharedCacheManager().allCachedItems().empty());

    // Aborted: no report at all, the operation finished.
    listener->log.clear();
    auto aborted = custodian("/Budget.xls");
    aborted->beginDownloading();
    aborted->abortDownloading();
    EXPECT_EQ(0u, stack.depth());
    turn();
    clock.advance(3);
    turn();
    EXPECT_EQ("", listener->log);
    EXPECT_FALSE(aborted->isDownloading());
}

TEST(DownloadCustodianURL, CopyURLs)
{
    EXPECT_EQ("file:///c/Cached%20Files/a%20%26%20b%3B%3F%3A%40%3D%2B%24%2C.xls",
              DownloadCustodian::copyURL("/c/Cached Files", "a & b;?:@=+$,.xls"));
    for (const char* bad : {"", ".", "..", "a/b", "../x"})
        EXPECT_EQ("", DownloadCustodian::copyURL("/c", bad)) << bad;
}

} // namespace
