/*
 * Recomputes list numbering and builds the default bulleted or numbered list definition as steps
 * of an undoable edit. The two recompute commands make the same call for their story, one while
 * undoing and the other on apply and redo, so an edit that changes lists needs both, placed around
 * the changing commands. Creating a definition fills nine levels in turn, puts the finished format
 * into the document's format table and then appends an override. Format and override are tied
 * together by the list id generated at the start.
 */
#include "engines/wordprocessing/undo/SC_ListCommands.h"

#include <memory>

#include "engines/wordprocessing/model/SC_FontTable.h"
#include "engines/wordprocessing/model/SC_ListData.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/operations/SC_Numbering.h"
#include "formats/word/WrdCharacterProperties.h"
#include "formats/word/WrdListFormat.h"
#include "formats/word/WrdParagraphProperties.h"
#include "formats/word/WrdTabDescriptor.h"
#include "foundation/base/CsString.h"

namespace ORX {
namespace SCEngine {

namespace {

const unsigned short kBullet = 0x00B7;
const int32_t kBulletFormat = 23;
const int32_t kDecimalFormat = 0;
const int32_t kLevelIndent = 720;
// Negative, so the first line starts to the left of the body: at level 0 the body stands at 720
// and the first line at 360.
const int32_t kHangingIndent = -360;
const int32_t kListTabAlignment = 6;
const uint8_t kLevels = 9;
// fHybrid, bit 0x10 of the definition's flag byte, kept shifted down by one.
const uint8_t kHybridListFlag = 0x10 >> 1;

} // namespace

void SC_UpdateListItemDataOnUndo::Undo(Scribent_DOM& document)
{
    SC_Numbering::CreateListItemData(document, m_story);
}

void SC_UpdateListItemDataOnApplyRedo::Apply(Scribent_DOM& document)
{
    SC_Numbering::CreateListItemData(document, m_story);
}

void SC_CreateDefaultListStyleCommand::initDefaultListLevelFormat(WrdListLevelFormat& level, uint8_t index,
                                                                  uint16_t symbolFont, unsigned short bullet,
                                                                  bool numbered)
{
    level.simpleDefaults();
    level.startAt = 1;
    WrdCharacterProperties& characters = level.getCharacterPropertiesReference();
    if (!numbered)
    {
        level.numberFormat = static_cast<NumberFormatEnums>(kBulletFormat);
        level.setNumberTextLength(1);
        level.getNumberText()[0] = bullet;
        characters.setFontIndexForASCIIText(symbolFont);
        characters.setFontIndexForOtherText(symbolFont);
    }
    else
    {
        level.numberFormat = static_cast<NumberFormatEnums>(kDecimalFormat);
        level.indentSaved = -kHangingIndent;
        level.indentSav = true;
        level.setNumberTextLength(2);
        // The level's index goes in as a raw character value, a placeholder for that level's
        // number, so level 2 holds the value 2 followed by a full stop. At level 0 this value is
        // zero, so the text cannot be measured by a terminator and its length has to be set.
        level.getNumberText()[0] = index;
        level.getNumberText()[1] = '.';
        // One-based place of the placeholder within the number text; the zeros after it mean that
        // the text has no further placeholders.
        level.levelNumberPositions[0] = 1;
        for (int i = 1; i < kLevels; ++i)
            level.levelNumberPositions[i] = 0;
    }
    characters.setListCharacterPictureBullet(0);
    characters.setCharPositionOfPictureBulletInBookmark(0);
    if (!numbered)
        characters.setCharacterTypeIDHint(0);

    WrdParagraphProperties& paragraph = level.getParagraphPropertiesReference();
    // Level 0 gives 720 and level 8 gives 6480, so narrowing to int16_t for the tab stop below
    // loses nothing.
    const int32_t indent = (index + 1) * kLevelIndent;
    paragraph.setLeftIndent(indent);
    paragraph.setFirstLineLeftIndent(kHangingIndent);
    paragraph.setLeadingIndent(indent);
    paragraph.setFirstLineLeadingIndent(kHangingIndent);
    WrdTabDescriptor tab;
    tab.alignment = kListTabAlignment;
    const int16_t position = static_cast<int16_t>(indent);
    paragraph.insertTabStopInTabsToBeAdded(paragraph.findInsertionIndexForTabsToBeAdded(position), position, tab);
}

void SC_CreateDefaultListStyleCommand::Apply(Scribent_DOM& document)
{
    SC_ListData& lists = document.ListData();
    const int32_t id = lists.FormatTable().GenerateUniqueID();

    CsString symbol;
    symbol.append("Symbol");
    const int32_t found = document.GetFontTable() ? document.GetFontTable()->FontIndex(symbol) : -1;
    // Without a font table or a Symbol entry in it, the level falls back to font index 0.
    const uint16_t symbolFont = found < 0 ? 0 : static_cast<uint16_t>(found);

    std::unique_ptr<WrdListFormat> format(new WrdListFormat());
    format->init();
    for (uint8_t level = 0; level < kLevels; ++level)
    {
        std::unique_ptr<WrdListLevelFormat> levelFormat(new WrdListLevelFormat(nullptr, nullptr));
        initDefaultListLevelFormat(*levelFormat, level, symbolFont, kBullet, m_numbered);
        format->append(levelFormat.release());
    }
    format->listID = id;
    format->levelCount = kLevels;
    format->listFlags |= kHybridListFlag;
    // Levels, id and flags are complete before the pointer is handed over. The local pointer is
    // null from here on, which is why the override below takes its id from the local variable.
    lists.FormatTable().Insert(0, new SC_ListFormat(format.release()));

    std::unique_ptr<WrdListFormatOverride> entry(
        new WrdListFormatOverride(new WrdListLevelFormatOverride(new WrdListLevelFormat(nullptr, nullptr))));
    entry->listID = id;
    lists.Overrides().Append(new SC_ListFormatOverride(entry.release()));
}

} // namespace SCEngine
} // namespace ORX
