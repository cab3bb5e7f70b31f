#include "formats/metafile/driver/iPhoneTextFlow.h"

#include <algorithm>
#include <cmath>

#include "formats/metafile/MfGdiDeviceContext.h"
#include "formats/metafile/MfGdiRasterBitmap.h"
#include "formats/metafile/driver/iPhoneBitmap.h"
#include "formats/metafile/driver/iPhoneCharacterRun.h"
#include "formats/metafile/driver/iPhoneFont.h"
#include "formats/metafile/driver/iPhoneParagraphRun.h"
#include "formats/metafile/driver/iPhonePen.h"
#include "platform/graphics/PgContext.h"
#include "platform/graphics/PgFont.h"

namespace {

// Alpha above 255 (full opacity of a drawing object) is opaque.
double textAlphaOf(const CsColour& c)
{
    return (c.alpha > 255 ? 255 : c.alpha) / 255.0;
}

// The selection look: the colour mixed three to one with m.
pg::Rgba mix(const CsColour& c, double mr, double mg, double mb)
{
    auto one = [](double v, double m) {
        return std::floor(((v / 255) * 0.7490196078431373 + (m / 255) * 0.25098039215686274) * 255) / 255;
    };
    return {one(c.red & 0xFF, mr), one(c.green & 0xFF, mg), one(c.blue & 0xFF, mb), textAlphaOf(c)};
}

pg::Rgba plainRgba(const CsColour& c)
{
    return {(c.red & 0xFF) / 255.0, (c.green & 0xFF) / 255.0, (c.blue & 0xFF) / 255.0, textAlphaOf(c)};
}

bool endsSegment(unsigned short c)
{
    return c == 0 || c == 0x0B || c == 0x0D || c == 0x0A;
}

float measure(const MfGdiFont& f, const unsigned short* text, uint32_t n)
{
    const iPhoneFont* font = dynamic_cast<const iPhoneFont*>(&f);
    return font ? font->MeasureText(text, n)[0] : 0.0f;
}

int32_t heightOf(const MfGdiFont& f)
{
    const iPhoneFont* font = dynamic_cast<const iPhoneFont*>(&f);
    return font ? font->GetHeight() : 0;
}

// The width lines are laid into when the text does not wrap: wider than
// any text drawn, small enough that indents added to it stay in range.
const int32_t kUnwrappedWidth = 1 << 28;

int32_t toInt(double v)
{
    if (!(v > -2147483648.0))
        return INT32_MIN;
    if (!(v < 2147483647.0))
        return INT32_MAX;
    return static_cast<int32_t>(v);
}

} // namespace

iPhoneTextFlow* iPhoneTextFlow::StartFlow(MfGdiDeviceContext& dc, const ChVector<CsRect<int32_t> >& rects,
                                          const ChVector<MfGdiParagraphRun::enVerticalAlignment>& alignments,
                                          const ChVector<MfGdiCharacterRun*>& characterRuns,
                                          const ChVector<MfGdiParagraphRun*>& paragraphRuns)
{
    std::unique_ptr<iPhoneTextFlow> f(new iPhoneTextFlow);
    f->m_dc = &dc;
    if (dc.m_font)
        f->m_dcFont.reset(dc.m_font->clone());
    f->m_rects = rects;
    f->m_alignments = alignments;
    for (uint32_t i = 0; i < characterRuns.m_count; ++i)
        if (MfGdiCharacterRun* r = characterRuns.m_vector[i])
            f->m_charRuns.push_back(std::shared_ptr<iPhoneCharacterRun>(
                new iPhoneCharacterRun(nullptr, r->m_count, r->m_format)));
    for (uint32_t i = 0; i < paragraphRuns.m_count; ++i)
        if (MfGdiParagraphRun* r = paragraphRuns.m_vector[i])
            f->m_paraRuns.push_back(std::shared_ptr<iPhoneParagraphRun>(
                new iPhoneParagraphRun(nullptr, r->GetCharacterCount(), r->GetParagraphFormat())));
    return f.release();
}

iPhoneTextFlow::~iPhoneTextFlow() {}

iPhoneFont* iPhoneTextFlow::CreateFont(const MfGdiCharacterRun::CHARACTER_FORMAT& f, int32_t& shift)
{
    shift = 0;
    uint32_t size = f.m_size;
    const int32_t s16 = static_cast<int16_t>(static_cast<uint16_t>(f.m_size));
    if (f.m_styleFlags & MfGdiCharacterRun::STYLE_SUBSCRIPT)
    {
        shift = s16 * -15 / 100;
        size = static_cast<uint32_t>(uint64_t(size) * 65 / 100);
    }
    else if (f.m_styleFlags & MfGdiCharacterRun::STYLE_SUPERSCRIPT)
    {
        shift = s16 * 35 / 100;
        size = static_cast<uint32_t>(uint64_t(size) * 65 / 100);
    }
    iPhoneFont* font = new iPhoneFont;
    font->init(static_cast<int32_t>(std::min<uint32_t>(size, INT32_MAX)),
               (f.m_styleFlags & MfGdiCharacterRun::STYLE_BOLD) != 0,
               (f.m_styleFlags & MfGdiCharacterRun::STYLE_ITALIC) != 0,
               (f.m_styleFlags & MfGdiCharacterRun::STYLE_UNDERLINE) != 0,
               (f.m_styleFlags & MfGdiCharacterRun::STYLE_STRIKE) != 0, f.m_faceName);
    return font;
}

const MfGdiFont* iPhoneTextFlow::FontOfRun(uint32_t run, int32_t& shift)
{
    iPhoneCharacterRun& r = *m_charRuns[run];
    shift = 0;
    if (r.m_format.m_size == 0)
        return m_dcFont.get();
    if (!r.getFont())
    {
        int32_t s = 0;
        iPhoneFont* f = CreateFont(r.m_format, s);
        f->setReferenceScale(m_referenceScale);
        if (run < m_sizesHmm.size() && m_sizesHmm[run] > 0 && r.m_format.m_size > 0)
            f->setReferenceSize(m_sizesHmm[run] / HmmPerUnit() * std::fabs(double(f->m_height)) /
                                double(r.m_format.m_size));
        r.setFont(f, s);
    }
    shift = r.getShift();
    return r.getFont();
}

bool iPhoneTextFlow::Stopped() const
{
    return m_lines.size() >= kMaxLines || m_y - m_bottom > kMaxOverrun;
}

void iPhoneTextFlow::LayoutText(int32_t, int32_t, int32_t w, int32_t h)
{
    m_lines.clear();
    m_y = 0;
    m_bottom = h;
    m_run = 0;
    const uint32_t length = m_text.m_ulCount;
    m_charCounts.clear();
    m_paraCounts.clear();
    uint64_t covered = 0;
    for (auto& r : m_charRuns)
    {
        m_charCounts.push_back(r->m_count);
        covered += r->m_count;
    }
    if (!m_charCounts.empty() && covered < length)
        m_charCounts.back() += static_cast<uint32_t>(length + 1 - covered);
    covered = 0;
    for (auto& r : m_paraRuns)
    {
        m_paraCounts.push_back(r->GetCharacterCount());
        covered += r->GetCharacterCount();
    }
    if (!m_paraCounts.empty() && covered < length)
        m_paraCounts.back() += static_cast<uint32_t>(length + 1 - covered);
    m_runLeft = m_charCounts.empty() ? 0 : m_charCounts[0];

    uint32_t pos = 0;
    bool first = true;
    m_firstParagraph = true;
    for (uint32_t p = 0; p < m_paraRuns.size() && pos <= length && !Stopped(); ++p)
    {
        const MfGdiParagraphRun::PARAGRAPH_FORMAT& F = m_paraRuns[p]->GetParagraphFormat();
        const uint32_t n = std::min<uint32_t>(m_paraCounts[p], length - pos);
        m_y += F.m_spaceBefore;
        uint32_t segStart = pos;
        for (uint32_t i = pos; i < pos + n && !Stopped(); ++i)
        {
            const unsigned short c = m_text.m_pBuffer[i];
            if (!endsSegment(c) && i + 1 != pos + n)
                continue;
            uint32_t segLength = i + 1 - segStart;
            if (c == 0 && segLength > 1)
                --segLength;
            LayoutParagraph(m_wrap ? w : kUnwrappedWidth, segStart, segLength, p, first);
            first = c == 0x0D || c == 0x0A;
            if (first)
                m_firstParagraph = false;
            segStart = i + 1;
            // A run of several paragraphs spaces each of them: the run's
            // start and end take theirs around the loop.
            if (first && i + 1 < pos + n)
                m_y += int64_t(F.m_spaceAfter) + F.m_spaceBefore;
        }
        pos += n;
        m_y += F.m_spaceAfter;
        if (n == 0)
            break;
    }
}

double iPhoneTextFlow::FitHeight() const
{
    double total = 0;
    for (const auto& l : m_lines)
    {
        bool empty = l->firstLine;
        for (uint32_t i = l->first; i <= l->last && i < m_text.m_ulCount && empty; ++i)
            empty = endsSegment(m_text.m_pBuffer[i]);
        if (!empty)
            total = std::max(total, l->bottom);
    }
    return total > 0 ? total : double(TextHeight());
}

int64_t iPhoneTextFlow::TextHeight() const
{
    int64_t total = 0;
    for (const auto& l : m_lines)
        total = std::max<int64_t>(total, int64_t(l->y) + l->height);
    return total;
}

void iPhoneTextFlow::ApplyScale(uint32_t percent)
{
    if (m_sizes.empty() && m_formats.empty())
    {
        for (const auto& r : m_charRuns)
            m_sizes.push_back(r->m_format.m_size);
        for (const auto& r : m_paraRuns)
            m_formats.push_back(r->GetParagraphFormat());
    }
    // Percentages count from the text the fit starts from: what is stored
    // over the share of it the stored text already is. Spacing and indents
    // count so too (measured on LibreOffice's fitted slides: they come out
    // closer than spacing and indents kept at their stored values).
    const double base = m_fitBase;
    auto scaled = [percent, base](int64_t v) { return std::llround(double(v) * percent / (100 * base)); };
    // On the reference device a size scales as LibreOffice scales it: the
    // full size in whole hundredths of a millimetre, scaled and truncated.
    // Drawn sizes stay whole units, the nearest to that. A text stored at a
    // share of its size fits from the whole units nearest its stored sizes
    // over that share (a file's sizes are whole units, the stored ones
    // rounded after the share).
    m_sizesHmm.assign(m_referenceScale > 0 ? m_charRuns.size() : 0, 0.0);
    for (size_t i = 0; i < m_charRuns.size(); ++i)
    {
        MfGdiCharacterRun::CHARACTER_FORMAT format = m_charRuns[i]->m_format;
        format.m_size = static_cast<uint32_t>(scaled(m_sizes[i]));
        if (!m_sizesHmm.empty())
        {
            const double full = base < 1 ? std::round(double(m_sizes[i]) / base) : double(m_sizes[i]);
            m_sizesHmm[i] = std::floor(std::round(full * HmmPerUnit()) * percent / 100);
        }
        m_charRuns[i]->SetCharacterFormat(format);
        m_charRuns[i]->setFont(nullptr, 0);
    }
    // Spacing and indents shrink with the text; the rectangle does not.
    for (size_t i = 0; i < m_paraRuns.size(); ++i)
    {
        MfGdiParagraphRun::PARAGRAPH_FORMAT format = m_formats[i];
        format.m_spaceBefore = static_cast<int32_t>(scaled(format.m_spaceBefore));
        format.m_spaceAfter = static_cast<int32_t>(scaled(format.m_spaceAfter));
        format.m_leftIndent = static_cast<int32_t>(scaled(format.m_leftIndent));
        format.m_firstLineOffset = static_cast<int32_t>(scaled(format.m_firstLineOffset));
        format.m_rightIndent = static_cast<int32_t>(scaled(format.m_rightIndent));
        if (format.m_lineSpacingRule == MfGdiParagraphRun::SPACING_EXACT)
            format.m_lineSpacingValue = static_cast<int32_t>(scaled(format.m_lineSpacingValue));
        m_paraRuns[i]->SetParagraphFormat(format);
    }
    m_scale = percent;
}

// The text is laid out again at a whole percentage of its size as
// LibreOffice shrinks text on overflow: each try scales the last one by the
// square root of the height there is over the height taken, rounded down,
// never above 100 %; it ends when a percentage comes round again or after
// ten tries, and the largest percentage tried that fitted is drawn (the
// smallest tried when none did). Text whose sizes are already a share of
// those it fits from starts at that share, whole percent, and may grow.
void iPhoneTextFlow::FitToHeight(int32_t x, int32_t y, int32_t w, int32_t h)
{
    const int kTries = 10;
    uint32_t scale = 100, best = 0, smallest = 100;
    if (m_fitBase < 1)
    {
        scale = std::max<uint32_t>(1, static_cast<uint32_t>(std::floor(m_fitBase * 100)));
        ApplyScale(scale);
        LayoutText(x, y, w, h);
    }
    std::vector<uint32_t> tried;
    for (int i = 0; i < kTries; ++i)
    {
        const double total = FitHeight();
        const double factor = total > 0 ? std::sqrt(double(std::max(h, 0)) / total) : 1.0;
        if (factor >= 1.0)
            best = std::max(best, scale);
        if (std::find(tried.begin(), tried.end(), scale) != tried.end())
            break;
        tried.push_back(scale);
        smallest = std::min(smallest, scale);
        if (factor >= 1.0 && scale == 100)
            break;
        const uint32_t next =
            std::max<uint32_t>(1, std::min<uint32_t>(100, static_cast<uint32_t>(double(scale) * factor)));
        if (next != scale)
        {
            ApplyScale(next);
            LayoutText(x, y, w, h);
        }
        scale = next;
    }
    const uint32_t chosen = best ? best : smallest;
    if (chosen != m_scale)
    {
        ApplyScale(chosen);
        LayoutText(x, y, w, h);
    }
}

void iPhoneTextFlow::FinishLine(Line& line, uint32_t next, int32_t adj)
{
    const MfGdiParagraphRun::PARAGRAPH_FORMAT& F = m_paraRuns[line.paragraph]->GetParagraphFormat();
    line.last = next > 0 ? next - 1 : 0;
    const int64_t h = line.height;
    int64_t advance;
    // The next line's top, unrounded: lines in percent of their size are
    // a fraction of a unit apart, which adds up over a text.
    double nextTop = -1;
    switch (F.m_lineSpacingRule)
    {
    case MfGdiParagraphRun::SPACING_PERCENT_OF_SIZE:
    {
        // The cell is 1.2 times the size, or the face's own height where the
        // flow asks for it (table text as LibreOffice lays it out).
        const bool faceCell = m_faceHeightLines && line.size > 0 && h > 0;
        const int64_t cell = line.size > 0 && !faceCell ? int64_t(line.size) * 12 / 10 : h;
        // A line of the first paragraph that holds nothing but its break
        // keeps its full height where the spacing is tighter than single
        // (LibreOffice shrinks no such line; later empty lines it does).
        int32_t percent = F.m_lineSpacingValue;
        if (percent < 100 && m_firstParagraph)
        {
            bool empty = true;
            for (uint32_t i = line.first; i < next && i < m_text.m_ulCount && empty; ++i)
                empty = endsSegment(m_text.m_pBuffer[i]);
            if (empty)
                percent = 100;
        }
        // The cell is 1.2 times the size and the line the percentage of it,
        // fractions kept from line to line. On the reference device (slide
        // text, laid out as LibreOffice lays it out) both are whole
        // hundredths of a millimetre as LibreOffice computes them: the size
        // to the nearest, the cell and the line truncated.
        const double cellShare = faceCell ? double(h) / line.size : 1.2;
        double exactCell = line.size > 0 ? double(line.size) * cellShare : double(h);
        double exactAdvance = exactCell * percent / 100;
        if (line.size > 0 && m_referenceScale > 0)
        {
            const double hmmPerUnit = HmmPerUnit();
            const double sizeHmm = line.sizeHmm > 0 ? line.sizeHmm : std::round(double(line.size) * hmmPerUnit);
            const double cellHmm = std::floor(sizeHmm * cellShare);
            exactCell = cellHmm / hmmPerUnit;
            exactAdvance = std::floor(cellHmm * percent / 100) / hmmPerUnit;
        }
        advance = static_cast<int64_t>(std::llround(exactAdvance));
        nextTop = m_y + exactAdvance;
        // The baseline lies the line's size below the top of its cell (a
        // sixth of the cell below it, whatever the face's own descent); what
        // a wider line adds goes above it, and a tighter line keeps at most
        // four fifths of its height above the baseline (as LibreOffice
        // places slide text in its lines); a cell of the face's height keeps
        // the face's own ascent.
        double ascent = line.size > 0 && !faceCell ? double(line.size) : double(cell) - line.descent;
        if (percent >= 100)
            ascent += exactAdvance - exactCell;
        else
            ascent = std::min(ascent, 0.8 * exactAdvance);
        line.ascent = toInt(std::round(ascent));
        line.height = static_cast<uint32_t>(std::max<int64_t>(0, std::min<int64_t>(advance, UINT32_MAX)));
        break;
    }
    case MfGdiParagraphRun::SPACING_EXACT:
        advance = F.m_lineSpacingValue;
        // The text sits on the line's bottom: the baseline is the line's
        // descent above it. Slide text (on the reference device) descends a
        // fifth of its size, the share its single-spaced cell gives it
        // below the baseline (see the percentage rule above).
        if (line.size > 0 && m_referenceScale > 0)
            line.ascent = toInt(double(advance) - double(line.size) / 5);
        else
            line.ascent = toInt(double(advance) - line.descent);
        line.height = static_cast<uint32_t>(std::max<int64_t>(0, std::min<int64_t>(advance, UINT32_MAX)));
        break;
    case MfGdiParagraphRun::SPACING_ONE_AND_HALF:
        advance = h * 3 / 2;
        break;
    case MfGdiParagraphRun::SPACING_VALUE:
        advance = h * F.m_lineSpacingValue / 240;
        break;
    case MfGdiParagraphRun::SPACING_DOUBLE_VALUE:
        advance = 2 * h * F.m_lineSpacingValue / 240;
        break;
    default:
        advance = h;
    }
    m_y = nextTop >= 0 ? nextTop : m_y + double(advance);
    line.bottom = m_y;
    int64_t x = F.m_leftIndent;
    if (line.firstLine)
        x += int64_t(F.m_firstLineOffset) - adj;
    line.x = toInt(double(x));
    m_lines.push_back(std::make_shared<Line>(line));
    line = Line();
    line.y = toInt(std::round(m_y));
    line.first = next;
    line.paragraph = m_lines.back()->paragraph;
}

uint32_t iPhoneTextFlow::LayoutTextBox(float available, uint32_t pos, uint32_t& k, Line& line, bool breakAnywhere)
{
    if (available <= 0)
        available = 1.0f;
    int32_t shift = 0;
    const MfGdiFont* font = FontOfRun(m_run, shift);
    uint32_t n = 0;
    iPhoneFont* pf = const_cast<iPhoneFont*>(dynamic_cast<const iPhoneFont*>(font));
    float rest = 0;
    if (pf)
        n = pf->TextCount(m_text.m_pBuffer + pos, k, available, rest, breakAnywhere);
    if (line.boxes.empty() && n == 0)
        n = 1;
    if (n == 0)
        return 0;
    n = std::min(n, k);
    std::shared_ptr<CharRunInfo> box = std::make_shared<CharRunInfo>();
    box->x = static_cast<int32_t>(line.width);
    box->start = pos;
    box->end = pos + n;
    box->shift = shift;
    box->run = m_run;
    const float wide = font ? measure(*font, m_text.m_pBuffer + pos, n) : 0.0f;
    box->width = static_cast<uint32_t>(std::max(0.0f, wide));
    box->height = font ? static_cast<uint32_t>(std::max(0, heightOf(*font))) : 0;
    line.width = static_cast<uint32_t>(std::max(0.0, double(box->x) + wide));
    // A break ending a line of text takes no height of its own: only a line
    // holding nothing else is as high as its break's font.
    bool breakOnly = true;
    for (uint32_t i = pos; i < pos + n && breakOnly; ++i)
        breakOnly = endsSegment(m_text.m_pBuffer[i]);
    if (breakOnly && !line.boxes.empty())
    {
        line.boxes.push_back(box);
        k -= n;
        return n;
    }
    line.height = std::max(line.height, box->height);
    line.ascent = std::max(line.ascent, font ? font->GetAscent() : 0);
    if (font)
    {
        line.descent = std::max(line.descent, box->height > uint32_t(font->GetAscent())
                                                  ? int32_t(box->height - uint32_t(font->GetAscent()))
                                                  : 0);
        const uint32_t size = m_charRuns[m_run]->m_format.m_size;
        line.size = std::max(line.size, size > uint32_t(INT32_MAX) ? INT32_MAX : int32_t(size));
        if (m_run < m_sizesHmm.size())
            line.sizeHmm = std::max(line.sizeHmm, m_sizesHmm[m_run]);
    }
    line.boxes.push_back(box);
    k -= n;
    return n;
}

void iPhoneTextFlow::LayoutParagraph(int32_t w, uint32_t start, uint32_t length, uint32_t paragraph, bool firstLine)
{
    const MfGdiParagraphRun::PARAGRAPH_FORMAT& F = m_paraRuns[paragraph]->GetParagraphFormat();
    const bool bulleted = (F.m_bulletFlags & 1) != 0;
    const int64_t defTab = F.m_defaultTabWidth > 0 ? F.m_defaultTabWidth : 720;
    Line line;
    line.y = toInt(std::round(m_y));
    line.first = start;
    line.paragraph = paragraph;
    line.firstLine = firstLine;
    int32_t adj = 0;
    uint32_t pos = start;
    const uint32_t end = start + length;
    while (m_run < m_charCounts.size() && pos < end && !Stopped())
    {
        const int64_t avail = line.firstLine
                                  ? int64_t(w) - (int64_t(F.m_rightIndent) + F.m_leftIndent + F.m_firstLineOffset - adj)
                                  : int64_t(w) - (int64_t(F.m_rightIndent) + F.m_leftIndent);
        int64_t remaining = avail - int64_t(line.width);
        const unsigned short c = m_text.m_pBuffer[pos];
        if (m_runLeft == 0)
        {
            if (++m_run >= m_charCounts.size())
                break;
            m_runLeft = m_charCounts[m_run];
            continue;
        }
        if (c == 0x09)
        {
            bool stopped = false;
            // Tab stops count from the paragraph's left indent, on its
            // first line too (which starts at the first-line offset from
            // it), as LibreOffice sets them.
            const int64_t from =
                line.firstLine
                    ? int64_t(F.m_firstLineOffset) - std::min<int64_t>(0, int64_t(F.m_leftIndent) + F.m_firstLineOffset)
                    : 0;
            for (uint32_t t = 0; t < F.m_tabStops.m_count; ++t)
                if (F.m_tabStops.m_vector[t].m_position - from > int64_t(line.width))
                {
                    line.width = static_cast<uint32_t>(F.m_tabStops.m_vector[t].m_position - from);
                    stopped = true;
                    break;
                }
            if (!stopped)
            {
                // An empty line takes the tab anyway, so a narrow line cannot
                // push the same tab forward for ever. A tab that ends its line
                // (a break or the paragraph's end after it) stays on it,
                // taking the room left, as LibreOffice keeps it: it starts no
                // empty line of its own.
                const bool endsLine = pos + 1 >= end || endsSegment(m_text.m_pBuffer[pos + 1]);
                if (endsLine && remaining <= defTab)
                {
                    line.width = static_cast<uint32_t>(
                        std::max<int64_t>(line.width, std::min<int64_t>(avail, UINT32_MAX)));
                    ++pos;
                    --m_runLeft;
                    continue;
                }
                if (remaining <= defTab && (line.width > 0 || !line.boxes.empty()))
                {
                    FinishLine(line, pos, adj);
                    adj = 0;
                    continue;
                }
                {
                    const int64_t at = int64_t(line.width) + from;
                    const int64_t q = at >= 0 ? at / defTab : -((-at + defTab - 1) / defTab);
                    line.width = static_cast<uint32_t>(std::min<int64_t>((q + 1) * defTab - from, UINT32_MAX));
                }
            }
            ++pos;
            --m_runLeft;
            continue;
        }
        if (int64_t(F.m_leftIndent) + F.m_firstLineOffset < 0)
            adj = F.m_leftIndent + F.m_firstLineOffset;
        uint32_t k = std::min(m_runLeft, end - pos);
        for (uint32_t i = 0; i < k; ++i)
            if (m_text.m_pBuffer[pos + i] == 0x09)
            {
                k = i;
                break;
            }
        const bool breakAnywhere =
            line.boxes.empty() || (line.firstLine && bulleted && line.boxes.size() == 1);
        if (line.firstLine && bulleted && line.boxes.size() == 1)
        {
            const int64_t offset = std::llabs(int64_t(F.m_firstLineOffset));
            // The text starts at the hanging indent, or right after the
            // bullet itself where the indent is narrower: the space that
            // follows the bullet takes no room of its own.
            CharRunInfo& bullet = *line.boxes[0];
            int64_t own = bullet.width;
            if (bullet.end > bullet.start + 1 && m_text.m_pBuffer[bullet.end - 1] == ' ')
            {
                int32_t shift = 0;
                if (const MfGdiFont* font = FontOfRun(bullet.run, shift))
                    own = std::max<int64_t>(0, int64_t(measure(*font, m_text.m_pBuffer + bullet.start,
                                                                bullet.end - bullet.start - 1)));
            }
            const int64_t wanted = std::max(offset, own);
            if (wanted != int64_t(bullet.width))
            {
                line.boxes[0]->width = static_cast<uint32_t>(std::min<int64_t>(wanted, UINT32_MAX));
                line.width = line.boxes[0]->width;
                if (F.m_firstLineOffset > 0)
                    adj = F.m_firstLineOffset;
                // What is left of the first line after the bullet: a
                // hanging line starts at the first-line indent, where the
                // bullet is (the left indent was counted twice).
                remaining = F.m_firstLineOffset > 0
                                ? int64_t(w) - (int64_t(F.m_rightIndent) + F.m_leftIndent) - int64_t(line.width)
                                : avail - int64_t(line.width);
            }
        }
        const uint32_t asked = k;
        const uint32_t n = LayoutTextBox(static_cast<float>(remaining), pos, k, line, breakAnywhere);
        pos += n;
        m_runLeft -= n;
        // A run whose first word does not fit may continue a word of the
        // runs before it (a colour changing inside a word): the line ends
        // where that word may be broken, not between the runs.
        if (n == 0 && !breakAnywhere && pos > line.first &&
            !iPhoneFont::BreaksAfter(m_text.m_pBuffer, m_text.m_ulCount, pos))
            pos = StepBackToBreak(line, pos);
        if (n == 0 || n < asked || pos >= end)
        {
            FinishLine(line, pos, adj);
            adj = 0;
        }
    }
    if (!line.boxes.empty())
        FinishLine(line, pos, adj);
}

uint32_t iPhoneTextFlow::StepBackToBreak(Line& line, uint32_t pos)
{
    const unsigned short* text = m_text.m_pBuffer;
    const uint32_t count = m_text.m_ulCount;
    // A bullet's box holds no place to break at.
    const size_t first = HasBullet(line) ? 1 : 0;
    for (size_t i = line.boxes.size(); i-- > first;)
    {
        CharRunInfo& box = *line.boxes[i];
        for (uint32_t q = std::min(box.end, count); q > box.start; --q)
        {
            if (q >= pos || !iPhoneFont::BreaksAfter(text, count, q))
                continue;
            uint64_t start = 0;
            for (uint32_t r = 0; r < box.run && r < m_charCounts.size(); ++r)
                start += m_charCounts[r];
            if (box.run >= m_charCounts.size() || start > q || start + m_charCounts[box.run] < q)
                return pos;
            int32_t shift = 0;
            const MfGdiFont* font = FontOfRun(box.run, shift);
            const float wide = font ? measure(*font, text + box.start, q - box.start) : 0.0f;
            box.end = q;
            box.width = static_cast<uint32_t>(std::max(0.0f, wide));
            line.boxes.resize(i + 1);
            line.width = static_cast<uint32_t>(std::max(0.0, double(box.x) + box.width));
            m_run = box.run;
            m_runLeft = static_cast<uint32_t>(start + m_charCounts[box.run] - q);
            return q;
        }
    }
    return pos;
}

bool iPhoneTextFlow::HasBullet(const Line& line) const
{
    return line.paragraph < m_paraRuns.size() &&
           (m_paraRuns[line.paragraph]->GetParagraphFormat().m_bulletFlags & 1) != 0 && line.firstLine &&
           line.boxes.size() > 1;
}

uint32_t iPhoneTextFlow::IncludeBulletsPos(uint32_t p, const Line& line) const
{
    return p >= line.first && HasBullet(line) ? p + 2 : p;
}

uint32_t iPhoneTextFlow::IncludeBulletsPos(uint32_t p) const
{
    for (const auto& l : m_lines)
        p = IncludeBulletsPos(p, *l);
    return p;
}

uint32_t iPhoneTextFlow::ExcludeBulletsPos(uint32_t p) const
{
    int64_t r = p;
    for (const auto& l : m_lines)
    {
        if (l->first >= p)
            break;
        if (!HasBullet(*l))
            continue;
        const CharRunInfo& b = *l->boxes[0];
        if (p < b.start || p > b.end)
            r -= 2;
        else
            r = r + (int64_t(b.end) - p) - 2;
    }
    return static_cast<uint32_t>(std::max<int64_t>(0, r));
}

void iPhoneTextFlow::EndFlow(pg::Context& c, uint32_t& count, bool)
{
    count = 0;
    if (m_rects.m_count == 0)
        return;
    CsRect<int32_t> r = m_rects.m_vector[0];
    r.correct();
    const int32_t x = r[0], y = r[1];
    const int32_t w = toInt(double(r[2]) - r[0]), h = toInt(double(r[3]) - r[1]);
    LayoutText(x, y, w, h);
    if (m_shrink && (FitHeight() > h || m_fitBase < 1))
        FitToHeight(x, y, w, h);
    // The text's height: from the top to the bottom of its last line, with
    // the spacing between paragraphs and lines.
    const int64_t total = TextHeight();
    double top = y;
    const int32_t valign = m_alignments.m_count ? m_alignments.m_vector[0] : 0;
    if (valign == MfGdiParagraphRun::VA_MIDDLE)
        top += h / 2.0 - total / 2.0;
    else if (valign == MfGdiParagraphRun::VA_BOTTOM)
        top += double(h) - double(total);
    m_frame = {double(x), top, double(w), double(h)};
    c.translateCTM(m_frame.x, m_frame.y);

    uint32_t L = m_selection.Lower();
    const uint32_t U = IncludeBulletsPos(m_selection.Upper());
    const bool anySelection = m_selection.Length() > 0;
    for (auto& lp : m_lines)
    {
        Line& line = *lp;
        const int32_t align = m_paraRuns[line.paragraph]->GetParagraphFormat().m_alignment;
        if (align == MfGdiParagraphRun::ALIGN_RIGHT || align == MfGdiParagraphRun::ALIGN_CENTRE)
        {
            // The spaces a line wrapped at ends with take no room when it
            // is aligned, as LibreOffice aligns it (before a paragraph end
            // or a line break they count).
            double trailing = 0;
            const uint32_t last = line.boxes.empty() ? 0 : line.boxes.back()->end;
            const bool wrapped =
                last > 0 && last < m_text.m_ulCount && !endsSegment(m_text.m_pBuffer[last - 1]);
            for (auto it = line.boxes.rbegin(); wrapped && it != line.boxes.rend(); ++it)
            {
                const CharRunInfo& box = **it;
                const uint32_t end = std::min(box.end, m_text.m_ulCount);
                uint32_t first = end;
                while (first > box.start && m_text.m_pBuffer[first - 1] == 0x20)
                    --first;
                int32_t shift = 0;
                const MfGdiFont* font = first < end ? FontOfRun(box.run, shift) : nullptr;
                if (font)
                    trailing += measure(*font, m_text.m_pBuffer + first, end - first);
                if (first > box.start)
                    break;
            }
            // The line is aligned in the room its indents leave it: from
            // where it starts (the left indent, and the first-line offset
            // on a first line) to the right indent.
            const double visible = std::max(0.0, double(line.width) - trailing);
            const MfGdiParagraphRun::PARAGRAPH_FORMAT& F = m_paraRuns[line.paragraph]->GetParagraphFormat();
            const double room = double(w) - double(F.m_rightIndent) - double(line.x);
            if (align == MfGdiParagraphRun::ALIGN_RIGHT)
                line.x = toInt(double(line.x) + room - visible);
            else
                line.x = toInt(double(line.x) + std::trunc(room / 2.0) - double(uint32_t(visible) / 2));
        }
        L = IncludeBulletsPos(L, line);
        for (const auto& bp : line.boxes)
        {
            const CharRunInfo& box = *bp;
            int32_t shift = 0;
            const MfGdiFont* font = FontOfRun(box.run, shift);
            const iPhoneFont* pf = dynamic_cast<const iPhoneFont*>(font);
            if (!pf)
                continue;
            const MfGdiCharacterRun::CHARACTER_FORMAT& f = m_charRuns[box.run]->m_format;
            pg::Point o{double(line.x) + box.x, double(line.y) + line.ascent - box.shift - pf->GetAscent()};
            if (f.m_picture)
            {
                double bottom = double(line.y) + line.ascent - box.shift;
                if (bp == line.boxes.front() && HasBullet(line) &&
                    (m_paraRuns[line.paragraph]->GetParagraphFormat().m_bulletFlags & 2) != 0)
                {
                    // Centred on the first line's text as a character
                    // bullet is (see below).
                    const double cell = line.size * 1.2;
                    bottom = double(line.y) + (double(line.height) - cell) + cell / 2 + double(f.m_size) / 2;
                }
                DrawPicture(c, *f.m_picture, o.x, bottom, double(f.m_size));
                continue;
            }
            if (bp == line.boxes.front() && HasBullet(line) &&
                (m_paraRuns[line.paragraph]->GetParagraphFormat().m_bulletFlags & 2) != 0)
            {
                // A character bullet is centred on the first line's text (a
                // cell of 1.2 times its largest size) below what the line's
                // spacing adds or takes above it.
                const double cell = line.size * 1.2;
                o.y = double(line.y) + (double(line.height) - cell) + cell / 2 - pf->GetHeight() / 2.0;
            }
            // The last piece of a line that wrapped ends in the spaces it
            // wrapped at.
            const bool lineEnd = bp == line.boxes.back() && box.end > 0 && box.end < m_text.m_ulCount &&
                                 !endsSegment(m_text.m_pBuffer[box.end - 1]);
            if (!anySelection || box.end <= L || box.start >= U)
            {
                DrawText(c, box.start, box.end, f, *pf, o, false, lineEnd);
                continue;
            }
            const uint32_t s = std::max(L, box.start), e = std::min(U, box.end);
            if (box.start < s)
                o = DrawText(c, box.start, s, f, *pf, o, false);
            o = DrawText(c, s, e, f, *pf, o, true);
            if (e < box.end)
                DrawText(c, e, box.end, f, *pf, o, false);
            L += e - s;
        }
    }
    count = static_cast<uint32_t>(std::min<int64_t>(total, UINT32_MAX));
}

void iPhoneTextFlow::DrawPicture(pg::Context& c, const MfGdiRasterBitmap& picture, double x, double bottom,
                                 double size)
{
    const iPhoneBitmap* bitmap = dynamic_cast<const iPhoneBitmap*>(&picture);
    const pg::ImageRef image = bitmap ? bitmap->GetImage() : nullptr;
    if (!image || !(size > 0) || picture.GetWidth() <= 0 || picture.GetHeight() <= 0)
        return;
    const double h = size, w = size * double(picture.GetWidth()) / double(picture.GetHeight());
    const double y = bottom - h;
    // Pictures are drawn bottom up: flipped about the picture's middle.
    c.save();
    c.scaleCTM(1, -1);
    c.translateCTM(0, -(2.0 * y + h));
    c.drawImage({x, y, w, h}, image.get());
    c.restore();
}

pg::Point iPhoneTextFlow::DrawText(pg::Context& c, uint32_t from, uint32_t to,
                                   const MfGdiCharacterRun::CHARACTER_FORMAT& f, const iPhoneFont& font,
                                   pg::Point origin, bool selected, bool lineEnd)
{
    if (to <= from || !font.getUIFont())
        return origin;
    const unsigned short* text = m_text.m_pBuffer + from;
    const uint32_t n = to - from;
    const CsSize<float> size = font.MeasureText(text, n);
    const pg::Font& pf = *font.getUIFont();
    if (selected)
    {
        CsColour white(0xFFFFFFu);
        c.setFillColor(mix(white, 15, 87, 255));
        c.fillRect({origin.x, origin.y, size[0], size[1]});
    }
    // The break that ends a paragraph or line is not drawn.
    uint32_t drawn = n;
    while (drawn > 0 && endsSegment(text[drawn - 1]))
        --drawn;
    if ((f.m_styleFlags & MfGdiCharacterRun::STYLE_SHADOW) && !selected)
    {
        // A shadowed text casts the same text a twenty-fourth of its size
        // down and to the right: light grey beneath dark text, black
        // beneath light text, as LibreOffice draws it.
        const double offset = double(static_cast<int16_t>(static_cast<uint16_t>(f.m_size))) / 24.0;
        const CsColour& t = f.m_textColour;
        const double luminance = 0.299 * (t.red & 0xFF) + 0.587 * (t.green & 0xFF) + 0.114 * (t.blue & 0xFF);
        const double grey = luminance < 8 ? 192.0 / 255 : 0.0;
        font.DrawText(c, text, drawn, origin.x + offset, origin.y + pf.ascender() + offset,
                      {grey, grey, grey, textAlphaOf(t)});
    }
    font.DrawText(c, text, drawn, origin.x, origin.y + pf.ascender(),
                  selected ? mix(f.m_textColour, 255, 255, 255) : plainRgba(f.m_textColour));
    // The spaces a wrapped line ends with are not underlined (as
    // LibreOffice draws them: they hang past the line's end).
    double underlined = size[0];
    if (lineEnd && (f.m_styleFlags & MfGdiCharacterRun::STYLE_UNDERLINE))
    {
        uint32_t kept = n;
        while (kept > 0 && text[kept - 1] == 0x20)
            --kept;
        if (kept < n)
            underlined = kept ? font.MeasureText(text, kept)[0] : 0.0;
    }
    if ((f.m_styleFlags & MfGdiCharacterRun::STYLE_UNDERLINE) && underlined > 10)
    {
        const int64_t a = static_cast<int64_t>(origin.y + font.GetAscent());
        const int64_t b = static_cast<int64_t>(origin.y + size[1]);
        // The line's top edge half way down the descent, as LibreOffice
        // draws it: a stroke of one device pixel (two for a heavy line)
        // centred half its width below.
        const double width = iPhoneStrokeWidth(c.getCTM(), 1) * (f.m_heavyUnderline ? 2 : 1);
        const double ly = double(a + (b >= a ? (b - a) / 2 : 0)) + width / 2;
        c.save();
        c.setShouldAntialias(false);
        c.setLineWidth(width);
        c.setLineCap(pg::LineCap::Square);
        c.setLineDash(0, {});
        c.setStrokeColor(plainRgba(f.m_underlineColourSet ? f.m_underlineColour : f.m_textColour));
        c.beginPath();
        c.moveTo(origin.x, ly);
        c.lineTo(origin.x + underlined, ly);
        c.strokePath();
        c.restore();
    }
    return {origin.x + size[0], origin.y};
}

pg::Rect iPhoneTextFlow::GetRectAtPos(uint32_t p) const
{
    uint32_t q = IncludeBulletsPos(p);
    if (q > m_text.m_ulCount)
        q = 0;
    if (m_lines.empty())
        return {0, 0, 0, 0};
    const Line* line = nullptr;
    for (const auto& l : m_lines)
        if (l->first <= q && q <= l->last)
        {
            line = l.get();
            break;
        }
    if (!line)
    {
        int64_t best = INT64_MAX;
        for (const auto& l : m_lines)
        {
            const int64_t d = std::llabs(int64_t(l->last) - q);
            if (d < best)
                best = d, line = l.get();
        }
    }
    if (line->boxes.empty())
        return {0, 0, 0, 0};
    const CharRunInfo* box = nullptr;
    for (const auto& b : line->boxes)
        if (b->start <= q && q <= b->end)
        {
            box = b.get();
            break;
        }
    if (!box)
    {
        int64_t best = INT64_MAX;
        for (const auto& b : line->boxes)
        {
            const int64_t d = std::llabs(int64_t(b->end) - q);
            if (d < best)
                best = d, box = b.get();
        }
    }
    const MfGdiCharacterRun::CHARACTER_FORMAT& f = m_charRuns[box->run]->m_format;
    if (f.m_size == 0)
        return {0, 0, 0, 0};
    int32_t shift = 0;
    std::unique_ptr<iPhoneFont> font(CreateFont(f, shift));
    double x;
    if (HasBullet(*line) && box == line->boxes[0].get())
        x = double(line->x) + box->x + box->width;
    else
        x = double(line->x) + box->x +
            (q > box->start ? font->MeasureText(m_text.m_pBuffer + box->start, q - box->start)[0] : 0);
    const double y = double(line->y) + line->ascent - box->shift - font->GetAscent();
    const double cw = q < m_text.m_ulCount ? font->MeasureText(m_text.m_pBuffer + q, 1)[0] : 0;
    return {x + m_frame.x, y + m_frame.y, cw, double(font->GetHeight())};
}

int32_t iPhoneTextFlow::GetPosAtPoint(pg::Point point) const
{
    const double px = point.x - m_frame.x, py = point.y - m_frame.y;
    if (m_lines.empty())
        return -1;
    const Line* line = nullptr;
    for (const auto& l : m_lines)
        if (l->y <= py && py < double(l->y) + l->height)
        {
            line = l.get();
            break;
        }
    if (!line)
    {
        int64_t best = INT64_MAX;
        for (const auto& l : m_lines)
        {
            const int64_t d = std::min(std::llabs(int64_t(py) - l->y), std::llabs(int64_t(py) - (int64_t(l->y) + l->height)));
            if (d < best)
                best = d, line = l.get();
        }
    }
    if (line->boxes.empty())
        return static_cast<int32_t>(ExcludeBulletsPos(line->first));
    const uint32_t lineStart = line->first + (HasBullet(*line) ? 2 : 0);
    const CharRunInfo* box = nullptr;
    uint32_t candidate = 0;
    for (const auto& b : line->boxes)
    {
        const double left = double(line->x) + b->x;
        if (left <= px && px < left + b->width)
        {
            box = b.get();
            candidate = b->end;
            break;
        }
    }
    if (!box)
    {
        int64_t best = INT64_MAX;
        for (const auto& b : line->boxes)
        {
            const double left = double(line->x) + b->x;
            const int64_t dl = std::llabs(int64_t(px - left));
            if (dl < best)
            {
                best = dl;
                box = b.get();
                candidate = std::max(b->start, lineStart);
            }
            const int64_t dr = std::llabs(int64_t(px - (left + b->width)));
            if (dr < best)
            {
                box = b.get();
                candidate = b->end > 0 ? b->end - 1 : 0;
            }
        }
        if (best != 0)
            return static_cast<int32_t>(ExcludeBulletsPos(candidate));
    }
    uint32_t result;
    if (HasBullet(*line) && box == line->boxes[0].get())
        result = box->end;
    else
    {
        const MfGdiCharacterRun::CHARACTER_FORMAT& f = m_charRuns[box->run]->m_format;
        if (f.m_size == 0)
            return static_cast<int32_t>(candidate);
        int32_t shift = 0;
        std::unique_ptr<iPhoneFont> font(CreateFont(f, shift));
        uint32_t i = std::max(lineStart, box->start);
        double edge = double(line->x) + box->x;
        while (i <= box->end && edge < px)
        {
            const uint32_t count = std::min(i + 1, m_text.m_ulCount) - box->start;
            const double next =
                std::floor(double(line->x) + box->x + font->MeasureText(m_text.m_pBuffer + box->start, count)[0]);
            if (std::fabs(px - edge) < std::fabs(px - next))
                break;
            ++i;
            edge = next;
        }
        if (i == line->last + 1 && i > 0)
            --i;
        result = i;
    }
    return static_cast<int32_t>(ExcludeBulletsPos(result));
}

bool iPhoneTextFlow::TextContainsPoint(pg::Point point, int margin) const
{
    const double px = point.x - m_frame.x, py = point.y - m_frame.y;
    for (const auto& l : m_lines)
        if (px >= double(l->x) - margin && px < double(l->x) + l->width + margin && py >= double(l->y) - margin &&
            py < double(l->y) + l->height + margin)
            return true;
    return false;
}

MfGdiCharacterRun::CHARACTER_FORMAT* iPhoneTextFlow::GetCharacterFormatAtPos(uint32_t p) const
{
    for (const auto& l : m_lines)
        for (const auto& b : l->boxes)
            if (b->start <= p && p <= b->end)
                return new MfGdiCharacterRun::CHARACTER_FORMAT(m_charRuns[b->run]->m_format);
    return nullptr;
}
