// The local preview generator on its real worker thread, with handler
// doubles; every wait is bounded by a condition or the run loop, never a
// sleep.
#include "apps/storage-client/previews/RVLocalPreviewCrasherDatabase.h"
#include "apps/storage-client/previews/RVLocalPreviewGenerator.h"
#include "apps/storage-client/previews/tests/PreviewTestDoubles.h"
#include "apps/storage-client/tests/StorageClientTestSupport.h"
#include "platform/store/PfUserDefaults.h"

#include <gtest/gtest.h>

#include <future>

namespace local_preview_generator_test {

using namespace preview_doubles;

// Drives the preview generator from the main thread while its worker runs handler doubles, and
// checks the order and kind of outcomes reported. Requests made here report to a shared log, and
// the stage records what the handlers did and holds the gated ones until a test opens the gate. A
// typical test waits on the stage until a generation has begun, acts on the generator, opens the
// gate, then turns the main run loop until enough outcomes have arrived. Without that first wait,
// the request meant to be running might still be queued.
class LocalPreviewGenerator : public ::testing::Test
{
protected:
    Stage stage;
    std::shared_ptr<DoubleFactory> factory = std::make_shared<DoubleFactory>(stage);
    pf::Ref<OutcomeLog> log = pf::make<OutcomeLog>();

    pf::Ref<RVLocalPreviewRequest> ask(const pf::Ref<RVLocalPreviewGenerator>& g, const std::string& uri,
                                       const std::string& type)
    {
        auto r = makeRequest(g, log, uri, type);
        g->enqueueRequest(r);
        return r;
    }
    // The count is the total since the test began, not the number of new outcomes, so successive
    // waits in one test ask for growing values. The main loop must turn here because the outcomes
    // are delivered on it.
    bool waitEnds(int n)
    {
        return runMainUntil([&] { return log->ends >= n; });
    }
};

TEST_F(LocalPreviewGenerator, ServesInOrderAndReportsEachOutcome)
{
    // Without a crash database the generator skips that check and marks nothing.
    auto g = pf::make<RVLocalPreviewGenerator>(factory, nullptr);
    ask(g, "/a", "test.draw");
    ask(g, "/b", "test.fail");
    ask(g, "/c", "public.unknown");
    ask(g, "/d", "test.throw");
    ask(g, "/e", "test.draw");
    ASSERT_TRUE(waitEnds(5));
    // A handler that throws ends as failure 1003 like one that reports failure, and the worker
    // lives on to serve /e. /c fails with code 0 because no handler takes its type, which is also
    // why it is missing from the generated list.
    EXPECT_EQ("/a:completed 4x3;/b:failed 1003;/c:failed 0;/d:failed 1003;/e:completed 4x3;", log->log);
    EXPECT_EQ((std::vector<std::string>{"/files/a", "/files/b", "/files/d", "/files/e"}), stage.generated);
    EXPECT_EQ(LocalFilePreviewHandlerErrorDomain, log->errors[0].domain);
    EXPECT_TRUE(log->errors[1].domain.empty()) << "no handler for the type: a failure without an error";
    g->shutdown();
}

TEST_F(LocalPreviewGenerator, QueuedRequestCancelledAfterTheCallReturnsAndNeverHandled)
{
    auto g = pf::make<RVLocalPreviewGenerator>(factory, nullptr);
    // The gated handler keeps the worker busy, so /b and /c are sure to be still queued when /b is
    // cancelled.
    ask(g, "/a", "test.gate");
    auto b = ask(g, "/b", "test.draw");
    ask(g, "/c", "test.draw");
    ASSERT_TRUE(stage.waitForGenerations(1));
    b->cancel();
    EXPECT_EQ("", log->log) << "the cancellation is reported on a later turn";
    // /a is running and /b has left the queue at once, ahead of its report, so only /c is counted.
    EXPECT_EQ(1u, g->queuedCount());
    pf::RunLoop::main().runUntilIdle();
    EXPECT_EQ("/b:cancelled;", log->log);
    b->cancel(); // a second cancel changes nothing
    stage.openGate();
    // The three ends are one each for /b, /a and /c; the second cancel added none.
    ASSERT_TRUE(waitEnds(3));
    EXPECT_EQ("/b:cancelled;/a:completed 4x3;/c:completed 4x3;", log->log);
    EXPECT_EQ((std::vector<std::string>{"/files/a", "/files/c"}), stage.generated);
    g->shutdown();
}

TEST_F(LocalPreviewGenerator, CancellingTheRunningRequestAsksItsHandler)
{
    auto g = pf::make<RVLocalPreviewGenerator>(factory, nullptr);
    // A handler that honours it ends with 1000: reported as cancelled.
    auto a = ask(g, "/a", "test.cancellable");
    ASSERT_TRUE(stage.waitForGenerations(1));
    a->cancel();
    ASSERT_TRUE(waitEnds(1));
    EXPECT_EQ("/a:cancelled;", log->log);
    EXPECT_EQ(1, stage.cancelCalls);
    // One that ignores it reports its real outcome.
    auto b = ask(g, "/b", "test.gate");
    // The stage counts generations over the whole test, so /b's is the second.
    ASSERT_TRUE(stage.waitForGenerations(2));
    b->cancel();
    {
        // The gated handler is still active on the worker, so the stage is read under its mutex.
        std::unique_lock<std::mutex> l(stage.mutex);
        EXPECT_EQ(2, stage.cancelCalls);
    }
    // Opened only after the cancel, so /b's completion certainly comes from a handler that had
    // already been asked to stop.
    stage.openGate();
    ASSERT_TRUE(waitEnds(2));
    EXPECT_EQ("/a:cancelled;/b:completed 4x3;", log->log);
    g->shutdown();
}

TEST_F(LocalPreviewGenerator, PausedRequestsQueueUpAndResumeInOrder)
{
    auto g = pf::make<RVLocalPreviewGenerator>(factory, nullptr);
    // Paused before the first request, so nothing can slip through to the worker.
    g->pause();
    ask(g, "/a", "test.draw");
    auto b = ask(g, "/b", "test.draw");
    ask(g, "/c", "test.draw");
    EXPECT_EQ(0, g->workThreadLockCondition()) << "the worker is not woken while paused";
    EXPECT_EQ(3u, g->queuedCount());
    b->cancel();
    // Taking a request out must not wake the worker either, or it would start on the rest of the
    // queue while paused.
    EXPECT_EQ(0, g->workThreadLockCondition());
    EXPECT_EQ(2u, g->queuedCount());
    pf::RunLoop::main().runUntilIdle();
    EXPECT_EQ("/b:cancelled;", log->log);
    {
        std::lock_guard<std::mutex> l(stage.mutex);
        EXPECT_EQ(0, stage.created) << "nothing started while paused";
    }
    g->resume();
    ASSERT_TRUE(waitEnds(3));
    EXPECT_EQ("/b:cancelled;/a:completed 4x3;/c:completed 4x3;", log->log);
    // Back at 0 once the queue has been emptied, so the worker has nothing to wake for.
    EXPECT_EQ(0, g->workThreadLockCondition());
    g->shutdown();
}

TEST_F(LocalPreviewGenerator, PauseLetsTheRunningGenerationFinish)
{
    auto g = pf::make<RVLocalPreviewGenerator>(factory, nullptr);
    ask(g, "/a", "test.gate");
    ask(g, "/b", "test.draw");
    // /a must have started before the pause; otherwise it would stay queued and the wait below
    // would never see it end.
    ASSERT_TRUE(stage.waitForGenerations(1));
    g->pause();
    stage.openGate();
    ASSERT_TRUE(waitEnds(1));
    EXPECT_EQ("/a:completed 4x3;", log->log);
    // The worker is free again, yet /b stays queued until resume().
    EXPECT_EQ(1u, g->queuedCount());
    g->resume();
    ASSERT_TRUE(waitEnds(2));
    g->shutdown();
}

TEST_F(LocalPreviewGenerator, ShutdownReportsQueuedRequestsBeforeReturningAndWaitsForTheWorker)
{
    auto g = pf::make<RVLocalPreviewGenerator>(factory, nullptr);
    ask(g, "/a", "test.cancellable");
    ask(g, "/b", "test.draw");
    ask(g, "/c", "test.draw");
    ask(g, "/d", "test.draw");
    ASSERT_TRUE(stage.waitForGenerations(1));
    // Three requests are queued behind a running one that can be cancelled. The queued ones are
    // reported inside this call, in order; /a's own end arrives only when the run loop turns, so
    // it comes last.
    g->shutdown();
    // Reported on this thread before it returned; the running one was asked
    // to stop, and the worker has ended.
    EXPECT_EQ("/b:cancelled;/c:cancelled;/d:cancelled;", log->log);
    {
        std::lock_guard<std::mutex> l(stage.mutex);
        EXPECT_EQ(0, stage.running);
        EXPECT_EQ(1, stage.finished);
        EXPECT_EQ(1, stage.cancelCalls);
    }
    ASSERT_TRUE(waitEnds(4));
    EXPECT_EQ("/b:cancelled;/c:cancelled;/d:cancelled;/a:cancelled;", log->log);
    // Later requests are cancelled on a later turn; shutdown again is harmless.
    ask(g, "/e", "test.draw");
    g->shutdown();
    ASSERT_TRUE(waitEnds(5));
    // The last 13 characters are exactly "/e:cancelled;", which leaves the four earlier outcomes
    // out of the comparison.
    EXPECT_EQ("/e:cancelled;", log->log.substr(log->log.size() - 13));
    // Only /a ever reached a handler; neither the queued requests nor the late one did.
    EXPECT_EQ(1u, stage.generated.size());
}

TEST_F(LocalPreviewGenerator, ShutdownBeforeTheWorkerRanReturnsAtOnce)
{
    std::promise<void> release;
    // Shared, because the hook is stored as a copyable callable and a plain future cannot be
    // copied.
    std::shared_future<void> gate = release.get_future().share();
    std::promise<void> reached;
    // Setting a promise twice throws, so the flag lets only the first call of the hook signal. It
    // is held by pointer because a once_flag cannot be copied into the hook.
    auto reachedOnce = std::make_shared<std::once_flag>();
    RVLocalPreviewGenerator::setWorkerStartHook([&reached, reachedOnce, gate] {
        std::call_once(*reachedOnce, [&reached] { reached.set_value(); });
        gate.wait();
    });
    {
        auto g = pf::make<RVLocalPreviewGenerator>(factory, nullptr);
        // From here the worker is known to be parked inside the hook.
        reached.get_future().wait();
        ask(g, "/a", "test.draw");
        // If shutdown waited for the worker here, the test would hang, since the worker is let go
        // only by the release further down.
        g->shutdown(); // the worker is held before its first step
        EXPECT_EQ("/a:cancelled;", log->log);
        // Cleared before the worker is released, so that no later worker runs a hook that refers
        // to this test's local promise.
        RVLocalPreviewGenerator::setWorkerStartHook(nullptr);
        release.set_value();
        // Ending the generator joins the worker, which ends without a request.
    }
    std::lock_guard<std::mutex> l(stage.mutex);
    EXPECT_EQ(0, stage.created);
}

TEST_F(LocalPreviewGenerator, RecordedCrasherFailsWith1004WithoutAHandlerUntilTheFileChanges)
{
    ClientFolder folder;
    pf::UserDefaults defaults(folder.root + "/defaults.plist");
    const std::string db = folder.root + "/PreviewCrasherDatabase.sqlite3";
    {
        // A run that died while /bad was being previewed.
        RVLocalPreviewCrasherDatabase crashers(db, "Marker", defaults);
        // Made only for its version info, so that the crash is recorded with the very version the
        // later request for /bad carries; no generator is needed for that.
        auto r = makeRequest(nullptr, log, "/bad", "test.draw");
        crashers.startProcessingItem("/bad", "repo", r->versionInfo());
    }
    // Opened after the block above has ended, so it finds the marker left there and turns it into
    // the record.
    auto crashers = std::make_shared<RVLocalPreviewCrasherDatabase>(db, "Marker", defaults);
    ASSERT_EQ(1u, crashers->allItems().size());
    auto g = pf::make<RVLocalPreviewGenerator>(factory, crashers);
    g->enqueueRequest(makeRequest(g, log, "/bad", "test.draw"));
    g->enqueueRequest(makeRequest(g, log, "/good", "test.draw"));
    g->enqueueRequest(makeRequest(g, log, "/bad", "test.draw", 11)); // another size: tried again
    ASSERT_TRUE(waitEnds(3));
    // The first /bad matches the record and fails with no handler made. The third request has size
    // 11, so its version no longer matches: the record is dropped and the file is previewed
    // normally.
    EXPECT_EQ("/bad:failed 1004;/good:completed 4x3;/bad:completed 4x3;", log->log);
    const ZVError& e = log->errors.at(0);
    EXPECT_EQ(LocalFilePreviewHandlerErrorDomain, e.domain);
    ASSERT_TRUE(e.userInfo);
    EXPECT_EQ(u"Preview generation error", e.userInfo->at(ZVError::kLocalizedDescriptionKey).string());
    EXPECT_EQ(u"Preview generation terminated in order to avoid application crash",
              e.userInfo->at(ZVError::kLocalizedFailureReasonKey).string());
    EXPECT_EQ((std::vector<std::string>{"/files/good", "/files/bad"}), stage.generated);
    EXPECT_TRUE(crashers->allItems().empty()) << "the changed file's record is gone";
    EXPECT_TRUE(defaults.objectForKey(u"Marker").isNull());
    g->shutdown();
}

TEST_F(LocalPreviewGenerator, MarksTheFileInProgressOnDiskWhileItsHandlerRuns)
{
    ClientFolder folder;
    const std::string path = folder.root + "/defaults.plist";
    pf::UserDefaults defaults(path);
    auto crashers = std::make_shared<RVLocalPreviewCrasherDatabase>(folder.root + "/c.sqlite3", "Marker", defaults);
    auto g = pf::make<RVLocalPreviewGenerator>(factory, crashers);
    ask(g, "/a", "test.gate");
    // The mark is looked for only once the handler is running, which shows that it was written
    // before the generation began.
    ASSERT_TRUE(stage.waitForGenerations(1));
    {
        pf::UserDefaults onDisk(path); // what a crash now would leave
        const pf::Value marker = onDisk.objectForKey(u"Marker");
        ASSERT_EQ(pf::Value::Kind::Dictionary, marker.kind());
        // "repo" is the repository the test requests belong to, and the marker is grouped by it.
        const pf::Value& repo = marker.dictionary().at(u"repo");
        ASSERT_EQ(pf::Value::Kind::Dictionary, repo.kind());
        EXPECT_EQ(1u, repo.dictionary().count(u"/a"));
    }
    stage.openGate();
    ASSERT_TRUE(waitEnds(1));
    g->shutdown(); // the worker has ended: the mark is cleared
    pf::UserDefaults onDisk(path);
    EXPECT_TRUE(onDisk.objectForKey(u"Marker").isNull()) << "a repository whose last item finished leaves the marker";
}

} // namespace local_preview_generator_test
