/*
 * Runs script commands against the viewer that is open in the running application: a tap, a drag,
 * the slide show or a content offset. A command is recognised first, then the viewer is fetched
 * from the navigation and checked, acted on, and left to settle before the next script line runs.
 */
#include "tools/zelvane/AppRunViewers.h"

#include "apps/shell/app/ZelvaneAppDelegate.h"
#include "apps/shell/app/ZelvaneApplication.h"
#include "apps/shell/navigation/RootNavigationController.h"
#include "apps/shell/viewers/ImageViewerController.h"
#include "apps/shell/viewers/WebBasedPreviewController.h"
#include "apps/shell/viewers/WebViewScrollExt.h"
#include "platform/ui/PfWindow.h"
#include "tools/zelvane/UiScriptLine.h"

#include <cstdio>

namespace zelvane {

namespace {

// Prints up to six significant digits without trailing zeros: 12 stays 12 and 0.50 becomes 0.5.
std::string viewerNumber(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

} // namespace

bool AppRunViewers::command(const std::string& cmd, ScriptLine& line, bool running)
{
    if (cmd != "viewer" || !line.more())
        return false;
    // The second word is looked at without being taken, so a viewer command that is not handled
    // here is returned with the script line untouched.
    const std::string& sub = line.words[line.pos];
    if (sub != "tap" && sub != "drag" && sub != "play" && sub != "offset")
        return false;
    line.next("viewer command");
    RootNavigationController* nav = running ? ZelvaneAppDelegate::rootNavController() : nullptr;
    if (!nav)
        line.error("viewer " + sub + " needs a running application (launch first)");
    auto* full = dynamic_cast<FullScreenDocumentViewer*>(nav->viewer());
    if (!full)
        line.error("the open viewer is not one of the file manager's viewers");
    // The reference keeps the viewer alive while it handles the command, even if the command makes
    // the navigation let go of it.
    pf::Ref<pf::Object> keep = full->shared_from_this();
    if (sub == "tap")
    {
        pf::Driver::tap(line.point());
        // The clock goes a little past the delay, so that the single tap has been acted on before
        // the command ends.
        pf::Driver::advance(ZelvaneApplication::kSingleTapDelay + 0.05);
    }
    else if (sub == "drag")
    {
        const pg::Point from = line.point();
        pf::Driver::drag(from, pg::Point{from.x, from.y + 40}, 8, 0.2);
    }
    else if (sub == "play")
    {
        auto* images = dynamic_cast<ImageViewerController*>(full);
        if (!images)
            line.error("the open viewer has no slide show");
        images->startStopSlideShow();
    }
    else
    {
        const pg::Point p = line.point();
        if (auto* images = dynamic_cast<ImageViewerController*>(full))
            images->scrollView()->setContentOffset(p, false);
        else if (auto* web = dynamic_cast<WebBasedPreviewController*>(full))
            WebViewScrollExt::setContentOffset(*web->webView(), p);
        // The offset is read back from the view, so the line tells where the view stands and not
        // merely what was asked. For a viewer of neither kind nothing moves and the point given is
        // printed.
        pg::Point now = p;
        if (auto* images = dynamic_cast<ImageViewerController*>(full))
            now = images->scrollView()->contentOffset();
        else if (auto* web = dynamic_cast<WebBasedPreviewController*>(full))
            now = WebViewScrollExt::contentOffset(*web->webView());
        m_say("viewer: offset " + viewerNumber(now.x) + " " + viewerNumber(now.y));
    }
    pf::Driver::runUntilIdle();
    settle();
    return true;
}

void AppRunViewers::settle()
{
    RootNavigationController* nav = ZelvaneAppDelegate::rootNavController();
    if (!nav)
        return;
    // The viewer is fetched afresh, since the command may have closed it; with none open the cast
    // gives null and there is nothing to wait for.
    if (auto* images = dynamic_cast<ImageViewerController*>(nav->viewer()))
        images->finishResampling();
}

} // namespace zelvane
