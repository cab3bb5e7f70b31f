#pragma once
#include "platform/controllers/PfViewController.h"

class DocumentSourcesViewController;

// The home screen at the root of the navigation: the suite's name over the
// list of document sources. (The full screen, with its settings and Wi-Fi
// status, comes with the home and settings screens.)
class WelcomeScreenViewController : public pf::ViewController
{
public:
    WelcomeScreenViewController();
    const char* className() const override { return "WelcomeScreenViewController"; }
    void loadView() override;
    DocumentSourcesViewController& documentSources() { return *m_documentSources; }

private:
    pf::Ref<DocumentSourcesViewController> m_documentSources;
};
