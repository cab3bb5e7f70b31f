#pragma once
#include <functional>
#include <string>

namespace zelvane {

struct ScriptLine;

// The mail's commands of app-run:
//   mail server URL          the relay's web service (scheme://host[:port])
//   mail compose FILE...     mails documents of Documents through the root
//                            navigation: the send-mail dialog opens
//   mail field to|cc|bcc|from|subject|message   taps the field
//   mail tap send|cancel     the dialog's bar buttons
//   mail token to|cc|bcc N   taps the N-th token of the field
//   mail contact to|cc|bcc   the field's contact button (the people picker)
//   mail picker N            the N-th row of the picker's table on top
//   mail picker cancel       the picker's Cancel
//   mail pick N              the N-th completion row
//   mail show                prints the dialog's state
//   mail wait                turns the main loop until the mailing ended
//   contacts add "NAME" ADDR[:LABEL]...   a person in the address book
// The dialog prints its own lines (mail send ..., mail cancel, alerts).
class AppRunMail
{
public:
    explicit AppRunMail(std::function<void(const std::string&)> say) : m_say(std::move(say)) {}
    // Runs the command when it is one of the mail's (true); other "mail"
    // lines are left to the navigation.
    bool command(const std::string& cmd, ScriptLine& line, bool running);

private:
    std::function<void(const std::string&)> m_say;
};

} // namespace zelvane
