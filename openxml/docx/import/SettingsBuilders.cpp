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
};

// An on/off attribute's value: off for "0", "false" and "off".
bool IsOff(const ORX::zvstring& value)
{
    const std::string text(value.begin(), value.end());
    return text == "0" || text == "false" || text == "off";
}

// Streams through the settings part for the values of Settings.
class SettingsReader : public OfficeOpenXML::ParsingState
{
public:
    explicit SettingsReader(Settings& settings) : ParsingState(nullptr, nullptr), m_settings(settings) {}
    void Initialize(const XmlName&, const OfficeOpenXML::AttributeList&) override {}
    void StartElement(const XmlName& name, const OfficeOpenXML::AttributeList& attributes) override
    {
        static const unsigned int defaultTabStop = LocalNameCode("defaultTabStop"), val = LocalNameCode("val"),
                                  compatSetting = LocalNameCode("compatSetting"),
                                  attributeName = LocalNameCode("name"),
                                  revisionView = LocalNameCode("revisionView"), insDel = LocalNameCode("insDel"),
                                  evenAndOddHeaders = LocalNameCode("evenAndOddHeaders"),
                                  htmlSpacing = LocalNameCode("doNotUseHTMLParagraphAutoSpacing"),
                                  splitBreak = LocalNameCode("splitPgBreakAndParaMark"),
                                  footnotePr = LocalNameCode("footnotePr"), endnotePr = LocalNameCode("endnotePr");
        ++m_depth;
        if (!IsWml(name))
            return;
        if (m_depth == 2 && (name.GetLocalName() == footnotePr || name.GetLocalName() == endnotePr))
        {
            m_notes = name.GetLocalName() == footnotePr ? 1 : 2;
            return;
        }
        if (m_notes && m_depth == 3)
        {
            noteNumbering(m_settings.notes[m_notes - 1], name.GetLocalName(), attributes);
            return;
        }
        if (name.GetLocalName() == compatSetting)
        {
            if (m_modeFound)
                return;
            const ORX::zvstring* setting = nullptr;
            const ORX::zvstring* value = nullptr;
            for (const OfficeOpenXML::Attribute& a : attributes)
                if (IsWml(a.first) && a.first.GetLocalName() == attributeName)
                    setting = &a.second;
                else if (IsWml(a.first) && a.first.GetLocalName() == val)
                    value = &a.second;
            if (setting && value && TextIs(*setting, "compatibilityMode"))
                m_modeFound = DecimalValue(*value, m_settings.mode);
            return;
        }
        if (name.GetLocalName() == revisionView)
        {
            for (const OfficeOpenXML::Attribute& a : attributes)
                if (a.first.GetLocalName() == insDel && IsWml(a.first))
                    m_settings.showsRevisions = !IsOff(a.second);
            return;
        }
        if (name.GetLocalName() == htmlSpacing)
        {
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
        if (name.GetLocalName() == evenAndOddHeaders)
        {
            m_settings.evenAndOdd = true;
            for (const OfficeOpenXML::Attribute& a : attributes)
                if (a.first.GetLocalName() == val && IsWml(a.first))
                    m_settings.evenAndOdd = !IsOff(a.second);
            return;
        }
        if (m_found || name.GetLocalName() != defaultTabStop)
            return;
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
        if (m_depth == 0)
            return;
        if (m_depth == 2)
            m_notes = 0;
        --m_depth;
    }
    void CharacterData(const ORX::zvstring&) override {}

private:
    // A child of w:footnotePr or w:endnotePr.
    static void noteNumbering(SCEngine::SC_DocProperties::NoteNumbering& notes, unsigned int local,
                              const OfficeOpenXML::AttributeList& attributes)
    {
        static const unsigned int val = LocalNameCode("val"), numFmt = LocalNameCode("numFmt"),
                                  numStart = LocalNameCode("numStart"), numRestart = LocalNameCode("numRestart");
        const ORX::zvstring* value = nullptr;
        for (const OfficeOpenXML::Attribute& a : attributes)
            if (IsWml(a.first) && a.first.GetLocalName() == val)
                value = &a.second;
        if (!value)
            return;
        int64_t number = 0;
        if (local == numFmt)
        {
            for (const PageNumberFormat* f = kPageNumberFormats; f->name; ++f)
                if (TextIs(*value, f->name))
                {
                    notes.format = f->number;
                    break;
                }
        }
        else if (local == numStart)
        {
            if (DecimalValue(*value, number) && number >= 1 && number <= 0xFFFF)
                notes.start = static_cast<uint32_t>(number);
        }
        else if (local == numRestart)
            notes.restartsEachSection = TextIs(*value, "eachSect");
    }

    Settings& m_settings;
    // The depth of the element being read (1 the root) and the note
    // properties being read: 1 footnotes, 2 endnotes, 0 none.
    unsigned m_depth = 0;
    int m_notes = 0;
    bool m_found = false;
    bool m_modeFound = false;
};

} // namespace

void ReadSettings(ORX::minizip::ZipInputStream* stream, SCEngine::Scribent_DOM& document)
{
    Settings settings;
    OfficeOpenXML::ReadXmlPart(stream, new SettingsReader(settings));
    if (DocxDocumentRecord* record = DocxRecordOf(document))
        record->compatibilityMode =
            settings.mode > 0 && settings.mode < 1000 ? static_cast<int>(settings.mode) : 0;
    ORX::Smart_ptr<SCEngine::SC_DocProperties> properties = document.GetDocumentProperties();
    if (!properties)
        return;
    if (settings.defaultTab > 0 && settings.defaultTab <= 0xFFFF)
        properties->setDefaultTabWidth(static_cast<uint16_t>(settings.defaultTab));
    properties->setShowsRevisions(settings.showsRevisions);
    properties->setFacingPages(settings.evenAndOdd ? 1 : 0);
    properties->setAddsParagraphSpacing(settings.addsParagraphSpacing);
    properties->setMarksStayOnPageBreakLines(!settings.splitsPageBreakAndMark);
    properties->setNoteNumbering(false, settings.notes[0]);
    properties->setNoteNumbering(true, settings.notes[1]);
}

} } // namespace ORX::ZavOFilter
