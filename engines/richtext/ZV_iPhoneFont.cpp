#include "engines/richtext/ZV_iPhoneFont.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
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

bool startsWith(const std::string& s, const char* prefix)
{
    return s.compare(0, std::strlen(prefix), prefix) == 0;
}

// Lower case without spaces or hyphens: "Liberation Serif" and
// "LiberationSerif-Bold" then share a prefix.
std::string squeezed(const std::string& s)
{
    std::string out;
    for (char c : s)
        if (c != ' ' && c != '-')
            out += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return out;
}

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
    struct Entry
    {
        std::vector<unsigned short> text;
        pg::Font::Shaping shaping;
        size_t hint = 0; // where the last piece found in it began
    };
    static const size_t kKept = 12;
    std::vector<Entry> entries;
    size_t next = 0;
    // Every text shaped whole so far: a document repeats paragraphs, table
    // cells and lines, and shaping a text again gives what it gave the first
    // time. Bounded by the units kept: past the bound all are dropped and the
    // filling starts again.
    typedef std::unordered_map<std::u16string, pg::Font::Shaping> Before;
    static const size_t kMostUnitsBefore = 1u << 18;
    Before before;
    size_t unitsBefore = 0;
};

struct ZV_iPhoneFont::Found
{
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
    std::string name;
    Class cls = kPlain;
    if (startsWith(family, "Arial"))
    {
        name = "Arial";
        cls = kMT;
    }
    else if (startsWith(family, "Courier"))
    {
        name = "CourierNewPS";
        cls = kMT;
    }
    else if (startsWith(family, "Georgia"))
        name = "Georgia";
    else if (startsWith(family, "Times New Roman"))
    {
        name = "TimesNewRomanPS";
        cls = kMT;
    }
    else if (startsWith(family, "Trebuchet"))
        name = bold && italic ? "Trebuchet" : "TrebuchetMS";
    else if (startsWith(family, "Verdana"))
        name = "Verdana";
    else
    {
        name = "Helvetica";
        cls = kOblique;
    }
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

void ZV_iPhoneFont::load(const std::string& family, bool bold, bool italic, int pixels)
{
    release();
    m_font.reset();
    const double size = std::max(1, pixels);
    const std::string name = PostScriptName(family, bold, italic);
    // A family the name table does not know is asked for by its own name
    // first (Calibri lays out with its metric-compatible face, not with
    // Helvetica's); Helvetica's face only when no face of it is found.
    if (startsWith(name, "Helvetica") && !family.empty() && family != "Helvetica")
    {
        std::string own = family;
        if (bold || italic)
            own += std::string("-") + (bold ? "Bold" : "") + (italic ? "Italic" : "");
        std::shared_ptr<const pg::Font> candidate = pg::Font::byName(own, size);
        const std::string wanted = squeezed(family);
        if (candidate && (squeezed(candidate->faceName()).compare(0, wanted.size(), wanted) == 0 ||
                          startsWith(family, "Calibri") || startsWith(family, "Cambria")))
        {
            m_font = candidate;
            return;
        }
    }
    m_font = pg::Font::byName(name, size);
}

void ZV_iPhoneFont::Initialize(const ZV_FontSpec& font, const ORX::Smart_ptr<ZV_iTwipsPixelsMapper>& mapper)
{
    const std::string family = font.typeface.HasName()
                                   ? ORX::ToUtf8(font.typeface.Name().m_pBuffer, font.typeface.Name().m_ulCount)
                                   : std::string();
    const int pixels = mapper ? mapper->VerticalTwipsToPixels(static_cast<int>(std::min<uint32_t>(font.size, 0x7FFFFF)),
                                                             false)
                              : static_cast<int>(font.size / 20);
    load(family, font.style.StrokeWeight() == 1, font.style.Posture() == 1, pixels);
}

void ZV_iPhoneFont::Initialize(unsigned size, const ORX::Smart_ptr<ZV_iTwipsPixelsMapper>& mapper)
{
    const int pixels = mapper ? mapper->VerticalTwipsToPixels(static_cast<int>(std::min(size, 0x7FFFFFu)), false)
                              : static_cast<int>(size / 20);
    load("Helvetica", false, false, pixels);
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
        return at + count <= e.text.size() && e.shaping.cuts[at] && e.text[at] == text[0] &&
               std::memcmp(e.text.data() + at, text, bytes) == 0;
    };
    auto take = [&](Shapings::Entry& e, size_t at) {
        e.hint = at;
        found.shaping = &e.shaping;
        found.begin = at;
    };
    // Where the last piece of each text began, and each text's start: a
    // line measures its pieces from one place again and again.
    bool seen = false;
    for (Shapings::Entry& e : m_shapings->entries)
        for (size_t at : {e.hint, size_t(0)})
            if (holds(e, at))
            {
                if (!exactPiece || e.shaping.exact(at, at + count))
                {
                    take(e, at);
                    return found;
                }
                seen = true;
            }
    // Text seen there that cannot be cut where the piece ends is shaped
    // alone; other text is looked for anywhere (a new line starting inside
    // text shaped for the line before).
    if (seen || count == 0)
        return found;
    // Each text from its second unit, places in increasing order, as a walk
    // unit by unit would meet them; the window steps by Horspool's rule on
    // the low byte of the unit under its last place (units sharing a low
    // byte share the shortest step, so no place holding the piece is
    // stepped over).
    size_t step[256];
    std::fill(step, step + 256, count);
    for (size_t i = 0; i + 1 < count; ++i)
        step[text[i] & 0xFF] = count - 1 - i;
    const unsigned short last = text[count - 1];
    for (Shapings::Entry& e : m_shapings->entries)
    {
        const unsigned short* units = e.text.data();
        for (size_t at = 1; at + count <= e.text.size();)
        {
            const unsigned short under = units[at + count - 1];
            if (under == last && at != e.hint && holds(e, at) &&
                (!exactPiece || e.shaping.exact(at, at + count)))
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
    Shapings::Entry& e = entries[m_shapings->next];
    m_shapings->next = (m_shapings->next + 1) % Shapings::kKept;
    e.text.assign(text, text + length);
    e.hint = 0;
    const size_t count = static_cast<size_t>(length);
    std::u16string key(reinterpret_cast<const char16_t*>(text), count);
    const Shapings::Before::const_iterator before = m_shapings->before.find(key);
    if (before != m_shapings->before.end())
        e.shaping = before->second;
    else
    {
        m_font->shape(text, count, e.shaping);
        if (count <= Shapings::kMostUnitsBefore)
        {
            if (m_shapings->unitsBefore + count > Shapings::kMostUnitsBefore)
            {
                m_shapings->before.clear();
                m_shapings->unitsBefore = 0;
            }
            m_shapings->before.emplace(std::move(key), e.shaping);
            m_shapings->unitsBefore += count;
        }
    }
    Found found;
    found.shaping = &e.shaping;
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
    // The sum of the units' advances, less those of characters that show
    // nothing, in text order (as the text measured alone sums them).
    const pg::Font::Shaping& s = *found.shaping;
    double total = s.width(found.begin, found.begin + count);
    if (std::none_of(text, text + count, showsNothing))
        return total;
    for (size_t i = 0; i < count; ++i)
        if (showsNothing(text[i]))
            total -= s.advances[found.begin + i];
    return std::max(0.0, total);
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
    if (i > 0 && !find(text, std::min(i, kept), false).shaping)
        keep(text, kept);
    exact = width(text, i);
    while (exact < room && i < length)
    {
        if (++i <= kept && !find(text, i, false).shaping)
            keep(text, kept);
        exact = width(text, i);
    }
    // Down to no character: the width stays the first character's, so a
    // width narrower than it leaves a negative remainder.
    while (i > 0 && exact > room)
        if (--i > 0)
            exact = width(text, i);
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
    return m_font ? std::max(0.0, m_font->ascender()) : 0;
}

double ZV_iPhoneFont::ExactDescent() const
{
    return m_font ? std::fabs(m_font->descender()) : 0;
}

double ZV_iPhoneFont::ExactLineHeight() const
{
    return m_font ? std::max(0.0, m_font->lineHeight()) : 0;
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
    m_shapings->before.clear();
    m_shapings->unitsBefore = 0;
    m_charsMeasured = 0;
    m_pixelsMeasured = 0;
}

} // namespace RTEngine
} // namespace ORX
