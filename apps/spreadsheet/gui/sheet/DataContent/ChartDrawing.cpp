/*
 * Paints one chart into a box on a graphics context. The small helpers turn the sparse lists of
 * index and value into dense arrays, labels and colours. DrawSheetChart keeps one rectangle, plot,
 * and the title, the legend and the axis labels each cut their share from it in turn, so the order
 * of these steps decides where the rest lands. A round first group then goes to drawPie and ends
 * the drawing. Otherwise a first pass over the groups finds the extents that Scale rounds to axis
 * steps, and a second pass repeats the stacking to place the shapes on those scales.
 */
#include "apps/spreadsheet/gui/sheet/DataContent/ChartDrawing.h"

#include "apps/kit/drawing/TbAdditions.h"

#include "platform/graphics/PgContext.h"
#include "platform/ui/PfFont.h"
#include "platform/ui/PfTextDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using ORX::TB_Engine::SheetFeatures;
using Chart = SheetFeatures::Chart;

namespace {

// Points past this many are left out (a count is the file's word).
const double kChartPi = 3.14159265358979323846;
// Bounds the arrays sized from a point count: indexes 0 to 4095 count, so one stray index of a
// billion cannot ask for a huge allocation.
const int kMaxPoints = 4096;
// In the context's units, so unlike the hairlines this margin grows with the zoom.
const double kPad = 8;

// LibreOffice's default colours of series and points.
const uint32_t kPalette[] = {0x004586, 0xFF420E, 0xFFD320, 0x579D1C, 0x7E0021, 0x83CAFF,
                             0x314004, 0xAECF00, 0x4B1F6F, 0xFF950E, 0xC5000B, 0x0084D1};

// Wraps round after the twelve entries, so index 12 has the colour of index 0. Each byte is scaled
// to 0..1: 0xFF420E becomes about 1, 0.26, 0.05.
pg::Rgba paletteColour(size_t i)
{
    const uint32_t rgb = kPalette[i % (sizeof kPalette / sizeof kPalette[0])];
    return pg::Rgba{((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, 1};
}

// Widens byte by byte without decoding, so it is right for 7-bit text only, such as the formatted
// numbers and "Series 1" built here.
std::u16string ascii(const std::string& s)
{
    return std::u16string(s.begin(), s.end());
}

// The value of each point (NaN where the file cached none).
std::vector<double> pointsOf(const Chart::Data& d, int n)
{
    // NaN rather than 0 marks a missing point, because lines break at a gap but must pass through
    // a real zero. Infinite values stay missing too, and of two entries with one index the later
    // wins.
    std::vector<double> v(static_cast<size_t>(n), NAN);
    for (const auto& p : d.numbers)
        if (p.first >= 0 && p.first < n && std::isfinite(p.second))
            v[static_cast<size_t>(p.first)] = p.second;
    return v;
}

// One more than the highest accepted index, not the number of entries: indexes 0 and 5 give 6, and
// the points between them are gaps. Texts count as well as numbers; empty data gives 0.
int pointCount(const Chart::Data& d)
{
    int n = 0;
    for (const auto& p : d.numbers)
        if (p.first >= 0 && p.first < kMaxPoints)
            n = std::max(n, p.first + 1);
    for (const auto& p : d.texts)
        if (p.first >= 0 && p.first < kMaxPoints)
            n = std::max(n, p.first + 1);
    return n;
}

// Tries the series' own text, then its first cached text, then its first cached number, and last a
// made-up name from i, so the result is never empty in that last case: i = 0 gives "Series 1".
std::u16string seriesName(const Chart::Series& s, size_t i)
{
    std::u16string name = tb_additions::stringWithCsString(s.text);
    if (name.empty() && !s.name.texts.empty())
        name = tb_additions::stringWithCsString(s.name.texts.front().second);
    if (name.empty() && !s.name.numbers.empty())
    {
        char text[32];
        std::snprintf(text, sizeof text, "%g", s.name.numbers.front().second);
        name = ascii(text);
    }
    return name.empty() ? ascii("Series " + std::to_string(i + 1)) : name;
}

std::u16string numberText(double v)
{
    char text[32];
    // A value reached by adding steps can miss zero by a rounding error: -0.6 + 3 * 0.2 leaves
    // about 1e-16, which would be printed in full instead of as 0.
    std::snprintf(text, sizeof text, "%g", std::fabs(v) < 1e-12 ? 0.0 : v);
    return ascii(text);
}

// The label of each of n points: its text, else its number, else its
// place from 1.
std::vector<std::u16string> labelsOf(const Chart::Data& d, int n)
{
    // The three passes rely on their order, each later one overriding or filling in what the
    // earlier left. With n = 3 and a text at index 1 only, the labels are "1", that text and "3".
    std::vector<std::u16string> labels(static_cast<size_t>(n));
    for (const auto& t : d.numbers)
        if (t.first >= 0 && t.first < n && std::isfinite(t.second))
            labels[static_cast<size_t>(t.first)] = numberText(t.second);
    // Comes after the numbers so that a text replaces its point's number. A text that converts to
    // an empty string clears the label, which the next pass then fills with the position.
    for (const auto& t : d.texts)
        if (t.first >= 0 && t.first < n)
            labels[static_cast<size_t>(t.first)] = tb_additions::stringWithCsString(t.second);
    for (int i = 0; i < n; ++i)
        if (labels[static_cast<size_t>(i)].empty())
            labels[static_cast<size_t>(i)] = numberText(i + 1);
    return labels;
}

// A scale from lo to hi in about five round steps.
struct Scale
{
    // fit must have returned true before at is used on real data, as at divides by hi - lo.
    double lo = 0, hi = 1, step = 0.2;
    // False for values no scale of round steps spans (too large, or too
    // close together for their size): the plot is left out.
    bool fit(double a, double b)
    {
        // Written so that equal ends, reversed ends and NaN all take this branch. Data that is all
        // zero thus gets the axis 0 to 1.
        if (!(b > a))
            b = a + 1;
        // The exact fifth of the range, which is then rounded up to 1, 2, 5 or 10 times a power of
        // ten. From 0 to 87 it is 17.4, the power is 10, the step 20 and the axis 0 to 100.
        const double raw = (b - a) / 5;
        // The difference of two huge values can overflow to infinity, and a step below a billionth
        // of the values' size would be lost in their rounding.
        if (!std::isfinite(raw) || !(raw > std::max(std::fabs(a), std::fabs(b)) * 1e-9))
            return false;
        const double mag = std::pow(10, std::floor(std::log10(raw)));
        // Stays in force when even 5 * mag is too small: a raw step of 7 has mag 1 and gets the
        // step 10.
        step = mag * 10;
        for (double k : {1.0, 2.0, 5.0})
            if (k * mag >= raw)
            {
                step = k * mag;
                break;
            }
        // The small tolerance absorbs division errors: 0.6 / 0.2 comes out just under 3, and a
        // bare floor would start the axis at 0.4 instead of 0.6.
        lo = std::floor(a / step + 1e-9) * step;
        hi = std::ceil(b / step - 1e-9) * step;
        if (!(hi > lo))
            hi = lo + step;
        // The limit of 100 steps also bounds the labels and gridlines the caller makes from this
        // scale.
        return std::isfinite(lo) && std::isfinite(hi) && step > 0 && (hi - lo) / step < 100;
    }
    // Linear and not clamped. Passing the bottom edge as from and the top as to turns the axis
    // upwards: on a scale of 0 to 100, the value 25 between 300 and 100 lands at 250.
    double at(double v, double from, double to) const { return from + (v - lo) / (hi - lo) * (to - from); }
};

// Strokes with whatever colour and width the caller set last.
void line(pg::Context& c, double x0, double y0, double x1, double y1)
{
    c.beginPath();
    c.moveTo(x0, y0);
    c.lineTo(x1, y1);
    c.strokePath();
}

// x and y are the top left of a single line's box, not its baseline. The width is kept at 1 or
// more because callers subtract margins that can use up a narrow column.
void text(pg::Context& c, const std::u16string& s, const pf::Font& font, double x, double y, double w,
          pf::TextAlignment align)
{
    pf::TextDrawing::draw(c, s, pg::Rect{x, y, std::max(w, 1.0), font.lineHeight()}, font, pf::Color{0, 0, 0, 1},
                          pf::LineBreakMode::Clip, align, 1);
}

// These kinds have no axes, so the extent and plotting passes skip them.
bool roundKind(Chart::Kind k)
{
    return k == Chart::EPie || k == Chart::EDoughnut;
}

// Draws the first series only, each slice taking the share of the full turn that its value has in
// the total.
void drawPie(pg::Context& c, const Chart::Group& g, const pg::Rect& plot, double hair)
{
    if (g.series.empty())
        return;
    const Chart::Series& s = g.series.front();
    const std::vector<double> v = pointsOf(s.values, pointCount(s.values));
    // Negative and missing points add nothing here and get no slice below; NaN fails the
    // comparison. A total of 0 ends the drawing before it is used as a divisor.
    double total = 0;
    for (double x : v)
        if (x > 0)
            total += x;
    if (!(total > 0))
        return;
    const double r = std::min(plot.w, plot.h) / 2;
    const double cx = plot.x + plot.w / 2, cy = plot.y + plot.h / 2;
    // A doughnut's hole is held to 10 to 90 percent of the radius, so that a ring is left to see;
    // 0 makes the shapes below full wedges.
    const double hole = g.kind == Chart::EDoughnut ? r * std::max(10, std::min(g.holeSize, 90)) / 100.0 : 0;
    // From twelve o'clock, clockwise on the screen.
    double a = (g.firstAngle % 360 - 90) * kChartPi / 180;
    for (size_t i = 0; i < v.size(); ++i)
    {
        // The index still advances past a skipped point, so the later slices keep the colours that
        // the legend gives their points.
        if (!(v[i] > 0))
            continue;
        // With the values 1 and 3 and a first angle of 0, the first slice runs from -90 to 0
        // degrees, that is from twelve to three o'clock.
        const double b = a + v[i] / total * 2 * kChartPi;
        c.beginPath();
        c.moveTo(cx + hole * std::cos(a), cy + hole * std::sin(a));
        c.addArc(cx, cy, r, a, b, false);
        // The inner arc runs backwards from b to a, so the outline encloses just the ring segment.
        // Without a hole the path goes by the centre instead.
        if (hole > 0)
            c.addArc(cx, cy, hole, b, a, true);
        else
            c.lineTo(cx, cy);
        c.closePath();
        c.setFillColor(paletteColour(i));
        c.fillPath();
        // A white hairline along the slice's starting edge parts it from its neighbour.
        c.beginPath();
        c.moveTo(cx + hole * std::cos(a), cy + hole * std::sin(a));
        c.lineTo(cx + r * std::cos(a), cy + r * std::sin(a));
        c.setStrokeColor(pg::Rgba{1, 1, 1, 1});
        c.setLineWidth(hair);
        c.strokePath();
        a = b;
    }
}

} // namespace

void DrawSheetChart(pg::Context& c, const Chart& chart, const pg::Rect& box, const pf::Font& font, double zoom)
{
    // The negated comparisons refuse NaN as well as small sizes, and a positive zoom is needed for
    // the division below.
    if (!(zoom > 0) || !(box.w > 2) || !(box.h > 2))
        return;
    // At zoom 2 this is 0.5 units, one device pixel.
    const double hair = 1 / zoom;
    // Each way out from here on has to restore the context, or the clip would stay on for the
    // caller's later drawing.
    c.save();
    c.clipToRect(box);
    c.setFillColor(pg::Rgba{1, 1, 1, 1});
    c.fillRect(box);
    c.setStrokeColor(pg::Rgba{0.7, 0.7, 0.7, 1});
    c.setLineWidth(hair);
    // A stroke is centred on its path, so the half-line inset keeps the whole frame inside the
    // clip.
    c.strokeRect(pg::Rect{box.x + hair / 2, box.y + hair / 2, box.w - hair, box.h - hair});
    // The space still free. It can shrink to nothing or below as parts are cut from it, which is
    // why it is tested again before plotting.
    pg::Rect plot{box.x + kPad, box.y + kPad, box.w - 2 * kPad, box.h - 2 * kPad};
    // Without a usable font the title, legend and labels are left out and the plot takes their
    // room.
    const bool fonts = !font.isNull() && font.lineHeight() > 0;
    const double lh = fonts ? font.lineHeight() : 0;

    const std::u16string title = chart.hasTitle ? tb_additions::stringWithCsString(chart.title) : std::u16string();
    if (fonts && !title.empty())
    {
        const pf::Font big = font.withSize(font.pointSize() * 1.3);
        text(c, title, big, plot.x, plot.y, plot.w, pf::TextAlignment::Center);
        plot.y += big.lineHeight() + kPad / 2;
        // Moving the top down must be matched by the same cut in height, so that the bottom edge
        // stays in place.
        plot.h -= big.lineHeight() + kPad / 2;
    }

    const Chart::Group* first = chart.groups.empty() ? nullptr : &chart.groups.front();
    // The legend names the points of a pie (or of one series coloured by
    // point), else the series.
    std::vector<std::u16string> keys;
    const bool byPoint = first && !first->series.empty() &&
                         (roundKind(first->kind) || (first->varyColors && first->series.size() == 1));
    if (byPoint)
    {
        const Chart::Series& s = first->series.front();
        // Takes the longer of the two lists, so that a value without a category still gets a
        // label, and a category without a value too.
        keys = labelsOf(s.categories, std::max(pointCount(s.values), pointCount(s.categories)));
    }
    else
        for (const Chart::Group& g : chart.groups)
            for (const Chart::Series& s : g.series)
                keys.push_back(seriesName(s, keys.size()));
    if (fonts && chart.hasLegend && !keys.empty())
    {
        double widest = 0;
        for (const auto& k : keys)
            widest = std::max(widest, pf::TextDrawing::width(k, font));
        // Entries share one width: the swatch, a gap of 4 and the widest name, capped at 40
        // percent of the plot. With a line height of 16, a widest name of 50 and a plot 400 wide,
        // an entry is 62, and three of them across take 210.
        const double swatch = std::max(4.0, lh * 0.5);
        const double entry = swatch + 4 + std::min(widest, plot.w * 0.4);
        const bool across = chart.legendPosition == 't' || chart.legendPosition == 'b';
        const double w = across ? std::min(plot.w, keys.size() * (entry + kPad)) : entry;
        const double h = across ? lh : std::min(plot.h, keys.size() * lh);
        // Starts from the right edge, centred in height; the tests below move it for the other
        // positions.
        double x = plot.x + plot.w - w, y = plot.y + (plot.h - h) / 2;
        if (chart.legendPosition == 'l')
            x = plot.x;
        else if (across)
            x = plot.x + (plot.w - w) / 2;
        // For 'c' only y changes, so the list ends up in the top right corner.
        if (chart.legendPosition == 't')
            y = plot.y;
        else if (chart.legendPosition == 'b')
            y = plot.y + plot.h - h;
        else if (chart.legendPosition == 'c')
            y = plot.y;
        for (size_t i = 0; i < keys.size(); ++i)
        {
            const double ex = across ? x + i * (entry + kPad) : x, ey = across ? y : y + i * lh;
            // The first entry that does not fit ends the legend; there is no second row or column.
            // The half unit allows for rounding in the sums.
            if (ey + lh > plot.y + plot.h + 0.5 || ex + swatch > plot.x + plot.w + 0.5)
                break;
            c.setFillColor(paletteColour(i));
            c.fillRect(pg::Rect{ex, ey + (lh - swatch) / 2, swatch, swatch});
            text(c, keys[i], font, ex + swatch + 4, ey, entry - swatch - 4, pf::TextAlignment::Left);
        }
        // The room is taken even when entries were left out. At the top or left the plot's origin
        // has to move as well; at the other places the smaller size is enough.
        if (across)
        {
            plot.h -= h + kPad;
            if (chart.legendPosition == 't')
                plot.y += h + kPad;
        }
        else
        {
            plot.w -= w + kPad;
            if (chart.legendPosition == 'l')
                plot.x += w + kPad;
        }
    }
    // The frame, title and legend painted so far stay visible when no room or no group is left for
    // a plot.
    if (!(plot.w > 4) || !(plot.h > 4) || !first)
    {
        c.restore();
        return;
    }
    // Once the first group is round, the groups after it are not drawn.
    if (roundKind(first->kind))
    {
        drawPie(c, *first, plot, hair);
        c.restore();
        return;
    }

    // The axes' extent: every group but the round ones over one value
    // scale; scatters take their categories' numbers as the horizontal one.
    int n = 0;
    // Starting at 0 keeps zero on the value axis, where bars and areas have their base: values
    // from 40 to 60 give the extent 0 to 60. xlo and xhi mean nothing until anyX is set.
    double lo = 0, hi = 0, xlo = 0, xhi = 0;
    bool scatter = false, horizontal = false, anyX = false;
    for (const Chart::Group& g : chart.groups)
    {
        if (roundKind(g.kind))
            continue;
        horizontal = horizontal || (g.kind == Chart::EBar && g.horizontal);
        int gn = 0;
        for (const Chart::Series& s : g.series)
            gn = std::max(gn, pointCount(s.values));
        // n is the number of slots shared by the groups, while gn covers this group alone.
        n = std::max(n, gn);
        // Positive and negative values pile up separately, away from zero on both sides: 3, -2 and
        // 4 at one point reach up to 7 and down to -2.
        std::vector<double> up(static_cast<size_t>(gn), 0), down(static_cast<size_t>(gn), 0);
        for (const Chart::Series& s : g.series)
        {
            const std::vector<double> v = pointsOf(s.values, gn);
            for (size_t i = 0; i < v.size(); ++i)
            {
                if (std::isnan(v[i]))
                    continue;
                if (g.grouping == Chart::EStandard)
                {
                    lo = std::min(lo, v[i]);
                    hi = std::max(hi, v[i]);
                }
                else
                    (v[i] >= 0 ? up[i] : down[i]) += g.grouping == Chart::EPercentStacked ? std::fabs(v[i]) : v[i];
            }
            if (g.kind == Chart::EScatter)
            {
                scatter = true;
                for (const auto& p : s.categories.numbers)
                    if (std::isfinite(p.second))
                    {
                        // The first finite number sets both ends, so the starting zeros do not
                        // count as data.
                        xlo = anyX ? std::min(xlo, p.second) : p.second;
                        xhi = anyX ? std::max(xhi, p.second) : p.second;
                        anyX = true;
                    }
            }
        }
        if (g.grouping == Chart::EPercentStacked)
            hi = std::max(hi, 100.0);
        else if (g.grouping == Chart::EStacked)
            for (size_t i = 0; i < up.size(); ++i)
            {
                hi = std::max(hi, up[i]);
                lo = std::min(lo, down[i]);
            }
    }
    // Leaving here also protects the division of the plot into n slots.
    if (n == 0)
    {
        c.restore();
        return;
    }
    Scale values;
    Scale xs;
    // Without horizontal numbers the points stand at 1 to n, the same fallback that places them
    // further down.
    if (scatter && !anyX)
    {
        xlo = 1;
        xhi = n;
    }
    // The horizontal scale is stretched to take in 0: numbers from 3 to 9 are fitted as 0 to 9 and
    // give an axis from 0 to 10 in steps of 2.
    if (!values.fit(lo, hi) || (scatter && !xs.fit(std::min(0.0, xlo), xhi)))
    {
        c.restore();
        return;
    }

    // Room for the labels: the values' left of (or, across, under) the
    // plot, the categories' under (or left of) it.
    std::vector<std::u16string> valueLabels;
    double labelWidth = 0;
    // Rounded because a quotient just under a whole number would lose the last step in the cast,
    // which is in range since fit refused 100 steps or more.
    const int valueSteps = static_cast<int>(std::round((values.hi - values.lo) / values.step));
    for (int k = 0; k <= valueSteps; ++k)
    {
        // Multiplying by k rather than adding the step repeatedly keeps rounding errors from
        // building up.
        valueLabels.push_back(numberText(values.lo + k * values.step));
        if (fonts)
            labelWidth = std::max(labelWidth, pf::TextDrawing::width(valueLabels.back(), font));
    }
    // One series, the first of the first group with axes, names the categories for all groups.
    const Chart::Series* labelled = nullptr;
    for (const Chart::Group& g : chart.groups)
        if (!roundKind(g.kind) && !g.series.empty() && !labelled)
            labelled = &g.series.front();
    if (fonts)
    {
        if (horizontal)
        {
            plot.h -= lh + 2;
            // Has to come before the width is cut, since both lines work from the old width. With
            // a width of 300 and a line height of 16 each uses min(100, 64) + 4 = 68.
            plot.x += std::min(plot.w / 3, 4.0 * lh) + 4;
            plot.w -= std::min(plot.w / 3, 4.0 * lh) + 4;
        }
        else
        {
            plot.x += labelWidth + 4;
            plot.w -= labelWidth + 4;
            plot.h -= lh + 2;
        }
    }
    // The labels may have used up what the earlier test found sufficient.
    if (!(plot.w > 4) || !(plot.h > 4))
    {
        c.restore();
        return;
    }
    const double left = plot.x, right = plot.x + plot.w, top = plot.y, bottom = plot.y + plot.h;
    // Gridlines at the value steps, with their labels: every step's where
    // they fit, else every second's or more, always from the first to the
    // last step.
    c.setStrokeColor(pg::Rgba{0.7, 0.7, 0.7, 1});
    c.setLineWidth(hair);
    // At least 1, as it divides the plot's length next.
    const size_t steps = std::max<size_t>(valueLabels.size() - 1, 1);
    const double spacing = (horizontal ? plot.w : plot.h) / steps;
    const double room = horizontal ? labelWidth + 4 : lh;
    size_t every = 1;
    // A stride must leave room for a label and also divide the steps, so that the last one is
    // labelled. With 10 steps 6 apart and 16 needed, 3 is wide enough but does not divide 10, so 5
    // is taken and steps 0, 5 and 10 are labelled. At worst the stride equals steps and just the
    // two ends remain.
    while (fonts && every < steps && (spacing * every < room || steps % every != 0))
        ++every;
    for (size_t k = 0; k < valueLabels.size(); ++k)
    {
        const double v = values.lo + k * values.step;
        const bool shown = fonts && k % every == 0;
        if (horizontal)
        {
            const double x = values.at(v, left, right);
            line(c, x, top, x, bottom);
            if (shown)
                text(c, valueLabels[k], font, x - 40, bottom + 2, 80, pf::TextAlignment::Center);
        }
        else
        {
            // bottom goes first because y points down and larger values belong higher.
            const double y = values.at(v, bottom, top);
            line(c, left, y, right, y);
            if (shown)
                text(c, valueLabels[k], font, left - labelWidth - 4, y - lh / 2, labelWidth, pf::TextAlignment::Right);
        }
    }
    // Drawn after the gridlines so that the darker axes cover them at the edges.
    c.setStrokeColor(pg::Rgba{0.4, 0.4, 0.4, 1});
    line(c, left, top, left, bottom);
    line(c, left, bottom, right, bottom);
    // The categories' labels, one per slot; a scatter's numbers across at
    // its own steps, as many as fit.
    const double slots = horizontal ? plot.h : plot.w;
    // n is above 0 here. Each slot holds one category, with the bars of a group sharing it.
    const double slot = slots / n;
    if (fonts && scatter)
    {
        // These steps and every are the horizontal scale's own and hide the outer ones. The stride
        // need not divide the steps here, so the last number can go without a label.
        const int steps = static_cast<int>(std::round((xs.hi - xs.lo) / xs.step));
        const double width = pf::TextDrawing::width(numberText(xs.hi), font) + 8;
        int every = 1;
        while (every < steps && plot.w / std::max(steps, 1) * every < width)
            ++every;
        for (int k = 0; k <= steps; k += every)
        {
            const double x = xs.at(xs.lo + k * xs.step, left, right);
            text(c, numberText(xs.lo + k * xs.step), font, x - width / 2, bottom + 2, width, pf::TextAlignment::Center);
        }
    }
    const std::vector<std::u16string> categories = labelled ? labelsOf(labelled->categories, n) : std::vector<std::u16string>();
    if (fonts && labelled && !scatter)
        for (int i = 0; i < n; ++i)
        {
            const std::u16string& k = categories[static_cast<size_t>(i)];
            // Horizontal slots are counted from the bottom up, so the first category is the
            // lowest, centred half a slot above the edge, just as the bars are placed.
            if (horizontal)
                text(c, k, font, box.x + kPad, bottom - (i + 0.5) * slot - lh / 2, left - box.x - kPad - 4,
                     pf::TextAlignment::Right);
            else
                text(c, k, font, left + i * slot, bottom + 2, slot, pf::TextAlignment::Center);
        }

    // Runs on across groups, so a second group of lines does not start again with the first colour
    // of the bars before it.
    size_t colour = 0;
    for (const Chart::Group& g : chart.groups)
    {
        if (roundKind(g.kind))
            continue;
        const size_t count = g.series.size();
        // Sized by the shared n, not by the group's own count; pointsOf fills a shorter series up
        // with NaN.
        std::vector<double> up(static_cast<size_t>(n), 0), down(static_cast<size_t>(n), 0), sums(static_cast<size_t>(n), 0);
        // The sums must be complete before any series is placed, as each value is divided by its
        // point's whole: 30 and 10 become 75 and 25.
        if (g.grouping == Chart::EPercentStacked)
            for (const Chart::Series& s : g.series)
            {
                const std::vector<double> v = pointsOf(s.values, n);
                for (int i = 0; i < n; ++i)
                    if (!std::isnan(v[static_cast<size_t>(i)]))
                        sums[static_cast<size_t>(i)] += std::fabs(v[static_cast<size_t>(i)]);
            }
        const bool stacked = g.grouping != Chart::EStandard;
        // Bars: side by side in the slot, a gap of `gap` percent of one bar.
        const double gap = std::max(0, std::min(g.gap, 500)) / 100.0;
        const double bars = stacked ? 1 : std::max<size_t>(count, 1);
        // The slot is filled by the bars plus the gap. A slot of 70 with two bars and a gap of 150
        // percent gives 70 / 3.5 = 20 per bar, and the remaining 30 is split into 15 on each side.
        const double bar = slot / (bars + gap);
        for (size_t k = 0; k < count; ++k, ++colour)
        {
            const Chart::Series& s = g.series[k];
            std::vector<double> v = pointsOf(s.values, n);
            // Serves lines, areas and markers; bars choose their colour point by point below.
            const pg::Rgba col = paletteColour(g.varyColors && count == 1 ? 0 : colour);
            // Each point's base and end on the value scale.
            std::vector<double> base(static_cast<size_t>(n), 0), end(static_cast<size_t>(n), NAN);
            for (int i = 0; i < n; ++i)
            {
                double x = v[static_cast<size_t>(i)];
                // The end stays NaN and the stacks are untouched, so the next series rests on the
                // last value present.
                if (std::isnan(x))
                    continue;
                // A sum of 0 gives 0 instead of dividing by it. The sign of x survives, because
                // the sums are of absolute values.
                if (g.grouping == Chart::EPercentStacked)
                    x = sums[static_cast<size_t>(i)] > 0 ? x / sums[static_cast<size_t>(i)] * 100 : 0;
                // A reference, so that the addition below raises the stack for the next series.
                // Stacking 3, -2 and 4 gives the bases 0, 0 and 3 and the ends 3, -2 and 7; the
                // base has to be read before the stack is raised.
                double& stack = x >= 0 ? up[static_cast<size_t>(i)] : down[static_cast<size_t>(i)];
                base[static_cast<size_t>(i)] = stacked ? stack : 0;
                end[static_cast<size_t>(i)] = base[static_cast<size_t>(i)] + x;
                if (stacked)
                    stack += x;
            }
            if (g.kind == Chart::EBar)
            {
                for (int i = 0; i < n; ++i)
                {
                    const double e = end[static_cast<size_t>(i)];
                    if (std::isnan(e))
                        continue;
                    // With the slot of 70 above, the second bar of point 1 starts at 70 + 15 + 20
                    // = 105. Stacked series share one place and differ only in base and end.
                    const double from = i * slot + bar * gap / 2 + (stacked ? 0 : k * bar);
                    c.setFillColor(paletteColour(g.varyColors && count == 1 ? static_cast<size_t>(i) : colour));
                    if (horizontal)
                    {
                        // A negative value ends on the other side of its base, so the smaller edge
                        // and the absolute length are used to give a rectangle of positive size.
                        const double a = values.at(base[static_cast<size_t>(i)], left, right), b = values.at(e, left, right);
                        c.fillRect(pg::Rect{std::min(a, b), bottom - from - bar, std::fabs(b - a), bar});
                    }
                    else
                    {
                        const double a = values.at(base[static_cast<size_t>(i)], bottom, top), b = values.at(e, bottom, top);
                        c.fillRect(pg::Rect{left + from, std::min(a, b), bar, std::fabs(b - a)});
                    }
                }
                continue;
            }
            // Lines, areas and scatters: a point per slot's middle (or at
            // its horizontal number).
            std::vector<double> xsOf(static_cast<size_t>(n));
            for (int i = 0; i < n; ++i)
                xsOf[static_cast<size_t>(i)] = left + (i + 0.5) * slot;
            if (g.kind == Chart::EScatter)
            {
                // Points without a horizontal number of their own stand at their place from 1; the
                // numbers then replace these defaults.
                for (int i = 0; i < n; ++i)
                    xsOf[static_cast<size_t>(i)] = xs.at(i + 1, left, right);
                for (const auto& p : s.categories.numbers)
                    if (p.first >= 0 && p.first < n && std::isfinite(p.second))
                        xsOf[static_cast<size_t>(p.first)] = xs.at(p.second, left, right);
            }
            if (g.kind == Chart::EArea)
            {
                // The outline follows the ends from left to right and returns along the bases, so
                // a stacked area fills just its own band.
                c.beginPath();
                bool open = false;
                for (int i = 0; i < n; ++i)
                {
                    const double e = end[static_cast<size_t>(i)];
                    // A missing point counts as 0, so the area dips to the zero line there instead
                    // of breaking as a line does.
                    const double y = values.at(std::isnan(e) ? 0 : e, bottom, top);
                    if (!open)
                        c.moveTo(xsOf[static_cast<size_t>(i)], values.at(base[static_cast<size_t>(i)], bottom, top));
                    open = true;
                    c.lineTo(xsOf[static_cast<size_t>(i)], y);
                }
                for (int i = n; i-- > 0;)
                    c.lineTo(xsOf[static_cast<size_t>(i)], values.at(base[static_cast<size_t>(i)], bottom, top));
                c.closePath();
                c.setFillColor(col);
                c.fillPath();
                continue;
            }
            c.setStrokeColor(col);
            // At least 2 units and at least two device pixels: at zoom 0.5 the hairline is 2
            // units, which makes the width 4.
            c.setLineWidth(std::max(2 * hair, 2.0));
            if (s.line)
            {
                c.beginPath();
                bool open = false;
                for (int i = 0; i < n; ++i)
                {
                    const double e = end[static_cast<size_t>(i)];
                    if (std::isnan(e))
                    {
                        // The next point present starts a new stretch with moveTo, so no line
                        // bridges the gap. A lone point between two gaps adds no segment.
                        open = false;
                        continue;
                    }
                    const double y = values.at(e, bottom, top);
                    if (open)
                        c.lineTo(xsOf[static_cast<size_t>(i)], y);
                    else
                        c.moveTo(xsOf[static_cast<size_t>(i)], y);
                    open = true;
                }
                c.strokePath();
            }
            // Independent of the line: a series can have both, either or neither. Markers come
            // second and so lie over the line.
            if (s.markers)
            {
                c.setFillColor(col);
                const double m = 7;
                for (int i = 0; i < n; ++i)
                    if (!std::isnan(end[static_cast<size_t>(i)]))
                        c.fillRect(pg::Rect{xsOf[static_cast<size_t>(i)] - m / 2,
                                            values.at(end[static_cast<size_t>(i)], bottom, top) - m / 2, m, m});
            }
        }
    }
    c.restore();
}
