#include "formats/metafile/driver/iPhonePen.h"

#include "formats/metafile/MfGdiDeviceContext.h"

void iPhonePen::SelectInto(MfGdiDeviceContext& dc) const
{
    dc.SetPen(*this);
}
