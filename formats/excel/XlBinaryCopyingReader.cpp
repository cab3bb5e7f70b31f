#include "formats/excel/XlBinaryCopyingReader.h"

#include "foundation/base/CsException.h"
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

XlRecordSurvey& XlBinaryCopyingReader::survey()
{
    const long sheet = getCurrentSheet() < 0 ? -1 : getCurrentSheet();
    if (sheet != m_surveyed)
    {
        XlParserVisitor* parser = getParser();
        if (!parser)
            throw CsException(1003);
        // A chart sheet is copied whole: nothing to place.
        if (sheet >= 0 && getSheetType(sheet) == 2)
            m_survey.clear();
        else
            m_survey.build(*parser, sheet < 0 ? 0 : getSheetPosition(sheet), sheet < 0,
                           sheet < 0 ? nullptr : &cellTableRuns());
        m_surveyed = sheet;
    }
    return m_survey;
}

} // namespace XlsFilter
} // namespace ORX
