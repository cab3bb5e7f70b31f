#pragma once
#include "platform/controls/PfTableView.h"

// Pointing at a row by flashing it: the file list shows a newly added item
// or an item whose name changed so.
namespace ZVTableViewAdditions {

// The keys of a flash's step.
extern const char* const kIndexPathKey;          // "IndexPathKey"
extern const char* const kRemainingFlashCountKey; // "RemainingFlashCountKey"

// One step of a flash: the row and the selections and deselections left.
struct FlashProperties
{
    pf::IndexPath indexPath;
    int remainingFlashCount = 0;
};

// Scrolls to the row (animated) and then, after 0.1 s when the row was
// visible or 0.5 s when it was not, selects and deselects it flashCount
// times, 0.07 s apart; the last deselection is animated.
void flashRowAtIndexPath(pf::TableView& table, const pf::IndexPath& indexPath, int flashCount,
                         pf::TableViewScrollPosition position);
// One step: stops when the table has left its view hierarchy or the row is
// no longer in the data source; an even count selects, an odd one deselects.
void flashRowWithProperties(pf::TableView& table, const FlashProperties& properties);

} // namespace ZVTableViewAdditions
