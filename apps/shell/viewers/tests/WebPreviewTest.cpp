// The web-based preview over a stand-in shell: the file processing notices
// (the end notice once, also when cancelled), code 204 taken as a finished
// load, restore data applied once after the load, the web view's copy
// deleted only when the preview made it, and the saved offset.
#include "apps/shell/app/ZelvaneAppDelegate.h"
#include "apps/shell/app/tests/ShellAppTestSupport.h"
#include "apps/shell/navigation/ProgressAlertController.h"
#include "apps/shell/viewers/WebBasedPreviewController.h"
#include "apps/shell/viewers/WebViewScrollExt.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/store/PfBundle.h"
#include "platform/store/PfKeyedUnarchiver.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfWindow.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace web_preview_test {

// Never offers a neighbouring file, and counts the notices the preview sends, so that a test can
// tell one notice from two. The counters belong to the fixture and add up across the previews a
// test opens.
class PreviewShell : public ZVApplicationInterfaceProtocol
{
public:
    int starts = 0, ends = 0, closes = 0;
    // One entry per call, in order. An entry without a value means the preview cleared the shell's
    // copy, so back() is the latest state.
    std::vector<std::optional<std::vector<uint8_t>>> restoreData;

    pf::Ref<pf::Object> progressDialog() override { return nullptr; }
    bool documentViewerWantsPrevFileOnlyCheck(ZVViewController&, bool) override { return false; }
    bool documentViewerWantsNextFileOnlyCheck(ZVViewController&, bool) override { return false; }
    void documentViewerWantsCancelSaving(ZVViewController&) override {}
    void documentViewerSaveDidFinish(ZVViewController&) override {}
    void setDocumentViewerRestoreData(const std::optional<std::vector<uint8_t>>& d) override { restoreData.push_back(d); }
    void documentViewerWantsClose(ZVViewController&) override { ++closes; }
    pf::Ref<pf::Object> documentViewerWantsImagePicker(ZVViewController&) override { return nullptr; }
    void documentViewerFileProcessingWillStart(ZVViewController&, const pf::Value&) override { ++starts; }
    bool documentViewerFileProcessingDidFinish(ZVViewController&) override
    {
        ++ends;
        return true;
    }
};

// Each test gets a document on disk and opens previews on it. Tests hold their previews in local
// variables, which are released before TearDown runs, while the shell and the clock still exist.
class WebPreviewTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
        clock.install();
        pf::Screen::main().configure(pf::Size{320, 480}, 1);
        pf::Application::shared().reset();
        gStowboxResBundle = pf::Bundle::bundleWithPath(ZV_SOURCE_DIR "/apps/shell/resources/StowboxRes.bundle");
        // The page must be tall enough for an offset of 900. Under a view 480 points high that
        // takes 1380 points of content, or about 7 for each of the 200 paragraphs.
        std::string page = "<html><body>";
        for (int i = 0; i < 200; ++i)
            page += "<p>Paragraph " + std::to_string(i) + "</p>";
        page += "</body></html>";
        document = home.root + "/page.html";
        ShellHome::write(document, page);
    }
    void TearDown() override
    {
        ProgressAlertController::resetShared();
        gStowboxResBundle.reset();
        pf::Application::shared().reset();
        // The run loop is drained while the virtual clock is still installed. The clock goes last
        // and must be uninstalled here, since it is a member and is destroyed with the fixture.
        pf::RunLoop::main().runUntilIdle();
        pf::Clock::install(nullptr);
    }
    // Passing the document's own path as webViewPath asks for no copy; a path where nothing exists
    // yet makes the preview copy the document there.
    pf::Ref<WebBasedPreviewController> preview(const std::string& webViewPath,
                                               std::optional<std::vector<uint8_t>> restore = std::nullopt)
    {
        auto p = pf::make<WebBasedPreviewController>();
        // The shell has to be set first: before this function returns, the preview has already
        // sent the start notice and, when given restore data, cleared the shell's copy.
        p->setApplicationInterfaceObject(&shell);
        pf::Value::Dictionary d;
        d[kDocumentViewerLocalFilePathKey] = pf::Value(std::u16string(document.begin(), document.end()));
        d[kDocumentViewerOriginalFilenameKey] = pf::Value(std::u16string(u"page.html"));
        d[kDocumentViewerOpenWebViewPathKey] = pf::Value(std::u16string(webViewPath.begin(), webViewPath.end()));
        if (restore)
            d[kDocumentViewerRestoreDataKey] = pf::Value::data(*restore);
        p->setViewerParametersDict(pf::Value(std::move(d)));
        // Called for its effect: asking for the view creates it and begins the processing, though
        // the load ends only once the run loop runs.
        p->view();
        return p;
    }

    ShellHome home;
    pf::VirtualClock clock;
    PreviewShell shell;
    std::string document;
};

TEST_F(WebPreviewTest, LoadsOnceRestoresOnceAndSavesTheOffset)
{
    // Declared outside the block because it carries the first preview's data to the second one.
    std::vector<uint8_t> saved;
    {
        auto p = preview(document);
        EXPECT_EQ(shell.starts, 1);
        EXPECT_TRUE(p->operationInProgress());
        pf::RunLoop::main().runUntilIdle();
        EXPECT_EQ(shell.ends, 1);
        EXPECT_FALSE(p->operationInProgress());
        EXPECT_FALSE(p->isTempFileCreated()); // the web view's path is the document
        WebViewScrollExt::setContentOffset(*p->webView(), pg::Point{0, 900});
        p->backPressed();
        EXPECT_EQ(shell.closes, 1);
        ASSERT_TRUE(shell.restoreData.back());
        // Closing hands the shell a keyed archive with the two coordinates, read back here as 900
        // and 0.
        saved = *shell.restoreData.back();
        pf::KeyedUnarchiver u(saved);
        EXPECT_EQ(u.decodeDouble(kContentOffsetYKey), 900);
        EXPECT_EQ(u.decodeDouble(kContentOffsetXKey), 0);
    }
    EXPECT_TRUE(std::filesystem::exists(document));
    // Opened again with the data: the shell's copy is cleared at once; the
    // offset comes back after the load, once.
    shell.restoreData.clear();
    // The list was emptied just before, so the single entry expected next can only come from this
    // second preview.
    auto p = preview(document, saved);
    ASSERT_EQ(shell.restoreData.size(), 1u);
    EXPECT_FALSE(shell.restoreData[0]);
    EXPECT_TRUE(p->restoreData());
    EXPECT_EQ(WebViewScrollExt::contentOffset(*p->webView()).y, 0); // no page yet
    pf::RunLoop::main().runUntilIdle();
    EXPECT_EQ(WebViewScrollExt::contentOffset(*p->webView()).y, 900);
    EXPECT_FALSE(p->restoreData());
    EXPECT_TRUE(p->webView()->scalesPageToFit());
    // A second finished load does not scroll again.
    WebViewScrollExt::setContentOffset(*p->webView(), pg::Point{0, 10});
    // Calls the load callback by hand. An offset still at 10, not back at 900, shows that the data
    // was used up by the first load.
    p->webViewDidFinishLoad(*p->webView());
    EXPECT_EQ(WebViewScrollExt::contentOffset(*p->webView()).y, 10);
}

TEST_F(WebPreviewTest, CancelClosesAndEndsOnce)
{
    auto p = preview(document);
    // A single pass, because runUntilIdle would complete the load and leave nothing to cancel.
    pf::RunLoop::main().runOnce(0); // the load has started
    ASSERT_TRUE(ProgressAlertController::sharedProgressController().isShowing());
    ProgressAlertController::sharedProgressController().cancelCurrentOperation(nullptr);
    // Lets whatever the load still has queued run out, so that a late finish would show up as a
    // second end notice.
    pf::RunLoop::main().runUntilIdle();
    EXPECT_EQ(shell.closes, 1);
    EXPECT_EQ(shell.ends, 1);
    EXPECT_FALSE(ProgressAlertController::sharedProgressController().isShowing());
    // Cancelling again sends no second end notice.
    p->progressDialogWantsCancel();
    EXPECT_EQ(shell.ends, 1);
}

TEST_F(WebPreviewTest, Code204IsAFinishedLoad)
{
    // The run loop is not run in this test, so the only load results are the ones passed in by
    // hand.
    auto p = preview(document);
    p->webViewDidFailLoad(*p->webView(), pf::WebError{"WebKitErrorDomain", 204, u"Plug-in handled load"});
    EXPECT_EQ(shell.ends, 1);
    EXPECT_EQ(shell.closes, 0);
    // Another failure ends the processing (once) and keeps the preview.
    auto q = preview(document);
    // The shell's count stands at 1 from the first preview. The first failure here brings it to 2
    // and the repeated one must leave it there.
    q->webViewDidFailLoad(*q->webView(), pf::WebError{"NSURLErrorDomain", -1100, u"Not found"});
    q->webViewDidFailLoad(*q->webView(), pf::WebError{"NSURLErrorDomain", -1100, u"Not found"});
    EXPECT_EQ(shell.ends, 2);
    EXPECT_EQ(shell.closes, 0);
}

TEST_F(WebPreviewTest, TheCopyIsDeletedOnlyWhenThePreviewMadeIt)
{
    const std::string copy = home.root + "/web-copy.html";
    {
        auto p = preview(copy);
        EXPECT_TRUE(p->isTempFileCreated());
        // Compared before the run loop runs: the copy is already complete when the view has been
        // created.
        EXPECT_EQ(ShellHome::read(copy), ShellHome::read(document));
        pf::RunLoop::main().runUntilIdle();
        ASSERT_TRUE(p->webView()->page());
        EXPECT_EQ(p->webView()->page()->kind, pf::WebPage::Kind::Html);
    }
    // Checked after the block, since it is the release of the preview that removes the copy.
    EXPECT_FALSE(std::filesystem::exists(copy));
    // A file already there is shown and left alone.
    ShellHome::write(copy, "<p>already here</p>");
    {
        auto p = preview(copy);
        EXPECT_FALSE(p->isTempFileCreated());
        pf::RunLoop::main().runUntilIdle();
    }
    // Comparing the contents, not just checking that the file exists, also catches a preview that
    // overwrote it.
    EXPECT_EQ(ShellHome::read(copy), "<p>already here</p>");
    // A copy that cannot be made: the document is shown from its own path.
    {
        // The parent folder does not exist, so the copy fails and no temporary file is recorded.
        auto p = preview(home.root + "/no/such/folder/copy.html");
        EXPECT_FALSE(p->isTempFileCreated());
        pf::RunLoop::main().runUntilIdle();
        ASSERT_TRUE(p->webView()->page());
        EXPECT_EQ(p->webView()->page()->kind, pf::WebPage::Kind::Html);
    }
}

} // namespace web_preview_test
