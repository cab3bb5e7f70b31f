/*
 * Wraps a Word section properties object, owned or borrowed, and answers layout questions from it.
 * Most getters pass the stored value through unchanged, while those for enumerated settings
 * replace values outside their known range with a fallback, so callers can switch on a closed set.
 * The XML nodes given at construction are only held here and handed on to clones.
 */
#include "engines/wordprocessing/model/SC_SectionProperties.h"

#include "formats/word/WrdObjectFactory.h"
#include "formats/word/WrdSectionProperties.h"
#include "foundation/base/CsException.h"

namespace ORX {
namespace SCEngine {

SC_SectionProperties::SC_SectionProperties() : m_properties(nullptr), m_owns(true)
{
    WrdObjectFactory factory;
    WrdObject* made = factory.createObject(eWrdSectionProperties);
    if (!made)
        throw CsException(1004);
    m_properties = static_cast<WrdSectionProperties*>(made);
}

// With owns false the caller keeps the object and must let it outlive this wrapper. The getters
// and Clone dereference properties without a test, so it must not be null.
SC_SectionProperties::SC_SectionProperties(WrdSectionProperties* properties, bool owns,
                                           const std::list<ORX::OfficeOpenXML::XmlNode>& xmlNodes)
    : m_properties(properties), m_owns(owns), m_xmlNodes(xmlNodes)
{
}

SC_SectionProperties::~SC_SectionProperties()
{
    if (m_owns)
        delete m_properties;
}

SC_SectionProperties* SC_SectionProperties::Clone() const
{
    // The clone owns its copy even when this wrapper only borrows, so it stays valid after the
    // borrowed object is gone.
    return new SC_SectionProperties(m_properties->clone(), true, m_xmlNodes);
}

int32_t SC_SectionProperties::getPageWidth() const
{
    return m_properties->getPageWidth();
}

int32_t SC_SectionProperties::getPageHeight() const
{
    return m_properties->getPageHeight();
}

int32_t SC_SectionProperties::getLeftMargin() const
{
    return m_properties->getLeftMargin();
}

int32_t SC_SectionProperties::getRightMargin() const
{
    return m_properties->getRightMargin();
}

int32_t SC_SectionProperties::getTopMargin() const
{
    return m_properties->getTopMargin();
}

int32_t SC_SectionProperties::getBottomMargin() const
{
    return m_properties->getBottomMargin();
}

int32_t SC_SectionProperties::getGutterWidth() const
{
    return m_properties->getGutterWidth();
}

int32_t SC_SectionProperties::getTopPositionOfHeader() const
{
    return m_properties->getTopPositionOfHeader();
}

int32_t SC_SectionProperties::getBottomPositionOfFooter() const
{
    return m_properties->getBottomPositionOfFooter();
}

bool SC_SectionProperties::getPageNumberRestart() const
{
    // Only exactly 1 counts as true, unlike getTitlePage and getEvenlySpaced, which accept any
    // nonzero value: a stored 2 is false here and true there.
    return m_properties->getPageNumberRestart() == 1;
}

int32_t SC_SectionProperties::getPageNumberStart() const
{
    return m_properties->getPageNumberStart();
}

int32_t SC_SectionProperties::getNumberFormat() const
{
    const int32_t format = m_properties->getNumberFormat();
    // Formats 0 to 4 pass through; anything else, negative values included, becomes 100, so 3
    // stays 3 and 7 gives 100.
    return format >= 0 && format <= 4 ? format : 100;
}

int32_t SC_SectionProperties::getPageOrientation() const
{
    // The result is 1 or 2 and nothing else: a stored 0 or unknown value reads as 1.
    return m_properties->getPageOrientation() == 2 ? 2 : 1;
}

bool SC_SectionProperties::getTitlePage() const
{
    return m_properties->getTitlePage() != 0;
}

int32_t SC_SectionProperties::getBreak() const
{
    const int32_t kind = static_cast<int32_t>(m_properties->getBreak());
    // Kinds 1 to 4 are kept, and 0 stands for both a stored 0 and any unknown kind.
    return kind >= 1 && kind <= 4 ? kind : 0;
}

int32_t SC_SectionProperties::getLinePitch() const
{
    return m_properties->getLinePitch();
}

int32_t SC_SectionProperties::getCharacterGridUnit() const
{
    return m_properties->getCharacterGridUnit();
}

int32_t SC_SectionProperties::getGridDescriptor() const
{
    const int32_t kind = static_cast<int32_t>(m_properties->getGridDescriptor());
    // Same folding as getBreak, but with 3 as the highest kind: a stored 4 gives 0.
    return kind >= 1 && kind <= 3 ? kind : 0;
}

int16_t SC_SectionProperties::getNumberOfColumnsMinusOne() const
{
    return m_properties->getNumberOfColumnsMinusOne();
}

bool SC_SectionProperties::getEvenlySpaced() const
{
    return m_properties->getEvenlySpaced() != 0;
}

int32_t SC_SectionProperties::getDistanceBetweenColumns() const
{
    return m_properties->getDistanceBetweenColumns();
}

bool SC_SectionProperties::doRevisionsExist() const
{
    return m_properties->doRevisionsExist();
}

} // namespace SCEngine
} // namespace ORX
