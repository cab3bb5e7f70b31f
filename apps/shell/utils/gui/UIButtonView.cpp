/*
 * Releases the view's reference to its button when it is destroyed.
 */
#include "apps/shell/utils/gui/UIButtonView.h"

#include "platform/controls/PfButton.h"

UIButtonView::~UIButtonView()
{
    m_uiButton.reset();
}
