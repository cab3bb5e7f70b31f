#pragma once
// The mail tests: a private folder, the stand-in's relay and mailbox, a
// default server pointed at it, and a scripted send-mail dialog.
#include "apps/mail/relay/Mailer.h"
#include "apps/mail/relay/MailText.h"
#include "apps/shell/helpers/ShellServices.h"
#include "apps/storage-client/server/RVServer.h"
#include "foundation/base/tests/TempFolders.h"
#include "platform/network/tests/RvStandIn.h"
#include "platform/store/PfSecretStore.h"
#include "platform/store/PfUserDefaults.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <netinet/in.h>
#include <arpa/inet.h>
#include <unistd.h>

// A private folder, removed with what is in it when the test program ends.
inline std::string mailTestFolder()
{
    return zvtest::makeTempDir("zv-mail");
}

inline void mailWriteFile(const std::string& path, const std::string& bytes)
{
    // Replaces an existing file. The temporary stream closes at the end of the statement, so the
    // bytes can be read back on return; a failed open is silent.
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string mailReadFile(const std::string& path)
{
    // A file that cannot be opened reads as an empty string, just like an empty file.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs a command; its standard output, and its exit status in *status.
inline std::string mailRun(const std::string& command, int* status = nullptr)
{
    std::string out;
    // The command goes through the shell and only its standard output is captured. If popen fails,
    // *status keeps the caller's value.
    FILE* p = popen(command.c_str(), "r");
    if (!p)
        return out;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, p)) > 0)
        out.append(buffer, n);
    // pclose waits for the command and returns a wait status, not the exit code, hence the macros:
    // "exit 3" gives 3, and a command ended by a signal gives -1.
    const int rc = pclose(p);
    if (status)
        *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return out;
}

// Points the default server at a host ("127.0.0.1:PORT") for one test.
class DefaultServerScope
{
public:
    explicit DefaultServerScope(const std::string& host)
    {
        RVServer::setDefaultRVServer(pf::make<RVServer>(mail_text::utf16(host), u"http"));
    }
    // Goes back to the default rather than to the server set before, so these scopes are not meant
    // to be nested.
    ~DefaultServerScope() { RVServer::resetDefault(); }
};

// A TCP port that accepts connections and never answers.
class SilentPort
{
public:
    SilentPort()
    {
        // Nothing calls accept: the kernel completes connections into the listen queue, so a
        // client connects and then waits for a reply. The zeroed port in the address asks for any
        // free one, and getsockname reads back which was given. If a step fails, m_port stays 0.
        m_fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && listen(m_fd, 8) == 0 &&
            getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
            m_port = ntohs(a.sin_port);
    }
    ~SilentPort() { close(m_fd); }
    std::string host() const { return "127.0.0.1:" + std::to_string(m_port); }

private:
    int m_fd = -1;
    int m_port = 0;
};

// The scope's stores in a folder of the test's own.
class MailServices : public ShellServices
{
public:
    explicit MailServices(const std::string& folder)
        : secrets(folder + "/items.zvk", folder + "/store.key"), defaults(folder + "/defaults.plist")
    {
    }
    pf::SecretStore& secretStore() const override { return secrets; }
    pf::UserDefaults& userDefaults() const override { return defaults; }
    std::string packDocumentBundle(const std::string& bundlePath) const override
    {
        // A path the test did not enter in bundles gives an empty string.
        return bundles.count(bundlePath) ? bundles.at(bundlePath) : std::string();
    }
    // Mutable because the const getters above hand out non-const references.
    mutable pf::SecretStore secrets;
    mutable pf::UserDefaults defaults;
    std::map<std::string, std::string> bundles;
};

// The send-mail dialog as a test plays it.
class ScriptedComposer : public EmailComposer
{
public:
    void setDelegate(EmailViewControllerDelegate* d) override { delegate = d; }
    void setMessageSubject(const std::u16string& s) override { subject = s; }
    void setAttachmentName(const std::u16string& n) override { attachmentName = n; }
    // The controller is ignored; nothing appears on screen and only the flag records the call.
    void presentOn(pf::ViewController*) override { presented = true; }
    void dismissDialog() override { dismissed = true; }
    EmailViewControllerDelegate* delegate = nullptr;
    std::u16string subject, attachmentName;
    bool presented = false, dismissed = false;
};

class ScriptedComposerFactory : public EmailComposerFactory
{
public:
    pf::Ref<EmailComposer> createComposer() override
    {
        // Each call makes a new dialog and last follows the newest; it is null until the first
        // call.
        last = pf::make<ScriptedComposer>();
        return last;
    }
    pf::Ref<ScriptedComposer> last;
};

// "started;progress N;finished CODE text;cancelled;closed;" in order.
class MailLog : public ZVMailSenderDelegate
{
public:
    void mailerStartedSending(Mailer&) override { log += "started;"; }
    void mailerSendingProgress(Mailer&, int percent) override
    {
        // Progress goes to the counters and not to the log, so comparing the log does not depend
        // on how many reports arrive.
        ++progressReports;
        lastPercent = percent;
    }
    void mailerFinishedSendingWithStatus(Mailer&, const MailError* error) override
    {
        ++finishes;
        // A null error means success. Code 7 with the text Relay says no is logged as: failed 7
        // "Relay says no";
        if (!error)
            log += "sent;";
        else
            log += "failed " + std::to_string(error->code) + " \"" + mail_text::utf8(error->localizedDescription()) +
                   "\";";
    }
    void mailerUserCancelled(Mailer&) override { log += "cancelled;"; }
    void mailerCloseDialog(Mailer& mailer) override
    {
        log += "closed;";
        // Runs after "closed;" is logged and while the mailer is still inside its callback; an
        // unset hook is skipped.
        if (onClose)
            onClose(mailer);
    }
    std::string log;
    int finishes = 0;
    int progressReports = 0;
    // -1 means no report has come yet, which keeps it apart from a report of 0 percent.
    int lastPercent = -1;
    std::function<void(Mailer&)> onClose;
};
