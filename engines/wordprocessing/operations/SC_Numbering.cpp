#include "engines/wordprocessing/operations/SC_Numbering.h"

namespace ORX {
namespace SCEngine {

// The numbers themselves arrive with list editing; until then the list item
// data the filters set stays as it is.
void SC_Numbering::CreateListItemData(Scribent_DOM&, Story_t) {}

} // namespace SCEngine
} // namespace ORX
