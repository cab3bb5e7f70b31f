/*
 * Sends the cancel action at most once per batch of touches, then hands the batch to the table's
 * own handling.
 */
#include "apps/spreadsheet/panels/numformat/NumberFormatSelCancelView.h"

#include "platform/ui/PfEvent.h"

void NumberFormatSelCancelView::touchesBegan(const pf::TouchSet& touches, pf::Event* event)
{
    for (const auto& touch : touches)
        if (!indexPathForRowAtPoint(touch->locationInView(this)))
        {
            m_cancelAction.send(this);
            break;
        }
    pf::TableView::touchesBegan(touches, event);
}
