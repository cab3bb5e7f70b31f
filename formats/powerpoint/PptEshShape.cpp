#include "formats/powerpoint/PptEshShape.h"

void PptEshShape::copy(const PptEshShape& source)
{
    EshShape::copy(static_cast<const EshContentBase&>(source));
    // Copying onto itself would append its own headers without end.
    if (&source == this)
        return;
    const uint32_t count = source.getClientCount();
    for (uint32_t i = 0; i < count; ++i)
        addChild(source.getClientHeader(i));
}
