#include "apps/spreadsheet/gui/sheet/DataContent/SheetDrawings.h"

#include "apps/kit/drawing/FontCreator.h"
#include "apps/kit/drawing/TbAdditions.h"
#include "apps/spreadsheet/gui/sheet/BaseSheetView.h"
#include "apps/spreadsheet/gui/sheet/DataContent/ChartDrawing.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/TCell.h"
#include "formats/metafile/driver/MfRender.h"
#include "formats/metafile/driver/MfiPhoneGdiDeviceDriver.h"
#include "foundation/base/CsException.h"
#include "openxml/xlsx/XlsxShapePreset.h"
#include "platform/graphics/PgContext.h"
#include "platform/graphics/PgImage.h"
#include "platform/ui/PfTextDrawing.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>
#include <vector>

using ORX::TB_Engine::CWorkbook;
using ORX::TB_Engine::ISpreadSheet;
using ORX::TB_Engine::SheetFeatures;
using ORX::TB_Engine::TCell;
using ORX::TB_Engine::TCellData;
using Chart = SheetFeatures::Chart;

namespace {

const double kTurnPi = 3.14159265358979323846;
// An outline's width comes in EMUs (914,400 an inch); sheet pixels are 160
// an inch.
const double kEmusPerPixel = 914400.0 / 160.0;
// A metafile is played at twice its box, enough for the largest zoom.
const double kMetafileScale = 2;
const double kMaxMetafileSide = 2048;

// The edge of a line plus an offset into it in parts of `unit`.
double edgeOf(const BaseSheetView& view, bool rows, int line, int offset, int unit)
{
    line = std::max(0, std::min(line, rows ? BaseSheetView::kMaxRow : BaseSheetView::kMaxCol));
    offset = std::max(0, std::min(offset, unit));
    const double a = rows ? view.RowPos(line) : view.ColPos(line);
    const double b = rows ? view.RowPos(line + 1) : view.ColPos(line + 1);
    return a + (b - a) * offset / unit;
}

pg::Rgba rgbColour(uint32_t rgb)
{
    return pg::Rgba{((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, 1};
}

bool meets(const pg::Rect& a, const pg::Rect& b)
{
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// The shape's outline in the box centred on the origin (w x h).
void addGeometry(pg::Context& c, const std::string& geometry, double w, double h)
{
    const double l = -w / 2, t = -h / 2, r = w / 2, b = h / 2;
    c.beginPath();
    if (geometry == "ellipse")
        c.addEllipseInRect(pg::Rect{l, t, w, h});
    else if (geometry == "line")
    {
        c.moveTo(l, t);
        c.lineTo(r, b);
    }
    else if (geometry == "roundRect")
    {
        // The corners' radius: a sixth of the shorter side, the preset's
        // own.
        const double k = std::min(w, h) / 6;
        c.moveTo(l + k, t);
        c.addArcToPoint(r, t, r, b, k);
        c.addArcToPoint(r, b, l, b, k);
        c.addArcToPoint(l, b, l, t, k);
        c.addArcToPoint(l, t, r, t, k);
        c.closePath();
    }
    else if (geometry == "diamond")
    {
        c.moveTo(0, t);
        c.lineTo(r, 0);
        c.lineTo(0, b);
        c.lineTo(l, 0);
        c.closePath();
    }
    else if (geometry == "triangle")
    {
        c.moveTo(0, t);
        c.lineTo(r, b);
        c.lineTo(l, b);
        c.closePath();
    }
    else if (geometry == "rtTriangle")
    {
        c.moveTo(l, t);
        c.lineTo(r, b);
        c.lineTo(l, b);
        c.closePath();
    }
    else
        c.addRect(pg::Rect{l, t, w, h});
}

// Data the file cached no points of (LibreOffice writes none into an
// .xls): the values of its cells, numbers and texts, point by point along
// its areas; at most as many points as a chart draws.
void fillFromCells(const CWorkbook& book, Chart::Data& d)
{
    const int kMostPoints = 4096;
    if (!d.numbers.empty() || !d.texts.empty())
        return;
    int point = 0;
    for (const Chart::Area& a : d.areas)
    {
        const ISpreadSheet* sheet = a.sheet >= 0 && a.sheet < book.SheetCount() ? book.Sheet(a.sheet) : nullptr;
        if (!sheet)
            continue;
        const int top = std::max(0, a.firstRow), bottom = std::min(a.lastRow, int(BaseSheetView::kMaxRow));
        const int left = std::max(0, a.firstColumn), right = std::min(a.lastColumn, int(BaseSheetView::kMaxCol));
        for (int r = top; r <= bottom && point < kMostPoints; ++r)
            for (int c = left; c <= right && point < kMostPoints; ++c, ++point)
            {
                TCell cell(r, c);
                if (!sheet->GetCellCopy(cell))
                    continue;
                if (cell.value.type == TCellData::ENumber)
                    d.numbers.emplace_back(point, cell.value.GetNumber());
                else if (cell.value.type == TCellData::EString)
                    try
                    {
                        if (const CsString* text = book.StringTable().GetL(cell.value.GetStringIndex()))
                            d.texts.emplace_back(point, *text);
                    }
                    catch (const CsException&)
                    {
                        // A string index past the table: no text.
                    }
            }
    }
}

// The outline of a shape of another preset (an arrow, a star, a rounded
// rectangle with its corners as adjusted ...) by the preset's definition, in
// the box w by h; none where no preset draws it.
std::vector<ORX::XlsXFilter::ShapeOutlinePath> outlineOf(const SheetFeatures::Shape& s, double w, double h, double zoom)
{
    std::vector<ORX::XlsXFilter::ShapeOutlinePath> paths;
    if (s.geometry == "rect" || s.geometry == "ellipse" || s.geometry == "line" || s.textBox)
        return paths;
    ORX::XlsXFilter::ShapePreset preset;
    const auto emus = [zoom](double side) { return static_cast<int64_t>(side / zoom * kEmusPerPixel); };
    if (ORX::XlsXFilter::ShapePresetOf(s, emus(w), emus(h), preset))
        ORX::XlsXFilter::ShapeOutline(preset, w, h, paths);
    return paths;
}

// A path of an outline in the box centred on the origin (w x h).
void addOutline(pg::Context& c, const ORX::XlsXFilter::ShapeOutlinePath& path, double w, double h)
{
    const double l = -w / 2, t = -h / 2;
    const std::vector<double>& p = path.points;
    size_t at = 0;
    c.beginPath();
    for (const char command : path.commands)
    {
        if ((command == 'M' || command == 'L') && at + 1 < p.size())
        {
            if (command == 'M')
                c.moveTo(l + p[at], t + p[at + 1]);
            else
                c.lineTo(l + p[at], t + p[at + 1]);
            at += 2;
        }
        else if (command == 'C' && at + 5 < p.size())
        {
            c.curveTo(l + p[at], t + p[at + 1], l + p[at + 2], t + p[at + 3], l + p[at + 4], t + p[at + 5]);
            at += 6;
        }
        else if (command == 'Z')
            c.closePath();
    }
}

} // namespace

pg::Rect SheetDrawings::AnchorRect(const BaseSheetView& view, const SheetFeatures::Anchor& a, const pg::Rect& r)
{
    const double x0 = edgeOf(view, false, a.firstColumn, a.firstColumnOffset, 1024);
    const double y0 = edgeOf(view, true, a.firstRow, a.firstRowOffset, 256);
    const double x1 = edgeOf(view, false, a.lastColumn, a.lastColumnOffset, 1024);
    const double y1 = edgeOf(view, true, a.lastRow, a.lastRowOffset, 256);
    return pg::Rect{x0 - r.x, y0 - r.y, std::max(0.0, x1 - x0), std::max(0.0, y1 - y0)};
}

void SheetDrawings::draw(pg::Context& c, const BaseSheetView& view, const ISpreadSheet& sheet, const pg::Rect& area)
{
    const SheetFeatures& f = sheet.Features();
    if (f.pictures.empty() && f.shapes.empty() && f.charts.empty())
        return;
    const pg::Rect shown{0, 0, area.w, area.h};
    auto report = [&](char kind, size_t index, const pg::Rect& box) {
        if (m_listener)
            m_listener(Drawn{kind, index, box});
    };
    c.save();
    pg::pushContext(&c);
    for (size_t i = 0; i < f.pictures.size(); ++i)
    {
        const pg::Rect box = AnchorRect(view, f.pictures[i], area);
        if (box.w > 0 && box.h > 0 && meets(box, shown))
        {
            drawPicture(c, f.pictures[i], box);
            report('p', i, box);
        }
    }
    for (size_t i = 0; i < f.shapes.size(); ++i)
    {
        const SheetFeatures::Shape& s = f.shapes[i];
        const pg::Rect box = AnchorRect(view, s, area);
        // A turned shape, and a thick outline, may reach past the box: the
        // circle round it with the outline's width.
        const double reach = std::hypot(box.w, box.h) / 2 + std::max(0, s.lineWidth) / kEmusPerPixel;
        const pg::Rect around{box.x + box.w / 2 - reach, box.y + box.h / 2 - reach, 2 * reach, 2 * reach};
        if ((box.w > 0 || box.h > 0) && meets(around, shown))
        {
            drawShape(c, view, s, box);
            report('s', i, box);
        }
    }
    for (size_t i = 0; i < f.charts.size(); ++i)
    {
        const pg::Rect box = AnchorRect(view, f.charts[i], area);
        if (box.w > 0 && box.h > 0 && meets(box, shown))
        {
            const Chart& chart = f.charts[i];
            bool uncached = false;
            for (const Chart::Group& g : chart.groups)
                for (const Chart::Series& s : g.series)
                    uncached = uncached || (s.values.numbers.empty() && !s.values.areas.empty()) ||
                               (s.categories.numbers.empty() && s.categories.texts.empty() &&
                                !s.categories.areas.empty()) ||
                               (s.text.m_ulCount == 0 && s.name.texts.empty() && !s.name.areas.empty());
            if (uncached)
            {
                Chart filled = chart;
                for (Chart::Group& g : filled.groups)
                    for (Chart::Series& s : g.series)
                    {
                        fillFromCells(sheet.Workbook(), s.values);
                        fillFromCells(sheet.Workbook(), s.categories);
                        fillFromCells(sheet.Workbook(), s.name);
                    }
                DrawSheetChart(c, filled, box, textFont(view, 1), view.zoomRate());
            }
            else
                DrawSheetChart(c, chart, box, textFont(view, 1), view.zoomRate());
            report('c', i, box);
        }
    }
    pg::popContext();
    c.restore();
}

pf::Font SheetDrawings::textFont(const BaseSheetView& view, double scale)
{
    const float size = static_cast<float>(view.TwipsToPixels(view.defaultFontTwips) * scale);
    if (m_font.isNull() || m_fontName != view.defaultFontName || m_font.pointSize() != size)
    {
        m_font = FontCreator::Create(view.defaultFontName, size, false, false);
        m_fontName = view.defaultFontName;
    }
    return m_font;
}

pg::ImageRef SheetDrawings::picture(const SheetFeatures::Picture& p, double w, double h)
{
    if (!p.bytes || p.bytes->empty())
        return nullptr;
    for (auto it = m_cache.begin(); it != m_cache.end();)
    {
        std::shared_ptr<const std::vector<unsigned char>> held = it->bytes.lock();
        if (!held)
        {
            // The workbook let go of these bytes.
            it = m_cache.erase(it);
            continue;
        }
        if (held == p.bytes)
            return it->image;
        ++it;
    }
    ++m_decodes;
    pg::ImageRef image;
    const std::vector<unsigned char>& bytes = *p.bytes;
    try
    {
        uint32_t ownWidth = 0, ownHeight = 0;
        if ((p.kind == "emf" || p.kind == "wmf" || p.kind == "pict") &&
            MfRender::pictureSize(bytes.data(), bytes.size(), ownWidth, ownHeight) && ownWidth > 0 && ownHeight > 0)
        {
            // Played in its own proportions (the player keeps them), at
            // twice the box, then stretched over the box as drawn.
            double scale = std::max(w * kMetafileScale / ownWidth, h * kMetafileScale / ownHeight);
            scale = std::min(scale, kMaxMetafileSide / std::max(ownWidth, ownHeight));
            const auto side = [scale](uint32_t own) {
                return static_cast<uint32_t>(std::max(1.0, std::ceil(own * scale)));
            };
            MfRender::Result played =
                MfRender::renderMetafile(bytes.data(), bytes.size(), side(ownWidth), side(ownHeight));
            if (played.driver && played.driver->GetContext())
                image = played.driver->GetContext()->snapshot();
        }
        else
            image = pg::Image::fromData(bytes.data(), bytes.size());
    }
    catch (const CsException&)
    {
        // Not a picture of its kind: nothing is drawn for it.
    }
    catch (const std::bad_alloc&)
    {
    }
    m_cache.push_back(Entry{p.bytes, image});
    return image;
}

void SheetDrawings::drawPicture(pg::Context& c, const SheetFeatures::Picture& p, const pg::Rect& box)
{
    const pg::ImageRef image = picture(p, box.w, box.h);
    if (!image)
        return;
    // The part left after cropping fills the box: the whole picture is
    // drawn larger (or, for space added, smaller) and clipped to it.
    const double l = p.cropLeft / 65536.0, t = p.cropTop / 65536.0;
    const double fw = 1 - l - p.cropRight / 65536.0, fh = 1 - t - p.cropBottom / 65536.0;
    if (!(fw > 1e-3) || !(fh > 1e-3) || !(fw < 1e3) || !(fh < 1e3))
        return;
    const pg::Rect whole{box.x - l / fw * box.w, box.y - t / fh * box.h, box.w / fw, box.h / fh};
    c.save();
    c.clipToRect(box);
    // Pictures are drawn upright in the unflipped space: turned back for
    // this y-down one.
    c.translateCTM(whole.x, whole.y + whole.h);
    c.scaleCTM(1, -1);
    c.drawImage(pg::Rect{0, 0, whole.w, whole.h}, image.get());
    c.restore();
}

void SheetDrawings::drawShape(pg::Context& c, const BaseSheetView& view, const SheetFeatures::Shape& s,
                              const pg::Rect& box)
{
    const double z = view.zoomRate();
    if (!(z > 0))
        return;
    // A shape turned nearer a quarter than a half is anchored by its box
    // turned: its own box has the sides swapped about the same centre.
    double w = box.w, h = box.h;
    const int degrees = ((s.rotation / 60000) % 360 + 360) % 360;
    if (degrees % 180 >= 45 && degrees % 180 < 135)
        std::swap(w, h);
    c.save();
    c.translateCTM(box.x + box.w / 2, box.y + box.h / 2);
    if (s.rotation % 21600000 != 0)
    {
        // Clockwise on the screen, where y points down.
        const double a = s.rotation / 60000.0 * kTurnPi / 180;
        c.concatCTM(pg::Affine{std::cos(a), std::sin(a), -std::sin(a), std::cos(a), 0, 0});
    }
    c.save();
    c.scaleCTM(s.flipHorizontal ? -1 : 1, s.flipVertical ? -1 : 1);
    const bool line = s.geometry == "line";
    const std::vector<ORX::XlsXFilter::ShapeOutlinePath> outline = outlineOf(s, w, h, z);
    // A shape no preset draws alike draws nothing rather than another shape.
    const bool plain = s.geometry == "rect" || s.geometry == "ellipse" || line || s.textBox;
    if ((plain || !outline.empty()) && s.filled && !line)
    {
        c.setFillColor(rgbColour(s.fillColour));
        if (plain)
        {
            addGeometry(c, s.geometry, w, h);
            c.fillPath();
        }
        for (const auto& path : outline)
            if (path.filled)
            {
                addOutline(c, path, w, h);
                c.fillPath();
            }
    }
    if ((plain || !outline.empty()) && (s.outlined || line))
    {
        c.setStrokeColor(rgbColour(s.lineColour));
        // At least one device pixel wide.
        c.setLineWidth(std::max(std::max(0, s.lineWidth) / kEmusPerPixel, 1 / z));
        c.setLineJoin(pg::LineJoin::Miter);
        if (plain)
        {
            addGeometry(c, s.geometry, w, h);
            c.strokePath();
        }
        for (const auto& path : outline)
            if (path.stroked)
            {
                addOutline(c, path, w, h);
                c.strokePath();
            }
    }
    c.restore();
    const std::u16string text = tb_additions::stringWithCsString(s.text);
    if (!text.empty() && !line)
    {
        // The text turns with the shape but is not mirrored; it stands inside
        // the shape's own box less its margins, wrapped by words unless the
        // shape keeps its lines whole.
        const pf::Font font = textFont(view, 1);
        const auto margin = [&s](int side) {
            return std::max(0.0, std::min(double(s.textMargins[side]), 20116800.0)) / kEmusPerPixel;
        };
        const double left = margin(0), down = margin(1), right = margin(2), up = margin(3);
        const double iw = std::max(1.0, w - left - right), ih = h - down - up;
        const pf::LineBreakMode mode = s.textWraps ? pf::LineBreakMode::WordWrap : pf::LineBreakMode::Clip;
        const double lineWidth = s.textWraps ? iw : INFINITY;
        const pf::Size size = pf::TextDrawing::measure(text, font, lineWidth, mode);
        double top = -h / 2 + down;
        if (s.textDown == 1)
            top += (ih - size.h) / 2;
        else if (s.textDown == 2)
            top += ih - size.h;
        const pf::TextAlignment align = s.textAcross == 1   ? pf::TextAlignment::Center
                                        : s.textAcross == 2 ? pf::TextAlignment::Right
                                                            : pf::TextAlignment::Left;
        // Lines kept whole: a box as wide as the widest, placed in the
        // shape's by the alignment.
        double x = -w / 2 + left, width = iw;
        if (!s.textWraps)
        {
            width = size.w + 1;
            x += s.textAcross == 1 ? (iw - width) / 2 : s.textAcross == 2 ? iw - width : 0;
        }
        pf::TextDrawing::draw(c, text, pg::Rect{x, top, width, std::max(size.h, font.lineHeight())}, font,
                              pf::Color{0, 0, 0, 1}, mode, align);
    }
    c.restore();
}
