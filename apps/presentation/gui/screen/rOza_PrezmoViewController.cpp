#include "apps/presentation/gui/screen/rOza_PrezmoViewController.h"

#include "apps/shell/app/ViewerClassRegistry.h"

void rOza_PrezmoViewController::defineViewerClass()
{
    ViewerClassRegistry::defineClass("rOza_PrezmoViewController", [] {
        pf::Ref<rOza_PrezmoViewController> screen = pf::make<rOza_PrezmoViewController>();
        screen->initScreen();
        return screen;
    });
}

void rOza_PrezmoViewController::loadView()
{
    // The phone's application area below the status bar.
    pf::Ref<pf::View> view = pf::View::create(pg::Rect{0, 0, 320, 460});
    view->setAutoresizesSubviews(true);
    setView(view);
}
