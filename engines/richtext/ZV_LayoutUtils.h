#pragma once
// The layout queries and the tree functions of the layout utilities.
#include "engines/richtext/ZV_LayoutUtilsTree.h"

namespace ORX {
namespace RTEngine {

// The character position just past a segment.
inline int endOf(const ZV_RichTextLayoutSegment& segment)
{
    return segment.GetAbsBegCharPos() + segment.length();
}

} // namespace RTEngine
} // namespace ORX
