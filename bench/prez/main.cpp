// zv_bench_prez PRESENTATION [PASSES]: opens the presentation as the
// presentation screen does (the document made, loaded, finished for drawing,
// the first slide selected) and shows its first slide in a slide view on the
// tablet's slide area (737 points wide on a 768 x 1024 screen at scale 1),
// timing the open to the first picture once and the slide view's redraw of
// the slide PASSES times (default 20; each a full drawing of the slide and
// the screen's composition). Prints "metric<TAB>milliseconds" lines.
#include "apps/presentation/core/PrezmoDocument.h"
#include "apps/presentation/core/PrezmoDocumentController.h"
#include "apps/presentation/core/ProgressObject.h"
#include "apps/presentation/gui/slide/SlideView.h"
#include "foundation/base/CsException.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/ui/PfWindow.h"

#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

double now()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: zv_bench_prez PRESENTATION [PASSES]\n");
        return 2;
    }
    const int passes = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20;
    pf::Screen::main().configure(pf::Size{768, 1024}, 1);
    pf::Ref<pf::Window> window = pf::Window::create(pg::Rect{0, 0, 768, 1024});
    window->makeKeyAndVisible();
    pf::Driver::runUntilIdle();

    const double start = now();
    std::unique_ptr<ORX::PZ_App::PrezmoDocument> document;
    ORX::PZ_App::ProgressObject progress(nullptr);
    ORX::PZ_App::PrezmoDocumentController controller;
    try
    {
        document = std::make_unique<ORX::PZ_App::PrezmoDocument>(argv[1]);
        document->LoadFile(progress);
        controller.SetDocument(document.get());
        const ORX::PZ_App::PzSize fit = controller.GetActualSize(ORX::PZ_App::PzSize{768, 1004});
        document->Postconstruct(int32_t(fit.width), int32_t(fit.height));
    }
    catch (const CsException& e)
    {
        std::fprintf(stderr, "%s: cannot open (error %d)\n", argv[1], e.m_code);
        return 2;
    }
    controller.SetSelectedSlideIndex(0, true);
    const ORX::PZ_App::PzSize size = controller.GetSlideSize();
    const double w = 737, h = std::round(w * size.height / std::max(1.0f, size.width));
    pf::Ref<SlideView> slide = pf::make<SlideView>();
    slide->initWithFrame(pg::Rect{0, 0, 768, 1024});
    window->addSubview(slide);
    slide->reloadDocument(&controller);
    slide->setSlideArea(pg::Rect{15, 235, w, h});
    pf::Driver::snapshot(1);
    const double first = now() - start;

    std::vector<double> times;
    for (int i = 0; i < passes; ++i)
    {
        const double t = now();
        slide->redraw();
        pf::Driver::snapshot(1);
        times.push_back(now() - t);
    }
    std::sort(times.begin(), times.end());
    std::printf("open to first picture ms\t%.1f\n", first);
    std::printf("slide redraw median ms\t%.1f\n", times[times.size() / 2]);
    std::printf("slide redraw worst ms\t%.1f\n", times.back());
    std::printf("slide width px\t%.0f\n", w);
    window.reset();
    pf::RunLoop::main().runUntilIdle();
    return 0;
}
