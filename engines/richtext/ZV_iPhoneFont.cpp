#include "engines/richtext/ZV_iPhoneFont.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engines/richtext/ZV_Formats.h"
#include "engines/richtext/ZV_iTwipsPixelsMapper.h"
#include "foundation/engine/Utf8.h"
#include "platform/graphics/PgFont.h"

namespace ORX {
namespace RTEngine {

namespace {

int truncated(double v)
{
    if (!(v == v) || v <= 0)
        return 0;
    return v >= 1e9 ? 1000000000 : static_cast<int>(v);
}

// Characters that end a line or paragraph or mark a place in the text show
// nothing and take no room, as on the platform the layout was made for: the
// shaper would give them the width of the face's missing-glyph box. A tab is
// measured as it is (its leaf takes its own width).
bool showsNothing(unsigned short c)
{
    return (c < 0x20 && c != 0x09) || c == 0x2028 || c == 0x2029;
}

} // namespace

// A line is measured again and again while it fills (each guess at what
// fits, what did fit, each piece of it, its width without trailing spaces),
// and the next line starts inside text that was shaped for this one: the
// last texts shaped are kept, and a piece of one of them is measured from
// its advances where shaping the piece alone gives the same glyphs.
struct ZV_iPhoneFont::Shapings
{
    // A text shaped whole, shared by the recent entries and the texts kept
    // from before; nothing[i] counts the units before i that show nothing.
    struct Shaped
    {
        std::vector<unsigned short> text;
        pg::Font::Shaping shaping;
        std::vector<uint32_t> nothing;

        // The width of the piece of count units at begin whose advances sum
        // to total (in text order): less the advances of characters that
        // show nothing, in text order (as the text measured alone sums them).
        double width(size_t begin, size_t count, double total) const
        {
            if (nothing[begin + count] == nothing[begin])
                return total;
            for (size_t i = 0; i < count; ++i)
                if (showsNothing(text[begin + i]))
                    total -= shaping.advances[begin + i];
            return std::max(0.0, total);
        }
    };
    struct Entry
    {
        std::shared_ptr<const Shaped> shaped;
        // The shaped text's units and cuts, read for every piece looked for.
        const unsigned short* units = nullptr;
        const uint8_t* cuts = nullptr;
        size_t size = 0;
        size_t hint = 0; // where the last piece found in it began
        // The unit at the hint and at the start where a piece may begin
        // there, else a value no unit has: most texts are passed over on it.
        uint32_t atHint = kNoPiece;
        uint32_t atStart = kNoPiece;
        static constexpr uint32_t kNoPiece = 0x10000;

        uint32_t pieceAt(size_t at) const { return at < size && cuts[at] ? units[at] : kNoPiece; }
        // The sums of the advances from sumFrom on, sums[k] of the first k
        // units: a line asks for the width of ever longer pieces from one
        // place, and each sum is the last one plus one advance, added in the
        // same order as a sum from the start.
        size_t sumFrom = 0;
        std::vector<double> sums;

        double sum(size_t begin, size_t end)
        {
            if (sums.empty() || begin != sumFrom)
            {
                sumFrom = begin;
                sums.assign(1, 0.0);
            }
            const std::vector<double>& advances = shaped->shaping.advances;
            for (size_t k = sums.size(); k <= end - begin && begin + k - 1 < advances.size(); ++k)
                sums.push_back(sums.back() + advances[begin + k - 1]);
            return sums[std::min(end - begin, sums.size() - 1)];
        }
    };
    static const size_t kKept = 12;
    std::vector<Entry> entries;
    size_t next = 0;
    // The entry a piece was last found in or kept to: pieces are looked for
    // there first (the next line starts in the text shaped for this one).
    size_t last = 0;
    // Every text shaped whole so far: a document repeats paragraphs, table
    // cells and lines, and shaping a text again gives what it gave the first
    // time. Bounded by the units kept: past the bound all are dropped and the
    // filling starts again. Keys point into the texts they map to.
    typedef std::unordered_map<std::u16string_view, std::shared_ptr<const Shaped>> Before;
    static const size_t kMostUnitsBefore = 1u << 18;
    Before before;
    size_t unitsBefore = 0;
    // The sums of advances of the text a fit measures, kept between fits.
    std::vector<double> fitSums;
};

struct ZV_iPhoneFont::Found
{
    Shapings::Entry* entry = nullptr;
    const pg::Font::Shaping* shaping = nullptr;
    size_t begin = 0;
};

ZV_iPhoneFont::ZV_iPhoneFont() : m_shapings(new Shapings()), m_charsMeasured(0), m_pixelsMeasured(0) {}

ZV_iPhoneFont::~ZV_iPhoneFont() {}

std::string ZV_iPhoneFont::PostScriptName(const std::string& family, bool bold, bool italic)
{
    enum Class
    {
        kPlain,
        kMT,
        kOblique
    };
    // The families the platform names its own way, by exact name; any other
    // family by its own name, so that the one font choice finds its face as
    // LibreOffice does (an unnamed one is Helvetica).
    std::string name;
    Class cls = kPlain;
    if (family == "Arial")
    {
        name = "Arial";
        cls = kMT;
    }
    else if (family == "Courier New" || family == "Courier")
    {
        name = "CourierNewPS";
        cls = kMT;
    }
    else if (family == "Georgia")
        name = "Georgia";
    else if (family == "Times New Roman")
    {
        name = "TimesNewRomanPS";
        cls = kMT;
    }
    else if (family == "Trebuchet MS")
        name = bold && italic ? "Trebuchet" : "TrebuchetMS";
    else if (family == "Verdana")
        name = "Verdana";
    else if (family.empty() || family == "Helvetica")
    {
        name = "Helvetica";
        cls = kOblique;
    }
    else
        return pg::styledFamilyName(family, bold, italic);
    if (bold)
        name += "-Bold";
    if (italic)
    {
        if (!bold)
            name += "-";
        name += cls == kOblique ? "Oblique" : "Italic";
    }
    if (cls == kMT)
        name += "MT";
    return name;
}

void ZV_iPhoneFont::load(const std::string& family, bool bold, bool italic, double pixels, double scale,
                         bool kerned)
{
    release();
    m_font.reset();
    m_scale = scale > 0 ? scale : 1.0;
    pg::FontSetting setting;
    setting.kerning = kerned;
    m_font = pg::Font::byName(PostScriptName(family, bold, italic), std::max(1.0, pixels), setting);
}

namespace {

// Pixels per point of the mapper's view.
double scaleOf(const ORX::Smart_ptr<ZV_iTwipsPixelsMapper>& mapper)
{
    return mapper ? static_cast<double>(mapper->GetScaleFactor()) : 1.0;
}

// The pixels of a font size in twips, unrounded: a size of half points
// (10.5 pt) is measured and drawn at its own size, not the next whole
// pixel's (at scale 1 a pixel is a point).
double exactPixels(uint32_t twips, const ORX::Smart_ptr<ZV_iTwipsPixelsMapper>& mapper)
{
    return static_cast<double>(std::min<uint32_t>(twips, 0x7FFFFF)) / 20.0 * scaleOf(mapper);
}

} // namespace

void ZV_iPhoneFont::Initialize(const ZV_FontSpec& font, const ORX::Smart_ptr<ZV_iTwipsPixelsMapper>& mapper)
{
    const std::string family = font.typeface.HasName()
                                   ? ORX::ToUtf8(font.typeface.Name().m_pBuffer, font.typeface.Name().m_ulCount)
                                   : std::string();
    load(family, font.style.StrokeWeight() == 1, font.style.Posture() == 1, exactPixels(font.size, mapper),
         scaleOf(mapper), font.style.Kerned());
    m_capitals = font.style.Capitals();
}

void ZV_iPhoneFont::Initialize(unsigned size, const ORX::Smart_ptr<ZV_iTwipsPixelsMapper>& mapper)
{
    load("Helvetica", false, false, exactPixels(size, mapper), scaleOf(mapper));
}

void ZV_iPhoneFont::Initialize(const ORX::Smart_ptr<ZV_iTwipsPixelsMapper>& mapper)
{
    const int twips = mapper ? mapper->VerticalPixelsToTwips(kSmallSystemFontSize, false) : kSmallSystemFontSize * 20;
    Initialize(static_cast<unsigned>(std::max(twips, 1)), mapper);
}

ZV_iPhoneFont::Found ZV_iPhoneFont::find(const unsigned short* text, int length, bool exactPiece) const
{
    Found found;
    const size_t count = static_cast<size_t>(length);
    const size_t bytes = count * sizeof(unsigned short);
    auto holds = [&](const Shapings::Entry& e, size_t at) {
        return at + count <= e.size && e.units[at] == text[0] && e.cuts[at] &&
               std::memcmp(e.units + at, text, bytes) == 0;
    };
    std::vector<Shapings::Entry>& entries = m_shapings->entries;
    // The entries from the one used last, round.
    const size_t kept = entries.size();
    const size_t from = m_shapings->last < kept ? m_shapings->last : 0;
    auto entry = [&](size_t k) -> Shapings::Entry& { return entries[from + k < kept ? from + k : from + k - kept]; };
    auto take = [&](Shapings::Entry& e, size_t at) {
        m_shapings->last = static_cast<size_t>(&e - entries.data());
        e.hint = at;
        e.atHint = e.pieceAt(at);
        found.entry = &e;
        found.shaping = &e.shaped->shaping;
        found.begin = at;
    };
    // Where the last piece of each text began, and each text's start: a
    // line measures its pieces from one place again and again.
    bool seen = false;
    const uint32_t first = count > 0 ? text[0] : Shapings::Entry::kNoPiece;
    // Whether the piece is at e's place at, whose unit there is unit.
    auto there = [&](const Shapings::Entry& e, size_t at, uint32_t unit) {
        return unit == first && at + count <= e.size && std::memcmp(e.units + at, text, bytes) == 0;
    };
    for (size_t k = 0; k < kept; ++k)
    {
        Shapings::Entry& e = entry(k);
        if (there(e, e.hint, e.atHint))
        {
            if (!exactPiece || e.shaped->shaping.exact(e.hint, e.hint + count))
            {
                take(e, e.hint);
                return found;
            }
            seen = true;
        }
        if (e.hint != 0 && there(e, 0, e.atStart))
        {
            if (!exactPiece || e.shaped->shaping.exact(0, count))
            {
                take(e, 0);
                return found;
            }
            seen = true;
        }
    }
    // Text seen there that cannot be cut where the piece ends is shaped
    // alone; other text is looked for anywhere (a new line starting inside
    // text shaped for the line before).
    if (seen || count == 0)
        return found;
    // Each text from its second unit (the one used last first), places in
    // increasing order, as a walk unit by unit would meet them; the window
    // steps by Horspool's rule on the low byte of the unit under its last
    // place (units sharing a low byte share the shortest step, so no place
    // holding the piece is stepped over). Steps are at most 255, which
    // passes over no place either, so that the table is small to fill: only
    // the last 255 units of the piece give shorter ones.
    uint8_t step[256];
    const size_t longest = std::min<size_t>(count, 255);
    std::memset(step, static_cast<int>(longest), sizeof step);
    for (size_t i = count - longest; i + 1 < count; ++i)
        step[text[i] & 0xFF] = static_cast<uint8_t>(count - 1 - i);
    const unsigned short last = text[count - 1];
    for (size_t k = 0; k < kept; ++k)
    {
        Shapings::Entry& e = entry(k);
        const unsigned short* units = e.units;
        const size_t size = e.size;
        for (size_t at = 1; at + count <= size;)
        {
            const unsigned short under = units[at + count - 1];
            if (under == last && at != e.hint && holds(e, at) &&
                (!exactPiece || e.shaped->shaping.exact(at, at + count)))
            {
                take(e, at);
                return found;
            }
            at += step[under & 0xFF];
        }
    }
    return found;
}

ZV_iPhoneFont::Found ZV_iPhoneFont::keep(const unsigned short* text, int length) const
{
    // The oldest entry gives way.
    std::vector<Shapings::Entry>& entries = m_shapings->entries;
    if (entries.size() < Shapings::kKept)
        entries.emplace_back();
    m_shapings->last = m_shapings->next;
    Shapings::Entry& e = entries[m_shapings->next];
    m_shapings->next = (m_shapings->next + 1) % Shapings::kKept;
    e.hint = 0;
    e.sums.clear();
    const size_t count = static_cast<size_t>(length);
    const Shapings::Before::const_iterator before =
        m_shapings->before.find(std::u16string_view(reinterpret_cast<const char16_t*>(text), count));
    if (before != m_shapings->before.end())
        e.shaped = before->second;
    else
    {
        std::shared_ptr<Shapings::Shaped> shaped = std::make_shared<Shapings::Shaped>();
        shaped->text.assign(text, text + length);
        if (m_capitals)
        {
            std::vector<unsigned short> capitals(text, text + count);
            for (unsigned short& c : capitals)
                c = FontStyle::Capital(c);
            m_font->shape(capitals.data(), count, shaped->shaping);
        }
        else
            m_font->shape(text, count, shaped->shaping);
        shaped->nothing.resize(count + 1);
        shaped->nothing[0] = 0;
        for (size_t i = 0; i < count; ++i)
            shaped->nothing[i + 1] = shaped->nothing[i] + (showsNothing(text[i]) ? 1 : 0);
        e.shaped = shaped;
        if (count <= Shapings::kMostUnitsBefore)
        {
            if (m_shapings->unitsBefore + count > Shapings::kMostUnitsBefore)
            {
                m_shapings->before.clear();
                m_shapings->unitsBefore = 0;
            }
            m_shapings->before.emplace(
                std::u16string_view(reinterpret_cast<const char16_t*>(shaped->text.data()), count), shaped);
            m_shapings->unitsBefore += count;
        }
    }
    e.units = e.shaped->text.data();
    e.cuts = e.shaped->shaping.cuts.data();
    e.size = e.shaped->text.size();
    e.atStart = e.pieceAt(0);
    e.atHint = e.atStart;
    Found found;
    found.entry = &e;
    found.shaping = &e.shaped->shaping;
    return found;
}

double ZV_iPhoneFont::width(const unsigned short* text, int length) const
{
    if (!m_font || !text || length <= 0)
        return 0;
    const size_t count = static_cast<size_t>(length);
    Found found = find(text, length, true);
    // A text shaped whole is always measured exactly.
    if (!found.shaping)
        found = keep(text, length);
    Shapings::Entry& e = *found.entry;
    return e.shaped->width(found.begin, count, e.sum(found.begin, found.begin + count));
}

int ZV_iPhoneFont::MeasureText(const unsigned short* text, int length) const
{
    return truncated(width(text, length));
}

int ZV_iPhoneFont::TextCount(const unsigned short* text, int length, int width, int& remaining) const
{
    double exact = 0;
    const int count = fit(text, length, static_cast<double>(width), exact);
    remaining = width - truncated(exact);
    return count;
}

double ZV_iPhoneFont::ExactWidth(const unsigned short* text, int length) const
{
    return width(text, length);
}

int ZV_iPhoneFont::ExactTextCount(const unsigned short* text, int length, double width, double& remaining) const
{
    double exact = 0;
    const int count = fit(text, length, width, exact);
    remaining = width - exact;
    return count;
}

int ZV_iPhoneFont::fit(const unsigned short* text, int length, double room, double& exact) const
{
    exact = 0;
    if (!m_font || !text || length <= 0)
        return 0;
    if (m_charsMeasured == 0)
    {
        static const unsigned short t = 't', w = 'w', e = 'e';
        const double average = 0.22 * m_font->measure(&t, 1) + 0.05 * m_font->measure(&w, 1) +
                               0.73 * m_font->measure(&e, 1);
        m_charsMeasured = 1;
        m_pixelsMeasured = truncated(average);
    }
    int i = length;
    // Without measured pixels (a font of no width) the whole text is guessed.
    if (m_pixelsMeasured > 0)
    {
        const double guess = static_cast<double>(m_charsMeasured) / static_cast<double>(m_pixelsMeasured) * room;
        i = !(guess > 0) ? 0 : guess >= length ? length : static_cast<int>(guess);
    }
    // Whether characters fit is decided on their unrounded width: text
    // 468.5 pixels wide does not fit into 468 pixels, although its width in
    // whole pixels (truncated) would.
    // The text up to the end is shaped once, so that the widths of its
    // leading parts come from its advances.
    const int kept = std::min(length, 1024);
    // The shaped text found or kept for the leading units: it holds
    // text[0, held) from begin, and the widths of ever longer leading parts
    // come from it while they are exact pieces of it (any text holding an
    // exact piece gives the piece the same advances as shaping it alone).
    std::shared_ptr<const Shapings::Shaped> place;
    size_t begin = 0;
    size_t held = 0;
    std::vector<double>& sums = m_shapings->fitSums;
    auto hold = [&](const Found& found, size_t count) {
        place = found.entry->shaped;
        begin = found.begin;
        held = count;
        sums.assign(1, 0.0);
    };
    // Whether place holds text[0, n): a part it holds, or one unit more.
    auto holds = [&](int n) {
        const size_t count = static_cast<size_t>(n);
        if (place && count == held + 1 && begin + held < place->text.size() && place->text[begin + held] == text[held])
            held = count;
        return place && count <= held;
    };
    // The text up to kept shaped once, unless some kept text holds
    // text[0, n) where a piece may begin.
    auto shapeFor = [&](int n) {
        if (holds(n))
            return;
        const Found found = find(text, n, false);
        if (found.shaping)
            hold(found, static_cast<size_t>(n));
        else
            hold(keep(text, kept), static_cast<size_t>(kept));
    };
    auto measure = [&](int n) {
        const size_t count = static_cast<size_t>(n);
        if (n <= 0 || !place || count > held || !place->shaping.exact(begin, begin + count))
            return width(text, n);
        if (sums.size() <= count)
        {
            // Each sum the last one plus one advance, in text order.
            const double* advances = place->shaping.advances.data() + begin;
            size_t k = sums.size();
            sums.resize(count + 1);
            double* sum = sums.data();
            for (; k <= count; ++k)
                sum[k] = sum[k - 1] + advances[k - 1];
        }
        return place->width(begin, count, sums[count]);
    };
    if (i > 0)
        shapeFor(std::min(i, kept));
    exact = measure(i);
    while (exact < room && i < length)
    {
        if (++i <= kept)
            shapeFor(i);
        exact = measure(i);
    }
    // Down to no character: the width stays the first character's, so a
    // width narrower than it leaves a negative remainder.
    while (i > 0 && exact > room)
        if (--i > 0)
            exact = measure(i);
    // The line's pieces are measured next from where the fit began: its sums
    // go to the entry of the text it measured, when that is still kept.
    if (place && sums.size() > 1)
        for (Shapings::Entry& e : m_shapings->entries)
            if (e.shaped == place)
            {
                if (e.sums.empty() || e.sumFrom != begin || e.sums.size() < sums.size())
                {
                    e.sumFrom = begin;
                    e.sums.swap(sums);
                }
                break;
            }
    m_charsMeasured += i;
    m_pixelsMeasured += truncated(exact);
    if (m_charsMeasured < 0 || m_pixelsMeasured < 0 || m_charsMeasured > 0x3FFFFFFF || m_pixelsMeasured > 0x3FFFFFFF)
    {
        m_charsMeasured = std::max(1, (m_charsMeasured & 0x7FFFFFFF) / 2);
        m_pixelsMeasured = (m_pixelsMeasured & 0x7FFFFFFF) / 2;
    }
    return i;
}

int ZV_iPhoneFont::Ascent() const
{
    return m_font ? truncated(m_font->ascender()) : 0;
}

int ZV_iPhoneFont::Descent() const
{
    return m_font ? truncated(std::fabs(m_font->descender())) : 0;
}

int ZV_iPhoneFont::LineHeight() const
{
    return m_font ? truncated(m_font->lineHeight() + 0.5) : 0;
}

double ZV_iPhoneFont::ExactAscent() const
{
    // The text sits as low as Windows sets the face (LibreOffice sets a
    // Word document's lines so): for a face whose line gap lies above its
    // typographic ascender (Carlito) the baseline comes a gap lower; the
    // line stays as tall.
    if (!m_font)
        return 0;
    const double room = m_font->lineHeight() - std::fabs(m_font->descender());
    return std::max(0.0, std::max(m_font->ascender(), std::min(m_font->windowsAscender(), room)));
}

double ZV_iPhoneFont::ExactDescent() const
{
    return m_font ? std::fabs(m_font->descender()) : 0;
}

double ZV_iPhoneFont::ExactLineHeight() const
{
    // A line is as tall as LibreOffice sets a document's: the face's
    // ascent, descent and line gap each rounded to whole units of 1/8640
    // inch (six to the twip), the ascent and descent then rounded to the
    // twip together and the gap on its own. Liberation Serif's 10 pt line
    // is so 231 twips where its unrounded height (229.98) gave 230, a
    // twip a line that made a page of ruled rows end a pixel or more
    // higher.
    if (!m_font)
        return 0;
    const double exact = std::max(0.0, m_font->lineHeight());
    const double perPixel = 120.0 / m_scale;
    const double ascent = std::max(0.0, m_font->ascender());
    const double descent = std::fabs(m_font->descender());
    const double gap = exact - ascent - descent;
    if (!(exact * perPixel < 1e9) || gap < 0)
        return exact;
    auto units = [perPixel](double pixels) { return std::floor(pixels * perPixel + 0.5); };
    const double twips = std::floor((units(ascent) + units(descent)) / 6.0 + 0.5) + std::floor(units(gap) / 6.0 + 0.5);
    return twips * m_scale / 20.0;
}

double ZV_iPhoneFont::ascender() const
{
    return m_font ? m_font->ascender() : 0;
}

void ZV_iPhoneFont::release()
{
    if (!m_font)
        return;
    m_font.reset();
    m_shapings->entries.clear();
    m_shapings->next = 0;
    m_shapings->last = 0;
    m_shapings->before.clear();
    m_shapings->unitsBefore = 0;
    m_charsMeasured = 0;
    m_pixelsMeasured = 0;
}

} // namespace RTEngine
} // namespace ORX
