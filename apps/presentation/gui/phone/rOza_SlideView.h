#pragma once
// The phone's slide view: a turn of the device without the keyboard up
// ends text editing, and its text edit view is the phone's.
#include "apps/presentation/gui/slide/SlideView.h"

class rOza_SlideView : public SlideView
{
public:
    const char* className() const override { return "rOza_SlideView"; }
    void willRotateToInterfaceOrientation() override;

protected:
    pf::Ref<ShapeEditView> createEditViewWithFrame(const pg::Rect& frame) override;
};
