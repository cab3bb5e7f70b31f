#include "engines/wordprocessing/operations/SC_RangeDeleter.h"

#include "engines/wordprocessing/model/SC_CursorRange.h"
#include "engines/wordprocessing/operations/SC_RangeDeleterCore.h"
#include "engines/wordprocessing/operations/SC_RowsDelUpdater.h"
#include "engines/wordprocessing/operations/SC_TableUtils.h"

namespace ORX {
namespace SC_Operations {

using namespace SCEngine;

void SC_RangeDeleter::operator()(Scribent_DOM& document, Story_t story, const SC_CursorRange& range) const
{
    // Nothing removed, no row cut.
    if (range.IsEmpty())
        return;
    const uint16_t level = SC_TableUtils::RangeCommonNestingLevel(document, story, range);
    SC_TextDeleter()(document, story, range);
    const uint32_t p = range.Lower();
    // Rows of a table deeper than both ends' common cell were cut when the
    // text on either side of p lies deeper than that level.
    if (p != 0 && SC_TableUtils::GetTableNestingLevel(document, story, p - 1) <= level &&
        SC_TableUtils::GetTableNestingLevel(document, story, p) <= level)
        return;
    SC_DeleteRows_TablePropsUpdater()(document, story, p, static_cast<uint16_t>(level + 1));
}

} // namespace SC_Operations
} // namespace ORX
