// zv_bench_grid WORKBOOK [PASSES]: opens the workbook as the spreadsheet
// editor does, sets up the sheet view (800 x 600 points, zoom 0.85) and
// times, PASSES times each (default 50), a full pass of the cell view (the
// cache emptied first: every visible record made anew) and a one-row
// scroll (relocation plus one pass: one row of records made, the rest
// moved), halfway down the sheet. Prints "metric<TAB>milliseconds" lines
// (median and worst) and the records each kind of pass asked for.
#include "apps/spreadsheet/core/TabulorController.h"
#include "apps/spreadsheet/core/TabulorDocument.h"
#include "apps/spreadsheet/core/TabulorModel.h"
#include "apps/spreadsheet/gui/sheet/DataContent/DataContentTile.h"
#include "apps/spreadsheet/gui/sheet/DataContent/DataContentView.h"
#include "apps/spreadsheet/gui/sheet/SheetView.h"
#include "engines/spreadsheet/formula/LocaleText.h"
#include "engines/spreadsheet/workbook/iTblFilter.h"
#include "foundation/base/CsException.h"
#include "platform/controls/PfScrollView.h"
#include "platform/graphics/PgContext.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

class Quiet : public ORX::TB_Engine::iTblFilter::iTblFilterProgress
{
public:
    void Update(unsigned int) override {}
    void Warn(const ORX::zvstring&) override {}
};

double now()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void report(const char* name, std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    std::printf("%s median ms\t%.3f\n", name, times[times.size() / 2]);
    std::printf("%s worst ms\t%.3f\n", name, times.back());
    std::printf("%s median / 16.7 ms frame\t%.3f\n", name, times[times.size() / 2] / 16.7);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: zv_bench_grid WORKBOOK [PASSES]\n");
        return 2;
    }
    const int passes = argc > 2 ? std::max(1, std::atoi(argv[2])) : 50;
    ORX::TB_Engine::SetDefaultLocale("en_US");
    ORX::TB_Engine::SetDefaultTimeZone("Etc/UTC");
    ORX::TB_App::TabulorDocument document(argv[1]);
    Quiet quiet;
    try
    {
        document.LoadFile(quiet);
    }
    catch (const CsException& e)
    {
        std::fprintf(stderr, "%s: cannot load (error %d)\n", argv[1], e.m_code);
        return 2;
    }
    ORX::TB_App::TabulorController controller;
    controller.SetDocument(&document);
    const double z = 0.85;
    pf::Ref<SheetView> view = pf::make<SheetView>(&controller);
    view->setFrame(pg::Rect{0, 0, 800, 600});
    view->CalcPixelsRatios();
    view->CalcGrid();
    view->setUpContent();
    DataContentTile& tile = *view->dataContentView()->contentTile();
    std::unique_ptr<pg::Context> c = pg::Context::createBitmap(800, 600);
    c->translateCTM(0, 600);
    c->scaleCTM(1, -1);
    pg::pushContext(c.get());
    const int startRow = 30000;
    auto scroll = [&](int row) {
        view->contentScrollView()->setContentOffset(pg::Point{0, view->RowPos(row) * z});
        view->relocateContent(false);
    };

    std::vector<double> full, step;
    uint64_t fullRecords = 0, stepRecords = 0;
    scroll(startRow);
    for (int i = 0; i < passes; ++i)
    {
        view->invalidateCache();
        const uint64_t asked = tile.requestCount();
        const double t = now();
        tile.drawRect(tile.bounds());
        full.push_back(now() - t);
        fullRecords = tile.requestCount() - asked;
    }
    for (int i = 0; i < passes; ++i)
    {
        const uint64_t asked = tile.requestCount();
        const double t = now();
        scroll(startRow + 1 + i);
        tile.drawRect(tile.bounds());
        step.push_back(now() - t);
        stepRecords = tile.requestCount() - asked;
    }
    pg::popContext();
    report("full pass", full);
    report("one-row scroll", step);
    std::printf("records per full pass\t%llu\n", static_cast<unsigned long long>(fullRecords));
    std::printf("records per one-row scroll\t%llu\n", static_cast<unsigned long long>(stepRecords));
    controller.Reset();
    return 0;
}
