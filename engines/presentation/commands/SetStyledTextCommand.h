#pragma once
#include "engines/presentation/model/CommandVisitor.h"
#include "engines/presentation/model/UndoManager.h"

namespace ORX {
namespace PZEngine {

// Gives a shape a new rich text.
class SetStyledTextCommand : public Command<CommandVisitor>
{
public:
    void accept(CommandVisitor& visitor) const override { visitor.visit(*this); }
};

} // namespace PZEngine
} // namespace ORX
