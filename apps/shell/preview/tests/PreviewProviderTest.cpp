// The preview provider's two steps over a repository whose generation the
// test answers: the outcome table (generation failed, store failed, store
// cancelled, terminated), and the local preview generator with its crash
// record: an item that crashed a run is skipped with 1004 in the next.
#include "apps/shell/app/ZelvaneAppDelegate.h"
#include "apps/shell/app/tests/ShellAppTestSupport.h"
#include "apps/shell/neighbours/RVFolderRepository.h"
#include "apps/storage-client/previews/RVLocalPreviewCrasherDatabase.h"
#include "apps/storage-client/previews/RVLocalPreviewGenerator.h"
#include "apps/shell/preview/FilePreviewHandlerFactory.h"
#include "apps/shell/preview/FilePreviewProvider.h"
#include "apps/shell/preview/PreviewCacheManager.h"
#include "apps/shell/preview/ScaleImageOperation.h"
#include "apps/shell/preview/tests/PreviewTestSupport.h"
#include "foundation/base/CsException.h"
#include "platform/runtime/PfThread.h"
#include "platform/store/PfBundle.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <thread>

namespace preview_test {

namespace fs = std::filesystem;

// Generation requests kept for the test to answer.
class AnsweringRepository : public RVRepository
{
public:
    AnsweringRepository() : RVRepository("answering") {}
    // Requests stay here in order of arrival, so back() is the one just made. The reference also
    // lets a test inspect or answer a request after the provider has cancelled it.
    std::vector<pf::Ref<RVRequest>> requests;
    // Only wraps the caller's delegate and info in a request and returns it unanswered. Item and
    // sizes are ignored, so the provider's first step stays open until the test notifies through
    // the stored request.
    pf::Ref<RVRequest> requestPreviewForItem(const pf::Ref<RVRepositoryItem>&, float, float, const Delegate& d,
                                             const Info& info) override
    {
        auto r = pf::make<RVRequest>(d, info);
        requests.push_back(r);
        return r;
    }
};

class SimpleItem : public RVRepositoryItem
{
public:
    SimpleItem(RVRepository* r, const std::string& uri) : RVRepositoryItem(r, uri) {}
};

class PreviewProvider : public ::testing::Test
{
public:
    void SetUp() override
    {
        // A global that outlives the fixture object, so it is set for each test and dropped again
        // in TearDown.
        gStowboxResBundle = pf::Bundle::bundleWithPath(ZV_SOURCE_DIR "/apps/shell/resources/StowboxRes.bundle");
    }
    void TearDown() override
    {
        // Order matters: the provider goes first, then the main loop runs dry, so tasks still
        // posted there run while the bundle and the fixture's members exist.
        provider.reset();
        pf::RunLoop::main().runUntilIdle();
        gStowboxResBundle.reset();
    }
    // Not part of SetUp, because FailedStoreStillReportsThePicture has to spoil the cache folder
    // before the cache manager is built on it. Cache and provider are given the same queue.
    void make(const std::string& cacheDir)
    {
        auto queue = std::make_shared<pf::OperationQueue>(1);
        provider = std::make_unique<FilePreviewProvider>(std::make_shared<PreviewCacheManager>(cacheDir, queue), 512,
                                                         512, queue);
    }
    // Asks the cache alone and waits for the answer. An item that was never stored still gets a
    // PreviewResponse, only with a null image(), so callers test the image and not the outcome's
    // state.
    std::shared_ptr<Outcome> cached(const pf::Ref<RVRepositoryItem>& i)
    {
        auto o = std::make_shared<Outcome>();
        provider->requestCachedPreviewForItem(i, o, nullptr);
        EXPECT_TRUE(o->wait());
        return o;
    }
    void succeed(RVRequest& r, const pf::ImageRef& image)
    {
        // The response has to be on the request before the notification, which carries no picture
        // itself.
        r.setResponse(pf::make<RVImageResponse>(image));
        r.notifyDelegateThatRequestSucceeded();
    }

    // Declared first and so destroyed last: the repository and the provider are gone before the
    // home folder is.
    ShellHome home;
    AnsweringRepository repository;
    std::unique_ptr<FilePreviewProvider> provider;
};

TEST_F(PreviewProvider, GenerationThenStore)
{
    make(home.root + "/cache");
    EXPECT_TRUE(provider->cache()->isActive());
    auto item = pf::make<SimpleItem>(&repository, "/one");
    auto o = std::make_shared<Outcome>();
    // A bare object used as a marker: the same pointer has to come back in the outcome.
    auto info = pf::make<pf::Object>();
    pf::Ref<FilePreviewRequest> r = provider->requestPreviewForItem(item, o, info);
    ASSERT_EQ(1u, repository.requests.size());
    // The request was already started by the provider, as the one generation request above shows,
    // so a second start is a misuse that throws.
    EXPECT_THROW(r->start(), CsException) << "started twice";
    succeed(*repository.requests[0], solidImage(30, 20));
    ASSERT_TRUE(o->wait());
    EXPECT_EQ(Outcome::Completed, o->state);
    EXPECT_EQ(info, o->info);
    // The picture reported is the generation's own RVImageResponse; the cache answers with a
    // PreviewResponse instead, which tells the two sources apart below.
    ASSERT_TRUE(std::dynamic_pointer_cast<RVImageResponse>(o->response));
    auto c = cached(item);
    auto response = std::dynamic_pointer_cast<PreviewResponse>(c->response);
    ASSERT_TRUE(response && response->image()) << "stored in the cache";
    // Width 30 is that of the 30 by 20 picture handed in, so it was stored unscaled and for the
    // right item.
    EXPECT_EQ(30, response->image()->bitmap()->width());
}

// One provider serves all four cases. Each uses its own uri, so a picture stored by one case
// cannot be found by another.
TEST_F(PreviewProvider, OutcomeTable)
{
    make(home.root + "/cache");
    // Generation failed: reported, the cache untouched.
    auto failing = pf::make<SimpleItem>(&repository, "/fails");
    auto f = std::make_shared<Outcome>();
    provider->requestPreviewForItem(failing, f, nullptr);
    // The test plays the repository's part; the code 1001 only has to travel unchanged to the
    // outcome.
    repository.requests.back()->notifyDelegateThatRequestFailedWithError(
        ZVError::errorWithDomain("LocalFilePreviewHandlerErrorDomain", 1001, u"d", u"r"));
    ASSERT_TRUE(f->wait());
    EXPECT_EQ(Outcome::Failed, f->state);
    EXPECT_EQ(1001, f->error.code);
    EXPECT_FALSE(std::dynamic_pointer_cast<PreviewResponse>(cached(failing)->response)->image());

    // Generation cancelled: reported as cancelled.
    auto c = std::make_shared<Outcome>();
    pf::Ref<FilePreviewRequest> cr = provider->requestPreviewForItem(pf::make<SimpleItem>(&repository, "/c"), c, nullptr);
    // Cancelling passes down to the generation request and marks it. The test then reports the
    // cancellation as the repository would, and that report is what the outcome is checked
    // against.
    cr->cancel();
    EXPECT_TRUE(repository.requests.back()->isCanceled()) << "the generation is cancelled";
    repository.requests.back()->notifyDelegateThatRequestCancelled();
    ASSERT_TRUE(c->wait());
    EXPECT_EQ(Outcome::Cancelled, c->state);

    // Cancelled during the store: success all the same.
    auto s = std::make_shared<Outcome>();
    pf::Ref<FilePreviewRequest> sr =
        provider->requestPreviewForItem(pf::make<SimpleItem>(&repository, "/s"), s, nullptr);
    succeed(*repository.requests.back(), solidImage(3, 3));
    // After the generation succeeds, the preview request holds a second request, the one for the
    // store. A cancel from here on comes too late to lose the picture, hence Completed below.
    ASSERT_TRUE(sr->request()) << "the store runs";
    sr->cancel();
    ASSERT_TRUE(s->wait());
    EXPECT_EQ(Outcome::Completed, s->state);

    // Terminated during the store: nothing more is heard.
    auto t = std::make_shared<Outcome>();
    pf::Ref<FilePreviewRequest> tr =
        provider->requestPreviewForItem(pf::make<SimpleItem>(&repository, "/t"), t, nullptr);
    succeed(*repository.requests.back(), solidImage(3, 3));
    tr->terminate();
    // First the queue finishes, then the main loop delivers whatever was posted. Without both
    // steps a late report could still be under way, and the zero reports below would prove
    // nothing.
    provider->operationQueue()->waitUntilAllOperationsAreFinished();
    pf::RunLoop::main().runUntilIdle();
    EXPECT_EQ(Outcome::Waiting, t->state);
    EXPECT_EQ(0, t->reports);
}

TEST_F(PreviewProvider, FailedStoreStillReportsThePicture)
{
    // The index cannot be opened even made anew (a folder in its place).
    fs::create_directories(home.root + "/cache/index.sqlite3/x");
    // Has to follow the creation of the folder above, which occupies the index's path before the
    // cache manager sees it.
    make(home.root + "/cache");
    auto o = std::make_shared<Outcome>();
    provider->requestPreviewForItem(pf::make<SimpleItem>(&repository, "/x"), o, nullptr);
    succeed(*repository.requests.back(), solidImage(7, 5));
    ASSERT_TRUE(o->wait());
    EXPECT_EQ(Outcome::Completed, o->state);
    auto image = std::dynamic_pointer_cast<RVImageResponse>(o->response);
    ASSERT_TRUE(image && image->image);
    EXPECT_EQ(7, image->image->bitmap()->width());
}

// A handler that waits for the test, then answers an image (or a
// cancellation when asked to stop).
class GateHandler : public LocalFilePreviewHandler
{
public:
    // Static, because the factory's closure makes the handlers and the test never holds one. It
    // must be set before the first request, since waiting on an empty shared_future is undefined.
    static std::shared_future<void> gate;
    static std::atomic<int> calls;
    // Atomic because the flag is raised by the cancelling side while
    // generatePreviewForFileOfSizeError is held at the gate.
    std::atomic<bool> cancelled{false};
    void cancelIfPossible() override { cancelled = true; }
    pf::ImageRef generatePreviewForFileOfSizeError(const std::string&, float, float, ZVError* error) override
    {
        // Counted before the wait, so a count of 1 tells the test that a handler is inside and
        // held.
        ++calls;
        gate.wait();
        // Read only after the gate opens, so a cancel made while the handler is held always
        // counts.
        if (cancelled)
        {
            error->domain = LocalFilePreviewHandlerErrorDomain;
            error->code = LocalFilePreviewHandlerErrorCanceled;
            return nullptr;
        }
        return solidImage(2, 2);
    }
};
std::shared_future<void> GateHandler::gate;
std::atomic<int> GateHandler::calls{0};

TEST_F(PreviewProvider, GeneratorQueueAndCrashRecord)
{
    const std::string folder = home.root + "/docs";
    fs::create_directories(folder);
    for (const char* n : {"a.png", "b.png", "c.png"})
        writePng(folder + "/" + n, 4, 4);
    const std::string db = home.root + "/crash.sqlite3";
    auto factory = std::make_shared<FilePreviewHandlerFactory>();
    factory->registerHandlerClassForFileType(
        std::make_shared<LocalFilePreviewHandlerClass>(
            LocalFilePreviewHandlerClass{"GateHandler", [] { return pf::Ref<LocalFilePreviewHandler>(pf::make<GateHandler>()); }}),
        "public.png");
    // Once the value is set the shared future stays ready, so handlers started later, including
    // those of the second block, pass straight through.
    std::promise<void> open;
    GateHandler::gate = open.get_future().share();
    GateHandler::calls = 0;
    {
        // A start is noted in the defaults under "Crashers" and cleared after the handler. What is
        // still there when a database is next built counts as a crash and moves into the file.
        auto crashers = std::make_shared<RVLocalPreviewCrasherDatabase>(db, "Crashers", *home.defaults);
        auto generator = pf::make<RVLocalPreviewGenerator>(factory, crashers);
        RVFolderRepository repo("local", folder, generator);
        auto a = repo.itemAtRelativePath("/a.png", nullptr);
        auto b = repo.itemAtRelativePath("/b.png", nullptr);
        auto c = repo.itemAtRelativePath("/c.png", nullptr);
        ASSERT_TRUE(repo.canGeneratePreviewForItem(*a));
        auto oa = std::make_shared<Outcome>(), ob = std::make_shared<Outcome>(), oc = std::make_shared<Outcome>();
        pf::Ref<RVRequest> ra = repo.requestPreviewForItem(a, 512, 512, oa, nullptr);
        pf::Ref<RVRequest> rb = repo.requestPreviewForItem(b, 512, 512, ob, nullptr);
        pf::Ref<RVRequest> rc = repo.requestPreviewForItem(c, 512, 512, oc, nullptr);
        // With the gate shut the count stops at 1: /a is inside its handler while /b and /c wait
        // in the queue.
        ASSERT_TRUE(runMainLoopUntil([] { return GateHandler::calls.load() == 1; }));
        // The start of /a is on record while its handler runs.
        EXPECT_EQ(pf::Value::Kind::Dictionary, home.defaults->objectForKey(u"Crashers").kind());
        rb->cancel(); // queued: removed and reported
        ASSERT_TRUE(ob->wait());
        EXPECT_EQ(Outcome::Cancelled, ob->state);
        ra->cancel(); // running: its handler is asked to stop
        // Opened only after the cancel of /a; the other way round its handler could answer a
        // picture first. /c then runs through the open gate and completes.
        open.set_value();
        ASSERT_TRUE(oa->wait());
        EXPECT_EQ(Outcome::Cancelled, oa->state) << "code 1000 is a cancellation";
        ASSERT_TRUE(oc->wait());
        EXPECT_EQ(Outcome::Completed, oc->state);
        EXPECT_TRUE(home.defaults->objectForKey(u"Crashers").isNull()) << "cleared after the handler";
        generator->shutdown();
        // Requests after the shut-down are cancelled.
        auto late = std::make_shared<Outcome>();
        repo.requestPreviewForItem(a, 512, 512, late, nullptr);
        ASSERT_TRUE(late->wait());
        EXPECT_EQ(Outcome::Cancelled, late->state);

        // A run that ends inside the handler of /b: its start stays.
        crashers->startProcessingItem("/b.png", "local", b->versionInfo());
    }
    {
        // A new database over the same file and defaults stands for the next launch. It takes over
        // the one start left behind, so one item is listed and the defaults key is empty.
        auto crashers = std::make_shared<RVLocalPreviewCrasherDatabase>(db, "Crashers", *home.defaults);
        EXPECT_EQ(1u, crashers->allItems().size());
        EXPECT_TRUE(home.defaults->objectForKey(u"Crashers").isNull());
        auto generator = pf::make<RVLocalPreviewGenerator>(factory, crashers);
        RVFolderRepository repo("local", folder, generator);
        auto b = repo.itemAtRelativePath("/b.png", nullptr);
        auto a = repo.itemAtRelativePath("/a.png", nullptr);
        auto ob = std::make_shared<Outcome>(), oa = std::make_shared<Outcome>();
        // Paused: the requests wait in the queue until resumed.
        generator->pause();
        repo.requestPreviewForItem(b, 512, 512, ob, nullptr);
        repo.requestPreviewForItem(a, 512, 512, oa, nullptr);
        // Gives the generator its chance to start something; both requests still being queued
        // afterwards shows that the pause holds them.
        pf::RunLoop::main().runUntilIdle();
        EXPECT_EQ(2u, generator->queuedCount());
        generator->resume();
        ASSERT_TRUE(ob->wait());
        EXPECT_EQ(Outcome::Failed, ob->state);
        EXPECT_EQ(LocalFilePreviewHandlerErrorDomain, ob->error.domain);
        EXPECT_EQ(1004, ob->error.code);
        EXPECT_EQ(u"Preview generation terminated in order to avoid application crash", reasonOf(ob->error));
        ASSERT_TRUE(oa->wait());
        EXPECT_EQ(Outcome::Completed, oa->state);
        // Another version of /b is tried again.
        ShellHome::write(folder + "/b.png", "changed bytes, another size");
        // Fetched anew because b keeps the version it was made with. The crash record matches
        // path, repository and version together, so the changed file is not covered by it.
        auto b2 = repo.itemAtRelativePath("/b.png", nullptr);
        EXPECT_FALSE(b->versionInfo() == b2->versionInfo());
        EXPECT_FALSE(crashers->hasRecordedCrashForItem("/b.png", "local", b2->versionInfo()));
    }
}

} // namespace preview_test

namespace preview_test {

// The generator's shut-down on the main thread while a web document is
// being previewed, at every moment of it: it never waits for ever, and the
// request ends as cancelled (or made, when the capture came first).
TEST_F(PreviewProvider, ShutdownDuringWebPreviewNeverWaitsForEver)
{
    // Points fontconfig at the test's own configuration, so the page's text does not depend on the
    // fonts installed on the machine.
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    const std::string folder = home.root + "/web";
    fs::create_directories(folder);
    ShellHome::write(folder + "/page.html", "<html><body><p>Words</p></body></html>");
    auto factory = std::make_shared<StowboxFilePreviewHandlerFactory>();
    // Each round shuts down a little later: round 0 before the main loop has turned at all, round
    // 11 after eleven turns and at least 3.3 ms of sleep.
    for (int turns = 0; turns < 12; ++turns)
    {
        auto generator = pf::make<RVLocalPreviewGenerator>(factory, nullptr);
        RVFolderRepository repo("local", folder, generator);
        auto item = repo.itemAtRelativePath("/page.html", nullptr);
        ASSERT_TRUE(item);
        auto o = std::make_shared<Outcome>();
        repo.requestPreviewForItem(item, 512, 512, o, nullptr);
        for (int i = 0; i < turns; ++i)
        {
            pf::RunLoop::main().runOnce(0);
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        // Runs on the main thread, so the main loop turns no further by itself while the web
        // preview may still need it.
        generator->shutdown();
        ASSERT_TRUE(o->wait()) << turns;
        EXPECT_TRUE(o->state == Outcome::Cancelled || o->state == Outcome::Completed) << turns << " " << o->state;
        // Whichever of cancellation and capture wins, the delegate hears of it once.
        EXPECT_EQ(1, o->reports);
    }
}

// The shared provider ended (as the application's end ends it) while a
// scaling on its queue waits to hand its picture to the main thread: the
// end runs that hand-over instead of waiting for a worker that waits for it.
TEST_F(PreviewProvider, SharedProviderEndsWithAScalingInFlight)
{
    struct Delegate : ScaleImageOperationDelegate
    {
        // A plain int is enough, since the hand-over that raises it runs on the main thread, where
        // it is also read.
        int calls = 0;
        void imageScalingFinished(ScaleImageOperation&) override { ++calls; }
    };
    auto delegate = std::make_shared<Delegate>();
    FilePreviewProvider& shared = FilePreviewProvider::sharedFilePreviewProvider();
    auto op = pf::make<ScaleImageOperation>(solidImage(300, 200), 60, 60, false, 0, delegate);
    op->enqueue(*shared.operationQueue());
    // In flight: its hand-over is posted, the main loop not yet turned.
    while (!pf::RunLoop::main().hasPendingTasks())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::atomic<bool> ended{false};
    // A deadlock would hold the main thread itself, so no assertion could report it. This thread
    // waits up to 1200 times 100 ms, two minutes, and then ends the process.
    std::thread watchdog([&] {
        for (int i = 0; i < 1200 && !ended; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!ended)
        {
            std::fprintf(stderr, "the shared preview provider's end waits for its scaling for ever\n");
            // _Exit skips static destructors and exit handlers, which could otherwise hang on the
            // same blocked provider.
            std::_Exit(1);
        }
    });
    FilePreviewProvider::resetShared();
    // Has to be set before the join; the watchdog then leaves at its next check, within about 100
    // ms, instead of ending the process.
    ended = true;
    watchdog.join();
    EXPECT_FALSE(FilePreviewProvider::hasShared());
    // The test never turned the main loop itself, so this one call was made inside resetShared.
    EXPECT_EQ(1, delegate->calls);
}

} // namespace preview_test
