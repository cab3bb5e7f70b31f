#pragma once
#include "engines/presentation/model/CommandVisitor.h"
#include "engines/presentation/model/UndoManager.h"

namespace ORX {
namespace PZEngine {

// Moves a child of a container from one index to another.
class ReorderChildCommand : public Command<CommandVisitor>
{
public:
    void accept(CommandVisitor& visitor) const override { visitor.visit(*this); }
};

} // namespace PZEngine
} // namespace ORX
