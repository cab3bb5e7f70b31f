#pragma once

namespace ORX {
template <class Visitor>
class Command;
}

namespace ORX {
namespace PZEngine {

class CommandVisitor;
class RotationProperty;
class CenterProperty;
class SizeProperty;
template <class Property>
class PropertySetCommand;
class ReorderChildCommand;
class ReorderSlideCommand;
class SetStyledTextCommand;
class SetTextCommand;
class UiCommandDecorator;

// Tells the kinds of editing commands apart (a command's accept calls the
// overload of its own kind). The generic visit does nothing; every other
// overload passes the command on to the generic one unless a derived visitor
// overrides it. Visitors live on the stack and are never deleted through
// this interface.
class CommandVisitor
{
public:
    virtual void visit(const Command<CommandVisitor>& command);
    virtual void visit(const PropertySetCommand<RotationProperty>& command);
    virtual void visit(const PropertySetCommand<CenterProperty>& command);
    virtual void visit(const PropertySetCommand<SizeProperty>& command);
    virtual void visit(const ReorderChildCommand& command);
    virtual void visit(const ReorderSlideCommand& command);
    virtual void visit(const SetStyledTextCommand& command);
    virtual void visit(const SetTextCommand& command);
    virtual void visit(const UiCommandDecorator& command);

protected:
    ~CommandVisitor() = default;
};

} // namespace PZEngine
} // namespace ORX
