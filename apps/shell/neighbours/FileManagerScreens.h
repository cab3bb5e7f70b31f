#pragma once
#include <string>
#include <vector>

#include "apps/shell/attachments/AttachmentDetailsViewController.h"
#include "apps/shell/attachments/AttachmentsListViewController.h"
#include "apps/shell/browser/FileListViewController.h"
#include "apps/shell/models/FileListItem.h"
#include "apps/shell/neighbours/RVRepository.h"
#include "platform/controllers/PfViewController.h"

// Stand-ins of the file manager's and the mail's screens that the root
// navigation pushes and answers: each keeps what it was made with, logs
// what is asked of it and calls its delegates as the real screens do. The
// file list itself is apps/shell/browser's.

// The details of one file.
class FileDetailsViewController : public pf::ViewController
{
public:
    FileDetailsViewController(const pf::Ref<FileListItem>& item, NavigationDelegate* navigationDelegate)
        : m_item(item), m_navigationDelegate(navigationDelegate)
    {
    }
    const char* className() const override { return "FileDetailsViewController"; }
    const pf::Ref<FileListItem>& item() const { return m_item; }
    NavigationDelegate* navigationDelegate() const { return m_navigationDelegate; }
    bool shouldPopToRoot() const { return true; }

private:
    pf::Ref<FileListItem> m_item;
    NavigationDelegate* m_navigationDelegate;
};

class SaveAsViewController;

// Told of the Save As screen's choice and of its going.
class SaveAsViewDelegate
{
public:
    virtual ~SaveAsViewDelegate() = default;
    virtual void saveAsViewDidSelectFolder(SaveAsViewController& view, const pf::Ref<RVRepositoryItem>& folder,
                                           const std::u16string& fileName) = 0;
    virtual void selectFolderViewDidDisappear(SaveAsViewController& view) = 0;
};

// The Save As screen: a folder and a name chosen by the user (answer), or
// cancelled; its delegate hears the choice, then that it has gone.
class SaveAsViewController : public pf::ViewController
{
public:
    explicit SaveAsViewController(SaveAsViewDelegate* delegate) : m_delegate(delegate) {}
    const char* className() const override { return "SaveAsViewController"; }
    void setOriginalFilename(const std::u16string& name) { m_originalFilename = name; }
    const std::u16string& originalFilename() const { return m_originalFilename; }
    void setItemToAddUTI(const std::string& uti) { m_uti = uti; }
    const std::string& itemToAddUTI() const { return m_uti; }
    void setMustClose(bool mustClose) { m_mustClose = mustClose; }
    bool mustClose() const { return m_mustClose; }
    // The user chose a folder and a name: the choice, then the screen goes.
    void answer(const pf::Ref<RVRepositoryItem>& folder, const std::u16string& fileName);
    void cancelButtonAction(pf::Object* sender);

private:
    SaveAsViewDelegate* m_delegate;
    std::u16string m_originalFilename;
    std::string m_uti;
    bool m_mustClose = false;
};

// The mail's list of received attachments and the details of one are
// the attachments screens'.
