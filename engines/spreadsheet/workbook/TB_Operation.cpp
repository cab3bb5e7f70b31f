/*
 * Owns a list of operations and runs them in order into one compound command.
 */
#include "engines/spreadsheet/workbook/TB_Operation.h"

#include "foundation/base/ChAutoPtr.h"

namespace ORX {
namespace TB_Engine {

TB_CompoundOperation::~TB_CompoundOperation()
{
    for (TB_Operation* operation : m_operations)
        delete operation;
}

void TB_CompoundOperation::AppendOperation(TB_Operation* operation)
{
    ChAutoPtr<TB_Operation> holder(operation);
    if (!operation)
        return;
    // The vector may throw while growing, so the holder gives up the operation only once it is
    // stored.
    m_operations.push_back(operation);
    holder.releaseValue();
}

void TB_CompoundOperation::Execute(CWorkbook& workbook, TB_CompoundCommand& commands)
{
    for (TB_Operation* operation : m_operations)
        operation->Execute(workbook, commands);
}

} // namespace TB_Engine
} // namespace ORX
