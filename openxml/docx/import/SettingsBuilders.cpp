#include "openxml/docx/import/SettingsBuilders.h"

#include "engines/wordprocessing/model/SC_DocProperties.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "foundation/xml/ParsingState.h"
#include "foundation/xml/XmlPartReader.h"
#include "openxml/docx/DocxRecords.h"
#include "openxml/docx/KeptXml.h"

namespace ORX { namespace ZavOFilter {

using OfficeOpenXML::XmlName;

namespace {

// Streams through the settings part for the first w:defaultTabStop and
// the compatibility mode (w:compatSetting named compatibilityMode) and
// keeps their w:val; every other setting is left to the part itself.
class SettingsReader : public OfficeOpenXML::ParsingState
{
public:
    SettingsReader(int64_t& defaultTab, int64_t& mode)
        : ParsingState(nullptr, nullptr), m_defaultTab(defaultTab), m_mode(mode) {}
    void Initialize(const XmlName&, const OfficeOpenXML::AttributeList&) override {}
    void StartElement(const XmlName& name, const OfficeOpenXML::AttributeList& attributes) override
    {
        static const unsigned int defaultTabStop = LocalNameCode("defaultTabStop"), val = LocalNameCode("val"),
                                  compatSetting = LocalNameCode("compatSetting"),
                                  attributeName = LocalNameCode("name");
        if (name.GetLocalName() == compatSetting && IsWml(name) && !m_modeFound)
        {
            const ORX::zvstring* setting = nullptr;
            const ORX::zvstring* value = nullptr;
            for (const OfficeOpenXML::Attribute& a : attributes)
                if (IsWml(a.first) && a.first.GetLocalName() == attributeName)
                    setting = &a.second;
                else if (IsWml(a.first) && a.first.GetLocalName() == val)
                    value = &a.second;
            if (setting && value && TextIs(*setting, "compatibilityMode"))
                m_modeFound = DecimalValue(*value, m_mode);
            return;
        }
        if (m_found || name.GetLocalName() != defaultTabStop || !IsWml(name))
            return;
        m_found = true;
        for (const OfficeOpenXML::Attribute& a : attributes)
            if (a.first.GetLocalName() == val && IsWml(a.first))
            {
                DecimalValue(a.second, m_defaultTab);
                return;
            }
    }
    void EndElement(const XmlName&) override {}
    void CharacterData(const ORX::zvstring&) override {}

private:
    int64_t& m_defaultTab;
    int64_t& m_mode;
    bool m_found = false;
    bool m_modeFound = false;
};

} // namespace

void ReadSettings(ORX::minizip::ZipInputStream* stream, SCEngine::Scribent_DOM& document)
{
    int64_t defaultTab = 0, mode = 0;
    OfficeOpenXML::ReadXmlPart(stream, new SettingsReader(defaultTab, mode));
    if (DocxDocumentRecord* record = DocxRecordOf(document))
        record->compatibilityMode = mode > 0 && mode < 1000 ? static_cast<int>(mode) : 0;
    ORX::Smart_ptr<SCEngine::SC_DocProperties> properties = document.GetDocumentProperties();
    if (properties && defaultTab > 0 && defaultTab <= 0xFFFF)
        properties->setDefaultTabWidth(static_cast<uint16_t>(defaultTab));
}

} } // namespace ORX::ZavOFilter
