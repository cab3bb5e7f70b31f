#include "apps/shell/neighbours/Placeholders.h"

#include "apps/shell/app/ShellLog.h"
#include "apps/shell/app/ViewerClassRegistry.h"
#include "platform/controls/PfLabel.h"
#include "platform/foundation/Utf.h"
#include "platform/ui/PfColor.h"
#include "platform/ui/PfFont.h"
#include "platform/ui/PfView.h"

const char* const EmbeddedHelpController::kHelpSite = "https://help.zelvane.org/";

namespace {

pf::Ref<pf::Label> makeLabel(const pg::Rect& frame, const std::u16string& text, double size)
{
    pf::Ref<pf::Label> label = pf::View::create<pf::Label>(frame);
    label->setText(text);
    label->setFont(pf::Font::systemFontOfSize(size));
    label->setBackgroundColor(pf::Color::clear());
    return label;
}

} // namespace

void DocumentSourcesViewController::loadView()
{
    pf::Ref<pf::View> view = pf::View::create(pg::Rect{0, 0, 300, 132});
    view->setBackgroundColor(pf::Color::white(1));
    const char16_t* rows[] = {u"On this device", u"Storage services", u"Attachments"};
    for (int i = 0; i < 3; ++i)
    {
        view->addSubview(makeLabel(pg::Rect{12, 44.0 * i, 276, 44}, rows[i], 17));
        if (i)
        {
            pf::Ref<pf::View> line = pf::View::create(pg::Rect{0, 44.0 * i, 300, 1});
            line->setBackgroundColor(pf::Color::white(0.8));
            view->addSubview(line);
        }
    }
    setView(view);
}

void EmbeddedHelpController::loadView()
{
    pf::Ref<pf::View> view = pf::View::create(pg::Rect{0, 0, 320, 460});
    view->setBackgroundColor(pf::Color::white(1));
    setView(view);
}

void EmbeddedHelpController::loadURL(const std::u16string& url)
{
    m_url = url;
    ShellLog::line("help: " + zvplatform::utf::Utf16ToUtf8(url));
}

std::u16string EmbeddedHelpController::getZelvaneHelpURL(const std::u16string& topic,
                                                        const std::u16string& parameters)
{
    const std::string site = kHelpSite;
    std::u16string url(site.begin(), site.end());
    url += parameters;
    if (!topic.empty())
        url += u"&show=" + topic;
    if (topic == u"wifi")
        url += u"#transfer_files_to_and_from_device";
    return url;
}

void PlaceholderDocumentViewer::loadView()
{
    pf::Ref<pf::View> view = pf::View::create(pg::Rect{0, 0, 320, 480});
    view->setBackgroundColor(pf::Color::white(1));
    std::u16string name = m_url.substr(m_url.rfind(u'/') == std::u16string::npos ? 0 : m_url.rfind(u'/') + 1);
    view->addSubview(makeLabel(pg::Rect{10, 10, 300, 24}, name, 17));
    const std::string cls = m_className;
    view->addSubview(makeLabel(pg::Rect{10, 36, 300, 20}, std::u16string(cls.begin(), cls.end()), 13));
    setView(view);
}

void definePlaceholderViewerClasses()
{
    for (const char* name : {"rOza_TabulorViewController", "rOza_ScribentViewController", "rOza_PrezmoViewController",
                             "ImageViewerController", "WebBasedPreviewController"})
    {
        const std::string n = name;
        ViewerClassRegistry::defineClass(n, [n] { return pf::make<PlaceholderDocumentViewer>(n); });
    }
}
