// zelvane sheet-render FILE OUT.png [--password P] [--sheet N] [--at CELL]
// [--offset X,Y] [--size WxH] [--zoom Z] [--text] [--headings]
// [--select RANGE] [--copy RANGE]: opens FILE as the spreadsheet editor does
// and draws its cell area as the grid's cell view draws it: W x H points
// (default 800 x 600) from the top-left cell CELL (default A1), or scrolled
// to the offset X,Y in points (held on the sheet: the far edges of column
// 256 and row 65,536 end the area), at zoom Z (0.425 to 1.7, default 0.85),
// one pixel a point. --select and --copy mark a range (A1
// or A1:C3) as selected or copied, drawn by the selection overlay; with
// --headings the whole sheet view is drawn as the screen shows it: corner,
// row and column headings, cells, overlay and selection handles. With --text it
// prints one line per drawn cell rectangle ("rect A1 X Y W H") and per
// drawn text ("text B2 in C2 "..." X Y W H left|centre|right") and per
// drawn picture, shape or chart ("picture 0 X Y W H", by its place among the
// sheet's objects of its kind), in sheet pixels relative to the drawn area.
// The password is never printed.
#include "apps/spreadsheet/core/TabulorController.h"
#include "apps/spreadsheet/core/TabulorDocument.h"
#include "apps/spreadsheet/core/TabulorModel.h"
#include "apps/spreadsheet/core/TabulorViewerRes.h"
#include "apps/spreadsheet/gui/sheet/DataContent/DataContentSel.h"
#include "apps/spreadsheet/gui/sheet/DataContent/DataContentTile.h"
#include "apps/spreadsheet/gui/sheet/DataContent/SheetDrawings.h"
#include "apps/spreadsheet/gui/sheet/DataContent/DataContentView.h"
#include "apps/spreadsheet/gui/sheet/GridColors.h"
#include "apps/spreadsheet/gui/sheet/SheetView.h"
#include "engines/spreadsheet/formula/LocaleText.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "foundation/engine/SaveBeside.h"
#include "platform/controls/PfScrollView.h"
#include "platform/graphics/PgContext.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"
#include "tools/zelvane/JsonText.h"
#include "tools/zelvane/SheetCellText.h"
#include "tools/zelvane/SheetWorkbookOpen.h"
#include "tools/zelvane/Verb.h"
#include "tools/zelvane/VerbPassword.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

using namespace ORX::TB_Engine;
using ORX::TB_App::TabulorController;
using ORX::TB_App::TabulorDocument;

std::string number(double v)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", v);
    return buffer;
}

std::string box(const pg::Rect& r)
{
    return number(r.x) + " " + number(r.y) + " " + number(r.w) + " " + number(r.h);
}

// "B2" or "B2:D5", in either order.
bool parseRange(const std::string& text, TCellRange& range)
{
    const size_t colon = text.find(':');
    int r0 = 0, c0 = 0, r1 = 0, c1 = 0;
    if (!zelvane::parseCellName(text.substr(0, colon), r0, c0))
        return false;
    if (colon == std::string::npos)
    {
        r1 = r0;
        c1 = c0;
    }
    else if (!zelvane::parseCellName(text.substr(colon + 1), r1, c1))
        return false;
    for (int r : {r0, r1})
        if (r < 0 || r > 65535)
            return false;
    for (int c : {c0, c1})
        if (c < 0 || c > 255)
            return false;
    range = TCellRange(TCellRef(r0, c0), TCellRef(r1, c1));
    return true;
}

bool parseSize(const std::string& text, int& w, int& h)
{
    const size_t x = text.find('x');
    if (x == std::string::npos || x == 0 || x + 1 >= text.size())
        return false;
    char* end = nullptr;
    const long a = std::strtol(text.c_str(), &end, 10);
    if (end != text.c_str() + x)
        return false;
    const long b = std::strtol(text.c_str() + x + 1, &end, 10);
    if (*end || a < 1 || a > 8192 || b < 1 || b > 8192)
        return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

// "X,Y": two numbers of points, each 0 to 10^7.
bool parseOffset(const std::string& text, double& x, double& y)
{
    const size_t comma = text.find(',');
    if (comma == std::string::npos || comma == 0 || comma + 1 >= text.size())
        return false;
    char* end = nullptr;
    const std::string first = text.substr(0, comma);
    x = std::strtod(first.c_str(), &end);
    if (*end || !(x >= 0 && x <= 1e7))
        return false;
    y = std::strtod(text.c_str() + comma + 1, &end);
    return !*end && y >= 0 && y <= 1e7;
}

int runSheetRender(const std::vector<std::string>& args)
{
    static const char usage[] = "usage: zelvane sheet-render FILE OUT.png [--password P] [--sheet N] [--at CELL] "
                                "[--offset X,Y] [--size WxH] [--zoom Z] [--text] [--headings] [--select RANGE] "
                                "[--copy RANGE]";
    zelvane::VerbPassword password;
    std::string path, out, sheetText, atText, sizeText, zoomText, selectText, copyText, offsetText;
    bool haveSheet = false, haveAt = false, haveSize = false, haveZoom = false, listing = false, haveOffset = false;
    bool haveSelect = false, haveCopy = false, headings = false;
    for (size_t i = 0; i < args.size(); ++i)
    {
        const zelvane::VerbPassword::Take take = password.take(args, i);
        if (take == zelvane::VerbPassword::kUsageError)
            return zelvane::fail(usage);
        if (take == zelvane::VerbPassword::kTaken)
            continue;
        const std::string& a = args[i];
        auto value = [&](bool& have, std::string& to) {
            if (have || i + 1 >= args.size())
                return false;
            have = true;
            to = args[++i];
            return true;
        };
        bool ok = true;
        if (a == "--sheet")
            ok = value(haveSheet, sheetText);
        else if (a == "--at")
            ok = value(haveAt, atText);
        else if (a == "--size")
            ok = value(haveSize, sizeText);
        else if (a == "--offset")
            ok = value(haveOffset, offsetText);
        else if (a == "--zoom")
            ok = value(haveZoom, zoomText);
        else if (a == "--text" && !listing)
            listing = true;
        else if (a == "--headings" && !headings)
            headings = true;
        else if (a == "--select")
            ok = value(haveSelect, selectText);
        else if (a == "--copy")
            ok = value(haveCopy, copyText);
        else if (a.size() > 1 && a[0] == '-')
            ok = false;
        else if (path.empty())
            path = a;
        else if (out.empty())
            out = a;
        else
            ok = false;
        if (!ok)
            return zelvane::fail(usage);
    }
    if (path.empty() || out.empty())
        return zelvane::fail(usage);
    if (password.given() && !password.convert())
        return zelvane::fail(zelvane::VerbPassword::kNotUtf8);
    int width = 800, height = 600;
    if (haveSize && !parseSize(sizeText, width, height))
        return zelvane::fail(sizeText + ": bad size (WxH, each 1 to 8192)");
    float zoom = 0.85f;
    if (haveZoom)
    {
        char* end = nullptr;
        const double z = std::strtod(zoomText.c_str(), &end);
        if (zoomText.empty() || *end || !(z >= 0.425 && z <= 1.7))
            return zelvane::fail(zoomText + ": bad zoom (0.425 to 1.7)");
        zoom = static_cast<float>(z);
    }
    if (haveAt && haveOffset)
        return zelvane::fail("--at and --offset: give one of them");
    double offsetX = 0, offsetY = 0;
    if (haveOffset && !parseOffset(offsetText, offsetX, offsetY))
        return zelvane::fail(offsetText + ": bad offset (X,Y in points, each 0 to 10000000)");
    int atRow = 0, atCol = 0;
    if (haveAt && (!zelvane::parseCellName(atText, atRow, atCol) || atRow > 65535 || atCol > 255))
        return zelvane::fail(atText + ": bad cell");
    TCellRange selected, copied;
    if (haveSelect && !parseRange(selectText, selected))
        return zelvane::fail(selectText + ": bad range");
    if (haveCopy && !parseRange(copyText, copied))
        return zelvane::fail(copyText + ": bad range");
    int sheetIndex = -1;
    if (haveSheet && !zelvane::parseSheetNumber(sheetText, sheetIndex))
        return zelvane::kExitFailure;

    std::unique_ptr<TabulorDocument> document;
    if (const int status = zelvane::openSheetWorkbook(path, &password, document))
        return status;
    CWorkbook& workbook = *document->GetWorkbook();
    if (sheetIndex >= workbook.SheetCount())
        return zelvane::fail(sheetText + ": no such sheet (the workbook has " + std::to_string(workbook.SheetCount()) +
                             ")");

    TabulorController controller;
    controller.SetDocument(document.get());
    if (sheetIndex >= 0)
        controller.Model()->SetActiveSheet(sheetIndex);
    if (!controller.Model()->ActiveSheet() ||
        controller.Model()->ActiveSheet()->GetSheetType() != ISpreadSheet::EWorksheet)
    {
        controller.Reset();
        return zelvane::fail((haveSheet ? sheetText : std::string("0")) + ": not a worksheet");
    }

    std::string printed;
    bool drawn = false;
    ORX::SaveFailure failure;
    {
        if (haveSelect)
        {
            controller.SetActiveCell(selected.topLeft, false);
            controller.SetSelectedRange(selected);
        }
        if (haveCopy)
            controller.Model()->SetCopyRange(copied);
        pf::Ref<SheetView> view = pf::make<SheetView>(&controller);
        view->setFrame(pg::Rect{0, 0, static_cast<double>(width), static_cast<double>(height)});
        if (headings)
        {
            // The screen's tree, zoomed as a pinch ends and scrolled there.
            view->doInit();
            if (zoom != 0.85f)
            {
                view->scrollViewDidEndZoomingWithViewAtScale(*view->transparentScrollView(), view->zoomingView(),
                                                             zoom / 0.85);
                view->afterZoomTimerFired();
            }
            // The sheet view holds an offset on the sheet itself.
            view->setContentOffset(haveOffset ? pg::Point{offsetX, offsetY}
                                              : pg::Point{view->ColPos(atCol) * double(view->zoomRate()),
                                                          view->RowPos(atRow) * double(view->zoomRate())});
            // Handles that have no place here (off the view, whole rows or
            // columns) shrink away over 0.2 s: the picture shows them gone.
            view->dataContentView()->selectionOverlay()->positionMarkers();
            pf::RunLoop::main().runUntil(pf::Clock::current().now() + 0.3);
        }
        else
        {
            view->setZoomRate(zoom);
            view->setZoomRateFloat(zoom);
            view->CalcPixelsRatios();
            view->CalcGrid();
            view->setUpContent();
            pg::Point offset{view->ColPos(atCol) * static_cast<double>(zoom),
                             view->RowPos(atRow) * static_cast<double>(zoom)};
            if (haveOffset)
            {
                // As far as scrolling goes: the sheet's far edges on the area's.
                const double maxX =
                    std::max(0.0, std::trunc(view->ColPos(BaseSheetView::kMaxCol + 1) * double(zoom)) - width);
                const double maxY =
                    std::max(0.0, std::trunc(view->RowPos(BaseSheetView::kMaxRow + 1) * double(zoom)) - height);
                offset = pg::Point{std::min(std::trunc(offsetX), maxX), std::min(std::trunc(offsetY), maxY)};
            }
            view->contentScrollView()->setContentOffset(offset);
            view->relocateContent(true);
        }
        DataContentTile* tile = view->dataContentView()->contentTile();
        if (listing)
            tile->setDrawListener([&printed](const DataContentTile::DrawnItem& item) {
                if (!item.isText)
                {
                    printed += "rect " + zelvane::cellName(item.row, item.col) + " " + box(item.rect) + "\n";
                    return;
                }
                printed += "text " + zelvane::cellName(item.sourceRow, item.sourceCol) + " in " +
                           zelvane::cellName(item.row, item.col) + " " + zelvane::jsonQuoted(*item.text) + " " +
                           box(item.rect) + " " +
                           (item.alignment == 1 ? "centre" : item.alignment == 2 ? "right" : "left") + "\n";
            });
        if (listing)
            tile->drawings().setListener([&printed](const SheetDrawings::Drawn& d) {
                printed += std::string(d.kind == 'p' ? "picture " : d.kind == 's' ? "shape " : "chart ") +
                           std::to_string(d.index) + " " + box(d.box) + "\n";
            });
        std::unique_ptr<pg::Context> context = pg::Context::createBitmap(width, height);
        if (context)
        {
            // The views' drawing space: y pointing down from the top left.
            context->translateCTM(0, height);
            context->scaleCTM(1, -1);
            if (const pf::Color* c = view->GetColor(GridColors::kViewBackground))
                context->setFillColor(c->rgba());
            context->fillRect(pg::Rect{0, 0, static_cast<double>(width), static_cast<double>(height)});
            if (headings)
                view->layer().renderInContext(*context);
            else
            {
                pg::pushContext(context.get());
                tile->drawRect(tile->bounds());
                if (haveSelect || haveCopy)
                {
                    DataContentSel* overlay = view->dataContentView()->selectionOverlay();
                    overlay->drawRect(overlay->bounds());
                }
                pg::popContext();
            }
            drawn = context->savePng(out, &failure);
        }
        tile->setDrawListener(nullptr);
        tile->drawings().setListener(nullptr);
        view->removeFromSuperview();
    }
    controller.Reset();
    if (!drawn)
        return failure ? zelvane::failWrite(out, failure) : zelvane::fail(out + ": cannot write");
    std::fwrite(printed.data(), 1, printed.size(), stdout);
    if (!zelvane::outputWritten())
        return zelvane::kExitFailure;
    return 0;
}

zelvane::VerbRegistrar registerSheetRender(
    {"sheet-render",
     "FILE OUT.png [--password P] [--sheet N] [--at CELL] [--offset X,Y] [--size WxH] [--zoom Z] [--text] "
     "[--headings] "
     "[--select RANGE] [--copy RANGE]",
     "draw a worksheet's cells as the spreadsheet grid draws them into a PNG", runSheetRender});

} // namespace
