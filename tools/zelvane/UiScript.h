#pragma once
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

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
    // Touch steps (downs, moves, ups) a script may send in all.
    size_t maxEvents = 1000000;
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
    //   screen connect W H [scale S]   (an external screen and its white
    //          window, id "external")   screen disconnect
    //   screen mode W H   (the external screen's mode, by its pixels: one
    //          of its available modes)
    //   view ID [in PARENT] frame X Y W H [OPTION...]
    //   label ID in PARENT frame X Y W H text "..." [OPTION...]
    //   image ID in PARENT frame X Y W H file PATH [OPTION...]
    //   layer ID in PARENT frame X Y W H [OPTION...]
    //   set ID PROPERTY VALUE...     (a property is an option, or bounds
    //                                 X Y W H, center X Y, tag N, frame ...)
    //   remove|front|back ID         resize ID W H
    //   print tree|log|frame ID|value ID KEY
    //   responder ID [in PARENT] frame X Y W H ...   (a view that takes
    //                                 text, first responder when tapped)
    //   touch down|move|up|cancel FINGER X Y   (fingers 0 to 9)
    //   tap X Y [count N]            drag X0 Y0 X1 Y1 [steps N] [time T]
    //   pinch X Y SPAN0 SPAN1 [steps N] [time T]
    //   key NAME [ctrl] [shift]      type "..."   (one character at a time)
    //   mark "..." START LENGTH      unmark       shake
    //   focus ID|none                tick SECONDS (0 to 3600)
    //   app resign|background|foreground|active|terminate|memory
    //   animate SECONDS [delay D] [curve C] [repeat N] [autoreverse] : set ID ...
    //   gesture tap|longpress|pan|pinch|swipe [on] ID [taps N] [touches N]
    //           [direction D] [delays] [cancels no] [after KIND]
    // Controls (made as views are, options after the frame):
    //   button ID ... [type custom|rounded|detail|infolight|infodark|add]
    //          title "..." [for STATE], titlecolor C [for STATE],
    //          shadowcolor C [for STATE], font NAME SIZE, glow
    //          (STATE: normal|highlighted|disabled|selected)
    //   textfield ID ... text, placeholder "...", border none|line|bezel|
    //          rounded, secure, clear never|editing|unless|always, return
    //          default|go|next|search|send|done, font, color, align,
    //          endonexit (Return ends editing)
    //   switch ID ... on     slider ID ... min A max B value V continuous
    //   segmented ID ... items "..." "..." style plain|bordered|bar
    //          momentary segment N disable N tint C
    //   searchbar ID ... text, placeholder, cancel, style, tint
    //   progress ID ... [type default|bar] value P
    //   spinner ID ... [type large|white|gray] animating hides
    //   toolbar ID ... style default|black, tint, items ITEM... (last)
    //   navbar ID ... push "...", pop, left ITEM, right ITEM, back "..."
    //          (ITEM: "title" or done|cancel|edit|save|add|flexible|...)
    //   scroll ID ... content W H, inset T L B R, paging, bounces,
    //          alwaysbounce horizontal|vertical, lock, rate normal|fast,
    //          scrolling, delays, cancels, indicators (yes or no), flash,
    //          zoom MIN MAX, zoombounces, zoomview CHILD, zoomscale S
    //          [animated], offset X Y [animated], visible X Y W H
    //          [animated], zoomto X Y W H [animated], top
    //          (its delegate's calls are logged; print offset|zoom ID)
    //   table ID ... [type plain|grouped] rows N... (sections of rows
    //          "S.R"), titles "..."..., rowheight H, editing, movable,
    //          cellstyle default|value1|value2|subtitle, accessory
    //          none|disclosure|detail|check, select S.R [POSITION]
    //          [animated], scrollto S.R [POSITION] [animated], deselect,
    //          reload, update OP... (delete S.R, insert S.R "text", move
    //          S.R S.R, reload S.R, deletesection S, insertsection S N,
    //          movesection S S, lie S: the rows' source misstates S's
    //          count); print rows ID
    //   picker ID ... wheel "..."... (one per wheel), indicator, select
    //          WHEEL ROW [animated]
    //   textview ID ... text "...", font NAME SIZE, color C, align
    //          left|center|right, editable (yes or no), select LOC LEN,
    //          visible LOC LEN (scrolls the range into view), refuse "..."
    //          (edits whose text holds one of these characters are
    //          refused); its delegate's calls are logged
    // View controllers (their ids name their views, loaded on first use):
    //   controller ID [type plain|table] [title "..."] [rows N] [bg C]
    //          [style fullscreen|pagesheet|formsheet]
    //          [transition cover|dissolve|flip] [window]
    //   nav ID root CONTROLLER [title "..."] [navbar|toolbar yes|no] [window]
    //   push NAV CONTROLLER [animated]   pop NAV [to CONTROLLER] [animated]
    //   poptoroot NAV [animated]   present PRESENTER CONTROLLER [animated]
    //   dismiss CONTROLLER [animated]    print controllers
    //   rotate left|right|portrait|upsidedown|landscapeleft|landscaperight|
    //          faceup|facedown  (controllers allow turns with rotates
    //          all|portrait|landscape|upright)
    // (window: the window's root; hooks logged; a refused change fails).
    // Controls also take enabled, selected and highlighted (yes or no).
    //   alert ID [title "..."] [message "..."] [cancel "..."] [buttons "..."...]
    //   sheet ID [title "..."] [cancel "..."] [destructive "..."] [buttons ...]
    //   alert|sheet ID dismiss INDEX [animated]
    //   menu show ID X Y W H [item "TITLE" ACTION]...   menu hide [animated]
    //   menu item N                  (taps the Nth item shown)
    //   undo [redo]                  (text fields' edits are undoable)
    // Every action a control sends is logged ("ID EVENT", or "ID EVENT:
    // ACTION" for actions of its own), and the panels' delegate calls.
    // The shared document kit (made as views are after the word kit):
    //   kit draw ID ... roundedrect OW OH | smoothedrect R | triangledown R |
    //          triangleright R | gloss R TOP BOTTOM | gradient C1 C2 |
    //          marker LENGTH | greenmarker | checkered | text "..." |
    //          shadowed "..."   [fill C]
    //   kit panel ID ... [color C]   kit spinnerview ID ...
    //   kit progresspanel ID ... [title "..."] [value P] [info "..."] [logcancel]
    //   kit progressbar ID ... [value P]   kit motionfield ID ...
    //   kit indicators ID ... [offset O] [size S] [shown] [hide]
    //   kit fontpicker ID ... "NAME" SIZEVALUE
    //   kit button ID ... push|toggle "CAPTION" [enabled yes|no]
    //   kit colorpicker ID ... INDEX "LABEL" #RRGGBB[AA]...
    //   kit aligndrag ID ... "TEXT" [style 2|4|6] [align H V] [general T] [gridlines]
    //   kit finder ID ... [below VIEW|top] [fade] [hide animated|now|fade]
    //          [keyboard yes|noshow|nohide|no]   (the find bar, made hidden)
    //   kit popupview ID ... DW DH [done]   kit slidepanel ID ... [show] [hide]
    //   kit alert|sheet ID (as alert and sheet: the kit's, answered with
    //          cancel when the application goes to the background)
    //   kit hint "..." at X Y [pin 0|1|2] [dance]   (taps logged)
    //   kit overlay on VIEW [delay D] [dismissontouch]
    //   kit overlay present|dismiss [animated]
    //   kit dragdrop on VIEW [reserved N]  (VIEW goes inside the system)
    //   kit droptarget VIEW candrop yes|no     kit draggable VIEW
    //   kit clip save "TEXT" [char|para START COUNT KEY=VALUE...]...
    //          (KEY= "TEXT" for a string key, KEY=absent leaves it out)
    //   kit clip load   (logs what a paste inserts)
    //   kit clipview ID ... "TEXT"   (copies TEXT and pastes when first
    //          responder: Ctrl+C, Ctrl+V, the edit menu)
    //   kit loupe caret|selection VIEW X Y [angle A] [date YYYY-MM-DD]
    //   kit loupe move X Y     kit loupe hide
    // Their delegate, target and observer calls are logged.
    // Views also take interactive, exclusive and multitouch (yes or no).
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
    // The log (touches, text, gestures, animations and notifications), and
    // a function that hears each line as it is made.
    const std::vector<std::string>& log() const;
    void setLogSink(std::function<void(const std::string&)> sink);

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

} // namespace zelvane
