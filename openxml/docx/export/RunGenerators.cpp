/*
 * Turns the character runs of a story into generator objects, which a WordprocessingML writer
 * pulls attribute by attribute and child by child. Data goes from the story's text and property
 * sets into a run generator, which cuts the text into one element per call, and into a properties
 * generator, which gives the children of w:rPr. For w:rPr, a child kept from reading is written as
 * it was while the model still agrees with it; otherwise the model's value is written. The export
 * context is shared throughout: it holds the story, the maps keyed by text offset, the caches of
 * decisions on kept children, the revision counter and the notes on what was left out. Generators
 * hold references to that context and to the property sets they were given, so both must outlive
 * them.
 */
#include "openxml/docx/export/RunGenerators.h"

#include "engines/wordprocessing/model/SC_Border.h"
#include "engines/wordprocessing/model/SC_CharacterProperties.h"
#include "formats/word/WrdBorder.h"
#include "formats/word/WrdCharacterProperties.h"
#include "formats/word/WrdShading.h"
#include "engines/wordprocessing/model/SC_Font.h"
#include "engines/wordprocessing/model/SC_FontTable.h"
#include "engines/wordprocessing/model/SC_RunResolver.h"
#include "engines/wordprocessing/model/SC_Story.h"
#include "engines/wordprocessing/model/SC_StyleTable.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"
#include "foundation/xml/BindingTableWriter.h"
#include "foundation/xml/Opaque.h"
#include "openxml/docx/BorderLine.h"
#include "openxml/docx/KeptXml.h"
#include "openxml/docx/LanguageTags.h"
#include "openxml/docx/OpaqueContent.h"
#include "openxml/docx/RevisionDate.h"
#include "openxml/docx/export/FieldGenerators.h"
#include "openxml/docx/export/KeptChildren.h"
#include "openxml/docx/pictures/PictureGenerators.h"
#include "openxml/docx/import/RunBuilders.h"
#include "openxml/wordprocessingml/WmlChoice.h"
#include "openxml/wordprocessingml/WmlGenerators.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <iterator>
#include <memory>

namespace ORX { namespace ZavOFilter {

using namespace ZavO::WML;
using SCEngine::SC_CharacterProperties;
using SCEngine::SC_Color;

namespace {

// The text is moved in and owned here, because the piece it comes from is a local of RunGenerator
// that ends as soon as the element is returned.
class TextGenerator : public iCT_Text_Generator
{
public:
    explicit TextGenerator(ORX::zvstring&& text) : m_text(std::move(text)) {}
    ORX::ObjectOrNothing<ORX::zvstring> Get_ST_String_CharData() override { return m_text; }

private:
    ORX::zvstring m_text;
};

// A negative type or clear means the attribute is left out, so BreakGenerator(-1) gives a w:br
// with no attributes, the plain line break. ForceStart is what keeps such an element from
// vanishing for want of content.
class BreakGenerator : public iCT_Br_Generator
{
public:
    explicit BreakGenerator(int type, int clear = -1) : m_type(type), m_clear(clear) {}
    ORX::ObjectOrNothing<ST_BrType::Values> Get_type_Attribute() override
    {
        if (m_type < 0)
            return ORX::ObjectOrNothing<ST_BrType::Values>();
        return static_cast<ST_BrType::Values>(m_type);
    }
    ORX::ObjectOrNothing<ST_BrClear::Values> Get_clear_Attribute() override
    {
        if (m_clear < 0)
            return ORX::ObjectOrNothing<ST_BrClear::Values>();
        return static_cast<ST_BrClear::Values>(m_clear);
    }
    bool ForceStart() override { return true; }

private:
    int m_type;
    int m_clear;
};

// The break of character c as its w:br was read (when it was one of its
// kind), else as the character says.
BreakGenerator* BreakOf(unsigned short c, const SCEngine::SC_OpaqueRun* run)
{
    // The run's data is looked at only when its type id says it is a break; with no run, another
    // type or data of another class, the break is made from the character alone.
    const WordUnsupportedBreaks* read =
        run && run->DataTypeId() == SCEngine::eOpaqueDocxBreak ? dynamic_cast<const WordUnsupportedBreaks*>(run->Data())
                                                                : nullptr;
    // Form feed is a page break and 0x0E a column break. The line breaks 0x0B and 0x2028 have no
    // type of their own, which -1 stands for.
    const int type = c == 0x0C ? ST_BrType::page : c == 0x0E ? ST_BrType::column : -1;
    if (read)
    {
        const int readType = read->hasType ? read->type : -1;
        // What was read counts only while it still fits the character. A w:br read as a column
        // break but now standing on 0x0C is written as a plain page break. A line break matches
        // both a w:br without a type and one that says textWrapping outright, so either form comes
        // back as it was read.
        const bool sameKind = readType == type || (type < 0 && readType == ST_BrType::textWrapping);
        if (sameKind)
            return new BreakGenerator(readType, read->hasClear ? read->clear : -1);
    }
    return new BreakGenerator(type);
}

// A field mark of the text: w:fldChar of its type.
class FieldCharGenerator : public iCT_FldChar_Generator
{
public:
    explicit FieldCharGenerator(int type) : m_type(type) {}
    ORX::ObjectOrNothing<ST_FldCharType::Values> Get_fldCharType_Attribute() override
    {
        // The number is cast without a check: it comes from the marks of the context's text fields
        // and must already be a value of ST_FldCharType.
        return static_cast<ST_FldCharType::Values>(m_type);
    }
    bool ForceStart() override { return true; }

private:
    int m_type;
};

// The model has one font index per property set, so the one name found for it serves the ascii,
// hAnsi and cs slots alike. No other attribute is given here.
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
    // m_auto is worked out from m_rgb, so m_rgb must stay declared before it: members are
    // initialised in the order of declaration. Zero counts as automatic only together with an
    // alpha of zero; black with any other alpha is a real colour and gives 000000.
    explicit ColorGenerator(const SC_Color& colour) : m_rgb(colour.HexValue()), m_auto(colour.Alpha() == 0 && m_rgb == 0)
    {
    }
    ORX::ObjectOrNothing<ORX::zvstring> Get_val_Attribute() override
    {
        // The automatic colour (a .doc's cvAuto, or "auto" as read) stays
        // automatic; any other, black included, six upper-case digits.
        if (m_auto)
            return ORX::zvstring(L"auto");
        // Six digits and the closing zero need seven characters. The mask in the next step is what
        // holds the number to six digits, so a value with bits above the low 24 cannot lengthen
        // the text; 0x0000FF gives 0000FF.
        char hex[8];
        std::snprintf(hex, sizeof hex, "%06X", m_rgb & 0xFFFFFFu);
        ORX::zvstring text;
        for (const char* p = hex; *p; ++p)
            text.push_back(static_cast<unsigned char>(*p));
        return text;
    }

private:
    uint32_t m_rgb;
    bool m_auto;
};

// w:lang's three tags, each where it is not empty.
class LanguageGenerator : public iCT_Language_Generator
{
public:
    LanguageGenerator(const ORX::zvstring& latin, const ORX::zvstring& eastAsian, const ORX::zvstring& complex)
        : m_latin(latin), m_eastAsian(eastAsian), m_complex(complex)
    {
    }
    // Lets Get_lang_Generator drop the element altogether when none of the three tags would be
    // written.
    bool Empty() const { return m_latin.empty() && m_eastAsian.empty() && m_complex.empty(); }
    ORX::ObjectOrNothing<ORX::zvstring> Get_val_Attribute() override { return of(m_latin); }
    ORX::ObjectOrNothing<ORX::zvstring> Get_eastAsia_Attribute() override { return of(m_eastAsian); }
    ORX::ObjectOrNothing<ORX::zvstring> Get_bidi_Attribute() override { return of(m_complex); }

private:
    static ORX::ObjectOrNothing<ORX::zvstring> of(const ORX::zvstring& tag)
    {
        return tag.empty() ? ORX::ObjectOrNothing<ORX::zvstring>() : ORX::ObjectOrNothing<ORX::zvstring>(tag);
    }
    ORX::zvstring m_latin, m_eastAsian, m_complex;
};

// An underline of a .doc run's kind (single where it has no name), or none,
// with its own colour (six digits) when it has one.
class UnderlineGenerator : public iCT_Underline_Generator
{
public:
    // The colour is used only when coloured is true, so rgb may be anything otherwise. The kind is
    // looked at only when on is true.
    UnderlineGenerator(bool on, int kind, bool coloured, uint32_t rgb)
        : m_on(on), m_kind(kind), m_coloured(coloured), m_rgb(rgb)
    {
    }
    ORX::ObjectOrNothing<ST_Underline::Values> Get_val_Attribute() override
    {
        if (!m_on)
            return ST_Underline::none;
        // The kind is matched by name and not by number, because the engine's kinds and
        // ST_Underline need not be numbered alike. The search stops before ST_Underline::none, so
        // an underline that is on can never come out as none: a kind without a match falls through
        // to single.
        const ORX::zvstring name = TextOf(UnderlineKindName(m_kind));
        for (int v = 0; v < ST_Underline::none; ++v)
            if (name == ORX::zvstring(ST_Underline::Strings[v], ST_Underline::Strings[v] + std::wcslen(ST_Underline::Strings[v])))
                return static_cast<ST_Underline::Values>(v);
        return ST_Underline::single;
    }
    ORX::ObjectOrNothing<ORX::zvstring> Get_color_Attribute() override
    {
        if (!m_coloured)
            return ORX::ObjectOrNothing<ORX::zvstring>();
        char hex[8];
        std::snprintf(hex, sizeof hex, "%06X", m_rgb & 0xFFFFFFu);
        // Exactly six characters are taken, which the mask above guarantees are there.
        return ORX::zvstring(hex, hex + 6);
    }

private:
    bool m_on;
    int m_kind;
    bool m_coloured;
    uint32_t m_rgb;
};

// A toggle written only when the run sets it outright.
ORX::ObjectOrNothing<bool> Toggle(bool overridden, SCEngine::PropsModifier_t value)
{
    // A value that is neither on nor off has no plain true or false in the file and is left out,
    // as is one the run does not set. An explicit off is written as false, since it must still
    // switch off what a style turns on.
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

// The properties before a change, written as a run's are.
iCT_RPrOriginal_Generator* NewFormerPropertiesGenerator(const ExportContext& context,
                                                        const SC_CharacterProperties& former);

// A change of formatting by the author and at the date its shown
// properties are marked with (a .doc's mark of a change of formatting: the
// document's name for its author index), else by the program.
class PropertyChangeGenerator : public iCT_RPrChange_Generator
{
public:
    // The revision number is drawn here, on construction, so each generator made uses up one
    // number whether or not its id is asked for later. A null former means the earlier formatting
    // is unknown, and an empty w:rPr is written for it.
    PropertyChangeGenerator(const ExportContext& context, const SC_CharacterProperties& shown,
                            const SC_CharacterProperties* former)
        : m_context(context), m_former(former), m_id(NextRevisionId(context))
    {
        const WrdCharacterProperties* word = shown.getVeltrixObject();
        // Without a revision mark on the shown properties the default author stays and no date is
        // written.
        if (!word || !word->getOverridden().RevisionProperties)
            return;
        const std::vector<ORX::zvstring>& authors = context.document->RevisionAuthors();
        const uint16_t index = word->getIndexToAuthorIDOfRevisionProperties();
        // An index beyond the table or an empty name also leaves the default author in place, but
        // the date below is still taken from the mark.
        if (index < authors.size() && !authors[index].empty())
            m_author = authors[index];
        m_date = RevisionDateText(word->getRevisionPropertiesDateTime());
    }
    ORX::ObjectOrNothing<int> Get_id_Attribute() override { return m_id; }
    ORX::ObjectOrNothing<ORX::zvstring> Get_author_Attribute() override { return m_author; }
    ORX::ObjectOrNothing<ORX::zvstring> Get_date_Attribute() override
    {
        return m_date.empty() ? ORX::ObjectOrNothing<ORX::zvstring>() : m_date;
    }
    iCT_RPrOriginal_Generator* Get_rPr_Generator() override
    {
        // The former set is written by the same generator as a run's properties, reached through
        // the function declared above because that class is defined further down.
        return m_former ? NewFormerPropertiesGenerator(m_context, *m_former) : new OriginalPropertiesGenerator;
    }

private:
    const ExportContext& m_context;
    const SC_CharacterProperties* m_former;
    int m_id;
    ORX::zvstring m_author = ORX::zvstring(L"Zelvane");
    ORX::zvstring m_date;
};

// The font family name of a property set's font index, empty when unset.
ORX::zvstring FontNameOf(const ExportContext& context, const SC_CharacterProperties& p)
{
    // An unset index must stop here: looked up all the same, it would name a font the run never
    // asked for.
    if (!p.FontTableIndexOverridden())
        return ORX::zvstring();
    const SCEngine::SC_FontTable* fonts = context.document->GetFontTable();
    ORX::Smart_ptr<SCEngine::SC_Font> font =
        fonts ? fonts->GetFontAt(p.GetFontTableIndex()) : ORX::Smart_ptr<SCEngine::SC_Font>();
    if (!font)
        return ORX::zvstring();
    const CsString& name = font->GetFontFamilyName();
    // A font without a name is treated like no font, so that no w:rFonts with empty attributes is
    // written.
    if (!name.m_pBuffer || name.m_ulCount == 0)
        return ORX::zvstring();
    // The length comes from the count and not from a closing zero.
    return ORX::zvstring(name.m_pBuffer, name.m_pBuffer + name.m_ulCount);
}

// Two ways to compare a Word property. The toggle form wants both the override flag and the value
// equal, even where neither set overrides it. The value form ignores the numbers when neither set
// overrides them, since an unset number writes nothing and may hold anything.
#define SAME_WORD_TOGGLE(name)                                                                                 \
    (x.getOverridden().name == y.getOverridden().name && x.get##name() == y.get##name())
#define SAME_WORD_VALUE(name)                                                                                  \
    (x.getOverridden().name == y.getOverridden().name && (!x.getOverridden().name || x.get##name() == y.get##name()))

// Whether two property sets agree on what one child of w:rPr writes.
bool SameRunValue(unsigned int local, const SC_CharacterProperties& a, const SC_CharacterProperties& b)
{
    // The codes are worked out once and kept for later calls. The name b_ has its underscore
    // because b is the second property set here.
    static const unsigned int rStyle = LocalNameCode("rStyle"), b_ = LocalNameCode("b"), i = LocalNameCode("i"),
                              strike = LocalNameCode("strike"), dstrike = LocalNameCode("dstrike"),
                              vanish = LocalNameCode("vanish"), bCs = LocalNameCode("bCs"), iCs = LocalNameCode("iCs"),
                              caps = LocalNameCode("caps"), smallCaps = LocalNameCode("smallCaps"),
                              outline = LocalNameCode("outline"), shadow = LocalNameCode("shadow"),
                              emboss = LocalNameCode("emboss"), imprint = LocalNameCode("imprint"),
                              color = LocalNameCode("color"), sz = LocalNameCode("sz"),
                              highlight = LocalNameCode("highlight"), u = LocalNameCode("u"),
                              vertAlign = LocalNameCode("vertAlign"), spacing = LocalNameCode("spacing"),
                              w = LocalNameCode("w"), kern = LocalNameCode("kern"),
                              position = LocalNameCode("position"), em = LocalNameCode("em"),
                              effect = LocalNameCode("effect");
    const WrdCharacterProperties& x = *a.getVeltrixObject();
    const WrdCharacterProperties& y = *b.getVeltrixObject();
    // The index is compared only where a style is set; two sets without one agree whatever their
    // index holds.
    if (local == rStyle)
        return a.StyleIndexOverridden() == b.StyleIndexOverridden() &&
               (!a.StyleIndexOverridden() || a.GetStyleIndex() == b.GetStyleIndex());
    if (local == b_)
        return a.BoldOverridden() == b.BoldOverridden() && a.GetBold() == b.GetBold();
    if (local == i)
        return a.ItalicOverridden() == b.ItalicOverridden() && a.GetItalic() == b.GetItalic();
    if (local == strike)
        return a.StrikethroughOverridden() == b.StrikethroughOverridden() &&
               a.GetStrikethrough() == b.GetStrikethrough();
    if (local == dstrike)
        return SAME_WORD_TOGGLE(DoubleStrikethrough);
    if (local == vanish)
        return a.HiddenOverridden() == b.HiddenOverridden() && a.GetHidden() == b.GetHidden();
    if (local == bCs)
        return SAME_WORD_TOGGLE(BoldBi);
    if (local == iCs)
        return SAME_WORD_TOGGLE(ItalicBi);
    if (local == caps)
        return SAME_WORD_TOGGLE(Caps);
    if (local == smallCaps)
        return SAME_WORD_TOGGLE(SmallCaps);
    if (local == outline)
        return SAME_WORD_TOGGLE(Outline);
    if (local == shadow)
        return SAME_WORD_TOGGLE(Shadow);
    if (local == emboss)
        return SAME_WORD_TOGGLE(Embossed);
    if (local == imprint)
        return SAME_WORD_TOGGLE(Engraved);
    if (local == color)
        return a.FontColorOverridden() == b.FontColorOverridden() &&
               (!a.FontColorOverridden() || a.GetFontColor().HexValue() == b.GetFontColor().HexValue());
    if (local == sz)
        return a.FontHeightOverridden() == b.FontHeightOverridden() && a.GetFontHeight() == b.GetFontHeight();
    // The colour matters only when the highlight is on. Two sets that both switch it off agree,
    // since both would write none.
    if (local == highlight)
        return a.HighlightedOverridden() == b.HighlightedOverridden() && a.GetHighlighted() == b.GetHighlighted() &&
               (!a.GetHighlighted() || a.GetHighlight() == b.GetHighlight());
    // An underline agrees only when the override, the kind and the colour all do. Its colour is
    // its own override, so a set with a coloured underline differs from one with the same kind and
    // no colour.
    if (local == u)
        return a.UnderlinedOverridden() == b.UnderlinedOverridden() && x.getUnderline() == y.getUnderline() &&
               x.getOverridden().UnderlineColor == y.getOverridden().UnderlineColor &&
               (!x.getOverridden().UnderlineColor || x.getUnderlineColor() == y.getUnderlineColor());
    if (local == vertAlign)
        return a.SuperSubscriptOverridden() == b.SuperSubscriptOverridden() &&
               a.GetSuperSubscript() == b.GetSuperSubscript();
    if (local == spacing)
        return SAME_WORD_VALUE(SpaceAfterEachChar);
    if (local == w)
        return SAME_WORD_VALUE(CharacterScale);
    if (local == kern)
        return SAME_WORD_VALUE(Kerning);
    if (local == position)
        return SAME_WORD_VALUE(CharacterPosition);
    if (local == em)
        return SAME_WORD_VALUE(EmphasisMark);
    if (local == effect)
        return SAME_WORD_VALUE(TextAnimation);
    // A name not listed never agrees. rFonts and rPrChange do not come this way, because
    // decideSame answers for them before it calls this function.
    return false;
}

#undef SAME_WORD_TOGGLE
#undef SAME_WORD_VALUE

// The rows of kModelledRunRows by name.
enum ModelledRunRow : size_t
{
    // The order must follow kModelledRunRows entry by entry, because covered uses these numbers as
    // indexes into it. kRowColor is 15, for example, and the entry at index 15 is color. A row
    // added to one list must be added at the same place in the other, or a getter would ask about
    // the wrong child.
    kRowRStyle,
    kRowRFonts,
    kRowB,
    kRowI,
    kRowStrike,
    kRowDstrike,
    kRowVanish,
    kRowBCs,
    kRowICs,
    kRowCaps,
    kRowSmallCaps,
    kRowOutline,
    kRowShadow,
    kRowEmboss,
    kRowImprint,
    kRowColor,
    kRowSz,
    kRowHighlight,
    kRowU,
    kRowVertAlign,
    kRowRPrChange,
    kRowSpacing,
    kRowW,
    kRowKern,
    kRowPosition,
    kRowEm,
    kRowEffect,
};

// The children of w:rPr for which the model and the kept XML are compared. bdr, shd and lang are
// not among them: their getters ask keptHas instead, so a kept one wins by being there at all,
// without a comparison.
const unsigned int kModelledRunRows[] = {
    LocalNameCode("rStyle"),  LocalNameCode("rFonts"),  LocalNameCode("b"),        LocalNameCode("i"),
    LocalNameCode("strike"),  LocalNameCode("dstrike"), LocalNameCode("vanish"),   LocalNameCode("bCs"),
    LocalNameCode("iCs"),     LocalNameCode("caps"),    LocalNameCode("smallCaps"), LocalNameCode("outline"),
    LocalNameCode("shadow"),  LocalNameCode("emboss"),  LocalNameCode("imprint"),  LocalNameCode("color"),
    LocalNameCode("sz"),      LocalNameCode("highlight"), LocalNameCode("u"),      LocalNameCode("vertAlign"),
    LocalNameCode("rPrChange"), LocalNameCode("spacing"), LocalNameCode("w"),        LocalNameCode("kern"),
    LocalNameCode("position"), LocalNameCode("em"),      LocalNameCode("effect")};

// Merges two sources of one w:rPr. Each modelled getter first asks covered: if the kept child
// still says what the model says, the getter gives nothing, because the child is handed out
// through Get_unknown_Node and would otherwise appear twice. If not, the value is taken from the
// model, and only when the set overrides it.
class RunPropertiesGenerator : public iCT_RPr_Generator
{
public:
    // layout runs while the members are still being initialised and calls same, which reads the
    // context, the properties and the change flag and may fill m_read. These must therefore stay
    // declared before m_kept; an m_read declared after it would not exist yet when layout fills
    // it.
    RunPropertiesGenerator(const ExportContext& context, const SC_CharacterProperties& properties,
                           bool propertiesChanged, const SC_CharacterProperties* former = nullptr)
        : m_context(context), m_properties(properties), m_propertiesChanged(propertiesChanged), m_former(former),
          m_kept(layout())
    {
    }

    // The writer asks here for the kept children due at a row and uses NextUnknownRow to find
    // where the next ones stand.
    const OfficeOpenXML::NamedNode* Get_unknown_Node(int row) override { return m_kept.Next(row); }
    int NextUnknownRow(int row) override { return m_kept.NextRow(row); }
    // An element read empty is written empty.
    bool ForceStart() override { return !m_properties.GetKeptXml().Empty(); }

    ORX::ObjectOrNothing<ORX::zvstring> Get_rStyle_Leaf() override
    {
        if (!m_properties.StyleIndexOverridden() || covered(kRowRStyle))
            return ORX::ObjectOrNothing<ORX::zvstring>();
        // The id is empty when the index lies outside the list of ids or no style sheet exists.
        // The reference is then left out instead of being written with an empty value.
        ORX::zvstring id = StyleIdOf(m_context, m_properties.GetStyleIndex());
        return id.empty() ? ORX::ObjectOrNothing<ORX::zvstring>() : ORX::ObjectOrNothing<ORX::zvstring>(id);
    }
    iCT_RPrChange_Generator* Get_rPrChange_Generator() override
    {
        // m_former may be null here; PropertyChangeGenerator then writes an empty w:rPr.
        return m_propertiesChanged && !covered(kRowRPrChange)
                   ? new PropertyChangeGenerator(m_context, m_properties, m_former)
                   : nullptr;
    }

    iCT_Fonts_Generator* Get_rFonts_Generator() override
    {
        if (covered(kRowRFonts))
            return nullptr;
        ORX::zvstring name = FontNameOf(m_context, m_properties);
        return name.empty() ? nullptr : new FontsGenerator(std::move(name));
    }
    ORX::ObjectOrNothing<bool> Get_b_Leaf() override
    {
        if (covered(kRowB))
            return ORX::ObjectOrNothing<bool>();
        return Toggle(m_properties.BoldOverridden(), m_properties.GetBold());
    }
    ORX::ObjectOrNothing<bool> Get_bCs_Leaf() override
    {
        if (covered(kRowBCs))
            return ORX::ObjectOrNothing<bool>();
        // The value lives in the wrapped Word properties, so a set without that object gives
        // nothing, the same as a set that does not override it.
        return WORD_TOGGLE(BoldBi);
    }
    ORX::ObjectOrNothing<bool> Get_i_Leaf() override
    {
        if (covered(kRowI))
            return ORX::ObjectOrNothing<bool>();
        return Toggle(m_properties.ItalicOverridden(), m_properties.GetItalic());
    }
    ORX::ObjectOrNothing<bool> Get_iCs_Leaf() override
    {
        if (covered(kRowICs))
            return ORX::ObjectOrNothing<bool>();
        return WORD_TOGGLE(ItalicBi);
    }
    ORX::ObjectOrNothing<bool> Get_caps_Leaf() override
    {
        if (covered(kRowCaps))
            return ORX::ObjectOrNothing<bool>();
        return WORD_TOGGLE(Caps);
    }
    ORX::ObjectOrNothing<bool> Get_smallCaps_Leaf() override
    {
        if (covered(kRowSmallCaps))
            return ORX::ObjectOrNothing<bool>();
        return WORD_TOGGLE(SmallCaps);
    }
    ORX::ObjectOrNothing<bool> Get_strike_Leaf() override
    {
        if (covered(kRowStrike))
            return ORX::ObjectOrNothing<bool>();
        return Toggle(m_properties.StrikethroughOverridden(), m_properties.GetStrikethrough());
    }
    ORX::ObjectOrNothing<bool> Get_dstrike_Leaf() override
    {
        if (covered(kRowDstrike))
            return ORX::ObjectOrNothing<bool>();
        // Handled as a plain flag and not through Toggle: once overridden, it gives true for any
        // value but zero and false for zero.
        const WrdCharacterProperties* word = m_properties.getVeltrixObject();
        if (!word || !word->getOverridden().DoubleStrikethrough)
            return ORX::ObjectOrNothing<bool>();
        return word->getDoubleStrikethrough() != 0;
    }
    ORX::ObjectOrNothing<bool> Get_outline_Leaf() override
    {
        if (covered(kRowOutline))
            return ORX::ObjectOrNothing<bool>();
        return WORD_TOGGLE(Outline);
    }
    ORX::ObjectOrNothing<bool> Get_shadow_Leaf() override
    {
        if (covered(kRowShadow))
            return ORX::ObjectOrNothing<bool>();
        return WORD_TOGGLE(Shadow);
    }
    ORX::ObjectOrNothing<bool> Get_emboss_Leaf() override
    {
        if (covered(kRowEmboss))
            return ORX::ObjectOrNothing<bool>();
        return WORD_TOGGLE(Embossed);
    }
    ORX::ObjectOrNothing<bool> Get_imprint_Leaf() override
    {
        if (covered(kRowImprint))
            return ORX::ObjectOrNothing<bool>();
        return WORD_TOGGLE(Engraved);
    }
    // The emphasis mark: the .doc codes are the kinds in their order.
    ORX::ObjectOrNothing<ST_Em::Values> Get_em_Leaf() override
    {
        const WrdCharacterProperties* word = m_properties.getVeltrixObject();
        // Codes below zero or past underDot have no name in the file format. They are left out, as
        // the cast below would otherwise make a value outside the enumeration.
        if (covered(kRowEm) || !word || !word->getOverridden().EmphasisMark || word->getEmphasisMark() < 0 ||
            static_cast<int>(word->getEmphasisMark()) > static_cast<int>(ST_Em::underDot))
            return ORX::ObjectOrNothing<ST_Em::Values>();
        return static_cast<ST_Em::Values>(word->getEmphasisMark());
    }
    // The text animation: the .doc's codes 0 to 6 (none, lights, blinking
    // background, sparkle, black and red marching ants, shimmer).
    ORX::ObjectOrNothing<ST_TextEffect::Values> Get_effect_Leaf() override
    {
        // The codes do not run in the order of ST_TextEffect, hence a table where the emphasis
        // mark gets by with a cast. Code 4, for example, gives antsBlack.
        static const ST_TextEffect::Values kByDocCode[] = {ST_TextEffect::none,     ST_TextEffect::lights,
                                                            ST_TextEffect::blinkBackground, ST_TextEffect::sparkle,
                                                            ST_TextEffect::antsBlack, ST_TextEffect::antsRed,
                                                            ST_TextEffect::shimmer};
        const WrdCharacterProperties* word = m_properties.getVeltrixObject();
        // The range is tested before the table is read; a code outside 0 to 6 writes no effect.
        if (covered(kRowEffect) || !word || !word->getOverridden().TextAnimation || word->getTextAnimation() < 0 ||
            word->getTextAnimation() > 6)
            return ORX::ObjectOrNothing<ST_TextEffect::Values>();
        return kByDocCode[word->getTextAnimation()];
    }
    ORX::ObjectOrNothing<ST_HighlightColor::Values> Get_highlight_Leaf() override
    {
        if (covered(kRowHighlight))
            return ORX::ObjectOrNothing<ST_HighlightColor::Values>();
        // Not set and set to nothing differ: an unset highlight writes no element, while one that
        // is set but off writes none, which clears a highlight the style would give.
        if (!m_properties.HighlightedOverridden())
            return ORX::ObjectOrNothing<ST_HighlightColor::Values>();
        // Word 97 colour indexes 1 to 16 are the values black to light grey.
        const uint32_t index = static_cast<uint32_t>(m_properties.GetHighlight());
        // An index outside 1 to 16 is treated like a highlight that is off. That keeps the
        // subtraction below from going under zero.
        if (!m_properties.GetHighlighted() || index < 1 || index > 16)
            return ST_HighlightColor::none;
        // The colour indexes start at 1 and the enumeration at 0, so index 1 becomes value 0 and
        // index 16 becomes value 15.
        return static_cast<ST_HighlightColor::Values>(index - 1);
    }
    ORX::ObjectOrNothing<bool> Get_vanish_Leaf() override
    {
        if (covered(kRowVanish))
            return ORX::ObjectOrNothing<bool>();
        return Toggle(m_properties.HiddenOverridden(), m_properties.GetHidden());
    }
    iCT_Color_Generator* Get_color_Generator() override
    {
        if (covered(kRowColor))
            return nullptr;
        if (!m_properties.FontColorOverridden())
            return nullptr;
        return new ColorGenerator(m_properties.GetFontColor());
    }
    // Character spacing (twips), width scale (per cent), the size from which
    // the font is kerned and the raised or lowered position (half-points),
    // where the run sets them.
    ORX::ObjectOrNothing<int> Get_spacing_Leaf() override
    {
        const WrdCharacterProperties* word = m_properties.getVeltrixObject();
        if (covered(kRowSpacing) || !word || !word->getOverridden().SpaceAfterEachChar)
            return ORX::ObjectOrNothing<int>();
        return static_cast<int>(word->getSpaceAfterEachChar());
    }
    ORX::ObjectOrNothing<int> Get_w_Leaf() override
    {
        const WrdCharacterProperties* word = m_properties.getVeltrixObject();
        // The scales the format allows.
        if (covered(kRowW) || !word || !word->getOverridden().CharacterScale || word->getCharacterScale() < 1 ||
            word->getCharacterScale() > 600)
            return ORX::ObjectOrNothing<int>();
        return static_cast<int>(word->getCharacterScale());
    }
    ORX::ObjectOrNothing<unsigned int> Get_kern_Leaf() override
    {
        const WrdCharacterProperties* word = m_properties.getVeltrixObject();
        if (covered(kRowKern) || !word || !word->getOverridden().Kerning)
            return ORX::ObjectOrNothing<unsigned int>();
        return static_cast<unsigned int>(word->getKerning());
    }
    ORX::ObjectOrNothing<int> Get_position_Leaf() override
    {
        const WrdCharacterProperties* word = m_properties.getVeltrixObject();
        if (covered(kRowPosition) || !word || !word->getOverridden().CharacterPosition)
            return ORX::ObjectOrNothing<int>();
        return static_cast<int>(word->getCharacterPosition());
    }
    ORX::ObjectOrNothing<unsigned int> Get_sz_Leaf() override
    {
        // Heights under 10 twips are less than one half-point and would come out as a size of 0,
        // so they write nothing.
        if (covered(kRowSz))
            return ORX::ObjectOrNothing<unsigned int>();
        // Twips in the engine, half-points in the file.
        if (!m_properties.FontHeightOverridden() || m_properties.GetFontHeight() < 10)
            return ORX::ObjectOrNothing<unsigned int>();
        // The division drops what is left over: 240 twips give 24 half-points, which is 12 points,
        // and 245 give 24 as well.
        return static_cast<unsigned int>(m_properties.GetFontHeight() / 10);
    }
    iCT_Underline_Generator* Get_u_Generator() override
    {
        if (covered(kRowU))
            return nullptr;
        if (!m_properties.UnderlinedOverridden())
            return nullptr;
        const WrdCharacterProperties* word = m_properties.getVeltrixObject();
        // The colour is taken only while the underline is on, so an underline that is switched off
        // is written as none without a colour.
        const bool coloured = m_properties.GetUnderlined() && word && word->getOverridden().UnderlineColor;
        uint32_t rgb = 0;
        if (coloured)
        {
            const CsColour& c = word->getUnderlineColor();
            // Red goes in the top byte, green in the middle and blue in the lowest, the order of
            // the six digits in the file. Red 0x12, green 0x34 and blue 0x56 make 0x123456. Each
            // mask keeps one channel from running into the next.
            rgb = (uint32_t(c.red & 0xFFu) << 16) | (uint32_t(c.green & 0xFFu) << 8) | (c.blue & 0xFFu);
        }
        return new UnderlineGenerator(m_properties.GetUnderlined() != 0, word ? static_cast<int>(word->getUnderline()) : 1,
                                      coloured, rgb);
    }
    // The border around the run's characters and their shading, where a
    // .doc run sets them; a run whose kept properties hold them has them
    // written from there.
    iCT_Border_Generator* Get_bdr_Generator() override
    {
        const WrdCharacterProperties* word = m_properties.getVeltrixObject();
        // A kept bdr is written as read whatever the model holds, so building one here as well
        // would put two into the same w:rPr.
        if (!word || !word->getOverridden().Border || keptHas(LocalNameCode("bdr")))
            return nullptr;
        const WrdBorder& border = word->getBorder();
        if (border.borderType == 0 || border.borderType == WrdBorder::kNilBorder)
            return nullptr;
        // The node is built anew and owned by this generator, so it outlives the return of the
        // generator made over it. The distance to the text is added afterwards as the space
        // attribute, straight from the Word border.
        m_border.reset(new OfficeOpenXML::XmlNode(WriteBorderLine(SCEngine::SC_Border(border))));
        m_border->Attributes().emplace_back(WmlName("space"), TextOf(std::to_string(border.space).c_str()));
        return new OfficeOpenXML::OpaqueGenerator<iCT_Border_Generator>(*m_border);
    }
    // The languages of a run of another format (a .doc's ids), each whose
    // id has a tag; a package's element is kept as read. Where the blank
    // package's styles stand (no style sheet of the document's own is
    // written) a language its defaults give (en-US, en-US, ar-SA) is left to
    // them.
    iCT_Language_Generator* Get_lang_Generator() override
    {
        const WrdCharacterProperties* word = m_properties.getVeltrixObject();
        // A kept lang wins whole: its three attributes are never mixed with the ids of the model.
        if (!word || keptHas(LocalNameCode("lang")))
            return nullptr;
        const bool blankStyles = !m_context.styleIds;
        // Gives an empty tag for a language that is not set, or that equals the default while the
        // blank package's styles are in force. With those styles a Latin id of 0x0409 is left out
        // and 0x0407 is looked up; with the document's own styles both are looked up, since the
        // defaults cannot be relied on.
        const auto tag = [blankStyles](bool set, LanguageIDEnums id, uint32_t byDefault) {
            const uint32_t value = static_cast<uint32_t>(id);
            return set && !(blankStyles && value == byDefault) ? LanguageTagOf(value) : ORX::zvstring();
        };
        std::unique_ptr<LanguageGenerator> out(new LanguageGenerator(
            tag(word->getOverridden().LanguageIDForDefaultText, word->getLanguageIDForDefaultText(), 0x0409),
            tag(word->getOverridden().LanguageIDForFarEastAsianText, word->getLanguageIDForFarEastAsianText(), 0x0409),
            tag(word->getOverridden().LanguageIDForBiText, word->getLanguageIDForBiText(), 0x0401)));
        // With nothing to write, the object is deleted on return and the element left out.
        // Otherwise release hands it on, and it must not be deleted here as well.
        return out->Empty() ? nullptr : out.release();
    }
    iCT_Shd_Generator* Get_shd_Generator() override
    {
        const WrdCharacterProperties* word = m_properties.getVeltrixObject();
        // The pattern is tested as well as the override, because a nil pattern stands for no
        // shading and gives no element. As with the border, a kept shd comes first.
        if (!word || !word->getOverridden().Shading || word->getShading().pattern == WrdShading::kNilPattern ||
            keptHas(LocalNameCode("shd")))
            return nullptr;
        m_shading.reset(new OfficeOpenXML::XmlNode(WriteShading(word->getShading())));
        return new OfficeOpenXML::OpaqueGenerator<iCT_Shd_Generator>(*m_shading);
    }
    ORX::ObjectOrNothing<ST_VerticalAlignRun::Values> Get_vertAlign_Leaf() override
    {
        if (covered(kRowVertAlign))
            return ORX::ObjectOrNothing<ST_VerticalAlignRun::Values>();
        if (!m_properties.SuperSubscriptOverridden())
            return ORX::ObjectOrNothing<ST_VerticalAlignRun::Values>();
        // Any set value other than 1 and 2 is written as baseline instead of being left out,
        // because a run may set it to undo a raised or lowered position of its style.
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
    // Where the kept children go: made once per interned set, as what
    // decides it (same) is.
    std::shared_ptr<const KeptLayout> layout()
    {
        // The first test says which kept children the model also knows; the second says whether
        // such a child still agrees with the model. The second runs through same, and so may read
        // the kept children back into a property set.
        const auto make = [this] {
            return KeptChildren::Layout(
                m_properties.GetKeptXml(), kRunPropertyRows,
                [](unsigned int local) {
                    return std::find(std::begin(kModelledRunRows), std::end(kModelledRunRows), local) !=
                           std::end(kModelledRunRows);
                },
                [this](unsigned int local) { return same(local); });
        };
        // With no kept children there is nothing to compare, so neither the tests nor the cache is
        // needed. Most of the cost of a plain run's properties is avoided here.
        if (m_properties.GetKeptXml().Children().empty())
            return KeptChildren::Layout(m_properties.GetKeptXml(), kRunPropertyRows, nullptr, nullptr);
        // For a new package the sets are resolved per run and freed with it. A later set could get
        // the same address and be given another run's layout, so nothing is cached.
        if (m_context.newDocument)
            return make();
        // The key is the address of the set, which holds only while interned sets neither move nor
        // change during the export. The change flag belongs to the key because it decides whether
        // a kept rPrChange stays: the same set with and without a change needs two layouts.
        std::shared_ptr<const KeptLayout>& known =
            m_context.keptLayouts[std::make_pair(static_cast<const void*>(&m_properties), m_propertiesChanged)];
        if (!known)
            known = make();
        return known;
    }
    // Whether the kept child of the row (its index in kModelledRunRows) is
    // written as read.
    bool covered(ModelledRunRow row) const { return m_kept.Covers(kModelledRunRows[row]); }
    bool keptHas(unsigned int local) const
    {
        // Both the name and the namespace must match, so a child with the same local name from
        // another vocabulary does not count.
        for (const OfficeOpenXML::NamedNode& c : m_properties.GetKeptXml().Children())
            if (c.first.GetLocalName() == local && IsWml(c.first))
                return true;
        return false;
    }
    bool same(unsigned int local)
    {
        // Interned sets are decided once; resolved ones (of a new package)
        // live only as long as their run.
        if (m_context.newDocument || local == kModelledRunRows[kRowRPrChange])
            return decideSame(local);
        // One set can serve many runs, so the answer for each of its children is remembered by
        // address and name. rPrChange has gone its own way above, because its answer depends on
        // the run's change flag and not on the set alone.
        const auto key = std::make_pair(static_cast<const void*>(&m_properties), local);
        const auto known = m_context.keptSame.find(key);
        if (known != m_context.keptSame.end())
            return known->second;
        const bool result = decideSame(local);
        m_context.keptSame[key] = result;
        return result;
    }
    bool decideSame(unsigned int local)
    {
        static const unsigned int rFonts = LocalNameCode("rFonts"), rPrChange = LocalNameCode("rPrChange");
        // A kept change mark is still right exactly when the run is marked as changed now. Its
        // contents are not compared.
        if (local == rPrChange)
            return m_propertiesChanged;
        // The kept children are read back only once per generator, on the first name that needs
        // it, and the result then serves the other names too.
        if (!m_read)
        {
            // What the kept element gave on reading (fonts looked up, never
            // added), against the model now.
            m_read.reset(new SC_CharacterProperties);
            ReadRunProperties(*m_context.document, m_properties.GetKeptXml().Children(), *m_read, nullptr, false);
        }
        // Fonts are compared by name, because reading here adds none to the table and a font
        // unknown to it would have no index to compare.
        if (local == rFonts)
        {
            for (const OfficeOpenXML::NamedNode& c : m_properties.GetKeptXml().Children())
                if (c.first.GetLocalName() == rFonts && IsWml(c.first))
                {
                    // Without an ascii font in the kept element, it agrees only as long as the
                    // model sets no font either. A font set since then makes the answer false, and
                    // the model's name is written.
                    const ORX::zvstring* ascii = AsciiFontOf(*m_context.document, c.second);
                    return ascii ? *ascii == FontNameOf(m_context, m_properties)
                                 : !m_properties.FontTableIndexOverridden();
                }
            // Reached only when no rFonts of the right namespace is among the kept children, so
            // there is nothing to agree with.
            return false;
        }
        return SameRunValue(local, *m_read, m_properties);
    }

    const ExportContext& m_context;
    const SC_CharacterProperties& m_properties;
    bool m_propertiesChanged;
    const SC_CharacterProperties* m_former;
    // Filled by decideSame while m_kept is being initialised, so it must stay declared before
    // m_kept.
    std::unique_ptr<SC_CharacterProperties> m_read;
    KeptChildren m_kept;
    // The nodes behind the border and shading generators. Asking for either a second time replaces
    // its node, so the generator returned before must no longer be in use by then.
    std::unique_ptr<OfficeOpenXML::XmlNode> m_border, m_shading;
};

// w:rPrChange's w:rPr: written even when it holds nothing.
class FormerPropertiesGenerator : public RunPropertiesGenerator
{
public:
    // The change flag is passed as false, so the properties before a change never hold a change of
    // their own and the nesting ends at one level.
    FormerPropertiesGenerator(const ExportContext& context, const SC_CharacterProperties& former)
        : RunPropertiesGenerator(context, former, false)
    {
    }
    bool ForceStart() override { return true; }
};

iCT_RPrOriginal_Generator* NewFormerPropertiesGenerator(const ExportContext& context,
                                                        const SC_CharacterProperties& former)
{
    // Made directly and not through NewRunPropertiesGenerator, which gives null for a set that
    // overrides nothing; a former set with no overrides still needs its element.
    return new FormerPropertiesGenerator(context, former);
}

// Characters that stand for objects the package cannot take yet: counted.
void Count(ExportNotes* notes, unsigned short c)
{
    // Notes are optional: without them characters are left out just the same, only uncounted.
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
    // The three marks of a field are counted one by one, so a field left out with its begin,
    // separator and end adds three.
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
    // Recorded elements are told apart first, since their data is a KeptElement and is reached
    // another way than the XML nodes of the kinds below.
    if (run.DataTypeId() == SCEngine::eOpaqueDocxRecorded)
    {
        const KeptElement* kept = KeptElementOf(run);
        return kept ? new KeptInlineChoice(kept->element) : nullptr;
    }
    const ZavoXMLNodeData* data = dynamic_cast<const ZavoXMLNodeData*>(run.Data());
    // Data of another class gives null, and the caller then decides what becomes of the character.
    if (!data)
        return nullptr;
    // The type id alone chooses the name of the element, and the stored node fills it. A new kind
    // of placeholder needs a case here as well as in FindPlaceholders; without this one its
    // character would be skipped without an element.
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
    // Breaks and .doc fields come this way: a break is written from its character by BreakOf, and
    // a .doc field has no element of its own.
    default:
        return nullptr;
    }
}

// Hands out a run's content one element per call. m_at is the position in the copied text and only
// moves forward, so the content can be read through once, and null marks its end. Offsets into the
// context's maps are those of the story, which is why m_anchor is added to the index before each
// lookup.
class RunGenerator : public iCT_R_Generator
{
public:
    RunGenerator(const ExportContext& context, uint32_t anchor, uint32_t length,
                 const SC_CharacterProperties* properties, RunRevision revision)
        : m_context(context), m_properties(properties), m_anchor(anchor), m_revision(revision)
    {
        // The buffer is made as long as asked for and then cut to what was really copied, so a run
        // reaching past the end of the text leaves no stray characters. The test for zero keeps an
        // empty run from taking the address of a first character.
        m_text.resize(length);
        if (length)
            m_text.resize(context.story->GetDocText().CopyText(anchor, &m_text[0], length));
        // A package made without a source package has none of the source's
        // styles: the run's effective properties are written in full.
        const bool headers = context.story == &context.document->HeadersAndFootersStory();
        // Only the main text and the headers and footers are resolved, told apart by the 0 or 1
        // passed below. Runs of other stories keep the properties they came with, as does an empty
        // run, which has no character to resolve at.
        if (context.newDocument && length && (headers || context.story == &context.document->MainTextStory()))
        {
            uint32_t holds = 0;
            bool inserted = false, deleted = false;
            SCEngine::SC_RunResolver::ResolveChars(*context.document, headers ? 1 : 0, anchor, m_resolved, holds,
                                                   inserted, deleted);
            // If nothing was resolved, the properties handed in stay in use.
            if (m_resolved)
                m_properties = m_resolved.get();
            // The formatting before a change, in full as well.
            if (m_revision.former)
                m_revision.former = resolvedFormer(context, anchor, *m_revision.former);
        }
    }

    // The properties before a change resolved through the style of the
    // paragraph at the offset; as they are when it cannot be resolved.
    const SC_CharacterProperties* resolvedFormer(const ExportContext& context, uint32_t offset,
                                                 const SC_CharacterProperties& former)
    {
        const SCEngine::SC_StyleTable* styles = context.document->GetStyleTable();
        const ORX::Smart_ptr<SCEngine::SC_Paragraph> paragraph =
            context.story->ParagraphList().GetParagraphFromTextOffset(offset);
        // The former set names no paragraph style itself; the style comes from the paragraph the
        // run stands in. With no paragraph at the offset there is no style to resolve through.
        const SCEngine::SC_ParagraphProperties* stored =
            paragraph ? context.story->ParagraphPropertyTable().Retrieve(paragraph->PropertiesIndex()) : nullptr;
        try
        {
            // Both the style sheet and the paragraph's properties are needed. If either is missing
            // nothing is thrown, and the former set is used unresolved.
            if (styles && stored)
                m_resolvedFormer = styles->Resolve(former, stored->GetBaseStyleIndex());
        }
        catch (const CsException&)
        {
            // A style the sheet cannot resolve: the set as it is.
        }
        return m_resolvedFormer ? m_resolvedFormer.get() : &former;
    }

    // The opaque run recorded for the character at index i of the run's
    // text, or null.
    const SCEngine::SC_OpaqueRun* opaqueAt(size_t i) const
    {
        // A context without a map of placeholders has none at all, which is not the same as an
        // empty map and must be tested first.
        if (!m_context.placeholders)
            return nullptr;
        const auto found = m_context.placeholders->find(m_anchor + static_cast<uint32_t>(i));
        return found == m_context.placeholders->end() ? nullptr : found->second;
    }

    // The stored element of a placeholder at index i of the run's text.
    EG_RunInnerContent_Choice* Placeholder(size_t i) const
    {
        // Only the placeholder character is looked up. The map also holds breaks as they were
        // read, and these are left for BreakOf to use.
        if (m_text[i] != KUnsupported || !m_context.placeholders)
            return nullptr;
        const auto found = m_context.placeholders->find(m_anchor + static_cast<uint32_t>(i));
        return found == m_context.placeholders->end() ? nullptr : PlaceholderChoice(*found->second);
    }

    iCT_RPr_Generator* Get_rPr_Generator() override
    {
        // Null either when the run has no properties or when NewRunPropertiesGenerator finds
        // nothing overridden; the w:r then has no w:rPr.
        return m_properties ? NewRunPropertiesGenerator(m_context, *m_properties, m_revision.propertiesChanged,
                                                        m_revision.former)
                            : nullptr;
    }

    EG_RunInnerContent_Choice* Get_EG_RunInnerContent_Choice_Generator() override
    {
        // The order of the tests matters: stored elements first, then placeholders without one,
        // then field marks, then control characters, and plain text last. A character that is left
        // out goes round again, so a call ends only with an element or at the end of the text.
        while (m_at < m_text.size())
        {
            const unsigned short c = m_text[m_at];
            if (EG_RunInnerContent_Choice* stored = Placeholder(m_at))
            {
                ++m_at;
                return stored;
            }
            // A placeholder whose element cannot be written is no text: a
            // .doc field that shows no result (a check box), whose code has
            // no place in the package yet and is counted with the others.
            if (c == KUnsupported && opaqueAt(m_at))
            {
                ++m_at;
                continue;
            }
            // Must come before the test for control characters. A field mark that pairs is written
            // here; one that does not falls to the default case below and is counted as left out.
            if (const int* mark = fieldMarkAt(m_at))
            {
                ++m_at;
                return new EG_RunInnerContent_Choice_fldChar(new FieldCharGenerator(*mark));
            }
            if (c < 0x20 || c == 0x2028)
            {
                // The position moves on before the switch, so the character just taken is at m_at
                // - 1 in all the cases.
                ++m_at;
                switch (c)
                {
                case 9:
                    return new EG_RunInnerContent_Choice_tab(new iCT_Empty_Generator);
                case 0x2028:
                case 0x0B:
                case 0x0C:
                case 0x0E:
                    // The opaque run, if there is one, brings back the type and clear of the w:br
                    // as read; without it the character alone decides.
                    return new EG_RunInnerContent_Choice_br(BreakOf(c, opaqueAt(m_at - 1)));
                case 1:
                    // A picture the package stores; any other is left out.
                    if (EG_RunInnerContent_Choice* picture =
                            NewPictureChoice(m_context, m_anchor + static_cast<uint32_t>(m_at - 1)))
                        return picture;
                    // Reached when no picture was made for this offset. The anchor is counted and
                    // passed over.
                    Count(m_context.notes, c);
                    continue;
                case 8:
                    // A .doc shape the package writes (a text box); any
                    // other is left out.
                    if (EG_RunInnerContent_Choice* shape =
                            NewShapeChoice(m_context, m_anchor + static_cast<uint32_t>(m_at - 1)))
                        return shape;
                    Count(m_context.notes, c);
                    continue;
                default:
                    // The mark of a note or comment that is written as its own element is not
                    // lost, so it is not counted.
                    if (!noteMarkAt(m_at - 1))
                        Count(m_context.notes, c);
                    continue;
                }
            }
            // Text up to the next element; characters left out inside it
            // do not cut it.
            ORX::zvstring piece;
            // A field's code (in a story holding its marks) is its
            // instruction: a piece of its own.
            const bool code = m_context.textFields && m_context.textFields->InCode(m_anchor + static_cast<uint32_t>(m_at));
            // Whatever can stop this loop has been dealt with above for the first character, so at
            // least one character is taken and the outer loop moves on. A new reason to stop needs
            // a matching branch above; without it the same position would come round for ever.
            while (m_at < m_text.size())
            {
                const unsigned short d = m_text[m_at];
                // A piece must not mix a field's code with its result, since the two are written
                // as different elements. It ends at a mark, and also where being inside the code
                // begins or ends.
                if (fieldMarkAt(m_at) ||
                    (m_context.textFields &&
                     m_context.textFields->InCode(m_anchor + static_cast<uint32_t>(m_at)) != code))
                    break;
                if (d == 9 || d == 0x0B || d == 0x0C || d == 0x0E || d == 0x2028)
                    break;
                // A picture the package stores is an element of its own.
                if (d == 1 && m_context.pictures && m_context.pictures->count(m_anchor + static_cast<uint32_t>(m_at)))
                    break;
                // So is a shape's anchor the package writes.
                if (d == 8 && ShapeWrittenAt(m_context, m_anchor + static_cast<uint32_t>(m_at)))
                    break;
                // A placeholder with stored content is an element of its own;
                // one without is text (U+8709 is also an ideograph).
                if (d == KUnsupported && m_context.placeholders &&
                    m_context.placeholders->count(m_anchor + static_cast<uint32_t>(m_at)))
                    break;
                // A character left out here does not end the piece: a, b, the code 5, c and d give
                // one w:t holding abcd, with the 5 counted unless it is a written note mark.
                if (d < 0x20)
                {
                    if (!noteMarkAt(m_at))
                        Count(m_context.notes, d);
                }
                else
                    piece.push_back(d);
                ++m_at;
            }
            if (piece.empty())
                continue;
            if (code)
                return new EG_RunInnerContent_Choice_instrText(new TextGenerator(std::move(piece)));
            // Text inside a tracked deletion has to stand in w:delText, because w:t is not allowed
            // there.
            if (m_revision.deleted)
                return new EG_RunInnerContent_Choice_delText(new TextGenerator(std::move(piece)));
            return new EG_RunInnerContent_Choice_t(new TextGenerator(std::move(piece)));
        }
        return nullptr;
    }

private:
    // Whether the character at index i of the run's text is a note's or
    // comment's mark written as its element.
    bool noteMarkAt(size_t i) const
    {
        // False when the context has no such marks, so the characters are then counted as left
        // out.
        return m_context.noteMarks && m_context.noteMarks->count(m_anchor + static_cast<uint32_t>(i));
    }
    // The type of the field mark of the story's text at index i of the
    // run's text (one that pairs), or null.
    const int* fieldMarkAt(size_t i) const
    {
        // Without fields in the context no character is a field mark, and 0x13 to 0x15 are treated
        // as controls.
        if (!m_context.textFields)
            return nullptr;
        const auto found = m_context.textFields->marks.find(m_anchor + static_cast<uint32_t>(i));
        // The pointer leads into the context's map, so it may be used only while that map stays
        // unchanged.
        return found == m_context.textFields->marks.end() ? nullptr : &found->second;
    }

    const ExportContext& m_context;
    const SC_CharacterProperties* m_properties;
    uint32_t m_anchor;
    RunRevision m_revision;
    // These own the resolved sets that m_properties and m_revision.former may point to; dropping
    // them earlier would leave both pointers dangling.
    ORX::Smart_ptr<SC_CharacterProperties> m_resolved, m_resolvedFormer;
    ORX::zvstring m_text;
    size_t m_at = 0;
};

// The run of a field's marks and code: the kept children, with the
// properties of the text the field stands at.
class FieldRunGenerator : public iCT_R_Generator
{
public:
    // The run node is held by reference and must outlive this object, as its children are handed
    // out one at a time while writing.
    FieldRunGenerator(const ExportContext& context, const OfficeOpenXML::NamedNode& run, uint32_t offset)
        : m_context(context), m_run(run)
    {
        SCEngine::SC_Story& story = *context.story;
        // An offset at or past the end of the text has no character to take properties from, so
        // the run is written without w:rPr.
        if (offset >= story.GetDocText().GetNumChars())
            return;
        try
        {
            // A new package needs the effective properties, as its styles are not those of the
            // source; otherwise the stored set of the run at the offset will do, since its style
            // reference still holds.
            if (context.newDocument)
            {
                uint32_t holds = 0;
                bool inserted = false, deleted = false;
                SCEngine::SC_RunResolver::ResolveChars(
                    *context.document, &story == &context.document->HeadersAndFootersStory() ? 1 : 0, offset,
                    m_resolved, holds, inserted, deleted);
                // The plain pointer may be null when nothing was resolved; m_resolved keeps the
                // set alive while it is in use.
                m_properties = m_resolved.get();
            }
            else if (const ORX::Smart_ptr<SCEngine::SC_AttributeRun> at = story.RunList().GetAttributeRunFromTextOffset(offset))
                m_properties = story.CharacterPropertiesTable().Retrieve(at->PropertiesIndex());
        }
        catch (const CsException&)
        {
            // Failing to find the properties costs only the formatting: the marks and code of the
            // field are still written.
            m_properties = nullptr;
        }
    }
    iCT_RPr_Generator* Get_rPr_Generator() override
    {
        return m_properties ? NewRunPropertiesGenerator(m_context, *m_properties) : nullptr;
    }
    EG_RunInnerContent_Choice* Get_EG_RunInnerContent_Choice_Generator() override
    {
        const auto& children = m_run.second.Children();
        // The children come out in their stored order, one per call, and null follows the last.
        return m_at < children.size() ? new KeptInlineChoice(children[m_at++]) : nullptr;
    }

private:
    const ExportContext& m_context;
    const OfficeOpenXML::NamedNode& m_run;
    ORX::Smart_ptr<SC_CharacterProperties> m_resolved;
    const SC_CharacterProperties* m_properties = nullptr;
    size_t m_at = 0;
};

#undef WORD_TOGGLE

} // namespace

iCT_R_Generator* NewFieldRunGenerator(const ExportContext& context, const OfficeOpenXML::NamedNode& run,
                                      uint32_t offset)
{
    return new FieldRunGenerator(context, run, offset);
}

// Gathers the opaque runs the run generator can use, keyed by the offset of their character. An
// offset missing from the map means the character there is treated as ordinary text or as a
// control.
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
        case SCEngine::eOpaqueDocxBreak:
        // This kind has no element to write, but it has to be in the map: that is how the run
        // generator knows to skip the character and not write it as text.
        case SCEngine::eOpaqueDocField:
            break;
        default:
            continue;
        }
        // The first run standing on the character, one character long.
        if (run.NumChars() != 1 || run.Anchor() >= text.GetNumChars())
            continue;
        const unsigned short c = text.GetChar(run.Anchor());
        // A run counts only while the character it was made for still stands at its anchor: one of
        // the break characters for a break, the placeholder for the rest. Where two runs share an
        // offset, emplace keeps the first one found.
        if (run.DataTypeId() == SCEngine::eOpaqueDocxBreak ? (c == 0x0C || c == 0x0E || c == 0x2028)
                                                           : c == KUnsupported)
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
                                             bool propertiesChanged, const SC_CharacterProperties* former)
{
    // A set that overrides nothing gives null, so no empty w:rPr is written for it.
    if (!properties.isAnythingOverridden())
        return nullptr;
    return new RunPropertiesGenerator(context, properties, propertiesChanged, former);
}

ORX::zvstring StyleIdOf(const ExportContext& context, uint32_t index)
{
    // A list of ids in the context decides alone. An index beyond its end gives an empty id, which
    // callers take as no style, and the style table is not asked instead.
    if (context.styleIds)
        return index < context.styleIds->size() ? (*context.styleIds)[index] : ORX::zvstring();
    const SCEngine::SC_StyleTable* styles = context.document->GetStyleTable();
    // Used only when the context has no list of its own; without a style table the id is empty.
    return styles ? styles->GetStyleId(index) : ORX::zvstring();
}

int NextRevisionId(const ExportContext& context)
{
    // Gives the present number and then raises the counter, so with the counter at 5 two calls
    // return 5 and 6. The counter belongs to the context, which keeps the ids apart for all the
    // changes written through the same one.
    return context.revisions++;
}

} } // namespace ORX::ZavOFilter
