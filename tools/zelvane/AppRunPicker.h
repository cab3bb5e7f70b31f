#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pf {
class NavigationController;
}

namespace zelvane {

struct ScriptLine;

// The image picker's commands of app-run. The picker is the one the shell
// hands an editor; a stand-in editor is its delegate, prints "picked WxH"
// and keeps the picture.
//   picker open [REPO]      the picker presented on a navigation bar of its
//                           own: its root (the photo albums' entry and the
//                           local repositories), or with REPO (a
//                           repository's short name or a served service's
//                           name) the grid of that repository's root, as a
//                           host's source list opens it
//   picker rows             the top level: "picker: "TITLE" list|grid N
//                           entries", then each row's entries
//   picker grid             the top grid's sections and icons with their
//                           thumbnail state: "icon I "TITLE"
//                           folder|image|generating|failed"
//   picker tap N            a finger on entry N of the top level (a row, or
//                           an icon of the grid)
//   picker back             the top level popped
//   picker save NAME        the last picked picture as NAME.png in --out DIR
//   picker close            the picker dismissed
// Every command waits until the level's load, its thumbnails and a fetch
// have settled.
class AppRunPicker
{
public:
    AppRunPicker(std::string out, std::function<void(const std::string&)> say);
    ~AppRunPicker();
    AppRunPicker(const AppRunPicker&) = delete;
    AppRunPicker& operator=(const AppRunPicker&) = delete;

    bool command(const std::string& cmd, ScriptLine& line, bool running);
    void processEnded();

    // The titles of the entries of the picker at the bottom of nav (its
    // root), once settled.
    static std::vector<std::u16string> rootTitles(pf::NavigationController& nav);
    // For an editor's own pick commands: on the picker whose root is at
    // the bottom of nav, the "Photo Albums" row, the "Saved Photos" row and
    // the icon of the picture file named (a file directly in the photo
    // library's folder), each tapped as a finger does. Says "PREFIX: photos
    // N" and "PREFIX: tap photo NAME"; a missing picture is a script error.
    static void pickSavedPhoto(pf::NavigationController& nav, const std::string& fileName, ScriptLine& line,
                               const std::function<void(const std::string&)>& say, const std::string& prefix);

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

} // namespace zelvane
