/*
 * Paints a handle's head inside a saved graphics state and answers a request for an action with an
 * empty one, returning true both times.
 */
#include "apps/spreadsheet/gui/sheet/DataContent/SelectionMarkerLayerDelegate.h"

#include "apps/kit/drawing/GuiUtilities.h"
#include "platform/graphics/PgContext.h"

bool SelectionMarkerLayerDelegate::drawLayer(pf::Layer&, pg::Context& context)
{
    context.save();
    GuiUtilities::CGContextDrawSelectionMarkerHead(context, pf::Size{0, 1.5}, -1);
    context.restore();
    return true;
}

bool SelectionMarkerLayerDelegate::actionForLayer(pf::Layer&, const std::string&, pf::Ref<pf::Animation>& action)
{
    action.reset();
    return true;
}
