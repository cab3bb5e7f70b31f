#pragma once
#include <functional>
#include <string>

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
//   attachments toolbar download|delete   starts the operation (its mode)
//   attachments commit            runs it over the picked rows
//   attachments wait              until the mailbox answered
// The screens print their lines (mailbox requests, rows, alerts).
class AppRunAttachments
{
public:
    explicit AppRunAttachments(std::function<void(const std::string&)> say) : m_say(std::move(say)) {}
    bool command(const std::string& cmd, ScriptLine& line, bool running);
    // The list's or the details' rows for "screen"; false for other screens.
    static bool printScreen(pf::ViewController& c, const std::function<void(const std::string&)>& say);

private:
    std::function<void(const std::string&)> m_say;
};

} // namespace zelvane
