#pragma once
#include <functional>
#include <string>

class DocumentSourcesViewController;

namespace zelvane {

struct ScriptLine;

// The root sources screen's commands of app-run, each done as a finger
// does it on the home screen (the landed row, nav-button and screen reach
// the screen too):
//   row-delete S R          the row's delete control, then its Delete
//                           confirmation (edit mode)
//   row-move S R S2 R2      the row's reorder control dragged onto the
//                           middle of row R2 of section S2 and let go
//   row-insert S R          the row's insert control (edit mode)
//   attachments-account create | done | cancel
//                           the mail-attachments account's editor opened
//                           to create the account, or its Done or Cancel
// and what `screen` prints of the sources (printSources): one line per
// section with its category, one per row with its name, accessory and
// editing controls.
class AppRunSources
{
public:
    explicit AppRunSources(std::function<void(const std::string&)> say) : m_say(std::move(say)) {}
    bool command(const std::string& cmd, ScriptLine& line, bool running);
    static void printSources(DocumentSourcesViewController& sources,
                             const std::function<void(const std::string&)>& say);

private:
    std::function<void(const std::string&)> m_say;
};

} // namespace zelvane
