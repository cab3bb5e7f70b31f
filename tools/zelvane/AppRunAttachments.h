#pragma once
#include <functional>
#include <string>

class AttachmentsListViewController;
namespace pf {
class ViewController;
}

namespace zelvane {

struct ScriptLine;

// The attachments screens' commands of app-run (the list itself is pushed
// by the navigation's bare "attachments"):
//   attachments account ADDR...   the account editor's tokens set to the
//                                 addresses, then its Save (the mailbox
//                                 waited for)
//   attachments row N             taps row N of the list
//   attachments details N         the detail button of row N
//   attachments select ROW...     taps rows while the list picks them
//   attachments mode none|copy|download|delete|send   the picking mode
//   attachments toolbar [refresh|send|copy|download|delete]   taps the base
//                                 toolbar's button (none: only the line)
//   attachments commit            the operation set's button
//   attachments cancel            the operation set's Cancel
//   attachments wait              until the mailbox answered
// toolbar, select and cancel print the toolbar: `toolbar shown|hidden
// refresh=0|1 send=... delete=...` for the base set, or `toolbar
// shown|hidden "TITLE" enabled|disabled` for an operation's.
// The screens print their lines (mailbox requests, rows, alerts).
class AppRunAttachments
{
public:
    explicit AppRunAttachments(std::function<void(const std::string&)> say) : m_say(std::move(say)) {}
    bool command(const std::string& cmd, ScriptLine& line, bool running);
    // The list's or the details' rows for "screen"; false for other screens.
    static bool printScreen(pf::ViewController& c, const std::function<void(const std::string&)>& say);
    static void printToolbar(AttachmentsListViewController& list, const std::function<void(const std::string&)>& say);

private:
    std::function<void(const std::string&)> m_say;
};

} // namespace zelvane
