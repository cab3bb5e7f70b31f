#include "formats/excel/XlBinaryCopyingReader.h"

#include "formats/storage/SsrwOOStream.h"

namespace ORX {
namespace XlsFilter {

XlBinaryCopyingReader::~XlBinaryCopyingReader() {}

bool XlBinaryCopyingReader::moveTo(int32_t position)
{
    SsrwOOStream* stream = getWorkbookStream();
    if (position < 0 || !stream)
        return false;
    stream->seek(position, STG_START);
    return true;
}

bool XlBinaryCopyingReader::seekToGraphics()
{
    return moveTo(getCurrentSheet() < 0 ? getSlot(kDrawingGroup) : getDrawingPosition());
}

void XlBinaryCopyingReader::graphicsConsumed()
{
    if (getCurrentSheet() >= 0)
        setDrawingPosition(-1);
}

bool XlBinaryCopyingReader::seekToBackground()
{
    return getCurrentSheet() >= 0 && moveTo(getSlot(kBackground));
}

} // namespace XlsFilter
} // namespace ORX
