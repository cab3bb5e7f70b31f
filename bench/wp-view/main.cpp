// zv_bench_wp_view IN.doc [ROUNDS]: binds a document to the word processor's
// rich-text view of 320 x 416 points at zoom 1.3, as the screen does, and
// times inside one process: the binding with its first layout and drawing,
// a drawing of the screen as it is, a one-line scroll (20 points) with its
// drawing, a one-screen scroll with its drawing, a jump to the middle of
// the document with its drawing and a zoom to 2 and back. Each figure is the
// median of ROUNDS (default 200) in milliseconds against the 16.7-ms frame
// budget; prints "metric<TAB>ours<TAB>peer<TAB>ratio" lines (no peer: "-"),
// and the paragraphs laid out by the one-line scrolls.
#include "apps/wordprocessor/core/Controller/ScribentController.h"
#include "apps/wordprocessor/core/Document/ScribentDocument.h"
#include "apps/wordprocessor/core/ScribentViewerRes.h"
#include "apps/wordprocessor/view/RichTextView.h"
#include "engines/richtext/DocumentView.h"
#include "engines/richtext/MainTextView.h"
#include "engines/richtext/ZV_RichTextDocWorkingSet.h"
#include "engines/richtext/ZV_RichTextLayout.h"
#include "engines/richtext/ZV_RichTextViewSCAdapter.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "foundation/base/CsException.h"
#include "platform/graphics/PgContext.h"
#include "platform/graphics/PgFont.h"
#include "platform/runtime/PfThread.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace ORX::SC_App;

// Progress steps and warnings are dropped, so a document that loads with warnings is measured all
// the same.
class Progress : public ScribentDocument::Progress
{
public:
    void Update(uint32_t) override {}
    void Warn(const CsString&) override {}
};

// Plays the application's screen, as the view's controller and the word processor's container at
// once. Members go in reverse order, so the view reference is dropped first and the lock outlives
// the controller.
class Screen : public RichTextViewController, public ScribentControllerContainer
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

double milliseconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

// Takes a copy, so the caller's order survives the sort. An even count gives the upper middle
// value, not a mean: 1, 2, 3, 4 gives 3.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

const double kBudget = 1000.0 / 60;

// The verdict compares the unrounded time with 1000 / 60, so 16.68 is a "no" although the label
// says 16.7.
void report(const char* metric, double ms)
{
    std::printf("%s ms\t%.3f\t-\t-\n", metric, ms);
    std::printf("%s within the 16.7-ms frame\t%s\t-\t-\n", metric, ms <= kBudget ? "yes" : "no");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3)
    {
        std::fprintf(stderr, "usage: zv_bench_wp_view IN.doc [ROUNDS]\n");
        return 2;
    }
    // Text that is no number makes atoi return 0, which becomes 1. At least one round thus runs,
    // and the division by rounds below is defined.
    const int rounds = argc == 3 ? std::max(1, std::atoi(argv[2])) : 200;
    try
    {
        if (!gScribentViewerBundle)
            ZVLoadScribentViewerBundle();
        std::unique_ptr<ScribentDocument> document(new ScribentDocument(argv[1]));
        if (!document->fileOpened() || document->NeedOpenPassword())
        {
            std::fprintf(stderr, "zv_bench_wp_view: cannot open %s\n", argv[1]);
            return 2;
        }
        Progress progress;
        document->LoadFile(progress);
        pg::loadFontConfiguration();
        const double width = 320, height = 416;
        std::unique_ptr<pg::Context> picture = pg::Context::createBitmap(int(width), int(height));
        Screen screen;
        screen.view = pf::View::create<RichTextView>(pg::Rect{0, 0, width, height});
        screen.view->doInit();
        screen.view->setViewController(&screen);
        screen.wp.SetWorkThreadLock(&screen.lock);
        screen.wp.SetContainer(&screen);
        // The bitmap must be the current context while the layer draws, hence the push and pop.
        // Each timed step ends with this drawing, so no figure is a scroll or zoom alone.
        const auto draw = [&] {
            pg::pushContext(picture.get());
            screen.view->drawLayer(screen.view->layer(), *picture);
            pg::popContext();
        };
        // Loading and the font configuration are already done, so the figure holds neither. The
        // lock is let go before the drawing, which still counts.
        auto t = std::chrono::steady_clock::now();
        {
            ScribentWorkLock held(screen.lock);
            screen.view->reloadDocument(document.get());
            screen.wp.SetDocument(document.get());
        }
        draw();
        const double bind = milliseconds(t);
        const uint32_t length = document->GetDom()->MainTextStory().GetDocText().GetNumChars();
        std::printf("document characters\t%u\t-\t-\n", length);
        std::printf("bind, first layout and drawing ms\t%.3f\t-\t-\n", bind);

        // Times each round on its own, so a few slow ones hardly move the median. State carries
        // over between rounds, which the scroll steps rely on.
        const auto timed = [&](const std::function<void()>& step) {
            std::vector<double> times;
            for (int i = 0; i < rounds; ++i)
            {
                const auto s = std::chrono::steady_clock::now();
                step();
                times.push_back(milliseconds(s));
            }
            return median(times);
        };
        CustomScrollView& drag = *screen.view->transparentScroll();
        const auto scrollBy = [&](double dy) {
            const pg::Point at = drag.contentOffset();
            drag.setContentOffset(pg::Point{at.x, at.y + dy});
        };
        report("draw", timed(draw));
        const ORX::RTEngine::ZV_RichTextDocWorkingSet& set =
            screen.view->ViewAdapter()->documentView().mainText().layout().workingSet();
        // Read before and after the one-line scrolls alone, so layout done by the binding and the
        // plain drawings is left out. 50 more paragraphs over 200 rounds print as 0.25.
        const unsigned long before = set.laidOutCount();
        // Down and back up again, so that every round scrolls.
        int step = 0;
        report("one-line scroll and draw", timed([&] {
                   scrollBy(++step % 2 ? 20 : -20);
                   draw();
               }));
        std::printf("paragraphs laid out per one-line scroll\t%.2f\t-\t-\n",
                    double(set.laidOutCount() - before) / rounds);
        // These scrolls all go down: 200 rounds ask for 200 x 416 = 83,200 points.
        report("one-screen scroll and draw", timed([&] {
                   scrollBy(height);
                   draw();
               }));
        drag.setContentOffset(pg::Point{drag.contentOffset().x, 100000});
        screen.view->resetTransparentScroll();
        std::vector<double> jumps;
        for (int i = 0; i < std::min(rounds, 20); ++i)
        {
            // Starts in the middle and goes 997 characters further each time, wrapping at the end:
            // with 10,000 characters the jumps go to 5000, 5997 and, at i = 6, to 982. The max
            // keeps an empty document from dividing by zero.
            const uint32_t at = (length / 2 + uint32_t(i) * 997u) % std::max(1u, length);
            const auto s = std::chrono::steady_clock::now();
            {
                ScribentWorkLock held(screen.lock);
                // Equal ends make a caret. It is set before the view is asked to show the cursor,
                // which would otherwise still be at the old place.
                screen.wp.SetSelectedRange(ORX::SCEngine::SC_CursorRange(at, at));
                screen.view->updateUIState();
                screen.view->setNeedsDisplayToCursor();
            }
            draw();
            jumps.push_back(milliseconds(s));
        }
        report("caret far away and draw", median(jumps));
        std::vector<double> zooms;
        for (int i = 0; i < std::min(rounds, 20); ++i)
        {
            const auto s = std::chrono::steady_clock::now();
            // Even rounds ask for 2 / 1.3, about 1.538, and odd ones for 1, so the median covers
            // both directions.
            screen.view->zoomAtScale(i % 2 ? 1.0f : 2.0f / 1.3f);
            draw();
            zooms.push_back(milliseconds(s));
        }
        report("zoom and draw", median(zooms));
        // Every timed drawing drew (none was skipped for a busy lock).
        std::printf("drawings made\t%d\t-\t-\n", screen.view->drawCount());
        {
            ScribentWorkLock held(screen.lock);
            // Controller and view let go of the document while it still exists; it is destroyed at
            // the end of the try block.
            screen.wp.Reset();
        }
        screen.view->reset();
    }
    catch (const CsException& e)
    {
        std::fprintf(stderr, "zv_bench_wp_view: error %d\n", e.m_code);
        return 1;
    }
    return 0;
}
