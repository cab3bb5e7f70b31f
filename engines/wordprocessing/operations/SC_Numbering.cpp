#include "engines/wordprocessing/operations/SC_Numbering.h"

#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engines/wordprocessing/model/SC_ListData.h"
#include "engines/wordprocessing/model/SC_ListItemData.h"
#include "engines/wordprocessing/model/SC_ParagraphProperties.h"
#include "engines/wordprocessing/model/SC_PropsRetrievers.h"
#include "engines/wordprocessing/model/SC_RunLists.h"
#include "engines/wordprocessing/model/SC_Story.h"
#include "engines/wordprocessing/model/SC_StyleTable.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/operations/SC_NumberWriters.h"
#include "formats/word/WrdListFormat.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"

namespace ORX {
namespace SCEngine {

namespace {

const uint32_t kNumberingLevels = 9;
// The number format of a level that shows no number.
const NumberFormatEnums kNumberingNoNumber = eNumberFormatNone;

// Where paragraphs of the given properties stand in a numbered list: its
// index and level, or none.
struct ListPlace
{
    bool numbered = false;
    uint32_t index = 0;
    uint32_t level = 0;
};

ListPlace listPlaceOf(Scribent_DOM& document, const SC_ParagraphProperties& own)
{
    ListPlace place;
    const SC_StyleTable* styles = document.GetStyleTable();
    const SC_ListData& lists = document.ListData();
    try
    {
        // Made in place (no temporary copied and released): g++ cannot see
        // that a released temporary still has the count that keeps it alive.
        const ORX::Smart_ptr<SC_ParagraphProperties> resolved =
            styles ? styles->Resolve2(own, lists) : ORX::Smart_ptr<SC_ParagraphProperties>();
        const SC_ParagraphProperties* p = styles ? resolved.get() : &own;
        if (!p || !p->IsInList())
            return place;
        const uint32_t index = p->GetListFormatOverrideIndex();
        const uint32_t level = p->GetListLevel();
        if (level >= kNumberingLevels || index == 0 || index > lists.Overrides().Count() || !lists.IsNumbered(index, level))
            return place;
        place.numbered = true;
        place.index = index;
        place.level = level;
    }
    catch (const CsException&)
    {
        // An override naming a definition the table lacks numbers nothing.
    }
    return place;
}

// The first number of a level: a level override that restarts the level
// (a .doc's LFOLVL with fStartAt, a .docx's w:startOverride) begins there
// whether or not it replaces the level's format, as Word and LibreOffice
// number it; else the start the lookups gave.
int32_t restartedAt(const WrdListFormatOverrideTable& overrides, uint32_t override, uint8_t level, int32_t start)
{
    const uint8_t k = overrides.getListLevelFormatOverrideIndex(override, level);
    if (k == 255)
        return start;
    const WrdListLevelFormatOverride& found = overrides.getFormatOverride(override).getListLevelFormatOverride(k);
    return found.startAtFlag ? found.startAt : start;
}

} // namespace

void SC_Numbering::CreateListItemData(Scribent_DOM& document, Story_t story)
{
    // Per list index a stack of the items met so far (the back is the top);
    // the items belong to their paragraphs.
    std::map<uint32_t, std::vector<SC_ListItemData*>> stacks;
    std::unordered_map<const SC_ParagraphProperties*, ListPlace> places;
    SC_ParagraphList& paragraphs = document.GetStory(story).ParagraphList();
    for (SC_ParagraphList::iterator it = paragraphs.begin(); it != paragraphs.end(); ++it)
    {
        SC_Paragraph& paragraph = static_cast<SC_Paragraph&>(**it);
        const SC_ParagraphProperties* own = SC_ParaPropsRetriever::GetProperties(document, story, paragraph);
        ListPlace place;
        if (own)
        {
            // Paragraphs share their properties through the story's table:
            // each set is resolved against the styles once.
            auto known = places.find(own);
            if (known == places.end())
                known = places.emplace(own, listPlaceOf(document, *own)).first;
            place = known->second;
        }
        if (!place.numbered)
        {
            paragraph.SetListItemData(nullptr);
            continue;
        }
        std::unique_ptr<SC_ListItemData> item(new SC_ListItemData(place.index, place.level, 0));
        std::vector<SC_ListItemData*>& stack = stacks[item->listFormatOverrideIndex];
        if (!stack.empty() && item->level != 0)
        {
            uint32_t m = item->level;
            for (auto entry = stack.rbegin(); entry != stack.rend(); ++entry)
                if ((*entry)->level < m)
                {
                    m = (*entry)->level;
                    item->ancestorNumbers.push_back((*entry)->number);
                    item->ancestorLevels.push_back((*entry)->level);
                }
        }
        SC_ListItemData* placed = item.get();
        if (stack.empty())
        {
            item->number = 1;
            stack.push_back(placed);
        }
        else
        {
            SC_ListItemData* top = stack.back();
            if (item->level < top->level)
            {
                // A shallower item continues its level's last number.
                uint32_t last = 0;
                for (auto entry = stack.rbegin(); entry != stack.rend(); ++entry)
                    if ((*entry)->level == item->level)
                    {
                        last = (*entry)->number;
                        break;
                    }
                item->number = last + 1;
                stack.back() = placed;
            }
            else if (item->level > top->level)
            {
                item->number = 1;
                stack.push_back(placed);
            }
            else
            {
                item->number = top->number + 1;
                stack.back() = placed;
            }
        }
        paragraph.SetListItemData(item.release());
    }
}

void SC_Numbering::CalculateNumbering(Scribent_DOM& document, Story_t story, uint32_t offset, CsString& text,
                                      NumberFormatEnums& format, CsString& arabic)
{
    text.erase(0);
    arabic.erase(0);
    const ORX::Smart_ptr<SC_Paragraph> paragraph =
        document.GetStory(story).ParagraphList().GetParagraphFromTextOffset(offset);
    const SC_ListItemData* item = paragraph ? paragraph->GetListItemData() : nullptr;
    if (!item)
        return;
    const SC_ListData& lists = document.ListData();
    const uint32_t index = item->listFormatOverrideIndex;
    if (item->level >= kNumberingLevels || index == 0 || index > lists.Overrides().Count())
        return;
    const WrdListFormatOverrideTable& overrides = *lists.Overrides().getVeltrixObject();
    const WrdListFormatTable& formats = *lists.FormatTable().getVeltrixObject();
    NumberFormatEnums lastFormat = format;
    try
    {
        const WrdListLevelFormat& level =
            overrides.getListLevelFormat(index - 1, static_cast<uint8_t>(item->level), formats);
        const unsigned short* units = level.getNumberText();
        const uint16_t length = units ? level.getNumberTextLength() : 0;
        for (uint16_t i = 0; i < length; ++i)
        {
            const unsigned short c = units[i];
            if (c > 8)
            {
                text.append(c);
                arabic.append(c);
                continue;
            }
            if (c > item->level)
                break;
            // A 0 is a placeholder only where the level says its first
            // number goes (positions count from 1).
            if (c == 0 && level.levelNumberPositions[0] != i + 1)
                break;
            int32_t start = 0;
            NumberFormatEnums kind = eNumberFormatArabic;
            overrides.getNumberingInfo(index - 1, static_cast<uint8_t>(c), formats, start, kind);
            start = restartedAt(overrides, index - 1, static_cast<uint8_t>(c), start);
            uint32_t count = 1;
            if (c == item->level)
                count = item->number;
            else
                // A level with no preceding paragraph (skipped or first)
                // shows its start value.
                for (size_t k = 0; k < item->ancestorLevels.size() && k < item->ancestorNumbers.size(); ++k)
                    if (item->ancestorLevels[k] == c)
                    {
                        count = item->ancestorNumbers[k];
                        break;
                    }
            const uint16_t value = static_cast<uint16_t>(static_cast<uint32_t>(start) + count - 1u);
            switch (kind)
            {
            case eNumberFormatUpperRoman:
                append_roman_number(text, value, false);
                break;
            case eNumberFormatLowerRoman:
                append_roman_number(text, value, true);
                break;
            case eNumberFormatUpperLetter:
                append_letter_number(text, value, false);
                break;
            case eNumberFormatLowerLetter:
                append_letter_number(text, value, true);
                break;
            case kNumberingNoNumber:
                // A level without a number shows only the text around it.
                break;
            default:
                append_arabic_number(text, value);
                break;
            }
            append_arabic_number(arabic, value);
            lastFormat = kind;
        }
    }
    catch (const CsException&)
    {
        // A level the list does not hold: no number.
        text.erase(0);
        arabic.erase(0);
        return;
    }
    format = lastFormat;
}

void SC_Numbering::GetNumbering(Scribent_DOM& document, Story_t story, uint32_t offset, CsString& text)
{
    CsString arabic;
    NumberFormatEnums format = eNumberFormatArabic;
    CalculateNumbering(document, story, offset, text, format, arabic);
}

} // namespace SCEngine
} // namespace ORX
