// Fuzz target: one DrawingML colour element read through the .pptx colour
// builders and converted, as `zelvane pptx-color` does, and resolved on a
// master page whose theme holds an sRGB colour in every slot, as
// `zelvane pptx-color --theme` does.
#include "openxml/pptx/filter/PptxColorReader.h"
#include "openxml/pptx/model/PZX_ColorMap.h"
#include "openxml/pptx/model/PZX_ColorSpec.h"
#include "openxml/pptx/model/PZX_Slide.h"
#include "openxml/pptx/model/PZX_Theme.h"

#include "foundation/base/CsException.h"

#include <cstdint>
#include <new>

namespace {

const ORX::PZX_Engine::PZX_SlideMaster& PptxColorPage()
{
    static ORX::PZX_Engine::PZX_SlideMaster* master = [] {
        using namespace ORX::PZX_Engine;
        PZX_SlideMaster* m = new PZX_SlideMaster;
        m->colorMap.reset(new PZX_ColorMap);
        for (int slot = 0; slot < PZX_ColorScheme::Count; ++slot)
        {
            PZX_RgbColorHex* color = new PZX_RgbColorHex;
            color->val = 0x102030u * unsigned(slot + 1);
            m->theme->clrScheme->colors[slot].reset(color);
        }
        return m;
    }();
    return *master;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try
    {
        ORX::PZX_Filter::PptxColorText(reinterpret_cast<const char*>(data), size);
        ORX::PZX_Filter::PptxColorTextOnPage(reinterpret_cast<const char*>(data), size, PptxColorPage());
    }
    catch (const CsException&)
    {
    }
    return 0;
}
