// The local preview handlers: the picture handler's size table (unchanged,
// width or height governing), the PDF handler's fitted first page on white,
// the web handler's capture, cancellation and load failure, each handler's
// errors with their codes and reasons; the factory's table.
#include "apps/shell/app/ZelvaneAppDelegate.h"
#include "apps/shell/app/tests/ShellAppTestSupport.h"
#include "apps/shell/preview/FilePreviewHandlerFactory.h"
#include "apps/shell/preview/HtmlFilePreviewHandler.h"
#include "apps/shell/preview/ImageFilePreviewHandler.h"
#include "apps/shell/preview/PdfFilePreviewHandler.h"
#include "apps/shell/preview/tests/PreviewTestSupport.h"
#include "apps/shell/types/ZVTypeConstants.h"
#include "foundation/base/CsException.h"
#include "foundation/base/tests/PythonOutput.h"
#include "platform/runtime/PfClock.h"
#include "platform/store/PfBundle.h"
#include "platform/ui/PfWindow.h"

#include <gtest/gtest.h>

#include <thread>

namespace preview_test {

// Runs each local handler on small files written to a scratch home and checks the bitmap's size, a
// few exact pixels, or the error's domain, code and reason. Picture and PDF handlers are called
// directly on the test's thread. The web handler blocks its caller while its view works on the
// main loop, so WebRun puts that call on a worker and the test drives the loop. The factory tests
// need no fixture, since they only register, look up and create handlers.
class PreviewHandlers : public ::testing::Test
{
public:
    // Screen, environment and resource bundle are process-wide state, so they are set before any
    // handler runs. FONTCONFIG_FILE selects the test's own font configuration, and the final 1
    // makes setenv replace a value already present, which keeps text rendering independent of the
    // machine's settings.
    void SetUp() override
    {
        setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
        pf::Screen::main().configure(pf::Size{320, 480}, 1);
        gStowboxResBundle = pf::Bundle::bundleWithPath(ZV_SOURCE_DIR "/apps/shell/resources/StowboxRes.bundle");
    }
    // The loop is drained so that main-thread work queued by one test does not run inside the
    // next.
    void TearDown() override
    {
        gStowboxResBundle.reset();
        pf::RunLoop::main().runUntilIdle();
    }
    ShellHome home;
};

TEST_F(PreviewHandlers, PictureSizes)
{
    struct Case
    {
        int w, h;
        int expectW, expectH;
        bool unchanged;
    };
    // The smaller of 512/width and 512/height sets the scale for both sides. For 600x300 that is
    // 512/600, giving 512x256; for 511x600 it is also 512/600, and 511 * 512 / 600 = 436.05
    // becomes 436. The input is returned as it is only when both sides are strictly below 512.
    const Case cases[] = {
        {100, 80, 100, 80, true},  // smaller in both directions: as it is
        {600, 300, 512, 256, false}, // wide: the full width
        {300, 600, 256, 512, false}, // tall: the full height
        {512, 512, 512, 512, false}, // not smaller: scaled, not returned
        {511, 600, 436, 512, false}, // narrower but taller
        {1000, 1000, 512, 512, false},
    };
    for (const Case& c : cases)
    {
        const std::string path = home.root + "/p" + std::to_string(c.w) + "x" + std::to_string(c.h) + ".png";
        writePng(path, c.w, c.h);
        // Starts with a non-empty error so that the two outcomes can be told apart: the unchanged
        // path clears it, while the scaling path does not write to it. An empty starting error
        // would look the same in both.
        ZVError error = ZVError::internalError();
        pf::ImageRef image = ImageFilePreviewHandler().generatePreviewForFileOfSizeError(path, 512, 512, &error);
        ASSERT_TRUE(image) << c.w << "x" << c.h;
        EXPECT_EQ(c.expectW, image->bitmap()->width()) << c.w << "x" << c.h;
        EXPECT_EQ(c.expectH, image->bitmap()->height()) << c.w << "x" << c.h;
        if (c.unchanged)
            EXPECT_TRUE(error.domain.empty() && error.code == 0) << "the error is cleared";
        else
            EXPECT_EQ("ZVCoreComponentsErrorDomain", error.domain) << "left as it was";
        // The colour comes through the scaling.
        EXPECT_EQ(0xFF3366CCu, image->bitmap()->pixel(image->bitmap()->width() / 2, image->bitmap()->height() / 2));
    }
}

TEST_F(PreviewHandlers, PictureErrors)
{
    const std::string bad = home.root + "/bad.png";
    writeFile(bad, "not a picture at all");
    ZVError error;
    EXPECT_FALSE(ImageFilePreviewHandler().generatePreviewForFileOfSizeError(bad, 512, 512, &error));
    EXPECT_EQ(LocalFilePreviewHandlerErrorDomain, error.domain);
    EXPECT_EQ(1001, error.code);
    EXPECT_EQ(u"Cannot open this image. The file may be corrupt.", reasonOf(error));
    // A caller may pass null for the error; the failure is then told by the empty image alone.
    EXPECT_FALSE(ImageFilePreviewHandler().generatePreviewForFileOfSizeError(home.root + "/missing.png", 512, 512,
                                                                            nullptr));
    // A header declaring 9000 x 8000 pixels (above 64 megapixels, each side
    // below the decoders' limit) is refused as a file that cannot be opened.
    const std::string small = home.root + "/small.png";
    writePng(small, 2, 2);
    std::string bytes = ShellHome::read(small);
    // Two big-endian 32-bit numbers: 0x2328 is 9000 and 0x1F40 is 8000, together 72,000,000
    // pixels.
    const unsigned char declared[8] = {0, 0, 0x23, 0x28, 0, 0, 0x1F, 0x40};
    // A PNG has an 8-byte signature, then the first chunk's 4-byte length and 4-byte type, so
    // width and height fill bytes 16 to 23. Only these change; the pixel data is still that of a
    // 2x2 picture, which keeps the file tiny.
    bytes.replace(16, 8, reinterpret_cast<const char*>(declared), 8);
    const std::string huge = home.root + "/huge.png";
    writeFile(huge, bytes);
    int w = 0, h = 0;
    // Confirms that the patched header can still be read and declares the intended size before the
    // handler is given the file.
    ASSERT_TRUE(pg::Image::peekSize(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), w, h));
    EXPECT_EQ(9000, w);
    EXPECT_EQ(8000, h);
    EXPECT_FALSE(ImageFilePreviewHandler().generatePreviewForFileOfSizeError(huge, 512, 512, &error));
    EXPECT_EQ(1001, error.code);
    // A side that scales to no pixel: no bitmap, no division by zero.
    const std::string strip = home.root + "/strip.png";
    // Width governs here: 2 * 512 / 6000 is about 0.17, which leaves a height of 0. The file
    // itself opens, so the code is 1003 for the scaling and not 1001 for the opening.
    writePng(strip, 6000, 2);
    EXPECT_FALSE(ImageFilePreviewHandler().generatePreviewForFileOfSizeError(strip, 512, 512, &error));
    EXPECT_EQ(1003, error.code);
    EXPECT_EQ(u"Cannot generate downscaled image", reasonOf(error));
}

TEST_F(PreviewHandlers, PdfFirstPageFittedOnWhite)
{
    struct Case
    {
        double w, h;
        int expectW, expectH;
    };
    // The fitted side is cut down, not rounded: 612 * 512 / 792 = 395.6 gives 395. The 500x500
    // page becomes 512x512, so unlike a small picture a small page is enlarged to fill the
    // preview.
    const Case cases[] = {{792, 612, 512, 395}, {612, 792, 395, 512}, {500, 500, 512, 512}};
    for (const Case& c : cases)
    {
        const std::string path = home.root + "/page.pdf";
        writeFile(path, pdfBytes(c.w, c.h));
        ZVError error;
        pf::ImageRef image = PdfFilePreviewHandler().generatePreviewForFileOfSizeError(path, 512, 512, &error);
        ASSERT_TRUE(image) << c.w;
        const pg::Image& b = *image->bitmap();
        EXPECT_EQ(c.expectW, b.width());
        EXPECT_EQ(c.expectH, b.height());
        // Three points tell background from content: a corner, the centre inside the black square,
        // and a point an eighth of the way down, above it. A page drawn upside down would still
        // pass if the square is centred, so these points check fill and placement only.
        EXPECT_EQ(0xFFFFFFFFu, b.pixel(2, 2)) << "white background";
        EXPECT_EQ(0xFF000000u, b.pixel(b.width() / 2, b.height() / 2)) << "the page's square";
        EXPECT_EQ(0xFFFFFFFFu, b.pixel(b.width() / 2, b.height() / 8)) << "above the square";
    }
    const std::string bad = home.root + "/bad.pdf";
    writeFile(bad, "%PDF-1.4 nothing");
    ZVError error;
    EXPECT_FALSE(PdfFilePreviewHandler().generatePreviewForFileOfSizeError(bad, 512, 512, &error));
    EXPECT_EQ(1001, error.code);
    EXPECT_EQ(u"Cannot load document from file contents", reasonOf(error));
}

// Runs a web handler's generation on a worker while the main loop runs.
struct WebRun
{
    // createInstance returns the base handler type, and the cast gives the tests access to
    // webview(). The handler is held here, not in the worker, so that it can be cancelled and
    // inspected while generation runs and after it ends.
    pf::Ref<HtmlFilePreviewHandler> handler = std::static_pointer_cast<HtmlFilePreviewHandler>(
        HtmlFilePreviewHandler::createInstance());
    pf::ImageRef image;
    ZVError error;
    // Set after image and error are written, so a main thread that sees true can also read both.
    std::atomic<bool> done{false};
    std::thread worker;
    // The thread uses this object's members, so the WebRun must stay in place until the worker is
    // joined. Destroying it with a joinable thread would terminate the program, so each started
    // run needs finish() or its own join.
    void start(const std::string& path)
    {
        worker = std::thread([this, path] {
            image = handler->generatePreviewForFileOfSizeError(path, 512, 512, &error);
            done = true;
        });
    }
    // The loop has to run before the join: the worker waits for a view that loads on the main
    // thread, and joining first would block the thread it depends on. The last drain handles what
    // is still queued after the worker returns, such as letting go of the view.
    void finish()
    {
        runMainLoopUntil([this] { return done.load(); });
        worker.join();
        pf::RunLoop::main().runUntilIdle();
    }
};

TEST_F(PreviewHandlers, WebPageCapturedAtThePreviewSize)
{
    const std::string page = home.root + "/page.html";
    writeFile(page, "<html><body><h1>Title</h1><p>Some words of the page.</p></body></html>");
    WebRun run;
    run.start(page);
    run.finish();
    ASSERT_TRUE(run.image);
    EXPECT_EQ(512, run.image->bitmap()->width());
    EXPECT_EQ(512, run.image->bitmap()->height());
    EXPECT_FALSE(run.handler->webview()) << "the view is gone after the capture";
    // A cancellation after the capture changes nothing.
    run.handler->cancelIfPossible();
    pf::RunLoop::main().runUntilIdle();
}

// The file list's picture of an HTML page shows the page's colours: the
// page's own and the band behind a paragraph.
TEST_F(PreviewHandlers, WebPageCapturedInItsColours)
{
    WebRun run;
    run.start(ZV_SOURCE_DIR "/platform/web/tests/data/colours.html");
    run.finish();
    ASSERT_TRUE(run.image);
    const auto& b = *run.image->bitmap();
    EXPECT_EQ(0xFFFFFFCCu, b.pixel(2, 2)) << "the page's colour";
    EXPECT_EQ(0xFFFFFFCCu, b.pixel(b.width() - 3, b.height() - 3)) << "the page's colour";
    int band = 0;
    // Scans one column, 20 pixels from the right edge, from top to bottom and counts exact
    // matches, since each true comparison adds 1. The band's vertical position depends on text
    // layout, so only a minimum of 10 rows is required.
    for (int y = 0; y < b.height(); ++y)
        band += b.pixel(b.width() - 20, y) == 0xFF99FF99u;
    EXPECT_GE(band, 10) << "the green band, right of its words";
}

TEST_F(PreviewHandlers, WebCancelledWhileLoading)
{
    const std::string page = home.root + "/page.html";
    writeFile(page, "<html><body><p>Text</p></body></html>");
    WebRun run;
    run.start(page);
    // The view exists and loads: cancel before its finish report.
    runMainLoopUntil([&run] { return run.handler->webview() != nullptr; });
    ASSERT_TRUE(run.handler->webview());
    run.handler->cancelIfPossible();
    // The worker is released at once, before the main thread has run.
    run.worker.join();
    EXPECT_FALSE(run.image);
    EXPECT_EQ(LocalFilePreviewHandlerErrorDomain, run.error.domain);
    EXPECT_EQ(1000, run.error.code);
    EXPECT_FALSE(run.error.userInfo) << "a cancellation carries no texts";
    // The view is let go by main-loop work, so it can be checked for absence only after the loop
    // has run.
    pf::RunLoop::main().runUntilIdle();
    EXPECT_FALSE(run.handler->webview());
}

TEST_F(PreviewHandlers, WebLoadThatNeverEndsTimesOut)
{
    pf::VirtualClock clock;
    // Installed before the worker starts, so that the handler's time limit is measured on this
    // clock and no real waiting is needed.
    clock.install();
    const std::string page = home.root + "/page.html";
    writeFile(page, "<html><body><p>Text</p></body></html>");
    WebRun run;
    run.start(page);
    runMainLoopUntil([&run] { return run.handler->webview() != nullptr; });
    ASSERT_TRUE(run.handler->webview());
    // The load is stopped behind the handler's back: no report will come.
    run.handler->webview()->stopLoading();
    // Stops half a second short of the limit; the later advance of 1 ends half a second past it,
    // so the two steps bracket the limit.
    clock.advance(HtmlFilePreviewHandler::kLoadTimeout - 0.5);
    pf::RunLoop::main().runUntilIdle();
    EXPECT_FALSE(run.done) << "still waiting before the time limit";
    clock.advance(1);
    run.finish();
    EXPECT_FALSE(run.image);
    EXPECT_EQ(1003, run.error.code);
    EXPECT_EQ(u"Cannot capture webpage preview", reasonOf(run.error));
    EXPECT_FALSE(run.handler->webview());
    // The clock is a local of this test, so it is uninstalled before it goes out of scope;
    // TearDown still runs the main loop afterwards.
    pf::Clock::install(nullptr);
}

TEST_F(PreviewHandlers, WebLoadFailureAndKindItCannotShow)
{
    WebRun missing;
    missing.start(home.root + "/no-such-page.html");
    missing.finish();
    EXPECT_FALSE(missing.image);
    // A load error is passed on from the view with its own domain and is not rewrapped in the
    // handler's domain, unlike the unknown file kind below, which ends with the handler's 1003.
    EXPECT_NE(LocalFilePreviewHandlerErrorDomain, missing.error.domain) << "the view's own error";
    EXPECT_FALSE(missing.error.domain.empty());

    const std::string odd = home.root + "/thing.unknownkind";
    writeFile(odd, std::string("\x01\x02\x03 binary", 10));
    WebRun cannot;
    cannot.start(odd);
    cannot.finish();
    EXPECT_FALSE(cannot.image);
    EXPECT_EQ(1003, cannot.error.code);
    EXPECT_EQ(u"Cannot capture webpage preview", reasonOf(cannot.error));
}

// A saved page is previewed with its pictures; a damaged archive fails at
// once with the view's own error.
TEST_F(PreviewHandlers, WebArchivePreviewedWithItsPictures)
{
    const std::string saved = home.root + "/saved.webarchive";
    const PythonOutput made = runPythonScript("platform/web/tests/make_webarchive.py", "page " + saved);
    ASSERT_EQ(made.status, 0) << made.out;
    WebRun run;
    run.start(saved);
    run.finish();
    ASSERT_TRUE(run.image) << run.error.code;
    const pg::ImageRef& shot = run.image->bitmap();
    ASSERT_EQ(512, shot->width());
    size_t red = 0;
    // Counts pixels of exactly the archive picture's red over the whole capture, so the check does
    // not depend on where layout puts it. Asking for more than 500 keeps a few stray pixels from
    // passing.
    for (int y = 0; y < shot->height(); ++y)
        for (int x = 0; x < shot->width(); ++x)
            red += shot->pixel(x, y) == 0xFFDC1414u;
    EXPECT_GT(red, 500u) << "the archive's red picture is in the preview";

    const std::string damaged = home.root + "/damaged";
    const PythonOutput bad = runPythonScript("platform/web/tests/make_webarchive.py", "damaged " + damaged);
    ASSERT_EQ(bad.status, 0) << bad.out;
    WebRun broken;
    broken.start(damaged + "/truncated.webarchive");
    broken.finish();
    EXPECT_FALSE(broken.image);
    EXPECT_EQ("NSURLErrorDomain", broken.error.domain);
    EXPECT_EQ(-1016, broken.error.code);
}

TEST(PreviewHandlerFactory, StowboxTable)
{
    StowboxFilePreviewHandlerFactory factory;
    const std::pair<const char*, const char*> served[] = {
        {kUTTypeJPEG, "ImageFilePreviewHandler"},       {kUTTypePNG, "ImageFilePreviewHandler"},
        {"public.tiff", "ImageFilePreviewHandler"},     {"com.compuserve.gif", "ImageFilePreviewHandler"},
        {"com.microsoft.bmp", "ImageFilePreviewHandler"}, {kUTTypeICO, "ImageFilePreviewHandler"},
        {kZVPDFType, "PdfFilePreviewHandler"},           {kZVHTMLType, "HtmlFilePreviewHandler"},
        {kZVXHTMLType, "HtmlFilePreviewHandler"},        {kZVWebArchiveType, "HtmlFilePreviewHandler"},
    };
    for (const auto& s : served)
    {
        EXPECT_TRUE(factory.canHandleFileType(s.first)) << s.first;
        EXPECT_EQ(s.second, factory.handlersDictionary().at(s.first)->name);
        EXPECT_TRUE(factory.createHandlerForFileType(s.first)) << s.first;
    }
    // Matches the ten rows above, so a type registered without a row here fails the test, and the
    // table and the list must change together.
    EXPECT_EQ(10u, factory.handlersDictionary().size());
    // No document editor offers a preview class.
    for (const char* t : {kZVPlainTextType, kZVMSWordDocType, kZVMSWord2007DocType, kZVMSExcelSpreadsheetType,
                          kZVMSExcel2007SpreadsheetType, kZVMSPowerpointPresentationType,
                          kZVMSPowerpoint2007PresentationType, "", "public.data"})
        EXPECT_FALSE(factory.canHandleFileType(t)) << t;
    // Creating a handler for an unregistered type throws and does not return null, so callers ask
    // canHandleFileType first.
    EXPECT_THROW(factory.createHandlerForFileType(kZVMSWordDocType), CsException);
}

TEST(PreviewHandlerFactory, RegistrationRules)
{
    FilePreviewHandlerFactory factory;
    factory.registerHandlerClassForFileTypeList(ImageFilePreviewHandler::handlerClass(), {"a.type", "b.type"});
    // The same type twice, even with the same class, is refused and keeps
    // the first entry.
    EXPECT_THROW(factory.registerHandlerClassForFileType(PdfFilePreviewHandler::handlerClass(), "a.type"),
                 CsException);
    EXPECT_THROW(factory.registerHandlerClassForFileType(ImageFilePreviewHandler::handlerClass(), "a.type"),
                 CsException);
    EXPECT_EQ("ImageFilePreviewHandler", factory.handlersDictionary().at("a.type")->name);
    // A class without a maker is refused at registration. The next one has a maker that returns
    // null, which shows only when it is called: registration succeeds and creation throws.
    auto noMaker = std::make_shared<LocalFilePreviewHandlerClass>(LocalFilePreviewHandlerClass{"NoMaker", nullptr});
    EXPECT_THROW(factory.registerHandlerClassForFileType(noMaker, "c.type"), CsException);
    auto nullMaker = std::make_shared<LocalFilePreviewHandlerClass>(
        LocalFilePreviewHandlerClass{"NullMaker", [] { return pf::Ref<LocalFilePreviewHandler>(); }});
    factory.registerHandlerClassForFileType(nullMaker, "d.type");
    EXPECT_THROW(factory.createHandlerForFileType("d.type"), CsException);
    factory.registerHandlerClassForFileTypeArray(PdfFilePreviewHandler::handlerClass(), {"e.type"});
    // Removal goes by class: both types of the picture handler disappear in one call, while
    // e.type, held by another class, stays until it is removed by its own name.
    factory.unregisterHandlerClassforAllFileTypes(ImageFilePreviewHandler::handlerClass());
    EXPECT_FALSE(factory.canHandleFileType("a.type"));
    EXPECT_FALSE(factory.canHandleFileType("b.type"));
    EXPECT_TRUE(factory.canHandleFileType("e.type"));
    factory.unregisterHandlerClassforFileType("e.type");
    EXPECT_FALSE(factory.canHandleFileType("e.type"));
}

} // namespace preview_test
