#pragma once
#include <memory>
#include <stdexcept>
#include <string>

namespace zelvane {

// A line of a UI script that cannot be run: its number (from 1) and why.
struct UiScriptError : std::runtime_error
{
    UiScriptError(int lineNumber, const std::string& message) : std::runtime_error(message), line(lineNumber) {}
    int line;
};

struct UiScriptOptions
{
    // Folder that relative image paths start from; empty: image files are
    // refused (the fuzz target reads no files).
    std::string baseFolder;
    bool allowFiles = true;
    // Whether `screen` changes the screen (else it is checked and ignored).
    bool allowScreenChange = true;
    size_t maxViews = 10000;
    // The largest width or height of a screen, view or layer.
    double maxSide = 16384;
};

// The tree a UI script built: one full-screen key window (white) holding
// the script's views and layers, on the main screen. Made and used on the
// main thread; the window goes when the scene does.
class UiScene
{
public:
    UiScene();
    ~UiScene();
    UiScene(const UiScene&) = delete;
    UiScene& operator=(const UiScene&) = delete;

    // Runs a UI script, one command a line (a line starting with '#' is a
    // comment):
    //   screen phone|tablet|W H [scale S]
    //   view ID [in PARENT] frame X Y W H [OPTION...]
    //   label ID in PARENT frame X Y W H text "..." [OPTION...]
    //   image ID in PARENT frame X Y W H file PATH [OPTION...]
    //   layer ID in PARENT frame X Y W H [OPTION...]
    //   set ID PROPERTY VALUE...     (a property is an option, or bounds
    //                                 X Y W H, center X Y, tag N, frame ...)
    //   remove|front|back ID         resize ID W H
    //   print tree|frame ID
    // Options: bg COLOUR, alpha A, hidden, clips, rotate DEG, scale SX SY,
    // autoresize MASK; of labels also font NAME SIZE, color C,
    // align left|center|right, lines N, wrap word|char|clip|head|tail|middle,
    // minsize S. A line's first rotate or scale replaces the transform, the
    // next ones apply after it. Without `in`, a view goes into the window
    // (id "window").
    // Texts are UTF-8 in double quotes with \" \\ \n \t and \uXXXX escapes.
    // What print commands print is appended to `printed`. The first bad line
    // throws UiScriptError; the lines before it have been run.
    void run(const std::string& script, const UiScriptOptions& options, std::string& printed);

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

} // namespace zelvane
