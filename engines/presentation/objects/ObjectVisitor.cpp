/*
 * Passes a visited object up its class hierarchy until a visit that the concrete visitor overrides
 * takes it. Each step is a virtual call, so a Picture goes to the AutoShape visit and, if that is
 * not overridden either, on to PZ_Object.
 */
#include "engines/presentation/objects/ObjectVisitor.h"

#include "engines/presentation/objects/AutoShape.h"
#include "engines/presentation/objects/Cell.h"
#include "engines/presentation/objects/Comment.h"
#include "engines/presentation/objects/ContainingObject.h"
#include "engines/presentation/objects/FileProxy.h"
#include "engines/presentation/objects/GenericObject.h"
#include "engines/presentation/objects/VoiceNote.h"

namespace ORX {
namespace PZEngine {

// Each default hands the object to the visit of its parent class.
#define PZ_FORWARD(Class, Parent)                                                                                     \
    void ObjectVisitor::visit(Class& object) { visit(static_cast<Parent&>(object)); }                                 \
    void ConstObjectVisitor::visit(const Class& object) { visit(static_cast<const Parent&>(object)); }

// The chains end here, so a visitor overriding just this one receives the objects of all the
// classes below.
void ObjectVisitor::visit(PZ_Object&) {}
void ConstObjectVisitor::visit(const PZ_Object&) {}

// The cast picks the parent's overload, so Parent must be a base of Class with a visit of its own.
PZ_FORWARD(GenericObject, PZ_Object)
PZ_FORWARD(AutoShape, PZ_Object)
PZ_FORWARD(ClosedAutoShape, AutoShape)
PZ_FORWARD(OpenAutoShape, AutoShape)
PZ_FORWARD(Picture, AutoShape)
PZ_FORWARD(Textbox, AutoShape)
PZ_FORWARD(ContainingObject, PZ_Object)
PZ_FORWARD(Group, ContainingObject)
PZ_FORWARD(Table, ContainingObject)
PZ_FORWARD(Cell, PZ_Object)
PZ_FORWARD(Comment, PZ_Object)
PZ_FORWARD(VoiceNote, PZ_Object)
PZ_FORWARD(FileProxy, PZ_Object)

#undef PZ_FORWARD

} // namespace PZEngine
} // namespace ORX
