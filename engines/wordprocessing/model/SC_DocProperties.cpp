/*
 * Sets up and destroys the document-wide properties, both constructors starting from 720-twip tabs
 * and no facing pages.
 */
#include "engines/wordprocessing/model/SC_DocProperties.h"

#include "formats/common/OcDocumentProperties.h"

namespace ORX {
namespace SCEngine {

SC_DocProperties::SC_DocProperties() : m_properties(new OcDocumentProperties()), m_defaultTabWidth(720), m_facingPages(false)
{
}

SC_DocProperties::SC_DocProperties(OcDocumentProperties* properties)
    : m_properties(properties), m_defaultTabWidth(720), m_facingPages(false)
{
}

// Defined here because deleting through the unique_ptr needs the complete OcDocumentProperties,
// which the header only declares.
SC_DocProperties::~SC_DocProperties() {}

} // namespace SCEngine
} // namespace ORX
