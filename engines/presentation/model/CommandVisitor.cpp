#include "engines/presentation/model/CommandVisitor.h"

#include "engines/presentation/commands/PropertySetCommand.h"
#include "engines/presentation/commands/SetStyledTextCommand.h"
#include "engines/presentation/commands/StructureCommands.h"
#include "engines/presentation/model/UiCommandDecorator.h"

namespace ORX {
namespace PZEngine {

namespace {
const Command<CommandVisitor>& asCommand(const Command<CommandVisitor>& command)
{
    return command;
}
} // namespace

void CommandVisitor::visit(const Command<CommandVisitor>&) {}

void CommandVisitor::visit(const PropertySetCommand<RotationProperty>& command)
{
    visit(asCommand(command));
}

void CommandVisitor::visit(const PropertySetCommand<CenterProperty>& command)
{
    visit(asCommand(command));
}

void CommandVisitor::visit(const PropertySetCommand<SizeProperty>& command)
{
    visit(asCommand(command));
}

void CommandVisitor::visit(const ReorderChildCommand& command)
{
    visit(asCommand(command));
}

// No slide-reorder or plain set-text command class exists: these two kinds
// are named so that the visitor's overloads are complete, and nothing can
// reach them until such a class is added (its overload then forwards like
// the others).
void CommandVisitor::visit(const ReorderSlideCommand&) {}

void CommandVisitor::visit(const SetStyledTextCommand& command)
{
    visit(asCommand(command));
}

void CommandVisitor::visit(const SetTextCommand&) {}

void CommandVisitor::visit(const UiCommandDecorator& command)
{
    visit(asCommand(command));
}

} // namespace PZEngine
} // namespace ORX
