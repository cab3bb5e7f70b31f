#pragma once
#include <cstdint>

#include "foundation/engine/Smart_ptr.h"
#include "foundation/engine/zvstring.h"

class WrdTableCellDescriptor;

namespace ORX {
namespace SCEngine {

// One cell of a table row: wraps the row set's Word cell descriptor, with the
// cell's position in its row and the .docx conditional-formatting string.
// Shared through ORX::Smart_ptr; deletes the Word descriptor only when it owns it.
class SC_TableCellDescriptor : public ORX::RefCount
{
public:
    SC_TableCellDescriptor(WrdTableCellDescriptor* descriptor, uint8_t cellIndex, bool owns);
    ~SC_TableCellDescriptor();
    SC_TableCellDescriptor(const SC_TableCellDescriptor&) = delete;
    SC_TableCellDescriptor& operator=(const SC_TableCellDescriptor&) = delete;

    // An owning wrapper over a copy of the Word descriptor, with the same
    // cell index and cnfStyle.
    SC_TableCellDescriptor* Clone() const;

    WrdTableCellDescriptor* getVeltrixObject() const { return m_descriptor; }
    uint8_t GetCellIndexInRow() const { return m_cellIndex; }
    bool OwnsDescriptor() const { return m_owns; }
    const ORX::zvstring& GetCnfStyle() const { return m_cnfStyle; }
    void SetCnfStyle(const ORX::zvstring& cnfStyle) { m_cnfStyle = cnfStyle; }

private:
    WrdTableCellDescriptor* m_descriptor;
    uint8_t m_cellIndex;
    bool m_owns;
    ORX::zvstring m_cnfStyle;
};

} // namespace SCEngine
} // namespace ORX
