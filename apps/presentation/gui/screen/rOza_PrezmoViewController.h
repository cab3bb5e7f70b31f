#pragma once
// The phone's presentation screen: the class the shell registers for
// presentations on the phone. For now a thin subclass of the presentation
// screen PrezmoViewController, which does all document work, laid out on the
// phone's 320-point screen.
#include "apps/presentation/gui/screen/PrezmoViewController.h"

class rOza_PrezmoViewController : public PrezmoViewController
{
public:
    const char* className() const override { return "rOza_PrezmoViewController"; }
    // Defines the class by its name in the shell's viewer table.
    static void defineViewerClass();
    void loadView() override;
};
