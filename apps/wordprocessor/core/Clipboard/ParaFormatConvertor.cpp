/*
 * Carries paragraph formatting between the engine and a clipboard record in two forms: single
 * attributes guarded by override flags, and a byte group of Word paragraph modifiers. On copy,
 * createWithParaProps fills the first form and AddSettings the second. On paste,
 * applyParagraphFormat asks TargetStyle for a matching style and rebuilds the properties with
 * Settings, falling back on UpdateProps when that gives nothing. The byte groups pass the same
 * filter when written and when read back.
 */
#include "apps/wordprocessor/core/Clipboard/ParaFormatConvertor.h"

#include "apps/kit/text/ClipRichTextBase.h"
#include "engines/wordprocessing/model/SC_ParaUpdateProps.h"
#include "engines/wordprocessing/model/SC_ParagraphProperties.h"
#include "engines/wordprocessing/model/SC_StyleTable.h"
#include "foundation/base/CsException.h"
#include "formats/word/WrdPapParser.h"
#include "formats/word/WrdPapSprmWriter.h"
#include "formats/word/WrdParagraphProperties.h"
#include "formats/word/WrdStyle.h"
#include "formats/word/WrdStyleSheet.h"

namespace ORX {
namespace SC_App {

namespace {

// Modifiers a pasted paragraph never takes from the copy: the style index
// (it travels by name), table membership and revision marks (the target
// paragraph's own), and a reference into another file's data.
bool targetsOwn(uint16_t opcode)
{
    // This is a list of exclusions: a paragraph opcode not named here passes through to the pasted
    // paragraph, so another modifier that belongs to the target has to be added here.
    switch (opcode)
    {
    case 0x4600: // style
    case 0x2416: // in table
    case 0x2417: // table row end
    case 0x6649: // table depth
    case 0x664A: // table depth change
    case 0x244B: // inner table cell
    case 0x244C: // inner table row end
    case 0xC66C: // table style and part
    case 0x2664: // revision mark
    case 0xC63F: // revision properties
    case 0xC645: // number revision
    case 0x6646: // modifiers in the data stream
    case 0x6645: // huge modifiers
        return true;
    default:
        return false;
    }
}

bool isList(uint16_t opcode)
{
    // Kept apart from targetsOwn because these modifiers are dropped only on request: list numbers
    // still hold when the paste goes back into the document they were copied from.
    return opcode == 0x260A || opcode == 0x460B;
}

// The modifiers of a group that pass the filter, each whole.
struct Filter : WrdSprmVisitor
{
    bool withList = true;
    // Start of the group being walked. It must be set to the same pointer that is passed to
    // walkGrpprl, because visitSprm measures operand offsets from it.
    const unsigned char* group = nullptr;
    std::vector<uint8_t> kept;
    void visitSprm(const WrdProperty::SPRM& sprm, const unsigned char* operand, uint32_t size) override
    {
        if (sprm.sgc != WrdProperty::eParagraphSPRM || targetsOwn(sprm.opcode) || (!withList && isList(sprm.opcode)))
            return;
        // The header: the opcode, and the length byte of a variable operand.
        const ptrdiff_t header = sprm.spra == 6 ? 3 : 2;
        // The visitor is handed the operand, so the header is recovered from the bytes just before
        // it. An operand at offset 2 with a three-byte header would start one byte ahead of the
        // group, and is skipped.
        if (operand - group < header)
            return;
        // Header and operand are copied together so that the result can be parsed again as a
        // group. A one-byte operand at offset 2 with a two-byte header copies offsets 0 to 2,
        // three bytes.
        kept.insert(kept.end(), operand - header, operand + size);
    }
};

std::vector<uint8_t> filtered(const unsigned char* group, uint32_t length, bool withList)
{
    Filter f;
    f.withList = withList;
    f.group = group;
    WrdPropertyParser::walkGrpprl(group, length, f);
    return f.kept;
}

std::vector<uint8_t> modifiersOf(const SCEngine::SC_ParagraphProperties& props)
{
    const WrdParagraphProperties* set = props.getVeltrixObject();
    if (!set)
        return {};
    // The first pass has no buffer and is used for the size alone; the second fills a buffer of
    // exactly that size, so the set must not change between the two calls.
    const uint16_t size = WrdPapSprmWriter::writeSPRMs(*set, nullptr, false);
    std::vector<char> group(size);
    if (size > 0)
        WrdPapSprmWriter::writeSPRMs(*set, group.data(), true);
    // List modifiers stay in the record at this point; whether they are used is decided at paste,
    // through the withList argument of Settings.
    return filtered(reinterpret_cast<const unsigned char*>(group.data()), size, true);
}

bool sameName(const CsString& a, const std::u16string& b)
{
    // Equal lengths are settled first, which lets the loop index both names by the length of one.
    if (a.m_ulCount != b.size())
        return false;
    for (size_t i = 0; i < b.size(); ++i)
    {
        // Only A to Z are folded, so "Normal" equals "NORMAL", while accented letters that differ
        // in case stay different.
        char16_t x = char16_t(a.m_pBuffer[i]), y = b[i];
        if (x >= u'A' && x <= u'Z')
            x = char16_t(x - u'A' + u'a');
        if (y >= u'A' && y <= u'Z')
            y = char16_t(y - u'A' + u'a');
        if (x != y)
            return false;
    }
    return true;
}

} // namespace

pf::Ref<ClipParaFormat> ParaFormatConvertor::createWithParaProps(const SCEngine::SC_ParagraphProperties* props,
                                                                 uint32_t start, uint32_t length)
{
    pf::Ref<ClipParaFormat> f = pf::make<ClipParaFormat>();
    f->setStartPos(start);
    f->setNumChars(length);
    if (!props)
        return f;
    f->set_justificationOverridden(props->JustificationOverridden());
    if (props->JustificationOverridden())
        f->set_justification(props->GetJustification());
    f->set_baseStyleIndexOverridden(props->BaseStyleIndexOverridden());
    if (props->BaseStyleIndexOverridden())
        f->set_baseStyleIndex(props->GetBaseStyleIndex());
    // The list index has no override flag. checkPaste tests it against the target's list count
    // before the paste decides on list membership.
    f->set_listFormatOverridenIndex(props->GetListFormatOverrideIndex());
    f->set_listLevel(props->GetListLevel());
    f->set_spaceBeforeOverridden(props->IsSpaceBeforeOverridden());
    if (props->IsSpaceBeforeOverridden())
        f->set_spaceBefore(static_cast<int32_t>(props->GetSpaceBefore()));
    f->set_spaceAfterOverridden(props->IsSpaceAfterOverridden());
    if (props->IsSpaceAfterOverridden())
        f->set_spaceAfter(static_cast<int32_t>(props->GetSpaceAfter()));
    // Method and value travel under one flag, since the spacing number can be read only together
    // with its method.
    f->set_lineSpacingOverridden(props->IsLineSpacingOverridden());
    if (props->IsLineSpacingOverridden())
    {
        f->set_lineSpacingMethod(props->LineSpacingMethod());
        f->set_lineSpacing(static_cast<int32_t>(props->GetLineSpacing()));
    }
    f->set_innerTableCell(props->GetInnerTableCell());
    f->set_firstLineLeadingIndentOverridden(props->IsFirstLineLeadingIndentOverridden());
    if (props->IsFirstLineLeadingIndentOverridden())
        f->set_firstLineLeadingIndent(props->GetFirstLineLeadingIndent());
    f->set_leadingIndentOverridden(props->IsLeadingIndentOverridden());
    if (props->IsLeadingIndentOverridden())
        f->set_leadingIndent(props->GetLeadingIndent());
    return f;
}

void ParaFormatConvertor::UpdateProps(SCEngine::SC_ParaUpdateProps& props, const ClipParaFormat& format)
{
    if (format.justificationOverridden())
        props.SetJustification(format.justification());
    // The index is used as it stands, so it must suit the target's style table; checkPaste clears
    // the flag when the index is beyond that table.
    if (format.baseStyleIndexOverridden())
        props.SetStyleIndex(format.baseStyleIndex());
    if (format.spaceBeforeOverridden())
        props.SetSpaceBefore(static_cast<uint32_t>(format.spaceBefore()));
    if (format.spaceAfterOverridden())
        props.SetSpaceAfter(static_cast<uint32_t>(format.spaceAfter()));
    if (format.lineSpacingOverridden())
        props.SetLineSpacing(format.lineSpacingMethod(), static_cast<int16_t>(format.lineSpacing()));
    // Written without a flag. On a paste through this route, applyParagraphFormat replaces it
    // afterwards with the target paragraph's own value, so that order matters.
    props.SetInnerTableCell(format.innerTableCell());
    if (format.firstLineLeadingIndentOverridden())
        props.SetFirstLineLeadingIndent(format.firstLineLeadingIndent());
    if (format.leadingIndentOverridden())
        props.SetLeadingIndent(format.leadingIndent());
}

void ParaFormatConvertor::AddSettings(ClipParaFormat& format, const SCEngine::SC_ParagraphProperties& own,
                                      const SCEngine::SC_ParagraphProperties* effective,
                                      const SCEngine::SC_StyleTable* styles)
{
    format.set_paragraphSettings(modifiersOf(own));
    // The effective group includes what the style contributes. Paste needs it when the target has
    // no matching style, where the paragraph's own settings alone would lose that part.
    if (effective)
        format.set_effectiveSettings(modifiersOf(*effective));
    const WrdStyleSheet* sheet = styles ? styles->getVeltrixObject() : nullptr;
    const uint32_t index = own.GetBaseStyleIndex();
    // The full 32-bit index is checked before it is narrowed to 16 bits. When the check fails no
    // style name is set here, and without a name TargetStyle finds no match.
    if (sheet && index < styles->GetStyleCount())
    {
        const WrdStyle& style = sheet->getStyle(static_cast<uint16_t>(index));
        format.set_styleName(std::u16string(reinterpret_cast<const char16_t*>(style.name.m_pBuffer),
                                            style.name.m_ulCount));
        format.set_styleIdentifier(style.builtInIdentifier);
    }
}

ORX::Smart_ptr<SCEngine::SC_ParagraphProperties> ParaFormatConvertor::Settings(const std::vector<uint8_t>& modifiers,
                                                                              bool withList)
{
    // Filtering again at paste applies the exclusions to the record's bytes whatever they contain,
    // and drops the list modifiers when withList is false.
    const std::vector<uint8_t> group = filtered(modifiers.data(), static_cast<uint32_t>(modifiers.size()), withList);
    ORX::Smart_ptr<SCEngine::SC_ParagraphProperties> out(new SCEngine::SC_ParagraphProperties());
    try
    {
        // An empty group skips the parser and returns a fresh property object, which the caller
        // still treats as settings.
        if (!group.empty())
            WrdPapParser().applyGrpprl(*out->getVeltrixObject(), group.data(), static_cast<uint32_t>(group.size()));
    }
    catch (const CsException&)
    {
        // Properties applied before the parser threw are discarded with the object, so the caller
        // gets all of the group or null.
        return nullptr;
    }
    return out;
}

std::optional<uint32_t> ParaFormatConvertor::TargetStyle(const ClipParaFormat& format,
                                                         const SCEngine::SC_StyleTable* styles)
{
    const WrdStyleSheet* sheet = styles ? styles->getVeltrixObject() : nullptr;
    // The name is required even for a match by number: a record with an identifier but no name
    // yields nothing.
    if (!sheet || !format.styleName())
        return std::nullopt;
    const uint32_t count = styles->GetStyleCount();
    // Holds the first match by built-in number while the search for a name goes on. If style 3
    // shares the number and style 7 the name, 7 is returned; without a name match, 3 is.
    std::optional<uint32_t> byNumber;
    for (uint32_t i = 0; i < count; ++i)
    {
        const WrdStyle& style = sheet->getStyle(static_cast<uint16_t>(i));
        // Skipping undefined and non-paragraph entries keeps a character style of the same name
        // from being chosen for a paragraph.
        if (!style.defined || style.styleType != WrdStyle::eParagraphStyle)
            continue;
        if (sameName(style.name, *format.styleName()))
            return i;
        // Built-in styles are the same style under another name (a
        // translated one); 4094 and above are a user's.
        if (!byNumber && format.styleIdentifier() < 4094 && style.builtInIdentifier == format.styleIdentifier())
            byNumber = i;
    }
    // Empty when neither name nor number matched; a paste into another document then turns to the
    // effective settings.
    return byNumber;
}

} // namespace SC_App
} // namespace ORX
