/*
 * Plays a stored edit's commands on the workbook first and only then asks the context for its
 * event, so the event is made after the workbook has changed.
 */
#include "engines/spreadsheet/workbook/TB_Transaction.h"

namespace ORX {
namespace TB_Engine {

TB_Transaction::~TB_Transaction()
{
    // The commands are reset last, after the snapshots and the context.
    m_before.release();
    m_after.release();
    m_context.release();
    m_commands.Reset();
}

TB_DocEventPtr TB_Transaction::Apply(CWorkbook& workbook)
{
    m_commands.Apply(workbook);
    return m_context ? m_context->ApplyContext() : TB_DocEventPtr();
}

TB_DocEventPtr TB_Transaction::Undo(CWorkbook& workbook)
{
    m_commands.Undo(workbook);
    return m_context ? m_context->UndoContext() : TB_DocEventPtr();
}

TB_DocEventPtr TB_Transaction::Redo(CWorkbook& workbook)
{
    m_commands.Redo(workbook);
    return m_context ? m_context->RedoContext() : TB_DocEventPtr();
}

} // namespace TB_Engine
} // namespace ORX
