#include "openxml/docx/export/RunGenerators.h"

#include "engines/wordprocessing/model/SC_CharacterProperties.h"
#include "formats/word/WrdCharacterProperties.h"
#include "engines/wordprocessing/model/SC_Font.h"
#include "engines/wordprocessing/model/SC_FontTable.h"
#include "engines/wordprocessing/model/SC_Story.h"
#include "engines/wordprocessing/model/SC_StyleTable.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "foundation/base/CsString.h"
#include "foundation/xml/BindingTableWriter.h"
#include "openxml/docx/KeptXml.h"
#include "openxml/docx/OpaqueContent.h"
#include "openxml/wordprocessingml/WmlChoice.h"
#include "openxml/wordprocessingml/WmlGenerators.h"

#include <cstdio>

namespace ORX { namespace ZavOFilter {

using namespace ZavO::WML;
using SCEngine::SC_CharacterProperties;

namespace {

class TextGenerator : public iCT_Text_Generator
{
public:
    explicit TextGenerator(ORX::zvstring&& text) : m_text(std::move(text)) {}
    ORX::ObjectOrNothing<ORX::zvstring> Get_ST_String_CharData() override { return m_text; }

private:
    ORX::zvstring m_text;
};

class BreakGenerator : public iCT_Br_Generator
{
public:
    explicit BreakGenerator(int type) : m_type(type) {}
    ORX::ObjectOrNothing<ST_BrType::Values> Get_type_Attribute() override
    {
        if (m_type < 0)
            return ORX::ObjectOrNothing<ST_BrType::Values>();
        return static_cast<ST_BrType::Values>(m_type);
    }

private:
    int m_type;
};

class FontsGenerator : public iCT_Fonts_Generator
{
public:
    explicit FontsGenerator(ORX::zvstring&& name) : m_name(std::move(name)) {}
    ORX::ObjectOrNothing<ORX::zvstring> Get_ascii_Attribute() override { return m_name; }
    ORX::ObjectOrNothing<ORX::zvstring> Get_hAnsi_Attribute() override { return m_name; }
    ORX::ObjectOrNothing<ORX::zvstring> Get_cs_Attribute() override { return m_name; }

private:
    ORX::zvstring m_name;
};

class ColorGenerator : public iCT_Color_Generator
{
public:
    explicit ColorGenerator(uint32_t rgb) : m_rgb(rgb) {}
    ORX::ObjectOrNothing<ORX::zvstring> Get_val_Attribute() override
    {
        // Black is the automatic colour; others six upper-case digits.
        if (m_rgb == 0)
            return ORX::zvstring(L"auto");
        char hex[8];
        std::snprintf(hex, sizeof hex, "%06X", m_rgb & 0xFFFFFFu);
        ORX::zvstring text;
        for (const char* p = hex; *p; ++p)
            text.push_back(static_cast<unsigned char>(*p));
        return text;
    }

private:
    uint32_t m_rgb;
};

// A toggle written only when the run sets it outright.
ORX::ObjectOrNothing<bool> Toggle(bool overridden, SCEngine::PropsModifier_t value)
{
    if (!overridden || (value != SCEngine::kPropsOn && value != SCEngine::kPropsOff))
        return ORX::ObjectOrNothing<bool>();
    return value == SCEngine::kPropsOn;
}

// A toggle of the wrapped Word properties, written only when set outright.
#define WORD_TOGGLE(name)                                                                                      \
    (m_properties.getVeltrixObject()                                                                           \
         ? Toggle(m_properties.getVeltrixObject()->getOverridden().name != 0,                                  \
                  static_cast<SCEngine::PropsModifier_t>(m_properties.getVeltrixObject()->get##name()))        \
         : ORX::ObjectOrNothing<bool>())

// The properties before a tracked change: the engine keeps none, so an
// empty w:rPr.
class OriginalPropertiesGenerator : public iCT_RPrOriginal_Generator
{
public:
    bool ForceStart() override { return true; }
};

class PropertyChangeGenerator : public iCT_RPrChange_Generator
{
public:
    explicit PropertyChangeGenerator(const ExportContext& context) : m_id(NextRevisionId(context)) {}
    ORX::ObjectOrNothing<int> Get_id_Attribute() override { return m_id; }
    ORX::ObjectOrNothing<ORX::zvstring> Get_author_Attribute() override { return ORX::zvstring(); }
    iCT_RPrOriginal_Generator* Get_rPr_Generator() override { return new OriginalPropertiesGenerator; }

private:
    int m_id;
};

class RunPropertiesGenerator : public iCT_RPr_Generator
{
public:
    RunPropertiesGenerator(const ExportContext& context, const SC_CharacterProperties& properties,
                           bool propertiesChanged)
        : m_context(context), m_properties(properties), m_propertiesChanged(propertiesChanged) {}

    ORX::ObjectOrNothing<ORX::zvstring> Get_rStyle_Leaf() override
    {
        if (!m_properties.StyleIndexOverridden())
            return ORX::ObjectOrNothing<ORX::zvstring>();
        ORX::zvstring id = StyleIdOf(m_context, m_properties.GetStyleIndex());
        return id.empty() ? ORX::ObjectOrNothing<ORX::zvstring>() : ORX::ObjectOrNothing<ORX::zvstring>(id);
    }
    iCT_RPrChange_Generator* Get_rPrChange_Generator() override
    {
        return m_propertiesChanged ? new PropertyChangeGenerator(m_context) : nullptr;
    }

    iCT_Fonts_Generator* Get_rFonts_Generator() override
    {
        if (!m_properties.FontTableIndexOverridden())
            return nullptr;
        const SCEngine::SC_FontTable* fonts = m_context.document->GetFontTable();
        ORX::Smart_ptr<SCEngine::SC_Font> font =
            fonts ? fonts->GetFontAt(m_properties.GetFontTableIndex()) : ORX::Smart_ptr<SCEngine::SC_Font>();
        if (!font)
            return nullptr;
        const CsString& name = font->GetFontFamilyName();
        if (!name.m_pBuffer || name.m_ulCount == 0)
            return nullptr;
        return new FontsGenerator(ORX::zvstring(name.m_pBuffer, name.m_pBuffer + name.m_ulCount));
    }
    ORX::ObjectOrNothing<bool> Get_b_Leaf() override
    {
        return Toggle(m_properties.BoldOverridden(), m_properties.GetBold());
    }
    ORX::ObjectOrNothing<bool> Get_bCs_Leaf() override { return WORD_TOGGLE(BoldBi); }
    ORX::ObjectOrNothing<bool> Get_i_Leaf() override
    {
        return Toggle(m_properties.ItalicOverridden(), m_properties.GetItalic());
    }
    ORX::ObjectOrNothing<bool> Get_iCs_Leaf() override { return WORD_TOGGLE(ItalicBi); }
    ORX::ObjectOrNothing<bool> Get_caps_Leaf() override { return WORD_TOGGLE(Caps); }
    ORX::ObjectOrNothing<bool> Get_smallCaps_Leaf() override { return WORD_TOGGLE(SmallCaps); }
    ORX::ObjectOrNothing<bool> Get_strike_Leaf() override
    {
        return Toggle(m_properties.StrikethroughOverridden(), m_properties.GetStrikethrough());
    }
    ORX::ObjectOrNothing<bool> Get_dstrike_Leaf() override
    {
        const WrdCharacterProperties* word = m_properties.getVeltrixObject();
        if (!word || !word->getOverridden().DoubleStrikethrough)
            return ORX::ObjectOrNothing<bool>();
        return word->getDoubleStrikethrough() != 0;
    }
    ORX::ObjectOrNothing<bool> Get_outline_Leaf() override { return WORD_TOGGLE(Outline); }
    ORX::ObjectOrNothing<bool> Get_shadow_Leaf() override { return WORD_TOGGLE(Shadow); }
    ORX::ObjectOrNothing<bool> Get_emboss_Leaf() override { return WORD_TOGGLE(Embossed); }
    ORX::ObjectOrNothing<bool> Get_imprint_Leaf() override { return WORD_TOGGLE(Engraved); }
    ORX::ObjectOrNothing<ST_HighlightColor::Values> Get_highlight_Leaf() override
    {
        if (!m_properties.HighlightedOverridden())
            return ORX::ObjectOrNothing<ST_HighlightColor::Values>();
        // Word 97 colour indexes 1 to 16 are the values black to light grey.
        const uint32_t index = static_cast<uint32_t>(m_properties.GetHighlight());
        if (!m_properties.GetHighlighted() || index < 1 || index > 16)
            return ST_HighlightColor::none;
        return static_cast<ST_HighlightColor::Values>(index - 1);
    }
    ORX::ObjectOrNothing<bool> Get_vanish_Leaf() override
    {
        return Toggle(m_properties.HiddenOverridden(), m_properties.GetHidden());
    }
    iCT_Color_Generator* Get_color_Generator() override
    {
        if (!m_properties.FontColorOverridden())
            return nullptr;
        return new ColorGenerator(m_properties.GetFontColor().HexValue());
    }
    ORX::ObjectOrNothing<unsigned int> Get_sz_Leaf() override
    {
        // Twips in the engine, half-points in the file.
        if (!m_properties.FontHeightOverridden() || m_properties.GetFontHeight() < 10)
            return ORX::ObjectOrNothing<unsigned int>();
        return static_cast<unsigned int>(m_properties.GetFontHeight() / 10);
    }
    ORX::ObjectOrNothing<ST_Underline::Values> Get_u_Leaf() override
    {
        if (!m_properties.UnderlinedOverridden())
            return ORX::ObjectOrNothing<ST_Underline::Values>();
        return m_properties.GetUnderlined() ? ST_Underline::single : ST_Underline::none;
    }
    ORX::ObjectOrNothing<ST_VerticalAlignRun::Values> Get_vertAlign_Leaf() override
    {
        if (!m_properties.SuperSubscriptOverridden())
            return ORX::ObjectOrNothing<ST_VerticalAlignRun::Values>();
        switch (m_properties.GetSuperSubscript())
        {
        case 1:
            return ST_VerticalAlignRun::superscript;
        case 2:
            return ST_VerticalAlignRun::subscript;
        default:
            return ST_VerticalAlignRun::baseline;
        }
    }

private:
    const ExportContext& m_context;
    const SC_CharacterProperties& m_properties;
    bool m_propertiesChanged;
};

// Characters that stand for objects the package cannot take yet: counted.
void Count(ExportNotes* notes, unsigned short c)
{
    if (!notes)
        return;
    switch (c)
    {
    case 1:
    case 8:
        ++notes->pictures;
        break;
    case 2:
    case 5:
        ++notes->notes;
        break;
    case 0x13:
    case 0x14:
    case 0x15:
        ++notes->fields;
        break;
    default:
        ++notes->controls;
        break;
    }
}

typedef ORX::OfficeOpenXML::RecordedChoice<EG_RunInnerContent_Choice, EG_RunInnerContent_Visitor> KeptInlineChoice;

// The element a placeholder's opaque run holds; null when it holds none.
EG_RunInnerContent_Choice* PlaceholderChoice(const SCEngine::SC_OpaqueRun& run)
{
    if (run.DataTypeId() == SCEngine::eOpaqueDocxRecorded)
    {
        const KeptElement* kept = KeptElementOf(run);
        return kept ? new KeptInlineChoice(kept->element) : nullptr;
    }
    const ZavoXMLNodeData* data = dynamic_cast<const ZavoXMLNodeData*>(run.Data());
    if (!data)
        return nullptr;
    switch (run.DataTypeId())
    {
    case SCEngine::eOpaqueDocxObject:
        return new EG_RunInnerContent_Choice_object(new OpaqueOverriden_Generator<iCT_Object_Generator>(data->Node()));
    case SCEngine::eOpaqueDocxMarkup:
        return new EG_RunInnerContent_Choice_commentReference(
            new OpaqueOverriden_Generator<iCT_Markup_Generator>(data->Node()));
    case SCEngine::eOpaqueDocxFootnoteReference:
        return new EG_RunInnerContent_Choice_footnoteReference(
            new OpaqueOverriden_Generator<iCT_FtnEdnRef_Generator>(data->Node()));
    case SCEngine::eOpaqueDocxEndnoteReference:
        return new EG_RunInnerContent_Choice_endnoteReference(
            new OpaqueOverriden_Generator<iCT_FtnEdnRef_Generator>(data->Node()));
    default:
        return nullptr;
    }
}

class RunGenerator : public iCT_R_Generator
{
public:
    RunGenerator(const ExportContext& context, uint32_t anchor, uint32_t length,
                 const SC_CharacterProperties* properties, RunRevision revision)
        : m_context(context), m_properties(properties), m_anchor(anchor), m_revision(revision)
    {
        m_text.resize(length);
        if (length)
            m_text.resize(context.story->GetDocText().CopyText(anchor, &m_text[0], length));
    }

    // The stored element of a placeholder at index i of the run's text.
    EG_RunInnerContent_Choice* Placeholder(size_t i) const
    {
        if (m_text[i] != KUnsupported || !m_context.placeholders)
            return nullptr;
        const auto found = m_context.placeholders->find(m_anchor + static_cast<uint32_t>(i));
        return found == m_context.placeholders->end() ? nullptr : PlaceholderChoice(*found->second);
    }

    iCT_RPr_Generator* Get_rPr_Generator() override
    {
        return m_properties ? NewRunPropertiesGenerator(m_context, *m_properties, m_revision.propertiesChanged)
                            : nullptr;
    }

    EG_RunInnerContent_Choice* Get_EG_RunInnerContent_Choice_Generator() override
    {
        while (m_at < m_text.size())
        {
            const unsigned short c = m_text[m_at];
            if (EG_RunInnerContent_Choice* stored = Placeholder(m_at))
            {
                ++m_at;
                return stored;
            }
            if (c < 0x20 || c == 0x2028)
            {
                ++m_at;
                switch (c)
                {
                case 9:
                    return new EG_RunInnerContent_Choice_tab(new iCT_Empty_Generator);
                case 0x2028:
                case 0x0B:
                    return new EG_RunInnerContent_Choice_br(new BreakGenerator(-1));
                case 0x0C:
                    return new EG_RunInnerContent_Choice_br(new BreakGenerator(ST_BrType::page));
                case 0x0E:
                    return new EG_RunInnerContent_Choice_br(new BreakGenerator(ST_BrType::column));
                default:
                    Count(m_context.notes, c);
                    continue;
                }
            }
            // Text up to the next element; characters left out inside it
            // do not cut it.
            ORX::zvstring piece;
            while (m_at < m_text.size())
            {
                const unsigned short d = m_text[m_at];
                if (d == 9 || d == 0x0B || d == 0x0C || d == 0x0E || d == 0x2028)
                    break;
                // A placeholder with stored content is an element of its own;
                // one without is text (U+8709 is also an ideograph).
                if (d == KUnsupported && m_context.placeholders &&
                    m_context.placeholders->count(m_anchor + static_cast<uint32_t>(m_at)))
                    break;
                if (d < 0x20)
                    Count(m_context.notes, d);
                else
                    piece.push_back(d);
                ++m_at;
            }
            if (piece.empty())
                continue;
            if (m_revision.deleted)
                return new EG_RunInnerContent_Choice_delText(new TextGenerator(std::move(piece)));
            return new EG_RunInnerContent_Choice_t(new TextGenerator(std::move(piece)));
        }
        return nullptr;
    }

private:
    const ExportContext& m_context;
    const SC_CharacterProperties* m_properties;
    uint32_t m_anchor;
    RunRevision m_revision;
    ORX::zvstring m_text;
    size_t m_at = 0;
};

#undef WORD_TOGGLE

} // namespace

std::map<uint32_t, const SCEngine::SC_OpaqueRun*> FindPlaceholders(SCEngine::SC_Story& story)
{
    std::map<uint32_t, const SCEngine::SC_OpaqueRun*> found;
    const SCEngine::SC_DocumentText& text = story.GetDocText();
    for (SCEngine::SC_BaseRunList::iterator it = story.OpaqueList().begin(); it != story.OpaqueList().end(); ++it)
    {
        const SCEngine::SC_OpaqueRun& run = static_cast<const SCEngine::SC_OpaqueRun&>(**it);
        switch (run.DataTypeId())
        {
        case SCEngine::eOpaqueDocxObject:
        case SCEngine::eOpaqueDocxMarkup:
        case SCEngine::eOpaqueDocxFootnoteReference:
        case SCEngine::eOpaqueDocxEndnoteReference:
        case SCEngine::eOpaqueDocxRecorded:
            break;
        default:
            continue;
        }
        // The first run standing on the character, one character long.
        if (run.NumChars() == 1 && run.Anchor() < text.GetNumChars() && text.GetChar(run.Anchor()) == KUnsupported)
            found.emplace(run.Anchor(), &run);
    }
    return found;
}

iCT_R_Generator* NewRunGenerator(const ExportContext& context, uint32_t anchor, uint32_t length,
                                 const SC_CharacterProperties* properties, RunRevision revision)
{
    return new RunGenerator(context, anchor, length, properties, revision);
}

iCT_RPr_Generator* NewRunPropertiesGenerator(const ExportContext& context, const SC_CharacterProperties& properties,
                                             bool propertiesChanged)
{
    if (!properties.isAnythingOverridden())
        return nullptr;
    return new RunPropertiesGenerator(context, properties, propertiesChanged);
}

ORX::zvstring StyleIdOf(const ExportContext& context, uint32_t index)
{
    const SCEngine::SC_StyleTable* styles = context.document->GetStyleTable();
    return styles ? styles->GetStyleId(index) : ORX::zvstring();
}

int NextRevisionId(const ExportContext& context)
{
    return context.revisions++;
}

} } // namespace ORX::ZavOFilter
