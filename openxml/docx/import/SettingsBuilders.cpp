/*
 * Streams the settings part of a .docx once and copies the values the engine models into the
 * document. ReadSettings creates a Settings struct holding the defaults and lets a SettingsReader
 * fill it while the XML is parsed. Only then does it write the result to the .docx record and the
 * document properties. The reader is a single state for the whole tree: it finds its place by
 * counting depth, and it remembers which note properties it is inside. Values that cannot be used
 * mostly leave the default standing, and the final range checks for the tab width and the
 * compatibility mode are made in ReadSettings, not while parsing.
 */
#include "openxml/docx/import/SettingsBuilders.h"

#include "engines/wordprocessing/model/SC_DocProperties.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "foundation/xml/ParsingState.h"
#include "foundation/xml/XmlPartReader.h"
#include "openxml/docx/DocxRecords.h"
#include "openxml/docx/KeptXml.h"
#include "openxml/docx/import/SectionBuilders.h"

#include <string>

namespace ORX { namespace ZavOFilter {

using OfficeOpenXML::XmlName;

namespace {

// What the settings part gives the engine; every other setting is left to
// the part itself.
struct Settings
{
    // The first w:defaultTabStop's w:val (0: none).
    int64_t defaultTab = 0;
    // The compatibility mode (w:compatSetting named compatibilityMode; 0: none).
    int64_t mode = 0;
    // Whether tracked insertions and deletions are shown marked: not when
    // w:revisionView says w:insDel off.
    bool showsRevisions = true;
    // Whether even pages have headers and footers of their own
    // (w:evenAndOddHeaders).
    bool evenAndOdd = false;
    // Whether the pages show the document's background
    // (w:displayBackgroundShape).
    bool displaysBackground = false;
    // Whether a paragraph's space after and the next one's space before are
    // added (w:compat's w:doNotUseHTMLParagraphAutoSpacing), not the larger
    // of the two taken.
    bool addsParagraphSpacing = false;
    // Whether the mark of a paragraph that a page break ends goes to the
    // next page as an empty line (w:compat's w:splitPgBreakAndParaMark), not
    // kept on the break's line.
    bool splitsPageBreakAndMark = false;
    // The document's numbering of footnotes and endnotes
    // (w:footnotePr, w:endnotePr: w:numFmt, w:numStart, w:numRestart).
    SCEngine::SC_DocProperties::NoteNumbering notes[2] = {{0, 1, false}, {2, 1, false}};
    // The settings kept for a save as .doc (w:trackRevisions,
    // w:mirrorMargins, w:gutterAtTop, w:autoHyphenation, w:zoom, w:view,
    // an enforced w:documentProtection).
    SCEngine::SC_DocProperties::Settings kept;
};

// An on/off attribute's value: off for "0", "false" and "off".
bool IsOff(const ORX::zvstring& value)
{
    // The match is exact and case-sensitive, so any other text, "1" or "true" as well as "False",
    // counts as on.
    const std::string text(value.begin(), value.end());
    return text == "0" || text == "false" || text == "off";
}

// Streams through the settings part for the values of Settings.
class SettingsReader : public OfficeOpenXML::ParsingState
{
public:
    // Keeps a reference to the caller's struct, which must therefore outlive the parse.
    explicit SettingsReader(Settings& settings) : ParsingState(nullptr, nullptr), m_settings(settings) {}
    void Initialize(const XmlName&, const OfficeOpenXML::AttributeList&) override {}
    void StartElement(const XmlName& name, const OfficeOpenXML::AttributeList& attributes) override
    {
        // The names are turned into codes once, on the first call; after that each element is
        // matched by comparing integers.
        static const unsigned int defaultTabStop = LocalNameCode("defaultTabStop"), val = LocalNameCode("val"),
                                  compatSetting = LocalNameCode("compatSetting"),
                                  attributeName = LocalNameCode("name"),
                                  revisionView = LocalNameCode("revisionView"), insDel = LocalNameCode("insDel"),
                                  evenAndOddHeaders = LocalNameCode("evenAndOddHeaders"),
                                  displayBackground = LocalNameCode("displayBackgroundShape"),
                                  htmlSpacing = LocalNameCode("doNotUseHTMLParagraphAutoSpacing"),
                                  splitBreak = LocalNameCode("splitPgBreakAndParaMark"),
                                  footnotePr = LocalNameCode("footnotePr"), endnotePr = LocalNameCode("endnotePr");
        // Counted before the namespace test because EndElement counts down for elements of any
        // namespace; skipping foreign elements here would put the depth out of step.
        ++m_depth;
        if (!IsWml(name))
            return;
        // The note properties are recognised only as direct children of the root (depth 2). Their
        // own children arrive as later calls, so m_notes carries the context over to them.
        if (m_depth == 2 && (name.GetLocalName() == footnotePr || name.GetLocalName() == endnotePr))
        {
            m_notes = name.GetLocalName() == footnotePr ? 1 : 2;
            return;
        }
        // A direct child of the open note properties goes to noteNumbering and nowhere else,
        // whether or not its name is known there. m_notes is 1 or 2, so subtracting 1 gives the
        // index: 0 for footnotes, 1 for endnotes.
        if (m_notes && m_depth == 3)
        {
            noteNumbering(m_settings.notes[m_notes - 1], name.GetLocalName(), attributes);
            return;
        }
        if (name.GetLocalName() == compatSetting)
        {
            // Once a mode has been read, later entries are ignored.
            if (m_modeFound)
                return;
            // Both attributes are collected before either is judged, since XML gives attributes no
            // fixed order. Name "compatibilityMode" with value "15" sets mode to 15.
            const ORX::zvstring* setting = nullptr;
            const ORX::zvstring* value = nullptr;
            for (const OfficeOpenXML::Attribute& a : attributes)
                if (IsWml(a.first) && a.first.GetLocalName() == attributeName)
                    setting = &a.second;
                else if (IsWml(a.first) && a.first.GetLocalName() == val)
                    value = &a.second;
            // The flag takes the result of the number parse, so an entry whose value is not a
            // number does not stop a later one from being used.
            if (setting && value && TextIs(*setting, "compatibilityMode"))
                m_modeFound = DecimalValue(*value, m_settings.mode);
            return;
        }
        if (name.GetLocalName() == revisionView)
        {
            // Without a w:insDel attribute the element changes nothing, and revisions stay shown.
            for (const OfficeOpenXML::Attribute& a : attributes)
                if (a.first.GetLocalName() == insDel && IsWml(a.first))
                    m_settings.showsRevisions = !IsOff(a.second);
            return;
        }
        if (name.GetLocalName() == htmlSpacing)
        {
            // The element's presence alone means on; a w:val, if there is one, then decides. With
            // no attribute the result is true, with w:val="0" it is false.
            m_settings.addsParagraphSpacing = true;
            for (const OfficeOpenXML::Attribute& a : attributes)
                if (a.first.GetLocalName() == val && IsWml(a.first))
                    m_settings.addsParagraphSpacing = !IsOff(a.second);
            return;
        }
        if (name.GetLocalName() == splitBreak)
        {
            m_settings.splitsPageBreakAndMark = true;
            for (const OfficeOpenXML::Attribute& a : attributes)
                if (a.first.GetLocalName() == val && IsWml(a.first))
                    m_settings.splitsPageBreakAndMark = !IsOff(a.second);
            return;
        }
        // Limited to direct children of the root, so an element of the same name nested deeper
        // cannot overwrite a kept setting.
        if (m_depth == 2 && keptSetting(name.GetLocalName(), attributes))
            return;
        if (name.GetLocalName() == evenAndOddHeaders || (m_depth == 2 && name.GetLocalName() == displayBackground))
        {
            // Binds to whichever of the two flags the element names, so both share the on/off
            // logic below. The even-and-odd setting is accepted at any depth, the background one
            // only directly under the root.
            bool& on = name.GetLocalName() == evenAndOddHeaders ? m_settings.evenAndOdd : m_settings.displaysBackground;
            on = true;
            for (const OfficeOpenXML::Attribute& a : attributes)
                if (a.first.GetLocalName() == val && IsWml(a.first))
                    on = !IsOff(a.second);
            return;
        }
        if (m_found || name.GetLocalName() != defaultTabStop)
            return;
        // Set before the value is looked at: the first tab stop element is the one that counts,
        // even if it has no usable w:val.
        m_found = true;
        for (const OfficeOpenXML::Attribute& a : attributes)
            if (a.first.GetLocalName() == val && IsWml(a.first))
            {
                DecimalValue(a.second, m_settings.defaultTab);
                return;
            }
    }
    void EndElement(const XmlName&) override
    {
        // The depth is unsigned, so counting down from 0 would wrap to a huge number.
        if (m_depth == 0)
            return;
        // Tested before the count goes down, while m_depth is still that of the closing element.
        // Closing a child at depth 3 leaves m_notes alone, so its siblings are still read as note
        // properties.
        if (m_depth == 2)
            m_notes = 0;
        --m_depth;
    }
    void CharacterData(const ORX::zvstring&) override {}

private:
    // An on/off element's value: on unless its w:val says off.
    static bool onOff(const OfficeOpenXML::AttributeList& attributes)
    {
        static const unsigned int val = LocalNameCode("val");
        for (const OfficeOpenXML::Attribute& a : attributes)
            if (IsWml(a.first) && a.first.GetLocalName() == val)
                return !IsOff(a.second);
        return true;
    }
    // Answers a pointer into the list itself, usable only while the list lives, or null when there
    // is no such attribute.
    static const ORX::zvstring* attribute(const OfficeOpenXML::AttributeList& attributes, unsigned int local)
    {
        for (const OfficeOpenXML::Attribute& a : attributes)
            if (IsWml(a.first) && a.first.GetLocalName() == local)
                return &a.second;
        return nullptr;
    }
    // A child of w:settings that Settings::kept holds; false for another.
    bool keptSetting(unsigned int local, const OfficeOpenXML::AttributeList& attributes)
    {
        using Kept = SCEngine::SC_DocProperties::Settings;
        static const unsigned int trackRevisions = LocalNameCode("trackRevisions"),
                                  mirrorMargins = LocalNameCode("mirrorMargins"),
                                  gutterAtTop = LocalNameCode("gutterAtTop"),
                                  autoHyphenation = LocalNameCode("autoHyphenation"), zoom = LocalNameCode("zoom"),
                                  percent = LocalNameCode("percent"), view = LocalNameCode("view"),
                                  val = LocalNameCode("val"), protection = LocalNameCode("documentProtection"),
                                  edit = LocalNameCode("edit"), enforcement = LocalNameCode("enforcement");
        Kept& kept = m_settings.kept;
        // Each of these is overwritten when its element comes again, so the last one in the part
        // wins.
        if (local == trackRevisions)
            kept.tracksRevisions = onOff(attributes);
        else if (local == mirrorMargins)
            kept.mirrorMargins = onOff(attributes);
        else if (local == gutterAtTop)
            kept.gutterAtTop = onOff(attributes);
        else if (local == autoHyphenation)
            kept.autoHyphenation = onOff(attributes);
        else if (local == zoom)
        {
            int64_t number = 0;
            // The bounds are checked before the value is narrowed to 16 bits. A percent of 120 is
            // stored; 9 or 501 leaves the zoom as it was.
            if (const ORX::zvstring* value = attribute(attributes, percent))
                if (DecimalValue(*value, number) && number >= 10 && number <= 500)
                    kept.zoom = static_cast<uint16_t>(number);
        }
        else if (local == view)
        {
            static const struct
            {
                const char* name;
                uint8_t code;
            } views[] = {{"print", Kept::kPrintView}, {"outline", Kept::kOutlineView},
                         {"normal", Kept::kNormalView}, {"web", Kept::kWebView}};
            // A view name that is not in the table leaves the kept view unchanged.
            if (const ORX::zvstring* value = attribute(attributes, val))
                for (const auto& v : views)
                    if (TextIs(*value, v.name))
                        kept.view = v.code;
        }
        else if (local == protection)
        {
            // Only an enforced protection restricts editing.
            static const struct
            {
                const char* name;
                uint8_t code;
            } kinds[] = {{"trackedChanges", 0}, {"comments", 1}, {"forms", 2}, {"readOnly", 3}};
            const ORX::zvstring* kind = attribute(attributes, edit);
            const ORX::zvstring* enforced = attribute(attributes, enforcement);
            // Reset first, so that a missing attribute, enforcement turned off or an unknown kind
            // ends as no protection, even after an earlier element had set one.
            kept.protection = Kept::kNoProtection;
            if (kind && enforced && !IsOff(*enforced))
                for (const auto& k : kinds)
                    if (TextIs(*kind, k.name))
                        kept.protection = k.code;
        }
        else
            return false;
        // Reached for each recognised name, even when its value was unusable, so the caller looks
        // no further.
        return true;
    }

    // A child of w:footnotePr or w:endnotePr.
    static void noteNumbering(SCEngine::SC_DocProperties::NoteNumbering& notes, unsigned int local,
                              const OfficeOpenXML::AttributeList& attributes)
    {
        static const unsigned int val = LocalNameCode("val"), numFmt = LocalNameCode("numFmt"),
                                  numStart = LocalNameCode("numStart"), numRestart = LocalNameCode("numRestart"),
                                  pos = LocalNameCode("pos");
        const ORX::zvstring* value = nullptr;
        for (const OfficeOpenXML::Attribute& a : attributes)
            if (IsWml(a.first) && a.first.GetLocalName() == val)
                value = &a.second;
        // Children without a w:val carry nothing that is read here.
        if (!value)
            return;
        int64_t number = 0;
        if (local == numFmt)
        {
            // The table ends at the entry with a null name. A format it does not list leaves the
            // default number in place.
            for (const PageNumberFormat* f = kPageNumberFormats; f->name; ++f)
                if (TextIs(*value, f->name))
                {
                    notes.format = f->number;
                    break;
                }
        }
        else if (local == numStart)
        {
            // A first number of 0 or 70000 is outside 1 to 65535 and is dropped, leaving the start
            // as it was, 1 unless set before.
            if (DecimalValue(*value, number) && number >= 1 && number <= 0xFFFF)
                notes.start = static_cast<uint32_t>(number);
        }
        else if (local == numRestart)
        {
            // Both flags are written each time, so at most one is true, and a value naming neither
            // clears both.
            notes.restartsEachSection = TextIs(*value, "eachSect");
            notes.restartsEachPage = TextIs(*value, "eachPage");
        }
        else if (local == pos)
        {
            // In Word's codes (a .doc takes a footnote's place at the page's
            // bottom or beneath the text, an endnote's at an end alone).
            static const struct
            {
                const char* name;
                int32_t code;
            } kPlaces[] = {{"pageBottom", 1}, {"beneathText", 2}, {"sectEnd", 0}, {"docEnd", 3}};
            // Footnotes and endnotes share this one table: "beneathText" gives 2 and "sectEnd"
            // gives 0. An unlisted name leaves the position untouched.
            for (const auto& p : kPlaces)
                if (TextIs(*value, p.name))
                    notes.position = p.code;
        }
    }

    Settings& m_settings;
    // The depth of the element being read (1 the root) and the note
    // properties being read: 1 footnotes, 2 endnotes, 0 none.
    unsigned m_depth = 0;
    int m_notes = 0;
    // True once the first default tab stop has been met, usable or not.
    bool m_found = false;
    // True only once a compatibility mode has been parsed as a number.
    bool m_modeFound = false;
};

} // namespace

void ReadSettings(ORX::minizip::ZipInputStream* stream, SCEngine::Scribent_DOM& document)
{
    Settings settings;
    OfficeOpenXML::ReadXmlPart(stream, new SettingsReader(settings));
    // Done before the properties are fetched, so the mode is recorded even for a document that has
    // none. Modes from 1 to 999 are stored as they are; anything else becomes 0, the same as no
    // mode.
    if (DocxDocumentRecord* record = DocxRecordOf(document))
        record->compatibilityMode =
            settings.mode > 0 && settings.mode < 1000 ? static_cast<int>(settings.mode) : 0;
    ORX::Smart_ptr<SCEngine::SC_DocProperties> properties = document.GetDocumentProperties();
    if (!properties)
        return;
    // The range check has to come before the cast: 65536 narrowed to 16 bits would turn into a
    // width of 0.
    if (settings.defaultTab > 0 && settings.defaultTab <= 0xFFFF)
        properties->setDefaultTabWidth(static_cast<uint16_t>(settings.defaultTab));
    // Unlike the tab width, the values from here on are written unconditionally, so a setting
    // absent from the part puts the Settings default over what the properties held.
    properties->setShowsRevisions(settings.showsRevisions);
    properties->setFacingPages(settings.evenAndOdd ? 1 : 0);
    properties->setShowsPageBackground(settings.displaysBackground);
    properties->setAddsParagraphSpacing(settings.addsParagraphSpacing);
    // The sense is reversed between the two sides: the file says that the mark moves to the next
    // page, the property that it stays. Without the setting, marks stay.
    properties->setMarksStayOnPageBreakLines(!settings.splitsPageBreakAndMark);
    // The flag picks the kind of note, false for footnotes and true for endnotes, matching the
    // order of the notes array.
    properties->setNoteNumbering(false, settings.notes[0]);
    properties->setNoteNumbering(true, settings.notes[1]);
    // Replaces the whole group at once, including members no element of the part has set.
    properties->settings() = settings.kept;
}

} } // namespace ORX::ZavOFilter
