/*
 * Copies, compares and orders colour references and resolves them against a workbook's palette and
 * theme. accept calls the Visitor method for the colour's kind, and resolve, getIndex and
 * isDefault each run a small local visitor over it. Their result starts as the default answer, so
 * a colour that cannot be looked up simply leaves it in place. Theme colours pass through
 * resolveHelper, which applies the tint in HSL, and getIndex then takes the nearest palette entry
 * from findClosestMatch.
 */
#include "engines/spreadsheet/workbook/TB_Color.h"

#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "foundation/base/CsException.h"

#include <cstdlib>

namespace ORX {
namespace TB_Engine {

void TB_Color::Visitor::visitIndexed(int)
{
    // The three specific visits all end in visitDefault unless overridden, so a visitor can handle
    // one kind and treat the rest alike.
    visitDefault();
}

void TB_Color::Visitor::visitRgb(unsigned)
{
    visitDefault();
}

void TB_Color::Visitor::visitThemed(int, double)
{
    visitDefault();
}

TB_Color& TB_Color::operator=(const TB_Color& other)
{
    // Fields the new kind does not use keep their old contents: an RGB colour assigned over a
    // themed one leaves the old tint behind. The comparisons therefore look at a field only for
    // the kinds that use it.
    kind = other.kind;
    if (kind == kIndexed || kind == kRgb)
    {
        value = other.value;
    }
    else if (kind == kThemed)
    {
        value = other.value;
        tint = other.tint;
    }
    return *this;
}

bool TB_Color::operator==(const TB_Color& other) const
{
    if (kind != other.kind)
        return false;
    if (kind == kIndexed || kind == kRgb)
        return value == other.value;
    if (kind == kThemed)
        return value == other.value && tint == other.tint;
    return false;
}

bool TB_Color::operator<(const TB_Color& other) const
{
    if (kind != other.kind)
        return kind < other.kind;
    switch (kind)
    {
    case kIndexed:
        // Compared as signed, so the automatic colour, -1, sorts before index 0 instead of after
        // every other index.
        return static_cast<int32_t>(value) < static_cast<int32_t>(other.value);
    case kRgb:
        return value < other.value;
    case kThemed:
        if (value != other.value)
            return static_cast<int32_t>(value) < static_cast<int32_t>(other.value);
        return tint < other.tint;
    default:
        return false;
    }
}

void TB_Color::accept(Visitor& visitor) const
{
    switch (kind)
    {
    case kIndexed:
        visitor.visitIndexed(static_cast<int32_t>(value));
        break;
    case kRgb:
        visitor.visitRgb(value);
        break;
    case kThemed:
        visitor.visitThemed(static_cast<int32_t>(value), tint);
        break;
    // An unknown kind calls no visitor method, not even visitDefault.
    default:
        break;
    }
}

namespace {

double normalizeComponent(unsigned rgb, int shift)
{
    return static_cast<double>((rgb >> shift) & 0xFF) / 255.0;
}

double componentFromT(double t, double p, double q)
{
    // The caller shifts the hue by a third either way, so t can leave 0 to 1 by less than one turn
    // and a single step brings it back. Over the circle the channel climbs from p to q, holds q
    // until one half, falls back by two thirds and then stays at p.
    if (t < 0)
        t += 1;
    else if (t > 1)
        t -= 1;
    if (t < 1.0 / 6.0)
        return p + (q - p) * 6 * t;
    if (t < 0.5)
        return q;
    if (t < 2.0 / 3.0)
        return p + (q - p) * (2.0 / 3.0 - t) * 6;
    return p;
}

unsigned channel(double component)
{
    const double v = component * 255;
    // Written as a negation so that NaN also gives 0; converting it to unsigned would be
    // undefined.
    if (!(v > 0))
        return 0;
    return v >= 255 ? 255u : static_cast<unsigned>(v);
}

int getDifference(unsigned a, unsigned b)
{
    int d = 0;
    // Sums the differences of the three low bytes, so 0x102030 and 0x112233 are 1 + 2 + 3 = 6
    // apart; the top byte does not count.
    for (int shift = 0; shift < 24; shift += 8)
        d += std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
    return d;
}

// A palette index that holds a colour: slots left free count as outside.
bool inPalette(int index, const CWorkbook& workbook)
{
    return workbook.ColorTable().IsValid(index);
}

} // namespace

HslColor::HslColor(unsigned rgb)
{
    const double r = normalizeComponent(rgb, 0);
    const double g = normalizeComponent(rgb, 8);
    const double b = normalizeComponent(rgb, 16);
    const double max = r > g ? (r > b ? r : b) : (g > b ? g : b);
    const double min = r < g ? (r < b ? r : b) : (g < b ? g : b);
    const double d = max - min;
    // Greys must be caught first, as the other branches divide by d. Hue is in degrees: for red
    // 31, green 73, blue 125, blue is largest and the hue is 240 + 60 * (31 - 73) / 94, about 213.
    // The 360 added under red keeps the hue from going negative.
    if (d == 0)
        hue = 0;
    else if (max == r)
        hue = 60 * (g - b) / d + (g < b ? 360 : 0);
    else if (max == g)
        hue = 120 + 60 * (b - r) / d;
    else
        hue = 240 + 60 * (r - g) / d;
    lightness = (max + min) / 2;
    // Black and white would divide by zero below.
    if (lightness == 0 || d == 0)
        saturation = 0;
    else if (lightness <= 0.5)
        saturation = d / (max + min);
    else
        saturation = d / (2 - max - min);
}

unsigned HslColor::toRgb() const
{
    const double l = lightness;
    const double s = saturation;
    // For pure red (hue 0, saturation 1, lightness 0.5) q is 1 and p is 0; red is read at one
    // third and gives 255, while green and blue come out as 0.
    const double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
    const double p = 2 * l - q;
    const double h = hue / 360;
    const unsigned r = channel(componentFromT(h + 1.0 / 3.0, p, q));
    const unsigned g = channel(componentFromT(h, p, q));
    const unsigned b = channel(componentFromT(h - 1.0 / 3.0, p, q));
    return r | (g << 8) | (b << 16);
}

unsigned resolveHelper(int themeNumber, double tint, const CWorkbook& workbook)
{
    unsigned rgb = 0;
    workbook.Theme().GetL(themeNumber, rgb);
    // Untinted, the theme's own colour: the way through HSL and back,
    // truncated, would lose a unit in most channels (1F497D as 1E487D).
    if (tint == 0)
        return rgb;
    HslColor hsl(rgb);
    // A negative tint scales lightness toward black, a positive one moves it toward white: 0.4
    // becomes 0.2 at -0.5 and 0.7 at 0.5.
    if (tint < 0)
        hsl.lightness = hsl.lightness * (1 + tint);
    else
        hsl.lightness = hsl.lightness * (1 - tint) + tint;
    return hsl.toRgb();
}

int findClosestMatch(unsigned rgb, const CWorkbook& workbook)
{
    const TColorTable& palette = workbook.ColorTable();
    unsigned entry = 0;
    int best = -1;
    int bestDistance = 0;
    for (int i = 0; i < palette.Count(); ++i)
    {
        // Free slots are passed over, so a palette with nothing but free slots ends in the same
        // exception as an empty one.
        if (!palette.IsValid(i))
            continue;
        palette.GetL(i, entry);
        const int d = getDifference(rgb, entry);
        // The strict comparison keeps the first of several equally near entries.
        if (best < 0 || d < bestDistance)
        {
            best = i;
            bestDistance = d;
        }
    }
    if (best < 0)
        throw CsException(22541);
    return best;
}

unsigned resolve(const TB_Color& color, const CWorkbook& workbook, unsigned defaultRgb)
{
    class Resolver : public TB_Color::Visitor
    {
    public:
        Resolver(const CWorkbook& w, unsigned d) : workbook(w), result(d) {}
        void visitIndexed(int index) override
        {
            if (inPalette(index, workbook))
                workbook.ColorTable().GetL(index, result);
        }
        void visitRgb(unsigned rgb) override { result = rgb; }
        // A theme colour the workbook has no theme entry for (a package
        // without a theme part, a scheme that leaves one out) shows as the
        // default, as LibreOffice shows it.
        void visitThemed(int number, double tint) override
        {
            if (workbook.Theme().IsValid(number))
                result = resolveHelper(number, tint, workbook);
        }
        const CWorkbook& workbook;
        unsigned result;
    } v(workbook, defaultRgb);
    color.accept(v);
    return v.result;
}

int getIndex(const TB_Color& color, const CWorkbook& workbook, int defaultIndex)
{
    class Indexer : public TB_Color::Visitor
    {
    public:
        Indexer(const CWorkbook& w, int d) : workbook(w), result(d) {}
        void visitIndexed(int index) override
        {
            if (inPalette(index, workbook))
                result = index;
        }
        void visitRgb(unsigned rgb) override { result = findClosestMatch(rgb, workbook); }
        void visitThemed(int number, double tint) override
        {
            // The theme entry is checked first because resolveHelper throws for a missing one;
            // here that case keeps defaultIndex.
            if (workbook.Theme().IsValid(number))
                result = findClosestMatch(resolveHelper(number, tint, workbook), workbook);
        }
        const CWorkbook& workbook;
        int result;
    } v(workbook, defaultIndex);
    color.accept(v);
    return v.result;
}

bool isDefault(const TB_Color& color, const CWorkbook& workbook)
{
    class Checker : public TB_Color::Visitor
    {
    public:
        explicit Checker(const CWorkbook& w) : workbook(w), result(true) {}
        void visitIndexed(int index) override { result = !inPalette(index, workbook); }
        void visitRgb(unsigned) override { result = false; }
        // A theme colour is never default here, even when the theme lacks its number and resolve
        // would return defaultRgb.
        void visitThemed(int, double) override { result = false; }
        const CWorkbook& workbook;
        bool result;
    } v(workbook);
    color.accept(v);
    return v.result;
}

} // namespace TB_Engine
} // namespace ORX
