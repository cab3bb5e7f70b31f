#pragma once
// The phone's word-processor screen: the class the shell registers for
// word-processing documents on the phone. A subclass of the word-processor
// screen ScribentViewController, which does all document work (load, save,
// autosave, export); this class lays out the phone's 320-point screen.
#include "apps/wordprocessor/screen/ScribentViewController.h"

class rOza_ScribentViewController : public ScribentViewController
{
public:
    const char* className() const override { return "rOza_ScribentViewController"; }

    // Defines the class by its name in the shell's viewer table.
    static void defineViewerClass();

    void loadView() override;

protected:
    pf::Ref<ORX::SC_App::CustomTextView> makeHiddenTextView() override;
};
