#pragma once
#include <string>
#include <vector>

#include "apps/shell/models/FileListItem.h"
#include "apps/shell/neighbours/RVRepository.h"

class AttachmentsListItem;
class FileListViewController;

// What a folder chooser or the shell asks of the file list on top.
class FileListAbilities
{
public:
    virtual ~FileListAbilities() = default;
    virtual const pf::Ref<RVRepositoryItem>& directoryItem() const = 0;
    virtual bool isAddingItem() const = 0;
    virtual bool canAddFolder() const = 0;
    virtual bool isLocalFolder() const = 0;
    virtual bool contentWasRefreshed() const = 0;
    virtual void cancelAddOperation() = 0;
    // None: the item could not be made.
    virtual void finishAddOperation(const pf::Ref<FileListItem>& item) = 0;
    virtual void addItemWithNameOfTypeSaveAsMode(const std::u16string& name, const std::string& type,
                                                 bool saveAsMode) = 0;
    virtual void addFolder(pf::Object* sender) = 0;
};

// The object that navigates for the file lists (the root navigation, a
// folder chooser). Every operation is optional: a list sends one only when
// the delegate responds to its selector (the constants below), except
// setCanNavGoBack and navigateToFileListItemNumber, which it always sends.
class NavigationDelegate
{
public:
    static constexpr const char* kIsItemSelectable = "isItemSelectable:";
    static constexpr const char* kSelectableItemUTIs = "selectableItemUTIs";
    static constexpr const char* kViewFileDetails = "viewFileDetails:";
    static constexpr const char* kDisplayPromptMessage = "displayPromptMessage:withTimeout:";
    static constexpr const char* kViewAttachmentDetails = "viewAttachmentDetails:";

    virtual ~NavigationDelegate() = default;
    virtual bool responds(const char* selector) const
    {
        (void)selector;
        return false;
    }
    virtual void setCanNavGoBack(bool canGoBack) { (void)canGoBack; }
    virtual bool canNavGoBack() { return true; }
    virtual bool isItemSelectable(const pf::Ref<FileListItem>& item)
    {
        (void)item;
        return true;
    }
    // Empty: every type.
    virtual std::vector<std::string> selectableItemUTIs() { return {}; }
    virtual void displayPromptMessage(const std::u16string& text, double timeout) { (void)text, (void)timeout; }
    virtual bool viewFileDetails(const pf::Ref<FileListItem>& item)
    {
        (void)item;
        return false;
    }
    // The details of a mail attachment's record.
    virtual void viewAttachmentDetails(const pf::Ref<AttachmentsListItem>& attachment) { (void)attachment; }
    // Each answers whether it navigated.
    virtual bool navigateToDirectory(const pf::Ref<RVRepositoryItem>& folder)
    {
        (void)folder;
        return false;
    }
    virtual bool navigateToFileListItem(const pf::Ref<FileListItem>& item, bool animated)
    {
        (void)item, (void)animated;
        return false;
    }
    virtual bool navigateToFileListItemNumber(int index, const std::vector<pf::Ref<FileListItem>>* contents,
                                              bool animated) = 0;
};

// Told about the names typed for new items in a list; the optional
// operations only when it responds to their selectors.
class FileListDelegate
{
public:
    static constexpr const char* kWillCancelAdding = "fileListControllerWillCancelledAddingItem:";
    static constexpr const char* kShouldAddItem = "fileListController:shouldAddItemWithName:ofType:acceptableName:";
    static constexpr const char* kIsValidItemName = "isValidItemName:";

    virtual ~FileListDelegate() = default;
    virtual bool responds(const char* selector) const
    {
        (void)selector;
        return false;
    }
    virtual void fileListControllerDidAddItemWithName(FileListViewController& list, const std::u16string& name,
                                                      const std::string& type) = 0;
    virtual void fileListControllerWillCancelledAddingItem(FileListViewController& list) { (void)list; }
    virtual bool isValidItemName(const std::u16string& name)
    {
        (void)name;
        return true;
    }
    // May replace the name in acceptableName; NO refuses it.
    virtual bool fileListControllerShouldAddItemWithNameOfTypeAcceptableName(FileListViewController& list,
                                                                          const std::u16string& name,
                                                                          const std::string& type,
                                                                          std::u16string& acceptableName)
    {
        (void)list, (void)name, (void)type, (void)acceptableName;
        return true;
    }
};
