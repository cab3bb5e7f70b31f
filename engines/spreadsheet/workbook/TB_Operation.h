#pragma once
// An edit of the workbook: it applies its changes at once as commands and
// appends each command that changed something to the compound command it is
// given, so that the edit can be undone.
#include <vector>

namespace ORX {
namespace TB_Engine {

class CWorkbook;
class TB_CompoundCommand;

class TB_Operation
{
public:
    virtual ~TB_Operation() {}
    virtual void Execute(CWorkbook& workbook, TB_CompoundCommand& commands) = 0;
};

// Several operations run as one edit, in the order they were appended.
class TB_CompoundOperation : public TB_Operation
{
public:
    TB_CompoundOperation() {}
    TB_CompoundOperation(const TB_CompoundOperation&) = delete;
    TB_CompoundOperation& operator=(const TB_CompoundOperation&) = delete;
    ~TB_CompoundOperation() override;

    // Takes ownership from the call on (deleted when appending fails).
    void AppendOperation(TB_Operation* operation);
    void Execute(CWorkbook& workbook, TB_CompoundCommand& commands) override;

private:
    std::vector<TB_Operation*> m_operations;
};

} // namespace TB_Engine
} // namespace ORX
