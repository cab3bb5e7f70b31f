/*
 * Keeps a picture run's key and drawing XML in unique pointers, so replacing either one, or
 * destroying the run, deletes what was held before.
 */
#include "engines/wordprocessing/model/SC_PictureProperties.h"

#include "engines/wordprocessing/model/SC_PictureAccessorKey.h"
#include "foundation/xml/XmlNode.h"

namespace ORX {
namespace SCEngine {

SC_PictureProperties::SC_PictureProperties(SC_PictureAccessorKey* key) : m_key(key), m_xmlId(0)
{
}

SC_PictureProperties::SC_PictureProperties(uint32_t anchor, uint32_t numChars, SC_PictureAccessorKey* key)
    : SC_BaseRun(anchor, numChars), m_key(key), m_xmlId(0)
{
}

SC_PictureProperties::~SC_PictureProperties()
{
}

void SC_PictureProperties::setKey(SC_PictureAccessorKey* key)
{
    // Resetting a unique_ptr to the pointer it already holds would delete the object and keep its
    // address, so giving the same key again does nothing.
    if (key != m_key.get())
        m_key.reset(key);
}

void SC_PictureProperties::setXmlNode(ORX::OfficeOpenXML::XmlNode* node)
{
    if (node != m_xmlNode.get())
        m_xmlNode.reset(node);
}

} // namespace SCEngine
} // namespace ORX
