/*
 * Turns one w:r element of a .docx into characters appended to a story, with attribute runs and
 * opaque runs laid over them. NewRunBuilder makes a RunBuilder that remembers where the story's
 * text ended; its child builders append text, tabs, breaks and placeholders after that point, and
 * note the placeholders and pictures in lists the RunBuilder owns. Its FinishChildren then cuts
 * the new stretch into attribute runs, so it depends on the children having finished first.
 * ReadRunProperties maps w:rPr settings to engine properties, and RecordRevision numbers tracked
 * changes in the document's record, which the marks on properties refer to by that number.
 */
#include "openxml/docx/import/RunBuilders.h"

#include "engines/wordprocessing/model/SC_CharacterProperties.h"
#include "engines/wordprocessing/model/SC_FontTable.h"
#include "engines/wordprocessing/model/SC_Story.h"
#include "engines/wordprocessing/model/SC_StyleTable.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "formats/word/WrdCharacterProperties.h"
#include "formats/word/WrdDateTime.h"
#include "foundation/base/CsString.h"
#include "foundation/engine/ProgressDivisor.h"
#include "foundation/xml/XmlNode.h"
#include "openxml/docx/BorderLine.h"
#include "openxml/docx/DocxRecords.h"
#include "openxml/docx/KeptXml.h"
#include "openxml/docx/LanguageTags.h"
#include "openxml/docx/MarkupRanges.h"
#include "openxml/docx/OpaqueContent.h"
#include "openxml/docx/RevisionDate.h"
#include "openxml/docx/TextSpace.h"
#include "openxml/docx/import/ParagraphBuilders.h"
#include "openxml/docx/pictures/PictureBuilders.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace ORX { namespace ZavOFilter {

using OfficeOpenXML::XmlName;
using OfficeOpenXML::XmlNode;
using namespace ORX::SCEngine;

namespace {

// The text animations of a .doc (sfxtText 0 to 6) by their w:effect names.
const char* const kTextEffectsByDocCode[] = {"none",    "lights",    "blinkBackground", "sparkle",
                                             "antsBlack", "antsRed", "shimmer"};

// Word 97 colour indexes 1 to 16, in this order.
const char* const kHighlights[] = {"black",    "blue",     "cyan",      "green",       "magenta", "red",
                                   "yellow",   "white",    "darkBlue",  "darkCyan",    "darkGreen",
                                   "darkMagenta", "darkRed", "darkYellow", "darkGray", "lightGray"};

// Six hexadecimal digits as 0xRRGGBB; false for anything else ("auto" too).
bool HexColour(const ORX::zvstring& text, uint32_t& rgb)
{
    return HexValue(text, 6, rgb);
}

// Holds value between low and high, both included; low must not exceed high. With the spacing
// bounds, 40000 comes back as 31680 and -40000 as -31680, before any narrowing cast is made.
int64_t Bounded(int64_t value, int64_t low, int64_t high)
{
    return std::max(low, std::min(high, value));
}

// Turns a toggle into the 1 or 0 of whatever modifier type the setter takes. An explicit 0 is
// stored for "off", which differs from never calling the setter: it lets a run switch off what its
// style switches on.
template <class T>
T Modifier(bool on)
{
    return static_cast<T>(on ? 1 : 0);
}

} // namespace

// Picks the face name for a run from its w:rFonts. The pointer returned leads into the document's
// record or into the rFonts node, so it must be used while both are alive and unchanged. It is
// null when neither a usable theme face nor an ascii attribute is present.
const ORX::zvstring* AsciiFontOf(const Scribent_DOM& document, const XmlNode& rFonts)
{
    static const unsigned int ascii = LocalNameCode("ascii"), asciiTheme = LocalNameCode("asciiTheme");
    // The theme's face wins over the face beside it, as Word shows it.
    const ORX::zvstring* theme = WmlAttribute(rFonts, asciiTheme);
    // The document's record is looked up just when a theme attribute is there; without a record
    // the theme name cannot be resolved and the plain ascii attribute decides.
    const DocxDocumentRecord* record = theme ? DocxRecordOf(document) : nullptr;
    if (record)
    {
        // Each theme name leads to a font (major or minor) and to one of its three faces through a
        // member pointer. The Ascii and HAnsi names share the latin face: "minorHAnsi" gives
        // minorFont.latin, "majorBidi" gives majorFont.complex.
        static const struct
        {
            const char* name;
            bool major;
            ORX::zvstring DocxThemeFont::*face;
        } kThemeFaces[] = {
            {"majorAscii", true, &DocxThemeFont::latin},     {"majorHAnsi", true, &DocxThemeFont::latin},
            {"majorEastAsia", true, &DocxThemeFont::eastAsia}, {"majorBidi", true, &DocxThemeFont::complex},
            {"minorAscii", false, &DocxThemeFont::latin},    {"minorHAnsi", false, &DocxThemeFont::latin},
            {"minorEastAsia", false, &DocxThemeFont::eastAsia}, {"minorBidi", false, &DocxThemeFont::complex},
        };
        for (const auto& t : kThemeFaces)
            if (TextIs(*theme, t.name))
            {
                const ORX::zvstring& face = (t.major ? record->majorFont : record->minorFont).*t.face;
                // A theme may leave a face empty. An empty name would be looked up as a font of
                // its own, so the search ends here and the ascii attribute is used instead.
                if (!face.empty())
                    return &face;
                break;
            }
    }
    return WmlAttribute(rFonts, ascii);
}

// Records the id, author and date of a tracked change element in the
// document's record, numbered as the tracked insertions and deletions are
// (the document's author names follow the numbers). Its number, or 0 when
// no more can be numbered; when read, its date.
bool FormerSettings(const XmlNode& change, unsigned int properties, std::initializer_list<unsigned int> skipped,
                    XmlNode::ChildList& settings)
{
    // Copies into settings the children of the first WordprocessingML element called properties
    // inside the change, leaving out the WordprocessingML names listed in skipped. Elements of
    // other namespaces are copied even when their local name is in that list. Settings are
    // appended, so the caller passes an empty list when it wants these alone.
    for (const XmlNode::Child& c : change.Children())
    {
        if (c.first.GetLocalName() != properties || !IsWml(c.first))
            continue;
        for (const XmlNode::Child& setting : c.second.Children())
        {
            const unsigned int local = setting.first.GetLocalName();
            if (!IsWml(setting.first) || std::find(skipped.begin(), skipped.end(), local) == skipped.end())
                settings.push_back(setting);
        }
        // True says that the properties element was there, even if it was empty or all its
        // children were skipped; callers that care whether anything was set must look at the
        // settings.
        return true;
    }
    return false;
}

// Appends the change to the document's record and returns its number, which counts from 1 so that
// 0 can mean "not recorded". The number is the size of the revision list after the append: the
// first change gets 1 and sits at revisions[0]. Whoever looks a revision up by number must
// therefore subtract 1, as RunBuilder::add does.
uint16_t RecordRevision(Scribent_DOM& document, const XmlNode& change, WrdDateTime& when, bool& dated)
{
    static const unsigned int id = LocalNameCode("id"), author = LocalNameCode("author"),
                              date = LocalNameCode("date");
    // Cleared before the early return, so that the caller can test it whatever the result.
    dated = false;
    DocxDocumentRecord* record = DocxRecordOf(document);
    // Numbers are 16 bits wide. At 0xFFFF entries the next one would wrap to 0 and read as a
    // failure, so recording stops there.
    if (!record || record->revisions.size() >= 0xFFFFu)
        return 0;
    DocxRevision revision;
    int64_t number = 0;
    // An id that is missing, not decimal or outside the range of an int leaves hasId false; the
    // change is still recorded and numbered.
    if (const ORX::zvstring* value = WmlAttribute(change, id))
        if (DecimalValue(*value, number) && number >= INT32_MIN && number <= INT32_MAX)
        {
            revision.hasId = true;
            revision.id = static_cast<int>(number);
        }
    if (const ORX::zvstring* value = WmlAttribute(change, author))
    {
        revision.hasAuthor = true;
        revision.author = *value;
    }
    if (const ORX::zvstring* value = WmlAttribute(change, date))
    {
        revision.hasDate = true;
        revision.date = *value;
    }
    record->revisions.push_back(revision);
    // The author table is indexed by the revision number itself, not by number minus 1, so it
    // needs one entry more than there are revisions. After the first change it holds at least two
    // entries and the author is at index 1. Each revision has its own entry, even when one author
    // made several changes.
    std::vector<ORX::zvstring>& authors = document.RevisionAuthors();
    if (authors.size() < record->revisions.size() + 1)
        authors.resize(record->revisions.size() + 1, ORX::zvstring(L"Zelvane"));
    // Written even where the table was already long enough, so an entry left from before cannot
    // lend its name to this change.
    authors[record->revisions.size()] = revision.hasAuthor ? revision.author : ORX::zvstring(L"Zelvane");
    // The date's text is kept in the record in any case; dated is true just when that text could
    // also be read as a date, and callers must not use when otherwise.
    dated = revision.hasDate && ReadRevisionDate(revision.date, when);
    return static_cast<uint16_t>(record->revisions.size());
}

// A change of formatting's author and date go on the properties it shows,
// as a binary file marks one.
void MarkPropertyChange(Scribent_DOM& document, const XmlNode& change, WrdCharacterProperties& shown)
{
    WrdDateTime when;
    bool dated = false;
    const uint16_t number = RecordRevision(document, change, when, dated);
    // Without a number there is no author entry to point to, so the properties stay unmarked. The
    // formatting itself has already been or will still be read by ReadRunProperties.
    if (!number)
        return;
    shown.setRevisionProperties(1);
    shown.setIndexToAuthorIDOfRevisionProperties(number);
    if (dated)
        shown.getRevisionPropertiesDateTimeReference() = when;
}

// A paragraph mark inserted or deleted in a tracked change (w:ins or w:del
// in the mark's properties) carries the mark as a binary file's mark does.
void MarkInsertionOrDeletion(Scribent_DOM& document, const XmlNode& change, bool deleted, SC_CharacterProperties& p)
{
    WrdDateTime when;
    bool dated = false;
    const uint16_t number = RecordRevision(document, change, when, dated);
    if (!number)
        return;
    // The flag is set through p, while the author number and date go into the record p holds.
    // Insertion and deletion have separate fields for both, so a mark that was inserted and then
    // deleted can carry the two changes side by side.
    WrdCharacterProperties& word = *p.getVeltrixObject();
    if (deleted)
    {
        p.setRevisionMarkDelete(kPropsOn);
        word.setIndexToAuthorIDOfRevisionDelete(number);
        if (dated)
            word.getRevisionDeleteReference() = when;
    }
    else
    {
        p.setRevisionMark(kPropsOn);
        word.setIndexToAuthorIDOfRevisionEdit(number);
        if (dated)
            word.getRevisionEditReference() = when;
    }
}

// Applies the children of a w:rPr to p in document order, so a setting that occurs twice ends with
// the later value. What run is decides how changes are treated: with a run, w:rPrChange is
// recorded and the run switched to tracked properties, and w:ins and w:del are passed over;
// without one it is the other way round. Settings that are unknown or unreadable leave p as it
// was. Font sizes arrive in half points and are multiplied by 10: w:sz 24 is stored as 240, twelve
// points in twips.
void ReadRunProperties(Scribent_DOM& document, const XmlNode::ChildList& rPr, SC_CharacterProperties& p,
                       SC_AttributeRun* run,
                       bool addFonts)
{
    // The codes are computed on the first call and kept, so that each child costs integer
    // comparisons rather than string ones.
    static const unsigned int rFonts = LocalNameCode("rFonts"), b = LocalNameCode("b"), i = LocalNameCode("i"),
                              strike = LocalNameCode("strike"), dstrike = LocalNameCode("dstrike"),
                              vanish = LocalNameCode("vanish"), bCs = LocalNameCode("bCs"), iCs = LocalNameCode("iCs"),
                              caps = LocalNameCode("caps"), smallCaps = LocalNameCode("smallCaps"),
                              outline = LocalNameCode("outline"), shadow = LocalNameCode("shadow"),
                              emboss = LocalNameCode("emboss"), imprint = LocalNameCode("imprint"),
                              rtl = LocalNameCode("rtl"), color = LocalNameCode("color"),
                              spacing = LocalNameCode("spacing"), w = LocalNameCode("w"), kern = LocalNameCode("kern"),
                              position = LocalNameCode("position"), sz = LocalNameCode("sz"),
                              highlight = LocalNameCode("highlight"), u = LocalNameCode("u"),
                              vertAlign = LocalNameCode("vertAlign"), rPrChange = LocalNameCode("rPrChange"),
                              val = LocalNameCode("val"), rStyle = LocalNameCode("rStyle"),
                              bdr = LocalNameCode("bdr"), shd = LocalNameCode("shd"), em = LocalNameCode("em"),
                              effect = LocalNameCode("effect"),
                              lang = LocalNameCode("lang"), eastAsia = LocalNameCode("eastAsia"),
                              bidi = LocalNameCode("bidi"), ins = LocalNameCode("ins"), del = LocalNameCode("del");
    WrdCharacterProperties& word = *p.getVeltrixObject();
    for (const XmlNode::Child& c : rPr)
    {
        if (!IsWml(c.first))
            continue;
        const unsigned int local = c.first.GetLocalName();
        const ORX::zvstring* value = WmlAttribute(c.second, val);
        int64_t number = 0;
        // Number and toggle are worked out before the name is looked at, and the branches below
        // test them together with the name. A child whose value does not parse for its kind
        // therefore matches no branch: w:spacing with a word as its value changes nothing.
        const bool isNumber = value && DecimalValue(*value, number);
        bool on = false;
        const bool isToggle = OnOffValue(c.second, on);
        if (local == rFonts)
        {
            const ORX::zvstring* name = AsciiFontOf(document, c.second);
            SC_FontTable* fonts = document.GetFontTable();
            if (!name || !fonts)
                continue;
            // The font table deals in CsString, so the name is copied with its length rather than
            // taken up to a terminator.
            CsString family;
            family.append(name->data(), static_cast<uint32_t>(name->size()));
            int32_t index = fonts->FontIndex(family);
            // A negative index means the table has no such family. It is added just when the
            // caller allows the table to grow; otherwise the run's font stays unset, which the
            // next test takes care of.
            if (index < 0 && addFonts)
                index = static_cast<int32_t>(fonts->AddFont(family));
            if (index >= 0)
                p.SetFontTableIndex(static_cast<uint32_t>(index));
        }
        else if (isToggle && local == b)
            p.SetBold(Modifier<PropsModifier_t>(on));
        else if (isToggle && local == i)
            p.SetItalic(Modifier<PropsModifier_t>(on));
        else if (isToggle && local == strike)
            p.SetStrikethrough(Modifier<PropsModifier_t>(on));
        else if (isToggle && local == dstrike)
            p.SetDoubleStrikethrough(Modifier<PropsModifier_t>(on));
        else if (isToggle && local == vanish)
            p.SetHidden(Modifier<PropsModifier_t>(on));
        else if (isToggle && local == bCs)
            word.setBoldBi(Modifier<decltype(word.getBoldBi())>(on));
        else if (isToggle && local == iCs)
            word.setItalicBi(Modifier<decltype(word.getItalicBi())>(on));
        else if (isToggle && local == caps)
            word.setCaps(Modifier<decltype(word.getCaps())>(on));
        else if (isToggle && local == smallCaps)
            word.setSmallCaps(Modifier<decltype(word.getSmallCaps())>(on));
        else if (isToggle && local == outline)
            word.setOutline(Modifier<decltype(word.getOutline())>(on));
        else if (isToggle && local == shadow)
            word.setShadow(Modifier<decltype(word.getShadow())>(on));
        else if (isToggle && local == emboss)
            word.setEmbossed(Modifier<decltype(word.getEmbossed())>(on));
        else if (isToggle && local == imprint)
            word.setEngraved(Modifier<decltype(word.getEngraved())>(on));
        else if (isToggle && local == rtl)
            p.SetRightToLeft(Modifier<PropsModifier_t>(on));
        else if (local == color)
        {
            // "auto" is the automatic colour index, as a .doc run states it
            // over its style's colour; anything not six hexadecimal digits
            // leaves the colour unset.
            uint32_t rgb = 0;
            // The digits are red, green, blue from the top: "1F4E79" gives 0x1F4E79, and the
            // shifts and casts cut it into 31, 78 and 121. Alpha is fixed at 255, since w:color
            // has none.
            if (value && HexColour(*value, rgb))
                p.SetFontColor(SC_Color(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                                        static_cast<uint8_t>(rgb), 255));
            else if (value && TextIs(*value, "auto"))
            {
                // The explicit colour is cleared before the automatic index is set, so the
                // properties do not hold the two together.
                word.clearColor();
                word.setColor97(eWord97Auto);
            }
        }
        // Spacing (twips), kerning's least size and the raised or lowered
        // position (half points) go to a .doc as 16-bit values: a value out
        // of what the formats allow (1584 points either way, kerning from
        // 0 to 1638 points) is held at its bound rather than wrapped.
        else if (isNumber && local == spacing)
            word.setSpaceAfterEachChar(static_cast<int32_t>(Bounded(number, -31680, 31680)));
        else if (isNumber && local == w)
            word.setCharacterScale(static_cast<uint16_t>(number));
        else if (isNumber && local == kern)
            word.setKerning(static_cast<uint16_t>(Bounded(number, 0, 3276)));
        else if (isNumber && local == position)
            word.setCharacterPosition(static_cast<int16_t>(Bounded(number, -3168, 3168)));
        else if (isNumber && local == sz && number >= 0 && number <= 0xFFFF)
            p.SetFontHeight(static_cast<uint32_t>(number) * 10);
        // The border around the characters and their shading: the layout
        // draws them and a .doc save carries them.
        else if (local == bdr)
            ReadWmlBorder(c.second, word.getBorderReference());
        else if (local == shd)
            ReadWmlShading(c.second, word.getShadingReference());
        else if (local == highlight)
        {
            // The code is the place in kHighlights plus 1: "yellow" is found at k = 6 and stored
            // as 7. A missing value makes the loop end at once with nothing found.
            bool found = false;
            for (uint32_t k = 0; value && k < 16 && !found; ++k)
                if (TextIs(*value, kHighlights[k]))
                {
                    p.SetHighlight(static_cast<wrd97Colors_t>(k + 1));
                    found = true;
                }
            // Called whether or not a name matched, so "none" or an unknown name states that the
            // run is not highlighted instead of leaving the matter to its style.
            p.SetHighlighted(found);
        }
        else if (local == u)
        {
            // A w:u without a value, or with one not known here, counts as underlined; just "none"
            // switches the line off.
            p.SetUnderlined(value && TextIs(*value, "none") ? 0 : 1);
            // Its kind, where a .doc run has a code for it (an unknown one
            // stays single).
            int kind = 0;
            // Kinds 0 and 1 are already expressed by the on/off call above, so only a higher code
            // is written over it.
            if (UnderlineKind(value, kind) && kind > 1)
                word.setUnderline(static_cast<UnderlineEnums>(kind));
            // The underline's own colour, six hexadecimal digits ("auto":
            // the text's colour, left unset).
            static const unsigned int colorAttribute = LocalNameCode("color");
            uint32_t rgb = 0;
            const ORX::zvstring* colour = WmlAttribute(c.second, colorAttribute);
            if (colour && HexColour(*colour, rgb))
                word.getUnderlineColorReference() = CsColour(rgb);
        }
        else if (local == lang)
        {
            // The languages of Latin, East Asian and right-to-left text, each
            // whose tag has an id; another tag leaves its language unset.
            const ORX::zvstring* eastAsian = WmlAttribute(c.second, eastAsia);
            const ORX::zvstring* complex = WmlAttribute(c.second, bidi);
            // An id of 0 stands for a tag that is missing or not known, in all three tests here.
            // Each language is judged on its own, so a bad eastAsia tag does not keep the Latin
            // one from being set.
            if (const uint16_t id = value ? LanguageIdOf(*value) : 0)
                word.setLanguageIDForDefaultText(static_cast<LanguageIDEnums>(id));
            // Both forms of the East Asian one, as Word and LibreOffice write it
            // (LibreOffice reads the newer alone).
            if (const uint16_t id = eastAsian ? LanguageIdOf(*eastAsian) : 0)
            {
                word.setLanguageIDForFarEastAsianText(static_cast<LanguageIDEnums>(id));
                word.setFarEastLanguageForms(3);
            }
            if (const uint16_t id = complex ? LanguageIdOf(*complex) : 0)
                word.setLanguageIDForBiText(static_cast<LanguageIDEnums>(id));
        }
        else if (local == em && value)
        {
            // The kinds in the order of the .doc codes.
            static const char* const kEmphasis[] = {"none", "dot", "comma", "circle", "underDot"};
            // The place in the list is the code, so the order of the names must not change:
            // "comma" is stored as 2. A name outside the list matches nothing and sets nothing.
            for (int k = 0; k < 5; ++k)
                if (TextIs(*value, kEmphasis[k]))
                    word.setEmphasisMark(static_cast<EmphasisMarkEnums>(k));
        }
        else if (local == effect && value)
        {
            // The animations in the order of the .doc codes.
            for (int k = 0; k < 7; ++k)
                if (TextIs(*value, kTextEffectsByDocCode[k]))
                    word.setTextAnimation(static_cast<TextAnimationEnums>(k));
        }
        else if (local == vertAlign && value)
        {
            // The position is stored as 0 for the baseline, 1 for raised and 2 for lowered text.
            // The explicit 0 matters where a style raises or lowers the text and the run puts it
            // back.
            if (TextIs(*value, "baseline"))
                p.SetSuperSubscript(0);
            else if (TextIs(*value, "superscript"))
                p.SetSuperSubscript(1);
            else if (TextIs(*value, "subscript"))
                p.SetSuperSubscript(2);
        }
        else if ((local == ins || local == del) && !run)
            MarkInsertionOrDeletion(document, c.second, local == del, p);
        else if (local == rPrChange && run)
        {
            // Set before the change is recorded and regardless of whether it gets a number.
            // RunPropertiesCapture reads this flag afterwards to decide whether to look for the
            // former formatting, and RunBuilder::add reads it to keep shown and former properties
            // apart.
            run->UseTrackedProperties(true);
            MarkPropertyChange(document, c.second, word);
        }
        else if (local == rStyle && value)
        {
            // An id the styles part did not define leaves the style unset.
            const SC_StyleTable* styles = document.GetStyleTable();
            // A missing style table is treated like an unknown id: both give -1 and no style index
            // is set.
            const int32_t index = styles ? styles->GetStyleIdIndex(*value) : -1;
            if (index >= 0)
                p.SetStyleIndex(static_cast<uint32_t>(index));
        }
    }
}

} } // namespace ORX::ZavOFilter

namespace ZavO { namespace WML {

using ::ORX::OfficeOpenXML::XmlName;
using ::ORX::OfficeOpenXML::XmlNode;
using ::ORX::ZavOFilter::TopLevelParameter;
using namespace ::ORX::SCEngine;

namespace {

// Appends text to the story and advances the progress by its length.
void AppendRunText(const TopLevelParameter& parameter, const unsigned short* units, uint32_t count)
{
    // Empty text is dropped here, so that callers need no test of their own: an empty w:t leaves
    // the story and the progress untouched, and a run holding nothing else ends as a run without
    // characters.
    if (!count)
        return;
    // The story must be there; progress is optional. Progress counts UTF-16 units, the same
    // measure as the story's positions.
    parameter.story->GetDocText().AppendText(units, count);
    if (parameter.progress)
        parameter.progress->increment(count);
}

// w:rPr, read whole: its values go to the run's properties and the element
// stays with them.
class RunPropertiesCapture : public iCT_RPr_Builder_Default
{
public:
    // Document, properties, run, former and name are held by reference, the last four belonging to
    // the RunBuilder that makes this object. Results are written straight into them, so the
    // capture must not outlive that builder.
    RunPropertiesCapture(Scribent_DOM& document, SC_CharacterProperties& properties, SC_AttributeRun& run,
                         ::ORX::Smart_ptr<SC_CharacterProperties>& former, XmlName& name)
        : m_document(document), m_properties(properties), m_run(run), m_former(former), m_name(name) {}
    // Handing out m_node makes the parser gather the element there, instead of asking for a
    // builder per child. The values are read from the tree at the end, in FinishChildren.
    XmlNode* GetOpaqueOverride() override { return &m_node; }
    void InitializeElement(const XmlName& name) override { m_name = name; }
    void FinishChildren(const XmlName&) override
    {
        ::ORX::ZavOFilter::ReadRunProperties(m_document, m_node.Children(), m_properties, &m_run);
        // The former formatting is looked for just when ReadRunProperties met a w:rPrChange. It
        // has to be read here, ahead of the loop below, which moves the children out of m_node.
        if (m_run.IsTrackedPropertiesUsed())
            readFormer();
        SC_KeptXml kept;
        // Marks the element as present even if it has neither attributes nor children, so that an
        // empty w:rPr is told apart from none at all.
        kept.SetPresent();
        for (const auto& a : m_node.Attributes())
            kept.AddAttribute(a);
        // The children are moved, not copied, and m_node is of no use for reading afterwards.
        // Nothing that needs the values may be placed after this loop.
        for (XmlNode::Child& c : m_node.Children())
            kept.AddChild(c.first, std::move(c.second));
        m_properties.SetKeptXml(kept);
    }

private:
    // The formatting before a tracked change (w:rPrChange's w:rPr), when it
    // sets anything: the run's untracked properties. Marks of insertion or
    // deletion have no place there.
    void readFormer()
    {
        static const unsigned int rPrChange = ::ORX::ZavOFilter::LocalNameCode("rPrChange"),
                                  rPr = ::ORX::ZavOFilter::LocalNameCode("rPr"),
                                  ins = ::ORX::ZavOFilter::LocalNameCode("ins"),
                                  del = ::ORX::ZavOFilter::LocalNameCode("del");
        // Goes by the first w:rPrChange and returns after it, so a second one has no effect on the
        // former properties.
        for (const XmlNode::Child& change : m_node.Children())
        {
            if (change.first.GetLocalName() != rPrChange || !::ORX::ZavOFilter::IsWml(change.first))
                continue;
            // The names ins, del and rPrChange are left out because the settings are read without
            // a run, and ReadRunProperties would then record w:ins and w:del as new revisions.
            XmlNode::ChildList settings;
            if (::ORX::ZavOFilter::FormerSettings(change.second, rPr, {ins, del, rPrChange}, settings))
            {
                ::ORX::Smart_ptr<SC_CharacterProperties> former(new SC_CharacterProperties);
                ::ORX::ZavOFilter::ReadRunProperties(m_document, settings, *former, nullptr);
                // When the old w:rPr sets nothing the engine knows, m_former stays null, and
                // RunBuilder::add then falls back to the default properties at index 0.
                if (former->getVeltrixObject() && former->getVeltrixObject()->isAnythingOverridden())
                    m_former = former;
            }
            return;
        }
    }

    Scribent_DOM& m_document;
    SC_CharacterProperties& m_properties;
    SC_AttributeRun& m_run;
    ::ORX::Smart_ptr<SC_CharacterProperties>& m_former;
    // Refers to the run's m_propertiesName. The run needs the name as it was read in order to
    // write the properties element into a run it keeps as XML.
    XmlName& m_name;
    XmlNode m_node;
};

// Collects the text of a w:t or w:delText and appends it in one go when the element ends. Deleted
// text enters the story like any other; what marks it as deleted is the kind the RunBuilder was
// made with.
class TextBuilder : public iCT_Text_Builder
{
public:
    explicit TextBuilder(const TopLevelParameter& parameter) : m_parameter(parameter) {}
    void set_space_Attribute(const ::ORX::zvstring& value) override
    {
        m_preserve = ::ORX::ZavOFilter::PreservesSpace(value);
    }
    // The parser delivers the text in pieces: the element's white space is
    // known only once the whole text is.
    void Contents(const ::ORX::zvstring& text) override { m_text += text; }
    void FinishChildren(const XmlName&) override
    {
        // Trimming must wait for the whole text. The pieces "one " and "two" make "one two", while
        // trimming each piece on its own would join them to "onetwo".
        if (!m_preserve)
            ::ORX::ZavOFilter::DropOuterSpace(m_text);
        AppendRunText(m_parameter, m_text.data(), static_cast<uint32_t>(m_text.size()));
    }

private:
    TopLevelParameter m_parameter;
    bool m_preserve = false;
    ::ORX::zvstring m_text;
};

// A tab becomes the character U+0009 in the story. It is ordinary text of the run, so it takes the
// run's properties and is not listed as a placeholder.
class TabBuilder : public iCT_Empty_Builder
{
public:
    explicit TabBuilder(const TopLevelParameter& parameter) : m_parameter(parameter) {}
    void FinishChildren(const XmlName&) override
    {
        const unsigned short tab = 9;
        AppendRunText(m_parameter, &tab, 1);
    }

private:
    TopLevelParameter m_parameter;
};

// A page, column or line break: its character, and what the element said
// exactly in an opaque run over it.
class BreakBuilder : public iCT_Br_Builder
{
public:
    // The record of the element's attributes is filled by the setters and given away in
    // FinishChildren, so one builder serves one break.
    explicit BreakBuilder(const TopLevelParameter& parameter)
        : m_parameter(parameter), m_breaks(new ::ORX::ZavOFilter::WordUnsupportedBreaks) {}
    void set_type_Attribute(ST_BrType::Values value) override
    {
        m_breaks->hasType = true;
        m_breaks->type = value;
    }
    void set_clear_Attribute(ST_BrClear::Values value) override
    {
        m_breaks->hasClear = true;
        m_breaks->clear = value;
    }
    void FinishChildren(const XmlName&) override
    {
        // U+2028 is the character for a line break and also for a break with no type. The has
        // flags keep "not stated" apart from a stated default, which the character alone could not
        // show.
        unsigned short c = 0x2028;
        if (m_breaks->hasType && m_breaks->type == ST_BrType::page)
            c = 0x0C;
        else if (m_breaks->hasType && m_breaks->type == ST_BrType::column)
            c = 0x0E;
        SC_Story& story = *m_parameter.story;
        // Taken before the append: the length of the text so far is the position the break
        // character is about to get.
        const uint32_t at = story.GetDocText().GetNumChars();
        AppendRunText(m_parameter, &c, 1);
        ::ORX::Smart_ptr<SC_OpaqueRun> run(new SC_OpaqueRun(eOpaqueDocxBreak));
        // The opaque run takes over the record; m_breaks is empty from here on.
        run->SetData(m_breaks.release());
        run->SetTextOffsets2(at, 1);
        // The run covers this one character and must not grow when text is typed next to it. The
        // break is not added to the run's placeholders either, so RunBuilder covers it with a
        // plain attribute run.
        run->SetExpandable(false);
        ::ORX::ZavOFilter::AddOpaqueRunInOrder(story.OpaqueList(), run);
    }

private:
    TopLevelParameter m_parameter;
    std::unique_ptr<::ORX::ZavOFilter::WordUnsupportedBreaks> m_breaks;
};

// Builders that take every value, for children recorded whole.
class NullText : public iCT_Text_Builder
{
public:
    void set_space_Attribute(const ::ORX::zvstring&) override {}
};
class NullSym : public iCT_Sym_Builder
{
public:
    void set_font_Attribute(const ::ORX::zvstring&) override {}
    void set_char_Attribute(unsigned int) override {}
};
class NullPTab : public iCT_PTab_Builder
{
public:
    void set_alignment_Attribute(ST_PTabAlignment::Values) override {}
    void set_relativeTo_Attribute(ST_PTabRelativeTo::Values) override {}
    void set_leader_Attribute(ST_PTabLeader::Values) override {}
};

// A run child the engine does not model, recorded whole on a placeholder.
template <class D>
class RecordedCapture : public D
{
public:
    // The list belongs to the RunBuilder and is filled as its children finish, which puts the
    // positions in text order.
    RecordedCapture(const TopLevelParameter& parameter, std::vector<uint32_t>& placeholders)
        : m_parameter(parameter), m_placeholders(placeholders) {}
    XmlNode* GetOpaqueOverride() override { return &m_node; }
    void InitializeElement(const XmlName& name) override { m_name = name; }
    void FinishChildren(const XmlName&) override
    {
        // The element moves into the story with the placeholder character that stands for it, and
        // the position of that character is what the run is told.
        m_placeholders.push_back(
            ::ORX::ZavOFilter::AddRecordedPlaceholder(*m_parameter.story, m_name, std::move(m_node)));
    }

private:
    TopLevelParameter m_parameter;
    std::vector<uint32_t>& m_placeholders;
    XmlName m_name;
    XmlNode m_node;
};

// A capture builder of the opaque-content templates whose placeholder the
// run hears of.
template <class B>
class Reported : public B
{
public:
    // The base builder is given empty pointers for properties and attribute run, because
    // RunBuilder lays the attribute runs itself once it knows all positions.
    Reported(const TopLevelParameter& parameter, std::vector<uint32_t>& placeholders)
        : B(parameter, ::ORX::Smart_ptr<SC_CharacterProperties>(), ::ORX::Smart_ptr<SC_AttributeRun>()),
          m_story(*parameter.story), m_placeholders(placeholders)
    {
    }
    void FinishChildren(const XmlName& name) override
    {
        const uint32_t before = m_story.GetDocText().GetNumChars();
        B::FinishChildren(name);
        // The base may finish without adding a character. Noting the position even then would flag
        // whatever character comes next as a special one. Where text was added, the noted position
        // is that of its first character.
        if (m_story.GetDocText().GetNumChars() > before)
            m_placeholders.push_back(before);
    }

private:
    SC_Story& m_story;
    std::vector<uint32_t>& m_placeholders;
};

// Builds one w:r. While children are read, the text grows and m_placeholders and m_pictures
// collect positions; no attribute run is laid until FinishChildren. While m_fallbacks is above 0
// the child getters return null, so children replayed from a kept block leave no second copy in
// the story.
class RunBuilder : public iCT_R_Builder_Default
{
public:
    // A kind of 0 is a plain run, 1 a tracked insertion, and any other value is treated as a
    // deletion. The revision is the number of that change, or 0 when it could not be recorded.
    // Ranges may be null; field runs then stay in the story as placeholders.
    RunBuilder(const TopLevelParameter& parameter, int kind, uint16_t revision,
               ::ORX::ZavOFilter::CT_MarkupRange_BuilderHelperContainer* ranges)
        : m_parameter(parameter), m_kind(kind), m_revision(revision), m_ranges(ranges),
          m_anchor(parameter.story->GetDocText().GetNumChars()), m_properties(new SC_CharacterProperties),
          m_run(new SC_AttributeRun(m_anchor, 0))
    {
    }

    iCT_RPr_Builder* GetrPrBuilder() override
    {
        return m_fallbacks ? nullptr
                           : new RunPropertiesCapture(*m_parameter.document, *m_properties, *m_run, m_former,
                                                              m_propertiesName);
    }
    iCT_Br_Builder* GetbrBuilder() override { return m_fallbacks ? nullptr : new BreakBuilder(m_parameter); }
    iCT_Text_Builder* GettBuilder() override { return m_fallbacks ? nullptr : new TextBuilder(m_parameter); }
    // Deleted text takes the same path as w:t, so it counts in the story's positions.
    iCT_Text_Builder* GetdelTextBuilder() override { return m_fallbacks ? nullptr : new TextBuilder(m_parameter); }
    iCT_Empty_Builder* GettabBuilder() override { return m_fallbacks ? nullptr : new TabBuilder(m_parameter); }
    // A cache the writing application rebuilds.
    iCT_Empty_Builder* GetlastRenderedPageBreakBuilder() override { return nullptr; }

    iCT_Object_Builder* GetobjectBuilder() override { return reported<CT_Object_Builder>(); }
    iCT_FtnEdnRef_Builder* GetfootnoteReferenceBuilder() override
    {
        return reported<CT_FtnEdnRef_Builder<iCT_FtnEdnRef_Builder_Default, eOpaqueDocxFootnoteReference>>();
    }
    iCT_FtnEdnRef_Builder* GetendnoteReferenceBuilder() override
    {
        return reported<CT_FtnEdnRef_Builder<iCT_FtnEdnRef_Builder_Default, eOpaqueDocxEndnoteReference>>();
    }
    iCT_Markup_Builder* GetcommentReferenceBuilder() override
    {
        return reported<CT_FtnEdnRef_Builder<iCT_Markup_Builder_Default, eOpaqueDocxMarkup>>();
    }

    // Instruction text is recorded on a placeholder and not appended as text, so a field's code
    // does not show up as words of the story. The same goes for the elements recorded below, such
    // as hyphens and w:cr.
    iCT_Text_Builder* GetinstrTextBuilder() override { return recorded<NullText>(); }
    iCT_Text_Builder* GetdelInstrTextBuilder() override { return recorded<NullText>(); }
    iCT_Empty_Builder* GetnoBreakHyphenBuilder() override { return recorded<iCT_Empty_Builder>(); }
    iCT_Empty_Builder* GetsoftHyphenBuilder() override { return recorded<iCT_Empty_Builder>(); }
    iCT_Empty_Builder* GetdayShortBuilder() override { return recorded<iCT_Empty_Builder>(); }
    iCT_Empty_Builder* GetmonthShortBuilder() override { return recorded<iCT_Empty_Builder>(); }
    iCT_Empty_Builder* GetyearShortBuilder() override { return recorded<iCT_Empty_Builder>(); }
    iCT_Empty_Builder* GetdayLongBuilder() override { return recorded<iCT_Empty_Builder>(); }
    iCT_Empty_Builder* GetmonthLongBuilder() override { return recorded<iCT_Empty_Builder>(); }
    iCT_Empty_Builder* GetyearLongBuilder() override { return recorded<iCT_Empty_Builder>(); }
    iCT_Empty_Builder* GetannotationRefBuilder() override { return recorded<iCT_Empty_Builder>(); }
    iCT_Empty_Builder* GetfootnoteRefBuilder() override { return recorded<iCT_Empty_Builder>(); }
    iCT_Empty_Builder* GetendnoteRefBuilder() override { return recorded<iCT_Empty_Builder>(); }
    iCT_Empty_Builder* GetseparatorBuilder() override { return recorded<iCT_Empty_Builder>(); }
    iCT_Empty_Builder* GetcontinuationSeparatorBuilder() override { return recorded<iCT_Empty_Builder>(); }
    iCT_Sym_Builder* GetsymBuilder() override { return recorded<NullSym>(); }
    iCT_Empty_Builder* GetpgNumBuilder() override { return recorded<iCT_Empty_Builder>(); }
    iCT_Empty_Builder* GetcrBuilder() override { return recorded<iCT_Empty_Builder>(); }
    // The picture builders get both lists. A position in m_pictures is later flagged as a picture,
    // one in m_placeholders as unsupported content.
    iCT_Picture_Builder* GetpictBuilder() override
    {
        return m_fallbacks ? nullptr
                           : ::ORX::ZavOFilter::NewVmlPictureBuilder(m_parameter, m_placeholders, m_pictures);
    }
    // Recorded like other placeholders at first. If the run turns out to hold nothing but field
    // characters and instructions, takeFieldRun takes them out of the story again.
    iCT_FldChar_Builder* GetfldCharBuilder() override { return recorded<iCT_FldChar_Builder_Default>(); }
    iCT_Ruby_Builder* GetrubyBuilder() override { return recorded<iCT_Ruby_Builder_Default>(); }
    iCT_Drawing_Builder* GetdrawingBuilder() override
    {
        return m_fallbacks ? nullptr : ::ORX::ZavOFilter::NewDrawingBuilder(m_parameter, m_placeholders, m_pictures);
    }
    iCT_PTab_Builder* GetptabBuilder() override { return recorded<NullPTab>(); }

    XmlNode* GetUnknownChildNode(const XmlName& name) override
    {
        if (m_fallbacks)
            return nullptr;
        ::ORX::ZavOFilter::KeptElement* kept = nullptr;
        // The placeholder goes in with an empty element, which the parser fills afterwards through
        // the pointer returned below. The element already belongs to the story at that point, so
        // there is nothing left to do when the child ends.
        m_placeholders.push_back(
            ::ORX::ZavOFilter::AddRecordedPlaceholder(*m_parameter.story, name, XmlNode(), &kept));
        return &kept->element.second;
    }
    void BeginFallback(const XmlName& name, const XmlNode& block) override
    {
        // The block is kept as it stands; nothing of its replay is read. A
        // picture it floats on the page of the main text, a header, a
        // footer or a note is drawn there.
        if (m_fallbacks++)
            return;
        ::ORX::ZavOFilter::KeptElement* kept = nullptr;
        // The block is copied because it arrives as a const reference. A block nested in another
        // one never gets here: the counter is then already above 0, and the outer copy contains
        // it.
        m_placeholders.push_back(
            ::ORX::ZavOFilter::AddRecordedPlaceholder(*m_parameter.story, name, XmlNode(block), &kept));
        // The picture is read from the kept element in both branches. What differs is where it is
        // stored: in floating for the three stories named here, in savedFloating for the others.
        if (kept && (m_parameter.story == &m_parameter.document->MainTextStory() ||
                     m_parameter.story == &m_parameter.document->HeadersAndFootersStory() ||
                     m_parameter.story == &m_parameter.document->NotesStory()))
            kept->floating = ::ORX::ZavOFilter::ReadFloatingPicture(kept->element);
        else if (kept)
            kept->savedFloating = ::ORX::ZavOFilter::ReadFloatingPicture(kept->element);
    }
    void EndFallback() override
    {
        // Counts down one level, so children are read again once the outermost block has ended.
        // The test keeps an unmatched end from taking the counter below 0.
        if (m_fallbacks)
            --m_fallbacks;
    }

    void InitializeElement(const XmlName& name) override { m_name = name; }

    // One attribute run over the run's text; each placeholder has one of its
    // own, flagged as a special character, which does not grow. A run that
    // adds no character (properties alone) is kept whole in its place.
    void FinishChildren(const XmlName&) override
    {
        SC_Story& story = *m_parameter.story;
        const uint32_t end = story.GetDocText().GetNumChars();
        // No character was added, so an attribute run would have no length. The run is kept as XML
        // at this position, with its w:rPr rebuilt from the kept XML if there was one.
        if (end == m_anchor)
        {
            XmlNode run;
            if (!m_properties->GetKeptXml().Empty())
            {
                XmlNode properties;
                properties.Attributes() = m_properties->GetKeptXml().Attributes();
                properties.Children() = m_properties->GetKeptXml().Children();
                run.Children().emplace_back(m_propertiesName, std::move(properties));
            }
            ::ORX::ZavOFilter::AddKeptInline(story, m_name, std::move(run));
            return;
        }
        // Has to come before any properties are attached or attribute runs laid: on success the
        // run's text is gone from the story, and runs laid over it would cover text that no longer
        // exists.
        if (takeFieldRun(story, end))
            return;
        SC_CharacterPropertiesTable& table = story.CharacterPropertiesTable();
        // The table gives an index for these properties, and the attribute runs below refer to
        // them by it. Plain stretches of the run share this one index.
        const uint32_t index = table.Attach(*m_properties);
        // Placeholders and pictures each stand alone, flagged: a placeholder
        // as the unsupported character, a picture as special character 1.
        uint32_t special = index, picture = index;
        // The flag is set on a clone, because the plain stretches of the run must not carry it.
        // The flagged properties are attached once and serve every placeholder of the run.
        if (!m_placeholders.empty())
        {
            ::ORX::Smart_ptr<SC_CharacterProperties> flagged(m_properties->Clone());
            flagged->SetSpecialChar(KUnsupported);
            special = table.Attach(*flagged);
        }
        if (!m_pictures.empty())
        {
            ::ORX::Smart_ptr<SC_CharacterProperties> flagged(m_properties->Clone());
            flagged->SetSpecialChar(1);
            flagged->SetOffsetToPictureData(0);
            picture = table.Attach(*flagged);
        }
        std::vector<std::pair<uint32_t, uint32_t>> alone;
        alone.reserve(m_placeholders.size() + m_pictures.size());
        for (const uint32_t p : m_placeholders)
            alone.emplace_back(p, special);
        for (const uint32_t p : m_pictures)
            alone.emplace_back(p, picture);
        // Placeholders alone are already in text order. Pictures were appended behind them as a
        // second ordered list, so the joined list needs sorting before the walk below, which moves
        // forward only.
        if (!m_pictures.empty())
            std::sort(alone.begin(), alone.end());
        // The walk covers the text from m_anchor to end without gap or overlap. With m_anchor 100,
        // end 110 and a placeholder at 104 it lays 100 to 103 plain, 104 alone and flagged, then
        // 105 to 109 plain after the loop.
        uint32_t at = m_anchor;
        for (const auto& p : alone)
        {
            // A position already covered, such as a duplicate, or one outside the run's text is
            // passed over; laying it would overlap another attribute run or reach beyond the text.
            if (p.first < at || p.first >= end)
                continue;
            if (p.first > at)
                add(story, at, p.first - at, index, true);
            add(story, p.first, 1, p.second, false);
            at = p.first + 1;
        }
        // The rest after the last special character, or the whole text when there was none.
        // Nothing is left when the run ends with a placeholder.
        if (at < end)
            add(story, at, end - at, index, true);
    }

private:
    // A run holding nothing but field characters and instruction text (each
    // recorded on a placeholder as it was read): its placeholders are taken
    // out again and the run, as read, goes to the part's fields.
    bool takeFieldRun(SC_Story& story, uint32_t end)
    {
        static const unsigned int fldChar = ::ORX::ZavOFilter::LocalNameCode("fldChar"),
                                  instrText = ::ORX::ZavOFilter::LocalNameCode("instrText");
        // Every character of the run must be a placeholder, which the last comparison checks by
        // counting. A field character followed by the text "ab" makes three characters but one
        // placeholder, so such a run stays in the story. Runs inside a tracked change and runs
        // with pictures stay too.
        if (!m_ranges || m_kind || m_placeholders.empty() || !m_pictures.empty() ||
            end - m_anchor != m_placeholders.size())
            return false;
        SC_OpaqueRunList& list = story.OpaqueList();
        std::vector<SC_BaseRunList::iterator> found;
        // The run's opaque runs are the latest ones, so the list is searched from its end and left
        // at the first anchor before this run. That relies on the list being ordered by anchor.
        // Until the search has succeeded nothing is altered, so returning false leaves the run as
        // it was read.
        for (SC_BaseRunList::iterator it = list.end(); it != list.begin();)
        {
            --it;
            SC_OpaqueRun& r = static_cast<SC_OpaqueRun&>(**it);
            if (r.Anchor() < m_anchor)
                break;
            // An opaque run of no length at the very start stands in front of this run's first
            // character and was not made by its children, so it neither counts nor rules the run
            // out.
            if (r.NumChars() == 0 && r.Anchor() == m_anchor)
                continue;
            const ::ORX::ZavOFilter::KeptElement* e =
                r.DataTypeId() == eOpaqueDocxRecorded ? ::ORX::ZavOFilter::KeptElementOf(r) : nullptr;
            // One element of another kind is enough to give up, deleted instruction text included:
            // only w:fldChar and w:instrText may be taken out.
            if (!e || r.NumChars() != 1 || !::ORX::ZavOFilter::IsWml(e->element.first) ||
                (e->element.first.GetLocalName() != fldChar && e->element.first.GetLocalName() != instrText))
                return false;
            found.push_back(it);
        }
        // Each placeholder must have its recorded element, or removing the text would lose one
        // without passing it on.
        if (found.size() != m_placeholders.size())
            return false;
        XmlNode run;
        // The run is put together again as it was read: first its properties under their own name,
        // then the field elements in text order.
        if (!m_properties->GetKeptXml().Empty())
        {
            XmlNode properties;
            properties.Attributes() = m_properties->GetKeptXml().Attributes();
            properties.Children() = m_properties->GetKeptXml().Children();
            run.Children().emplace_back(m_propertiesName, std::move(properties));
        }
        // Found from the end: in text order backwards.
        for (auto it = found.rbegin(); it != found.rend(); ++it)
        {
            ::ORX::ZavOFilter::KeptElement* e =
                static_cast<::ORX::ZavOFilter::KeptElement*>(static_cast<SC_OpaqueRun&>(***it).Data());
            // The content is moved out of the opaque run, so this must come before the run is
            // erased from the list below.
            run.Children().emplace_back(e->element.first, std::move(e->element.second));
        }
        // The iterators were gathered beforehand, so this depends on an erase leaving the
        // remaining ones valid.
        for (SC_BaseRunList::iterator it : found)
            list.erase(it);
        // Takes the placeholder characters out as well, which brings the story's text back to the
        // length it had when the run began.
        story.GetDocText().RemoveText(m_anchor, end - m_anchor);
        // The fields get the run under its original element name. FinishChildren then returns
        // without laying attribute runs.
        m_ranges->FieldRun(::ORX::OfficeOpenXML::NamedNode(m_name, std::move(run)));
        return true;
    }

    // Lays one attribute run over length characters from anchor, where index names the properties
    // to show. A plain run uses index for both states. An untracked insertion or deletion uses one
    // marked copy for both. With a change of formatting, index is what shows, and the original is
    // the former formatting, or the defaults, with the mark added if there is one.
    void add(SC_Story& story, uint32_t anchor, uint32_t length, uint32_t index, bool expandable)
    {
        // Tracked properties (a change of formatting) are shown; the
        // untracked ones are the formatting before the change (the defaults
        // when the change gives none). A run of a tracked insertion or
        // deletion has the revision mark in its untracked properties: with
        // its own formatting there, unless that formatting is itself a
        // tracked change.
        const bool tracked = m_run->IsTrackedPropertiesUsed();
        SC_CharacterPropertiesTable& table = story.CharacterPropertiesTable();
        // Index 0 holds the table's default properties, used when a change of formatting names no
        // former setting.
        uint32_t original = !tracked ? index : m_former ? table.Attach(*m_former) : 0;
        // The mark goes on a copy, since the properties in the table and m_former may serve other
        // stretches of this run. Copying from index keeps the special flag of a placeholder or
        // picture that is itself inserted or deleted.
        if (m_kind)
        {
            ::ORX::Smart_ptr<SC_CharacterProperties> marked(
                !tracked ? table.Retrieve(index)->Clone()
                         : m_former ? m_former->Clone() : new SC_CharacterProperties);
            // The change's date goes with the mark, as a binary file keeps it.
            const ::ORX::ZavOFilter::DocxDocumentRecord* record =
                ::ORX::ZavOFilter::DocxRecordOf(*m_parameter.document);
            WrdDateTime date;
            // The revision number counts from 1, so 0 must be ruled out before 1 is subtracted,
            // and a number beyond the list is ignored. The date is read again from the recorded
            // text; if that fails, the mark goes without one.
            const bool dated = record && m_revision && m_revision <= record->revisions.size() &&
                               record->revisions[m_revision - 1].hasDate &&
                               ::ORX::ZavOFilter::ReadRevisionDate(record->revisions[m_revision - 1].date, date);
            if (m_kind == 1)
            {
                marked->setRevisionMark(kPropsOn);
                marked->getVeltrixObject()->setIndexToAuthorIDOfRevisionEdit(m_revision);
                if (dated)
                    marked->getVeltrixObject()->getRevisionEditReference() = date;
            }
            else
            {
                marked->setRevisionMarkDelete(kPropsOn);
                marked->getVeltrixObject()->setIndexToAuthorIDOfRevisionDelete(m_revision);
                if (dated)
                    marked->getVeltrixObject()->getRevisionDeleteReference() = date;
            }
            original = table.Attach(*marked);
            // Without a change of formatting there is a single state, so the shown properties must
            // carry the mark as well. With one, the shown properties stay unmarked and the mark is
            // found in the original ones.
            if (!tracked)
                index = original;
        }
        ::ORX::Smart_ptr<SC_AttributeRun> run(new SC_AttributeRun(anchor, length, original, index, tracked));
        // Text typed after a tracked change, and the paragraph's mark, are
        // not part of it.
        run->SetExpandable(expandable && !m_kind);
        story.RunList().AddAttributeRun(run);
    }

    template <class D>
    D* recorded()
    {
        // Null tells the parser that nothing is to be built for the child. The placeholder is
        // added when the capture finishes, not here.
        return m_fallbacks ? nullptr : new RecordedCapture<D>(m_parameter, m_placeholders);
    }
    template <class B>
    B* reported()
    {
        return m_fallbacks ? nullptr : new Reported<B>(m_parameter, m_placeholders);
    }

    TopLevelParameter m_parameter;
    // 0 for a plain run, 1 for a tracked insertion, anything else for a tracked deletion.
    int m_kind;
    uint16_t m_revision;
    ::ORX::ZavOFilter::CT_MarkupRange_BuilderHelperContainer* m_ranges;
    // Where the run's text begins in the story. It must stay declared before m_run, whose
    // initializer uses it: members are initialized in the order of their declaration.
    uint32_t m_anchor;
    ::ORX::Smart_ptr<SC_CharacterProperties> m_properties;
    ::ORX::Smart_ptr<SC_AttributeRun> m_run;
    // The formatting before a tracked change of the run's, when read.
    ::ORX::Smart_ptr<SC_CharacterProperties> m_former;
    // Story positions of the characters that stand for recorded elements, in the order they were
    // added. FinishChildren gives each an attribute run of its own, and takeFieldRun compares
    // their number with the length of the run.
    std::vector<uint32_t> m_placeholders;
    std::vector<uint32_t> m_pictures;
    // Depth of nested fallback blocks. Above 0, children are not read, because the kept block
    // already holds them.
    int m_fallbacks = 0;
    XmlName m_name;
    // The name of the run's w:rPr as read, filled through RunPropertiesCapture. It is needed when
    // the run is written back as XML, either kept in place or handed to the fields.
    XmlName m_propertiesName;
};

} // namespace

// The builder takes the story's current end as the start of the run, so it must be made when the
// run is about to be read and not in advance: text added in between would be counted as the run's
// own. It comes back as a bare pointer that nothing here holds on to.
iCT_R_Builder* NewRunBuilder(const TopLevelParameter& parameter, int kind, uint16_t revision,
                             ::ORX::ZavOFilter::CT_MarkupRange_BuilderHelperContainer* ranges)
{
    return new RunBuilder(parameter, kind, revision, ranges);
}

} } // namespace ZavO::WML
