// zelvane doc-view FILE OUT.png [--password P] [--size WxH] [--zoom Z]
// [--caret POS] [--select A B] [--scroll DY] [--pages] [--text]: binds FILE, opened as the word processor
// opens it, to a rich-text view of W x H points (320 x 416 by default),
// places the caret or the selection with its markers as the controller
// would, scrolls the text up by DY points (down for a negative DY) as a
// drag of the view's transparent scroll view does, draws the view with its layers (the caret steady) and writes the
// PNG; prints "caret X Y W H" (the caret's rectangle, or "caret hidden") and
// "selection A B"; with --text first one line per drawn line of text,
// 'line Y "TEXT"' (Y its baseline, the pieces in order left to right).
// With --pages the page preview is drawn instead, over the
// view's document adapter, and "pages N" is printed with one line per
// page, 'page I FIRST "TEXT"' (its first character and its first line of
// text). A file it cannot
// read, a bad size, zoom or position: one line, exit 2.
#include "apps/wordprocessor/core/Controller/ScribentController.h"
#include "apps/wordprocessor/core/Document/ScribentDocument.h"
#include "apps/wordprocessor/core/ScribentViewerRes.h"
#include "apps/wordprocessor/view/PageView.h"
#include "apps/wordprocessor/view/RichTextView.h"
#include "engines/richtext/DocumentView.h"
#include "engines/richtext/SC_DomAdapter.h"
#include "engines/richtext/ZV_RichTextLine.h"
#include "engines/richtext/ZV_RichTextPage.h"
#include "engines/richtext/ZV_RichTextPaginator.h"
#include "foundation/engine/Utf8.h"
#include "engines/richtext/ZV_RichTextViewSCAdapter.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "foundation/base/CsException.h"
#include "foundation/engine/SaveBeside.h"
#include "platform/graphics/PgContext.h"
#include "platform/graphics/PgFont.h"
#include "platform/runtime/PfThread.h"
#include "tools/zelvane/Verb.h"
#include "tools/zelvane/VerbPassword.h"
#include "tools/zelvane/WpDocOpen.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

// A namespace of its own: the verbs are compiled in batches.
namespace doc_view_verb {

using namespace ORX::SC_App;

const char kUsage[] = "FILE OUT.png [--password P] [--size WxH] [--zoom Z] [--caret POS] [--select A B] [--scroll DY] [--pages] [--text]";

// The screen around the view: its lock and controller.
class ViewScreen : public RichTextViewController, public ScribentControllerContainer
{
public:
    pf::RecursiveLock& workThreadLock() override { return lock; }
    ScribentController* controller() override { return &wp; }
    ScribentWordView* wordView() override { return view.get(); }
    void registerUndoOperation() override {}
    void resetUndoOperationStack() override {}

    pf::RecursiveLock lock;
    ScribentController wp;
    pf::Ref<RichTextView> view;
};

// Text between double quotes: " and \\ escaped.
std::string quoted(const std::string& text)
{
    std::string out;
    for (char ch : text)
    {
        if (ch == '"' || ch == '\\')
            out += '\\';
        out += ch;
    }
    return out;
}

bool number(const std::string& text, double low, double high, double& out)
{
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return !text.empty() && end && !*end && out >= low && out <= high;
}

// "pages N", then 'page I FIRST "TEXT"' per page of the preview: the first
// character and the text of the page's first line that shows text (a line
// holding only a picture is passed over, as a PDF's text shows none), its
// paragraph mark or line break dropped. The pages are laid out once more to
// see their lines.
std::string pageListing(PageView& preview, ORX::RTEngine::SC_DomAdapter& adapter)
{
    ORX::RTEngine::ZV_RichTextPaginator& paginator = preview.adapter()->documentView().paginator();
    std::map<const ORX::RTEngine::ZV_RichTextPage*, std::string> first;
    paginator.setLineSink([&first, &adapter](const ORX::RTEngine::ZV_RichTextLine& line,
                                             const ORX::RTEngine::ZV_RichTextPage& page) {
        if (first.count(&page) || line.GetAbsBegCharPos() < 0 || line.length() <= 0)
            return;
        std::vector<unsigned short> units(static_cast<size_t>(line.length()), 0);
        adapter.CopyText(line.GetAbsBegCharPos(), units.data(), line.length());
        while (!units.empty() && (units.back() == 0x2029 || units.back() == 0x2028 || units.back() == 13 ||
                                  units.back() == 11))
            units.pop_back();
        // Object placeholders (pictures, fields) are control characters.
        bool shows = false;
        for (unsigned short u : units)
            shows = shows || (u >= 0x20 && u != 0x2029 && u != 0x2028);
        if (shows)
            first.emplace(&page, ORX::ToUtf8(units.data(), units.size()));
    });
    preview.adapter()->Update_ReformatAll();
    paginator.setLineSink(ORX::RTEngine::ZV_RichTextPaginator::LineSink());
    std::string out = "pages " + std::to_string(paginator.page_count()) + "\n";
    for (const ORX::RTEngine::ZV_RichTextPaginator::PagePtr& page : paginator.pages())
    {
        const auto line = first.find(page.get());
        const std::string text = line != first.end() ? line->second : std::string();
        out += "page " + std::to_string(page->pageIndex() + 1) + " " + std::to_string(page->firstCharPos()) + " \"" +
               quoted(text) + "\"\n";
    }
    return out;
}

int runDocView(const std::vector<std::string>& args)
{
    std::vector<std::string> files;
    zelvane::VerbPassword password;
    double width = 320, height = 416, zoom = 1.3;
    double caret = -1, anchor = -1, cursor = -1;
    double scroll = 0;
    bool pages = false;
    bool text = false;
    const std::string usage = std::string("usage: zelvane doc-view ") + kUsage;
    for (size_t i = 0; i < args.size(); ++i)
    {
        const zelvane::VerbPassword::Take took = password.take(args, i);
        if (took == zelvane::VerbPassword::kUsageError)
            return zelvane::fail(usage);
        if (took == zelvane::VerbPassword::kTaken)
            continue;
        const std::string& a = args[i];
        const bool more = i + 1 < args.size();
        if (a == "--size" && more)
        {
            const std::string s = args[++i];
            const size_t x = s.find('x');
            if (x == std::string::npos || !number(s.substr(0, x), 16, 4096, width) ||
                !number(s.substr(x + 1), 16, 4096, height))
                return zelvane::fail("doc-view: a size is WxH, each 16 to 4096 points");
        }
        else if (a == "--zoom" && more)
        {
            if (!number(args[++i], 0.5, 3.0, zoom))
                return zelvane::fail("doc-view: a zoom is a number from 0.5 to 3");
        }
        else if (a == "--caret" && more)
        {
            if (!number(args[++i], 0, 4e9, caret))
                return zelvane::fail("doc-view: a position is a whole number");
        }
        else if (a == "--select" && i + 2 < args.size())
        {
            if (!number(args[i + 1], 0, 4e9, anchor) || !number(args[i + 2], 0, 4e9, cursor))
                return zelvane::fail("doc-view: a position is a whole number");
            i += 2;
        }
        else if (a == "--scroll" && more)
        {
            if (!number(args[++i], -1e6, 1e6, scroll) || scroll != double(long(scroll)))
                return zelvane::fail("doc-view: a scroll is a whole number of points from -1000000 to 1000000");
        }
        else if (a == "--pages" && !pages)
            pages = true;
        else if (a == "--text" && !text)
            text = true;
        else if (a.compare(0, 2, "--") != 0)
            files.push_back(a);
        else
            return zelvane::fail(usage);
    }
    if (files.size() != 2)
        return zelvane::fail(usage);
    if (!password.convert())
        return zelvane::fail(zelvane::VerbPassword::kNotUtf8);
    if (!gScribentViewerBundle)
        ZVLoadScribentViewerBundle();
    std::unique_ptr<ScribentDocument> document;
    if (const int status = zelvane::openWpDocument(files[0], password, document))
        return status;
    const uint32_t length = document->GetDom()->MainTextStory().GetDocText().GetNumChars();
    for (double p : {caret, anchor, cursor})
        if (p >= length)
            return zelvane::fail("doc-view: position " + std::to_string(static_cast<long long>(p)) +
                                 " is past the last character (" + std::to_string(length ? length - 1 : 0) + ")");
    pg::loadFontConfiguration();
    std::unique_ptr<pg::Context> picture = pg::Context::createBitmap(int(width), int(height));
    if (!picture)
        return zelvane::fail("doc-view: cannot make a picture of that size");
    std::string out;
    {
        ViewScreen screen;
        screen.view = pf::View::create<RichTextView>(pg::Rect{0, 0, width, height});
        screen.view->doInit();
        screen.view->setViewController(&screen);
        screen.wp.SetWorkThreadLock(&screen.lock);
        screen.wp.SetContainer(&screen);
        screen.view->setZoom(float(zoom));
        {
            ScribentWorkLock held(screen.lock);
            screen.view->reloadDocument(document.get());
            screen.wp.SetDocument(document.get());
            if (anchor >= 0)
                screen.wp.SetSelectedRange(ORX::SCEngine::SC_CursorRange(uint32_t(anchor), uint32_t(cursor)));
            else
                screen.wp.SetSelectedRange(ORX::SCEngine::SC_CursorRange(uint32_t(std::max(0.0, caret)),
                                                                         uint32_t(std::max(0.0, caret))));
            screen.view->updateUIState();
            screen.view->setNeedsDisplayToCursor();
            screen.view->setCursorBlinkingMode(false);
        }
        if (scroll != 0)
        {
            // As a drag moves the transparent scroll view's content.
            CustomScrollView& drag = *screen.view->transparentScroll();
            const pg::Point at = drag.contentOffset();
            drag.setContentOffset(pg::Point{at.x, at.y + scroll});
        }
        // The view draws itself only while nobody else holds the lock.
        pg::Context& c = *picture;
        c.save();
        c.setFillColor(pg::Rgba{1, 1, 1, 1});
        c.fillRect(pg::Rect{0, 0, width, height});
        c.translateCTM(0, height);
        c.scaleCTM(1, -1);
        std::map<int, std::map<int, std::string>> lines;
        if (text)
            screen.view->setTextSink([&lines](const std::string& piece, int left, int baseline) {
                lines[baseline][left] += piece;
            });
        pf::Ref<PageView> preview;
        if (pages)
        {
            preview = pf::View::create<PageView>(pg::Rect{0, 0, width, height});
            preview->setWorkThreadLock(&screen.lock);
            preview->createRTEAdapter(*screen.view->domAdapter(), *screen.view->fontFactory());
            preview->layer().render(c, 1);
            out += pageListing(*preview, *screen.view->domAdapter());
        }
        else
            screen.view->layer().render(c, 1);
        c.restore();
        screen.view->setTextSink(nullptr);
        for (const auto& l : lines)
        {
            std::string joined;
            for (const auto& piece : l.second)
                joined += piece.second;
            out += "line " + std::to_string(l.first) + " \"" + quoted(joined) + "\"\n";
        }
        CursorProxy* proxy = screen.view->cursor();
        char line[160];
        if (pages)
            line[0] = 0;
        else if (proxy && !proxy->GetSelectionMode() && !proxy->caretLayer()->isHidden())
        {
            const pg::Rect r = proxy->GetCursorLayerRect();
            std::snprintf(line, sizeof line, "caret %g %g %g %g\n", r.x, r.y, r.w, r.h);
        }
        else
            std::snprintf(line, sizeof line, "caret hidden\n");
        out += line;
        {
            ScribentWorkLock held(screen.lock);
            const ORX::SCEngine::SC_CursorRange s = screen.view->SelectedRange();
            if (!pages)
                out += "selection " + std::to_string(s.First()) + " " + std::to_string(s.Second()) + "\n";
            screen.wp.Reset();
        }
        screen.view->reset();
    }
    ORX::SaveFailure failure;
    if (!pg::savePng(*picture, files[1], &failure))
        return failure ? zelvane::failWrite(files[1], failure) : zelvane::fail(files[1] + ": cannot write");
    std::fwrite(out.data(), 1, out.size(), stdout);
    // Not endVerb: the font configuration is released at the normal end.
    return 0;
}

zelvane::VerbRegistrar registerDocView({"doc-view", kUsage,
                                        "draw a document in the word processor's rich-text view with its caret or "
                                        "selection",
                                        runDocView});

} // namespace doc_view_verb
