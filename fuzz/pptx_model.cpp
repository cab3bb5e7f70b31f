// Fuzz target: a .pptx package read into the open-XML presentation model, as
// `zelvane pptx-model` does; then every registered table style resolved over
// a 3 x 3 table with all flags set against the first master, as `zelvane
// pptx-table-style` does.
#include "openxml/pptx/filter/PptxOpen.h"
#include "openxml/pptx/filter/PptxTableStyleBuilders.h"
#include "openxml/pptx/filter/PptxTableStyleText.h"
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
        ORX::PZX_Filter::PptxPackageParts parts;
        ORX::PZX_Filter::ReadPptxPackage(f, presentation, warnings, &parts);
        if (presentation.slideMasters.GetCount() > 0)
        {
            ORX::PZX_Filter::PptxTableFlags flags;
            flags.firstRow = flags.lastRow = flags.firstCol = flags.lastCol = flags.bandRow = flags.bandCol = true;
            for (const auto& style : parts.tableStyleRegistry->Styles())
                ORX::PZX_Filter::PptxTableStyleResolution(presentation, *parts.tableStyleRegistry, style.first, 3, 3,
                                                          flags, 0);
        }
    }
    catch (const CsException&)
    {
    }
    std::fclose(f);
    return 0;
}
