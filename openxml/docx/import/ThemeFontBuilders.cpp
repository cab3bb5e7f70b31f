#include "openxml/docx/import/ThemeFontBuilders.h"

#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "foundation/xml/ParsingState.h"
#include "foundation/xml/XmlPartReader.h"
#include "foundation/zip/ZipReader.h"
#include "openxml/docx/DocxRecords.h"
#include "openxml/docx/KeptXml.h"

#include <memory>

namespace ORX { namespace ZavOFilter {

using OfficeOpenXML::AttributeList;
using OfficeOpenXML::XmlName;

namespace {

bool IsDrawingMl(const XmlName& name)
{
    static const unsigned int transitional = LocalNameCode("http://schemas.openxmlformats.org/drawingml/2006/main"),
                              strict = LocalNameCode("http://purl.oclc.org/ooxml/drawingml/main");
    return name.GetNamespace() == transitional || name.GetNamespace() == strict;
}

// Streams through the part, looking only inside its first font scheme:
// a:fontScheme > a:majorFont | a:minorFont > a:latin | a:ea | a:cs, each
// with its typeface.
class ThemeFontReader : public OfficeOpenXML::ParsingState
{
public:
    explicit ThemeFontReader(DocxDocumentRecord& record) : ParsingState(nullptr, nullptr), m_record(record) {}
    void Initialize(const XmlName&, const AttributeList&) override {}
    void StartElement(const XmlName& name, const AttributeList& attributes) override
    {
        static const unsigned int fontScheme = LocalNameCode("fontScheme"), majorFont = LocalNameCode("majorFont"),
                                  minorFont = LocalNameCode("minorFont"), latin = LocalNameCode("latin"),
                                  ea = LocalNameCode("ea"), cs = LocalNameCode("cs"),
                                  typeface = LocalNameCode("typeface");
        ++m_depth;
        if (m_done || !IsDrawingMl(name))
            return;
        const unsigned int local = name.GetLocalName();
        if (!m_schemeDepth)
        {
            if (local == fontScheme)
                m_schemeDepth = m_depth;
            return;
        }
        if (m_depth == m_schemeDepth + 1)
        {
            m_font = local == majorFont ? &m_record.majorFont : local == minorFont ? &m_record.minorFont : nullptr;
            return;
        }
        if (m_depth != m_schemeDepth + 2 || !m_font)
            return;
        ORX::zvstring* face = local == latin ? &m_font->latin
                              : local == ea  ? &m_font->eastAsia
                              : local == cs  ? &m_font->complex
                                             : nullptr;
        if (!face)
            return;
        for (const OfficeOpenXML::Attribute& a : attributes)
            if (a.first.GetLocalName() == typeface)
                *face = a.second;
    }
    void EndElement(const XmlName&) override
    {
        if (m_schemeDepth && m_depth == m_schemeDepth)
        {
            m_done = true;
            m_schemeDepth = 0;
        }
        if (m_schemeDepth && m_depth == m_schemeDepth + 1)
            m_font = nullptr;
        if (m_depth)
            --m_depth;
    }
    void CharacterData(const ORX::zvstring&) override {}

private:
    DocxDocumentRecord& m_record;
    uint32_t m_depth = 0, m_schemeDepth = 0;
    bool m_done = false;
    DocxThemeFont* m_font = nullptr;
};

} // namespace

void ReadThemeFonts(ORX::minizip::ZipInputStream* stream, SCEngine::Scribent_DOM& document)
{
    std::unique_ptr<ORX::minizip::ZipInputStream> owned(stream);
    DocxDocumentRecord* record = DocxRecordOf(document);
    if (!record)
        return;
    OfficeOpenXML::ReadXmlPart(owned.release(), new ThemeFontReader(*record));
}

} } // namespace ORX::ZavOFilter
