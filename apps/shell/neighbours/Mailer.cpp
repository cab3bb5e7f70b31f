/*
 * Keeps a mail form as plain state: its items, locks, password and flags. One of the two send
 * methods opens the form, then finishSending or mailCancelled reports to the delegate and closes
 * it. Closing goes through closeForm, which the destructor runs as well, so locks taken for the
 * attachments are released even when no outcome arrives.
 */
#include "apps/shell/neighbours/Mailer.h"

#include "apps/kit/alerts/ZVAlertView.h"
#include "apps/shell/app/ShellLog.h"
#include "apps/shell/navigation/NavigationText.h"
#include "apps/wifi-server/front/HTTPWebDavServerReceptionist.h"
#include "apps/shell/screens/ScreensText.h"

#include <algorithm>

Mailer::~Mailer()
{
    closeForm();
}

bool Mailer::sendAttachmentsFormLoadsOnToDelegate(const std::vector<pf::Ref<FileListItem>>& items,
                                                  pf::ViewController*, MailerDelegate* delegate)
{
    HTTPWebDavServerReceptionist& server = HTTPWebDavServerReceptionist::sharedHTTPWebDavServerReceptionist();
    // Every file is checked before any is locked, so a refusal leaves no lock behind and the
    // mailer's state unchanged. The empty token makes any lock count, whoever holds it.
    for (const pf::Ref<FileListItem>& item : items)
        if (item && item->isLocal() && server.isItemLockedAtAbsolutePath(item->repositoryItem()->absolutePath(), ""))
        {
            const std::u16string title = navText(u"File Is Locked");
            const std::u16string message = navText(
                u"This file is currently locked.  Please make sure that it is not open on another device or computer.");
            auto alert = pf::make<ZVAlertView>(title, message, pf::Weak<pf::AlertViewDelegate>(), navText(u"OK"),
                                               std::vector<std::u16string>{});
            screens::logPanel(*alert, title, message, false);
            alert->show();
            return false;
        }
    m_delegate = delegate;
    m_items = items;
    for (const pf::Ref<FileListItem>& item : items)
        if (item && item->isLocal())
        {
            const std::string path = item->repositoryItem()->absolutePath();
            // The token is kept with the path because the lock is removed only for its own token.
            m_locks.emplace_back(path, server.addResourceLockItemForAbsolutePath(path));
        }
    m_formOpen = true;
    m_cancelled = false;
    ShellLog::line("mail form: " + std::to_string(items.size()) + " attachments");
    return true;
}

bool Mailer::sendRemoteAttachments(const std::vector<pf::Ref<FileListItem>>& items, const std::u16string&,
                                   const std::u16string&, pf::ViewController*, MailerDelegate* delegate,
                                   const std::u16string&, const std::u16string& password)
{
    m_delegate = delegate;
    m_items = items;
    // Kept for the sending only; never written or logged.
    m_password = password;
    m_formOpen = true;
    m_cancelled = false;
    ShellLog::line("mail form: " + std::to_string(items.size()) + " attachments by reference");
    return true;
}

void Mailer::cancel()
{
    // Just sets the flag; finishSending reads it later and the form stays open until then.
    m_cancelled = true;
}

void Mailer::mailCancelled()
{
    // Keeps the mailer alive to the end of the method, as the delegate may drop its last reference
    // when told of the closing.
    pf::Ref<pf::Object> keep = shared_from_this();
    m_cancelled = true;
    closeForm();
    if (m_delegate)
        m_delegate->mailerCloseDialog(*this);
}

void Mailer::finishSending(Outcome outcome)
{
    pf::Ref<pf::Object> keep = shared_from_this();
    // One pointer serves the whole sequence, so a delegate replaced during a call does not split
    // the reports between two receivers.
    MailerDelegate* d = m_delegate;
    if (!d)
        return;
    d->mailerStartedSending(*this);
    d->mailerSendingProgress(*this, 50);
    // Tested after the progress call, so a delegate that calls cancel from there gets
    // mailerUserCancelled even for Outcome::Sent.
    if (outcome == Outcome::Cancelled || m_cancelled)
        d->mailerUserCancelled(*this);
    else if (outcome == Outcome::Sent)
        d->mailerFinishedSendingWithStatus(*this, nullptr);
    else
    {
        const ZVError error = ZVError::errorWithDomain("ZVMailErrorDomain", 1,
                                                       std::u16string(u"The mail server refused the message."),
                                                       std::nullopt);
        d->mailerFinishedSendingWithStatus(*this, &error);
    }
    // Closed first, so that in mailerCloseDialog the locks are already gone and isFormOpen answers
    // false.
    closeForm();
    d->mailerCloseDialog(*this);
}

void Mailer::closeForm()
{
    // Asks exists first, since reaching for the shared receptionist would create it and could
    // start the server just to release locks.
    if (!m_locks.empty() && HTTPWebDavServerReceptionist::exists())
        for (const auto& lock : m_locks)
            HTTPWebDavServerReceptionist::sharedHTTPWebDavServerReceptionist().removeResourceLockItemForAbsolutePath(
                lock.first, lock.second);
    m_locks.clear();
    // Zeroed before clear, which resets the length but need not erase the characters.
    std::fill(m_password.begin(), m_password.end(), u'\0');
    m_password.clear();
    m_formOpen = false;
}
