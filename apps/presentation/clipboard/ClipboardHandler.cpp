#include "apps/presentation/clipboard/ClipboardHandler.h"

#include <algorithm>
#include <vector>

#include "apps/kit/text/ClipRichTextBase.h"
#include "apps/kit/text/Clipboard.h"
#include "apps/presentation/clipboard/PZCharFormatConvertor.h"
#include "apps/presentation/clipboard/PZParaFormatConvertor.h"
#include "apps/presentation/core/PrezmoShapeController.h"
#include "engines/presentation/model/Prezmo_DOM.h"
#include "engines/presentation/text/ZV_PPT_RichText.h"
#include "formats/powerpoint/PptCharRun.h"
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
                ++n;
            }
            p += n;
        }
    }
    const uint32_t length = rt.GetLength();
    if (length == 0)
        return;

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
