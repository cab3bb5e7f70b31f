#pragma once
#include <string>
#include <vector>

#include "apps/shell/browser/FileDetailsViewController.h"
#include "apps/shell/browser/FileListViewController.h"
#include "apps/shell/browser/SelectFolderViewController.h"
#include "apps/shell/models/FileListItem.h"
#include "apps/shell/neighbours/RVRepository.h"
#include "platform/controllers/PfViewController.h"

// Stand-ins of the file manager's and the mail's screens that the root
// navigation pushes and answers: each keeps what it was made with, logs
// what is asked of it and calls its delegates as the real screens do. The
// file list, the details of a file and the save-as chooser are
// apps/shell/browser's.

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
