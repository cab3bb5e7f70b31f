#include "engines/spreadsheet/xls/XlsSheetCharts.h"

#include <cstring>

namespace ORX {
namespace XlsFilter {

namespace {

typedef TB_Engine::SheetFeatures::Chart Chart;

uint32_t chartWord(const unsigned char* p)
{
    return static_cast<uint32_t>(p[0] | (p[1] << 8));
}

double chartNumber(const unsigned char* p)
{
    uint64_t bits = 0;
    for (int k = 7; k >= 0; --k)
        bits = (bits << 8) | p[k];
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The records of a chart substream this reader looks at.
enum : uint16_t
{
    kBof = 0x0809,
    kEof = 0x000A,
    kNumber = 0x0203,
    kLabel = 0x0204,
    kChartRecord = 0x1002,
    kSeries = 0x1003,
    kDataFormat = 0x1006,
    kLineFormat = 0x1007,
    kMarkerFormat = 0x1009,
    kSeriesText = 0x100D,
    kChartFormat = 0x1014,
    kLegend = 0x1015,
    kBar = 0x1017,
    kLine = 0x1018,
    kPie = 0x1019,
    kArea = 0x101A,
    kScatter = 0x101B,
    kText = 0x1025,
    kObjectLink = 0x1027,
    kBegin = 0x1033,
    kEnd = 0x1034,
    kChart3d = 0x103A,
    kRadar = 0x103E,
    kSurface = 0x103F,
    kRadarArea = 0x1040,
    kAxisParent = 0x1041,
    kSerToCrt = 0x1045,
    kSerParent = 0x104A,
    kBrai = 0x1051,
    kBopPop = 0x1061,
    kSiIndex = 0x1065
};

// count characters of a string without its count: a flags byte (bit 0: two
// bytes a character) and the characters, cut to the bytes there are.
CsString chartText(const unsigned char* p, size_t length, size_t count)
{
    CsString text;
    if (length < 1)
        return text;
    const bool wide = p[0] & 1;
    const size_t there = (length - 1) / (wide ? 2 : 1);
    for (size_t k = 0; k < count && k < there; ++k)
        text.append(static_cast<unsigned short>(wide ? chartWord(p + 1 + 2 * k) : p[1 + k]));
    return text;
}

// A link formula's tokens as areas: 3-D references and areas, joined by
// unions (inside a reference function's wrapper or brackets); false for
// any other token.
bool linkAreas(const unsigned char* f, size_t n, const XlsSheetCharts::SheetOfEntry& sheetOf,
             std::vector<Chart::Area>& areas)
{
    std::vector<Chart::Area> found;
    size_t i = 0;
    while (i < n)
    {
        const unsigned char t = f[i];
        if (t == 0x10 || t == 0x15)
        {
            ++i; // union, brackets
            continue;
        }
        if (t < 0x20)
            return false;
        const unsigned char base = t & 0x1F;
        if (base == 0x09)
        {
            // A reference function: its length, then the tokens it wraps.
            i += 3;
            continue;
        }
        const bool single = base == 0x1A || base == 0x1C, error = base == 0x1C || base == 0x1D;
        if (base < 0x1A || base > 0x1D)
            return false;
        const size_t size = single ? 7 : 11;
        if (i + size > n)
            return false;
        const unsigned char* p = f + i + 1;
        Chart::Area a;
        a.sheet = error ? -1 : (sheetOf ? sheetOf(static_cast<uint16_t>(chartWord(p))) : -1);
        a.firstRow = static_cast<int>(chartWord(p + 2));
        if (single)
        {
            a.lastRow = a.firstRow;
            a.firstColumn = a.lastColumn = static_cast<int>(chartWord(p + 4) & 0xFF);
        }
        else
        {
            a.lastRow = static_cast<int>(chartWord(p + 4));
            a.firstColumn = static_cast<int>(chartWord(p + 6) & 0xFF);
            a.lastColumn = static_cast<int>(chartWord(p + 8) & 0xFF);
        }
        found.push_back(a);
        i += size;
    }
    if (found.empty())
        return false;
    areas = std::move(found);
    return true;
}

} // namespace

bool XlsSheetCharts::Read(const std::vector<unsigned char>& records, const SheetOfEntry& sheetOfEntry,
                          Chart& chart)
{
    struct RawSeries
    {
        Chart::Series series;
        int chartGroup = -1; // the drawing order of its group
        bool child = false;  // a trend line's or error bars'
    };
    struct RawGroup
    {
        Chart::Group group;
        int order = 0;
        bool kindKnown = false;
    };
    std::vector<RawSeries> series;
    std::vector<RawGroup> groups;
    // The record each open Begin follows.
    std::vector<uint16_t> open;
    uint16_t last = 0;
    int axes = 0, cached = 0, bofs = 0;
    bool cannot = false, ended = false;
    // Within a series' own format (not a point's).
    bool seriesFormat = false;
    // The chart's own texts: the one open (its depth, its text) and whether
    // it is the title.
    size_t textDepth = 0;
    bool titleLink = false;
    CsString titleText, title;
    bool hasTitle = false, hasLegend = false;
    char legendPosition = 'r';
    size_t at = 0;
    while (!ended && !cannot && at + 4 <= records.size())
    {
        const uint16_t type = static_cast<uint16_t>(chartWord(records.data() + at));
        const size_t length = chartWord(records.data() + at + 2);
        if (at + 4 + length > records.size())
            return false;
        const unsigned char* p = records.data() + at + 4;
        at += 4 + length;
        const uint16_t top = open.empty() ? 0 : open.back();
        switch (type)
        {
        case kBof:
            // The chart's own header, a chart's substream type; no other.
            if (++bofs > 1 || length < 4 || chartWord(p + 2) != 0x20)
                return false;
            break;
        case kEof:
            ended = true;
            break;
        case kBegin:
            if (open.size() > 64)
                return false;
            open.push_back(last);
            if (last == kText && textDepth == 0 && open.size() >= 2 && open[open.size() - 2] == kChartRecord)
            {
                textDepth = open.size();
                titleLink = false;
                titleText = CsString();
            }
            break;
        case kEnd:
            if (open.empty())
                return false;
            if (textDepth == open.size())
            {
                if (titleLink)
                {
                    hasTitle = true;
                    title = titleText;
                }
                textDepth = 0;
            }
            open.pop_back();
            break;
        case kSeries:
            if (length < 8)
                return false;
            series.emplace_back();
            series.back().series.categories.count = static_cast<int>(chartWord(p + 4));
            series.back().series.values.count = static_cast<int>(chartWord(p + 6));
            series.back().series.name.count = 1;
            break;
        case kBrai:
            if (top == kSeries && !series.empty() && length >= 8)
            {
                const unsigned id = p[0], kind = p[1];
                const size_t size = chartWord(p + 6);
                if (kind != 2 || id > 2)
                    break;
                if (size + 8 > length)
                    return false;
                Chart::Series& s = series.back().series;
                Chart::Data& data = id == 0 ? s.name : id == 1 ? s.values : s.categories;
                if (size > 0 && !linkAreas(p + 8, size, sheetOfEntry, data.areas))
                    cannot = true;
            }
            break;
        case kSeriesText:
            if (length >= 3 && (top == kSeries || (textDepth > 0 && textDepth == open.size())))
            {
                const CsString text = chartText(p + 3, length - 3, p[2]);
                if (top == kSeries && !series.empty())
                    series.back().series.text = text;
                else
                    titleText = text;
            }
            break;
        case kObjectLink:
            if (length >= 2 && textDepth > 0 && textDepth == open.size() && chartWord(p) == 1)
                titleLink = true;
            break;
        case kDataFormat:
            // Its point (0xFFFF: the whole series).
            seriesFormat = top == kSeries && !series.empty() && length >= 2 && chartWord(p) == 0xFFFF;
            break;
        case kMarkerFormat:
            // Colours, the marker's kind (0 none), flags (bit 0 automatic).
            if (top == kDataFormat && seriesFormat && length >= 12 && !(chartWord(p + 10) & 1))
                series.back().series.markers = chartWord(p + 8) != 0;
            break;
        case kLineFormat:
            // Colour, pattern (5 none), weight, flags (bit 0 automatic).
            if (top == kDataFormat && seriesFormat && length >= 10 && !(chartWord(p + 8) & 1))
                series.back().series.line = chartWord(p + 4) != 5;
            break;
        case kSerToCrt:
            if (top == kSeries && !series.empty() && length >= 2)
                series.back().chartGroup = static_cast<int>(chartWord(p));
            break;
        case kSerParent:
            if (top == kSeries && !series.empty())
                series.back().child = true;
            break;
        case kAxisParent:
            if (length >= 2)
                axes = static_cast<int>(chartWord(p));
            break;
        case kChartFormat:
            if (length < 20)
                return false;
            // Only the first pair of axes: a group on the second cannot be
            // drawn over the same ones.
            if (axes != 0)
                cannot = true;
            groups.emplace_back();
            groups.back().group.varyColors = chartWord(p + 16) & 1;
            groups.back().order = static_cast<int>(chartWord(p + 18));
            break;
        case kBar:
        case kLine:
        case kPie:
        case kArea:
        case kScatter:
            if (top == kChartFormat && !groups.empty())
            {
                RawGroup& g = groups.back();
                Chart::Group& group = g.group;
                g.kindKnown = true;
                uint32_t flags = 0;
                if (type == kBar && length >= 6)
                {
                    group.kind = Chart::EBar;
                    group.overlap = static_cast<int16_t>(chartWord(p));
                    group.gap = static_cast<int>(chartWord(p + 2));
                    flags = chartWord(p + 4);
                    group.horizontal = flags & 1;
                    flags >>= 1;
                }
                else if ((type == kLine || type == kArea) && length >= 2)
                {
                    group.kind = type == kLine ? Chart::ELine : Chart::EArea;
                    flags = chartWord(p);
                }
                else if (type == kPie && length >= 4)
                {
                    group.firstAngle = static_cast<int>(chartWord(p) % 360);
                    group.holeSize = static_cast<int>(chartWord(p + 2));
                    group.kind = group.holeSize > 0 ? Chart::EDoughnut : Chart::EPie;
                }
                else if (type == kScatter && length >= 6)
                {
                    group.kind = Chart::EScatter;
                    // Bubbles are no scatter this form holds.
                    if (chartWord(p + 4) & 1)
                        cannot = true;
                }
                else
                    return false;
                // Stacked (bit 0), each stack to a hundred (bit 1).
                group.grouping = (flags & 2)   ? Chart::EPercentStacked
                                 : (flags & 1) ? Chart::EStacked
                                               : Chart::EStandard;
            }
            break;
        case kChart3d:
        case kRadar:
        case kSurface:
        case kRadarArea:
        case kBopPop:
            if (top == kChartFormat)
                cannot = true;
            break;
        case kLegend:
            if (top == kChartFormat && length >= 17)
            {
                hasLegend = true;
                static const char positions[] = {'b', 'c', 't', 'r', 'l'};
                legendPosition = p[16] < 5 ? positions[p[16]] : 'r';
            }
            break;
        case kSiIndex:
            if (length >= 2)
                cached = static_cast<int>(chartWord(p));
            break;
        case kNumber:
        case kLabel:
            // The cached values after the chart: point, series, format.
            if (open.empty() && cached >= 1 && cached <= 2 && length >= 6)
            {
                const size_t point = chartWord(p), index = chartWord(p + 2);
                if (index >= series.size())
                    break;
                Chart::Series& s = series[index].series;
                Chart::Data& data = cached == 1 ? s.values : s.categories;
                if (type == kNumber && length >= 14)
                    data.numbers.emplace_back(static_cast<int>(point), chartNumber(p + 6));
                else if (type == kLabel && length >= 9)
                    data.texts.emplace_back(static_cast<int>(point), chartText(p + 8, length - 8, chartWord(p + 6)));
            }
            break;
        default:
            break;
        }
        if (type != kBegin && type != kEnd)
            last = type;
    }
    if (cannot || !ended || groups.empty())
        return false;
    // Pies and scatters share their plot area with no other kind: they
    // have no axes or axes of their own.
    for (RawGroup& g : groups)
        if (!g.kindKnown || (groups.size() > 1 && (g.group.kind == Chart::EPie || g.group.kind == Chart::EDoughnut ||
                                                   g.group.kind == Chart::EScatter)))
            return false;
    // Each series into the group of its drawing order.
    for (RawSeries& s : series)
    {
        if (s.child)
            continue;
        RawGroup* into = s.chartGroup < 0 ? &groups.front() : nullptr;
        for (RawGroup& g : groups)
            if (!into && g.order == s.chartGroup)
                into = &g;
        if (!into)
            return false;
        into->group.series.push_back(std::move(s.series));
    }
    chart.groups.clear();
    for (RawGroup& g : groups)
        chart.groups.push_back(std::move(g.group));
    chart.hasTitle = hasTitle;
    chart.title = title;
    chart.hasLegend = hasLegend;
    chart.legendPosition = legendPosition;
    return true;
}

} // namespace XlsFilter
} // namespace ORX
