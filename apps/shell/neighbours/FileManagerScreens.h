#pragma once
#include <string>
#include <vector>

#include "apps/shell/browser/FileDetailsViewController.h"
#include "apps/shell/browser/FileListViewController.h"
#include "apps/shell/models/FileListItem.h"
#include "apps/shell/neighbours/RVRepository.h"
#include "platform/controllers/PfViewController.h"

// Stand-ins of the file manager's and the mail's screens that the root
// navigation pushes and answers: each keeps what it was made with, logs
// what is asked of it and calls its delegates as the real screens do. The
// file list and the details of a file are apps/shell/browser's.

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

// The mail's list of received attachments and the details of one.
class AttachmentsListViewController : public pf::ViewController
{
public:
    AttachmentsListViewController(NavigationDelegate* navigationDelegate, bool deferredRefresh)
        : m_navigationDelegate(navigationDelegate), m_deferredRefresh(deferredRefresh)
    {
    }
    const char* className() const override { return "AttachmentsListViewController"; }
    bool deferredRefresh() const { return m_deferredRefresh; }
    NavigationDelegate* navigationDelegate() const { return m_navigationDelegate; }
    bool shouldPopToRoot() const { return true; }

private:
    NavigationDelegate* m_navigationDelegate;
    bool m_deferredRefresh;
};

class AttachmentDetailsViewController : public pf::ViewController
{
public:
    explicit AttachmentDetailsViewController(const pf::Ref<pf::Object>& attachment) : m_attachment(attachment) {}
    const char* className() const override { return "AttachmentDetailsViewController"; }

private:
    pf::Ref<pf::Object> m_attachment;
};
