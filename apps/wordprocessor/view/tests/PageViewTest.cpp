// The page preview: nothing before its layout exists, then the pages at
// scale 0.7 inside a red frame 2 points wide; a zero-sized view still
// frames; a busy work-thread lock draws nothing.
#include "apps/wordprocessor/view/PageView.h"
#include "apps/wordprocessor/view/PageViewController.h"

#include "engines/richtext/DocPaginate.h"
#include "engines/richtext/DocumentView.h"
#include "engines/richtext/SC_DomAdapter.h"
#include "engines/richtext/ZV_RichTextPage.h"
#include "engines/richtext/ZV_RichTextViewSCAdapter.h"
#include "engines/richtext/ZV_iPhoneFontFactory.h"
#include "engines/richtext/ZV_iPhoneTwipsPixelsMapper.h"
#include "engines/wordprocessing/filters/DocLoad.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/testsupport/TestSupport.h"
#include "openxml/docx/DocxLoad.h"
#include "platform/graphics/PgContext.h"
#include "platform/controls/PfBars.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/runtime/PfThread.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfWindow.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>
#include <thread>

namespace wp_page_view_test {

using ORX::SC_App::PageView;

class WpPageView : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    }
    void SetUp() override
    {
        dom = zvwp::DocumentBuilder().Paragraph("A page of the preview").Build();
        adapter.reset(new ORX::RTEngine::SC_DomAdapter(*dom));
        ORX::Smart_ptr<ORX::RTEngine::ZV_iTwipsPixelsMapper> mapper(new ORX::RTEngine::ZV_iPhoneTwipsPixelsMapper());
        fonts = ORX::Smart_ptr<ORX::RTEngine::ZV_iPhoneFontFactory>(new ORX::RTEngine::ZV_iPhoneFontFactory(mapper));
    }
    // The view drawn into a white bitmap as its layer would draw it.
    std::unique_ptr<pg::Context> draw(PageView& view, int w, int h)
    {
        std::unique_ptr<pg::Context> c = pg::Context::createBitmap(std::max(1, w), std::max(1, h));
        c->setFillColor(pg::Rgba{1, 1, 1, 1});
        c->fillRect(pg::Rect{0, 0, double(w), double(h)});
        c->translateCTM(0, h);
        c->scaleCTM(1, -1);
        pg::pushContext(c.get());
        view.drawLayer(view.layer(), *c);
        pg::popContext();
        return c;
    }

    std::unique_ptr<ORX::SCEngine::Scribent_DOM> dom;
    std::unique_ptr<ORX::RTEngine::SC_DomAdapter> adapter;
    ORX::Smart_ptr<ORX::RTEngine::ZV_iPhoneFontFactory> fonts;
};

TEST_F(WpPageView, FramedPagesOnlyOnceLaidOut)
{
    pf::Ref<PageView> view = pf::View::create<PageView>(pg::Rect{0, 0, 300, 400});
    std::unique_ptr<pg::Context> before = draw(*view, 300, 400);
    EXPECT_EQ(0xFFFFFFFFu, before->pixel(0, 0));
    EXPECT_EQ(0, view->drawCount());
    view->createRTEAdapter(*adapter, fonts);
    ASSERT_TRUE(view->adapter());
    EXPECT_FLOAT_EQ(PageView::kPageScale * 0.5f, view->drawingShrink());
    std::unique_ptr<pg::Context> after = draw(*view, 300, 400);
    EXPECT_EQ(0xFFFF0000u, after->pixel(0, 0));
    EXPECT_EQ(0xFFFF0000u, after->pixel(1, 200));
    EXPECT_EQ(0xFFFF0000u, after->pixel(299, 399));
    EXPECT_NE(0xFFFF0000u, after->pixel(3, 200));
    EXPECT_EQ(1, view->drawCount());

    // No size: an empty area, the frame path still filled without harm.
    pf::Ref<PageView> empty = pf::View::create<PageView>(pg::Rect{0, 0, 0, 0});
    empty->createRTEAdapter(*adapter, fonts);
    draw(*empty, 0, 0);
    EXPECT_EQ(1, empty->drawCount());
}

// The preview breaks pages where the headless paginator does, though the
// font factory handed to it is the rich-text view's, at zoom 1.3.
TEST_F(WpPageView, PagesBreakAsThePaginatorBreaksThem)
{
    zvwp::DocumentBuilder builder;
    for (int i = 0; i < 60; ++i)
        builder.Paragraph("Paragraph " + std::to_string(i) +
                          " of the preview, long enough to wrap over more than one line of the page: "
                          "quick brown words jump over the lazy margin of a page that breaks.");
    dom = builder.Build();
    adapter.reset(new ORX::RTEngine::SC_DomAdapter(*dom));
    ORX::Smart_ptr<ORX::RTEngine::ZV_iTwipsPixelsMapper> zoomed(new ORX::RTEngine::ZV_iPhoneTwipsPixelsMapper(1.3f));
    ORX::Smart_ptr<ORX::RTEngine::ZV_iPhoneFontFactory> viewFonts(new ORX::RTEngine::ZV_iPhoneFontFactory(zoomed));
    pf::Ref<PageView> view = pf::View::create<PageView>(pg::Rect{0, 0, 320, 416});
    view->createRTEAdapter(*adapter, viewFonts);

    ORX::Smart_ptr<ORX::RTEngine::ZV_iTwipsPixelsMapper> mapper(new ORX::RTEngine::ZV_iPhoneTwipsPixelsMapper(1.0f));
    ORX::Smart_ptr<ORX::RTEngine::ZV_FontFactory> fonts(new ORX::RTEngine::ZV_iPhoneFontFactory(mapper));
    const ORX::RTEngine::DocPaginateResult expected = ORX::RTEngine::DocPaginate(*dom, mapper, fonts, false);
    ASSERT_GE(expected.pages.size(), 3u);
    std::vector<int> want, got;
    for (const ORX::RTEngine::DocPaginatePage& page : expected.pages)
        want.push_back(page.first);
    for (const ORX::RTEngine::ZV_RichTextPaginator::PagePtr& page :
         view->adapter()->documentView().paginator().pages())
        got.push_back(page->firstCharPos());
    EXPECT_EQ(want, got);
}

// A LibreOffice-made .doc whose footnote is referenced on its one page:
// the preview draws the note at the page's foot, below a separator (the
// foot stayed blank), in the room the page keeps for it.
TEST_F(WpPageView, FootnotesStandAtThePagesFoot)
{
    dom = ORX::WrdFilter::DocLoad(ZV_SOURCE_DIR "/formats/word/tests/data/marks.doc");
    ASSERT_TRUE(dom);
    adapter.reset(new ORX::RTEngine::SC_DomAdapter(*dom));
    pf::Ref<PageView> view = pf::View::create<PageView>(pg::Rect{0, 0, 300, 400});
    view->createRTEAdapter(*adapter, fonts);
    const ORX::RTEngine::ZV_RichTextPaginator& paginator = view->adapter()->documentView().paginator();
    ASSERT_EQ(1, paginator.page_count());
    const ORX::RTEngine::ZV_RichTextPage& page = *paginator.getPage(0);
    EXPECT_GT(page.footnoteRoom(), 0);
    std::unique_ptr<pg::Context> drawn = draw(*view, 300, 400);
    if (const char* keep = std::getenv("ZV_KEEP_PICTURES"))
        drawn->savePng(std::string(keep) + "/page-view-footnote.png");
    // Dark pixels by band of rows, inside the page's width. The page stands
    // in rows 3 to 297: its main text in the top third, its note just above
    // its bottom margin.
    const auto inked = [&](int from, int to) {
        int n = 0;
        for (int y = from; y < to; ++y)
            for (int x = 50; x < 240; ++x)
            {
                const uint32_t p = drawn->pixel(x, y);
                if ((p & 0xFF) < 140 && ((p >> 8) & 0xFF) < 140 && ((p >> 16) & 0xFF) < 140)
                    ++n;
            }
        return n;
    };
    EXPECT_GT(inked(0, 100), 0);
    EXPECT_EQ(0, inked(100, 250));
    EXPECT_GT(inked(250, 290), 0);
}

// A LibreOffice-made .docx with an endnote: the preview shows it on a page
// of its own after the text (it was not drawn, and there was no such
// page), its first line at the top margin; the page of text keeps only its
// footnote at its foot.
TEST_F(WpPageView, EndnotesStandOnAPageAfterTheText)
{
    FILE* file = std::fopen(ZV_SOURCE_DIR "/formats/word/tests/data/docinfo.docx", "rb");
    ASSERT_TRUE(file);
    int status = 0;
    dom = ORX::ZavOFilter::DocxLoad(file, ORX::zvstring(), status);
    std::fclose(file);
    ASSERT_TRUE(dom);
    adapter.reset(new ORX::RTEngine::SC_DomAdapter(*dom));
    pf::Ref<PageView> view = pf::View::create<PageView>(pg::Rect{0, 0, 300, 900});
    view->createRTEAdapter(*adapter, fonts);
    const ORX::RTEngine::ZV_RichTextPaginator& paginator = view->adapter()->documentView().paginator();
    ASSERT_EQ(2, paginator.page_count());
    EXPECT_FALSE(paginator.getPage(0)->isEndnotesPage());
    EXPECT_TRUE(paginator.getPage(1)->isEndnotesPage());
    std::unique_ptr<pg::Context> drawn = draw(*view, 300, 900);
    if (const char* keep = std::getenv("ZV_KEEP_PICTURES"))
        drawn->savePng(std::string(keep) + "/page-view-endnote.png");
    // Dark pixels by band of rows, inside the pages' width. The pages stand
    // in rows 3 to 297 and 300 to 595: the first with its text at the top
    // and its footnote at its foot, the second with the endnote at its top
    // margin and nothing below.
    const auto inked = [&](int from, int to) {
        int n = 0;
        for (int y = from; y < to; ++y)
            for (int x = 50; x < 240; ++x)
            {
                const uint32_t p = drawn->pixel(x, y);
                if ((p & 0xFF) < 140 && ((p >> 8) & 0xFF) < 140 && ((p >> 16) & 0xFF) < 140)
                    ++n;
            }
        return n;
    };
    EXPECT_GT(inked(10, 40), 0);
    EXPECT_EQ(0, inked(40, 260));
    EXPECT_GT(inked(260, 290), 0);
    EXPECT_GT(inked(310, 330), 0);
    EXPECT_EQ(0, inked(330, 590));
}

TEST_F(WpPageView, BusyLockDrawsNothing)
{
    pf::RecursiveLock lock;
    pf::Ref<PageView> view = pf::View::create<PageView>(pg::Rect{0, 0, 300, 400});
    view->setWorkThreadLock(&lock);
    view->createRTEAdapter(*adapter, fonts);
    std::atomic<bool> taken(false), done(false);
    std::thread holder([&] {
        lock.lock();
        taken = true;
        while (!done)
            std::this_thread::yield();
        lock.unlock();
    });
    while (!taken)
        std::this_thread::yield();
    std::unique_ptr<pg::Context> busy = draw(*view, 300, 400);
    done = true;
    holder.join();
    EXPECT_EQ(0, view->drawCount());
    EXPECT_EQ(0xFFFFFFFFu, busy->pixel(0, 0));
    draw(*view, 300, 400);
    EXPECT_EQ(1, view->drawCount());
}

} // namespace wp_page_view_test

namespace wp_page_view_test {

TEST_F(WpPageView, PreviewScreenLaysOutAndDoneDismissesIt)
{
    pf::VirtualClock clock;
    clock.install();
    pf::Screen::main().configure(pf::Size{320, 480}, 1);
    pf::Application::shared().reset();
    {
        pf::Ref<pf::Window> window = pf::Window::create(pg::Rect{0, 0, 320, 480});
        pf::Ref<pf::ViewController> root = pf::make<pf::ViewController>();
        pf::ViewController::setRootViewController(*window, root);
        window->makeKeyAndVisible();
        pf::RecursiveLock lock;
        pf::Ref<ORX::SC_App::PageViewController> preview =
            pf::make<ORX::SC_App::PageViewController>(*adapter, fonts, &lock);
        ASSERT_TRUE(root->presentModalViewController(preview, false));
        pf::Driver::runUntilIdle();
        ASSERT_TRUE(preview->pageView());
        ASSERT_TRUE(preview->pageView()->adapter());
        EXPECT_FLOAT_EQ(PageView::kPageScale * 0.5f, preview->pageView()->drawingShrink());
        EXPECT_EQ(preview.get(), root->modalViewController());
        ASSERT_TRUE(preview->navigationBar()->topItem()->rightBarButtonItem());
        EXPECT_TRUE(preview->navigationBar()->topItem()->rightBarButtonItem()->send());
        clock.advance(1);
        EXPECT_EQ(nullptr, root->modalViewController());
        window.reset();
    }
    pf::Application::shared().reset();
    pf::RunLoop::main().runUntilIdle();
    pf::Clock::install(nullptr);
}

} // namespace wp_page_view_test
