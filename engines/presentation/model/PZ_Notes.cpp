/*
 * Frees the persist record, whose full type the delete needs, with the page.
 */
#include "engines/presentation/model/PZ_Notes.h"

#include "formats/powerpoint/PptSlideAtoms.h"

namespace ORX {
namespace PZEngine {

PZ_Notes::~PZ_Notes()
{
    delete m_persistAtom;
    m_persistAtom = nullptr;
}

} // namespace PZEngine
} // namespace ORX
