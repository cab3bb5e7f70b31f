#pragma once
// One stored edit: the commands the operation applied, the edit's context
// (which makes the events to publish) and two optional snapshots of the
// screen taken before and after the edit.
#include "engines/spreadsheet/workbook/TB_Command.h"
#include "engines/spreadsheet/workbook/TB_EditContext.h"
#include "foundation/base/ChAutoPointable.h"

namespace ORX {
namespace TB_Engine {

// A snapshot of the screen state (active cell and selection); implemented by
// the application.
class TB_UiMemento : public ORX::RefCount
{
public:
    virtual ~TB_UiMemento() {}
    // Puts the screen back into the captured state.
    virtual void Restore() = 0;
};

typedef ORX::Smart_ptr<TB_UiMemento> TB_UiMementoPtr;

class TB_UiMementoFactory : public ORX::RefCount
{
public:
    virtual ~TB_UiMementoFactory() {}
    virtual TB_UiMementoPtr TakeSnapshot() = 0;
};

typedef ORX::Smart_ptr<TB_UiMementoFactory> TB_UiMementoFactoryPtr;

class TB_Transaction : public ChAutoPointable
{
public:
    TB_Transaction() {}
    TB_Transaction(const TB_Transaction&) = delete;
    TB_Transaction& operator=(const TB_Transaction&) = delete;
    ~TB_Transaction() override;

    TB_CompoundCommand& CommandList() { return m_commands; }
    const TB_CompoundCommand& CommandList() const { return m_commands; }

    // Each plays the commands in its direction and returns the context's
    // event for it; null without a context.
    TB_DocEventPtr Apply(CWorkbook& workbook);
    TB_DocEventPtr Undo(CWorkbook& workbook);
    TB_DocEventPtr Redo(CWorkbook& workbook);

    // The operation applied nothing.
    bool IsNoOp() const { return m_commands.IsEmpty(); }

    void SetContext(const TB_EditContextPtr& context) { m_context = context; }
    const TB_EditContextPtr& Context() const { return m_context; }
    void SetBefore(const TB_UiMementoPtr& memento) { m_before = memento; }
    void SetAfter(const TB_UiMementoPtr& memento) { m_after = memento; }
    const TB_UiMementoPtr& Before() const { return m_before; }
    const TB_UiMementoPtr& After() const { return m_after; }

private:
    TB_CompoundCommand m_commands;
    TB_EditContextPtr m_context;
    TB_UiMementoPtr m_before;
    TB_UiMementoPtr m_after;
};

} // namespace TB_Engine
} // namespace ORX
