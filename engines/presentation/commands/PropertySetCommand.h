#pragma once
#include "engines/presentation/model/CommandVisitor.h"
#include "engines/presentation/model/UndoManager.h"

namespace ORX {
namespace PZEngine {

// Sets one property of an object; the property descriptor P says which.
// Rotation, centre and size commands reach their own visitor overloads; the
// other kinds have none and take the generic visit.
template <class Property>
class PropertySetCommand : public Command<CommandVisitor>
{
public:
    void accept(CommandVisitor& visitor) const override { visitor.visit(*this); }
};

} // namespace PZEngine
} // namespace ORX
