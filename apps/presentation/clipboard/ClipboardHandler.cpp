#include "apps/presentation/clipboard/ClipboardHandler.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "apps/kit/text/ClipRichTextBase.h"
#include "apps/kit/text/Clipboard.h"
#include "apps/presentation/clipboard/PZCharFormatConvertor.h"
#include "apps/presentation/clipboard/PZParaFormatConvertor.h"
#include "apps/presentation/core/PrezmoShapeController.h"
#include "engines/presentation/model/PZ_Presentation.h"
#include "engines/presentation/model/Prezmo_DOM.h"
#include "engines/presentation/text/ZV_PPT_RichText.h"
#include "engines/presentation/model/PZ_Slide.h"
#include "formats/powerpoint/PptCharRun.h"
#include "formats/powerpoint/PptFieldAtoms.h"
#include "formats/powerpoint/PptTextAtoms.h"
#include "formats/powerpoint/PptParaProperty.h"

namespace ORX {
namespace PZ_App {

namespace {

const char16_t kParagraphSeparator = 0x2029;
const char16_t kLineSeparator = 0x2028;

// The text of a clipboard, or null.
ClipRichTextBase* clipText(const pf::Ref<Clipboard>& clipboard)
{
    return clipboard ? clipboard->RichText().get() : nullptr;
}

// A field of a copied text on its placeholder: its record (null for a slide
// number) and where the placeholder stands.
struct CopiedField
{
    uint32_t at = 0;
    std::shared_ptr<const PptAtom> record;
};

// The text's fields whose placeholder is in place, in text order, taken out
// of the text: the edits of a copy move them by hand.
std::vector<CopiedField> takeFields(PZEngine::ZV_PPT_RichText& rt)
{
    std::vector<int> numbers;
    std::vector<PZEngine::UrlInfoT> links;
    std::vector<PZEngine::MetaFieldT> others;
    rt.GetFields(numbers, links);
    rt.GetMetaFields(others);
    std::vector<CopiedField> fields;
    const auto placeholder = [&](int64_t at) { return at >= 0 && at < rt.GetLength() && rt.GetSymbol(uint32_t(at)) == '*'; };
    for (int number : numbers)
        if (placeholder(number))
            fields.push_back({uint32_t(number), nullptr});
    for (const PZEngine::MetaFieldT& other : others)
        if (other.m_record && placeholder(other.m_position))
            fields.push_back({other.m_position, other.m_record});
    std::stable_sort(fields.begin(), fields.end(), [](const CopiedField& a, const CopiedField& b) { return a.at < b.at; });
    fields.erase(std::unique(fields.begin(), fields.end(),
                             [](const CopiedField& a, const CopiedField& b) { return a.at == b.at; }),
                 fields.end());
    rt.InsertSlideNumberFields(std::vector<int>(), rt.GetSlideNumber(), 0);
    rt.InsertMetaFields(std::vector<PZEngine::MetaFieldT>(), 0);
    return fields;
}

// The record of a clipboard field: a new one of its type with its format,
// or null for a type that is no field of a text.
PptAtom* fieldRecord(const ClipFieldFormat& field)
{
    switch (field.recordType())
    {
    case PptSlideNumberMCAtom::RecordType:
        return new PptSlideNumberMCAtom;
    case PptDateTimeMCAtom::RecordType:
    {
        PptDateTimeMCAtom* date = new PptDateTimeMCAtom;
        date->m_formatIndex = field.formatIndex();
        return date;
    }
    case PptGenericDateMCAtom::RecordType:
        return new PptGenericDateMCAtom;
    case PptHeaderMCAtom::RecordType:
        return new PptHeaderMCAtom;
    case PptFooterMCAtom::RecordType:
        return new PptFooterMCAtom;
    case PptRTFDateTimeMCAtom::RecordType:
    {
        PptRTFDateTimeMCAtom* date = new PptRTFDateTimeMCAtom;
        if (field.formatText())
            for (size_t i = 0; i < field.formatText()->size() && i < PptRTFDateTimeMCAtom::FormatLength; ++i)
                date->m_format[i] = uint16_t((*field.formatText())[i]);
        return date;
    }
    default:
        return nullptr;
    }
}

// The clipboard form of a field's record: its type and format.
pf::Ref<ClipFieldFormat> fieldFormat(const PptAtom* record, uint32_t start, uint32_t length)
{
    pf::Ref<ClipFieldFormat> field = pf::make<ClipFieldFormat>();
    field->set_recordType(record ? record->getType() : uint32_t(PptSlideNumberMCAtom::RecordType));
    if (const PptDateTimeMCAtom* date = dynamic_cast<const PptDateTimeMCAtom*>(record))
        field->set_formatIndex(date->m_formatIndex);
    if (const PptRTFDateTimeMCAtom* date = dynamic_cast<const PptRTFDateTimeMCAtom*>(record))
    {
        std::u16string format;
        for (uint32_t i = 0; i < PptRTFDateTimeMCAtom::FormatLength && date->m_format[i]; ++i)
            format += char16_t(date->m_format[i]);
        field->set_formatText(format);
    }
    field->setRange({start, length});
    return field;
}

} // namespace

void ClipboardHandler::CopyToClipboard(PZEngine::Prezmo_DOM& dom, PrezmoShapeController* shape)
{
    if (!shape)
        return;
    const PzTextRange range = shape->GetSelectedTextRange();
    if (range.length <= 0)
        return;
    boost::shared_ptr<PZEngine::ZV_PPT_RichText> copy = shape->Copy(range);
    if (copy)
        doTextCopy(dom, copy);
}

void ClipboardHandler::doTextCopy(PZEngine::Prezmo_DOM& dom, boost::shared_ptr<PZEngine::ZV_PPT_RichText> text)
{
    if (!text)
        return;
    PZEngine::ZV_PPT_RichText& rt = *text;
    std::vector<CopiedField> fields = takeFields(rt);
    // Every paragraph but the last ends with a break.
    if (rt.GetLength() > 0 && rt.GetParaRunCount() > 0)
    {
        uint32_t p = 0;
        const uint32_t runs = rt.GetParaRunCount();
        for (uint32_t k = 0; k + 1 < runs && p < rt.GetLength(); ++k)
        {
            uint32_t n = rt.GetParaRunLen(p);
            if (n == 0)
                break;
            const uint16_t last = rt.GetSymbol(p + n - 1);
            if (last != 13 && last != 10)
            {
                rt.InsertChar(p + n, 13, nullptr);
                for (CopiedField& field : fields)
                    if (field.at >= p + n)
                        ++field.at;
                ++n;
            }
            p += n;
        }
    }
    if (rt.GetLength() == 0)
        return;

    // Each field's placeholder becomes what the field shows, in the
    // placeholder's format: the board's text reads as the slide does, for
    // this editor, the word processor and other programs alike, and a field
    // record over those characters brings the field back on a paste here.
    std::vector<pf::Ref<ClipFieldFormat>> placed;
    {
        std::vector<CsString> shown(fields.size());
        int64_t shift = 0;
        for (size_t i = 0; i < fields.size(); ++i)
        {
            if (PZEngine::PZ_Slide* slide = rt.GetSlide())
            {
                const PptSlideNumberMCAtom number;
                dom.GetFieldText(*slide, fields[i].record ? static_cast<const EshObject&>(*fields[i].record) : number,
                                 rt.GetSlideNumber(), shown[i]);
            }
            placed.push_back(fieldFormat(fields[i].record.get(), uint32_t(fields[i].at + shift), shown[i].m_ulCount));
            shift += int64_t(shown[i].m_ulCount) - 1;
        }
        for (size_t i = fields.size(); i-- > 0;)
        {
            const uint32_t at = fields[i].at;
            rt.InsertString(at + 1, shown[i], nullptr);
            rt.Remove(at, at + 1);
        }
    }
    const uint32_t length = rt.GetLength();

    // The links over the characters they cover, with their addresses or
    // the numbers of the slides they go to: a paste into this presentation
    // or another one links them again. A link to no hyperlink the file
    // lists stays text.
    std::vector<pf::Ref<ClipLinkFormat>> linked;
    {
        std::vector<int> numbers;
        std::vector<PZEngine::UrlInfoT> links;
        rt.GetFields(numbers, links);
        for (const PZEngine::UrlInfoT& link : links)
        {
            const int64_t b = std::max<int64_t>(link.m_begin, 0), e = std::min<int64_t>(link.m_end, length);
            if (e <= b || (link.m_text.m_ulCount == 0 && link.m_slide == 0))
                continue;
            pf::Ref<ClipLinkFormat> format = pf::make<ClipLinkFormat>();
            std::u16string address;
            // A slide's location is no address anywhere else.
            for (uint32_t i = 0; link.m_slide == 0 && i < link.m_text.m_ulCount; ++i)
                address += char16_t(link.m_text.m_pBuffer[i]);
            format->set_address(std::move(address));
            format->set_slide(link.m_slide);
            format->setRange({uint32_t(b), uint32_t(e - b)});
            linked.push_back(format);
        }
    }

    // Breaks as the word processor knows them.
    std::u16string s;
    s.reserve(length);
    uint32_t runStart = 0, runLength = rt.GetParaRunLen(0);
    for (uint32_t j = 0; j < length; ++j)
    {
        if (runLength == 0 || j >= runStart + runLength)
        {
            runStart = j;
            runLength = rt.GetParaRunLen(j);
        }
        char16_t c = char16_t(rt.GetSymbol(j));
        const bool lastOfRun = runLength == 0 || j + 1 == runStart + runLength;
        if (c == 13)
            c = kParagraphSeparator;
        else if (c == 10 || c == 11)
            c = lastOfRun ? kParagraphSeparator : kLineSeparator;
        if (c != char16_t(rt.GetSymbol(j)))
            rt.ReplaceSymbol(j, uint16_t(c));
        s += c;
    }
    pf::Ref<ClipRichTextBase> clip = pf::make<ClipRichTextBase>(s);

    // One paragraph format per paragraph, cut at every separator.
    uint32_t q = 0;
    for (uint32_t k = 0; k < rt.GetParaRunCount() && q < length; ++k)
    {
        const PptParaRun& run = *rt.GetParaRunByInd(k);
        PptParaProperty property;
        property = run.m_properties;
        rt.MergeParaPropertyByInd(property, k);
        uint32_t remaining = run.m_length, count = 0;
        while (remaining > 0 && q + count < length)
        {
            const char16_t c = s[q + count];
            ++count;
            --remaining;
            if (c == kParagraphSeparator)
            {
                clip->ApplyParaFormat(PZParaFormatConvertor::createWithParaProps(&property, run.m_level, &dom, q, count));
                q += count;
                count = 0;
            }
        }
        if (count > 0)
        {
            clip->ApplyParaFormat(PZParaFormatConvertor::createWithParaProps(&property, run.m_level, &dom, q, count));
            q += count;
        }
    }
    // Character formats likewise: none spans a paragraph break.
    uint32_t position = 0;
    for (uint32_t k = 0; k < rt.GetCharRunCount() && position < length; ++k)
    {
        const PptCharRun& run = *rt.GetCharRunByInd(k);
        PptCharProperty property(run.m_properties);
        rt.MergeCharPropertyByInd(property, k);
        uint32_t remaining = run.m_length, count = 0;
        while (remaining > 0 && position + count < length)
        {
            const char16_t c = s[position + count];
            ++count;
            --remaining;
            if (c == kParagraphSeparator)
            {
                clip->ApplyCharFormat(PZCharFormatConvertor::createWithCharProps(&property, &rt, position, count));
                position += count;
                count = 0;
            }
        }
        if (count > 0)
        {
            clip->ApplyCharFormat(PZCharFormatConvertor::createWithCharProps(&property, &rt, position, count));
            position += count;
        }
    }
    for (const pf::Ref<ClipFieldFormat>& field : placed)
        clip->ApplyFieldFormat(field);
    for (const pf::Ref<ClipLinkFormat>& link : linked)
        clip->ApplyLinkFormat(link);
    clip->Validate();
    pf::Ref<Clipboard> clipboard = pf::make<Clipboard>();
    clipboard->SetRichText(clip);
    clipboard->Save();
}

void ClipboardHandler::DeleteSelected(PrezmoShapeController* shape)
{
    if (!shape)
        return;
    const PzTextRange range = shape->GetSelectedTextRange();
    if (range.length > 0)
        shape->RemoveChars(range);
}

void ClipboardHandler::PasteFromClipboard(PZEngine::Prezmo_DOM& dom, PrezmoShapeController* shape)
{
    if (!shape)
        return;
    pf::Ref<Clipboard> clipboard = Clipboard::Load();
    ClipRichTextBase* clip = clipText(clipboard);
    if (!clip || clip->DocumentLength() == 0)
        return;
    const int location = shape->GetSelectedTextRange().location;
    if (shape->GetSelectedTextRange().length != 0)
        DeleteSelected(shape);
    boost::shared_ptr<PZEngine::ZV_PPT_RichText> text = createPptRichTextFromClipboard(dom, shape, clip);
    if (text && location >= 0)
        shape->InsertPptRichText(uint32_t(location), text.get());
}

boost::shared_ptr<PZEngine::ZV_PPT_RichText>
ClipboardHandler::createPptRichTextFromClipboard(PZEngine::Prezmo_DOM& dom, PrezmoShapeController* shape,
                                                 ClipRichTextBase* clip)
{
    boost::shared_ptr<PZEngine::ZV_PPT_RichText> rt(new PZEngine::ZV_PPT_RichText);
    if (!clip || clip->DocumentLength() == 0)
        return rt;
    // The engine counts in 32 bits; a longer text is cut.
    const std::u16string& source = clip->Text();
    const uint32_t length = uint32_t(std::min<size_t>(source.size(), 0x7FFFFFFFu));
    CsString units;
    for (uint32_t i = 0; i < length; ++i)
    {
        const char16_t c = source[i];
        units.append(static_cast<unsigned short>(c == kParagraphSeparator ? 13 : c == kLineSeparator ? 10 : c));
    }
    rt->Insert(units);

    // The runs cover the text exactly: each format's length is cut to what
    // is left of it, empty ones are dropped, and the last run takes any
    // rest.
    uint32_t left = length, added = 0;
    for (size_t i = 0; i < clip->ParagraphCount() && left > 0; ++i)
    {
        const pf::Ref<ClipParaFormat> format = clip->ParaFormat(i);
        if (!format)
            continue;
        boost::shared_ptr<PptParaRun> run(new PptParaRun);
        PZParaFormatConvertor::UpdateProps(run.get(), &dom, format.get());
        run->m_length = std::min(run->m_length, left);
        if (run->m_length == 0)
            continue;
        left -= run->m_length;
        rt->AddParaRun(added++, run);
    }
    if (added == 0)
    {
        boost::shared_ptr<PptParaRun> run(new PptParaRun);
        run->m_length = length;
        rt->AddParaRun(0, run);
    }
    else if (left > 0)
        rt->GetParaRunByInd(added - 1)->m_length += left;

    boost::shared_ptr<PZEngine::ZV_PPT_RichText> destination = shape ? shape->GetRichText() : nullptr;
    left = length;
    added = 0;
    for (size_t j = 0; j < clip->CharRunsCount() && left > 0; ++j)
    {
        const pf::Ref<ClipCharFormat> format = clip->CharFormatByInd(j);
        if (!format)
            continue;
        boost::shared_ptr<PptCharRun> run(new PptCharRun);
        PZCharFormatConvertor::UpdateChars(run.get(), &dom, destination.get(), format.get());
        run->m_length = std::min(run->m_length, left);
        if (run->m_length == 0)
            continue;
        left -= run->m_length;
        rt->AddCharRun(added++, run);
    }
    if (added == 0)
    {
        boost::shared_ptr<PptCharRun> run(new PptCharRun);
        run->m_length = length;
        rt->AddCharRun(0, run);
    }
    else if (left > 0)
        rt->GetCharRunByInd(added - 1)->m_length += left;

    // The links over their characters, to their addresses or slides:
    // saving finds the hyperlink of the presentation to each address or
    // slide or makes one. A link to a slide number this presentation does
    // not have stays text. The field placeholders below move them as they
    // go in.
    std::vector<PZEngine::UrlInfoT> links;
    const uint32_t slides = dom.GetPresentation().SlideCount();
    for (const pf::Ref<ClipLinkFormat>& format : clip->linkFormats())
    {
        if (!format || format->NumChars() == 0 || format->StartPos() >= length)
            continue;
        if (format->slide() == 0 ? format->address().empty() : format->slide() > slides)
            continue;
        PZEngine::UrlInfoT link;
        link.m_begin = int32_t(format->StartPos());
        link.m_end = int32_t(std::min<uint64_t>(uint64_t(format->StartPos()) + format->NumChars(), length));
        link.m_slide = format->slide();
        for (char16_t c : format->address())
            link.m_text.append(static_cast<unsigned short>(c));
        links.push_back(link);
    }
    rt->InsertUrlFields(links, 0);

    // The fields come back on their placeholders: each field's characters
    // give way to a '*' in the format of the first of them. Fields that
    // overlap an earlier one, run past the text or are of no known kind stay
    // text.
    struct Placed
    {
        uint32_t start, count;
        std::shared_ptr<PptAtom> record;
    };
    std::vector<Placed> fields;
    for (const pf::Ref<ClipFieldFormat>& format : clip->fieldFormats())
    {
        if (!format || uint64_t(format->StartPos()) + format->NumChars() > length)
            continue;
        std::shared_ptr<PptAtom> record(fieldRecord(*format));
        if (record)
            fields.push_back({format->StartPos(), format->NumChars(), record});
    }
    std::stable_sort(fields.begin(), fields.end(), [](const Placed& a, const Placed& b) { return a.start < b.start; });
    std::vector<Placed> kept;
    for (const Placed& field : fields)
        if (kept.empty() || (field.start >= uint64_t(kept.back().start) + kept.back().count &&
                             (kept.back().count || field.start > kept.back().start)))
            kept.push_back(field);
    std::vector<int> numbers;
    std::vector<PZEngine::MetaFieldT> others;
    int64_t shift = 0;
    for (const Placed& field : kept)
    {
        const uint32_t at = uint32_t(field.start + shift);
        if (field.record->getType() == PptSlideNumberMCAtom::RecordType)
            numbers.push_back(int(at));
        else
        {
            PZEngine::MetaFieldT other;
            other.m_position = at;
            other.m_record = field.record;
            others.push_back(other);
        }
        shift += 1 - int64_t(field.count);
    }
    for (size_t i = kept.size(); i-- > 0;)
    {
        const uint32_t start = kept[i].start, count = kept[i].count;
        if (count == 0)
            rt->InsertChar(start, '*', nullptr);
        else
        {
            rt->InsertChar(start + count, '*', nullptr);
            rt->Remove(start, start + count);
        }
    }
    rt->InsertSlideNumberFields(numbers, rt->GetSlideNumber(), 0);
    rt->InsertMetaFields(others, 0);
    return rt;
}

unsigned int ClipboardHandler::GetClipboardTextLength()
{
    pf::Ref<Clipboard> clipboard = Clipboard::Load();
    ClipRichTextBase* clip = clipText(clipboard);
    return clip ? unsigned(clip->DocumentLength()) : 0u;
}

uint16_t ClipboardHandler::GetClipboardSymbolByIndex(int index)
{
    pf::Ref<Clipboard> clipboard = Clipboard::Load();
    ClipRichTextBase* clip = clipText(clipboard);
    if (!clip || index < 0 || size_t(index) >= clip->DocumentLength())
        return 0;
    return uint16_t(clip->Text()[size_t(index)]);
}

} // namespace PZ_App
} // namespace ORX
