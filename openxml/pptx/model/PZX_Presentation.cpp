#include "openxml/pptx/model/PZX_Presentation.h"

#include "engines/presentation/model/PZ_UtilsBuf.h"
#include "openxml/pptx/model/PZX_Theme.h"

namespace ORX {
namespace PZX_Engine {

PZX_Presentation::PZX_Presentation() : theme(new PZX_Theme) {}

// Slides point up to layouts and notes masters that the lists keep alive:
// they go first.
PZX_Presentation::~PZX_Presentation()
{
    slides.GetContainer().clear();
    slideMasters.GetContainer().clear();
    notesMasters.GetContainer().clear();
}

} // namespace PZX_Engine
} // namespace ORX
