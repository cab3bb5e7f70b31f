// zv_bench_ui_compose [FRAMES]: builds a phone screen at scale 2 (640 x 960
// pixels) of 100 rows, each a coloured view holding two labels (300 views),
// then composes the whole screen (into one frame bitmap kept from frame to
// frame, as the front end does) FRAMES times with the content cached, and
// FRAMES / 4 times with every view's content drawn again first, then FRAMES
// times more under a panel casting a layer shadow. Prints "compose fps",
// "redraw fps", "shadow fps" and the views' count.
#include "platform/graphics/PgContext.h"
#include "platform/graphics/PgFont.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/ui/PfTextDrawing.h"
#include "platform/ui/PfView.h"
#include "platform/ui/PfWindow.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

class BenchLabel : public pf::View
{
public:
    std::u16string text;
    pf::Font font = pf::Font::systemFontOfSize(12);
    void drawRect(const pg::Rect&) override
    {
        pf::TextDrawing::draw(*pg::currentContext(), text, bounds(), font, pf::Color{0.1, 0.1, 0.1, 1},
                              pf::LineBreakMode::TruncateTail, pf::TextAlignment::Left, 1);
    }
};

double seconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The processor time this process used: on a shared machine the wall clock
// also counts the time others had the core.
double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

} // namespace

int main(int argc, char** argv)
{
    const int frames = argc > 1 ? std::max(4, std::atoi(argv[1])) : 400;
    pf::VirtualClock clock;
    clock.install();
    pf::Screen::main().configure(pf::Size{320, 480}, 2);
    auto window = pf::Window::create(pf::Screen::main().bounds());
    window->setBackgroundColor(pf::Color{1, 1, 1, 1});
    window->makeKeyAndVisible();
    std::vector<pf::Ref<pf::View>> views;
    for (int i = 0; i < 100; ++i)
    {
        // Rows of 4.8 points: the 100 rows fill the screen, overlapping
        // labels included, so every view is on screen.
        auto row = pf::View::create(pg::Rect{0, i * 4.8, 320, 24});
        row->setBackgroundColor(pf::Color{0.9, 0.95 - (i % 5) * 0.05, 1, 0.8});
        auto title = pf::View::create<BenchLabel>(pg::Rect{8, 2, 200, 20});
        title->text = u"Row " + std::u16string(1, char16_t(u'A' + i % 26)) + u" of the benchmark list";
        auto detail = pf::View::create<BenchLabel>(pg::Rect{210, 2, 100, 20});
        detail->text = u"12,345." + std::u16string(1, char16_t(u'0' + i % 10));
        row->addSubview(title);
        row->addSubview(detail);
        window->addSubview(row);
        views.push_back(row);
        views.push_back(title);
        views.push_back(detail);
    }
    pf::Driver::runUntilIdle();
    // One frame bitmap composed into again and again, as the front end does.
    std::unique_ptr<pg::Context> frame;
    pf::Compositor::composeInto(frame, 2); // the first frame draws every label

    double start = seconds(), cpu = cpuSeconds();
    for (int f = 0; f < frames; ++f)
        pf::Compositor::composeInto(frame, 2);
    const double compose = frames / (seconds() - start);
    const double composeCpu = frames / (cpuSeconds() - cpu);

    const int redrawFrames = frames / 4;
    start = seconds();
    cpu = cpuSeconds();
    for (int f = 0; f < redrawFrames; ++f)
    {
        for (const auto& v : views)
            v->setNeedsDisplay();
        pf::Compositor::composeInto(frame, 2);
    }
    const double redraw = redrawFrames / (seconds() - start);
    const double redrawCpu = redrawFrames / (cpuSeconds() - cpu);

    // The same screen under a panel that casts a layer shadow (280 x 200
    // points, radius 3), its content cached.
    auto panel = pf::View::create(pg::Rect{20, 140, 280, 200});
    panel->setBackgroundColor(pf::Color{0.97, 0.97, 0.97, 1});
    auto caption = pf::View::create<BenchLabel>(pg::Rect{10, 10, 260, 20});
    caption->text = u"A panel with a shadow";
    panel->addSubview(caption);
    panel->layer().setShadowOpacity(0.5);
    panel->layer().setShadowOffset(pf::Size{0, 3});
    panel->layer().setShadowRadius(3);
    window->addSubview(panel);
    pf::Driver::runUntilIdle();
    pf::Compositor::composeInto(frame, 2);
    start = seconds();
    cpu = cpuSeconds();
    for (int f = 0; f < frames; ++f)
        pf::Compositor::composeInto(frame, 2);
    const double shadowed = frames / (seconds() - start);
    const double shadowedCpu = frames / (cpuSeconds() - cpu);
    std::printf("views\t%zu\ncompose fps\t%.1f\nredraw fps\t%.1f\ncompose fps cpu\t%.1f\nredraw fps cpu\t%.1f\n"
                "shadow fps\t%.1f\nshadow fps cpu\t%.1f\n",
                views.size() + 1, compose, redraw, composeCpu, redrawCpu, shadowed, shadowedCpu);
    return 0;
}
