#include "apps/shell/app/WelcomeScreenViewController.h"

#include "apps/shell/neighbours/Placeholders.h"
#include "platform/controls/PfLabel.h"
#include "platform/ui/PfColor.h"
#include "platform/ui/PfFont.h"
#include "platform/ui/PfView.h"

WelcomeScreenViewController::WelcomeScreenViewController()
    : pf::ViewController("WelcomeScreen"), m_documentSources(pf::make<DocumentSourcesViewController>())
{
    setTitle(u"Zelvane");
}

void WelcomeScreenViewController::loadView()
{
    pf::Ref<pf::View> view = pf::View::create(pg::Rect{0, 0, 320, 416});
    view->setBackgroundColor(pf::Color{0.86, 0.88, 0.91, 1});
    view->setAutoresizingMask(pf::FlexibleWidth | pf::FlexibleHeight);
    pf::Ref<pf::Label> heading = pf::View::create<pf::Label>(pg::Rect{20, 16, 280, 30});
    heading->setText(u"Documents");
    heading->setFont(pf::Font::boldSystemFontOfSize(20));
    heading->setBackgroundColor(pf::Color::clear());
    view->addSubview(heading);
    pf::View& sources = m_documentSources->view();
    sources.setFrame(pg::Rect{10, 56, 300, 132});
    view->addSubview(m_documentSources->viewRef());
    setView(view);
}
