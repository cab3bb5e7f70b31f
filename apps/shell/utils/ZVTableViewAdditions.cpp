/*
 * Flashes a table row by selecting and deselecting it in timed steps on the main run loop.
 * flashRowAtIndexPath scrolls to the row and schedules the first step; flashRowWithProperties
 * performs one step and schedules the next with the count lowered by one. The progress of a flash
 * travels in the FlashProperties captured by each scheduled call.
 */
#include "apps/shell/utils/ZVTableViewAdditions.h"

#include "platform/runtime/PfRunLoop.h"

#include <algorithm>

namespace ZVTableViewAdditions {

const char* const kIndexPathKey = "IndexPathKey";
const char* const kRemainingFlashCountKey = "RemainingFlashCountKey";

namespace {

const double kFirstDelayVisible = 0.1;
const double kFirstDelayScrolled = 0.5;
const double kStepDelay = 0.07;

// The next step, held by a weak reference: a table that went meanwhile
// ends the flash.
void scheduleStep(pf::TableView& table, double delay, const FlashProperties& properties)
{
    pf::Weak<pf::Object> weak = table.weak_from_this();
    pf::RunLoop::main().performAfter(delay, [weak, properties] {
        if (pf::Ref<pf::Object> alive = weak.lock())
            flashRowWithProperties(static_cast<pf::TableView&>(*alive), properties);
    });
}

} // namespace

void flashRowAtIndexPath(pf::TableView& table, const pf::IndexPath& indexPath, int flashCount,
                         pf::TableViewScrollPosition position)
{
    // Read before the scroll, which can change what is visible; a row that was off screen gets the
    // longer first delay.
    const std::vector<pf::IndexPath> visible = table.indexPathsForVisibleRows();
    const bool wasVisible = std::find(visible.begin(), visible.end(), indexPath) != visible.end();
    table.scrollToRowAtIndexPath(indexPath, position, true);
    // A flash is two steps, so a flashCount of 3 starts at 6. A negative count becomes 0, and the
    // scheduled step then does nothing.
    scheduleStep(table, wasVisible ? kFirstDelayVisible : kFirstDelayScrolled,
                 FlashProperties{indexPath, 2 * std::max(flashCount, 0)});
}

void flashRowWithProperties(pf::TableView& table, const FlashProperties& properties)
{
    // Checked anew at each step, since the table may have left its parent view or lost the row
    // during the delay; the flash then ends, as no further step is scheduled.
    if (!table.superview())
        return;
    const pf::IndexPath& p = properties.indexPath;
    // The table's counts of its data source as last loaded or updated.
    if (p.section < 0 || p.row < 0 || p.section >= table.numberOfSections() ||
        p.row >= table.numberOfRowsInSection(p.section))
        return;
    const int count = properties.remainingFlashCount;
    if (count <= 0)
        return;
    // From 4 the steps are select, deselect, select, deselect: the chain ends on the odd count 1,
    // which leaves the row deselected.
    if (count % 2 == 0)
        table.selectRowAtIndexPath(p, false, pf::TableViewScrollPosition::None);
    else
        table.deselectRowAtIndexPath(p, count == 1);
    if (count > 1)
        scheduleStep(table, kStepDelay, FlashProperties{p, count - 1});
}

} // namespace ZVTableViewAdditions
