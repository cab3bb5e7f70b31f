/*
 * Builds the toolbar buttons for the file list's multi-select mode and keeps their enabled states
 * and faces in step with the picked items. Mode, count and permissions are asked of the parent
 * controller on each update, so no copy of the selection is kept here. Mode 1 stands for copying,
 * 2 for deleting and 3 for sending. Objects must come from initWithFileListViewController: the
 * constructor alone leaves the buttons null, and the update methods dereference them. The parent
 * is held by a plain pointer and has to outlive this object.
 */
#include "apps/shell/browser/MultiSelectToolbarItemsCtlr.h"

#include "apps/kit/alerts/ZVAlertView.h"
#include "apps/kit/images/UIImageExtensions.h"
#include "apps/shell/app/ShellText.h"
#include "apps/shell/app/ZelvaneAppDelegate.h"
#include "apps/shell/browser/FileListViewController.h"
#include "apps/shell/browser/ToolbarController.h"
#include "apps/shell/helpers/ZVAssert.h"
#include "apps/shell/screens/ScreensText.h"
#include "platform/controls/PfButton.h"
#include "platform/store/PfBundle.h"
#include "platform/ui/PfView.h"

namespace {

std::u16string multiSelectText(const std::u16string& key)
{
    // With no resource bundle loaded the key itself becomes the visible text, so keys have to be
    // readable words.
    return gStowboxResBundle ? gStowboxResBundle->localizedString(key, u"") : key;
}

pf::ImageRef multiSelectImage(const std::string& name)
{
    return UIImageExtensions::imageNamed(name, gStowboxResBundle);
}

const char* const kNotInMultiSelectMode =
    "MultiSelectToolbarItemsCtlr being messaged while file list is not in multi-select mode.";

} // namespace

MultiSelectToolbarItemsCtlr::MultiSelectToolbarItemsCtlr(FileListViewController& parent) : m_parentController(&parent)
{
}

MultiSelectToolbarItemsCtlr::~MultiSelectToolbarItemsCtlr()
{
    m_deleteSheet.reset();
}

pf::Ref<MultiSelectToolbarItemsCtlr> MultiSelectToolbarItemsCtlr::initWithFileListViewController(
    FileListViewController& parent)
{
    auto ctlr = pf::make<MultiSelectToolbarItemsCtlr>(parent);
    ctlr->makeItems();
    return ctlr;
}

void MultiSelectToolbarItemsCtlr::makeItems()
{
    // The parent must already be owned by a pf::Ref at this point, so this cannot run from the
    // parent's own constructor.
    pf::Ref<pf::Object> target = m_parentController->shared_from_this();
    m_copyButtonItem = pf::make<pf::BarButtonItem>(multiSelectImage("Copy.png"), pf::BarButtonItem::Style::Bordered,
                                                   target, [](pf::Object& t, pf::BarButtonItem& s) {
                                                       static_cast<FileListViewController&>(t).copyFiles(&s);
                                                   });
    // Delete is a real button inside a container view, unlike the other items. The button is 30
    // high at y 4 in a container of 36, which leaves 2 points below it.
    pf::Ref<pf::View> container = pf::View::create(pg::Rect{0, 0, 92, 36});
    container->setAutoresizesSubviews(true);
    container->setAutoresizingMask(pf::FlexibleWidth);
    m_deleteButton = pf::Button::buttonWithType(pf::Button::Type::Custom);
    m_deleteButton->setAutoresizesSubviews(true);
    m_deleteButton->setAutoresizingMask(pf::FlexibleWidth);
    m_deleteButton->setFrame(pg::Rect{0, 4, 92, 30});
    if (pf::ImageRef back = multiSelectImage("DeleteStretchImage.png"))
        m_deleteButton->setBackgroundImage(back->stretchableImage(5, 0), pf::ControlStateNormal);
    container->addSubview(m_deleteButton);
    // The handler holds the controller weakly, so the button's closure does not keep it alive.
    // Once the controller is gone, a tap does nothing.
    pf::Weak<pf::Object> weak = target;
    m_deleteButton->addTarget(target, "deleteFiles:", [weak](pf::Object&, pf::Control& sender, pf::Event*) {
        if (auto t = weak.lock())
            static_cast<FileListViewController&>(*t).deleteFiles(&sender);
    },
                              pf::ControlEventTouchUpInside);
    m_deleteButtonItem = pf::make<pf::BarButtonItem>(container);
    m_emailButtonItem = pf::make<pf::BarButtonItem>(
        multiSelectImage("SendMail.png"), pf::BarButtonItem::Style::Bordered, target,
        [](pf::Object& t, pf::BarButtonItem&) { static_cast<FileListViewController&>(t).sendSelectedFiles(); });
    m_cancelButtonItem = pf::make<pf::BarButtonItem>(
        multiSelectText(u"Cancel"), pf::BarButtonItem::Style::Bordered, target,
        [](pf::Object& t, pf::BarButtonItem& s) { static_cast<FileListViewController&>(t).cancelMultiselectMode(&s); });
    // This has to come last, because it dereferences the copy, email and delete buttons made
    // above.
    updateToolbarButtonStates();
}

std::vector<pf::Ref<pf::BarButtonItem>> MultiSelectToolbarItemsCtlr::toolbarItems()
{
    const int mode = m_parentController->multiSelectMode();
    ZV_ASSERT(mode != 0, kNotInMultiSelectMode);
    // Modes other than 1 and 2 fall through to the email button, so a new mode needs its own case
    // here.
    const pf::Ref<pf::BarButtonItem>& button =
        mode == 1 ? m_copyButtonItem : mode == 2 ? m_deleteButtonItem : m_emailButtonItem;
    return {m_parentController->barButtonWithID(FileListViewController::kFlexibleSpaceButton), button,
            m_parentController->barButtonWithID(FileListViewController::kFlexibleSpaceButton), m_cancelButtonItem,
            m_parentController->barButtonWithID(FileListViewController::kFlexibleSpaceButton)};
}

void MultiSelectToolbarItemsCtlr::updateToolbarButtonStates()
{
    const unsigned n = m_parentController->selectedItemsCount();
    if (n == 0 && m_deleteSheet)
    {
        // The last pick went: the open confirmation is answered with Cancel.
        pf::Ref<ZVActionSheet> sheet = m_deleteSheet;
        // The local reference keeps the sheet alive through this call, even if the answer's
        // handler clears m_deleteSheet through setDeleteSheet.
        sheet->dismissWithClickedButtonIndex(1, true);
        // Gone also when it never reached the screen (no answer came).
        m_deleteSheet.reset();
    }
    // The three operations differ in what they accept. With two files and a folder picked, n is 3:
    // copying is disabled because of the folder, sending is enabled, and deleting depends on
    // canDeleteFiles.
    m_copyButtonItem->setEnabled(n > 0 && !m_parentController->isDirectorySelected());
    m_emailButtonItem->setEnabled(n > 0);
    m_deleteButton->setEnabled(n > 0 && m_parentController->canDeleteFiles());
    // The states may be refreshed outside multi-select mode, but the faces may not:
    // updateToolbarButtonImages asserts that a mode is active.
    if (m_parentController->multiSelectMode() != 0)
        updateToolbarButtonImages();
}

void MultiSelectToolbarItemsCtlr::updateToolbarButtonImages()
{
    const int mode = m_parentController->multiSelectMode();
    ZV_ASSERT(mode != 0, kNotInMultiSelectMode);
    if (mode == 1)
        updateToolbarButtonWithImageTitle(*m_copyButtonItem, multiSelectImage("Copy.png"),
                                          multiSelectText(m_parentController->isLocalFolder() ? u"Move" : u"Download"));
    else if (mode == 3)
        updateToolbarButtonWithImageTitle(*m_emailButtonItem, multiSelectImage("SendMail.png"),
                                          multiSelectText(u"Send"));
    else
    {
        // The face gets wider as the count grows, for example from "Delete" to "Delete (12)", so
        // the item's custom view is resized for it before the button shows it.
        const pf::ImageRef face = compositeWithImage(multiSelectImage("Trash.png"), multiSelectText(u"Delete"));
        ToolbarController::resizeCustomViewBarButtonItem(*m_deleteButtonItem, face);
        m_deleteButton->setImage(face, pf::ControlStateNormal);
    }
}

void MultiSelectToolbarItemsCtlr::updateToolbarButtonWithImageTitle(pf::BarButtonItem& item, const pf::ImageRef& icon,
                                                                    const std::u16string& title)
{
    item.setImage(compositeWithImage(icon, title));
}

pf::ImageRef MultiSelectToolbarItemsCtlr::compositeWithImage(const pf::ImageRef& icon, const std::u16string& title)
{
    const unsigned n = m_parentController->selectedItemsCount();
    // The count is passed as text, since fill takes strings for its placeholders. "Send" with 3
    // picked gives "Send (3)", and with none picked it stays "Send". updateToolbarButtonImages
    // composes one face per call, which is why m_shownTitle then matches the current mode's
    // button.
    m_shownTitle = n == 0 ? title : screens::fill(u"%@ (%d)", {title, shell_text::utf16(std::to_string(n))});
    return ToolbarController::compositeWithImage(icon, m_shownTitle);
}

bool MultiSelectToolbarItemsCtlr::isOperationEnabled() const
{
    switch (m_parentController->multiSelectMode())
    {
    case 1: return m_copyButtonItem->isEnabled();
    // Delete is read from the inner button, because updateToolbarButtonStates sets the enabled
    // state there and not on m_deleteButtonItem.
    case 2: return m_deleteButton->isEnabled();
    case 3: return m_emailButtonItem->isEnabled();
    default: return false;
    }
}
