/*
 * Moves a shape's text between the document's objects and an editable form, and keeps the fields
 * and links in step with edits. GetRichText fills a new text through the object's styled-text or
 * plain-text capability, SetDefaults adds the context that ApplyRichText later needs to write
 * back, and MergeTextChanges turns text and runs into records. In memory the last run of a
 * non-empty text ends with the text, while in a style record it is one character longer: fitRuns
 * removes that extra on reading and newStyleRecord puts it back on writing. Slide numbers, links
 * and other fields are held apart from the text as positions, which the edit hooks shift for links
 * and other fields.
 */
#include "engines/presentation/text/ZV_PPT_RichText.h"

#include <algorithm>

#include <cstring>
#include <memory>
#include <utility>

#include "engines/presentation/model/PZ_Presentation.h"
#include "engines/presentation/model/PZ_Slide.h"
#include "engines/presentation/objects/TextCapabilities.h"
#include "engines/presentation/renderer/PptTextStyleResolver.h"
#include "engines/presentation/text/AnsiText.h"
#include "formats/powerpoint/PptBaseTextPropertyAtom.h"
#include "formats/powerpoint/PptCharRun.h"
#include "formats/powerpoint/PptFieldAtoms.h"
#include "formats/powerpoint/PptObjectFactory.h"
#include "formats/powerpoint/PptParaProperty.h"
#include "formats/powerpoint/PptSlideAtoms.h"
#include "formats/powerpoint/PptTextAtoms.h"

namespace ORX {
namespace PZEngine {
namespace {

const TTextMode kEditorMode = static_cast<TTextMode>(0);

// Fits runs that cover total characters to a text of length characters:
// from the last run on, a shortfall goes to the last run, an excess comes
// off the last runs (a run it covers whole is dropped), and the only run of
// an empty text keeps length 1.
template <class Run>
void fitRuns(std::vector<boost::shared_ptr<Run>>& runs, int64_t total, int64_t length)
{
    // Throughout the loop d is the sum of the remaining runs minus length, signed so that a
    // shortfall is negative. Runs of 5 and 4 for 8 characters give d = 1, so the last becomes 3;
    // runs of 5 and 1 for 5 characters drop the second whole. One remaining run can be covered
    // whole only when length is 0, the case kept at length 1 below.
    int64_t d = total - length;
    while (d != 0 && !runs.empty())
    {
        Run& run = *runs.back();
        const int64_t own = run.m_length;
        if (d < 0)
        {
            run.m_length = static_cast<uint32_t>(own - d);
            return;
        }
        if (d < own)
        {
            run.m_length = static_cast<uint32_t>(own - d);
            return;
        }
        if (runs.size() == 1 && length == 0)
        {
            run.m_length = 1;
            return;
        }
        d -= own;
        runs.pop_back();
    }
}

// Copies of the record's runs (paragraph or character), fitted.
template <class Run, class Get>
void adoptRuns(std::vector<boost::shared_ptr<Run>>& runs, uint32_t count, Get get, uint16_t textLength)
{
    // The new list replaces the old one, and each run is a separate object, so changing a length
    // in fitRuns leaves the record's own run as it was. The sum is 64-bit because the run lengths
    // come from the record and may add up to more than 32 bits.
    runs.clear();
    int64_t total = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        boost::shared_ptr<Run> run(new Run);
        *run = get(i);
        total += run->m_length;
        runs.push_back(run);
    }
    fitRuns(runs, total, textLength);
}

} // namespace

// Without a context the pointers are null and the text type is -1. The pointers are borrowed: the
// destructor frees none of them, so presentation and slide must outlive this text.
ZV_PPT_RichText::ZV_PPT_RichText()
    : m_scheme(nullptr), m_fonts(nullptr), m_presentation(nullptr), m_slide(nullptr),
      m_textType(static_cast<PptTextType>(-1)), m_slideNumber(1)
{
}

ZV_PPT_RichText::~ZV_PPT_RichText() {}

ZV_PPT_RichText* ZV_PPT_RichText::GetRichText(PZ_Presentation& presentation, PZ_Slide& slide, PZ_Object& object)
{
    std::unique_ptr<ZV_PPT_RichText> text(new ZV_PPT_RichText);
    // The styled capability is asked first, since it alone supplies runs and a text type; an
    // object that has both is never read as plain text.
    if (StyledTextable* styled = StyledTextable::queryForCapability(object))
    {
        styled->GetText(static_cast<PZ_RichTextBase&>(*text), slide, presentation, kEditorMode);
        text->SetDefaults(presentation, slide, object);
    }
    else if (Textable* plain = Textable::queryForCapability(object))
    {
        CsString s;
        plain->GetText(s, slide, presentation, kEditorMode);
        text->ConvertFromString(s);
    }
    return text.release();
}

void ZV_PPT_RichText::SetDefaults(PZ_Presentation& presentation, PZ_Slide& slide, PZ_Object& object)
{
    if (StyledTextable* styled = StyledTextable::queryForCapability(object))
        SetDefaults(presentation, slide, styled->GetTextType(slide, presentation));
}

void ZV_PPT_RichText::SetDefaults(PZ_Presentation& presentation, PZ_Slide& slide, PptTextType type)
{
    const PptSlideAtom* atom = slide.GetPptSlideAtom();
    // A slide without a slide atom resolves its defaults with master id 0.
    const uint32_t masterId = atom ? static_cast<uint32_t>(atom->m_masterId) : 0;
    // The fallback comes before the resolver is used and before the type is stored, so GetTextType
    // gives 4 after a call with -1.
    if (type < 0 || type >= static_cast<int32_t>(Renderer::PptTextStyleResolver::TextTypeCount))
        type = PptTextType_other;

    PptObjectFactory factory;
    factory.init();
    Renderer::PptTextStyleResolver resolver(presentation, factory);
    resolver.reset();
    // The temporary runs only carry the resolved level-0 properties into the base class's
    // defaults; their lengths play no part.
    PptParaRun para;
    resolver.applyDefaults(para.m_properties, type, 0, masterId);
    SetDefParaProps(para);
    PptCharRun chars;
    resolver.applyDefaults(chars.m_properties, type, 0, masterId);
    SetDefCharProps(chars);

    m_presentation = &presentation;
    m_slide = &slide;
    m_textType = type;
    m_scheme = &presentation.GetColorSchemeOrEmpty(slide);
    m_fonts = &presentation.FontTable();
}

void ZV_PPT_RichText::ApplyRichText(PZ_Object& object)
{
    // A text read from a plain object, or made by Clone or CreateNew, has no context until
    // SetDefaults is called, and is not written.
    if (!m_slide || !m_presentation)
        return;
    if (StyledTextable* styled = StyledTextable::queryForCapability(object))
        styled->SetText(static_cast<const PZ_RichText&>(*this), *m_slide, *m_presentation);
}

void ZV_PPT_RichText::Insert(const CsString& text)
{
    // Appending goes before the terminator: with four stored units, "abc" and a paragraph mark,
    // the insert position is 3, so the mark stays last. An empty text takes the insert at 0.
    Insert(static_cast<int>(DocumentLength()), text);
}

void ZV_PPT_RichText::Insert(const char* text)
{
    Insert(static_cast<int>(DocumentLength()), text);
}

void ZV_PPT_RichText::Insert(int position, const CsString& text)
{
    // The cast lets one comparison reject both ends: -1 becomes 4294967295, which is past the
    // length. A position equal to the length is accepted.
    const uint32_t at = static_cast<uint32_t>(position);
    if (at > GetLength() || text.m_ulCount == 0 || !text.m_pBuffer)
        return;
    // The units go straight into m_text, so run lengths and the stored field and link positions
    // are left as they are.
    m_text.insert(m_text.begin() + at, text.m_pBuffer, text.m_pBuffer + text.m_ulCount);
    m_modified = true;
}

void ZV_PPT_RichText::Insert(int position, const char* text)
{
    // strlen needs a non-null pointer; an empty string passes here and is rejected by the overload
    // that does the insert.
    if (!text)
        return;
    CsString wide;
    AppendAnsiText(wide, text, static_cast<uint32_t>(std::strlen(text)));
    Insert(position, wide);
}

PZ_RichText* ZV_PPT_RichText::Clone() const
{
    std::unique_ptr<ZV_PPT_RichText> copy(new ZV_PPT_RichText);
    copy->m_text = m_text;
    // The run lists hold shared pointers, so copying the vectors would leave both texts editing
    // the same runs. The context and slide number are not carried over.
    for (const ParaRunPtr& run : m_paraRuns)
    {
        ParaRunPtr fresh(new PptParaRun);
        *fresh = *run;
        copy->m_paraRuns.push_back(fresh);
    }
    for (const CharRunPtr& run : m_charRuns)
    {
        CharRunPtr fresh(new PptCharRun);
        *fresh = *run;
        copy->m_charRuns.push_back(fresh);
    }
    copy->m_slideNumbers = m_slideNumbers;
    copy->m_links = m_links;
    copy->m_metaFields = m_metaFields;
    return copy.release();
}

PZ_RichText* ZV_PPT_RichText::CreateNew() const
{
    return new ZV_PPT_RichText;
}

void ZV_PPT_RichText::Reset()
{
    m_text.clear();
    m_paraRuns.clear();
    m_charRuns.clear();
}

bool ZV_PPT_RichText::IsRichTextEmpty() const
{
    // Runs count as content: after CreateDefaultParaAndCharRuns even a text without units is no
    // longer empty.
    return m_text.empty() && m_paraRuns.empty() && m_charRuns.empty();
}

uint32_t ZV_PPT_RichText::DocumentLength() const
{
    // The test keeps the unsigned subtraction from wrapping round when there are no units.
    return GetLength() > 0 ? GetLength() - 1 : 0;
}

void ZV_PPT_RichText::ApplyParaFormat(int, const PptStyleTextPropertyAtom& style, const PptColorSchemeAtom&, TTextMode)
{
    // The position is not used: the record's runs replace the whole list. They are fitted to the
    // length stated in the record, not to m_text, so text and style must belong together.
    adoptRuns(m_paraRuns, style.getParaRunCount(), [&](uint32_t i) -> const PptParaRun& { return style.getParaRun(i); },
              style.m_textLength);
}

void ZV_PPT_RichText::ApplyCharFormat(int, const PptStyleTextPropertyAtom& style, const PZ_FontTable&,
                                      const PptColorSchemeAtom&, TTextMode)
{
    adoptRuns(m_charRuns, style.getCharRunCount(), [&](uint32_t i) -> const PptCharRun& { return style.getCharRun(i); },
              style.m_textLength);
}

void ZV_PPT_RichText::CreateDefaultParaAndCharRuns()
{
    // Length 1 for an empty text matches what fitRuns leaves for one. A list that already has runs
    // is not refitted.
    const uint32_t length = GetLength() > 0 ? GetLength() : 1;
    if (m_paraRuns.empty())
    {
        ParaRunPtr run(new PptParaRun);
        run->m_length = length;
        m_paraRuns.push_back(run);
    }
    if (m_charRuns.empty())
    {
        CharRunPtr run(new PptCharRun);
        run->m_length = length;
        m_charRuns.push_back(run);
    }
}

void ZV_PPT_RichText::InsertSlideNumberFields(const std::vector<int>& positions, int slideNumber, uint32_t)
{
    // The positions replace those stored before, and the offset is not applied; links and other
    // fields are stored the same way.
    m_slideNumbers = positions;
    m_slideNumber = slideNumber;
}

void ZV_PPT_RichText::GetFields(std::vector<int>& positions, std::vector<UrlInfoT>& links) const
{
    positions = m_slideNumbers;
    links = m_links;
}

void ZV_PPT_RichText::InsertUrlFields(const std::vector<UrlInfoT>& links, uint32_t)
{
    m_links = links;
}

void ZV_PPT_RichText::InsertMetaFields(const std::vector<MetaFieldT>& fields, uint32_t)
{
    m_metaFields = fields;
}

void ZV_PPT_RichText::GetMetaFields(std::vector<MetaFieldT>& fields) const
{
    fields = m_metaFields;
}

bool ZV_PPT_RichText::FollowEdit(uint32_t& first, uint32_t count, uint32_t position, uint32_t removed,
                                 uint32_t inserted)
{
    // 64-bit sums keep position plus removed from wrapping. For a one-unit field at 10, replacing
    // 2 units at 4 by 5 gives end 6 and moves it to 13. An insert at 10 pushes it on, one at 11
    // leaves it alone, and removing unit 10 loses it.
    const uint64_t start = first, end = uint64_t(position) + removed;
    if (end <= start)
    {
        // Here removed cannot exceed start, because position plus removed is at most start, so the
        // subtraction does not go below zero.
        const uint64_t moved = start - removed + inserted;
        if (moved > 0xFFFFFFFFull)
            return false;
        first = uint32_t(moved);
        return true;
    }
    return position >= start + count;
}

bool MetaFieldOf(const EshObject& record, MetaFieldT& out)
{
    int64_t position = 0;
    if (!PptIsOtherMetaCharacter(record) || !PptMetaCharacterPosition(record, position))
        return false;
    // out is written before the last step can fail, so its contents count only when the answer is
    // true.
    out.m_position = uint32_t(position);
    out.m_record.reset(PptMetaCharacterAt(record, int32_t(out.m_position)));
    return out.m_record != nullptr;
}

std::vector<std::unique_ptr<PptAtom>> FieldRecordsInOrder(const std::vector<int>& slideNumbers,
                                                          const std::vector<MetaFieldT>& others)
{
    // Each record is paired with its position so that both kinds can be sorted together: slide
    // numbers at 7 and 2 and another field at 4 come out as 2, 4, 7.
    std::vector<std::pair<uint32_t, std::unique_ptr<PptAtom>>> placed;
    for (int position : slideNumbers)
    {
        std::unique_ptr<PptSlideNumberMCAtom> number(new PptSlideNumberMCAtom);
        number->m_position = position;
        placed.emplace_back(uint32_t(position), std::move(number));
    }
    // The new record is made with the field's current position, which edits may have moved since
    // m_record was read. Fields for which no record results are left out.
    for (const MetaFieldT& field : others)
        if (field.m_record)
            if (PptAtom* copy = PptMetaCharacterAt(*field.m_record, int32_t(field.m_position)))
                placed.emplace_back(field.m_position, std::unique_ptr<PptAtom>(copy));
    // The stable sort keeps a slide number ahead of another field at the same position, and fields
    // of one kind in their given order.
    std::stable_sort(placed.begin(), placed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::unique_ptr<PptAtom>> records;
    for (auto& record : placed)
        records.push_back(std::move(record.second));
    return records;
}

namespace {

// A field keeps its one character's place; one whose character went drops
// out.
void followMetaFields(std::vector<MetaFieldT>& fields, uint32_t position, uint32_t removed, uint32_t inserted)
{
    std::vector<MetaFieldT> kept;
    // The loop works on a copy because FollowEdit changes the position in place. With a count of 1
    // an insert cannot split a field, so only a removal covering its unit, or a position past 32
    // bits, drops it.
    for (MetaFieldT field : fields)
        if (ZV_PPT_RichText::FollowEdit(field.m_position, 1, position, removed, inserted))
            kept.push_back(field);
    fields.swap(kept);
}

} // namespace

// Text inserted at a link's start or end stays out of it; inside, it
// lengthens the link.
void ZV_PPT_RichText::TextInserted(uint32_t pos, uint32_t count)
{
    followMetaFields(m_metaFields, pos, 0, count);
    const int64_t at = pos, n = count;
    for (UrlInfoT& link : m_links)
    {
        // The two comparisons differ on purpose: for a link from 5 to 9, two units inserted at 5
        // give 7 to 11, at 7 give 5 to 11, and at 9 change nothing.
        if (link.m_begin >= at)
            link.m_begin = static_cast<int32_t>(link.m_begin + n);
        if (link.m_end > at)
            link.m_end = static_cast<int32_t>(link.m_end + n);
    }
}

// A link's range shrinks by what was removed of it; a link left without a
// character of the text (its range may reach one unit past the text, over
// the closing paragraph mark) goes.
void ZV_PPT_RichText::TextRemoved(uint32_t start, uint32_t end)
{
    followMetaFields(m_metaFields, start, end - start, 0);
    const int64_t first = start, last = end, removed = last - first;
    // Positions inside the removed range collapse to its start. Removing 3 up to 6 turns a link
    // from 5 to 9 into 3 to 6.
    auto moved = [&](int64_t at) { return at < first ? at : at >= last ? at - removed : first; };
    // This length is compared with positions as they stand after the removal, so m_text must
    // already be shortened. With 5 units left, a link mapped to 5 to 6 covers only the place past
    // the text and is dropped.
    const int64_t length = static_cast<int64_t>(m_text.size());
    std::vector<UrlInfoT> kept;
    for (UrlInfoT link : m_links)
    {
        const int64_t b = moved(link.m_begin), e = moved(link.m_end);
        if (std::min(e, length) <= b)
            continue;
        link.m_begin = static_cast<int32_t>(b);
        link.m_end = static_cast<int32_t>(e);
        kept.push_back(link);
    }
    m_links.swap(kept);
}

PptStyleTextPropertyAtom* ZV_PPT_RichText::newStyleRecord() const
{
    std::unique_ptr<PptStyleTextPropertyAtom> style(new PptStyleTextPropertyAtom);
    // Only a non-empty text gets the extra character: runs of 5 and 3 are written as 5 and 4,
    // while the run of an empty text already has length 1. The increment is made on a local copy,
    // so repeated saves do not lengthen the member runs.
    const bool text = !m_text.empty();
    for (size_t i = 0; i < m_paraRuns.size(); ++i)
    {
        PptParaRun run;
        run = *m_paraRuns[i];
        if (text && i + 1 == m_paraRuns.size())
            ++run.m_length;
        style->addParaRun(run);
    }
    for (size_t i = 0; i < m_charRuns.size(); ++i)
    {
        PptCharRun run;
        run = *m_charRuns[i];
        if (text && i + 1 == m_charRuns.size())
            ++run.m_length;
        style->addCharRun(run);
    }
    style->m_textLength = static_cast<uint16_t>(GetLength());
    return style.release();
}

PptStyleTextPropertyAtom* ZV_PPT_RichText::MergeTextChanges(PptTextCharsAtom& record, const PZ_FontTable&,
                                                            const PptColorSchemeAtom&, bool) const
{
    std::unique_ptr<PptStyleTextPropertyAtom> style(newStyleRecord());
    // The text is written before the runs are checked, so the record is up to date even when null
    // is returned. Either list being empty is enough for null.
    record.m_text.clear();
    record.m_text.reserve(GetLength());
    for (uint16_t unit : m_text)
        record.m_text.append(static_cast<unsigned short>(unit));
    if (m_paraRuns.empty() || m_charRuns.empty())
        return nullptr;
    return style.release();
}

PptStyleTextPropertyAtom* ZV_PPT_RichText::MergeTextChanges(PptTextBytesAtom& record, const PZ_FontTable&,
                                                            const PptColorSchemeAtom&, bool) const
{
    std::unique_ptr<PptStyleTextPropertyAtom> style(newStyleRecord());
    const uint32_t length = GetLength();
    // The buffer has one byte more for the closing zero, which the length passed on leaves out.
    // Each unit keeps only its low byte, so this form suits units below 0x100;
    // CanUsePptTextBytesAtom answers false for this class.
    std::unique_ptr<char[]> bytes(new char[length + 1]);
    for (uint32_t i = 0; i < length; ++i)
        bytes[i] = static_cast<char>(m_text[i] & 0xFF);
    bytes[length] = 0;
    // The buffer is released to the record, which owns it from here on.
    record.takeText(bytes.release(), length);
    record.setDataLength(static_cast<int32_t>(length));
    if (m_paraRuns.empty() || m_charRuns.empty())
        return nullptr;
    return style.release();
}

void ZV_PPT_RichText::ConvertToString(CsString& out) const
{
    out.clear();
    if (GetLength() > 0)
        GetString(0, GetLength() - 1, out);
}

void ZV_PPT_RichText::ConvertFromString(const CsString& text)
{
    // Emptying first makes the append position 0. No runs exist afterwards, so MergeTextChanges
    // gives no style record until some are created; stored fields and links stay.
    Reset();
    Insert(text);
}

} // namespace PZEngine
} // namespace ORX
