/*
 * Streams a theme part once and copies three things from it into the document's record: the font
 * faces, the twelve scheme colours and up to three line widths. ReadThemeFonts hands the part to a
 * parsing state that counts element depth and offers DrawingML elements first to the colour
 * reader, then to the line width reader, and last to the font scheme logic. A section is entered
 * by storing the depth at which it opened, 0 meaning outside, and EndElement leaves it at that
 * same depth. A done flag for each section then makes later sections of the same name count for
 * nothing.
 */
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

// The two namespaces are those of the transitional and the strict form of the standard. Their
// codes are looked up once, on the first call, and compared as numbers from then on.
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
        // Counted before the namespace test, because EndElement counts down for foreign elements
        // too. The root gets depth 1, which leaves 0 free to mean that no section is open.
        ++m_depth;
        if (!IsDrawingMl(name))
            return;
        const unsigned int local = name.GetLocalName();
        // m_done is tested last: it says that the font scheme has ended, and the line styles that
        // follow it in a theme must still reach readLineWidth.
        if (readColour(local, attributes) || readLineWidth(local, attributes) || m_done)
            return;
        if (!m_schemeDepth)
        {
            if (local == fontScheme)
                m_schemeDepth = m_depth;
            return;
        }
        // With a:fontScheme at depth 3, the major and minor fonts are at 4 and their faces at 5.
        // Another child at this level clears m_font, so that its own children are ignored.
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
        // An element without a typeface leaves the record's face as it was.
        for (const OfficeOpenXML::Attribute& a : attributes)
            if (a.first.GetLocalName() == typeface)
                *face = a.second;
    }
    // m_depth is still the depth of the element being closed while the sections are compared with
    // it, so the count goes down last.
    void EndElement(const XmlName&) override
    {
        if (m_linesDepth && m_depth == m_linesDepth)
            m_linesDepth = 0, m_linesDone = true;
        if (m_colourDepth && m_depth == m_colourDepth)
            m_colourDepth = 0, m_coloursDone = true;
        if (m_colourDepth && m_depth == m_colourDepth + 1)
            m_colour = -1;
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
    // The first a:clrScheme's colours: each named child's a:srgbClr val or
    // a:sysClr lastClr. True where the element is the scheme's.
    bool readColour(unsigned int local, const AttributeList& attributes)
    {
        // A name's position here is its index in themeColours, so the order must stay as the
        // record has it.
        static const char* const kNames[12] = {"dk1",     "lt1",     "dk2",     "lt2",   "accent1", "accent2",
                                               "accent3", "accent4", "accent5", "accent6", "hlink", "folHlink"};
        static const unsigned int clrScheme = LocalNameCode("clrScheme"), srgbClr = LocalNameCode("srgbClr"),
                                  sysClr = LocalNameCode("sysClr"), val = LocalNameCode("val"),
                                  lastClr = LocalNameCode("lastClr");
        if (!m_colourDepth)
        {
            if (local != clrScheme || m_coloursDone)
                return false;
            m_colourDepth = m_depth;
            return true;
        }
        if (m_depth == m_colourDepth + 1)
        {
            m_colour = -1;
            for (int i = 0; i < 12; ++i)
                if (local == LocalNameCode(kNames[i]))
                    m_colour = i;
            return true;
        }
        // A system colour's val is a name, not a number, so its lastClr is read instead. Where
        // HexValue fails, the colour keeps its earlier value.
        if (m_depth == m_colourDepth + 2 && m_colour >= 0 && (local == srgbClr || local == sysClr))
            for (const OfficeOpenXML::Attribute& a : attributes)
            {
                uint32_t rgb = 0;
                if (a.first.GetLocalName() == (local == srgbClr ? val : lastClr) && HexValue(a.second, 6, rgb))
                    m_record.themeColours[m_colour] = static_cast<int32_t>(rgb);
            }
        // Deeper elements, such as a colour's modifiers, also count as the scheme's and are kept
        // from the other readers.
        return true;
    }

    // The widths of the first a:lnStyleLst's a:ln children, in order.
    bool readLineWidth(unsigned int local, const AttributeList& attributes)
    {
        static const unsigned int lnStyleLst = LocalNameCode("lnStyleLst"), ln = LocalNameCode("ln"),
                                  w = LocalNameCode("w");
        if (!m_linesDepth)
        {
            if (local != lnStyleLst || m_linesDone)
                return false;
            m_linesDepth = m_depth;
            return true;
        }
        if (m_depth == m_linesDepth + 1 && local == ln && m_lines < 3)
        {
            for (const OfficeOpenXML::Attribute& a : attributes)
                if (a.first.GetLocalName() == w && a.first.GetNamespace() == 0)
                {
                    int32_t width = 0;
                    // Nine digits at most keep the sum within 32 bits. An empty text, a sign or a
                    // unit is refused, and the slot stays as it was.
                    bool digits = !a.second.empty() && a.second.size() <= 9;
                    for (unsigned short u : a.second)
                        if (u < '0' || u > '9')
                            digits = false;
                        else
                            width = width * 10 + (u - '0');
                    if (digits && width <= 1584000)
                        m_record.themeLineWidths[m_lines] = width;
                }
            // Counted even when the width was missing or refused, so that the third a:ln still
            // lands in slot 2 after a second one without a width.
            ++m_lines;
        }
        return true;
    }

    DocxDocumentRecord& m_record;
    uint32_t m_linesDepth = 0, m_lines = 0;
    bool m_linesDone = false;
    uint32_t m_colourDepth = 0;
    int m_colour = -1;
    bool m_coloursDone = false;
    uint32_t m_depth = 0, m_schemeDepth = 0;
    bool m_done = false;
    // Points into the record while inside a:majorFont or a:minorFont, null otherwise.
    DocxThemeFont* m_font = nullptr;
};

} // namespace

void ReadThemeFonts(ORX::minizip::ZipInputStream* stream, SCEngine::Scribent_DOM& document)
{
    // Held here so that the early return for a document without a record deletes the stream;
    // release gives it up for the reader to take.
    std::unique_ptr<ORX::minizip::ZipInputStream> owned(stream);
    DocxDocumentRecord* record = DocxRecordOf(document);
    if (!record)
        return;
    OfficeOpenXML::ReadXmlPart(owned.release(), new ThemeFontReader(*record));
}

} } // namespace ORX::ZavOFilter
