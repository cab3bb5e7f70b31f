#pragma once
#include <cstdint>

namespace ORX {
namespace SCEngine {

class Scribent_DOM;
typedef int32_t Story_t;

// List numbering of a story's paragraphs.
class SC_Numbering
{
public:
    // Recomputes the list item data of every paragraph of the story from the
    // list each paragraph is in and its level.
    static void CreateListItemData(Scribent_DOM& document, Story_t story);
};

} // namespace SCEngine
} // namespace ORX
