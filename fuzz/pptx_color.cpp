// Fuzz target: one DrawingML colour element read through the .pptx colour
// builders and converted, as `zelvane pptx-color` does.
#include "openxml/pptx/filter/PptxColorReader.h"

#include "foundation/base/CsException.h"

#include <cstdint>
#include <new>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try
    {
        ORX::PZX_Filter::PptxColorText(reinterpret_cast<const char*>(data), size);
    }
    catch (const CsException&)
    {
    }
    return 0;
}
