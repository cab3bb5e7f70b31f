#pragma once

#include "engines/presentation/objects/ObjectVisitor.h"

namespace ORX {
namespace PZEngine {

// The object as class T, or null: a visitor whose only visit is that of T.
// Through the default forwarding an AutoShape query also answers the four
// kinds of auto shape; the others answer exactly their class. Instances:
// AutoShape (both forms), Table (const), Cell, Comment (const).
template <class T>
T* queryForType(PZ_Object& object);
template <class T>
const T* queryForType(const PZ_Object& object);

AutoShape* queryForAutoShapeType(PZ_Object& object);
const AutoShape* queryForAutoShapeType(const PZ_Object& object);
const Table* queryForTableType(const PZ_Object& object);
Cell* queryForCellType(PZ_Object& object);
const Comment* queryForCommentType(const PZ_Object& object);

} // namespace PZEngine
} // namespace ORX
