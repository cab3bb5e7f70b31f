/*
 * Runs a line-based script of spreadsheet edits against an open document and prints the results.
 * runSheetEditScript first parses the whole script into Command values, then builds a Session and
 * runs them in order. Session connects a controller, the shared command list and a recording
 * container. Changes to cells go through edit, which can use a worker queue, and most queries go
 * through read, which takes the document's work lock. Errors carry the script line they belong to.
 */
#include "tools/zelvane/SheetEditScript.h"

#include "apps/kit/commands/CommandController.h"
#include "apps/kit/commands/CommandList.h"
#include "apps/spreadsheet/clipboard/CellInfo.h"
#include "apps/spreadsheet/clipboard/TBClipboard.h"
#include "apps/spreadsheet/clipboard/TBClipboardHandler.h"
#include "apps/spreadsheet/core/CellBorderState.h"
#include "apps/spreadsheet/core/CellData.h"
#include "apps/spreadsheet/core/EngineProxy.h"
#include "apps/spreadsheet/core/TabulorContainer.h"
#include "apps/spreadsheet/core/TabulorController.h"
#include "apps/spreadsheet/core/TabulorDocument.h"
#include "apps/spreadsheet/core/TabulorModel.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/TCellFormat.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/foundation/Utf.h"
#include "platform/runtime/PfThread.h"
#include "platform/store/PfPasteboard.h"
#include "tools/zelvane/CsStringUtf8.h"
#include "tools/zelvane/SheetCellText.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <memory>
#include <vector>

namespace zelvane {

namespace {

using namespace ORX::TB_Engine;
using ORX::TB_App::EngineProxy;
using ORX::TB_App::RecordingContainer;
using ORX::TB_App::TabulorController;
using ORX::TB_App::TabulorDocument;

// Zero-based last row and column, so the sheet ends at IV65536. parseCellName accepts larger
// positions, which is why parseCell tests these limits again.
const int kLastRow = 65535;
const int kLastCol = 255;

// parseLine chooses the value and Session::run acts on it, so a new entry needs a branch in both.
enum class Op
{
    Select, Active, Type, InsertRows, InsertCols, DeleteRows, DeleteCols, Undo, Redo, Find, FindNext, FindPrev,
    ColWidth, RowHeight, Font, Bold, Italic, FontColor, Fill, Align, NumberFormat, Clear, SheetAdd, SheetRemove,
    SheetMove, SheetRename, SheetActivate, State, Cells, Trace, Queue, BorderGet, BorderSet, Copy, Cut, Paste,
    Clipboard, Pasteboard
};

// One parsed script line. Which fields carry meaning depends on op; the rest keep their defaults.
struct Command
{
    int line = 0;
    Op op = Op::State;
    TCellRange range;
    // Set only for cells, to tell a given range from the used area.
    bool hasRange = false;
    bool flag = false;  // before / on / wrap / has a colour
    bool flag2 = false; // clear: contents
    // col-width: column and twips. row-height: zero-based row and twips. font: size in a. align:
    // horizontal and vertical index. sheet: the sheet number, and for move the second number in b.
    int a = 0, b = 0;   // numbers, alignments
    // Stored as 0x00BBGGRR; meaningful only when flag says that a colour was given.
    uint32_t rgb = 0;
    CsString text;
    bool hasText = false;
    CellBorderState borders; // border set: the entries given, flagged
};

std::string trim(const std::string& s)
{
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t'))
        ++b;
    // Stops at b, so a line of blanks gives an empty string and not a negative length.
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t'))
        --e;
    return s.substr(b, e - b);
}

bool parseNumber(const std::string& text, long low, long high, int& out)
{
    // Nine digits at most, so v cannot overflow before the range test. Signs and blanks are
    // refused, and out is left alone on failure.
    if (text.empty() || text.size() > 9)
        return false;
    long v = 0;
    for (char c : text)
    {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    if (v < low || v > high)
        return false;
    out = static_cast<int>(v);
    return true;
}

// Column letters to a zero-based column; -1 when not letters or past the
// sheet's last column.
int parseColumn(const std::string& text)
{
    if (text.empty() || text.size() > 3)
        return -1;
    int c = 0;
    for (char ch : text)
    {
        const char l = static_cast<char>(ch | 0x20);
        if (l < 'a' || l > 'z')
            return -1;
        // IV gives 9 * 26 + 22 = 256, returned as 255; IW would be 256 and is refused below.
        c = c * 26 + (l - 'a' + 1);
    }
    return c - 1 <= kLastCol ? c - 1 : -1;
}

bool allDigits(const std::string& s)
{
    // Empty counts as not digits, so ":5" is not taken for a row range.
    if (s.empty())
        return false;
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

bool parseCell(const std::string& text, TCellRef& cell)
{
    int row = 0, col = 0;
    if (!parseCellName(text, row, col) || row > kLastRow || col > kLastCol)
        return false;
    cell = TCellRef(row, col);
    return true;
}

// Tries the forms in turn: "all", one cell, whole rows, whole columns, then two cells. Digits
// alone and letters alone cannot be cell names, so the forms do not overlap.
bool parseSheetRange(const std::string& text, TCellRange& range)
{
    if (text == "all")
    {
        range = TCellRange(0, 0, kLastRow, kLastCol);
        return true;
    }
    const size_t colon = text.find(':');
    if (colon == std::string::npos)
    {
        TCellRef cell;
        if (!parseCell(text, cell))
            return false;
        range = TCellRange(cell, cell);
        return true;
    }
    const std::string first = text.substr(0, colon), last = text.substr(colon + 1);
    // Rows are typed from 1: "2:4" covers rows 1 to 3 zero-based, across columns 0 to 255.
    if (allDigits(first) && allDigits(last))
    {
        int top = 0, bottom = 0;
        if (!parseNumber(first, 1, kLastRow + 1, top) || !parseNumber(last, 1, kLastRow + 1, bottom))
            return false;
        range = TCellRange(TCellRef(top - 1, 0), TCellRef(bottom - 1, kLastCol));
        return true;
    }
    // Both sides must be columns: "B:D" gives 1 to 3 over all rows. A mix such as "A:3" falls
    // through to the cell parser and fails there.
    const int left = parseColumn(first), right = parseColumn(last);
    if (left >= 0 && right >= 0)
    {
        range = TCellRange(TCellRef(0, left), TCellRef(kLastRow, right));
        return true;
    }
    TCellRef a, b;
    if (!parseCell(first, a) || !parseCell(last, b))
        return false;
    range = TCellRange(a, b);
    return true;
}

std::string rangeName(const TCellRange& r)
{
    // A negative first row stands for no range.
    if (r.topLeft.row < 0)
        return "none";
    const std::string a = cellName(r.topLeft.row, r.topLeft.col);
    if (r.topLeft.row == r.bottomRight.row && r.topLeft.col == r.bottomRight.col)
        return a;
    return a + ":" + cellName(r.bottomRight.row, r.bottomRight.col);
}

// The typed text: \n a line feed, \\ a backslash, \t a tab.
CsString typedText(const std::string& raw, int line)
{
    // Escapes are resolved on bytes first and the whole text is converted afterwards, so
    // characters of several bytes stay in one piece.
    std::string text;
    text.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i)
    {
        if (raw[i] != '\\')
        {
            text += raw[i];
            continue;
        }
        if (i + 1 >= raw.size())
            throw SheetEditError(line, "a backslash ends the text");
        const char e = raw[++i];
        if (e == 'n')
            text += '\n';
        else if (e == 't')
            text += '\t';
        else if (e == '\\')
            text += '\\';
        else
            throw SheetEditError(line, std::string("unknown escape \\") + e);
    }
    // The conversion error knows nothing of the script, so it is replaced by one that carries the
    // line number.
    try
    {
        return fromUtf8(text);
    }
    catch (const CsException&)
    {
        throw SheetEditError(line, "the text is not UTF-8");
    }
}

// Six hex digits in either case. FF8000 reads as v = 0xFF8000 and is stored as 0x000080FF. On
// failure rgb stays unchanged.
bool parseRgb(const std::string& text, uint32_t& rgb)
{
    if (text.size() != 6)
        return false;
    uint32_t v = 0;
    for (char c : text)
    {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if ((c | 0x20) >= 'a' && (c | 0x20) <= 'f')
            d = (c | 0x20) - 'a' + 10;
        else
            return false;
        v = v * 16 + static_cast<uint32_t>(d);
    }
    // RRGGBB to 0x00BBGGRR.
    rgb = ((v >> 16) & 0xFF) | (v & 0xFF00) | ((v & 0xFF) << 16);
    return true;
}

// Callers use the position itself as a value, so the order of the names they pass is part of the
// meaning.
int indexOf(const std::string& word, const std::vector<std::string>& names)
{
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == word)
            return static_cast<int>(i);
    return -1;
}

// The first word and the rest of a line.
void split(const std::string& line, std::string& word, std::string& rest)
{
    // Without a blank, space is npos and substr takes the whole line as the word.
    const size_t space = line.find_first_of(" \t");
    word = line.substr(0, space);
    rest = space == std::string::npos ? std::string() : trim(line.substr(space + 1));
}

std::vector<std::string> words(const std::string& text)
{
    std::vector<std::string> out;
    std::string w, rest = text;
    while (!rest.empty())
    {
        // rest is both input and output. This works because split sets the word first and builds
        // the remainder as a temporary before assigning it.
        split(rest, w, rest);
        out.push_back(w);
    }
    return out;
}

// Checks everything that can be known without the document: words, argument counts and number
// ranges. Whatever depends on the workbook, such as whether a sheet exists, is left to
// Session::run.
Command parseLine(const std::string& lineText, int line)
{
    Command c;
    c.line = line;
    std::string word, rest;
    split(lineText, word, rest);
    const std::vector<std::string> args = words(rest);
    // Returns the error instead of throwing it, so each use reads as a throw; the command word is
    // put in front.
    auto bad = [&](const std::string& why) { return SheetEditError(line, word + ": " + why); };
    auto noArgs = [&](Op op) {
        if (!rest.empty())
            throw bad("takes no argument");
        c.op = op;
    };
    // Returns the position of the single argument in names. Any other count or word throws with
    // the choices listed, as in "insert-rows: expects before|after".
    auto oneOf = [&](const std::vector<std::string>& names) {
        const int i = args.size() == 1 ? indexOf(args[0], names) : -1;
        if (i < 0)
        {
            std::string list;
            for (const std::string& n : names)
                list += (list.empty() ? "" : "|") + n;
            throw bad("expects " + list);
        }
        return i;
    };
    if (word == "select" || word == "active")
    {
        c.op = word == "select" ? Op::Select : Op::Active;
        if (args.size() != 1 || !parseSheetRange(args[0], c.range))
            throw bad("bad range (cells A1 to IV65536)");
        // The range parser also accepts areas, so the active cell is checked to have equal
        // corners.
        if (c.op == Op::Active && (c.range.topLeft.row != c.range.bottomRight.row ||
                                   c.range.topLeft.col != c.range.bottomRight.col))
            throw bad("expects one cell");
    }
    else if (word == "type")
    {
        c.op = Op::Type;
        // Cuts the word and one separator; further blanks belong to the text. A bare "type" gives
        // an empty text.
        c.text = typedText(lineText.size() > 5 ? lineText.substr(5) : std::string(), line);
    }
    else if (word == "insert-rows" || word == "insert-cols")
    {
        c.op = word == "insert-rows" ? Op::InsertRows : Op::InsertCols;
        c.flag = oneOf({"before", "after"}) == 0;
    }
    else if (word == "delete-rows")
        noArgs(Op::DeleteRows);
    else if (word == "delete-cols")
        noArgs(Op::DeleteCols);
    else if (word == "undo")
        noArgs(Op::Undo);
    else if (word == "redo")
        noArgs(Op::Redo);
    else if (word == "find")
    {
        c.op = Op::Find;
        c.text = typedText(rest, line);
        if (c.text.m_ulCount == 0)
            throw bad("expects a text");
    }
    else if (word == "find-next")
        noArgs(Op::FindNext);
    else if (word == "find-prev")
        noArgs(Op::FindPrev);
    else if (word == "col-width")
    {
        c.op = Op::ColWidth;
        // The column is converted to zero-based here: "B 1440" gives a = 1 and b = 1440.
        if (args.size() != 2 || (c.a = parseColumn(args[0])) < 0 || !parseNumber(args[1], 0, 32767, c.b))
            throw bad("expects COL TWIPS (A to IV, 0 to 32767)");
    }
    else if (word == "row-height")
    {
        c.op = Op::RowHeight;
        if (args.size() != 2 || !parseNumber(args[0], 1, kLastRow + 1, c.a) || !parseNumber(args[1], 0, 8192, c.b))
            throw bad("expects ROW TWIPS (1 to 65536, 0 to 8192)");
        // Rows are typed from 1 but used from 0.
        c.a -= 1;
    }
    else if (word == "font")
    {
        c.op = Op::Font;
        // Splitting at the last blank lets the name contain blanks: "Times New Roman 240" gives
        // that name and 240.
        const size_t space = rest.find_last_of(" \t");
        if (space == std::string::npos || !parseNumber(rest.substr(space + 1), 0, 32767, c.a))
            throw bad("expects NAME TWIPS (0 to 32767)");
        std::string name = trim(rest.substr(0, space));
        // Quotes are optional. An empty pair leaves an empty name, for which run passes a null
        // pointer instead of a name.
        if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
            name = name.substr(1, name.size() - 2);
        if (name.size() > 255)
            throw bad("the name is longer than 255 bytes");
        c.text = typedText(name, line);
    }
    else if (word == "bold")
        noArgs(Op::Bold);
    else if (word == "italic")
        noArgs(Op::Italic);
    else if (word == "font-color" || word == "fill")
    {
        c.op = word == "fill" ? Op::Fill : Op::FontColor;
        // The word for removing the colour differs: "none" for a fill, "auto" for a font colour.
        // Either leaves flag false.
        const std::string none = c.op == Op::Fill ? "none" : "auto";
        if (args.size() != 1 || (args[0] != none && !parseRgb(args[0], c.rgb)))
            throw bad("expects RRGGBB or " + none);
        c.flag = args[0] != none;
    }
    else if (word == "align")
    {
        c.op = Op::Align;
        // The positions are cast straight to the alignment enums in run, so these lists must keep
        // the enums' order. "center top wrap" gives a = 2, b = 2 and flag true.
        static const std::vector<std::string> hor = {"general", "left",   "center",        "right",
                                                     "justify", "fill",   "center-across", "distributed"};
        static const std::vector<std::string> ver = {"bottom", "center", "top", "justify", "distributed"};
        if (args.size() != 3 || (c.a = indexOf(args[0], hor)) < 0 || (c.b = indexOf(args[1], ver)) < 0 ||
            (args[2] != "wrap" && args[2] != "nowrap"))
            throw bad("expects H V wrap|nowrap");
        c.flag = args[2] == "wrap";
    }
    else if (word == "number-format")
    {
        c.op = Op::NumberFormat;
        if (rest.empty() || rest.size() > 255)
            throw bad("expects a format code of 1 to 255 bytes");
        c.text = typedText(rest, line);
    }
    else if (word == "clear")
    {
        c.op = Op::Clear;
        const int i = oneOf({"formats", "contents", "all"});
        // flag asks for formats and flag2 for contents: "formats" sets the first, "contents" the
        // second, and "all" both.
        c.flag = i != 1;
        c.flag2 = i != 0;
    }
    else if (word == "sheet")
    {
        std::string sub, subRest;
        split(rest, sub, subRest);
        const std::vector<std::string> subArgs = words(subRest);
        // Checks only that the text is a number up to 65535. Earlier commands may add or remove
        // sheets, so existence is tested when the command runs.
        auto index = [&](const std::string& t) {
            int n = 0;
            if (!parseNumber(t, 0, 65535, n))
                throw bad("bad sheet number " + t);
            return n;
        };
        auto name = [&](const std::string& t) {
            // The limit counts bytes as typed, before escapes are resolved.
            if (t.empty() || t.size() > 255)
                throw bad("expects a name of 1 to 255 bytes");
            c.text = typedText(t, line);
        };
        if (sub == "add")
        {
            c.op = Op::SheetAdd;
            name(subRest);
        }
        else if (sub == "remove" && subArgs.size() == 1)
        {
            c.op = Op::SheetRemove;
            c.a = index(subArgs[0]);
        }
        else if (sub == "move" && subArgs.size() == 2)
        {
            c.op = Op::SheetMove;
            c.a = index(subArgs[0]);
            c.b = index(subArgs[1]);
        }
        else if (sub == "rename" && subArgs.size() >= 2)
        {
            c.op = Op::SheetRename;
            std::string n, nameText;
            // Splits off only the number, so the new name may contain blanks: "0 My Sheet" renames
            // sheet 0 to My Sheet.
            split(subRest, n, nameText);
            c.a = index(n);
            name(nameText);
        }
        else if (sub == "activate" && subArgs.size() == 1)
        {
            c.op = Op::SheetActivate;
            c.a = index(subArgs[0]);
        }
        else
            throw bad("expects add NAME, remove N, move A B, rename N NAME or activate N");
    }
    else if (word == "state")
        noArgs(Op::State);
    else if (word == "cells")
    {
        c.op = Op::Cells;
        if (args.size() > 1 || (args.size() == 1 && !parseSheetRange(args[0], c.range)))
            throw bad("bad range (cells A1 to IV65536)");
        c.hasRange = args.size() == 1;
    }
    else if (word == "border")
    {
        // The position is the index into the border arrays, and the names printed by BorderGet
        // follow the same order.
        static const std::vector<std::string> entries = {"inner", "top", "bottom", "left", "right"};
        if (args.size() == 1 && args[0] == "get")
            c.op = Op::BorderGet;
        else if (args.size() >= 2 && args[0] == "set")
        {
            c.op = Op::BorderSet;
            for (size_t i = 1; i < args.size(); ++i)
            {
                const size_t eq = args[i].find('=');
                // Without '=' the entry is -1, and the test below then fails before eq is used to
                // cut out the style.
                const int entry = eq == std::string::npos ? -1 : indexOf(args[i].substr(0, eq), entries);
                int style = 0;
                if (entry < 0 || !parseNumber(args[i].substr(eq + 1), 0, 13, style))
                    throw bad("expects ENTRY=STYLE (inner, top, bottom, left, right; 0 to 13)");
                c.borders.borders[entry].SetStyle(style);
                // Marks the entry as given. With "top=1 left=2" only entries 1 and 3 are marked.
                c.borders.changed[entry] = true;
            }
        }
        else
            throw bad("expects get or set ENTRY=STYLE ...");
    }
    else if (word == "copy")
        noArgs(Op::Copy);
    else if (word == "cut")
        noArgs(Op::Cut);
    else if (word == "paste")
        noArgs(Op::Paste);
    else if (word == "clipboard")
        noArgs(Op::Clipboard);
    else if (word == "pasteboard")
    {
        c.op = Op::Pasteboard;
        // As for "type", the word and one separator are cut, here 11 characters; the line was
        // trimmed, so trailing blanks are gone.
        c.text = typedText(lineText.size() > 11 ? lineText.substr(11) : std::string(), line);
    }
    else if (word == "trace" || word == "queue")
    {
        c.op = word == "trace" ? Op::Trace : Op::Queue;
        c.flag = oneOf({"on", "off"}) == 0;
    }
    else
        throw SheetEditError(line, "unknown command " + word);
    return c;
}

// The recording container that also prints the alerts the core shows.
class SheetEditContainer : public RecordingContainer
{
public:
    explicit SheetEditContainer(const std::function<void(const std::string&)>& print) : m_print(print) {}
    void showAlert(const std::u16string& title, const std::u16string& message, const std::u16string& button) override
    {
        RecordingContainer::showAlert(title, message, button);
        using zvplatform::utf::Utf16ToUtf8;
        // Only the title and message are printed; the button text is left out.
        m_print("alert \"" + Utf16ToUtf8(title) + "\" \"" + Utf16ToUtf8(message) + "\"");
    }

private:
    std::function<void(const std::string&)> m_print;
};

std::string quoted(const std::u16string& text)
{
    std::string out = "\"";
    for (char16_t u : text)
    {
        if (u == u'"' || u == u'\\')
            out += '\\', out += static_cast<char>(u);
        else if (u == u'\n')
            out += "\\n";
        else if (u == u'\t')
            out += "\\t";
        else if (u >= 0x20 && u < 0x7F)
            out += static_cast<char>(u);
        else
        {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(u));
            out += buf;
        }
    }
    return out + "\"";
}

std::string hexColour(uint32_t rgb)
{
    // 0x00BBGGRR as RRGGBB.
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X", rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
    return buf;
}

// The screen's part: the controller over the document, the commands it
// sets, the container recording its calls, and the serial queue.
class Session
{
public:
    Session(TabulorDocument& document, const std::function<void(const std::string&)>& print)
        : m_document(document), m_print(print), m_container(print)
    {
        // The list is shared, so a command registered earlier is reused and only missing ones are
        // created. All eight exist before the controller gets its container and document.
        pf::Ref<CommandList> list = CommandList::sharedCommandList();
        // Registered as the screen registers them; undo and redo start off
        // (nothing to undo in a document just opened).
        for (uint32_t id : kCommands)
        {
            pf::Ref<CommandController> command = list->getCommandByCommandId(id);
            if (!command)
            {
                command = pf::make<CommandController>(CommandController::kTypePlain);
                list->addCommandWithCommandId(command, id);
            }
            if (id == 81 || id == 82)
                command->setState(CommandController::kStateDisabled);
        }
        m_controller.SetContainer(&m_container);
        m_controller.SetDocument(&m_document);
        // Runs what the setup posted, so it does not mix with the output of the first command.
        flush();
    }
    ~Session()
    {
        // The order matters: the queue goes first so that no operation uses the controller, then
        // the controller is reset, and calls posted until then run while the container and its
        // sink still exist.
        m_queue.reset();
        m_controller.Reset();
        flush();
        m_container.setSink(nullptr);
    }

    void run(const Command& c);

private:
    // 51 and 52 insert rows before and after, 53 and 54 do so for columns, 61 and 62 delete rows
    // and columns, and 81 and 82 are undo and redo.
    static constexpr uint32_t kCommands[8] = {51, 52, 53, 54, 61, 62, 81, 82};

    EngineProxy& engine() { return *m_controller.Engine(); }
    ORX::TB_App::TabulorModel& model() { return *m_controller.Model(); }
    // Posted calls run, so that the trace shows them after the command.
    void flush() { pf::RunLoop::main().runUntilIdle(); }
    void edit(const std::function<void()>& fn);
    // Main-thread reads take the work lock as the screen's drawing does.
    void read(const std::function<void()>& fn);
    bool enabled(uint32_t id, int line);
    void moveTo(const TCellRefEx& found);

    // Held by reference, so the document must outlive the session.
    TabulorDocument& m_document;
    std::function<void(const std::string&)> m_print;
    SheetEditContainer m_container;
    TabulorController m_controller;
    std::unique_ptr<pf::OperationQueue> m_queue;
    // Switched by the queue command; only edit looks at it.
    bool m_useQueue = false;
};

// The range-for loops bind a reference to the array, which before C++17 needs this definition
// outside the class.
constexpr uint32_t Session::kCommands[8];

// Runs a change either directly or on the queue, and returns only when it has finished and the
// calls it posted have run. The output of one command therefore comes before the next command
// begins.
void Session::edit(const std::function<void()>& fn)
{
    if (!m_useQueue)
    {
        fn();
        flush();
        return;
    }
    if (!m_queue)
        m_queue.reset(new pf::OperationQueue(1));
    // The operation captures this and other locals by reference, which holds only because the
    // function waits below until the operation has finished.
    std::exception_ptr error;
    pf::RecursiveLock& lock = m_document.WorkLock();
    pf::Ref<pf::Operation> operation = m_queue->addOperation([&](pf::Operation&) {
        // Held for the whole change, so a read on the main thread cannot see it half done.
        ORX::TB_App::TabulorWorkLock held(lock);
        try
        {
            fn();
        }
        catch (...)
        {
            // Kept here and thrown again on the waiting thread, so callers see the same exception
            // with or without the queue.
            error = std::current_exception();
        }
    });
    // The main loop keeps turning during the wait, so calls the worker posts to it can run.
    while (!operation->isFinished())
        pf::RunLoop::main().runOnce(0.01);
    flush();
    if (error)
        std::rethrow_exception(error);
}

void Session::read(const std::function<void()>& fn)
{
    pf::RecursiveLock& lock = m_document.WorkLock();
    // Tries the lock instead of blocking on it, so the main loop goes on running while another
    // thread holds the lock.
    while (!lock.tryLock())
        pf::RunLoop::main().runOnce(0.01);
    try
    {
        fn();
    }
    catch (...)
    {
        // Released before the exception leaves; otherwise the lock would stay held and later
        // changes on the queue would wait for it without end.
        lock.unlock();
        throw;
    }
    lock.unlock();
}

bool Session::enabled(uint32_t id, int)
{
    pf::Ref<CommandController> command = CommandList::sharedCommandList()->getCommandByCommandId(id);
    // A command that is not registered counts as disabled. The refusal is printed rather than
    // thrown, so the script goes on with its next line.
    if (command && command->state() == CommandController::kStateNormal)
        return true;
    m_print("command " + std::to_string(id) + " is disabled");
    return false;
}

void Session::moveTo(const TCellRefEx& found)
{
    // A negative row or column means no match; the active cell and the selection then stay as they
    // were.
    if (found.row < 0 || found.col < 0)
    {
        m_print("not found");
        return;
    }
    const TCellRef cell(found.row, found.col);
    m_controller.SetActiveCell(cell, false);
    m_controller.SetSelectedRange(TCellRange(cell, cell));
    flush();
    m_print("found " + cellName(found.row, found.col));
}

// Carries out one parsed command. Failures that end the script are thrown; refusals that a user
// would merely see on screen are printed and the run continues.
void Session::run(const Command& c)
{
    switch (c.op)
    {
    case Op::Select:
        m_controller.SetSelectedRange(c.range);
        flush();
        break;
    case Op::Active:
        // The parser made sure that the range is one cell, so its top left corner is enough.
        m_controller.SetActiveCell(c.range.topLeft, false);
        flush();
        break;
    case Op::Type:
        edit([&] {
            CsString error;
            // A rejected value is reported with the engine's own text and does not end the script.
            if (!engine().ChangeCellValue(c.text, error))
                m_print(toUtf8(error));
        });
        break;
    case Op::InsertRows:
        // "before" asks for command 51 and "after" for 52; the engine is called only if that
        // command is enabled.
        if (enabled(c.flag ? 51 : 52, c.line))
            edit([&] { c.flag ? engine().InsertRowsBefore() : engine().InsertRowsAfter(); });
        break;
    case Op::InsertCols:
        if (enabled(c.flag ? 53 : 54, c.line))
            edit([&] { c.flag ? engine().InsertColumnsBefore() : engine().InsertColumnsAfter(); });
        break;
    case Op::DeleteRows:
        if (enabled(61, c.line))
            edit([&] { engine().DeleteRows(); });
        break;
    case Op::DeleteCols:
        if (enabled(62, c.line))
            edit([&] { engine().DeleteColumns(); });
        break;
    case Op::Undo:
        edit([&] { engine().Undo(); });
        break;
    case Op::Redo:
        edit([&] { engine().Redo(); });
        break;
    case Op::Find:
        // The search and the move of the selection happen under one lock.
        read([&] { moveTo(m_controller.Find(c.text)); });
        break;
    case Op::FindNext:
        read([&] { moveTo(m_controller.FindNext()); });
        break;
    case Op::FindPrev:
        read([&] { moveTo(m_controller.FindPrevious()); });
        break;
    case Op::ColWidth:
        // The size goes first and the index second, the reverse of the script's order.
        edit([&] { m_controller.ChangeColumnWidth(c.b, c.a); });
        break;
    case Op::RowHeight:
        edit([&] { m_controller.ChangeRowHeight(c.b, c.a); });
        break;
    case Op::Font:
        edit([&] { engine().SetFont(c.text.m_ulCount ? &c.text : nullptr, c.a); });
        break;
    case Op::Bold:
        edit([&] { engine().ToggleBold(); });
        break;
    case Op::Italic:
        edit([&] { engine().ToggleItalic(); });
        break;
    case Op::FontColor:
        edit([&] { c.flag ? engine().SetFontColor(c.rgb) : engine().ClearFontColor(); });
        break;
    case Op::Fill:
        edit([&] { c.flag ? engine().SetCellColor(c.rgb) : engine().ClearCellColor(); });
        break;
    case Op::Align:
        edit([&] {
            engine().SetAlignment(static_cast<TCellFormat::THorAlign>(c.a), static_cast<TCellFormat::TVerAlign>(c.b),
                                  c.flag);
        });
        break;
    case Op::NumberFormat:
        edit([&] { engine().SetNumberFormat(c.text); });
        break;
    case Op::Clear:
        edit([&] { engine().Clear(c.flag, c.flag2); });
        break;
    case Op::SheetAdd:
    case Op::SheetRemove:
    case Op::SheetMove:
    case Op::SheetRename:
    case Op::SheetActivate:
    {
        // Counted when the command runs, because earlier lines may have changed the number of
        // sheets.
        const int count = model().NumSheets();
        // With 3 sheets, numbers 0 to 2 pass. Adding needs no number and is left out of the test.
        if (c.op != Op::SheetAdd && (c.a >= count || (c.op == Op::SheetMove && c.b >= count)))
            throw SheetEditError(c.line, "sheet: no such sheet (the workbook has " + std::to_string(count) + ")");
        if (c.op == Op::SheetRemove && count == 1)
            throw SheetEditError(c.line, "sheet: the last sheet cannot be removed");
        // Runs after the number check, so the sheet is looked up with a valid index. Only sheet
        // type 0 can be activated.
        if (c.op == Op::SheetActivate && static_cast<int>(model().GetSheetByIndex(c.a)->GetSheetType()) != 0)
            throw SheetEditError(c.line, "sheet: not a worksheet");
        // Sheet changes call the model directly on the current thread, even when the queue is on.
        if (c.op == Op::SheetAdd)
            model().AddSheet(c.text);
        else if (c.op == Op::SheetRemove)
            model().RemoveSheet(static_cast<unsigned>(c.a));
        else if (c.op == Op::SheetMove)
            model().MoveSheet(static_cast<unsigned>(c.a), static_cast<unsigned>(c.b));
        else if (c.op == Op::SheetRename)
            model().RenameSheet(static_cast<unsigned>(c.a), c.text);
        else
            model().SetActiveSheet(c.a);
        m_controller.SetCommandsStates();
        flush();
        break;
    }
    case Op::State:
        read([&] {
            const TCellRefEx active = m_controller.ActiveCell();
            m_print("active " + cellName(active.row, active.col) + " sheet " + std::to_string(model().ActiveIndex()));
            m_print("selection " + rangeName(model().GetSelectedRange()));
            m_print(std::string("dirty ") + (m_controller.IsDirty() ? "yes" : "no"));
            m_print(std::string("undo ") + (engine().CanUndo() ? "yes" : "no") + " redo " +
                    (engine().CanRedo() ? "yes" : "no"));
            std::string states = "commands";
            for (uint32_t id : kCommands)
            {
                // A missing command shows as off, in line with enabled.
                pf::Ref<CommandController> command = CommandList::sharedCommandList()->getCommandByCommandId(id);
                states += " " + std::to_string(id) +
                          (command && command->state() == CommandController::kStateNormal ? " on" : " off");
            }
            m_print(states);
        });
        break;
    case Op::Cells:
        read([&] {
            ISpreadSheet* sheet = model().ActiveSheet();
            TCellRange range = c.range;
            // Without a range the used area is listed. A sheet with no used rows or columns gets a
            // default range, and the test for a negative row ends the listing.
            if (!c.hasRange)
            {
                const int rows = sheet->GetNumNonEmptyRows();
                const int cols = sheet->GetNumNonEmptyCols();
                range = rows > 0 && cols > 0 ? TCellRange(0, 0, rows - 1, cols - 1) : TCellRange();
            }
            if (range.topLeft.row < 0)
                return;
            // A range of more than 65,536 cells lists only what lies in the
            // used area (the work stays bounded by the sheet's content).
            int lastRow = range.bottomRight.row, lastCol = range.bottomRight.col;
            // The cast makes the product 64-bit. The whole sheet has 65,536 * 256 = 16,777,216
            // cells and is clipped, while one full column has exactly 65,536 and is not.
            if (static_cast<int64_t>(lastRow - range.topLeft.row + 1) * (lastCol - range.topLeft.col + 1) > 65536)
            {
                lastRow = std::min(lastRow, sheet->GetNumNonEmptyRows() - 1);
                lastCol = std::min(lastCol, sheet->GetNumNonEmptyCols() - 1);
            }
            // If clipping moved the end before the start, the loops print nothing.
            for (int r = range.topLeft.row; r <= lastRow; ++r)
                for (int col = range.topLeft.col; col <= lastCol; ++col)
                {
                    CellData data;
                    if (!model().RequestCellData(TCellRefEx(r, col, sheet), data))
                        continue;
                    // No text, no font name and not a number: such a cell gets a short mark
                    // instead of its full record.
                    const bool formatOnly = data.text == nullptr && data.fontName == nullptr && !data.isNumber;
                    m_print(cellName(r, col) + "\t" + (formatOnly ? std::string("format-only") : cellRecordText(data)));
                }
        });
        break;
    case Op::BorderGet:
        read([&] {
            // Same order as the entry names that "border set" accepts, so what is read can be
            // written back by name.
            static const char* const names[CellBorderState::kCount] = {"inner", "top", "bottom", "left", "right"};
            CellBorderState state;
            engine().GetCellBorderStyle(state);
            for (int i = 0; i < CellBorderState::kCount; ++i)
                m_print(std::string("border ") + names[i] + " style " + std::to_string(state.borders[i].style) +
                        " width " + std::to_string(state.borders[i].width) + " colour " +
                        hexColour(state.borders[i].colour));
        });
        break;
    case Op::BorderSet:
        edit([&] { engine().SetCellBorderStyle(c.borders); });
        break;
    case Op::Copy:
        // The screen marks the copied range first, on the main thread.
        model().SetCopyRange(model().GetSelectedRange());
        edit([&] { ORX::TB_App::TBClipboardHandler::CopyToClipboard(m_controller, &m_container); });
        break;
    case Op::Cut:
        edit([&] { ORX::TB_App::TBClipboardHandler::CutToClipboard(m_controller, &m_container); });
        break;
    case Op::Paste:
        edit([&] {
            // Part of the same change as the paste and placed before it, so the copy mark is gone
            // when the paste runs.
            model().ClearCopyRange();
            ORX::TB_App::TBClipboardHandler::PasteFromClipboard(m_controller, &m_container);
        });
        break;
    case Op::Clipboard:
    {
        const pf::Ref<TBClipboard> clipboard = TBClipboard::Load();
        // An empty result ends the command after one line, before the pasteboard text is printed.
        if (!clipboard)
        {
            m_print("clipboard none");
            break;
        }
        m_print("clipboard app " + std::to_string(clipboard->appId) + " size " +
                std::to_string(clipboard->logicalRowsCount) + "x" + std::to_string(clipboard->logicalColsCount) +
                " start " + std::to_string(clipboard->startRow) + "," + std::to_string(clipboard->startCol) +
                " stored " + std::to_string(clipboard->NumRowsWithData()) + "x" +
                std::to_string(clipboard->NumColsWithData()) + " rows " + std::to_string(clipboard->rows.size()) +
                " cols " + std::to_string(clipboard->cols.size()));
        m_print("pasteboard " + quoted(pf::Pasteboard::general().string()));
        for (size_t i = 0; i < clipboard->cells.size(); ++i)
            for (size_t j = 0; j < clipboard->cells[i].size(); ++j)
                if (const pf::Ref<CellInfo>& info = clipboard->cells[i][j])
                    m_print("cell " + std::to_string(i) + "," + std::to_string(j) + " " + quoted(info->text) +
                            " formula " + std::to_string(info->formulaData.size()));
        break;
    }
    case Op::Pasteboard:
        pf::Pasteboard::general().setString(
            c.text.m_ulCount ? std::u16string(reinterpret_cast<const char16_t*>(c.text.m_pBuffer), c.text.m_ulCount)
                             : std::u16string());
        break;
    case Op::Trace:
        // The sink captures this session, which is why the destructor removes it.
        if (c.flag)
            m_container.setSink([this](const std::string& line) { m_print("trace " + line); });
        else
            m_container.setSink(nullptr);
        break;
    case Op::Queue:
        // Takes effect from the next change on; a queue already created is kept for later use.
        m_useQueue = c.flag;
        break;
    }
}

} // namespace

void runSheetEditScript(TabulorDocument& document, const std::string& script,
                        const std::function<void(const std::string&)>& print)
{
    // All lines are parsed before the session exists, so a syntax error on the last line leaves
    // the document untouched.
    std::vector<Command> commands;
    size_t start = 0;
    int line = 0;
    // start passes the size only after the last line, so a script without a final line break still
    // has that line read.
    while (start <= script.size())
    {
        size_t end = script.find('\n', start);
        if (end == std::string::npos)
            end = script.size();
        // Blank and comment lines are counted too, so numbers in errors match the script as
        // written.
        ++line;
        std::string text = script.substr(start, end - start);
        start = end + 1;
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        // Decides what kind of line this is. "  type  hi " is then cut from the word on in the
        // untrimmed text, so the typed text is " hi ", with both blanks.
        const std::string trimmed = trim(text);
        if (trimmed.empty() || trimmed[0] == '#')
            continue;
        // "type" keeps its text as written, spaces included.
        commands.push_back(parseLine(trimmed.compare(0, 5, "type ") == 0 ? text.substr(text.find("type")) : trimmed,
                                     line));
    }
    Session session(document, print);
    for (const Command& c : commands)
    {
        // The first error thrown ends the script; commands already run stay applied. A
        // SheetEditError passes unchanged with its own line, while a CsException is replaced by
        // one naming this command's line and the error code.
        try
        {
            session.run(c);
        }
        catch (const SheetEditError&)
        {
            throw;
        }
        catch (const CsException& e)
        {
            throw SheetEditError(c.line, "the edit failed (error " + std::to_string(e.m_code) + ")");
        }
    }
}

} // namespace zelvane
