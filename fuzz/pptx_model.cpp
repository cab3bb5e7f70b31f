// Fuzz target: a .pptx package read into the open-XML presentation model, as
// `zelvane pptx-model` does.
#include "openxml/pptx/filter/PptxOpen.h"
#include "openxml/pptx/model/PZX_Presentation.h"

#include "foundation/base/CsException.h"

#include <cstdint>
#include <cstdio>
#include <new>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    FILE* f = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!f)
        return 0;
    try
    {
        ORX::PZX_Engine::PZX_Presentation presentation;
        std::vector<std::string> warnings;
        ORX::PZX_Filter::ReadPptxPackage(f, presentation, warnings);
    }
    catch (const CsException&)
    {
    }
    std::fclose(f);
    return 0;
}
