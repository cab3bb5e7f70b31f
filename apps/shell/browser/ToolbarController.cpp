#include "apps/shell/browser/ToolbarController.h"

#include "apps/kit/dialogs/AlignmentDragComponent.h"
#include "apps/kit/images/UIImageExtensions.h"
#include "apps/shell/app/ShellText.h"
#include "apps/shell/app/ZelvaneAppDelegate.h"
#include "apps/shell/screens/ScreensText.h"
#include "platform/controls/PfButton.h"
#include "platform/graphics/PgContext.h"
#include "platform/runtime/PfClock.h"
#include "platform/store/PfBundle.h"
#include "platform/ui/PfColor.h"
#include "platform/ui/PfFont.h"
#include "platform/ui/PfLayer.h"
#include "platform/ui/PfTextDrawing.h"
#include "platform/ui/PfView.h"

#include <cmath>

namespace {

std::u16string toolbarText(const std::u16string& key)
{
    return gStowboxResBundle ? gStowboxResBundle->localizedString(key, u"") : key;
}

pf::ImageRef toolbarImage(const std::string& name)
{
    return UIImageExtensions::imageNamed(name, gStowboxResBundle);
}

pf::Ref<pf::BarButtonItem> toolbarSpace()
{
    return pf::make<pf::BarButtonItem>(pf::BarButtonItem::SystemItem::FlexibleSpace, nullptr, nullptr);
}

} // namespace

pf::ImageRef ToolbarController::compositeWithImage(const pf::ImageRef& image, const std::u16string& title)
{
    const pf::Font font = pf::Font::boldSystemFontOfSize(12);
    const pf::Size text = pf::TextDrawing::measure(title, font, INFINITY, pf::LineBreakMode::Clip, 1);
    const pf::Size icon = image ? image->size() : pf::Size{0, 0};
    const pf::Size canvas{std::ceil(icon.w + text.w + 10), 30};
    const double scale = image ? image->scale() : 1;
    if (!pf::ImageContext::begin(canvas, false, scale))
        return image;
    if (image)
        image->drawInRect(pg::Rect{0, (30 - icon.h) / 2, icon.w, icon.h});
    if (pg::Context* c = pg::currentContext())
        pf::TextDrawing::draw(*c, title, pg::Rect{icon.w + 5, (30 - text.h) / 2, canvas.w - (icon.w + 5), 30}, font,
                              pf::Color::white(1), pf::LineBreakMode::Clip, pf::TextAlignment::Left, 1);
    pf::ImageRef face = pf::ImageContext::imageFromCurrentContext();
    pf::ImageContext::end();
    return face ? face : image;
}

void ToolbarController::resizeCustomViewBarButtonItem(pf::BarButtonItem& item, const pf::ImageRef& image)
{
    if (!item.customView() || !image)
        return;
    pf::View& view = *item.customView();
    const pg::Rect b = view.bounds();
    view.setBounds(pg::Rect{b.x, b.y, image->size().w + 20, b.h});
}

void refreshToolbarItems(pf::Toolbar& toolbar)
{
    const std::vector<pf::Ref<pf::BarButtonItem>> items = toolbar.items();
    toolbar.setItems(items, false);
    toolbar.layoutIfNeeded();
}

// -- The operation sets ------------------------------------------------------------

OperationToolbarController::OperationToolbarController(const pf::Ref<pf::Object>& target, Action operation,
                                                       Action cancel, const std::u16string& titleKey,
                                                       const std::string& icon, bool customButton)
    : m_title(toolbarText(titleKey)), m_shownTitle(m_title), m_icon(toolbarImage(icon))
{
    const pf::ImageRef face = compositeWithImage(m_icon, m_title);
    if (customButton)
    {
        pf::Ref<pf::View> container = pf::View::create(pg::Rect{0, 0, 92, 36});
        container->setAutoresizesSubviews(true);
        container->setAutoresizingMask(pf::FlexibleWidth);
        m_button = pf::Button::buttonWithType(pf::Button::Type::Custom);
        m_button->setAutoresizesSubviews(true);
        m_button->setAutoresizingMask(pf::FlexibleWidth);
        m_button->setFrame(pg::Rect{0, 4, 92, 30});
        if (pf::ImageRef back = toolbarImage("DeleteStretchImage.png"))
            m_button->setBackgroundImage(back->stretchableImage(5, 0), pf::ControlStateNormal);
        container->addSubview(m_button);
        pf::Weak<pf::Object> weakTarget = target;
        pf::BarButtonItem* itemOf = nullptr;
        m_operationItem = pf::make<pf::BarButtonItem>(container);
        itemOf = m_operationItem.get();
        m_button->addTarget(target, "deleteAction:", [weakTarget, operation, itemOf](pf::Object&, pf::Control&, pf::Event*) {
            if (auto t = weakTarget.lock())
                operation(*t, *itemOf);
        },
                            pf::ControlEventTouchUpInside);
        resizeCustomViewBarButtonItem(*m_operationItem, face);
        m_button->setImage(face, pf::ControlStateNormal);
    }
    else
        m_operationItem = pf::make<pf::BarButtonItem>(face, pf::BarButtonItem::Style::Bordered, target, operation);
    auto cancelItem = pf::make<pf::BarButtonItem>(toolbarText(u"Cancel"), pf::BarButtonItem::Style::Bordered, target,
                                                  std::move(cancel));
    m_items = {toolbarSpace(), m_operationItem, toolbarSpace(), cancelItem, toolbarSpace()};
}

void OperationToolbarController::setCountItemsForMultiSelectMode(unsigned count)
{
    m_shownTitle = count == 0 ? m_title : screens::fill(u"%@ (%d)", {m_title, shell_text::utf16(std::to_string(count))});
    const pf::ImageRef face = compositeWithImage(m_icon, m_shownTitle);
    if (m_button)
    {
        resizeCustomViewBarButtonItem(*m_operationItem, face);
        m_button->setImage(face, pf::ControlStateNormal);
        m_button->setEnabled(count != 0);
    }
    else
    {
        m_operationItem->setImage(face);
        m_operationItem->setEnabled(count != 0);
    }
}

bool OperationToolbarController::isOperationEnabled() const
{
    return m_button ? m_button->isEnabled() : m_operationItem->isEnabled();
}

DownloadToolbarController::DownloadToolbarController(const pf::Ref<pf::Object>& target, Action download,
                                                     Action cancel)
    : OperationToolbarController(target, std::move(download), std::move(cancel), u"Download", "Download.png", false)
{
}

EmailToolbarController::EmailToolbarController(const pf::Ref<pf::Object>& target, Action send, Action cancel)
    : OperationToolbarController(target, std::move(send), std::move(cancel), u"Send", "SendMail.png", false)
{
}

CopyToolbarController::CopyToolbarController(const pf::Ref<pf::Object>& target, Action copy, Action cancel)
    : OperationToolbarController(target, std::move(copy), std::move(cancel), u"Move", "Copy.png", false)
{
}

DeleteToolbarController::DeleteToolbarController(const pf::Ref<pf::Object>& target, Action remove, Action cancel)
    : OperationToolbarController(target, std::move(remove), std::move(cancel), u"Delete", "Trash.png", true)
{
}

// -- The stack -------------------------------------------------------------------------

RootToolbarController::~RootToolbarController()
{
    m_topController = nullptr;
    m_sharedToolbar = nullptr;
}

void RootToolbarController::setToolbar(pf::Toolbar* toolbar)
{
    m_sharedToolbar = toolbar;
    updateToolBar();
}

void RootToolbarController::pushToolbarController(const pf::Ref<ToolbarController>& controller)
{
    if (!controller)
        return;
    m_lastToolbarAnimation = pf::Clock::current().now();
    m_controllersStack.push_back(controller);
    m_topController = controller.get();
    updateToolBar();
}

void RootToolbarController::popTopController()
{
    const size_t n = m_controllersStack.size();
    m_topController = n > 1 ? m_controllersStack[n - 2].get() : nullptr;
    // The popped set lives until the bar has let go of its items.
    pf::Ref<ToolbarController> popped = n ? m_controllersStack.back() : nullptr;
    updateToolBar();
    if (n)
        m_controllersStack.pop_back();
}

void RootToolbarController::updateToolBar()
{
    if (!m_sharedToolbar)
        return;
    m_sharedToolbar->setItems(m_topController ? m_topController->items() : std::vector<pf::Ref<pf::BarButtonItem>>{},
                              true);
    AlignmentDragComponent::setExclusiveTouchToViewAndAllSubviews(*m_sharedToolbar);
}

bool RootToolbarController::isAnimationInProgress() const
{
    if (pf::Clock::current().now() < m_lastToolbarAnimation + 0.5)
        return true;
    if (!m_sharedToolbar)
        return false;
    pf::Layer& layer = m_sharedToolbar->layer();
    if (!layer.animationKeys().empty())
        return true;
    for (const pf::Ref<pf::Layer>& sub : layer.sublayers())
        if (!sub->animationKeys().empty())
            return true;
    return false;
}
