#pragma once
#include <cstddef>
#include <cstdint>
#include <list>

#include "foundation/engine/Smart_ptr.h"
#include "foundation/xml/XmlNode.h"

class WrdSectionProperties;

namespace ORX {
namespace SCEngine {

// The read-only view of a section's Word property set that pagination and
// the headers and footers need, with the section's unparsed .docx XML kept
// for writing back. Equality is identity of the Word set: the section table
// keeps one entry per attachment.
class SC_SectionProperties : public ORX::RefCount
{
public:
    // A new Word set with the defaults of a new section, owned.
    SC_SectionProperties();
    SC_SectionProperties(WrdSectionProperties* properties, bool owns,
                         const std::list<ORX::OfficeOpenXML::XmlNode>& xmlNodes = {});
    ~SC_SectionProperties();
    SC_SectionProperties(const SC_SectionProperties&) = delete;
    SC_SectionProperties& operator=(const SC_SectionProperties&) = delete;

    // A new wrapper owning a copy of the Word set and of the XML nodes.
    SC_SectionProperties* Clone() const;
    bool operator==(const SC_SectionProperties& other) const { return m_properties == other.m_properties; }
    bool operator!=(const SC_SectionProperties& other) const { return !(*this == other); }
    // Agrees with operator==: the identity of the Word set.
    size_t KeyHash() const { return static_cast<size_t>(reinterpret_cast<uintptr_t>(m_properties) >> 4); }
    WrdSectionProperties* getVeltrixObject() { return m_properties; }
    const WrdSectionProperties* getVeltrixObject() const { return m_properties; }
    const std::list<ORX::OfficeOpenXML::XmlNode>& XmlNodes() const { return m_xmlNodes; }

    int32_t getPageWidth() const;
    int32_t getPageHeight() const;
    int32_t getLeftMargin() const;
    int32_t getRightMargin() const;
    int32_t getTopMargin() const;
    int32_t getBottomMargin() const;
    int32_t getGutterWidth() const;
    int32_t getTopPositionOfHeader() const;
    int32_t getBottomPositionOfFooter() const;
    bool getPageNumberRestart() const;
    int32_t getPageNumberStart() const;
    // 0 Arabic, 1 and 2 Roman, 3 and 4 letters; 100 for any other stored format.
    int32_t getNumberFormat() const;
    // 2 landscape, else 1 portrait.
    int32_t getPageOrientation() const;
    bool getTitlePage() const;
    // 1 new column, 2 new page, 3 even page, 4 odd page; 0 continuous.
    int32_t getBreak() const;
    int32_t getLinePitch() const;
    int32_t getCharacterGridUnit() const;
    int32_t getGridDescriptor() const;
    int16_t getNumberOfColumnsMinusOne() const;
    bool getEvenlySpaced() const;
    int32_t getDistanceBetweenColumns() const;
    bool doRevisionsExist() const;

private:
    WrdSectionProperties* m_properties;
    bool m_owns;
    std::list<ORX::OfficeOpenXML::XmlNode> m_xmlNodes;
};

} // namespace SCEngine
} // namespace ORX
