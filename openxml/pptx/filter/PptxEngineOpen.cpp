// The .pptx road into the presentation engine, for the host, the tests and
// the fuzz target.
#include "engines/presentation/ppt/PptOpen.h"
#include "openxml/pptx/filter/PptxOpen.h"
#include "openxml/pptx/filter/PzmXFilter.h"

namespace ORX {
namespace PZX_Filter {

void PptxOpenFile(FILE* file, MfGdiIDeviceDriver& driver, PptFilter::PptOpenListing& out)
{
    std::unique_ptr<PzmXFilter> filter(PzmXFilter::NewPptxL());
    PptFilter::PptOpenFile(file, *filter, driver, out);
}

} // namespace PZX_Filter
} // namespace ORX
