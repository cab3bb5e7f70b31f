#pragma once
#include <string>

#include "platform/controllers/PfViewController.h"

// Stand-ins of the screens other subsystems own, as much as the launch and
// the window need: each has a view and logs what is asked of it.

// The list of document sources (the file manager's): a plain table here.
class DocumentSourcesViewController : public pf::ViewController
{
public:
    DocumentSourcesViewController() : pf::ViewController("DocumentSources") {}
    const char* className() const override { return "DocumentSourcesViewController"; }
    void loadView() override;
    void setNavigationDelegate(pf::ViewController* delegate) { m_navigationDelegate = delegate; }
    pf::ViewController* navigationDelegate() const { return m_navigationDelegate; }

private:
    pf::ViewController* m_navigationDelegate = nullptr;
};

// The online help: a web view that records the address it loads.
class EmbeddedHelpController : public pf::ViewController
{
public:
    const char* className() const override { return "EmbeddedHelpController"; }
    void loadView() override;
    void loadURL(const std::u16string& url);
    const std::u16string& loadedURL() const { return m_url; }
    // The suite's help address with the web-request parameters, the topic
    // and, for "wifi", the Wi-Fi transfer fragment.
    static std::u16string getZelvaneHelpURL(const std::u16string& topic, const std::u16string& parameters);
    static const char* const kHelpSite;

private:
    std::u16string m_url;
};

// A full-screen viewer that shows the name of its document: the previewers
// and, until the editors come, the three document viewers.
class PlaceholderDocumentViewer : public pf::ViewController
{
public:
    explicit PlaceholderDocumentViewer(std::string viewerClassName) : m_className(std::move(viewerClassName)) {}
    const char* className() const override { return m_className.c_str(); }
    void loadView() override;
    void setDocumentURL(const std::u16string& url) { m_url = url; }
    const std::u16string& documentURL() const { return m_url; }

private:
    std::string m_className;
    std::u16string m_url;
};

// Defines the viewer classes by name in the viewer registry's table: the
// three editors' class names, the image viewer and the web-based preview.
void definePlaceholderViewerClasses();
