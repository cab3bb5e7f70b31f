#pragma once
#include <string>
#include <vector>

#include "platform/controls/PfBars.h"
#include "platform/runtime/PfObject.h"
#include "platform/ui/PfImage.h"

class FileListViewController;
class ZVActionSheet;
namespace pf {
class Button;
} // namespace pf

// The file list's toolbar while items are picked: the mode's operation
// button (Move or Download, Delete, Send) whose face carries the count of
// picked items, and Cancel. Made once per screen.
class MultiSelectToolbarItemsCtlr : public pf::Object
{
public:
    explicit MultiSelectToolbarItemsCtlr(FileListViewController& parent);
    ~MultiSelectToolbarItemsCtlr() override;
    static pf::Ref<MultiSelectToolbarItemsCtlr> initWithFileListViewController(FileListViewController& parent);

    std::vector<pf::Ref<pf::BarButtonItem>> toolbarItems();
    void updateToolbarButtonStates();
    void updateToolbarButtonImages();
    void updateToolbarButtonWithImageTitle(pf::BarButtonItem& item, const pf::ImageRef& icon,
                                           const std::u16string& title);
    // The face: the title with the picked count when there is one.
    pf::ImageRef compositeWithImage(const pf::ImageRef& icon, const std::u16string& title);

    const pf::Ref<pf::BarButtonItem>& copyButtonItem() const { return m_copyButtonItem; }
    const pf::Ref<pf::BarButtonItem>& deleteButtonItem() const { return m_deleteButtonItem; }
    pf::Button& deleteButton() const { return *m_deleteButton; }
    const pf::Ref<pf::BarButtonItem>& emailButtonItem() const { return m_emailButtonItem; }
    const pf::Ref<pf::BarButtonItem>& cancelButtonItem() const { return m_cancelButtonItem; }
    const pf::Ref<ZVActionSheet>& deleteSheet() const { return m_deleteSheet; }
    void setDeleteSheet(const pf::Ref<ZVActionSheet>& sheet) { m_deleteSheet = sheet; }
    // The operation button's title as shown ("Delete (2)") and its state.
    const std::u16string& shownTitle() const { return m_shownTitle; }
    bool isOperationEnabled() const;

private:
    void makeItems();

    pf::Ref<pf::BarButtonItem> m_copyButtonItem;
    pf::Ref<pf::BarButtonItem> m_deleteButtonItem;
    pf::Ref<pf::Button> m_deleteButton;
    pf::Ref<pf::BarButtonItem> m_emailButtonItem;
    pf::Ref<pf::BarButtonItem> m_cancelButtonItem;
    FileListViewController* m_parentController;
    pf::Ref<ZVActionSheet> m_deleteSheet;
    std::u16string m_shownTitle;
};
