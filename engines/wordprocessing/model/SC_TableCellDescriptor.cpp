#include "engines/wordprocessing/model/SC_TableCellDescriptor.h"

#include "formats/word/WrdTableCellDescriptor.h"

namespace ORX {
namespace SCEngine {

SC_TableCellDescriptor::SC_TableCellDescriptor(WrdTableCellDescriptor* descriptor, uint8_t cellIndex, bool owns)
    : m_descriptor(descriptor), m_cellIndex(cellIndex), m_owns(owns)
{
}

SC_TableCellDescriptor::~SC_TableCellDescriptor()
{
    if (m_owns)
        delete m_descriptor;
}

SC_TableCellDescriptor* SC_TableCellDescriptor::Clone() const
{
    SC_TableCellDescriptor* copy =
        new SC_TableCellDescriptor(m_descriptor ? m_descriptor->clone() : nullptr, m_cellIndex, true);
    copy->m_cnfStyle = m_cnfStyle;
    return copy;
}

} // namespace SCEngine
} // namespace ORX
