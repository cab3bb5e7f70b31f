// The phone's word-processor screen: its class in the viewer table and its
// 320 x 460 view (the phone's application area below the status bar).
#include "apps/wordprocessor/screen/rOza_ScribentViewController.h"

#include "apps/shell/app/ViewerClassRegistry.h"
#include "apps/wordprocessor/view/rOza_CustomTextView.h"

void rOza_ScribentViewController::defineViewerClass()
{
    ViewerClassRegistry::defineClass("rOza_ScribentViewController", [] {
        pf::Ref<rOza_ScribentViewController> screen = pf::make<rOza_ScribentViewController>();
        screen->initScreen();
        return screen;
    });
}

void rOza_ScribentViewController::loadView()
{
    pf::Ref<pf::View> view = pf::View::create(pg::Rect{0, 0, 320, 460});
    view->setAutoresizesSubviews(true);
    setView(view);
}

pf::Ref<ORX::SC_App::CustomTextView> rOza_ScribentViewController::makeHiddenTextView()
{
    return pf::make<ORX::SC_App::rOza_CustomTextView>();
}
