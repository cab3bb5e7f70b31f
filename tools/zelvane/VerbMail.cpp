// zelvane mail-send --server URL --to A[;B] --from F [--cc L] [--bcc L]
//                   [--subject S] [--message-file M] FILE...
//   mails the files through the relay as the send-mail dialog would: the
//   dialog's answers come from the command line; prints "progress N" lines,
//   then "sent" or "failed CODE "text"".
// zelvane mailbox --server URL status | register ADDR... | block ADDR... |
//                 list | get URI OUT | rm URI
//   one request of the attachments mailbox; get writes OUT beside itself
//   and renames it over OUT once complete.
// --server is scheme://host[:port] (plain http only for loopback).
#include "apps/mail/compose/SendMailDialog.h"
#include "apps/mail/mailbox/RVMailboxRepository.h"
#include "apps/mail/relay/Mailer.h"
#include "apps/storage-client/server/RVServer.h"
#include "foundation/engine/FileHelpers.h"
#include "platform/foundation/Utf.h"
#include "platform/runtime/PfRunLoop.h"

#include "tools/zelvane/Verb.h"

#include <climits>
#include <cstdio>
#include <functional>
#include <map>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::u16string mailVerbUtf16(const std::string& s, bool* ok = nullptr)
{
    std::u16string out;
    const bool good = zvplatform::utf::Utf8ToUtf16(s.data(), s.size(), out);
    if (ok)
        *ok = good;
    return good ? out : std::u16string();
}

std::string mailVerbUtf8(const std::u16string& s)
{
    return zvplatform::utf::Utf16ToUtf8(s);
}

// The server of --server, or none (with the message in why).
pf::Ref<RVServer> mailVerbServer(const std::string& url, std::string& why)
{
    const size_t sep = url.find("://");
    std::string host = sep == std::string::npos ? std::string() : url.substr(sep + 3);
    while (!host.empty() && host.back() == '/')
        host.pop_back();
    if (sep == std::string::npos || sep == 0 || host.empty() || host.find_first_of("/?#@ ") != std::string::npos)
    {
        why = "--server " + url + ": not SCHEME://HOST[:PORT]";
        return nullptr;
    }
    return pf::make<RVServer>(mailVerbUtf16(host), mailVerbUtf16(url.substr(0, sep)));
}

// The addresses of an option as the dialog's token fields hold them: split
// at ";", blanks around each trimmed, empty entries dropped.
std::vector<std::u16string> mailVerbAddresses(const std::u16string& text)
{
    std::vector<std::u16string> out;
    size_t start = 0;
    while (start <= text.size())
    {
        size_t end = text.find(u';', start);
        if (end == std::u16string::npos)
            end = text.size();
        size_t a = start, b = end;
        while (a < b && (text[a] == u' ' || text[a] == u'\t'))
            ++a;
        while (b > a && (text[b - 1] == u' ' || text[b - 1] == u'\t'))
            --b;
        if (b > a)
            out.push_back(text.substr(a, b - a));
        start = end + 1;
    }
    return out;
}

std::u16string mailVerbJoin(const std::vector<std::u16string>& list)
{
    std::u16string out;
    for (const std::u16string& a : list)
        out += (out.empty() ? u"" : u";") + a;
    return out;
}

bool runMainLoopUntil(const std::function<bool()>& done)
{
    // A bound on the turns, not on time: each turn waits at most 0.05 s.
    for (int i = 0; i < 20 * 3600 && !done(); ++i)
        pf::RunLoop::main().runOnce(0.05);
    return done();
}

// The dialog of the command line: it only records that it was shown.
class CommandLineComposer : public EmailComposer
{
public:
    void setDelegate(EmailViewControllerDelegate* d) override { delegate = d; }
    void setMessageSubject(const std::u16string& s) override { subject = s; }
    void setAttachmentName(const std::u16string&) override {}
    void presentOn(pf::ViewController*) override {}
    void dismissDialog() override {}
    EmailViewControllerDelegate* delegate = nullptr;
    std::u16string subject;
};

class CommandLineComposerFactory : public EmailComposerFactory
{
public:
    pf::Ref<EmailComposer> createComposer() override
    {
        composer = pf::make<CommandLineComposer>();
        return composer;
    }
    pf::Ref<CommandLineComposer> composer;
};

class MailSendReport : public ZVMailSenderDelegate
{
public:
    void mailerSendingProgress(Mailer&, int percent) override { std::printf("progress %d\n", percent); }
    void mailerFinishedSendingWithStatus(Mailer&, const MailError* error) override
    {
        if (error)
            std::printf("failed %lld \"%s\"\n", static_cast<long long>(error->code),
                        mailVerbUtf8(error->localizedDescription()).c_str());
        else
            std::printf("sent\n");
        std::fflush(stdout);
        ended = true;
        failed = error != nullptr;
    }
    void mailerUserCancelled(Mailer&) override
    {
        std::printf("cancelled\n");
        ended = true;
        failed = true;
    }
    bool ended = false, failed = false;
};

int runMailSend(const std::vector<std::string>& args)
{
    const char* usage = "mail-send: usage: zelvane mail-send --server URL --to A[;B] --from F [--cc L] [--bcc L] "
                        "[--subject S] [--message-file M] FILE...";
    std::map<std::string, std::string> options;
    std::vector<std::string> files;
    for (size_t i = 0; i < args.size(); ++i)
    {
        const std::string& a = args[i];
        if (a == "--server" || a == "--to" || a == "--from" || a == "--cc" || a == "--bcc" || a == "--subject" ||
            a == "--message-file")
        {
            if (i + 1 >= args.size())
                return zelvane::fail(usage);
            options[a] = args[++i];
        }
        else if (a.size() > 1 && a[0] == '-')
            return zelvane::fail(usage);
        else
            files.push_back(a);
    }
    if (!options.count("--server") || !options.count("--to") || !options.count("--from") || files.empty())
        return zelvane::fail(usage);
    std::string why;
    pf::Ref<RVServer> server = mailVerbServer(options["--server"], why);
    if (!server)
        return zelvane::fail("mail-send: " + why);
    std::u16string message;
    if (options.count("--message-file"))
    {
        std::ifstream in(options["--message-file"], std::ios::binary);
        if (!in)
            return zelvane::fail("mail-send: " + options["--message-file"] + ": cannot be read");
        std::stringstream text;
        text << in.rdbuf();
        bool ok = false;
        message = mailVerbUtf16(text.str(), &ok);
        if (!ok)
            return zelvane::fail("mail-send: " + options["--message-file"] + ": not UTF-8 text");
    }
    std::vector<MailerItem> items;
    for (const std::string& f : files)
    {
        struct stat st;
        char resolved[PATH_MAX];
        if (::stat(f.c_str(), &st) != 0 || !::realpath(f.c_str(), resolved))
            return zelvane::fail("mail-send: " + f + ": no such file or folder");
        MailerItem item;
        item.absolutePath = item.contentPath = resolved;
        const std::string name = item.absolutePath.substr(item.absolutePath.rfind('/') + 1);
        item.fileName = mailVerbUtf16(name);
        item.itemURI = "/" + name;
        items.push_back(item);
    }
    bool ok = true;
    const std::u16string to = mailVerbUtf16(options["--to"], &ok), from = mailVerbUtf16(options["--from"], &ok);
    if (!ok)
        return zelvane::fail("mail-send: the addresses are not UTF-8 text");
    // The dialog's checks before it hands the addresses over: a To address
    // and a sender are required, and each address must hold one "@" with
    // text on both sides.
    const std::vector<std::u16string> toList = mailVerbAddresses(to), ccList = mailVerbAddresses(mailVerbUtf16(options["--cc"])),
                                      bccList = mailVerbAddresses(mailVerbUtf16(options["--bcc"]));
    const std::vector<std::u16string> fromList = mailVerbAddresses(from);
    if (toList.empty())
        return zelvane::fail("mail-send: A valid email address must be entered in the To field.");
    if (fromList.empty())
        return zelvane::fail("mail-send: A valid email address must be entered in the From field.");
    std::u16string bad;
    for (const auto* list : {&toList, &ccList, &bccList})
        if (bad.empty())
            bad = SendMailDialog::validateEmailAddresses(*list);
    if (bad.empty())
        bad = SendMailDialog::validateEmailAddresses({mailVerbJoin(fromList)});
    if (!bad.empty())
        return zelvane::fail("mail-send: \"" + mailVerbUtf8(bad) +
                             "\" is not a valid email address. Please correct the address and try again.");
    RVServer::setDefaultRVServer(server);
    auto factory = std::make_shared<CommandLineComposerFactory>();
    EmailComposerFactory::setCurrent(factory);
    MailSendReport report;
    auto mailer = pf::make<Mailer>();
    int status = 0;
    if (!mailer->sendAttachments(items, nullptr, &report))
        status = zelvane::fail("mail-send: a file is locked");
    else if (!factory->composer || !factory->composer->delegate)
        status = zelvane::fail("mail-send: the mail could not be prepared");
    else
    {
        const std::u16string subject =
            options.count("--subject") ? mailVerbUtf16(options["--subject"]) : factory->composer->subject;
        if (!factory->composer->delegate->mailSendTo(mailVerbJoin(toList), mailVerbJoin(fromList),
                                                     mailVerbJoin(ccList), mailVerbJoin(bccList), subject, message))
            status = zelvane::fail("mail-send: the mail could not be sent");
        else if (!runMainLoopUntil([&] { return report.ended; }))
            status = zelvane::fail("mail-send: no answer from the relay");
        else
            status = report.failed ? zelvane::kExitFailure : 0;
    }
    mailer.reset();
    EmailComposerFactory::setCurrent(nullptr);
    RVServer::resetDefault();
    return status;
}

class MailboxReport : public RVMailboxRepositoryDelegate
{
public:
    void mailboxErrorOccured(RVMailboxRepository&, const ZVError& e) override
    {
        std::string text;
        if (e.userInfo)
        {
            for (const char16_t* key : {u"description", ZVError::kLocalizedDescriptionKey})
            {
                auto it = e.userInfo->find(key);
                if (it != e.userInfo->end() && text.empty())
                    text = mailVerbUtf8(it->second.string());
            }
        }
        std::printf("failed %s %lld \"%s\"\n", e.domain.c_str(), static_cast<long long>(e.code), text.c_str());
        end(true);
    }
    void mailboxStatusReceived(RVMailboxRepository&, bool ok) override
    {
        std::printf("status %s\n", ok ? "OK" : "not OK");
        end(!ok);
    }
    void mailboxAddressesRegistered(RVMailboxRepository&, const std::vector<std::u16string>& a) override
    {
        std::printf("registered %zu\n", a.size());
        end(false);
    }
    void mailboxAddressesBlocked(RVMailboxRepository&, const std::vector<std::u16string>& a) override
    {
        std::printf("blocked %zu\n", a.size());
        end(false);
    }
    void mailboxListOfAttachmentsReceived(RVMailboxRepository&,
                                          const std::vector<pf::Ref<RVMailboxAttachment>>& list) override
    {
        for (const auto& a : list)
            std::printf("attachment %s %lld \"%s\"\n", mailVerbUtf8(a->uri()).c_str(),
                        static_cast<long long>(a->valueForKey(attachmentSize).toInt()),
                        mailVerbUtf8(a->valueForKey(attachmentFileName).string()).c_str());
        std::printf("attachments %zu\n", list.size());
        end(false);
    }
    void mailboxAttachmentDataReceived(RVMailboxRepository&, RVMailboxAttachment&, const uint8_t* d,
                                       size_t n) override
    {
        if (out && std::fwrite(d, 1, n, out) != n)
            writeFailed = true;
        bytes += n;
    }
    void mailboxAttachmentReceived(RVMailboxRepository&, RVMailboxAttachment&) override { end(false); }
    void mailboxAttachmentDeleted(RVMailboxRepository&, RVMailboxAttachment&) override
    {
        std::printf("deleted\n");
        end(false);
    }
    void end(bool failure)
    {
        std::fflush(stdout);
        ended = true;
        failed = failure;
    }
    FILE* out = nullptr;
    bool writeFailed = false;
    size_t bytes = 0;
    bool ended = false, failed = false;
};

int runMailbox(const std::vector<std::string>& args)
{
    const char* usage = "mailbox: usage: zelvane mailbox --server URL status | register ADDR... | block ADDR... | "
                        "list | get URI OUT | rm URI";
    if (args.size() < 3 || args[0] != "--server")
        return zelvane::fail(usage);
    std::string why;
    pf::Ref<RVServer> server = mailVerbServer(args[1], why);
    if (!server)
        return zelvane::fail("mailbox: " + why);
    const std::string& command = args[2];
    const std::vector<std::string> rest(args.begin() + 3, args.end());
    MailboxReport report;
    auto mailbox = pf::make<RVMailboxRepository>(server.get(), &report);
    std::string partial;
    std::string written; // where get writes: OUT, or the file a link there names
    auto attachment = [&](const std::string& uri) {
        return pf::make<RVMailboxAttachment>(pf::Value::Dictionary{{attachmentURI, pf::Value(mailVerbUtf16(uri))}});
    };
    if (command == "status" && rest.empty())
        mailbox->status();
    else if ((command == "register" || command == "block") && !rest.empty())
    {
        std::vector<std::u16string> addresses;
        for (const std::string& a : rest)
            addresses.push_back(mailVerbUtf16(a));
        if (command == "register")
            mailbox->registerMailAddresses(addresses);
        else
            mailbox->blockMailAddresses(addresses);
    }
    else if (command == "list" && rest.empty())
        mailbox->getListOfAttachments();
    else if (command == "get" && rest.size() == 2)
    {
        // A link is followed to the file it names; what is no file is
        // never replaced.
        const ORX::SaveTarget target = ORX::ResolveSaveTarget(rest[1]);
        if (!target.replaceable())
            return zelvane::fail("mailbox: " + rest[1] + ": " + ORX::SaveTargetKind(target.type) +
                                 ", not a regular file: not replaced");
        written = target.path;
        try
        {
            report.out = ORX::CreateFileBeside(written, partial);
        }
        catch (...)
        {
            return zelvane::fail("mailbox: " + rest[1] + ": cannot be written");
        }
        mailbox->downloadAttachment(attachment(rest[0]));
    }
    else if (command == "rm" && rest.size() == 1)
        mailbox->deleteAttachment(attachment(rest[0]));
    else
        return zelvane::fail(usage);
    if (!runMainLoopUntil([&] { return report.ended; }))
        report.failed = true;
    int status = report.failed ? zelvane::kExitFailure : 0;
    if (report.out)
    {
        bool ok = !report.failed && !report.writeFailed && std::fflush(report.out) == 0 && !std::ferror(report.out);
        ok = std::fclose(report.out) == 0 && ok;
        if (ok && std::rename(partial.c_str(), written.c_str()) == 0)
            std::printf("received %zu\n", report.bytes);
        else
        {
            ::unlink(partial.c_str());
            if (!report.failed)
                status = zelvane::fail("mailbox: " + rest[1] + ": cannot be written");
        }
    }
    return status;
}

zelvane::VerbRegistrar mailSendVerb({"mail-send", "--server URL --to A[;B] --from F [--cc L] [--bcc L] [--subject S] "
                                                  "[--message-file M] FILE...",
                                     "mails files through the relay: progress lines, then sent or failed",
                                     runMailSend});
zelvane::VerbRegistrar mailboxVerb({"mailbox", "--server URL status|register ADDR...|block ADDR...|list|get URI OUT|rm URI",
                                    "one request of the attachments mailbox", runMailbox});

} // namespace
