#include "engines/spreadsheet/xls/XlsSheetCharts.h"

#include <algorithm>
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
    kSiIndex = 0x1065,
    // And those only the writer writes.
    kHeader = 0x0014,
    kFooter = 0x0015,
    kHCenter = 0x0083,
    kVCenter = 0x0084,
    kSetup = 0x00A1,
    kPrintSize = 0x0033,
    kDimensions = 0x0200,
    kUnits = 0x1001,
    kAreaFormat = 0x100A,
    kAxis = 0x101D,
    kTick = 0x101E,
    kValueRange = 0x101F,
    kCatSerRange = 0x1020,
    kAxisLineFormat = 0x1021,
    kFrame = 0x1032,
    kPlotArea = 0x1035,
    kAxesUsed = 0x1046,
    kShtProps = 0x1044,
    kPos = 0x104F,
    kBarShape = 0x105F,
    kPieFormat = 0x100B,
    kAxcExt = 0x1062,
    kPlotGrowth = 0x1064
};

// The records of a substream being written: each its type, its length and
// its body.
class ChartRecords
{
public:
    std::vector<unsigned char> out;

    ChartRecords& u8(unsigned v)
    {
        body.push_back(static_cast<unsigned char>(v));
        return *this;
    }
    ChartRecords& u16(uint32_t v)
    {
        return u8(v & 0xFF).u8((v >> 8) & 0xFF);
    }
    ChartRecords& u32(uint32_t v)
    {
        return u16(v & 0xFFFF).u16(v >> 16);
    }
    ChartRecords& f64(double value)
    {
        uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        return u32(static_cast<uint32_t>(bits)).u32(static_cast<uint32_t>(bits >> 32));
    }
    ChartRecords& zeros(size_t n)
    {
        body.insert(body.end(), n, 0);
        return *this;
    }
    ChartRecords& bytes(const std::vector<unsigned char>& b)
    {
        body.insert(body.end(), b.begin(), b.end());
        return *this;
    }
    // A string's flags byte and characters (two bytes each where any is
    // beyond Latin-1), most units of it.
    ChartRecords& characters(const CsString& text, size_t most)
    {
        const size_t n = std::min<size_t>(text.m_ulCount, most);
        bool wide = false;
        for (size_t k = 0; k < n; ++k)
            wide = wide || text.m_pBuffer[k] > 0xFF;
        u8(wide ? 1 : 0);
        for (size_t k = 0; k < n; ++k)
            wide ? u16(text.m_pBuffer[k]) : u8(text.m_pBuffer[k]);
        return *this;
    }
    // Ends the record of the type with the body added since the last.
    void end(uint16_t type)
    {
        out.push_back(static_cast<unsigned char>(type));
        out.push_back(static_cast<unsigned char>(type >> 8));
        out.push_back(static_cast<unsigned char>(body.size()));
        out.push_back(static_cast<unsigned char>(body.size() >> 8));
        out.insert(out.end(), body.begin(), body.end());
        body.clear();
    }
    void empty(uint16_t type) { end(type); }

private:
    std::vector<unsigned char> body;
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
    // The last TEXT record's flags say it was deleted (a title so is none).
    bool textDeleted = false, titleDeleted = false;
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
                titleDeleted = textDeleted;
                titleText = CsString();
            }
            break;
        case kEnd:
            if (open.empty())
                return false;
            if (textDepth == open.size())
            {
                if (titleLink && !titleDeleted)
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
        case kText:
            textDeleted = length >= 26 && (chartWord(p + 24) & 0x0040);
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
            {
                Chart::Series& s = series.back().series;
                s.line = chartWord(p + 4) != 5;
                if (s.line)
                    s.lineColour = static_cast<int32_t>(p[0] << 16 | p[1] << 8 | p[2]);
            }
            break;
        case kAreaFormat:
            // The colours, pattern (0 none), flags (bit 0 automatic).
            if (top == kDataFormat && seriesFormat && length >= 12 && !(chartWord(p + 10) & 1) && chartWord(p + 8) != 0)
                series.back().series.fillColour = static_cast<int32_t>(p[0] << 16 | p[1] << 8 | p[2]);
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

bool XlsSheetCharts::Fits(const Chart& chart)
{
    if (chart.groups.empty())
        return false;
    const auto inGrid = [](const Chart::Data& d) {
        return std::all_of(d.areas.begin(), d.areas.end(), [](const Chart::Area& a) {
            return a.firstRow >= 0 && a.firstColumn >= 0 && a.lastRow >= a.firstRow && a.lastColumn >= a.firstColumn &&
                   a.lastRow <= 0xFFFF && a.lastColumn <= 0xFF;
        });
    };
    for (const Chart::Group& g : chart.groups)
        for (const Chart::Series& s : g.series)
            if (!inGrid(s.name) || !inGrid(s.categories) || !inGrid(s.values))
                return false;
    return true;
}

namespace {

// A link's tokens: a 3-D reference or area for each area, joined by
// unions; empty when an area's sheet has no entry (or the link has no
// areas, or more than one formula holds).
std::vector<unsigned char> linkTokens(const Chart::Data& data, const XlsSheetCharts::EntryOfSheet& entryOf)
{
    std::vector<unsigned char> f;
    ChartRecords t;
    if (data.areas.size() > 512)
        return f;
    for (size_t k = 0; k < data.areas.size(); ++k)
    {
        const Chart::Area& a = data.areas[k];
        const int entry = a.sheet >= 0 && entryOf ? entryOf(a.sheet) : -1;
        if (entry < 0 || entry > 0xFFFF)
            return std::vector<unsigned char>();
        const bool single = a.firstRow == a.lastRow && a.firstColumn == a.lastColumn;
        t.u8(single ? 0x3A : 0x3B).u16(static_cast<uint32_t>(entry)).u16(static_cast<uint32_t>(a.firstRow));
        if (single)
            t.u16(static_cast<uint32_t>(a.firstColumn));
        else
            t.u16(static_cast<uint32_t>(a.lastRow))
                .u16(static_cast<uint32_t>(a.firstColumn))
                .u16(static_cast<uint32_t>(a.lastColumn));
        if (k > 0)
            t.u8(0x10);
    }
    t.end(0);
    f.assign(t.out.begin() + 4, t.out.end());
    return f;
}

// A series' link of the id (0 name, 1 values, 2 categories, 3 bubble
// sizes): to its cells where it names them, else the chart's own values.
void chartLink(ChartRecords& r, unsigned id, const Chart::Data* data, const XlsSheetCharts::EntryOfSheet& entryOf,
               const XlsSheetCharts::FormulaMover& move)
{
    std::vector<unsigned char> tokens = data ? linkTokens(*data, entryOf) : std::vector<unsigned char>();
    if (!tokens.empty() && move)
        move(tokens.data(), static_cast<uint32_t>(tokens.size()));
    r.u8(id).u8(tokens.empty() ? 1 : 2).u16(0).u16(0).u16(static_cast<uint32_t>(tokens.size())).bytes(tokens);
    r.end(kBrai);
}

// A series' shown name: its text, else its name's cached text.
CsString seriesName(const Chart::Series& s)
{
    if (s.text.m_ulCount > 0 || s.name.texts.empty())
        return s.text;
    return s.name.texts.front().second;
}

int pointCount(const Chart::Data& d)
{
    int n = std::max(d.count, 0);
    for (const auto& p : d.numbers)
        n = std::max(n, p.first + 1);
    for (const auto& p : d.texts)
        n = std::max(n, p.first + 1);
    for (const Chart::Area& a : d.areas)
        n = std::max(n, (a.lastRow - a.firstRow + 1) * (a.lastColumn - a.firstColumn + 1));
    return std::min(n, 0x7FFF);
}

// A colour as the records hold it: red, green, blue and a zero byte.
uint32_t storedColour(int32_t rgb)
{
    const uint32_t c = static_cast<uint32_t>(rgb);
    return ((c >> 16) & 0xFF) | (c & 0xFF00) | ((c & 0xFF) << 16);
}

// A frame's line: automatic.
void lineFormat(ChartRecords& r)
{
    r.u32(0).u16(0).u16(0xFFFF).u16(0x0009).u16(0x004D);
    r.end(kLineFormat);
}

// A frame's fill: automatic.
void areaFormat(ChartRecords& r)
{
    r.u32(0xFFFFFF).u32(0).u16(1).u16(1).u16(0x004E).u16(0x004D);
    r.end(kAreaFormat);
}

// A series' line and fill: none, a colour of its own (with its palette
// entry) or automatic; then its slices' distance from a pie's centre.
void seriesFormat(ChartRecords& r, const Chart::Series& s, bool lined, const XlsSheetCharts::PaletteEntry& entry)
{
    const auto index = [&entry](int32_t rgb) {
        const int i = entry ? entry(static_cast<uint32_t>(rgb)) : 0x4D;
        return static_cast<uint32_t>(i >= 8 && i < 64 ? i : 0x4D);
    };
    if (lined && !s.line)
        r.u32(0).u16(5).u16(0xFFFF).u16(0).u16(0x004D);
    else if (s.lineColour >= 0)
        r.u32(storedColour(s.lineColour)).u16(0).u16(0xFFFF).u16(0).u16(index(s.lineColour));
    else
        r.u32(0).u16(0).u16(0xFFFF).u16(0x0009).u16(0x004D);
    r.end(kLineFormat);
    if (s.fillColour >= 0)
        r.u32(storedColour(s.fillColour)).u32(0).u16(1).u16(0).u16(index(s.fillColour)).u16(0x004D);
    else
        r.u32(0xFFFFFF).u32(0).u16(1).u16(1).u16(0x004E).u16(0x004D);
    r.end(kAreaFormat);
    r.u16(0);
    r.end(kPieFormat);
}

// A Pos record placing its object automatically.
void automaticPos(ChartRecords& r, uint16_t topLeft)
{
    r.u16(topLeft).u16(2).zeros(16);
    r.end(kPos);
}

// A Text record of automatic colour and place, its flags given.
void textRecord(ChartRecords& r, uint16_t flags)
{
    r.u8(2).u8(2).u16(1).u32(0).zeros(16).u16(flags).u16(0x004D).u16(0).u16(0);
    r.end(kText);
}

// The axis of the type (0 across, 1 up) with its range and ticks; the
// values' with their major grid lines.
void chartAxis(ChartRecords& r, uint16_t type, bool categories)
{
    r.u16(type).zeros(16);
    r.end(kAxis);
    r.empty(kBegin);
    if (categories)
    {
        r.u16(1).u16(1).u16(1).u16(1);
        r.end(kCatSerRange);
        r.u16(0).u16(0).u16(1).u16(0).u16(1).u16(0).u16(0).u16(0).u16(0x00EF);
        r.end(kAxcExt);
    }
    else
    {
        r.f64(0).f64(0).f64(0).f64(0).f64(0).u16(0x011F);
        r.end(kValueRange);
    }
    r.u8(2).u8(0).u8(3).u8(1).u32(0).zeros(16).u16(0x0023).u16(0x004D).u16(0);
    r.end(kTick);
    if (type == 1)
    {
        r.u16(1);
        r.end(kAxisLineFormat);
        r.u32(0).u16(0).u16(0xFFFF).u16(0x0009).u16(0x004D);
        r.end(kLineFormat);
    }
    r.empty(kEnd);
}

} // namespace

std::vector<unsigned char> XlsSheetCharts::Write(const Chart& chart, const EntryOfSheet& entryOfSheet,
                                                 const FormulaMover& move, const PaletteEntry& paletteEntry)
{
    ChartRecords r;
    // The chart's header and the page it prints on.
    r.u16(0x0600).u16(0x0020).u16(0x0DBB).u16(0x07CC).u32(0x00000041).u32(0x00000006);
    r.end(kBof);
    r.empty(kHeader);
    r.empty(kFooter);
    r.u16(0);
    r.end(kHCenter);
    r.u16(0);
    r.end(kVCenter);
    // No printer settings: paper, scale 100, first page 1, fit 1 by 1, the
    // settings not valid, resolutions, margins of half an inch, one copy.
    r.u16(0).u16(100).u16(1).u16(1).u16(1).u16(0x0004).u16(0).u16(0).f64(0.5).f64(0.5).u16(1);
    r.end(kSetup);
    r.u16(3);
    r.end(kPrintSize);
    r.u16(0);
    r.end(kUnits);
    // The chart's place within its frame, in points (16.16).
    r.u32(0).u32(0).u32(480u << 16).u32(288u << 16);
    r.end(kChartRecord);
    r.empty(kBegin);
    r.u32(0x10000).u32(0x10000);
    r.end(kPlotGrowth);
    // The chart area: its border and fill automatic.
    r.u16(0).u16(0x0002);
    r.end(kFrame);
    r.empty(kBegin);
    lineFormat(r);
    areaFormat(r);
    r.empty(kEnd);
    // Each series of each group, numbered through the chart.
    int index = 0, points = 0;
    std::vector<const Chart::Series*> all;
    for (size_t g = 0; g < chart.groups.size(); ++g)
    {
        const Chart::Group& group = chart.groups[g];
        for (const Chart::Series& s : group.series)
        {
            if (index >= 254)
                break;
            all.push_back(&s);
            const int categories = pointCount(s.categories), values = pointCount(s.values);
            points = std::max(points, std::max(categories, values));
            // The categories as numbers (a scatter's x values) or texts.
            const bool numeric =
                s.categories.texts.empty() && (group.kind == Chart::EScatter || !s.categories.numbers.empty());
            r.u16(numeric ? 1 : 3)
                .u16(1)
                .u16(static_cast<uint32_t>(categories))
                .u16(static_cast<uint32_t>(values))
                .u16(1)
                .u16(0);
            r.end(kSeries);
            r.empty(kBegin);
            chartLink(r, 0, &s.name, entryOfSheet, move);
            const CsString name = seriesName(s);
            if (name.m_ulCount > 0)
            {
                r.u16(0).u8(static_cast<unsigned>(std::min<uint32_t>(name.m_ulCount, 255))).characters(name, 255);
                r.end(kSeriesText);
            }
            chartLink(r, 1, &s.values, entryOfSheet, move);
            chartLink(r, 2, &s.categories, entryOfSheet, move);
            chartLink(r, 3, nullptr, entryOfSheet, move);
            // The series' own format: its line and markers where it has
            // them.
            r.u16(0xFFFF).u16(static_cast<uint32_t>(index)).u16(static_cast<uint32_t>(index)).u16(0);
            r.end(kDataFormat);
            r.empty(kBegin);
            r.u8(0).u8(0);
            r.end(kBarShape);
            const bool lined = group.kind == Chart::ELine || group.kind == Chart::EScatter;
            seriesFormat(r, s, lined, paletteEntry);
            if (lined)
            {
                r.u32(0).u32(0xFFFFFF).u16(s.markers ? 2 : 0).u16(s.markers ? 0x0001 : 0).u16(0x004D).u16(0x004D).u32(
                    0x3C);
                r.end(kMarkerFormat);
            }
            r.empty(kEnd);
            r.u16(static_cast<uint32_t>(g));
            r.end(kSerToCrt);
            r.empty(kEnd);
            ++index;
        }
    }
    // Only the shown cells plotted, gaps for empty ones.
    r.u16(0x000A).u16(0);
    r.end(kShtProps);
    r.u16(1);
    r.end(kAxesUsed);
    r.u16(0).zeros(16);
    r.end(kAxisParent);
    r.empty(kBegin);
    automaticPos(r, 2);
    const Chart::Kind first = chart.groups.front().kind;
    if (first != Chart::EPie && first != Chart::EDoughnut)
    {
        chartAxis(r, 0, first != Chart::EScatter);
        chartAxis(r, 1, false);
        r.empty(kPlotArea);
        r.u16(0).u16(0x0003);
        r.end(kFrame);
        r.empty(kBegin);
        lineFormat(r);
        areaFormat(r);
        r.empty(kEnd);
    }
    for (size_t g = 0; g < chart.groups.size(); ++g)
    {
        const Chart::Group& group = chart.groups[g];
        r.zeros(16).u16(group.varyColors ? 1 : 0).u16(static_cast<uint32_t>(g));
        r.end(kChartFormat);
        r.empty(kBegin);
        const uint32_t stacked = group.grouping == Chart::EStandard ? 0 : group.grouping == Chart::EStacked ? 1 : 3;
        switch (group.kind)
        {
        case Chart::EBar:
            // Stacked bars lie over each other whole.
            r.u16(static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(
                  group.grouping != Chart::EStandard ? 100 : std::min(std::max(group.overlap, -100), 100)))))
                .u16(static_cast<uint32_t>(std::min(std::max(group.gap, 0), 500)))
                .u16((group.horizontal ? 1 : 0) | (stacked << 1));
            r.end(kBar);
            break;
        case Chart::ELine:
        case Chart::EArea:
            r.u16(stacked);
            r.end(group.kind == Chart::ELine ? kLine : kArea);
            break;
        case Chart::EPie:
        case Chart::EDoughnut:
            r.u16(static_cast<uint32_t>(group.firstAngle % 360))
                .u16(group.kind == Chart::EDoughnut ? static_cast<uint32_t>(std::min(std::max(group.holeSize, 10), 90))
                                                    : 0)
                .u16(0x0002);
            r.end(kPie);
            break;
        case Chart::EScatter:
            r.u16(100).u16(1).u16(0);
            r.end(kScatter);
            break;
        }
        if (g == 0 && chart.hasLegend)
        {
            // Its place: bottom, the top right corner, top, right or left,
            // laid out down the side where it stands at one.
            const char at = chart.legendPosition;
            const unsigned place = at == 'b' ? 0 : at == 'c' ? 1 : at == 't' ? 2 : at == 'l' ? 4 : 3;
            r.zeros(16).u8(place).u8(1).u16(place == 0 || place == 2 ? 0x000F : 0x001F);
            r.end(kLegend);
            r.empty(kBegin);
            automaticPos(r, 5);
            textRecord(r, 0x00B1);
            r.empty(kBegin);
            automaticPos(r, 2);
            chartLink(r, 0, nullptr, entryOfSheet, move);
            r.empty(kEnd);
            r.empty(kEnd);
        }
        r.empty(kEnd);
    }
    r.empty(kEnd);
    // The title; without one, a title deleted (else a chart of one series
    // shows that series' name in its place).
    const bool titled = chart.hasTitle && chart.title.m_ulCount > 0;
    textRecord(r, titled ? 0x0081 : 0x00C1);
    r.empty(kBegin);
    automaticPos(r, 2);
    if (titled)
    {
        chartLink(r, 0, nullptr, entryOfSheet, move);
        r.u16(0).u8(static_cast<unsigned>(std::min<uint32_t>(chart.title.m_ulCount, 255))).characters(chart.title, 255);
        r.end(kSeriesText);
    }
    r.u16(1).u16(0).u16(0);
    r.end(kObjectLink);
    r.empty(kEnd);
    r.empty(kEnd);
    // The cached values: the points by row, the series by column; the
    // values first, then the categories.
    r.u32(0).u32(static_cast<uint32_t>(points)).u16(0).u16(static_cast<uint32_t>(all.size())).u16(0);
    r.end(kDimensions);
    for (unsigned which = 1; which <= 3; ++which)
    {
        r.u16(which);
        r.end(kSiIndex);
        for (size_t k = 0; k < all.size() && which < 3; ++k)
        {
            const Chart::Data& d = which == 1 ? all[k]->values : all[k]->categories;
            for (const auto& n : d.numbers)
                if (n.first >= 0 && n.first < 0x7FFF)
                {
                    r.u16(static_cast<uint32_t>(n.first)).u16(static_cast<uint32_t>(k)).u16(0).f64(n.second);
                    r.end(kNumber);
                }
            for (const auto& t : d.texts)
                if (t.first >= 0 && t.first < 0x7FFF)
                {
                    const uint32_t n = std::min<uint32_t>(t.second.m_ulCount, 255);
                    r.u16(static_cast<uint32_t>(t.first)).u16(static_cast<uint32_t>(k)).u16(0).u16(n).characters(
                        t.second, 255);
                    r.end(kLabel);
                }
        }
    }
    r.empty(kEof);
    return r.out;
}

} // namespace XlsFilter
} // namespace ORX
