// The editing questions of the presentation rich text that need its
// context: scheme colours, fonts, inherited and effective formatting,
// slide-number fields, words and paragraphs around a position, copies of a
// range, and the formatting of a position for formatting controls.
#include "engines/presentation/text/ZV_PPT_RichText.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <type_traits>

#include "engines/presentation/model/PZ_FontTable.h"
#include "engines/presentation/model/PZ_Presentation.h"
#include "engines/presentation/model/PZ_Slide.h"
#include "engines/presentation/objects/PZ_Object.h"
#include "engines/presentation/renderer/PptTextStyleResolver.h"
#include "engines/presentation/text/SelectionFormat.h"
#include "formats/powerpoint/PptCharRun.h"
#include "formats/powerpoint/PptColorSchemeAtom.h"
#include "formats/powerpoint/PptObjectFactory.h"
#include "formats/powerpoint/PptParaProperty.h"
#include "formats/powerpoint/PptSlideAtoms.h"
#include "foundation/base/CsException.h"

namespace ORX {
namespace PZEngine {
namespace {

// Works on text held as 16-bit units with two parallel run lists, one for paragraphs and one for
// characters. Formatting is resolved in two layers: inherit() fills a property set from the
// master's styles for the text type and indent level, then the Merge methods apply the covering
// run's own properties on top. Copy and InsertRichText carry slide-number fields, meta fields and
// links along with the text, rebasing their positions between source and target. Position lookups
// fall back to the last run past the end of the text, and several methods here build on that.
bool isWordDelimiter(uint16_t unit)
{
    switch (unit)
    {
    case '.': case ',': case ':': case ';': case '\'': case '"': case '!': case '?': case '@': case '#':
    case '$': case '%': case '(': case ')': case '[': case ']': case '{': case '}': case '<': case '>':
    case '^': case '&': case '|': case '`': case '~': case '\\': case '+': case '-': case '*': case '/':
    case '=':
    case ' ': case '\t': case '\n': case '\v': case '\f': case '\r': case 0x2028: case 0x2029:
        return true;
    default:
        return false;
    }
}

} // namespace

// Without a scheme, or with an index beyond its colours, the result is the zero colour, so a
// caller gets no sign that the lookup missed.
CsColour ZV_PPT_RichText::GetSchemableColor(uint32_t index) const
{
    if (m_scheme && index < PptColorSchemeAtom::ColourCount)
        return m_scheme->m_colours[index];
    CsColour black(0u);
    return black;
}

uint32_t ZV_PPT_RichText::GetFontsCount() const
{
    return m_fonts ? m_fonts->FontCount() : 0;
}

CsString ZV_PPT_RichText::GetFontName(uint32_t index) const
{
    // The count is 0 without a font table, so this bounds check also keeps m_fonts from being
    // followed when it is null.
    if (index < GetFontsCount())
        return m_fonts->GetFontName(index);
    return CsString();
}

int32_t ZV_PPT_RichText::AddFont(const CsString& name)
{
    if (!m_fonts || !m_presentation)
        return -1;
    m_presentation->AddFont(name);
    // From here on the lookups use the presentation's own table, so the index returned belongs to
    // the table the name was just added to, whichever one m_fonts pointed at before.
    m_fonts = &m_presentation->FontTable();

    // The match is exact, by length and then unit by unit, and the first one wins: a name listed
    // twice gives the lower index.
    for (uint32_t i = 0; i < GetFontsCount(); ++i)
    {
        const CsString found = GetFontName(i);
        if (found.m_ulCount == name.m_ulCount &&
            std::equal(found.m_pBuffer, found.m_pBuffer + found.m_ulCount, name.m_pBuffer))
            return static_cast<int32_t>(i);
    }
    return -1;
}

// Gives the run's own properties with nothing inherited. Because GetCharRun falls back to the last
// run, a position past the end still succeeds; false means there are no character runs at all.
bool ZV_PPT_RichText::GetCharProps(PptCharProperty& out, uint32_t pos) const
{
    const PptCharRun* run = GetCharRun(pos);
    if (!run)
        return false;
    out = run->m_properties;
    return true;
}

bool ZV_PPT_RichText::GetParaProps(PptParaProperty& out, uint32_t pos) const
{
    const PptParaRun* run = GetParaRun(pos);
    if (!run)
        return false;
    out = run->m_properties;
    return true;
}

// Shared by paragraph and character properties. It follows m_slide and m_presentation without a
// check, so every caller tests both first.
template <class Properties>
void ZV_PPT_RichText::inherit(Properties& out, uint16_t level) const
{
    out = Properties();
    // A slide atom that is missing or of another type leaves the master id at 0.
    const PptSlideAtom* atom = dynamic_cast<const PptSlideAtom*>(m_slide->GetSlideAtom());
    const uint32_t masterId = atom ? static_cast<uint32_t>(atom->m_masterId) : 0;
    PptTextType type = m_textType;
    // The resolver is only handed types below its own count; anything outside that range is
    // treated as the "other" type.
    if (type < 0 || type >= static_cast<int32_t>(Renderer::PptTextStyleResolver::TextTypeCount))
        type = PptTextType_other;
    PptObjectFactory factory;
    factory.init();
    Renderer::PptTextStyleResolver resolver(*m_presentation, factory);
    resolver.reset();
    try
    {
        resolver.applyDefaults(out, type, level, masterId);
    }
    catch (const CsException&)
    {
        // An indent level the master's styles do not have inherits nothing.
        out = Properties();
    }
}

// A null run counts as indent level 0. Without a slide or presentation, out is left as the caller
// passed it, not reset, so a following apply() lands on the caller's values.
void ZV_PPT_RichText::GetDefParaProps(PptParaProperty& out, const PptParaRun* run)
{
    if (m_slide && m_presentation)
        inherit(out, run ? run->m_level : 0);
}

void ZV_PPT_RichText::GetDefCharProps(PptCharProperty& out, const PptCharRun* run, uint32_t pos)
{
    if (!m_slide || !m_presentation)
        return;
    // The run argument only decides whether a paragraph is looked up. The level comes from pos:
    // position to character run, then to the paragraph in which that run begins, which may be
    // earlier than the paragraph holding pos.
    const PptParaRun* para = run ? GetParaRunByInd(GetParaRunForCharRun(GetCharRunInd(pos))) : nullptr;
    inherit(out, para ? para->m_level : 0);
}

void ZV_PPT_RichText::GetDefCharPropsForPara(PptCharProperty& out, const PptParaRun* run)
{
    if (m_slide && m_presentation)
        inherit(out, run ? run->m_level : 0);
}

// Finds the paragraph in which a character run starts. With character runs of 5 and 5 and
// paragraphs of 7 and 3, run 1 starts at 5, and the first paragraph ends at 7, so the answer is 0
// although the run reaches into paragraph 1. Empty paragraph runs are passed over because they do
// not move the end.
uint32_t ZV_PPT_RichText::GetParaRunForCharRun(uint32_t index) const
{
    uint64_t start = 0;
    for (size_t i = 0; i < m_charRuns.size() && i < index; ++i)
        start += m_charRuns[i]->m_length;
    uint64_t end = 0;
    for (size_t i = 0; i < m_paraRuns.size(); ++i)
    {
        end += m_paraRuns[i]->m_length;
        if (end > start)
            return static_cast<uint32_t>(i);
    }
    // A run starting at or behind the last paragraph's end gets the last paragraph. An empty list
    // gives 0, which GetParaRunByInd turns into null.
    return m_paraRuns.empty() ? 0 : static_cast<uint32_t>(m_paraRuns.size() - 1);
}

void ZV_PPT_RichText::MergeCharProperty(PptCharProperty& out, uint32_t pos)
{
    if (m_paraRuns.empty() || m_charRuns.empty())
        return;
    const PptCharRun* run = GetCharRun(pos);
    // The inherited values must come first: inherit() resets out, so properties applied before it
    // would be lost.
    GetDefCharProps(out, run, pos);
    if (run)
        out.apply(run->m_properties);
}

void ZV_PPT_RichText::MergeParaProperty(PptParaProperty& out, uint32_t pos)
{
    if (m_paraRuns.empty() || m_charRuns.empty())
        return;
    const PptParaRun* run = GetParaRun(pos);
    GetDefParaProps(out, run);
    if (run)
        out.apply(run->m_properties);
}

void ZV_PPT_RichText::MergeCharPropertyByInd(PptCharProperty& out, uint32_t index)
{
    if (m_paraRuns.empty() || m_charRuns.empty())
        return;
    // An index past the last character run still inherits, from the last paragraph; only the run's
    // own properties are then left out.
    GetDefCharPropsForPara(out, GetParaRunByInd(GetParaRunForCharRun(index)));
    if (const PptCharRun* run = GetCharRunByInd(index))
        out.apply(run->m_properties);
}

void ZV_PPT_RichText::MergeParaPropertyByInd(PptParaProperty& out, uint32_t index)
{
    if (m_paraRuns.empty() || m_charRuns.empty())
        return;
    const PptParaRun* run = GetParaRunByInd(index);
    GetDefParaProps(out, run);
    if (run)
        out.apply(run->m_properties);
}

std::vector<std::pair<uint32_t, uint32_t>> ZV_PPT_RichText::ResolveAndRemoveNumFields()
{
    std::vector<std::pair<uint32_t, uint32_t>> shown;
    // Room for any 32-bit number: at most ten digits, a sign and the terminator.
    char digits[16];
    const int count = std::snprintf(digits, sizeof digits, "%d", m_slideNumber);
    int64_t shift = 0;
    // Relies on ascending positions. With slide number 12 and fields at 3 and 8, the first swap
    // puts two digits in place of one asterisk, so shift becomes 1 and the second field is handled
    // at 9. The result is (3, 2) and (9, 2), start and length in the finished text.
    for (int field : m_slideNumbers)
    {
        const int64_t at = field + shift;
        // A position outside the text changes nothing, yet still moves the
        // later fields as if the digits had gone in.
        const uint32_t p = at < 0 || at > 0xFFFFFFFFll ? None : static_cast<uint32_t>(at);
        // The digits go in behind the placeholder, in its format, before it
        // goes: a field that is a run of its own keeps its format.
        const bool removed = p < GetLength() && GetSymbol(p) == '*';
        const uint32_t from = removed ? p + 1 : p;
        // Each digit goes in at the same place and pushes the earlier ones back, so they are
        // inserted last to first to read in order.
        for (int i = count - 1; i >= 0; --i)
            InsertChar(from, static_cast<uint16_t>(digits[i]), nullptr);
        if (removed)
            Remove(p, p + 1);
        if (removed && count > 0)
            shown.emplace_back(p, static_cast<uint32_t>(count));
        shift += count - (removed ? 1 : 0);
    }
    // The numbers are plain text now; a second call finds no fields and returns an empty list.
    m_slideNumbers.clear();
    return shown;
}

void ZV_PPT_RichText::GetWordPosFromCharPos(int pos, int& start, int& end) const
{
    start = end = -1;
    const uint32_t ps = GetStartParaRunPos(static_cast<uint32_t>(pos));
    // A negative pos wraps to a huge unsigned value, which the lookup hands back unchanged as
    // lying past the end, so the sign test catches it.
    if (static_cast<int32_t>(ps) < 0)
        return;
    const uint32_t n = GetParaRunLen(static_cast<uint32_t>(pos));
    if (n < 1)
        return;
    const int64_t o = static_cast<int64_t>(pos) - ps;
    // The paragraph without its break.
    const uint64_t stop = std::min<uint64_t>(static_cast<uint64_t>(ps) + n - 1, GetLength());
    // At or past the end of the text the lookup returns pos itself as the start, so ps reaches
    // stop and no word is reported. A position on the paragraph's break is still allowed.
    if (ps >= stop || o < 0 || o > static_cast<int64_t>(stop - ps))
        return;
    const int64_t length = static_cast<int64_t>(stop - ps);
    const uint16_t* t = m_text.data() + ps;
    // In "one two" plus a break, pos 5 walks back to the space at 3 and gives first 4, then
    // forward without meeting a delimiter and gives last 6. Both ends are inclusive.
    int64_t first = 0;
    for (int64_t i = o - 1; i >= 0; --i)
        if (isWordDelimiter(t[i]))
        {
            first = i + 1;
            break;
        }
    int64_t last = length - 1;
    for (int64_t i = o; i < length; ++i)
        if (isWordDelimiter(t[i]))
        {
            last = i - 1;
            break;
        }
    // On a delimiter the forward search stops at once, so the word ending just before it is found:
    // pos 3 in the example gives 0 to 2. If another delimiter precedes it, last falls below first
    // and both results stay -1.
    if (last < first)
        return;
    start = static_cast<int>(first + ps);
    end = static_cast<int>(last + ps);
}

void ZV_PPT_RichText::GetParaPosFromCharPos(int pos, int& start, int& end) const
{
    start = end = -1;
    const uint32_t ps = GetStartParaRunPos(static_cast<uint32_t>(pos));
    if (static_cast<int32_t>(ps) < 0)
        return;
    const uint32_t n = GetParaRunLen(static_cast<uint32_t>(pos));
    if (n > 0)
    {
        start = static_cast<int>(ps);
        // Inclusive, and unlike the word search it takes in the run's last unit: a first run of 8
        // gives 0 to 7.
        end = static_cast<int>(ps + n - 1);
    }
}

boost::shared_ptr<ZV_PPT_RichText> ZV_PPT_RichText::Copy(uint32_t start, uint32_t end) const
{
    boost::shared_ptr<ZV_PPT_RichText> r(new ZV_PPT_RichText);
    if (m_defParaRun)
        r->SetDefParaProps(*m_defParaRun);
    if (m_defCharRun)
        r->SetDefCharProps(*m_defCharRun);
    // The context is shared with the original, while the default runs above are copied. m_fonts
    // can point into the presentation, so the two are handed over together.
    r->m_scheme = m_scheme;
    r->m_fonts = m_fonts;
    r->m_textType = m_textType;
    r->m_presentation = m_presentation;
    r->m_slide = m_slide;

    const uint32_t length = GetLength();
    // An empty range, or one starting past the text, still yields an object with defaults and
    // context, but no text or runs.
    if (start >= length || end <= start)
        return r;
    end = std::min(end, length);
    // The fields whose character is copied and the links cut to the range,
    // placed in the copy.
    for (int field : m_slideNumbers)
        if (field >= 0 && uint32_t(field) >= start && uint32_t(field) < end)
            r->m_slideNumbers.push_back(int(uint32_t(field) - start));
    for (const MetaFieldT& field : m_metaFields)
        if (field.m_position >= start && field.m_position < end)
        {
            MetaFieldT moved = field;
            moved.m_position -= start;
            r->m_metaFields.push_back(moved);
        }
    for (const UrlInfoT& link : m_links)
    {
        // Links are half-open. A link from 2 to 10 cut to the range 4 to 8 becomes 0 to 4 in the
        // copy.
        const int64_t b = std::max<int64_t>(link.m_begin, start), e = std::min<int64_t>(link.m_end, end);
        if (e <= b)
            continue;
        UrlInfoT cut = link;
        cut.m_begin = int32_t(b - start);
        cut.m_end = int32_t(e - start);
        r->m_links.push_back(cut);
    }
    const uint32_t e = end - 1;
    // The text has to be in place before the runs are trimmed: the size changes below refuse any
    // run length greater than the copy's text, so with no text yet each of them would fail.
    r->m_text.assign(m_text.begin() + start, m_text.begin() + end);

    // Copies of the runs holding the range, the first and last trimmed to it.
    const auto copyRuns = [&](auto& to, const auto& from, uint32_t first, uint32_t last, uint32_t runStart,
                              uint32_t runEnd, auto change) {
        // For an empty run list the index lookups wrap to a huge value, so this test also covers
        // text without runs.
        if (first >= from.size() || last >= from.size() || last < first || runStart == None)
            return;
        for (uint32_t i = first; i <= last; ++i)
        {
            // Each run becomes a new object, so trimming or formatting the copy leaves the
            // original's runs alone.
            typename std::remove_reference<decltype(to)>::type::value_type run(
                new typename std::remove_reference<decltype(*from[i])>::type);
            *run = *from[i];
            to.push_back(run);
        }
        if (first == last)
        {
            // Deltas are unsigned and shrink by wrapping. For the range 4 to 8 inside a run from 2
            // to 12 the delta is 4 minus 10, and adding it to 10 wraps round to 4.
            if (start != runStart || end != runEnd)
                change(0u, static_cast<uint32_t>((end - start) - (runEnd - runStart)));
            return;
        }
        // With runs 0 to 5 and 5 to 12 and the range 3 to 9, the first loses 3 and the last loses
        // 3, leaving 2 and 4, which together make the 6 units copied.
        if (start != runStart)
            change(0u, static_cast<uint32_t>(0u - (start - runStart)));
        if (end != runEnd)
            change(last - first, static_cast<uint32_t>(0u - (runEnd - end)));
    };
    const uint32_t paraEnd = GetStartParaRunPos(e) + GetParaRunLen(e);
    copyRuns(r->m_paraRuns, m_paraRuns, GetParaRunInd(start), GetParaRunInd(e), GetStartParaRunPos(start), paraEnd,
             [&](uint32_t index, uint32_t delta) { r->ChangeParaRunSize(index, delta); });
    const uint32_t charEnd = GetStartCharRunPos(e) + GetCharRunLen(e);
    copyRuns(r->m_charRuns, m_charRuns, GetCharRunInd(start), GetCharRunInd(e), GetStartCharRunPos(start), charEnd,
             [&](uint32_t index, uint32_t delta) { r->ChangeCharRunSize(index, delta); });
    return r;
}

void ZV_PPT_RichText::InsertRichText(uint32_t position, const ZV_PPT_RichText& source)
{
    const uint32_t before = GetLength();
    if (position > before || &source == this)
        return;
    InsertString(position, source);
    // Measured instead of taken from the source, because InsertString can decline, for instance
    // when the source has text but no runs. Fields and links must then stay as they are.
    const uint32_t inserted = GetLength() - before;
    if (inserted == 0)
        return;
    // The slide numbers behind the place move with the text (the other
    // fields and the links did as it went in); the source's fields join at
    // their places in it.
    for (int& field : m_slideNumbers)
        if (field >= 0 && uint32_t(field) >= position)
            field = int(int64_t(field) + inserted);
    for (int field : source.m_slideNumbers)
        if (field >= 0 && uint32_t(field) < inserted)
            m_slideNumbers.push_back(int(position + uint32_t(field)));
    // ResolveAndRemoveNumFields adds up its shift in list order and so needs the positions
    // ascending.
    std::sort(m_slideNumbers.begin(), m_slideNumbers.end());
    for (const MetaFieldT& field : source.m_metaFields)
        if (field.m_position < inserted)
        {
            MetaFieldT placed = field;
            placed.m_position += position;
            m_metaFields.push_back(placed);
        }
    // Stable, so that at equal positions the fields already here stay ahead of the ones that came
    // in.
    std::stable_sort(m_metaFields.begin(), m_metaFields.end(),
                     [](const MetaFieldT& a, const MetaFieldT& b) { return a.m_position < b.m_position; });
    // The source's links over the inserted text, with their ids and
    // addresses: saving finds or makes the hyperlink they go to. Text with
    // links of its own pasted into a link leaves that link around it, so
    // that no character is in two links.
    const int64_t from = position, to = int64_t(position) + inserted;
    const bool linked = std::any_of(source.m_links.begin(), source.m_links.end(), [&](const UrlInfoT& link) {
        return std::min<int64_t>(link.m_end, inserted) > std::max<int64_t>(link.m_begin, 0);
    });
    // A target link that spans 0 to 13 after 3 units went in at 4 is split into 0 to 4 and 7 to
    // 13. If the source brings no link over the inserted text, nothing is split and a surrounding
    // link also covers the new text.
    if (linked)
    {
        std::vector<UrlInfoT> split;
        for (const UrlInfoT& link : m_links)
        {
            if (link.m_end <= from || link.m_begin >= to)
            {
                split.push_back(link);
                continue;
            }
            UrlInfoT before = link, after = link;
            before.m_end = int32_t(from);
            after.m_begin = int32_t(to);
            // A half is empty when the link begins or ends at the edge of the inserted text, or
            // lies wholly within it; empty halves are dropped.
            if (before.m_end > before.m_begin)
                split.push_back(before);
            if (after.m_end > after.m_begin)
                split.push_back(after);
        }
        m_links.swap(split);
    }
    for (const UrlInfoT& link : source.m_links)
    {
        const int64_t b = std::max<int64_t>(link.m_begin, 0), e = std::min<int64_t>(link.m_end, inserted);
        if (e <= b)
            continue;
        UrlInfoT placed = link;
        placed.m_begin = int32_t(position + b);
        placed.m_end = int32_t(position + e);
        m_links.push_back(placed);
    }
    std::stable_sort(m_links.begin(), m_links.end(),
                     [](const UrlInfoT& a, const UrlInfoT& b) { return a.m_begin < b.m_begin; });
}

void ZV_PPT_RichText::getFontFormat(Core::RetrievedFontFormat& out, uint32_t pos, uint32_t count,
                                    const std::vector<CsColour>&, bool flag, ObjectOrNothing<PptTextType> type,
                                    const PZ_Slide& slide, const PZ_Presentation& presentation)
{
    std::unique_ptr<iPhone::FlatteningMaster> master;
    if (type.hasValue())
    {
        PptTextType t = *type.get();
        if (t < 0 || t >= static_cast<int32_t>(Renderer::PptTextStyleResolver::TextTypeCount))
            t = PptTextType_other;
        master.reset(new iPhone::FlatteningMaster(presentation, slide, t, 0));
    }
    // An empty request at the very start leaves out untouched unless flag is set. Otherwise count
    // plays no part: only the runs at pos are read.
    if (pos == 0 && count == 0 && !flag)
        return;
    if (PptCharRun* run = GetCharRun(pos))
        iPhone::getCharacterFontFormat(run->m_properties, out, pos, master.get());
    if (PptParaRun* run = GetParaRun(pos))
        iPhone::getParagraphFontFormat(run->m_properties, out, pos, master.get());
}

void ZV_PPT_RichText::setFontFormat(const Core::AppliedFontFormat& in, uint32_t first, uint32_t count,
                                    const std::vector<CsColour>&, bool flag)
{
    if (count == 0)
        return;
    (void)flag;
    // Positions at or past the length all reach the last character run, so
    // the range is walked only up to one position past the text.
    const uint64_t length = GetLength();
    const uint64_t from = std::min<uint64_t>(first, length);
    // With length 10, first 8 and count 5 the walk covers 8, 9 and 10. With first 20 it covers
    // just 10, which reaches the last character run. The 64-bit sums keep first plus count from
    // wrapping.
    const uint64_t end = std::max(from + 1, std::min<uint64_t>(static_cast<uint64_t>(first) + count, length + 1));
    const PptCharRun* lastChar = nullptr;
    const PptParaRun* lastPara = nullptr;
    for (uint64_t p = from; p < end; ++p)
    {
        PptCharRun* run = GetCharRun(static_cast<uint32_t>(p));
        // The format goes on a whole run, so it is applied once on entering the run and not again
        // for each position inside it. Runs are not split at the ends of the range.
        if (run && run != lastChar)
            iPhone::setCharacterFontFormat(in, run->m_properties);
        lastChar = run;
        // The extra position past the text is for the character run only. In an empty text the
        // placeholder character run therefore takes the format while the paragraph run keeps its
        // own.
        if (p >= length)
            continue;
        PptParaRun* para = GetParaRun(static_cast<uint32_t>(p));
        if (para && para != lastPara)
            iPhone::setParagraphFontFormat(in, para->m_properties);
        lastPara = para;
    }
}

} // namespace PZEngine
} // namespace ORX
