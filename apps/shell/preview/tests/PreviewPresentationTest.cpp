// Preview presentations (equality after rounding, the announcements of a
// scaling, a source replaced or cleared mid-scaling, the facade's
// forwarding) and a file-list item's preview life cycle against a stand-in
// provider: sharing of presentations, fetch and generation outcomes, the
// enable counter, replacement of the repository item, memory warnings.
#include "apps/shell/app/ZelvaneAppDelegate.h"
#include "apps/shell/app/tests/ShellAppTestSupport.h"
#include "apps/shell/models/FileListItem.h"
#include "apps/shell/preview/FilePreviewProvider.h"
#include "apps/shell/preview/PreviewCacheManager.h"
#include "apps/shell/preview/PreviewPresentation.h"
#include "apps/shell/preview/tests/PreviewTestSupport.h"
#include "foundation/base/CsException.h"
#include "platform/runtime/PfNotificationCenter.h"
#include "platform/runtime/PfThread.h"
#include "platform/store/PfBundle.h"
#include "platform/ui/PfApplication.h"

#include <gtest/gtest.h>

#include <future>

namespace presentation_test {

class KvoLog : public ZVKeyValueObserver
{
public:
    void observeValueForKeyPath(const char* keyPath, const void*, bool prior) override
    {
        log += std::string(prior ? "will " : "did ") + keyPath + ";";
    }
    std::string take()
    {
        std::string l = std::move(log);
        log.clear();
        return l;
    }
    std::string log;
};

// Holds the serial queue until released, so that a scaling stays in flight.
class QueueGate
{
public:
    explicit QueueGate(pf::OperationQueue& queue)
    {
        std::shared_future<void> open = m_open.get_future().share();
        queue.addOperation([open](pf::Operation&) { open.wait(); });
    }
    ~QueueGate() { release(); }
    void release()
    {
        if (!m_released)
            m_open.set_value();
        m_released = true;
    }

private:
    std::promise<void> m_open;
    bool m_released = false;
};

int widthOf(const pf::ImageRef& image)
{
    return image && image->bitmap() ? image->bitmap()->width() : -1;
}
int heightOf(const pf::ImageRef& image)
{
    return image && image->bitmap() ? image->bitmap()->height() : -1;
}

class PresentationTest : public ::testing::Test
{
public:
    std::shared_ptr<pf::OperationQueue> queue = std::make_shared<pf::OperationQueue>(1);
    pf::Ref<PreviewPresentationImpl> make(double w, double h, int option = 0, bool mask = false)
    {
        return pf::make<PreviewPresentationImpl>(queue, pf::Size{w, h}, option, mask);
    }
    void settle(PreviewPresentationImpl& p)
    {
        ASSERT_TRUE(preview_test::runMainLoopUntil([&] { return p.scaleOperation() == nullptr; }));
    }
    void TearDown() override
    {
        // The queue's last scalings hand their results to the main loop.
        preview_test::runMainLoopUntil([&] { return queue->operationCount() == 0; });
        pf::RunLoop::main().runUntilIdle();
    }
};

TEST_F(PresentationTest, EqualityComparesWholeNumbersMaskAndOption)
{
    struct Case
    {
        double w1, h1;
        int o1;
        bool m1;
        double w2, h2;
        int o2;
        bool m2;
        bool equal;
    };
    const Case cases[] = {
        {100.7, 50, 0, false, 100.2, 50.9, 0, false, true},
        {100.7, 50, 0, false, 100.2, 50.9, 1, false, false},
        {100.7, 50, 0, true, 100.2, 50.9, 0, false, false},
        {101, 50, 0, false, 100.9, 50, 0, false, false},
        {80, 80, 1, true, 80.99, 80.5, 1, true, true},
    };
    for (const Case& c : cases)
    {
        auto a = make(c.w1, c.h1, c.o1, c.m1);
        auto b = make(c.w2, c.h2, c.o2, c.m2);
        EXPECT_EQ(c.equal, a->isEqual(*b)) << c.w1 << "x" << c.h1 << " vs " << c.w2 << "x" << c.h2;
        EXPECT_TRUE(a->isEqual(*a));
    }
}

TEST_F(PresentationTest, ScalingAnnouncesAndTheSameSourceStartsNothing)
{
    auto p = make(50, 50);
    KvoLog kvo;
    p->addKeyValueObserver(&kvo);
    EXPECT_TRUE(p->isDirty());
    EXPECT_FALSE(p->isRunning());
    const pf::ImageRef source = preview_test::solidImage(200, 100);
    p->setSourceImage(source);
    // Already dirty: only "running" changes when the scaling starts.
    EXPECT_EQ("will running;did running;", kvo.take());
    const pf::Ref<ScaleImageOperation> first = p->scaleOperation();
    ASSERT_TRUE(first);
    p->setSourceImage(source);
    EXPECT_EQ(first, p->scaleOperation());
    EXPECT_EQ("", kvo.take());
    settle(*p);
    // With the source still dirty, the end tells "running" but not "dirty".
    EXPECT_EQ("will running;will image;did image;did running;", kvo.take());
    EXPECT_EQ(50, widthOf(p->image()));
    EXPECT_EQ(25, heightOf(p->image()));
    EXPECT_TRUE(p->isDirty());
    EXPECT_FALSE(p->isRunning());
    // Flags with no scaling in flight are announced as they change.
    p->setSourceIsDirty(false);
    p->setSourceIsDirty(false);
    p->setSourceIsRunning(true);
    EXPECT_EQ("will dirty;did dirty;will running;did running;", kvo.take());
    p->removeKeyValueObserver(&kvo);
}

TEST_F(PresentationTest, NewSourceMidScalingOnlyLastResultCountsAndFacadeForwards)
{
    auto p = make(50, 50);
    struct Parent : PreviewPresentationParent
    {
        int released = 0;
        void previewWasReleased(PreviewPresentationImpl& impl) override
        {
            ++released;
            impl.setFacade(nullptr);
        }
    } parent;
    auto facade = pf::make<PreviewPresentation>(nullptr, &parent, p);
    p->setFacade(facade.get());
    KvoLog implLog, facadeLog;
    p->addKeyValueObserver(&implLog);
    facade->addKeyValueObserver(&facadeLog);
    p->setSourceIsDirty(false);
    EXPECT_EQ("will dirty;did dirty;", implLog.log);
    {
        QueueGate gate(*queue);
        p->setSourceImage(preview_test::solidImage(200, 100));
        EXPECT_TRUE(p->isDirty());
        EXPECT_TRUE(p->isRunning());
        p->setSourceImage(preview_test::solidImage(100, 200));
        p->setSourceIsDirty(true);
        p->setSourceIsDirty(false);
        p->setSourceIsRunning(true);
        p->setSourceIsRunning(false);
    }
    settle(*p);
    // Nothing is told while a scaling is in flight; one image at the end.
    EXPECT_EQ("will dirty;did dirty;"
              "will dirty;will running;did running;did dirty;"
              "will dirty;will running;will image;did image;did running;did dirty;",
              implLog.log);
    EXPECT_EQ(implLog.log, facadeLog.log);
    EXPECT_EQ(25, widthOf(p->image()));
    EXPECT_EQ(50, heightOf(p->image()));
    EXPECT_FALSE(p->isDirty());
    EXPECT_FALSE(p->isRunning());
    EXPECT_EQ(25, widthOf(facade->image()));
    p->removeKeyValueObserver(&implLog);
    facade->removeKeyValueObserver(&facadeLog);
    facade.reset();
    EXPECT_EQ(1, parent.released);
    EXPECT_EQ(nullptr, p->facade());
}

TEST_F(PresentationTest, NilSourceClearsImageAndFlagsFallBack)
{
    auto p = make(40, 40, ScaleImageOperation::kResizingFill);
    p->setSourceIsDirty(false);
    p->setSourceImage(preview_test::solidImage(80, 40));
    settle(*p);
    EXPECT_EQ(40, widthOf(p->image()));
    EXPECT_EQ(40, heightOf(p->image()));
    KvoLog kvo;
    p->addKeyValueObserver(&kvo);
    {
        QueueGate gate(*queue);
        p->setSourceImage(preview_test::solidImage(10, 10));
        p->setSourceIsRunning(true);
        EXPECT_EQ("will dirty;will running;did running;did dirty;", kvo.take());
        // Back to no source while scaling: dirty falls back to NO (told),
        // running stays YES through the item's own flag (not told).
        p->setSourceImage(nullptr);
    }
    EXPECT_EQ("will dirty;will image;did image;did dirty;", kvo.take());
    EXPECT_EQ(nullptr, p->image());
    EXPECT_EQ(nullptr, p->scaleOperation());
    EXPECT_FALSE(p->isDirty());
    EXPECT_TRUE(p->isRunning());
    // The abandoned scaling's report changes nothing.
    preview_test::runMainLoopUntil([&] { return queue->operationCount() == 0; });
    pf::RunLoop::main().runUntilIdle();
    EXPECT_EQ("", kvo.take());
    EXPECT_EQ(nullptr, p->image());
    p->removeKeyValueObserver(&kvo);
}

// ---- File-list item previews ----

using preview_test::answerFetch;
using preview_test::answerGeneration;
using preview_test::StandInProvider;
using preview_test::StubItem;
using preview_test::StubRepository;

class ItemPreviewTest : public ::testing::Test
{
public:
    ShellHome home;
    std::shared_ptr<pf::OperationQueue> queue = std::make_shared<pf::OperationQueue>(1);
    StandInProvider provider{queue};
    StubRepository repository;
    pf::Ref<FileListItem> item;
    void SetUp() override
    {
        gStowboxResBundle = pf::Bundle::bundleWithPath(ZV_SOURCE_DIR "/apps/shell/resources/StowboxRes.bundle");
        item = pf::make<FileListItem>(pf::make<StubItem>(&repository, "/a.png", 100.0));
        item->setPreviewProvider(&provider);
    }
    void TearDown() override
    {
        preview_test::runMainLoopUntil([&] { return queue->operationCount() == 0; });
        pf::RunLoop::main().runUntilIdle();
        gStowboxResBundle.reset();
    }
    // "image WxH|none dirty=0|1 running=0|1" of a presentation once its
    // scaling settled.
    std::string state(const pf::Ref<PreviewPresentation>& p)
    {
        preview_test::runMainLoopUntil([&] { return p->impl()->scaleOperation() == nullptr; });
        const std::string image =
            p->image() ? std::to_string(widthOf(p->image())) + "x" + std::to_string(heightOf(p->image())) : "none";
        return "image " + image + " dirty=" + (p->isDirty() ? "1" : "0") + " running=" + (p->isRunning() ? "1" : "0");
    }
};

TEST_F(ItemPreviewTest, PresentationsShareOneImplementationPerRoundedSize)
{
    auto a = item->previewForSize(pf::Size{100.4, 80}, false, 0);
    auto b = item->previewForSize(pf::Size{99.6, 80}, false, 0);
    auto c = item->previewForSize(pf::Size{100.5, 80}, false, 0);
    auto d = item->previewForSize(pf::Size{100.4, 80}, true, 0);
    EXPECT_EQ(a, b); // one facade at a time per implementation
    EXPECT_EQ(a->impl(), b->impl());
    EXPECT_NE(a->impl(), c->impl());
    EXPECT_NE(a->impl(), d->impl());
    EXPECT_EQ(100, a->size().w);
    EXPECT_EQ(101, c->size().w);
    EXPECT_EQ(3u, item->previewPresentations().size());
    // Nothing is asked while no update is enabled.
    EXPECT_TRUE(provider.fetches.empty());
    // A memory warning drops the implementations no facade holds.
    c.reset();
    pf::NotificationCenter::defaultCenter().post(pf::ApplicationDidReceiveMemoryWarningNotification);
    ASSERT_EQ(2u, item->previewPresentations().size());
    EXPECT_EQ(a->impl(), item->previewPresentations()[0]);
    auto again = item->previewForSize(pf::Size{100.5, 80}, false, 0);
    EXPECT_EQ(3u, item->previewPresentations().size());
    EXPECT_EQ(101, again->size().w);
}

TEST_F(ItemPreviewTest, FetchDirtyShowsAtOnceThenGenerates)
{
    auto p = item->previewForSize(pf::Size{50, 50}, false, 0);
    EXPECT_EQ("image none dirty=1 running=0", state(p));
    item->enablePreviewUpdate();
    ASSERT_EQ(1u, provider.fetches.size());
    EXPECT_EQ("image none dirty=1 running=1", state(p));
    // A second enable starts nothing more.
    item->enablePreviewUpdate();
    item->disablePreviewUpdate();
    EXPECT_EQ(1u, provider.fetches.size());
    answerFetch(*provider.fetches[0], preview_test::solidImage(100, 50), true);
    ASSERT_EQ(1u, provider.generations.size());
    EXPECT_TRUE(item->previewIsUpToDate());
    // The stale picture is shown while the generation runs.
    EXPECT_EQ("image 50x25 dirty=1 running=1", state(p));
    answerGeneration(*provider.generations[0], preview_test::solidImage(50, 100));
    EXPECT_EQ("image 25x50 dirty=0 running=0", state(p));
    EXPECT_FALSE(item->fetchPreviewRequest());
    EXPECT_FALSE(item->generatePreviewRequest());
    item->disablePreviewUpdate();
}

TEST_F(ItemPreviewTest, OutcomesOfFetchAndGeneration)
{
    // A fetch failure leads to a generation; its failure leaves no image,
    // not dirty: the icon is shown.
    auto p = item->previewForSize(pf::Size{50, 50}, false, 0);
    item->enablePreviewUpdate();
    provider.fetches[0]->notifyDelegateThatRequestFailedWithError(ZVError::internalError());
    ASSERT_EQ(1u, provider.generations.size());
    EXPECT_EQ("image none dirty=1 running=1", state(p));
    provider.generations[0]->notifyDelegateThatRequestFailedWithError(ZVError::internalError());
    EXPECT_EQ("image none dirty=0 running=0", state(p));
    EXPECT_TRUE(item->previewIsUpToDate());
    EXPECT_TRUE(item->iconViewPreviewImage() != nullptr);
    // A clean cache hit needs no generation.
    item->setRepositoryItem(pf::make<StubItem>(&repository, "/b.png", 100.0));
    ASSERT_EQ(2u, provider.fetches.size());
    answerFetch(*provider.fetches[1], preview_test::solidImage(20, 20), false);
    EXPECT_EQ(1u, provider.generations.size());
    EXPECT_EQ("image 20x20 dirty=0 running=0", state(p));
    EXPECT_EQ(item->previewImage(), item->iconViewPreviewImage());
    item->disablePreviewUpdate();
}

TEST_F(ItemPreviewTest, NoPreviewRepositorySettlesWithoutRequest)
{
    repository.previews = false;
    auto p = item->previewForSize(pf::Size{50, 50}, true, 1);
    item->enablePreviewUpdate();
    EXPECT_TRUE(provider.fetches.empty());
    EXPECT_TRUE(provider.generations.empty());
    EXPECT_TRUE(item->previewIsUpToDate());
    EXPECT_FALSE(item->previewIsDirty());
    EXPECT_EQ(nullptr, item->previewImage());
    EXPECT_EQ("image none dirty=0 running=0", state(p));
    item->disablePreviewUpdate();
}

TEST_F(ItemPreviewTest, DisablingCancelsAndReenablingStartsAgain)
{
    auto p = item->previewForSize(pf::Size{50, 50}, false, 0);
    item->enablePreviewUpdate();
    ASSERT_EQ(1u, provider.fetches.size());
    item->disablePreviewUpdate();
    EXPECT_TRUE(provider.fetches[0]->isCanceled());
    // The cancellation report with updates disabled starts nothing.
    provider.fetches[0]->notifyDelegateThatRequestCancelled();
    EXPECT_EQ(1u, provider.fetches.size());
    EXPECT_EQ("image none dirty=1 running=0", state(p));
    item->enablePreviewUpdate();
    ASSERT_EQ(2u, provider.fetches.size());
    // A dirty hit that arrives after the last disable: the generation waits
    // for the next enable.
    item->disablePreviewUpdate();
    answerFetch(*provider.fetches[1], preview_test::solidImage(30, 30), true);
    EXPECT_TRUE(provider.generations.empty());
    EXPECT_EQ("image 30x30 dirty=1 running=0", state(p));
    item->enablePreviewUpdate();
    ASSERT_EQ(1u, provider.generations.size());
    // Disabled and enabled again before the cancellation report: the report
    // starts the generation anew.
    item->disablePreviewUpdate();
    EXPECT_TRUE(provider.generations[0]->isCanceled());
    item->enablePreviewUpdate();
    EXPECT_EQ(1u, provider.generations.size());
    provider.generations[0]->notifyDelegateThatRequestCancelled();
    EXPECT_EQ(2u, provider.generations.size());
    item->disablePreviewUpdate();
    provider.generations[1]->notifyDelegateThatRequestCancelled();
    EXPECT_EQ(2u, provider.generations.size());
    // More disables than enables is a programming error.
    EXPECT_THROW(item->disablePreviewUpdate(), CsException);
}

TEST_F(ItemPreviewTest, ReplacingTheRepositoryItem)
{
    auto p = item->previewForSize(pf::Size{50, 50}, false, 0);
    item->enablePreviewUpdate();
    answerFetch(*provider.fetches[0], preview_test::solidImage(40, 40), false);
    EXPECT_EQ("image 40x40 dirty=0 running=0", state(p));
    // An equal version changes nothing.
    item->setRepositoryItem(pf::make<StubItem>(&repository, "/a.png", 100.0));
    EXPECT_EQ(1u, provider.fetches.size());
    EXPECT_TRUE(provider.generations.empty());
    // The same file, newer: the picture stays, dirty, and is made again.
    item->setRepositoryItem(pf::make<StubItem>(&repository, "/a.png", 200.0));
    ASSERT_EQ(1u, provider.generations.size());
    EXPECT_EQ("image 40x40 dirty=1 running=1", state(p));
    // Another file while that generation runs: it is terminated (no report
    // reaches the item), the picture goes and the cache is asked.
    const pf::Ref<FilePreviewRequest> generation = provider.generations[0];
    item->setRepositoryItem(pf::make<StubItem>(&repository, "/c.png", 200.0));
    EXPECT_EQ(nullptr, generation->delegate());
    ASSERT_EQ(2u, provider.fetches.size());
    EXPECT_EQ(nullptr, item->previewImage());
    EXPECT_FALSE(item->previewIsUpToDate());
    EXPECT_EQ("image none dirty=1 running=1", state(p));
    item->disablePreviewUpdate();
    provider.fetches[1]->notifyDelegateThatRequestCancelled();
}

// What nothing shows is let go: the picture and the scaled copies, the
// requests under way ended; the next view asks the cache again. An item
// that settled without a preview is not asked again; one still shown or
// with updates on keeps everything.
TEST_F(ItemPreviewTest, AnUnshownPreviewIsLetGoAndFetchedAgain)
{
    auto p = item->previewForSize(pf::Size{50, 50}, false, 0);
    item->enablePreviewUpdate();
    answerFetch(*provider.fetches[0], preview_test::solidImage(40, 40), false);
    EXPECT_EQ("image 40x40 dirty=0 running=0", state(p));
    item->releaseUnusedPreview();
    EXPECT_TRUE(item->previewImage()) << "updates are on";
    item->disablePreviewUpdate();
    item->releaseUnusedPreview();
    EXPECT_TRUE(item->previewImage()) << "a presentation is still held";
    p.reset();
    item->releaseUnusedPreview();
    EXPECT_EQ(nullptr, item->previewImage());
    EXPECT_TRUE(item->previewPresentations().empty());
    EXPECT_FALSE(item->previewIsUpToDate());
    p = item->previewForSize(pf::Size{50, 50}, false, 0);
    item->enablePreviewUpdate();
    ASSERT_EQ(2u, provider.fetches.size());
    // A generation under way when the view goes is ended without a report.
    answerFetch(*provider.fetches[1], nullptr, true);
    ASSERT_EQ(1u, provider.generations.size());
    item->disablePreviewUpdate();
    p.reset();
    item->releaseUnusedPreview();
    EXPECT_EQ(nullptr, provider.generations[0]->delegate());
    EXPECT_FALSE(item->generatePreviewRequest());
    // Settled without a preview: the next view asks nothing.
    p = item->previewForSize(pf::Size{50, 50}, false, 0);
    item->enablePreviewUpdate();
    ASSERT_EQ(3u, provider.fetches.size());
    provider.fetches[2]->notifyDelegateThatRequestFailedWithError(ZVError::internalError());
    provider.generations[1]->notifyDelegateThatRequestFailedWithError(ZVError::internalError());
    item->disablePreviewUpdate();
    p.reset();
    item->releaseUnusedPreview();
    p = item->previewForSize(pf::Size{50, 50}, false, 0);
    item->enablePreviewUpdate();
    EXPECT_EQ(3u, provider.fetches.size());
    EXPECT_EQ(2u, provider.generations.size());
    EXPECT_EQ("image none dirty=0 running=0", state(p));
    item->disablePreviewUpdate();
}

TEST_F(ItemPreviewTest, FacadeKeepsItemAliveAndItsEndTerminatesRequests)
{
    auto p = item->previewForSize(pf::Size{50, 50}, false, 0);
    item->enablePreviewUpdate();
    ASSERT_EQ(1u, provider.fetches.size());
    item->disablePreviewUpdate();
    pf::Weak<FileListItem> weak = item;
    item.reset();
    EXPECT_FALSE(weak.expired());
    p.reset();
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(nullptr, provider.fetches[0]->delegate());
}

} // namespace presentation_test
