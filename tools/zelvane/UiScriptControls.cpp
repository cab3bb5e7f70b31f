/*
 * Builds the pf controls a UI script asks for, applies option words to them and logs what they do.
 * make() creates a view with its model or delegate, option() hands one word to the handler for the
 * view's type, command() runs panels, the menu and undo, and print() reports tables and scroll
 * views. Impl owns the models and delegates in maps keyed by the view's address. All handlers read
 * their arguments from one shared ScriptLine, so the order of reads matters. The script's window,
 * its text fields and the undo command share a single undo manager.
 */
#include "tools/zelvane/UiScriptControls.h"

#include "platform/controls/PfAlertView.h"
#include "platform/controls/PfBars.h"
#include "platform/controls/PfButton.h"
#include "platform/controls/PfLabel.h"
#include "platform/controls/PfMenuController.h"
#include "platform/controls/PfScrollView.h"
#include "platform/controls/PfTableView.h"
#include "platform/controls/PfPickerView.h"
#include "foundation/base/CsException.h"
#include "platform/controls/PfSearchBar.h"
#include "platform/controls/PfSwitch.h"
#include "platform/controls/PfTextField.h"
#include "platform/controls/PfTextView.h"
#include "platform/controls/PfUndoManager.h"
#include "platform/runtime/PfNotificationCenter.h"
#include "platform/ui/PfFont.h"
#include "platform/ui/PfWindow.h"
#include "tools/zelvane/UiScriptLine.h"

#include <map>

namespace zelvane {

namespace {

// Falls back to the class name for a view without an id, so a log line has a subject in either
// case.
std::string nameOf(const pf::View& view)
{
    return view.identifier().empty() ? std::string(view.className()) : view.identifier();
}

// The result is the text in script quotes, ready to go into a log line.
std::string utf8(const std::u16string& text)
{
    return scriptQuoted(text);
}

// The scene's window: the end of every responder chain of the script, so
// the undo manager's actions and the edit menu's custom items land here.
class ScriptWindow : public pf::Window, public pf::ActionResponder
{
public:
    // Dereferenced without a check; makeWindow() sets it, and the log, before handing the window
    // out.
    pf::Ref<pf::UndoManager> undo;
    ScriptControls::Log log;

    // Undo and redo depend on the manager's stacks. The six standard edit actions are declined
    // because the window has no text of its own. Any other non-empty name is taken as a custom
    // menu action: "copy" gives false, "flag" true, "" false.
    bool canPerformAction(const std::string& action, pf::Object*) const override
    {
        if (action == "undo")
            return undo->canUndo();
        if (action == "redo")
            return undo->canRedo();
        static const char* const standard[] = {"cut", "copy", "paste", "select", "selectAll", "delete"};
        for (const char* s : standard)
            if (action == s)
                return false;
        return !action.empty();
    }
    // Asks canPerformAction() again, so an undo with nothing to undo returns false instead of
    // reaching the manager.
    bool performAction(const std::string& action, pf::Object* sender) override
    {
        if (!canPerformAction(action, sender))
            return false;
        // Undo and redo log nothing here: the constructor of ScriptControls observes the manager's
        // notifications, and a line here would log them twice.
        if (action == "undo")
            undo->undo();
        else if (action == "redo")
            undo->redo();
        else
            log("window " + action);
        return true;
    }
    // Edit shortcuts get the first chance at the key; what they don't take goes to the ordinary
    // window handling.
    bool performKeyCommand(const std::string& key, unsigned modifiers) override
    {
        if (pf::performEditShortcut(*this, key, modifiers))
            return true;
        return pf::Window::performKeyCommand(key, modifiers);
    }
};

// Logs the panels' and navigation bars' delegate calls.
class PanelLog : public pf::Object,
                 public pf::AlertViewDelegate,
                 public pf::ActionSheetDelegate,
                 public pf::NavigationBarDelegate
{
public:
    // Set by Impl's constructor before a panel or bar can use this object; it is called without a
    // check for empty.
    ScriptControls::Log log;
    // The two overloads differ in the trailing button index: "ask clicked 1" against "ask will
    // present".
    void line(const pf::View& v, const std::string& what, int index)
    {
        log(nameOf(v) + " " + what + " " + std::to_string(index));
    }
    void line(const pf::View& v, const std::string& what) { log(nameOf(v) + " " + what); }

    void alertViewClickedButtonAtIndex(pf::AlertView& a, int i) override { line(a, "clicked", i); }
    void willPresentAlertView(pf::AlertView& a) override { line(a, "will present"); }
    void didPresentAlertView(pf::AlertView& a) override { line(a, "did present"); }
    void alertViewWillDismissWithButtonIndex(pf::AlertView& a, int i) override { line(a, "will dismiss", i); }
    void alertViewDidDismissWithButtonIndex(pf::AlertView& a, int i) override { line(a, "did dismiss", i); }
    void actionSheetClickedButtonAtIndex(pf::ActionSheet& s, int i) override { line(s, "clicked", i); }
    void willPresentActionSheet(pf::ActionSheet& s) override { line(s, "will present"); }
    void didPresentActionSheet(pf::ActionSheet& s) override { line(s, "did present"); }
    void actionSheetWillDismissWithButtonIndex(pf::ActionSheet& s, int i) override { line(s, "will dismiss", i); }
    void actionSheetDidDismissWithButtonIndex(pf::ActionSheet& s, int i) override { line(s, "did dismiss", i); }
    // Both item calls log the title, in quotes, after the name of the bar.
    void navigationBarDidPushItem(pf::NavigationBar& bar, pf::NavigationItem& item) override
    {
        log(nameOf(bar) + " pushed " + utf8(item.title()));
    }
    void navigationBarDidPopItem(pf::NavigationBar& bar, pf::NavigationItem& item) override
    {
        log(nameOf(bar) + " popped " + utf8(item.title()));
    }
};

// Registers the undo of each change a script's text field makes: the text
// before it comes back, and undoing registers the redo.
class FieldUndo : public pf::Object
{
public:
    // Weak, so a recorder doesn't keep the undo manager alive; record() does nothing once it has
    // gone.
    pf::Weak<pf::UndoManager> undo;
    // The text as it was after the last change the recorder knows of. Each path that sets the text
    // by code must update it, or the next undo would restore the wrong text.
    std::u16string before;

    // Runs after the edit, when the field already holds the new text, so the old one has to come
    // from `before`. Typing "c" after "ab" records "ab" and leaves `before` at "abc".
    void changed(pf::TextField& field)
    {
        record(field, before);
        before = field.text();
    }
    void record(pf::TextField& field, const std::u16string& text)
    {
        pf::Ref<pf::UndoManager> u = undo.lock();
        // The manager needs an owning reference to its target; a field that no shared pointer owns
        // gives none, and nothing is registered.
        pf::Ref<pf::Object> target = field.weak_from_this().lock();
        if (!u || !target)
            return;
        // The closure is stored in the undo manager, so it holds the recorder weakly and checks
        // again when it runs. The text is captured by value, as `before` moves on with the next
        // change.
        pf::Weak<FieldUndo> self = std::static_pointer_cast<FieldUndo>(shared_from_this());
        u->registerUndoWithTarget(target, [self, text](pf::Object& t) {
            auto& f = static_cast<pf::TextField&>(t);
            if (pf::Ref<FieldUndo> me = self.lock())
            {
                // Registering during an undo is what creates the redo, and it must come before
                // setText() while the field still has the text to return to. After typing "abc"
                // over "ab", undo records "abc" and sets "ab"; redo then records "ab" and sets
                // "abc".
                me->record(f, f.text());
                f.setText(text);
                // Keeps the recorder in step with the restored text, so the next typed change is
                // recorded against it.
                me->before = text;
            }
        });
        u->setActionName("Typing");
    }
};

// Logs a scroll view's delegate calls and answers its view for zooming.
class ScrollLog : public pf::Object, public pf::ScrollViewDelegate
{
public:
    ScriptControls::Log log;
    // A copy of the view's id, set by make(); the lines use it instead of asking the view.
    std::string id;
    // Empty until the `zoomview` option. Being weak, it turns to null when the view goes, and the
    // delegate then offers nothing to zoom.
    pf::Weak<pf::View> zoomView;

    // Logs the content offset at the time of the call, x before y.
    void scrollViewDidScroll(pf::ScrollView& v) override
    {
        const pg::Point o = v.contentOffset();
        log(id + " did scroll " + scriptNumber(o.x) + " " + scriptNumber(o.y));
    }
    void scrollViewWillBeginDragging(pf::ScrollView&) override { log(id + " will begin dragging"); }
    void scrollViewDidEndDraggingWillDecelerate(pf::ScrollView&, bool decelerate) override
    {
        log(id + " did end dragging" + (decelerate ? " decelerate" : ""));
    }
    void scrollViewWillBeginDecelerating(pf::ScrollView&) override { log(id + " will begin decelerating"); }
    void scrollViewDidEndDecelerating(pf::ScrollView&) override { log(id + " did end decelerating"); }
    void scrollViewDidEndScrollingAnimation(pf::ScrollView&) override { log(id + " did end scrolling animation"); }
    // The temporary Ref ends with this statement, so the pointer returned is good as long as
    // someone else owns the view. The `zoomview` option accepts a direct subview of the scroll
    // view, which its superview holds.
    pf::View* viewForZoomingInScrollView(pf::ScrollView&) override { return zoomView.lock().get(); }
    void scrollViewDidZoom(pf::ScrollView& v) override { log(id + " did zoom " + scriptNumber(v.zoomScale())); }
    // The platform may pass no view; the line then says "nothing".
    void scrollViewDidEndZoomingWithViewAtScale(pf::ScrollView&, pf::View* view, double scale) override
    {
        log(id + " did end zooming " + (view ? nameOf(*view) : std::string("nothing")) + " " + scriptNumber(scale));
    }
    void scrollViewDidScrollToTop(pf::ScrollView&) override { log(id + " did scroll to top"); }
};

// Logs a text view's delegate calls (and its scroll view's); refuses edits
// holding one of the characters it was told to.
class TextViewLog : public ScrollLog, public pf::TextViewDelegate
{
public:
    // Characters, not a word: one of them anywhere in the new text is enough to refuse it. While
    // this is empty the search finds nothing and all edits pass.
    std::u16string refused;
    // The scroll overrides in this class pass the call on to ScrollLog, so a text view's lines
    // read like a scroll view's. The qualified name matters: an unqualified call would call
    // itself.
    void scrollViewDidScroll(pf::ScrollView& v) override { ScrollLog::scrollViewDidScroll(v); }
    void scrollViewWillBeginDragging(pf::ScrollView& v) override { ScrollLog::scrollViewWillBeginDragging(v); }
    void scrollViewDidEndDraggingWillDecelerate(pf::ScrollView& v, bool d) override
    {
        ScrollLog::scrollViewDidEndDraggingWillDecelerate(v, d);
    }
    void scrollViewWillBeginDecelerating(pf::ScrollView& v) override { ScrollLog::scrollViewWillBeginDecelerating(v); }
    void scrollViewDidEndDecelerating(pf::ScrollView& v) override { ScrollLog::scrollViewDidEndDecelerating(v); }
    void scrollViewDidEndScrollingAnimation(pf::ScrollView& v) override
    {
        ScrollLog::scrollViewDidEndScrollingAnimation(v);
    }
    // Logs the question and agrees; textViewShouldEndEditing does the same.
    bool textViewShouldBeginEditing(pf::TextView&) override
    {
        log(id + " should begin editing");
        return true;
    }
    void textViewDidBeginEditing(pf::TextView&) override { log(id + " did begin editing"); }
    bool textViewShouldEndEditing(pf::TextView&) override
    {
        log(id + " should end editing");
        return true;
    }
    void textViewDidEndEditing(pf::TextView&) override { log(id + " did end editing"); }
    bool textViewShouldChangeTextInRangeReplacementText(pf::TextView&, size_t location, size_t length,
                                                        const std::u16string& text) override
    {
        // With `refused` set to "xy", inserting "axe" is refused. A pure deletion has an empty
        // replacement, matches nothing and so passes.
        const bool refuse = text.find_first_of(refused) != std::u16string::npos;
        // Logged whether or not the edit goes through, with the location and length of the range
        // it would replace.
        log(id + " should change " + std::to_string(location) + " " + std::to_string(length) + " " +
            scriptQuoted(text) + (refuse ? " refused" : ""));
        return !refuse;
    }
    void textViewDidChange(pf::TextView& v) override { log(id + " did change " + scriptQuoted(v.text())); }
    void textViewDidChangeSelection(pf::TextView& v) override
    {
        // Logged as location and length, not as start and end.
        const pf::TextViewRange r = v.selectedRange();
        log(id + " did change selection " + std::to_string(r.location) + " " + std::to_string(r.length));
    }
};

// A table's rows and what its delegate hears: the script's model, changed
// by its updates, and its log.
class ScriptTable : public ScrollLog, public pf::TableViewDataSource, public pf::TableViewDelegate
{
public:
    // One section of the model. The title is the header text and is empty unless the `titles`
    // option or an earlier section supplies one.
    struct Section
    {
        std::u16string title;
        std::vector<std::u16string> rows;
    };
    // The truth the table is shown. It has to be changed before the table is told of an insertion
    // or deletion, because the table asks for its counts here.
    std::vector<Section> sections;
    // One answer for all rows; the `movable` option sets it and reloads the table.
    bool movable = false;
    // The style and the accessory apply to all cells. The options that change them reload the
    // table so that the cells are asked for again.
    pf::TableViewCell::Style cellStyle = pf::TableViewCell::Style::Default;
    pf::TableViewCell::AccessoryType accessory = pf::TableViewCell::AccessoryType::None;
    // A section whose count the source misstates (checks of refused updates).
    int lieSection = -1;

    // Default text of a row, "SECTION.ROW" counted from 0: the second row of the first section is
    // "0.1".
    static std::u16string name(int s, int r)
    {
        const std::string t = std::to_string(s) + "." + std::to_string(r);
        return std::u16string(t.begin(), t.end());
    }
    // Starts with a space so that it can be appended directly to a log phrase.
    std::string at(const pf::IndexPath& p) const
    {
        return " " + std::to_string(p.section) + " " + std::to_string(p.row);
    }
    int numberOfSectionsInTableView(pf::TableView&) override { return int(sections.size()); }
    // Adds one row for lieSection: a section of 3 rows reports 4, so the count no longer fits the
    // operations of an update. An index outside the model has no rows.
    int tableViewNumberOfRowsInSection(pf::TableView&, int s) override
    {
        if (s < 0 || size_t(s) >= sections.size())
            return 0;
        return int(sections[size_t(s)].rows.size()) + (s == lieSection ? 1 : 0);
    }
    pf::Ref<pf::TableViewCell> tableViewCellForRowAtIndexPath(pf::TableView& t, const pf::IndexPath& p) override
    {
        // One queue per cell style.
        const std::string reuse = "cell" + std::to_string(int(cellStyle));
        // A cell from the queue still has the content of its former row, so the text, the detail
        // and the accessory are all set again below.
        pf::Ref<pf::TableViewCell> c = t.dequeueReusableCellWithIdentifier(reuse);
        if (!c)
            c = pf::TableViewCell::create(cellStyle, reuse);
        // The table may ask for the extra row a misstated count promises, such as row 3 of a
        // section holding 3 rows; it then shows "?". A negative index becomes huge as size_t and
        // fails the same test.
        const bool known = size_t(p.section) < sections.size() && size_t(p.row) < sections[size_t(p.section)].rows.size();
        c->textLabel().setText(known ? sections[size_t(p.section)].rows[size_t(p.row)] : u"?");
        // Null for cells without a detail label.
        if (pf::Label* d = c->detailTextLabel())
            d->setText(u"detail");
        c->setAccessoryType(accessory);
        return c;
    }
    // An unknown section gets an empty title.
    std::u16string tableViewTitleForHeaderInSection(pf::TableView&, int s) override
    {
        return size_t(s) < sections.size() ? sections[size_t(s)].title : std::u16string();
    }
    // The answer doesn't depend on the path.
    bool tableViewCanMoveRowAtIndexPath(pf::TableView&, const pf::IndexPath&) override { return movable; }
    // Changes the model first and then tells the table, so the counts already agree when the table
    // looks. The path must be a row of the model, as it is used without a check.
    void tableViewCommitEditingStyleForRowAtIndexPath(pf::TableView& t, pf::TableViewCellEditingStyle style,
                                                      const pf::IndexPath& p) override
    {
        auto& rows = sections[size_t(p.section)].rows;
        if (style == pf::TableViewCellEditingStyle::Delete)
        {
            log(id + " commit delete" + at(p));
            rows.erase(rows.begin() + p.row);
            t.deleteRowsAtIndexPaths({p}, pf::TableViewRowAnimation::Fade);
        }
        else if (style == pf::TableViewCellEditingStyle::Insert)
        {
            log(id + " commit insert" + at(p));
            // The new row goes below the one that was edited: committing an insertion at 0.2 adds
            // "new" at 0.3, and the table is given that same path.
            rows.insert(rows.begin() + p.row + 1, u"new");
            t.insertRowsAtIndexPaths({pf::IndexPath{p.section, p.row + 1}}, pf::TableViewRowAnimation::Fade);
        }
    }
    // Updates the model alone and makes no call back into the table passed in.
    void tableViewMoveRowAtIndexPathToIndexPath(pf::TableView&, const pf::IndexPath& from,
                                                const pf::IndexPath& to) override
    {
        log(id + " move" + at(from) + " to" + at(to));
        auto& a = sections[size_t(from.section)].rows;
        // Copied before the erase, which would leave a reference to the string dangling.
        const std::u16string text = a[size_t(from.row)];
        a.erase(a.begin() + from.row);
        // `to` counts rows after the removal. Moving row 0 to 2 in a, b, c leaves b, c and inserts
        // at 2, giving b, c, a. The index is capped at the end of the section.
        auto& b = sections[size_t(to.section)].rows;
        b.insert(b.begin() + std::min(size_t(to.row), b.size()), text);
    }
    // Logs the zero-based section and row, as do the deselect and accessory lines.
    void tableViewDidSelectRowAtIndexPath(pf::TableView&, const pf::IndexPath& p) override
    {
        log(id + " did select" + at(p));
    }
    void tableViewDidDeselectRowAtIndexPath(pf::TableView&, const pf::IndexPath& p) override
    {
        log(id + " did deselect" + at(p));
    }
    void tableViewAccessoryButtonTappedForRowWithIndexPath(pf::TableView&, const pf::IndexPath& p) override
    {
        log(id + " accessory" + at(p));
    }
    // The scroll view's calls, as a scroll view logs them.
    void scrollViewDidScroll(pf::ScrollView& v) override { ScrollLog::scrollViewDidScroll(v); }
    // Qualified calls, as in TextViewLog, to keep the override from calling itself.
    void scrollViewWillBeginDragging(pf::ScrollView& v) override { ScrollLog::scrollViewWillBeginDragging(v); }
    void scrollViewDidEndDraggingWillDecelerate(pf::ScrollView& v, bool d) override
    {
        ScrollLog::scrollViewDidEndDraggingWillDecelerate(v, d);
    }
    void scrollViewWillBeginDecelerating(pf::ScrollView& v) override { ScrollLog::scrollViewWillBeginDecelerating(v); }
    void scrollViewDidEndDecelerating(pf::ScrollView& v) override { ScrollLog::scrollViewDidEndDecelerating(v); }
    void scrollViewDidEndScrollingAnimation(pf::ScrollView& v) override
    {
        ScrollLog::scrollViewDidEndScrollingAnimation(v);
    }
};

// A picker's wheels of titles; its selections are logged.
class ScriptPicker : public pf::Object, public pf::PickerViewDataSource, public pf::PickerViewDelegate
{
public:
    ScriptControls::Log log;
    std::string id;
    // One list of row titles per wheel, in the order the `wheel` options added them; the counts
    // and titles below are read from it.
    std::vector<std::vector<std::u16string>> wheels;
    int numberOfComponentsInPickerView(pf::PickerView&) override { return int(wheels.size()); }
    int pickerViewNumberOfRowsInComponent(pf::PickerView&, int c) override
    {
        return size_t(c) < wheels.size() ? int(wheels[size_t(c)].size()) : 0;
    }
    // Gives an empty title for a wheel or row out of range, so the picker and the log line below
    // can both ask without checking.
    std::u16string pickerViewTitleForRowForComponent(pf::PickerView&, int row, int c) override
    {
        return size_t(c) < wheels.size() && size_t(row) < wheels[size_t(c)].size() ? wheels[size_t(c)][size_t(row)]
                                                                                    : std::u16string();
    }
    // The line has the row first and then the wheel: picking the third title of the first wheel
    // logs 2, 0 and the title.
    void pickerViewDidSelectRowInComponent(pf::PickerView& p, int row, int c) override
    {
        log(id + " did select " + std::to_string(row) + " " + std::to_string(c) + " " +
            scriptQuoted(pickerViewTitleForRowForComponent(p, row, c)));
    }
};

// Notification name and log words in pairs. The constructor puts "undo " in front, so an undo
// reads "undo did undo".
const char* const kUndoNotifications[][2] = {
    {pf::UndoManager::DidUndoChangeNotification, "did undo"},
    {pf::UndoManager::DidRedoChangeNotification, "did redo"},
};

// The word "shown" is more than text: the constructor compares with it to decide whether to list
// the item titles.
const char* const kMenuNotifications[][2] = {
    {pf::MenuController::DidShowMenuNotification, "shown"},
    {pf::MenuController::DidHideMenuNotification, "hidden"},
};

} // namespace

// Holds what must live as long as the script's controls. The views themselves belong to whoever
// called make() or makeWindow().
struct ScriptControls::Impl
{
    // A reference to the shared cursor, which must outlive this object.
    ScriptLine& line;
    Log log;
    // The one undo history of the scene; the window, the field recorders and the `undo` command
    // all point to it.
    pf::Ref<pf::UndoManager> undo = pf::make<pf::UndoManager>();
    // Also stands in as the target of bar items and of the empty control actions added by make()
    // and `endonexit`.
    pf::Ref<PanelLog> panelLog = pf::make<PanelLog>();
    // Entries are not removed on dismissal, so an id stays taken and can be used again for
    // `dismiss`, but not for a second panel.
    std::map<std::string, pf::Ref<pf::ModalPanel>> panels;
    // Keyed by address, and looked up by the address of a live view. Tables and text views are
    // entered here too, with the same object that serves as their model or delegate.
    std::map<const pf::ScrollView*, pf::Ref<ScrollLog>> scrollLogs;
    std::map<const pf::TableView*, pf::Ref<ScriptTable>> tables;
    std::map<const pf::PickerView*, pf::Ref<ScriptPicker>> pickers;
    std::map<const pf::TextView*, pf::Ref<TextViewLog>> textViews;
    // Empty until setViewFinder(). `menu show` and `zoomview` call it without a check, and calling
    // an empty std::function throws.
    std::function<pf::View&(const std::string&)> viewOf;
    // The undo recorders of the script's text fields (controls hold their
    // targets weakly).
    std::map<const pf::TextField*, pf::Ref<FieldUndo>> undoers;
    // Tokens of the undo and menu handlers, for removal in the destructor.
    std::vector<pf::NotificationCenter::TokenRef> observers;

    // Copies from the member, not from `lg`, which has been moved from by the time the body runs.
    Impl(ScriptLine& l, Log lg) : line(l), log(std::move(lg)) { panelLog->log = log; }

    // Reads an optional `for STATE`; without it the setting is for the normal state. It must be
    // called after the value before it on the line has been read.
    unsigned state()
    {
        if (!line.accept("for"))
            return pf::ControlStateNormal;
        // Same order as the words below: "disabled" is index 2.
        static const unsigned states[] = {pf::ControlStateNormal, pf::ControlStateHighlighted,
                                          pf::ControlStateDisabled, pf::ControlStateSelected};
        return states[line.choice("state", {"normal", "highlighted", "disabled", "selected"})];
    }

    pf::Font font()
    {
        const std::string name = line.name("font name");
        const double size = line.number("font size");
        // Written as a negation so that NaN is refused along with zero and negative sizes; 1000
        // itself is allowed.
        if (!(size > 0) || size > 1000)
            line.error("bad font size");
        return pf::Font::fontWithName(name, size);
    }

    pf::TextAlignment alignment()
    {
        static const pf::TextAlignment a[] = {pf::TextAlignment::Left, pf::TextAlignment::Center,
                                              pf::TextAlignment::Right};
        return a[line.choice("alignment", {"left", "center", "right"})];
    }

    // The index serves as the condition: "default" is 0 and false, "black" 1 and true.
    pf::BarStyle barStyle() { return line.choice("bar style", {"default", "black"}) ? pf::BarStyle::Black : pf::BarStyle::Default; }

    // Texts in double quotes up to the first word that is not one.
    std::vector<std::u16string> texts(const char* what)
    {
        std::vector<std::u16string> out;
        // Looks at the word's first character without consuming it, after making sure there is
        // one. So `buttons "A" "B" cancel "C"` yields A and B, and `cancel` is left for the
        // caller.
        while (line.more() && !line.words[line.pos].empty() && line.words[line.pos][0] == '"')
            out.push_back(line.text());
        // At least one text is required: callers never get an empty list.
        if (out.empty())
            line.error(std::string("missing ") + what);
        return out;
    }

    // A bar button item from the next word: a text is a bordered item, a
    // bare word a system item; a tap on it is logged with the bar's id.
    pf::Ref<pf::BarButtonItem> barItem(const std::string& owner)
    {
        // Copies the log and the owner's id, since the item keeps this function long after the
        // call has returned.
        auto logItem = [log = log, owner](pf::Object&, pf::BarButtonItem& item) {
            log(owner + " item " + utf8(item.displayTitle()));
        };
        if (line.more() && !line.words[line.pos].empty() && line.words[line.pos][0] == '"')
            return pf::make<pf::BarButtonItem>(line.text(), pf::BarButtonItem::Style::Bordered, panelLog, logItem);
        using S = pf::BarButtonItem::SystemItem;
        // Runs parallel to the words of the choice below; both lists have to change together.
        // "flexible" is index 5, FlexibleSpace.
        static const S systems[] = {S::Done,    S::Cancel,  S::Edit,   S::Save,    S::Add,    S::FlexibleSpace,
                                    S::FixedSpace, S::Compose, S::Reply, S::Action, S::Organize, S::Bookmarks,
                                    S::Search,  S::Refresh, S::Stop,   S::Camera,  S::Trash,  S::Play,
                                    S::Pause,   S::Rewind,  S::FastForward, S::Undo, S::Redo};
        const int i = line.choice("bar item", {"done",     "cancel",  "edit",   "save",    "add",   "flexible",
                                               "fixed",    "compose", "reply",  "action",  "organize", "bookmarks",
                                               "search",   "refresh", "stop",   "camera",  "trash", "play",
                                               "pause",    "rewind",  "forward", "undo",   "redo"});
        return pf::make<pf::BarButtonItem>(systems[i], panelLog, logItem);
    }

    // Gives a text field its undo recorder. The starting text is stored first, so that the first
    // typed change can be undone back to it, and the map keeps the recorder alive.
    void watchField(pf::TextField& field)
    {
        auto undoer = pf::make<FieldUndo>();
        undoer->undo = undo;
        undoer->before = field.text();
        undoers[&field] = undoer;
        // Its action is the script's own, so the change is logged once.
        field.addTarget(undoer, "script",
                        [](pf::Object& t, pf::Control& c, pf::Event*) {
                            // Called once the field has its new text, as changed() expects. The
                            // casts hold because the target and the control are the two objects
                            // this handler was registered with.
                            static_cast<FieldUndo&>(t).changed(static_cast<pf::TextField&>(c));
                        },
                        pf::ControlEventEditingChanged);
    }

    // The options shared by all controls. option() comes here last, so a more specific type can
    // use a word first.
    bool controlOption(const std::string& w, pf::Control& c)
    {
        if (w == "enabled")
            c.setEnabled(line.flag());
        else if (w == "selected")
            c.setSelected(line.flag());
        else if (w == "highlighted")
            c.setHighlighted(line.flag());
        else
            return false;
        return true;
    }

    bool buttonOption(const std::string& w, pf::Button& b)
    {
        if (w == "title")
        {
            // The text is read in a statement of its own: C++ doesn't fix the order in which
            // arguments are evaluated, and as two arguments `for STATE` might be read ahead of the
            // title.
            const std::u16string t = line.text();
            b.setTitle(t, state());
        }
        else if (w == "titlecolor")
        {
            // Read before state(), as for the title; likewise for the shadow colour.
            const pf::Color c = line.colour();
            b.setTitleColor(c, state());
        }
        else if (w == "shadowcolor")
        {
            const pf::Color c = line.colour();
            b.setTitleShadowColor(c, state());
        }
        else if (w == "font")
            b.titleLabel().setFont(font());
        else if (w == "glow")
            b.setShowsTouchWhenHighlighted(line.flag());
        else
            return false;
        // Reached by each option that matched, so a change made through the title label is drawn
        // too.
        b.setNeedsDisplay();
        return true;
    }

    // Returns false for words it doesn't know, and option() goes on to the scroll view options
    // with them. `refuse` replaces the set of refused characters and needs a view that make()
    // created.
    bool textViewOption(const std::string& w, pf::TextView& t)
    {
        if (w == "text")
            t.setText(line.text());
        else if (w == "font")
            t.setFont(font());
        else if (w == "color")
            t.setTextColor(line.colour());
        else if (w == "align")
            t.setTextAlignment(alignment());
        else if (w == "editable")
            t.setEditable(line.flag());
        else if (w == "select" || w == "visible")
        {
            // The bound of 1 << 30 fits an int, and the sum of location and length stays well
            // inside size_t. Whether the range lies in the text is left to the view.
            const int location = line.integer("location", 0, 1 << 30);
            const int length = line.integer("length", 0, 1 << 30);
            const pf::TextViewRange r{size_t(location), size_t(length)};
            if (w == "select")
                t.setSelectedRange(r);
            else
                t.scrollRangeToVisible(r);
        }
        else if (w == "refuse")
            textViews.at(&t)->refused = line.text();
        else
            return false;
        return true;
    }

    bool fieldOption(const std::string& w, pf::TextField& f)
    {
        using T = pf::TextField;
        if (w == "text")
        {
            // Set by the script, not typed: nothing to undo.
            f.setText(line.text());
            // A later typed change is then undone to the text the script set, not to the one
            // before it. Fields without a recorder are skipped.
            if (auto it = undoers.find(&f); it != undoers.end())
                it->second->before = f.text();
        }
        else if (w == "placeholder")
            f.setPlaceholder(line.text());
        else if (w == "border")
        {
            // In the order of the words: "rounded" is index 3, RoundedRect. The tables for the
            // clear button and the return key work the same way.
            static const T::BorderStyle s[] = {T::BorderStyle::None, T::BorderStyle::Line, T::BorderStyle::Bezel,
                                               T::BorderStyle::RoundedRect};
            f.setBorderStyle(s[line.choice("border", {"none", "line", "bezel", "rounded"})]);
        }
        else if (w == "secure")
            f.setSecureTextEntry(line.flag());
        else if (w == "clear")
        {
            // "unless" stands for UnlessEditing, index 2.
            static const T::ViewMode m[] = {T::ViewMode::Never, T::ViewMode::WhileEditing, T::ViewMode::UnlessEditing,
                                            T::ViewMode::Always};
            f.setClearButtonMode(m[line.choice("clear button mode", {"never", "editing", "unless", "always"})]);
        }
        else if (w == "return")
        {
            static const T::ReturnKeyType r[] = {T::ReturnKeyType::Default, T::ReturnKeyType::Go,
                                                 T::ReturnKeyType::Next,    T::ReturnKeyType::Search,
                                                 T::ReturnKeyType::Send,    T::ReturnKeyType::Done};
            f.setReturnKeyType(r[line.choice("return key", {"default", "go", "next", "search", "send", "done"})]);
        }
        else if (w == "font")
            f.setFont(font());
        else if (w == "color")
            f.setTextColor(line.colour());
        else if (w == "align")
            f.setTextAlignment(alignment());
        else if (w == "endonexit")
        {
            // A target for "editing ended on exit": Return then ends editing.
            if (line.flag())
                f.addTarget(panelLog, "exit", [](pf::Object&, pf::Control&, pf::Event*) {},
                            pf::ControlEventEditingDidEndOnExit);
            else
                f.removeTarget(panelLog.get(), "exit", pf::ControlEventEditingDidEndOnExit);
        }
        else
            return false;
        return true;
    }

    // The bounds of `segment` and `disable` follow the present number of segments, so `items` has
    // to come before them. With three segments `segment` takes -1 to 2; with none it takes just
    // -1, and `disable` takes nothing.
    bool segmentedOption(const std::string& w, pf::SegmentedControl& s)
    {
        using S = pf::SegmentedControl::Style;
        if (w == "items")
        {
            // Replaces the segments rather than adding to them. Each title goes in at the current
            // count, that is at the end, which keeps the order of the script.
            s.removeAllSegments();
            for (const std::u16string& t : texts("segment titles"))
                s.insertSegmentWithTitle(t, s.numberOfSegments());
        }
        else if (w == "style")
        {
            static const S styles[] = {S::Plain, S::Bordered, S::Bar};
            s.setSegmentedControlStyle(styles[line.choice("segmented style", {"plain", "bordered", "bar"})]);
        }
        else if (w == "momentary")
            s.setMomentary(line.flag());
        else if (w == "segment")
            s.setSelectedSegmentIndex(line.integer("segment", -1, s.numberOfSegments() - 1));
        else if (w == "disable")
            s.setEnabledForSegmentAtIndex(false, line.integer("segment", 0, s.numberOfSegments() - 1));
        else if (w == "tint")
            s.setTintColor(line.colour());
        else
            return false;
        return true;
    }

    bool navOption(const std::string& w, pf::NavigationBar& bar)
    {
        if (w == "push")
        {
            // The item is titled before it is pushed, so the bar and the log line of its delegate
            // see the finished title.
            auto item = pf::make<pf::NavigationItem>();
            item->setTitle(line.text());
            bar.pushNavigationItem(item);
        }
        else if (w == "pop")
            bar.popNavigationItemAnimated(false);
        else if (w == "left" || w == "right" || w == "back")
        {
            // Buttons belong to an item and not to the bar, so a `push` must come first.
            pf::NavigationItem* top = bar.topItem();
            if (!top)
                line.error("no item on '" + nameOf(bar) + "'");
            // The back button takes a text alone and has no action, so unlike the left and right
            // items it logs no line of its own.
            if (w == "back")
                top->setBackBarButtonItem(pf::make<pf::BarButtonItem>(line.text(), pf::BarButtonItem::Style::Bordered,
                                                                      nullptr, nullptr));
            else if (w == "left")
                top->setLeftBarButtonItem(barItem(nameOf(bar)));
            else
                top->setRightBarButtonItem(barItem(nameOf(bar)));
            // The bar shows its top item's buttons again.
            std::vector<pf::Ref<pf::NavigationItem>> items = bar.items();
            bar.setItems(items);
        }
        else if (w == "style")
            bar.setBarStyle(barStyle());
        else if (w == "tint")
            bar.setTintColor(line.colour());
        else
            return false;
        return true;
    }

    bool scrollOption(const std::string& w, pf::ScrollView& v)
    {
        if (w == "content")
        {
            // Two declarators in one declaration are evaluated from left to right, which fixes the
            // width as the first word. The same holds for the other paired reads here.
            const double cw = line.side("content width"), ch = line.side("content height");
            v.setContentSize(pf::Size{cw, ch});
        }
        else if (w == "offset" || w == "visible" || w == "zoomto")
        {
            // The three options begin with a point. `offset` then takes an optional `animated`;
            // the other two need a width and a height before it.
            const pg::Point p = line.point();
            if (w == "offset")
                v.setContentOffset(p, line.accept("animated"));
            else
            {
                // The rectangle's origin is the point already read.
                const double rw = line.side("width"), rh = line.side("height");
                const pg::Rect r{p.x, p.y, rw, rh};
                const bool animated = line.accept("animated");
                if (w == "visible")
                    v.scrollRectToVisible(r, animated);
                else
                    v.zoomToRect(r, animated);
            }
        }
        else if (w == "inset")
        {
            // Four numbers in the order top, left, bottom, right.
            pf::EdgeInsets i;
            i.top = line.number("top");
            i.left = line.number("left");
            i.bottom = line.number("bottom");
            i.right = line.number("right");
            v.setContentInset(i);
        }
        else if (w == "paging")
            v.setPagingEnabled(line.flag());
        else if (w == "bounces")
            v.setBounces(line.flag());
        else if (w == "alwaysbounce")
        {
            // The axis comes first and the flag second: `alwaysbounce vertical yes`.
            const int axis = line.choice("axis", {"horizontal", "vertical"});
            const bool on = line.flag();
            axis == 0 ? v.setAlwaysBounceHorizontal(on) : v.setAlwaysBounceVertical(on);
        }
        else if (w == "lock")
            v.setDirectionalLockEnabled(line.flag());
        else if (w == "rate")
            v.setDecelerationRate(line.choice("deceleration rate", {"normal", "fast"}) == 0
                                      ? pf::ScrollView::kDecelerationRateNormal
                                      : pf::ScrollView::kDecelerationRateFast);
        else if (w == "scrolling")
            v.setScrollEnabled(line.flag());
        else if (w == "delays")
            v.setDelaysContentTouches(line.flag());
        else if (w == "cancels")
            v.setCanCancelContentTouches(line.flag());
        else if (w == "indicators")
        {
            // One flag for both axes, read once; calling flag() for each would consume two words.
            const bool on = line.flag();
            v.setShowsHorizontalScrollIndicator(on);
            v.setShowsVerticalScrollIndicator(on);
        }
        else if (w == "flash")
            v.flashScrollIndicators();
        else if (w == "zoom")
        {
            const double lo = line.number("minimum zoom"), hi = line.number("maximum zoom");
            // The negated test also refuses NaN. Equal limits are allowed: `zoom 1 1` passes,
            // `zoom 2 1` fails.
            if (!(lo > 0) || hi < lo)
                line.error("bad zoom limits");
            v.setMinimumZoomScale(lo);
            v.setMaximumZoomScale(hi);
        }
        else if (w == "zoombounces")
            v.setBouncesZoom(line.flag());
        else if (w == "zoomview")
        {
            pf::View& z = viewOf(line.name("id"));
            // A view deeper inside or elsewhere is refused; it must be a direct subview. That also
            // keeps it owned while the delegate hands out a plain pointer.
            if (z.superview() != &v)
                line.error("'" + nameOf(z) + "' is not in '" + nameOf(v) + "'");
            // The delegate answers the scroll view's question with this view from now on. It is
            // stored weakly, so the option doesn't prolong the view's life.
            scrollLogs[&v]->zoomView = std::static_pointer_cast<pf::View>(z.shared_from_this());
        }
        else if (w == "zoomscale")
        {
            // Read in its own statement so that the number is surely consumed before the optional
            // `animated`.
            const double z = line.number("zoom scale");
            v.setZoomScale(z, line.accept("animated"));
        }
        else if (w == "top")
            v.scrollToTop();
        else
            return false;
        return true;
    }

    // Reads a path written SECTION.ROW, both from 0: "2.5" is section 2, row 5.
    pf::IndexPath path(const char* what)
    {
        const std::string w = line.name(what);
        const size_t dot = w.find('.');
        char* end = nullptr;
        const long sec = std::strtol(w.c_str(), &end, 10);
        // The second conversion overwrites `end`, so the test below looks at what follows the row:
        // "2.5x" fails. Without a dot the row is -1 and fails as well.
        const long row = dot == std::string::npos ? -1 : std::strtol(w.c_str() + dot + 1, &end, 10);
        // The limits are tested on the long values, before they are narrowed to int.
        if (dot == std::string::npos || dot == 0 || !end || *end || sec < 0 || row < 0 || sec > 100000 ||
            row > 100000)
            line.error(std::string("bad ") + what + " '" + w + "' (SECTION.ROW)");
        return pf::IndexPath{int(sec), int(row)};
    }

    // An update: its operations on the model by the batch rule (deletions
    // at the paths before it, insertions at those after it), then the
    // table's.
    void tableUpdate(pf::TableView& t, ScriptTable& m)
    {
        using Sec = ScriptTable::Section;
        // One operation as the script wrote it. `a` is the row or section acted on, or the place
        // of an insertion; `b` is the destination of a move. Section operations use just the
        // section part.
        struct Op
        {
            std::string kind;
            pf::IndexPath a, b;
            std::u16string text;
            int count = 0;
        };
        // The whole line is read before the sections are touched, so a misspelt word late in it
        // leaves the rows as they were.
        std::vector<Op> ops;
        while (line.more())
        {
            Op op;
            op.kind = line.next("update");
            if (op.kind == "delete" || op.kind == "reload")
                op.a = path("row");
            else if (op.kind == "insert")
            {
                op.a = path("row");
                op.text = line.text();
            }
            else if (op.kind == "move")
            {
                op.a = path("row");
                op.b = path("row");
            }
            else if (op.kind == "deletesection")
                op.a.section = line.integer("section", 0, 100000);
            else if (op.kind == "insertsection")
            {
                op.a.section = line.integer("section", 0, 100000);
                op.count = line.integer("rows", 0, 1000);
            }
            else if (op.kind == "movesection")
            {
                // The first number is an index before the update, the second one after it.
                op.a.section = line.integer("section", 0, 100000);
                op.b.section = line.integer("section", 0, 100000);
            }
            else if (op.kind == "lie")
                m.lieSection = line.integer("section", 0, 100000);
            else
                line.error("unknown update '" + op.kind + "'");
            if (ops.size() >= 10000)
                line.error("more than 10000 updates");
            ops.push_back(op);
        }
        // The model: old sections and rows with their texts, each marked.
        const std::vector<Sec> before = m.sections;
        // Deletions are marked, not carried out, because the paths of later operations still count
        // the old rows. Deleting 0.0 and 0.1 takes the first two rows; erasing at once would make
        // the second operation hit the third.
        std::vector<bool> secGone(before.size());
        std::vector<std::vector<bool>> rowGone(before.size());
        for (size_t i = 0; i < before.size(); ++i)
            rowGone[i].assign(before[i].rows.size(), false);
        std::map<int, int> secIn;                           // new index -> old index, or -1 - rows
        std::map<pf::IndexPath, std::u16string> rowIn;      // new path -> text
        // Ends a lie before failing the line, since error() doesn't come back and the reset at the
        // end would be missed.
        auto bad = [&](const std::string& why) {
            m.lieSection = -1;
            line.error(why);
        };
        for (const Op& op : ops)
        {
            const size_t s = size_t(op.a.section), r = size_t(op.a.row);
            if (op.kind == "delete" || op.kind == "move")
            {
                // Also refuses a row that an earlier operation of the same update has taken.
                if (s >= before.size() || r >= before[s].rows.size() || rowGone[s][r])
                    bad("no row " + std::to_string(s) + "." + std::to_string(r) + " to take");
                rowGone[s][r] = true;
                // A move is a deletion at the old path and an insertion of the same text at the
                // new one.
                if (op.kind == "move")
                    rowIn[op.b] = before[s].rows[r];
            }
            else if (op.kind == "reload")
            {
                // A reload leaves the model alone; the path is just checked against the old rows.
                if (s >= before.size() || r >= before[s].rows.size())
                    bad("no row " + std::to_string(s) + "." + std::to_string(r) + " to reload");
            }
            else if (op.kind == "insert")
                rowIn[op.a] = op.text;
            else if (op.kind == "deletesection" || op.kind == "movesection")
            {
                if (s >= before.size() || secGone[s])
                    bad("no section " + std::to_string(s) + " to take");
                secGone[s] = true;
                if (op.kind == "movesection")
                {
                    // Two sections can't end up at one index, so the second claim fails here
                    // instead of silently replacing the first.
                    if (secIn.count(op.b.section))
                        bad("two sections for " + std::to_string(op.b.section));
                    secIn[op.b.section] = int(s);
                }
            }
            else if (op.kind == "insertsection")
            {
                if (secIn.count(op.a.section))
                    bad("two sections for " + std::to_string(op.a.section));
                // Encodes the number of new rows as a negative value, so it can't be mistaken for
                // an old index: 0 rows give -1, 3 rows give -4.
                secIn[op.a.section] = -1 - op.count;
            }
        }
        // A section's rows that stay (a moved one takes them along).
        auto kept = [&](size_t i) {
            // Builds a copy with the title and the rows not marked, in their old order. If 0.1 is
            // gone from 0.0, 0.1, 0.2, the result holds 0.0 and 0.2.
            Sec k{before[i].title, {}};
            for (size_t r = 0; r < before[i].rows.size(); ++r)
                if (!rowGone[i][r])
                    k.rows.push_back(before[i].rows[r]);
            return k;
        };
        // Sections, then the rows in them (rows of a moved section move
        // with it; deletions name the rows before the update).
        std::vector<std::pair<int, Sec>> secs; // old index (-1 new), rows kept
        // The sections that stay come first, in their old order; moved and new ones are placed
        // among them next.
        for (size_t i = 0; i < before.size(); ++i)
            if (!secGone[i])
                secs.emplace_back(int(i), kept(i));
        // The map goes through the new indexes in ascending order, so an insertion never shifts
        // one already placed. With B, C left and X for 0, Y for 2: X, B, C and then X, B, Y, C.
        for (auto& in : secIn)
        {
            // An index equal to the size appends; a larger one would leave a gap and fails.
            if (size_t(in.first) > secs.size())
                bad("no place for section " + std::to_string(in.first));
            Sec sec;
            // A value of 0 or more is the old index of a moved section, which brings its remaining
            // rows. Otherwise the encoding is undone: -4 gives -1 + 4 = 3 rows.
            if (in.second >= 0)
                sec = kept(size_t(in.second));
            else
                sec.rows.assign(size_t(-1 - in.second), u"new");
            secs.insert(secs.begin() + in.first, std::make_pair(in.second, sec));
        }
        // Runs after the sections are in place, since these paths count sections and rows as they
        // are after the update.
        for (auto& in : rowIn)
        {
            const size_t s = size_t(in.first.section);
            // The row may equal the count, which appends. With a, b, c, deleting 0.0 and inserting
            // x at 0.2 gives b, c and then b, c, x; inserting at 0.3 would fail.
            if (s >= secs.size() || size_t(in.first.row) > secs[s].second.rows.size())
                bad("no place for row " + std::to_string(in.first.section) + "." + std::to_string(in.first.row));
            auto& rows = secs[s].second.rows;
            rows.insert(rows.begin() + in.first.row, in.second);
        }
        // The model reaches its new state before the table is told anything, so that the counts it
        // gives fit the announced operations.
        m.sections.clear();
        for (auto& s : secs)
            m.sections.push_back(s.second);
        // The table gets the operations as written, in script order and inside one batch, so old
        // and new paths keep their meaning.
        t.beginUpdates();
        for (const Op& op : ops)
        {
            const auto a = pf::TableViewRowAnimation::Fade;
            if (op.kind == "delete")
                t.deleteRowsAtIndexPaths({op.a}, a);
            else if (op.kind == "insert")
                t.insertRowsAtIndexPaths({op.a}, a);
            else if (op.kind == "reload")
                t.reloadRowsAtIndexPaths({op.a}, a);
            else if (op.kind == "move")
                t.moveRowAtIndexPathToIndexPath(op.a, op.b);
            else if (op.kind == "deletesection")
                t.deleteSections({op.a.section}, a);
            else if (op.kind == "insertsection")
                t.insertSections({op.a.section}, a);
            else if (op.kind == "movesection")
                t.moveSectionToSection(op.a.section, op.b.section);
        }
        try
        {
            // The point at which the table can refuse the batch, by an exception. A `lie` on the
            // line makes one section report a row too many for this check.
            t.endUpdates();
        }
        catch (const CsException& e)
        {
            // The table keeps its rows; so does the model.
            m.sections = before;
            // The lie is over before anything else asks for counts, so the restored model reports
            // its true ones. A refusal is logged with its code and doesn't fail the line.
            m.lieSection = -1;
            log(m.id + " update refused " + std::to_string(e.m_code));
        }
        // A lie lasts for one update.
        m.lieSection = -1;
    }

    bool tableOption(const std::string& w, pf::TableView& t)
    {
        // at() throws for a table that has no model here; make() enters one for each table it
        // creates.
        ScriptTable& m = *tables.at(&t);
        if (w == "rows")
        {
            // Starts over: the old rows go, and the section titles with them.
            m.sections.clear();
            // Takes numbers as long as the next word begins with a digit. `rows 3 2` makes section
            // 0 with 3 rows and section 1 with 2. The cast is needed because isdigit is undefined
            // for negative char values.
            while (line.more() && !line.words[line.pos].empty() && std::isdigit(static_cast<unsigned char>(line.words[line.pos][0])))
            {
                const int n = line.integer("rows", 0, 10000);
                ScriptTable::Section s;
                // The section isn't in the list yet, so the present size is its index and goes
                // into the row names.
                for (int r = 0; r < n; ++r)
                    s.rows.push_back(ScriptTable::name(int(m.sections.size()), r));
                m.sections.push_back(s);
                if (m.sections.size() > 1000)
                    line.error("more than 1000 sections");
            }
            t.reloadData();
        }
        else if (w == "titles")
        {
            const auto titles = texts("section titles");
            // Surplus titles are dropped, and sections beyond the last title keep the one they
            // have. `rows` has to come first, or there is nothing to name.
            for (size_t i = 0; i < titles.size() && i < m.sections.size(); ++i)
                m.sections[i].title = titles[i];
            t.reloadData();
        }
        else if (w == "rowheight")
            t.setRowHeight(line.side("row height"));
        else if (w == "editing")
            t.setEditing(line.flag());
        else if (w == "movable")
        {
            // Reloaded so that the table asks again for each row.
            m.movable = line.flag();
            t.reloadData();
        }
        else if (w == "cellstyle")
        {
            using S = pf::TableViewCell::Style;
            // The enumerators follow the order of the words: "subtitle" is index 3. The cell
            // method derives its reuse name from the style, so cells of the old style are not
            // picked up for the new one.
            static const S styles[] = {S::Default, S::Value1, S::Value2, S::Subtitle};
            m.cellStyle = styles[line.choice("cell style", {"default", "value1", "value2", "subtitle"})];
            t.reloadData();
        }
        else if (w == "accessory")
        {
            using A = pf::TableViewCell::AccessoryType;
            static const A kinds[] = {A::None, A::DisclosureIndicator, A::DetailDisclosureButton, A::Checkmark};
            m.accessory = kinds[line.choice("accessory", {"none", "disclosure", "detail", "check"})];
            t.reloadData();
        }
        else if (w == "select" || w == "scrollto")
        {
            const pf::IndexPath p = path("row");
            using P = pf::TableViewScrollPosition;
            P pos = P::None;
            // A word other than `animated` after the path is taken as the scroll position, so
            // `select 0.1 top animated` and `select 0.1 animated` both work. Without one the
            // position stays None.
            if (line.more() && line.words[line.pos] != "animated")
            {
                static const P positions[] = {P::None, P::Top, P::Middle, P::Bottom};
                pos = positions[line.choice("scroll position", {"none", "top", "middle", "bottom"})];
            }
            const bool animated = line.accept("animated");
            if (w == "select")
                t.selectRowAtIndexPath(p, animated, pos);
            else
                t.scrollToRowAtIndexPath(p, pos, animated);
        }
        else if (w == "deselect")
        {
            // With no row selected this does nothing.
            if (auto p = t.indexPathForSelectedRow())
                t.deselectRowAtIndexPath(*p, line.accept("animated"));
        }
        else if (w == "reload")
            t.reloadData();
        else if (w == "update")
            tableUpdate(t, m);
        else
            return false;
        return true;
    }

    bool pickerOption(const std::string& w, pf::PickerView& p)
    {
        // make() enters a model for each picker; at() throws for any other.
        ScriptPicker& m = *pickers.at(&p);
        if (w == "wheel")
        {
            // Checked before adding, so the sixteenth wheel is the last to be accepted.
            if (m.wheels.size() >= 16)
                line.error("more than 16 wheels");
            // Each `wheel` option adds a further wheel; none replaces an earlier one.
            m.wheels.push_back(texts("row titles"));
            p.reloadAllComponents();
        }
        else if (w == "indicator")
            p.setShowsSelectionIndicator(line.flag());
        else if (w == "select")
        {
            // The wheel is read first because it sets the range of the row. max() keeps the upper
            // bound at 0 for a picker without wheels or a wheel without rows, where the count less
            // one would be -1.
            const int c = line.integer("wheel", 0, std::max(0, p.numberOfComponents() - 1));
            const int row = line.integer("row", 0, std::max(0, p.numberOfRowsInComponent(c) - 1));
            p.selectRowInComponent(row, c, line.accept("animated"));
        }
        else
            return false;
        return true;
    }

    // One command with two uses: a new id creates and shows a panel, a known one must be followed
    // by `dismiss`.
    void panel(const std::string& kind)
    {
        const std::string id = line.name("id");
        auto it = panels.find(id);
        if (it != panels.end())
        {
            // An existing panel: dismiss it by code.
            if (!line.accept("dismiss"))
                line.error("duplicate id '" + id + "'");
            // Buttons count from 0: with three of them -1 to 2 are accepted.
            const int index = line.integer("button index", -1, it->second->numberOfButtons() - 1);
            const bool animated = line.accept("animated");
            it->second->dismissWithClickedButtonIndex(index, animated);
            return;
        }
        std::u16string title, message, cancel, destructive;
        std::vector<std::u16string> others;
        // `message` is for alerts and `destructive` for sheets; with the other kind they end as
        // unknown options. `buttons` may be repeated and adds to the list.
        while (line.more())
        {
            const std::string w = line.next("option");
            if (w == "title")
                title = line.text();
            else if (w == "message" && kind == "alert")
                message = line.text();
            else if (w == "cancel")
                cancel = line.text();
            else if (w == "destructive" && kind == "sheet")
                destructive = line.text();
            else if (w == "buttons")
            {
                const auto t = texts("button titles");
                others.insert(others.end(), t.begin(), t.end());
            }
            else
                line.error("unknown " + kind + " option '" + w + "'");
        }
        // Two places are set aside for the cancel and destructive buttons, whether given or not:
        // 62 others make 64 and pass, 63 fail.
        if (others.size() + 2 > 64)
            line.error("more than 62 buttons");
        pf::Ref<pf::ModalPanel> p;
        if (kind == "alert")
        {
            auto a = pf::make<pf::AlertView>(title, message, panelLog, cancel, others);
            // Set before show(), because the delegate's "will present" line may come at once and
            // needs the id.
            a->setIdentifier(id);
            a->show();
            p = a;
        }
        else
        {
            auto s = pf::make<pf::ActionSheet>(title, panelLog, cancel, destructive, others);
            s->setIdentifier(id);
            // No view is named to show it in.
            s->showInView(nullptr);
            p = s;
        }
        // Holds the panel for a later `dismiss` and for the destructor, which closes it if it is
        // still up.
        panels[id] = p;
    }

    // The parameter hides the member of the same name; command() passes that member in.
    void menu(const std::function<pf::View&(const std::string&)>& viewOf)
    {
        pf::MenuController& m = pf::MenuController::shared();
        const int what = line.choice("menu command", {"show", "hide", "item"});
        if (what == 1)
        {
            m.setMenuVisible(false, line.accept("animated"));
            return;
        }
        if (what == 2)
        {
            const int i = line.integer("item", 0, 1000);
            // The index counts the titles now shown, which need not be all the items that were
            // set. With the menu showing two titles, 0 and 1 are accepted.
            if (size_t(i) >= m.visibleTitles().size())
                line.error("the menu shows no item " + std::to_string(i));
            m.performItem(size_t(i));
            return;
        }
        const std::string id = line.name("id");
        pf::View& view = viewOf(id);
        // Goes to the menu together with the view, as a rectangle within it.
        const pg::Rect r = line.rect();
        std::vector<pf::MenuItem> items;
        // Each item is a quoted title followed by the name of its action. With none, the list set
        // below is empty, which clears the items of an earlier `show`.
        while (line.accept("item"))
        {
            pf::MenuItem item;
            item.title = line.text();
            item.action = line.name("action");
            items.push_back(item);
        }
        m.setMenuItems(items);
        // The menu takes a Ref, so the view must already be owned by a shared pointer.
        pf::Ref<pf::View> ref = std::static_pointer_cast<pf::View>(view.shared_from_this());
        m.setTargetRectInView(r, ref);
        // Comes last: items and target have to be in place when the menu opens.
        m.setMenuVisible(true, false);
    }
};

// Hooks the log into the places where controls, undo and the menu report. The action observer and
// the menu controller are shared by the whole process, so one ScriptControls at a time can have
// them.
ScriptControls::ScriptControls(ScriptLine& line, Log log) : m_impl(new Impl(line, std::move(log)))
{
    Impl& d = *m_impl;
    d.undo->setLevelsOfUndo(100);
    // The handlers capture this copy of the log and not the Impl, so they hold no pointer into it.
    Log sink = d.log;
    pf::Control::setActionObserver([sink](pf::Control& c, const std::string& action, unsigned event) {
        std::string l = nameOf(c) + " " + pf::controlEventName(event);
        // "script" marks the empty targets added by make() and the undo recorder's target; their
        // lines show just the control and the event. Another action is named after a colon, such
        // as ": exit".
        if (action != "script")
            l += ": " + action;
        sink(l);
    });
    for (const auto& n : kUndoNotifications)
    {
        const std::string what = n[1];
        // Names this manager as the sender to listen to, so that other undo managers don't show up
        // in the log.
        d.observers.push_back(pf::NotificationCenter::defaultCenter().addObserver(
            n[0], d.undo.get(), [sink, what](const pf::Notification&) { sink("undo " + what); }));
    }
    // Clears what an earlier scene left in the shared menu, and does so before the menu handlers
    // exist, so the reset itself isn't logged.
    pf::MenuController::shared().reset();
    for (const auto& n : kMenuNotifications)
    {
        const std::string what = n[1];
        d.observers.push_back(pf::NotificationCenter::defaultCenter().addObserver(
            n[0], nullptr, [sink, what](const pf::Notification&) {
                std::string l = "menu " + what;
                // The titles are listed when the menu appears; a "hidden" line stands alone.
                if (what == "shown")
                    for (const std::u16string& t : pf::MenuController::shared().visibleTitles())
                        l += " " + utf8(t);
                sink(l);
            }));
    }
}

// Detaches the log first and closes things afterwards, so that the cleanup adds no lines.
ScriptControls::~ScriptControls()
{
    pf::Control::setActionObserver(nullptr);
    for (const auto& o : m_impl->observers)
        pf::NotificationCenter::defaultCenter().removeObserver(o);
    // A visible panel would otherwise outlast the scene on screen. The call chosen keeps the
    // delegate, and so the log, out of it.
    for (auto& p : m_impl->panels)
        if (p.second->isVisible())
            p.second->dismissWithoutDelegateCall(false);
    pf::MenuController::shared().reset();
    // Drops the recorded closures together with the targets they were registered for.
    m_impl->undo->removeAllActions();
}

// The caller owns the window; it shares the undo manager and so keeps it alive on its own account.
pf::Ref<pf::Window> ScriptControls::makeWindow(const pg::Rect& frame)
{
    auto w = pf::View::create<ScriptWindow>(frame);
    w->undo = m_impl->undo;
    w->log = m_impl->log;
    return w;
}

// Creates a view by kind, or returns null for a kind it doesn't know, without having read a word.
// A `type` is accepted just here, ahead of the options, because it goes into the construction.
pf::Ref<pf::View> ScriptControls::make(const std::string& kind, const std::string& id, const pg::Rect& frame)
{
    Impl& d = *m_impl;
    ScriptLine& line = d.line;
    pf::Ref<pf::View> view;
    if (kind == "button")
    {
        using T = pf::Button::Type;
        // The type when the line names none.
        T type = T::RoundedRect;
        if (line.accept("type"))
        {
            // Order of the words below: "add" is index 5, ContactAdd.
            static const T types[] = {T::Custom, T::RoundedRect, T::DetailDisclosure, T::InfoLight, T::InfoDark,
                                      T::ContactAdd};
            type = types[line.choice("button type", {"custom", "rounded", "detail", "infolight", "infodark", "add"})];
        }
        view = pf::Button::buttonWithType(type);
    }
    else if (kind == "textfield")
    {
        auto f = pf::make<pf::TextField>();
        // A default that a later `border` option can replace.
        f->setBorderStyle(pf::TextField::BorderStyle::RoundedRect);
        d.watchField(*f);
        view = f;
    }
    else if (kind == "switch")
        view = pf::make<pf::Switch>();
    else if (kind == "slider")
        view = pf::make<pf::Slider>();
    else if (kind == "segmented")
        view = pf::make<pf::SegmentedControl>();
    else if (kind == "searchbar")
    {
        auto s = pf::make<pf::SearchBar>();
        // Typing happens in the field inside the bar, so that is where the recorder is attached.
        // option() updates the same recorder when the script sets the bar's text.
        d.watchField(s->searchField());
        view = s;
    }
    else if (kind == "progress")
    {
        // The choice is read just when `type` is there; without it the left side is false and the
        // default style is used.
        const bool bar = line.accept("type") && line.choice("progress type", {"default", "bar"}) == 1;
        view = pf::make<pf::ProgressView>(bar ? pf::ProgressView::Style::Bar : pf::ProgressView::Style::Default);
    }
    else if (kind == "spinner")
    {
        using S = pf::ActivityIndicatorView::Style;
        // Gray unless `type` says otherwise.
        S style = S::Gray;
        if (line.accept("type"))
        {
            static const S styles[] = {S::WhiteLarge, S::White, S::Gray};
            style = styles[line.choice("spinner type", {"large", "white", "gray"})];
        }
        view = pf::ActivityIndicatorView::createWithStyle(style);
    }
    else if (kind == "toolbar")
        view = pf::make<pf::Toolbar>();
    else if (kind == "table")
    {
        const bool grouped = line.accept("type") && line.choice("table type", {"plain", "grouped"}) == 1;
        auto t = pf::make<pf::TableView>(grouped ? pf::TableView::Style::Grouped : pf::TableView::Style::Plain);
        // One object is the data source, the delegate and the scroll log of this table.
        auto model = pf::make<ScriptTable>();
        model->log = d.log;
        model->id = id;
        // Entered in both maps: tableOption() finds the model in `tables`, `zoomview` finds the
        // same object in `scrollLogs`. The maps also keep it alive.
        d.tables[t.get()] = model;
        d.scrollLogs[t.get()] = model;
        t->setDataSource(model);
        t->setTableDelegate(model);
        view = t;
    }
    else if (kind == "picker")
    {
        auto p = pf::make<pf::PickerView>();
        auto model = pf::make<ScriptPicker>();
        model->log = d.log;
        model->id = id;
        // The reference that keeps the model alive, and the entry pickerOption() looks up.
        d.pickers[p.get()] = model;
        p->setDataSource(model);
        p->setDelegate(model);
        view = p;
    }
    else if (kind == "textview")
    {
        auto v = pf::make<pf::TextView>();
        auto delegate = pf::make<TextViewLog>();
        delegate->log = d.log;
        delegate->id = id;
        // In two maps for the same reason as a table: `refuse` uses one, `zoomview` the other.
        d.scrollLogs[v.get()] = delegate;
        d.textViews[v.get()] = delegate;
        v->setTextViewDelegate(delegate);
        view = v;
    }
    else if (kind == "scroll")
    {
        auto v = pf::make<pf::ScrollView>();
        auto delegate = pf::make<ScrollLog>();
        delegate->log = d.log;
        delegate->id = id;
        // Needed by `zoomview`, which sets the view to zoom on this delegate.
        d.scrollLogs[v.get()] = delegate;
        v->setDelegate(delegate);
        view = v;
    }
    else if (kind == "navbar")
    {
        auto bar = pf::make<pf::NavigationBar>();
        // Pushes and pops are logged by the shared panel log, which names the bar by its id.
        bar->setDelegate(d.panelLog);
        view = bar;
    }
    else
        return nullptr;
    // The id is in place before make() returns, so lines logged while the options are read already
    // carry it.
    view->setIdentifier(id);
    view->setFrame(frame);
    if (auto* c = dynamic_cast<pf::Control*>(view.get()))
    {
        // Every event reaches the log through the action observer; a text
        // field's "ended on exit" only when asked (a target for it makes
        // Return end editing).
        unsigned events = pf::ControlEventAllEvents;
        // The undo recorder already listens for EditingChanged under the action "script"; leaving
        // it in here would log each change twice.
        if (kind == "textfield")
            events &= ~unsigned(pf::ControlEventEditingDidEndOnExit | pf::ControlEventEditingChanged);
        // The target does nothing. It exists so that the control has an action to send, which the
        // observer installed by the constructor then logs.
        c->addTarget(d.panelLog, "script", [](pf::Object&, pf::Control&, pf::Event*) {}, events);
    }
    return view;
}

// Tries the handlers from the special types to the general ones. Those for text fields, text
// views, buttons, segmented controls and tables let an unknown word pass on to the control or
// scroll options; the others give the final answer. False means that the word fits nothing here.
bool ScriptControls::option(const std::string& w, pf::View& view)
{
    Impl& d = *m_impl;
    ScriptLine& line = d.line;
    if (auto* f = dynamic_cast<pf::TextField*>(&view))
        if (d.fieldOption(w, *f))
            return true;
    if (auto* t = dynamic_cast<pf::TextView*>(&view))
        if (d.textViewOption(w, *t))
            return true;
    if (auto* b = dynamic_cast<pf::Button*>(&view))
        if (d.buttonOption(w, *b))
            return true;
    if (auto* s = dynamic_cast<pf::SegmentedControl*>(&view))
        if (d.segmentedOption(w, *s))
            return true;
    // Words other than `on` go on to the shared control options below.
    if (auto* s = dynamic_cast<pf::Switch*>(&view); s && w == "on")
    {
        s->setOn(line.flag());
        return true;
    }
    // A slider's own words are tried first; the rest go to the control options directly.
    if (auto* s = dynamic_cast<pf::Slider*>(&view))
    {
        if (w == "min")
            s->setMinimumValue(line.number("minimum"));
        else if (w == "max")
            s->setMaximumValue(line.number("maximum"));
        else if (w == "value")
            s->setValue(line.number("value"));
        else if (w == "continuous")
            s->setContinuous(line.flag());
        else
            return d.controlOption(w, *s);
        return true;
    }
    if (auto* c = dynamic_cast<pf::Control*>(&view))
        return d.controlOption(w, *c);
    if (auto* s = dynamic_cast<pf::SearchBar*>(&view))
    {
        if (w == "text")
        {
            s->setText(line.text());
            // Text set by the script is not undoable, so the recorder takes it as its new starting
            // point.
            if (auto it = d.undoers.find(&s->searchField()); it != d.undoers.end())
                it->second->before = s->text();
        }
        else if (w == "placeholder")
            s->setPlaceholder(line.text());
        else if (w == "cancel")
            s->setShowsCancelButton(line.flag());
        else if (w == "style")
            s->setBarStyle(d.barStyle());
        else if (w == "tint")
            s->setTintColor(line.colour());
        else
            return false;
        return true;
    }
    if (auto* p = dynamic_cast<pf::ProgressView*>(&view); p && w == "value")
    {
        const double v = line.number("progress");
        p->setProgress(v);
        return true;
    }
    if (auto* s = dynamic_cast<pf::ActivityIndicatorView*>(&view))
    {
        // Start and stop are one option with a flag: `animating no` stops the spinner.
        if (w == "animating")
            line.flag() ? s->startAnimating() : s->stopAnimating();
        else if (w == "hides")
            s->setHidesWhenStopped(line.flag());
        else
            return false;
        return true;
    }
    if (auto* t = dynamic_cast<pf::Toolbar*>(&view))
    {
        if (w == "items")
        {
            // Reads items to the end of the line, so `items` must be the last option on it. The
            // new list replaces the old one.
            std::vector<pf::Ref<pf::BarButtonItem>> items;
            while (line.more())
            {
                // Checked before each item: the hundredth is accepted, one more fails the line.
                if (items.size() >= 100)
                    line.error("more than 100 bar items");
                items.push_back(d.barItem(nameOf(view)));
            }
            t->setItems(items);
        }
        else if (w == "style")
            t->setBarStyle(d.barStyle());
        else if (w == "tint")
            t->setTintColor(line.colour());
        else
            return false;
        return true;
    }
    if (auto* n = dynamic_cast<pf::NavigationBar*>(&view))
        return d.navOption(w, *n);
    // Table words first; those it doesn't know, such as `offset`, reach the scroll options further
    // down.
    if (auto* t = dynamic_cast<pf::TableView*>(&view))
        if (d.tableOption(w, *t))
            return true;
    if (auto* p = dynamic_cast<pf::PickerView*>(&view))
        return d.pickerOption(w, *p);
    if (auto* s = dynamic_cast<pf::ScrollView*>(&view))
        return d.scrollOption(w, *s);
    return false;
}

// Appends its answer to `out`. False means the word is not one of `rows`, `offset` and `zoom`; a
// view of the wrong type fails the line instead.
bool ScriptControls::print(const std::string& what, pf::View& view, std::string& out)
{
    if (what == "rows")
    {
        auto* t = dynamic_cast<pf::TableView*>(&view);
        if (!t)
            m_impl->line.error("'" + nameOf(view) + "' is no table");
        // The rows the table shows, in order, with the cells it has made.
        std::vector<pf::IndexPath> paths = t->indexPathsForVisibleRows();
        // Rows for which the table has no cell are left out.
        for (const pf::IndexPath& p : paths)
            if (pf::TableViewCell* c = t->cellForRowAtIndexPath(p))
                out += nameOf(view) + " " + std::to_string(p.section) + " " + std::to_string(p.row) + " " +
                       scriptQuoted(c->textLabel().text()) + "\n";
        // Totals what the table believes, not the script's model, so the output can show whether
        // the two agree.
        int rows = 0;
        for (int s = 0; s < t->numberOfSections(); ++s)
            rows += t->numberOfRowsInSection(s);
        out += nameOf(view) + " sections " + std::to_string(t->numberOfSections()) + " rows " +
               std::to_string(rows) + " cells " + std::to_string(t->cellCount()) + "\n";
        return true;
    }
    auto* s = dynamic_cast<pf::ScrollView*>(&view);
    // The word is judged before the type of the view, so an unknown word returns false for any
    // view.
    if (what != "offset" && what != "zoom")
        return false;
    if (!s)
        m_impl->line.error("'" + nameOf(view) + "' is no scroll view");
    if (what == "offset")
    {
        const pg::Point o = s->contentOffset();
        out += nameOf(view) + " offset " + scriptNumber(o.x) + " " + scriptNumber(o.y);
        // The states are words added when they apply, so a resting view prints its offset alone.
        if (s->isDragging())
            out += " dragging";
        if (s->isDecelerating())
            out += " decelerating";
        out += "\n";
    }
    else
    {
        out += nameOf(view) + " zoom " + scriptNumber(s->zoomScale());
        if (s->isZooming())
            out += " zooming";
        if (s->isZoomBouncing())
            out += " bouncing";
        out += "\n";
    }
    return true;
}

// Has to be called before the script uses `menu show` or `zoomview`.
void ScriptControls::setViewFinder(std::function<pf::View&(const std::string&)> viewOf)
{
    m_impl->viewOf = std::move(viewOf);
}

// Unlike option(), this takes commands that name no view in advance; a panel or menu reads its ids
// from the line itself.
bool ScriptControls::command(const std::string& cmd)
{
    Impl& d = *m_impl;
    if (cmd == "alert" || cmd == "sheet")
        d.panel(cmd);
    else if (cmd == "menu")
        d.menu(d.viewOf);
    else if (cmd == "undo")
    {
        // undo [redo]: as the window's edit actions do them.
        const bool redo = d.line.accept("redo");
        // With nothing to undo or redo the command logs that and succeeds, for instance "undo
        // nothing to redo". When something is done, the line comes from the observer of the
        // manager's notifications.
        if (redo ? !d.undo->canRedo() : !d.undo->canUndo())
            d.log(std::string("undo nothing to ") + (redo ? "redo" : "undo"));
        else if (redo)
            d.undo->redo();
        else
            d.undo->undo();
    }
    else
        return false;
    return true;
}

} // namespace zelvane
