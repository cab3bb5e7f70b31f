#include "apps/presentation/gui/phone/rOza_SlideView.h"

#include "apps/presentation/gui/phone/rOza_ShapeEditView.h"

pf::Ref<ShapeEditView> rOza_SlideView::createEditViewWithFrame(const pg::Rect& frame)
{
    return pf::View::create<rOza_ShapeEditView>(frame);
}

void rOza_SlideView::willRotateToInterfaceOrientation()
{
    SlideView::willRotateToInterfaceOrientation();
    // With the keyboard up the editing goes on after the turn.
    if (!textInputActive())
        finishTextEditing();
}
