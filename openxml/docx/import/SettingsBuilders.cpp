#include "openxml/docx/import/SettingsBuilders.h"

#include "engines/wordprocessing/model/SC_DocProperties.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "foundation/xml/ParsingState.h"
#include "foundation/xml/XmlPartReader.h"
#include "openxml/docx/DocxRecords.h"
#include "openxml/docx/KeptXml.h"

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
                                  evenAndOddHeaders = LocalNameCode("evenAndOddHeaders");
        if (!IsWml(name))
            return;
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
    void EndElement(const XmlName&) override {}
    void CharacterData(const ORX::zvstring&) override {}

private:
    Settings& m_settings;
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
}

} } // namespace ORX::ZavOFilter
