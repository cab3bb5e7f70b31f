#pragma once
#include <cstdint>

#include "foundation/engine/Smart_ptr.h"

namespace ORX {
namespace SCEngine {

class SC_BaseRun;
class SC_BaseRunList;
class Scribent_DOM;

// Each adds one command to the document's open transaction.

// Lengthens the run by n; a run that is not expandable is left alone.
void expandRunOffsets(Scribent_DOM& document, const ORX::Smart_ptr<SC_BaseRun>& run, SC_BaseRunList& list,
                      uint32_t n);
// Lengthens the run by n whether or not it is expandable: for text put
// strictly inside it, which the run goes on holding.
void growRunOffsets(Scribent_DOM& document, const ORX::Smart_ptr<SC_BaseRun>& run, SC_BaseRunList& list, uint32_t n);
// Moves the run's anchor by delta.
void moveRunOffsets(Scribent_DOM& document, const ORX::Smart_ptr<SC_BaseRun>& run, SC_BaseRunList& list,
                    int32_t delta);
// Shortens the run by n.
void contractRunOffsets(Scribent_DOM& document, const ORX::Smart_ptr<SC_BaseRun>& run, SC_BaseRunList& list,
                        uint32_t n);
// Removes the run from the list; a picture run's data is read first (from
// the document's picture access) so that undo can bring the picture back.
void deleteRun(Scribent_DOM& document, SC_BaseRunList& list, const ORX::Smart_ptr<SC_BaseRun>& run, bool isPicture);

} // namespace SCEngine
} // namespace ORX
