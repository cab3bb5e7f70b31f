// zelvane web-render FILE OUT.png [--width W] [--height H] [--capture]:
// draws a document as the platform's web view shows it, laid out W points
// wide (default 320): the whole page (at least H high, default 480), or with
// --capture the view's W x H off-screen capture, as the preview handler
// takes it. A file it cannot read prints one line and exits 2; so does a
// capture of a kind the view cannot show (1003).
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "apps/kit/images/ImageOp.h"
#include "apps/kit/images/UIImageExtensions.h"
#include "foundation/engine/SaveBeside.h"
#include "platform/foundation/Utf.h"
#include "platform/graphics/PgContext.h"
#include "platform/graphics/PgImage.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/web/PfWebView.h"
#include "tools/zelvane/Verb.h"

namespace {

const char* const kWebRenderUsage = "usage: zelvane web-render FILE OUT.png [--width W] [--height H] [--capture]";

// Records the outcome of the load for the loop in runWebRender, which polls the two flags. If
// neither callback comes, both stay false and error keeps its default value.
struct LoadResult : pf::WebViewDelegate
{
    bool finished = false;
    bool failed = false;
    pf::WebError error;
    void webViewDidFinishLoad(pf::WebView&) override { finished = true; }
    void webViewDidFailLoad(pf::WebView&, const pf::WebError& e) override
    {
        failed = true;
        error = e;
    }
};

// Accepts a whole decimal number from 1 to pg::kMaxImageSide. On failure side is left as it was;
// empty text parses as 0 and is refused by the lower bound.
bool parseSide(const std::string& text, int& side)
{
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (!end || *end || v < 1 || v > pg::kMaxImageSide)
        return false;
    side = int(v);
    return true;
}

int runWebRender(const std::vector<std::string>& args)
{
    std::vector<std::string> files;
    int width = 320, height = 480;
    bool capture = false, widthGiven = false, heightGiven = false;
    for (size_t i = 0; i < args.size(); ++i)
    {
        // A repeated --width, --height or --capture fails its "not given yet" test, reaches the
        // leading dash check below and ends in the usage line.
        if ((args[i] == "--width" && !widthGiven) || (args[i] == "--height" && !heightGiven))
        {
            const bool w = args[i] == "--width";
            if (i + 1 >= args.size() || !parseSide(args[i + 1], w ? width : height))
                return zelvane::fail(kWebRenderUsage);
            (w ? widthGiven : heightGiven) = true;
            // Steps over the value, which would otherwise be taken for a file name.
            ++i;
        }
        else if (args[i] == "--capture" && !capture)
            capture = true;
        else if (!args[i].empty() && args[i][0] == '-')
            return zelvane::fail(kWebRenderUsage);
        else
            files.push_back(args[i]);
    }
    if (files.size() != 2)
        return zelvane::fail(kWebRenderUsage);
    const std::string& in = files[0];
    const std::string& out = files[1];
    // Opened only to find out early whether the file can be read; the web view loads it by URL,
    // not through this handle.
    FILE* probe = zelvane::openInput(in);
    if (!probe)
        return zelvane::kExitFailure;
    std::fclose(probe);
    char real[4096];
    if (!::realpath(in.c_str(), real))
        return zelvane::fail(in + ": cannot open");

    pf::Ref<pf::WebView> view = pf::make<pf::WebView>();
    view->setFrame(pg::Rect{0, 0, double(width), double(height)});
    view->setScalesPageToFit(true);
    // The view gets only a weak reference to its delegate, so this shared pointer has to live
    // until the load is over.
    auto result = std::make_shared<LoadResult>();
    view->setDelegate(pf::Weak<pf::WebViewDelegate>(result));
    std::u16string url;
    const std::string u = std::string("file://") + real;
    zvplatform::utf::Utf8ToUtf16(u.data(), u.size(), url);
    view->loadRequest(url);
    // The load reports back through the delegate while the run loop turns. The cap of 1000 turns
    // keeps a load that never reports from hanging the tool; it then counts as a failure below.
    for (int turn = 0; turn < 1000 && !result->finished && !result->failed; ++turn)
        pf::RunLoop::main().runOnce(0);
    if (!result->finished || !view->page())
        return zelvane::fail(in + ": cannot read (" + result->error.domain + " " + std::to_string(result->error.code) +
                             ")");

    ORX::SaveFailure failure;
    if (capture)
    {
        if (!view->showsDocument())
            return zelvane::fail(in + ": cannot draw (1003)");
        // Layout is brought up to date before the capture, as nothing has yet laid the view out
        // explicitly at this point.
        view->layoutIfNeeded();
        pf::ImageRef image = UIViewExtensions::captureToImage(*view);
        if (!image)
            return zelvane::fail(out + ": cannot make the picture");
        // A set failure describes a file that could not be saved; false with no failure set means
        // that the picture itself could not be made.
        if (!writeImagePng(image, out, &failure))
            return failure ? zelvane::failWrite(out, failure) : zelvane::fail(out + ": cannot make the picture");
        return 0;
    }
    const pf::WebPage& page = *view->page();
    // The requested side is a minimum and kMaxImageSide the maximum. With the default height of
    // 480, a page 612.3 high gives 613 rows and one 200 high gives 480. The width works the same
    // way, so a page wider than asked is not cut at W.
    const int h = int(std::min<double>(pg::kMaxImageSide, std::max<double>(height, std::ceil(page.height))));
    const int w = int(std::min<double>(pg::kMaxImageSide, std::max<double>(width, std::ceil(page.width))));
    std::unique_ptr<pg::Context> c = pg::Context::createBitmap(w, h);
    if (!c)
        return zelvane::fail(out + ": cannot make the picture");
    // Together the two calls map a page y to h - y, turning the page's downward axis into the
    // bitmap's upward one: with h 480, the page top at 0 lands at 480. In the other order the page
    // would fall outside the bitmap.
    c->translateCTM(0, h);
    c->scaleCTM(1, -1);
    page.draw(*c, pg::Rect{0, 0, double(w), double(h)});
    if (!c->savePng(out, &failure))
        return failure ? zelvane::failWrite(out, failure) : zelvane::fail(out + ": cannot make the picture");
    return 0;
}

zelvane::VerbRegistrar registerWebRender({"web-render", "FILE OUT.png [--width W] [--height H] [--capture]",
                                          "draw a document as the web view shows it", runWebRender});

} // namespace
