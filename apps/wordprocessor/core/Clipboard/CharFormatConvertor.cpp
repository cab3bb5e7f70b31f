/*
 * Carries character formatting between the engine's properties and a clipboard record, in both
 * directions. On copy a record is built for one run of text; on paste that record fills an update
 * which the caller applies to the inserted run. Fonts cross as family names, since a font table
 * index holds only in its own document, so pasting may add an entry to the target's font table.
 */
#include "apps/wordprocessor/core/Clipboard/CharFormatConvertor.h"

#include "apps/kit/text/ClipRichTextBase.h"
#include "engines/wordprocessing/model/SC_CharUpdateProps.h"
#include "engines/wordprocessing/model/SC_CharacterProperties.h"
#include "engines/wordprocessing/model/SC_Font.h"
#include "engines/wordprocessing/model/SC_FontTable.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "foundation/base/CsString.h"

namespace ORX {
namespace SC_App {

pf::Ref<ClipCharFormat> CharFormatConvertor::createWithCharProps(const SCEngine::SC_CharacterProperties& props,
                                                                 const SCEngine::Scribent_DOM& dom, uint32_t start,
                                                                 uint32_t length)
{
    pf::Ref<ClipCharFormat> f = pf::make<ClipCharFormat>();
    f->setStartPos(start);
    f->setNumChars(length);
    f->setHasValidProps(true);
    // Each toggle is reduced to on or not on: a property that is merely unset is recorded as
    // false, and UpdateProps later writes it as an explicit off.
    f->set_bold(props.GetBold() == SCEngine::kPropsOn);
    f->set_italic(props.GetItalic() == SCEngine::kPropsOn);
    f->set_underline(props.GetUnderlined());
    f->set_strike(props.GetStrikethrough() == SCEngine::kPropsOn);
    f->set_hidden(props.GetHidden() == SCEngine::kPropsOn);
    f->set_subscriptOverridden(props.SuperSubscriptOverridden());
    if (props.SuperSubscriptOverridden())
        f->set_subscript(props.GetSuperSubscript());
    f->set_height(props.GetFontHeight());
    f->set_color(props.GetFontColor().HexValue());
    f->set_highlighted(props.GetHighlighted());
    f->set_highlightColor(props.GetHighlight());
    f->set_fontNameOverridden(props.FontTableIndexOverridden());
    if (props.FontTableIndexOverridden())
    {
        const SCEngine::SC_FontTable* fonts = dom.GetFontTable();
        ORX::Smart_ptr<SCEngine::SC_Font> font = fonts ? fonts->GetFontAt(props.GetFontTableIndex()) : nullptr;
        // With no table or no font at that index, the flag set above is withdrawn, so the record
        // does not claim a name it lacks.
        if (font)
        {
            const CsString& name = font->GetFontFamilyName();
            f->set_fontName(std::u16string(reinterpret_cast<const char16_t*>(name.m_pBuffer), name.m_ulCount));
        }
        else
            f->set_fontNameOverridden(false);
    }
    return f;
}

void CharFormatConvertor::UpdateProps(SCEngine::SC_CharUpdateProps& props, SCEngine::Scribent_DOM& dom,
                                      const ClipCharFormat& format)
{
    if (!format.hasValidProps())
        return;
    props.SetBold(format.bold() ? SCEngine::kPropsOn : SCEngine::kPropsOff);
    props.SetItalic(format.italic() ? SCEngine::kPropsOn : SCEngine::kPropsOff);
    props.SetUnderline(format.underline() ? SCEngine::kPropsOn : SCEngine::kPropsOff);
    props.SetStrikethrough(format.strike() ? SCEngine::kPropsOn : SCEngine::kPropsOff);
    props.SetHidden(format.hidden() ? SCEngine::kPropsOn : SCEngine::kPropsOff);
    // A record without this override leaves the update's own value alone, unlike the toggles
    // above, which are written either way.
    if (format.subscriptOverridden())
        props.SetSuperSubscript(format.subscript());
    if (format.height() != 0)
        props.SetFontHeight(format.height());
    const uint32_t c = format.color();
    // The colour is unpacked from the high byte down: 0x00FF8040 gives 0xFF, 0x80 and 0x40. The
    // top byte of the record's value is ignored and 255 is passed in its place.
    props.SetFontColor(SCEngine::SC_Color(static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8),
                                          static_cast<uint8_t>(c), 255));
    props.SetHighlighted(format.highlighted());
    if (format.highlighted())
        props.SetHighlight(format.highlightColor());
    if (format.fontNameOverridden() && format.fontName())
    {
        SCEngine::SC_FontTable* fonts = dom.GetFontTable();
        if (fonts)
        {
            CsString name;
            name.append(reinterpret_cast<const unsigned short*>(format.fontName()->data()),
                        static_cast<unsigned long>(format.fontName()->size()));
            // Looking the name up first lets later runs in the same font reuse the entry added by
            // the first. Nothing here limits the additions; checkPaste caps the new names before
            // the runs get this far.
            int32_t index = fonts->FontIndex(name);
            if (index == -1)
                index = static_cast<int32_t>(fonts->AddFont(name));
            props.SetFontTableIndex(static_cast<uint32_t>(index));
        }
    }
}

} // namespace SC_App
} // namespace ORX
