#include "openxml/docx/import/SettingsBuilders.h"

#include "engines/wordprocessing/model/SC_DocProperties.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "foundation/xml/ParsingState.h"
#include "foundation/xml/XmlPartReader.h"
#include "openxml/docx/KeptXml.h"

namespace ORX { namespace ZavOFilter {

using OfficeOpenXML::XmlName;

namespace {

// Streams through the settings part for the first w:defaultTabStop and
// keeps its w:val; every other setting is left to the part itself.
class SettingsReader : public OfficeOpenXML::ParsingState
{
public:
    explicit SettingsReader(int64_t& defaultTab) : ParsingState(nullptr, nullptr), m_defaultTab(defaultTab) {}
    void Initialize(const XmlName&, const OfficeOpenXML::AttributeList&) override {}
    void StartElement(const XmlName& name, const OfficeOpenXML::AttributeList& attributes) override
    {
        static const unsigned int defaultTabStop = LocalNameCode("defaultTabStop"), val = LocalNameCode("val");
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
    bool m_found = false;
};

} // namespace

void ReadSettings(ORX::minizip::ZipInputStream* stream, SCEngine::Scribent_DOM& document)
{
    int64_t defaultTab = 0;
    OfficeOpenXML::ReadXmlPart(stream, new SettingsReader(defaultTab));
    ORX::Smart_ptr<SCEngine::SC_DocProperties> properties = document.GetDocumentProperties();
    if (properties && defaultTab > 0 && defaultTab <= 0xFFFF)
        properties->setDefaultTabWidth(static_cast<uint16_t>(defaultTab));
}

} } // namespace ORX::ZavOFilter
