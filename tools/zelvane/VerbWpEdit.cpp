// zelvane wp-edit IN OUT SCRIPT [--password P] [--as doc|docx|txt]: opens
// IN as the word processor does and runs SCRIPT through its controller, one
// command a line, as the screen would (the view's state is brought up to
// date after each command); then saves to OUT in the kind of --as, else
// IN's. Words and quoting as doc-edit's. Commands:
//   select A B          the selection (anchor, cursor)
//   type "T"  enter  backspace
//   bold  italic  underline          toggles at the selection or its word
//   font "NAME" SIZE    family ("" keeps it) and size in points (0 keeps it)
//   color RRGGBB        highlight N (a Word 97 colour 1-16, 0 none)
//   align left|center|right|justify  indent+ indent- first+ first-  list
//   picture FILE
//   find "T"  find-next  find-prev  wrap   (prints "found A B", "wrap-down",
//                                            "wrap-up" or "not-found")
//   copy  cut  paste  undo  redo
//   stats   prints "stats words W characters C whitespace S"
//   state   prints the selection and the attributes shown at it
// A bad line prints "zelvane: SCRIPT:LINE: REASON" and exits 2, writing
// nothing.
#include "apps/kit/commands/CommandController.h"
#include "apps/kit/commands/CommandList.h"
#include "apps/shell/types/ZVTypeConstants.h"
#include "apps/wordprocessor/core/Clipboard/ScribentClipboard.h"
#include "apps/wordprocessor/core/Controller/ScribentController.h"
#include "apps/wordprocessor/core/Document/ScribentDocument.h"
#include "apps/wordprocessor/core/Model/ScribentModel.h"
#include "apps/wordprocessor/core/ScribentViewerRes.h"
#include "apps/wordprocessor/core/testsupport/LayoutWordView.h"
#include "engines/wordprocessing/model/SC_ColorMap.h"
#include "engines/wordprocessing/model/SC_ParagraphProperties.h"
#include "engines/wordprocessing/model/SC_RunResolver.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "foundation/base/CsException.h"
#include "foundation/engine/SaveBeside.h"
#include "foundation/engine/Utf8.h"
#include "platform/graphics/PgFont.h"
#include "platform/runtime/PfThread.h"
#include "platform/ui/PfImage.h"
#include "tools/zelvane/DocEditScript.h"
#include "tools/zelvane/Verb.h"
#include "tools/zelvane/VerbPassword.h"
#include "tools/zelvane/WpDocOpen.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

// A namespace of its own: the verbs are compiled in batches.
namespace wp_edit_verb {

using namespace ORX::SC_App;
using ORX::SCEngine::SC_CursorRange;

// The argument list alone: runWpEdit puts "usage: zelvane wp-edit " before it in an error, while
// the registrar below takes it as it stands, so a prefix added here would show twice in errors.
const char kUsage[] = "IN OUT SCRIPT [--password P] [--as doc|docx|txt]";

// The cast only changes the unit type, as both are 16 bits wide on the platforms served. The
// length passed is in UTF-16 units, so a character outside the basic plane counts as two.
std::string utf8(const std::u16string& s)
{
    return ORX::ToUtf8(reinterpret_cast<const unsigned short*>(s.data()), s.size());
}

// Copies unit by unit with no conversion, so the length in units stays the same.
std::u16string utf16(const ORX::zvstring& s)
{
    return std::u16string(s.begin(), s.end());
}

// Carries out one script line at a time for the loop in runWpEdit, which sets number and words
// before each run(). One Runner serves the whole script, and the references must outlive it. It is
// filled as an aggregate, so the order of the fields must match the braces in runWpEdit.
struct Runner
{
    ScribentController& controller;
    LayoutWordView& view;
    ORX::SCEngine::Scribent_DOM& dom;
    // Collects what the commands print. runWpEdit writes it to stdout only once the whole script
    // has run, so a bad line leaves none of the earlier results printed.
    std::string& out;
    // Counts from 1 and includes empty lines, so that it matches the line an editor shows.
    int number = 0;
    // words[0] is the command itself and its arguments start at index 1.
    std::vector<zelvane::EditScriptWord> words;

    // Ends the script by throwing to the outer handler in runWpEdit. Since it never returns, the
    // code after a failed check can rely on the check having passed.
    [[noreturn]] void bad(const std::string& message) const { throw zelvane::EditScriptError(number, message); }

    // n counts the command word too, so "select A B" needs 3. Call it before number32() or text(),
    // which index words without a bounds check of their own.
    void arity(size_t n, const char* usage) const
    {
        if (words.size() != n)
            bad(std::string("usage: ") + usage);
    }

    // Takes bare decimal digits only, so a sign, a quoted number or an empty word is refused. The
    // limit of ten characters keeps the value at or below 9999999999, which strtoull can't
    // overflow; "4294967296" gets past it and is then stopped by the range test, as high is at
    // most 0xFFFFFFFF.
    uint32_t number32(size_t i, uint32_t high) const
    {
        const std::string& w = words[i].bare;
        if (words[i].quoted || w.empty() || w.size() > 10 || w.find_first_not_of("0123456789") != std::string::npos)
            bad("\"" + w + "\" is not a number");
        const unsigned long long v = std::strtoull(w.c_str(), nullptr, 10);
        if (v > high)
            bad(w + " is out of range 0.." + std::to_string(high));
        return static_cast<uint32_t>(v);
    }

    // Quotes are required even for a single word, which keeps a text apart from a number or a
    // keyword. An empty text in quotes passes, and font relies on that to keep the family.
    std::u16string text(size_t i) const
    {
        if (!words[i].quoted)
            bad("a text in double quotes expected");
        return utf16(words[i].text);
    }

    // Runs one search step that takes no argument. The find command follows the same sequence by
    // hand because its call needs the text.
    void search(void (ScribentController::*step)())
    {
        // Drops messages left by earlier commands; report() would otherwise take an old one for
        // the result of this step.
        view.takeMessages();
        (controller.*step)();
        report();
    }

    // The search's result from the view's messages and the selection.
    void report()
    {
        // A match is only noted in the loop and printed after it, so an end-reached or not-found
        // line from the same step comes first.
        bool found = false;
        for (const std::string& m : view.takeMessages())
        {
            if (m == "showSearchWrapDownMessage")
                out += "wrap-down\n";
            else if (m == "showSearchWrapUpMessage")
                out += "wrap-up\n";
            else if (m == "showSearchNotFoundMessage")
                out += "not-found\n";
            else if (m == "setNeedsDisplayToCursor")
                found = true;
        }
        // The view is brought up to date before its selection is read, because the match is
        // printed from the selection and not from the message.
        if (found)
        {
            view.updateUIState();
            const SC_CursorRange r = view.SelectedRange();
            out += "found " + std::to_string(r.Lower()) + " " + std::to_string(r.Upper()) + "\n";
        }
    }

    // The leading and first-line indents in effect at the selection.
    std::string indents()
    {
        // ResolvePara fills p for the range that formatting would act on. If p stays null, the
        // single word "none" stands in place of the two numbers, so the state line then has one
        // field fewer.
        ORX::Smart_ptr<ORX::SCEngine::SC_ParagraphProperties> p;
        ORX::SCEngine::SC_RunResolver::ResolvePara(dom, 0, controller.GetRangeForFormatting(true), p);
        return p ? std::to_string(p->GetLeadingIndent()) + " " + std::to_string(p->GetFirstLineLeadingIndent())
                 : std::string("none");
    }

    // Only queries the controller and appends one line, with the fields in a fixed order.
    void state()
    {
        const SC_CursorRange r = controller.GetSelectedRange();
        ORX::SCEngine::SC_Color color;
        const bool colored = controller.GetActiveFontColor(color);
        // Room for six digits and the terminator. The value is padded, so 0xFF gives "0000FF";
        // without an active colour the buffer holds zeros but "none" is printed instead.
        char hex[8];
        std::snprintf(hex, sizeof hex, "%06X", colored ? color.HexValue() : 0u);
        ORX::SCEngine::SC_Color mark;
        const bool highlighted = controller.GetActiveHighlightColor(mark);
        // Indexed by the controller's alignment value, so the order must match the names in the
        // align command. A value of 4 or more is printed as a number.
        static const char* const aligns[] = {"left", "center", "right", "justify"};
        const uint32_t align = controller.GetTextAlign();
        // The top bit marks a mixed height and the other 31 bits hold the number: 0x800000F0
        // prints "mixed 240". 0xFFFFFFFF has that bit set too, so it must be tested first to print
        // "none".
        const uint32_t height = controller.GetFontHeight();
        out += "state selection " + std::to_string(r.First()) + " " + std::to_string(r.Second()) +
               " bold " + (controller.IsBold() ? "1" : "0") + " italic " + (controller.IsItalic() ? "1" : "0") +
               " underline " + (controller.IsUnderline() ? "1" : "0") + " font \"" + utf8(controller.GetFontName()) +
               "\" height " + (height == 0xFFFFFFFFu ? std::string("none") : (height & 0x80000000u ? "mixed " : "") + std::to_string(height & 0x7FFFFFFFu)) +
               " color " + (colored ? std::string(hex) : "none") + " highlight " +
               (highlighted ? std::to_string(ORX::SCEngine::SC_ColorMap::ConvertColorToWord97(mark)) : "0") +
               " align " + (align < 4 ? aligns[align] : std::to_string(align)) + " indent " + indents() + " list " +
               (controller.IsSelectionInList() ? "1" : "0") + " dirty " + (controller.IsDirty() ? "1" : "0") +
               " undo " + (controller.CanUndo() ? "1" : "0") + " redo " + (controller.CanRedo() ? "1" : "0") + "\n";
    }

    // Each branch checks its word count and arguments before it calls the controller, so a line
    // refused by bad() has not begun its edit. The caller must pass at least one word, the first
    // of them unquoted.
    void run()
    {
        const std::string& verb = words[0].bare;
        // Read again for every command, since the one before may have changed the length.
        const uint32_t length = dom.MainTextStory().GetDocText().GetNumChars();
        if (verb == "select")
        {
            arity(3, "select A B");
            // The highest position is that of the last character, not the one after it: 12
            // characters allow 0 to 11. An empty text still allows 0, and the test for zero keeps
            // the subtraction from wrapping round.
            const uint32_t last = length ? length - 1 : 0;
            // The full 32-bit range is let through here so that the check below can name the last
            // valid position in its message.
            const uint32_t a = number32(1, 0xFFFFFFFFu), b = number32(2, 0xFFFFFFFFu);
            if (a > last || b > last)
                bad("a position past the last character (" + std::to_string(last) + ")");
            view.setSelectedRange(SC_CursorRange(a, b));
        }
        else if (verb == "type")
        {
            arity(2, "type \"T\"");
            const std::u16string t = text(1);
            // Checks the whole text before any of it is inserted. These units mark breaks or
            // objects in the document's text, so a paragraph break has to go through
            // InsertParagraph instead. A tab is not in the list and passes.
            for (char16_t c : t)
                if (c == 0x2029 || c == 0x0001 || c == u'\r' || c == u'\n' || c == 0x0007 || c == 0x000C ||
                    c == 0x000B)
                    bad("the text holds a break or an object mark: use enter for a paragraph break");
            controller.ReplaceOrInsertText(t, view.GetSelectionForReplacement());
        }
        else if (verb == "enter")
        {
            arity(1, "enter");
            controller.InsertParagraph();
        }
        else if (verb == "backspace")
        {
            arity(1, "backspace");
            controller.Backspace();
        }
        else if (verb == "bold" || verb == "italic" || verb == "underline")
        {
            arity(1, verb.c_str());
            if (verb == "bold")
                controller.ToggleBold();
            else if (verb == "italic")
                controller.ToggleItalic();
            else
                controller.ToggleUnderline();
        }
        else if (verb == "font")
        {
            arity(3, "font \"NAME\" SIZE");
            const std::u16string name = text(1);
            // Counts UTF-16 units, so a character outside the basic plane uses two of the 31.
            if (name.size() > ClipboardHandler::kMaxFontNameLength)
                bad("a font name has at most 31 characters");
            // SetFont takes twentieths of a point, so 12 becomes 240. The limit of 1638 gives
            // 32760, the largest whole point size that still fits a signed 16-bit value; 0 stays 0
            // and keeps the size.
            const uint32_t size = number32(2, 1638);
            controller.SetFont(name, size * 20);
        }
        else if (verb == "color")
        {
            arity(2, "color RRGGBB");
            const std::string& hex = words[1].bare;
            if (words[1].quoted || hex.size() != 6 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
                bad("usage: color RRGGBB");
            // Exactly six hex digits have been checked, so the value is at most 0xFFFFFF. FF8000
            // splits into 255, 128 and 0, which become 1.0, about 0.502 and 0; dividing by 255.0
            // keeps the fractions.
            const unsigned long rgb = std::strtoul(hex.c_str(), nullptr, 16);
            controller.SetFontColor(pf::Color{((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                                              (rgb & 0xFF) / 255.0, 1});
        }
        else if (verb == "highlight")
        {
            arity(2, "highlight N");
            const uint32_t index = number32(1, 16);
            // 0 is handled apart because it means no highlight and so is not looked up in the
            // colour map. The other indexes go through the same map that state() uses to turn the
            // colour back into a number.
            if (index == 0)
                controller.SetTextHightlightColor(pf::Color::clear());
            else
            {
                const ORX::SCEngine::SC_Color c = ORX::SCEngine::SC_ColorMap::ConvertWord97ToColor(index);
                controller.SetTextHightlightColor(pf::Color{c.Red() / 255.0, c.Green() / 255.0, c.Blue() / 255.0, 1});
            }
        }
        else if (verb == "align")
        {
            arity(2, "align left|center|right|justify");
            static const char* const names[] = {"left", "center", "right", "justify"};
            // The position in names is the value given to SetTextAlign, so "center" sends 1.
            // Reordering the names would change the alignment applied.
            const auto it = std::find(std::begin(names), std::end(names), words[1].bare);
            if (words[1].quoted || it == std::end(names))
                bad("usage: align left|center|right|justify");
            controller.SetTextAlign(static_cast<uint32_t>(it - std::begin(names)));
        }
        else if (verb == "indent+" || verb == "indent-" || verb == "first+" || verb == "first-")
        {
            arity(1, verb.c_str());
            if (verb == "indent+")
                controller.IncreaseLeadingIndent();
            else if (verb == "indent-")
                controller.DecreaseLeadingIndent();
            else if (verb == "first+")
                controller.IncreaseFirstLineLeadingIndent();
            else
                controller.DecreaseFirstLineLeadingIndent();
        }
        else if (verb == "list")
        {
            arity(1, "list");
            controller.CreateList();
        }
        else if (verb == "picture")
        {
            arity(2, "picture FILE");
            // The path may be quoted or bare. Quoted text is held in UTF-16 and has to become
            // UTF-8 for the file call.
            const std::string path = words[1].quoted ? ORX::ToUtf8(words[1].text) : words[1].bare;
            pf::ImageRef image = pf::Image::fromFile(path);
            // An unreadable picture stops the script before anything is inserted.
            if (!image)
                bad("cannot read the picture " + path);
            controller.InsertImage(image);
        }
        else if (verb == "find")
        {
            arity(2, "find \"T\"");
            const std::u16string t = text(1);
            // Same order as in search(): clear the messages, take the step, then report.
            view.takeMessages();
            controller.Find(t);
            report();
        }
        else if (verb == "find-next")
        {
            arity(1, "find-next");
            search(&ScribentController::FindNext);
        }
        else if (verb == "find-prev")
        {
            arity(1, "find-prev");
            search(&ScribentController::FindPrevious);
        }
        else if (verb == "wrap")
        {
            arity(1, "wrap");
            // A search that meets an end of the text only reports it; the script itself has to ask
            // to go on with this command.
            search(&ScribentController::WrapSearch);
        }
        else if (verb == "copy" || verb == "cut" || verb == "paste")
        {
            arity(1, verb.c_str());
            if (verb == "copy")
                ClipboardHandler::CopyToClipboard(dom, view);
            else if (verb == "cut")
                ClipboardHandler::CutToClipboard(dom, view);
            else
                ClipboardHandler::PasteFromClipboard(dom, view);
        }
        else if (verb == "undo" || verb == "redo")
        {
            arity(1, verb.c_str());
            // Checked first so that a script with more undo or redo lines than steps stops with an
            // error.
            if (verb == "undo" ? !controller.CanUndo() : !controller.CanRedo())
                bad("nothing to " + verb);
            if (verb == "undo")
                controller.Undo();
            else
                controller.Redo();
        }
        else if (verb == "stats")
        {
            arity(1, "stats");
            DocumentStatistics s;
            controller.GetDocumentStatistics(s);
            out += "stats words " + std::to_string(s.words) + " characters " + std::to_string(s.characters) +
                   " whitespace " + std::to_string(s.whitespace) + "\n";
        }
        else if (verb == "state")
        {
            arity(1, "state");
            state();
        }
        else
            bad("unknown command \"" + verb + "\"");
        // Reached only when the command succeeded, since bad() throws past it. The next line then
        // works from the current selection and attributes.
        view.updateUIState();
    }
};

// Checks the arguments, password and script file before opening the document, runs the whole
// script in memory, then prints the results and saves. Each failure up to the end of the script
// returns before SaveFile, so OUT is not touched.
int runWpEdit(const std::vector<std::string>& args)
{
    std::vector<std::string> files;
    std::string as;
    zelvane::VerbPassword password;
    for (size_t i = 0; i < args.size(); ++i)
    {
        // The password option gets the first look at each argument, so its words don't end up
        // among the files.
        const zelvane::VerbPassword::Take took = password.take(args, i);
        if (took == zelvane::VerbPassword::kUsageError)
            return zelvane::fail(std::string("usage: zelvane wp-edit ") + kUsage);
        if (took == zelvane::VerbPassword::kTaken)
            continue;
        // A second --as, or one without a value, falls through to files and is caught by the count
        // below: "a b s --as doc --as txt" leaves five entries.
        if (args[i] == "--as" && i + 1 < args.size() && as.empty())
        {
            as = args[++i];
            if (as != "doc" && as != "docx" && as != "txt")
                return zelvane::fail(std::string("usage: zelvane wp-edit ") + kUsage);
        }
        else
            files.push_back(args[i]);
    }
    // In order: IN, OUT and SCRIPT.
    if (files.size() != 3)
        return zelvane::fail(std::string("usage: zelvane wp-edit ") + kUsage);
    if (!password.convert())
        return zelvane::fail(zelvane::VerbPassword::kNotUtf8);
    std::string script;
    if (!zelvane::readSmallFile(files[2], script))
        return zelvane::kExitFailure;
    if (!gScribentViewerBundle)
        ZVLoadScribentViewerBundle();
    // Declared outside the block below because the controller and view refer to it while the
    // script runs, and SaveFile needs it after they are gone.
    std::unique_ptr<ScribentDocument> document;
    if (const int status = zelvane::openWpDocument(files[0], password, document))
        return status;

    std::string out;
    // Declared before the controller, which keeps a pointer to it, so that it is destroyed later.
    pf::RecursiveLock workLock;
    {
        // The order of these steps matters: the view needs the controller when it is built, and
        // the controller is then given the view and the document. Locals go in reverse order, so
        // the view is destroyed before the controller.
        ScribentController controller;
        controller.SetWorkThreadLock(&workLock);
        ScribentWorkLock held(workLock);
        LayoutWordView view(controller, *document->GetDom());
        controller.SetContainer(&view);
        controller.SetDocument(document.get());
        // The screen's undo and redo commands, whose states the controller sets.
        pf::Ref<CommandList> commands = CommandList::sharedCommandList();
        for (uint32_t id : {uint32_t(ScribentController::kUndoCommand), uint32_t(ScribentController::kRedoCommand)})
        {
            pf::Ref<CommandController> command = pf::make<CommandController>(CommandController::kTypePlain);
            // Both start disabled, as no edit has been made yet.
            command->setState(CommandController::kStateDisabled);
            commands->addCommandWithCommandId(command, id);
        }
        // Prepares the view before the first command, since run() updates it only after each one.
        view.UpdateDrawState();
        Runner runner{controller, view, *document->GetDom(), out, 0, {}};
        int failed = 0;
        try
        {
            size_t start = 0;
            // The last line needs no newline: end becomes the script's size and start moves one
            // past it, which ends the loop. With "bold\n" a second, empty line is read at position
            // 5 and skipped.
            while (start <= script.size())
            {
                size_t end = script.find('\n', start);
                if (end == std::string::npos)
                    end = script.size();
                ++runner.number;
                runner.words = zelvane::splitEditScriptLine(script.substr(start, end - start), runner.number);
                // Moved on before the tests below, so that skipping an empty line can't repeat it.
                start = end + 1;
                if (runner.words.empty())
                    continue;
                if (runner.words[0].quoted)
                    runner.bad("a command expected");
                // An engine error is turned into a script error here, while the line number is
                // still known. The throw from this handler leaves the inner try and lands in the
                // outer one.
                try
                {
                    runner.run();
                }
                catch (const CsException& e)
                {
                    runner.bad("the edit failed (error " + std::to_string(e.m_code) + ")");
                }
            }
        }
        catch (const zelvane::EditScriptError& e)
        {
            // The status is kept rather than returned at once, so that Reset() below still runs
            // after a bad line.
            failed = zelvane::fail(files[2] + ":" + std::to_string(e.line) + ": " + e.what());
        }
        // Done while the view, document and lock that the controller points to are still alive.
        controller.Reset();
        if (failed)
            return failed;
    }
    // Written before the save, so the script's results appear even if the save then fails.
    std::fwrite(out.data(), 1, out.size(), stdout);

    std::string type;
    if (as == "doc")
        type = kZVMSWordDocType;
    else if (as == "docx")
        type = kZVMSWord2007DocType;
    else if (as == "txt")
        type = kZVPlainTextType;
    zelvane::WpDocProgress progress(files[1]);
    std::u16string message;
    ORX::SaveFailure failure;
    bool saved = false;
    try
    {
        // The target comes first and the source second. On failure the message can hold the
        // reason, which is printed below; on success this verb doesn't print it.
        saved = document->SaveFile(files[1], files[0], progress, message, type, &failure);
    }
    catch (const std::bad_alloc&)
    {
        // Pushes the listing out before the error line is printed, which keeps the two in order.
        std::fflush(stdout);
        return zelvane::fail(files[1] + ": too large to save");
    }
    std::fflush(stdout);
    // Tested before saved, because a recorded failure gives a more exact reason than the general
    // message.
    if (failure)
        return zelvane::failWrite(files[1], failure);
    const std::string text = utf8(message);
    if (!saved)
        return zelvane::fail(text.empty() ? files[1] + ": cannot write" : text);
    progress.print();
    // OUT has been saved by now, so a failure here concerns only the printed results and does not
    // undo the save.
    if (!zelvane::outputWritten())
        return zelvane::fail("cannot write the listing");
    // Not endVerb: the font configuration the layout loaded is released at
    // the program's normal end.
    return 0;
}

zelvane::VerbRegistrar registerWpEdit({"wp-edit", kUsage,
                                       "run an edit script through the word processor's controller and save the result",
                                       runWpEdit});

} // namespace wp_edit_verb
