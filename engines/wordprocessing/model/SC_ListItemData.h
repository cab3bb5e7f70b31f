#pragma once
#include <cstdint>
#include <utility>
#include <vector>

namespace ORX {
namespace SCEngine {

// The numbering state of one numbered list paragraph, owned by its paragraph
// run: the paragraph's list (1-based override index), its level, its ordinal
// within that level and the numbers of the nearest preceding paragraphs of the
// same list at ever shallower levels (nearest first), with the level of each
// (so that a number text can tell a skipped level). Bulleted paragraphs and
// paragraphs outside lists have none.
struct SC_ListItemData
{
    SC_ListItemData() : listFormatOverrideIndex(0), level(0), number(0) {}
    SC_ListItemData(uint32_t index, uint32_t lvl, uint32_t num, std::vector<uint32_t> ancestors = {})
        : listFormatOverrideIndex(index), level(lvl), number(num), ancestorNumbers(std::move(ancestors))
    {
    }

    bool operator==(const SC_ListItemData& other) const
    {
        return listFormatOverrideIndex == other.listFormatOverrideIndex && level == other.level &&
               number == other.number && ancestorNumbers == other.ancestorNumbers &&
               ancestorLevels == other.ancestorLevels;
    }
    bool operator!=(const SC_ListItemData& other) const { return !(*this == other); }

    uint32_t listFormatOverrideIndex;
    uint32_t level;
    uint32_t number;
    std::vector<uint32_t> ancestorNumbers;
    std::vector<uint32_t> ancestorLevels;
};

} // namespace SCEngine
} // namespace ORX
