/*
 * Releases the view's reference to its label when it is destroyed.
 */
#include "apps/shell/utils/gui/UILabelledView.h"

#include "platform/controls/PfLabel.h"

UILabelledView::~UILabelledView()
{
    m_uiLabel.reset();
}
