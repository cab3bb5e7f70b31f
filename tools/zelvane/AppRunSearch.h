#pragma once
#include <functional>
#include <memory>
#include <string>

namespace zelvane {

struct ScriptLine;

// The search, navigation history and sectioned lists of app-run. The search
// runs over its own repositories array: the documents ("local") first, then
// the services served from folders (remote NAME DIR) added to it; its
// results feed a repository-grouped list, an exclusive-section list over
// that and a section selector over that (made here, on no screen).
//   search "QUERY"               a new search (the documents searched before
//                                the line ends; services batch by batch,
//                                one per their delay)
//   search cancel                cancels the running searches
//   search add NAME | drop NAME  a service joins or leaves the array
//   search move I J              the array's repository I moves to J
//   results                      the grouped list: each section's title and
//                                rows, the running state and whether the
//                                platform's background task is held
//   exclusive N|all              the exclusive-section list shows one
//                                section or all
//   history push REPO FOLDER | back | forward | clear | show
//                                the navigation history of folders (each
//                                pushed folder is listed, its parents too)
//   selector tap N | show        a tap on segment N (0 is "All"); the
//                                segments with their widths
// The exclusive list's batches print "list remove-section S", "list
// insert-section S", "list move-section A B" and "list rows -(S,R)...
// ~(S,R)>(S,R)... +(S,R)..."; its titles "title S "NAME""; the search
// "search: searching=1|0"; the history "history: ..."
// lines.
class AppRunSearch
{
public:
    explicit AppRunSearch(std::function<void(const std::string&)> say);
    ~AppRunSearch();
    AppRunSearch(const AppRunSearch&) = delete;
    AppRunSearch& operator=(const AppRunSearch&) = delete;

    bool command(const std::string& cmd, ScriptLine& line, bool running);
    // The process ended: the search, lists and history go without reports.
    void processEnded();

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

} // namespace zelvane
