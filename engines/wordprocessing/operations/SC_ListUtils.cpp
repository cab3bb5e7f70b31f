/*
 * Finds the list that a bullets toggle should use, and creates one when asked. The search
 * recognises a bulleted list by the shape of its definition, not by a stored mark, and then turns
 * the definition into the index that paragraphs refer to. A list created here has to match that
 * same shape, or the next search will not find it.
 */
#include "engines/wordprocessing/operations/SC_ListUtils.h"

#include "engines/wordprocessing/model/SC_FontTable.h"
#include "engines/wordprocessing/model/SC_ListData.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/undo/SC_ListCommands.h"
#include "formats/word/WrdCharacterProperties.h"
#include "formats/word/WrdListFormat.h"
#include "foundation/base/CsString.h"

namespace ORX {
namespace SCEngine {

namespace {

const uint8_t kListLevels = 9;
// fHybrid, bit 0x10 of the definition's flag byte, kept shifted down by one.
const uint8_t kListHybridFlag = 0x10 >> 1;
const int32_t kListBulletFormat = 23;

CsString symbolName()
{
    CsString name;
    name.append("Symbol");
    return name;
}

// A negative symbol means that no font index is known, and the font comparison is then skipped.
bool isBulletedList(const WrdListFormat& list, int32_t symbol)
{
    // The check for level 0 has to come before the dereference below.
    if (list.levelCount != kListLevels || (list.listFlags & kListHybridFlag) == 0 || !list.hasLevel(0))
        return false;
    const WrdListLevelFormat& level = *list.getListLevel(0);
    if (level.numberFormat != kListBulletFormat || level.startAt != 1 || level.getNumberTextLength() != 1 ||
        !level.getNumberText())
        return false;
    const unsigned short bullet = level.getNumberText()[0];
    // 0xF0B7 is the same bullet in the private-use range where symbol fonts place their characters
    // (0xF000 + 0xB7).
    if (bullet != 0x00B7 && bullet != 0xF0B7)
        return false;
    const WrdCharacterProperties& characters = level.getCharacterProperties();
    if (symbol >= 0 && (characters.getFontIndexForASCIIText() != symbol ||
                        characters.getFontIndexForOtherText() != symbol))
        return false;
    return characters.getListCharacterPictureBullet() == 0;
}

} // namespace

uint16_t SC_ListUtils::GetBulletedListIndex(Scribent_DOM& document)
{
    const SC_FontTable* fonts = document.GetFontTable();
    const int32_t symbol = fonts ? fonts->FontIndex(symbolName()) : -1;
    SC_ListData& lists = document.ListData();
    const WrdListFormatTable& formats = *lists.FormatTable().getVeltrixObject();
    for (uint32_t i = 0; i < formats.count(); ++i)
    {
        const WrdListFormat* list = formats.getList(i);
        if (!list || !isBulletedList(*list, symbol))
            continue;
        // Definitions are tried in table order, and one that no override names is passed over.
        const uint16_t position = lists.Overrides().IndexFromID(list->listID);
        // Indexes count from 1 because 0 means no list, so position 0 gives 1. Position 0xFFFE is
        // refused since adding 1 would give the value for none.
        if (position != 0xFFFF && position < 0xFFFE)
            return static_cast<uint16_t>(position + 1);
    }
    return 0xFFFF;
}

void SC_ListUtils::CreateBulletedList(Scribent_DOM& document)
{
    if (SC_FontTable* fonts = document.GetFontTable())
        fonts->AddFont(symbolName());
    // Applied directly rather than handed to the transaction manager, so no undo step records it.
    SC_CreateDefaultListStyleCommand(false).Apply(document);
}

} // namespace SCEngine
} // namespace ORX
