/*
 * Turns the text of an edit script into edit operations on a document, one line at a time.
 * runEditScript cuts the script into lines, splitEditScriptLine cuts a line into words, and
 * Runner::run picks the command from the first word, checks the others and calls the operation on
 * the current story. The story set by one line holds for the lines after it, and so does the
 * selection, which lives in a view that SelectionView builds when a selection command first needs
 * it. Input that cannot be run leaves as EditScriptError with the line's number, while the edits
 * of earlier lines stay in the document.
 */
#include "tools/zelvane/DocEditScript.h"

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engines/richtext/CursorSelectionMgr.h"
#include "engines/richtext/DocRender.h"
#include "engines/richtext/DocumentView.h"
#include "engines/richtext/MainTextView.h"
#include "engines/richtext/SC_RichTextDocumentObserver.h"
#include "engines/richtext/ZV_EditHelper.h"
#include "engines/richtext/ZV_RichTextDocWorkingSet.h"
#include "engines/richtext/ZV_RichTextLayout.h"
#include "engines/richtext/ZV_RichTextViewSCAdapter.h"
#include "engines/wordprocessing/model/SC_CharacterProperties.h"
#include "engines/wordprocessing/model/SC_Color.h"
#include "engines/wordprocessing/model/SC_FontTable.h"
#include "engines/wordprocessing/model/SC_PictureAccessorW2003.h"
#include "engines/wordprocessing/model/SC_StyleNames.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/operations/SC_ListOperations.h"
#include "engines/wordprocessing/operations/SC_Operations.h"
#include "engines/wordprocessing/operations/SC_ResolveDocDrawState.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"
#include "foundation/engine/Utf8.h"
#include "platform/graphics/PgImage.h"

namespace zelvane {

using namespace ORX::SCEngine;
using namespace ORX::SC_Operations;

namespace {

using Word = EditScriptWord;

// Appends UTF-8 bytes as UTF-16 units.
void appendUtf8(ORX::zvstring& out, std::string& literal, int number)
{
    // The conversion reports malformed bytes with a CsException that knows nothing of the script;
    // it is exchanged here for an error that carries the line's number.
    try
    {
        out += ORX::FromUtf8(literal);
    }
    catch (const CsException&)
    {
        throw EditScriptError(number, "the text is not valid UTF-8");
    }
    literal.clear();
}

} // namespace

// One scan from left to right, with i on the next unread byte. A quoted text gives a word even
// when it is empty, with bare left empty and quoted set, so callers must look at quoted to tell
// the two kinds apart.
std::vector<EditScriptWord> splitEditScriptLine(const std::string& line, int number)
{
    std::vector<Word> words;
    size_t i = 0;
    while (i < line.size())
    {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r')
        {
            ++i;
            continue;
        }
        // A '#' is looked for only where a word could begin: a #b gives the word a, while a#b is
        // one bare word.
        if (c == '#')
            break;
        Word word;
        if (c != '"')
        {
            const size_t start = i;
            // A double quote ends a bare word without being used up, so the next pass starts a
            // text there: insert 5"x" gives the three words insert, 5 and x.
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '"')
                ++i;
            word.bare = line.substr(start, i - start);
            words.push_back(word);
            continue;
        }
        word.quoted = true;
        std::string literal;
        // The first ++i steps over the opening quote. Each pass leaves i on the last byte it used,
        // and the loop's own ++i moves to the next one. The closing quote is the one regular way
        // out; reaching the end of the line throws.
        for (++i;; ++i)
        {
            if (i >= line.size())
                throw EditScriptError(number, "unterminated text");
            if (line[i] == '"')
                break;
            if (line[i] != '\\')
            {
                literal += line[i];
                continue;
            }
            // A backslash as the last byte of the line has nothing to escape, so it counts as a
            // text without its closing quote.
            if (++i >= line.size())
                throw EditScriptError(number, "unterminated text");
            if (line[i] == '"' || line[i] == '\\')
                literal += line[i];
            else if (line[i] == 't')
                literal += '\t';
            else if (line[i] == 'u')
            {
                const std::string hex = line.substr(i + 1, 4);
                if (hex.size() != 4 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
                    throw EditScriptError(number, "bad escape \\u: four hexadecimal digits expected");
                appendUtf8(word.text, literal, number);
                word.text += static_cast<unsigned short>(std::strtoul(hex.c_str(), nullptr, 16));
                // i stands on the u; four further is the last digit, and the loop steps past that.
                i += 4;
            }
            else
                throw EditScriptError(number, std::string("bad escape \\") + line[i]);
        }
        // Steps over the closing quote, so that it is not taken for the start of another text.
        ++i;
        appendUtf8(word.text, literal, number);
        words.push_back(word);
    }
    return words;
}

namespace {

// The units of a text; structure characters come only from their own
// commands.
CsString units(const Word& word, int number)
{
    CsString text;
    for (unsigned short u : word.text)
    {
        if (u == 0x2029 || u == 0x0001 || u == 0x000D || u == 0x000A || u == 0x0007 || u == 0x000C ||
            u == 0x000B)
            throw EditScriptError(number, "the text holds a break or an object mark: use enter for a paragraph break");
        text.append(u);
    }
    return text;
}

using ORX::RTEngine::CursorSelectionMgr;
using ORX::RTEngine::MainTextView;
using ORX::RTEngine::ZV_CursorSelection;
using ORX::RTEngine::ZV_EditHelper;

// The view the selection commands work through: a continuous view made on
// first use and told of every later edit until the script ends. Its
// laid-out window follows the selection: the selection's questions about
// cells and lines are answered from laid-out paragraphs and tables.
struct SelectionView
{
    explicit SelectionView(Scribent_DOM& d) : doc(d) {}
    ~SelectionView()
    {
        // The document holds a plain pointer to the observer. This body runs before the members
        // are destroyed, so the document lets go of the pointer while the observer still exists.
        if (observer)
            doc.RemoveDocumentObserver(observer.get());
    }
    SelectionView(const SelectionView&) = delete;
    SelectionView& operator=(const SelectionView&) = delete;

    // The main text's view, laid out from pos when pos lies outside its
    // laid-out window.
    MainTextView& main(uint32_t pos)
    {
        // A script without selection commands does not come here, so no view is built for it and
        // no observer is told of its edits.
        if (!own)
        {
            ORX::RTEngine::DocRenderOptions options;
            options.continuous = true;
            own.reset(new ORX::RTEngine::DocRenderer(doc, options));
            observer.reset(new ORX::RTEngine::SC_RichTextFacadeObserver(own->facade()));
            doc.AddDocumentObserver(observer.get());
        }
        MainTextView& view = own->facade().documentView().mainText();
        if (!view.layout().workingSet().contains_pos(static_cast<int>(pos)))
            view.layoutScreenAt(pos);
        return view;
    }
    // Without a position, the lower end of the present selection is taken, or 0 while there is no
    // view yet. A move or a deletion thus finds the surroundings of its selection laid out, even
    // after edits elsewhere.
    MainTextView& main() { return main(own ? own->facade().documentView().mainText().selection().Lower() : 0); }

    // Borrowed: the document must outlive this object, whose destructor still calls it.
    Scribent_DOM& doc;
    // Declared before observer and therefore destroyed after it, because the observer was built on
    // this renderer's facade.
    std::unique_ptr<ORX::RTEngine::DocRenderer> own;
    std::unique_ptr<ORX::RTEngine::SC_RichTextFacadeObserver> observer;
};

// Holds what a running script needs from line to line. One Runner serves the whole script:
// runEditScript sets number and words before each run(), and story carries over. The command is
// words[0], so arguments count from 1.
struct Runner
{
    Scribent_DOM& doc;
    SelectionView& view;
    // 0 is the main text and 1 the headers and footers. It picks the text that positions are
    // measured in and that the operations change.
    Story_t story = 0;
    int number = 0;
    std::vector<Word> words;

    // Does not return, so the checks below need no else branch: the code after a call to bad may
    // take the condition as met.
    [[noreturn]] void bad(const std::string& message) const { throw EditScriptError(number, message); }

    // n counts the command word too: bold FROM TO on has an arity of 4.
    void arity(size_t n, const char* usage) const
    {
        if (words.size() != n)
            bad(std::string("usage: ") + usage);
    }

    // Reads word i as an offset from 0 up to and including the story's length, the last one being
    // the place after the final character. The caller must have checked that word i exists.
    uint32_t position(size_t i) const
    {
        const std::string& w = words[i].bare;
        if (words[i].quoted || w.empty() || w.size() > 10 || w.find_first_not_of("0123456789") != std::string::npos)
            bad("\"" + w + "\" is not a position");
        // Ten digits at most always fit 64 bits, and the comparison with the length comes before
        // the narrowing. So 4294967296 is refused as past the end instead of wrapping round to 0.
        const unsigned long long v = std::strtoull(w.c_str(), nullptr, 10);
        const uint32_t length = doc.GetStory(story).GetDocText().GetNumChars();
        if (v > length)
            bad("position " + w + " is past the end of the story (" + std::to_string(length) + ")");
        return static_cast<uint32_t>(v);
    }

    // Reads word i as a whole number with an optional minus sign; low and high are both allowed.
    // Seven characters, sign included, keep the value well inside a long.
    int32_t number32(size_t i, int32_t low, int32_t high) const
    {
        const std::string& w = words[i].bare;
        // The index of the first digit. "-5" gives 1. "--5" and "-" give 0, so that the minus sign
        // itself then fails the digit test.
        const size_t digits = w.find_first_not_of("-") == 1 && w[0] == '-' ? 1 : 0;
        if (words[i].quoted || w.size() <= digits || w.size() > 7 || w.find_first_not_of("0123456789", digits) != std::string::npos)
            bad("\"" + w + "\" is not a number");
        const long v = std::strtol(w.c_str(), nullptr, 10);
        if (v < low || v > high)
            bad(w + " is out of range " + std::to_string(low) + ".." + std::to_string(high));
        return static_cast<int32_t>(v);
    }

    // Reads words i and i + 1, so the count of words has to be checked before this is called.
    SC_CursorRange range(size_t i) const { return SC_CursorRange(position(i), position(i + 1)); }

    // The command word plus pairs makes an odd count of at least 3: delete 2 5 8 9 has five words
    // and gives the pieces 2..5 and 8..9.
    std::vector<SC_CursorRange> pieces(const char* usage) const
    {
        if (words.size() < 3 || words.size() % 2 == 0)
            bad(std::string("usage: ") + usage);
        std::vector<SC_CursorRange> out;
        for (size_t i = 1; i < words.size(); i += 2)
        {
            out.push_back(range(i));
            // Comparing neighbours is enough to keep the whole list in rising order. 0 3 3 5
            // passes, as the pieces only touch; 0 3 2 5 is refused.
            if (out.size() > 1 && out[out.size() - 2].Upper() > out.back().Lower())
                bad("the pieces overlap or are out of order");
        }
        return out;
    }

    CsString text(size_t i) const
    {
        if (!words[i].quoted)
            bad("a text in double quotes expected");
        return units(words[i], number);
    }

    // The formatting typed text takes at a caret: what the cursor shows.
    SC_CharUpdateProps caretProps(uint32_t p) const
    {
        // Where nothing is resolved for the caret, the text gets a default set of properties
        // instead of a copy.
        ORX::Smart_ptr<SC_CharacterProperties> shown = SC_ResolveDocDrawState()(doc, story, SC_CursorRange(p, p));
        SC_CharUpdateProps props = shown ? SC_CharUpdateProps(*shown) : SC_CharUpdateProps();
        // Text typed beside a picture or an object is text, as at the
        // view's caret: without this it took the object's mark and a .doc
        // save left it out with the marks it cannot write.
        props.ResetSpecialChar();
        props.ResetDataOffset();
        return props;
    }

    // The picture data of a PNG, JPEG, BMP, EMF or placeable WMF file, sized
    // by its own pixels.
    std::unique_ptr<SC_PictureDataW2003> pictureFile(const std::string& path) const
    {
        // Larger pictures are refused rather than read whole.
        const long kMaxBytes = 64L << 20;
        FILE* f = std::fopen(path.c_str(), "rb");
        if (!f)
            bad("cannot open " + path);
        std::vector<unsigned char> bytes;
        unsigned char buffer[65536];
        size_t n = 0;
        // fread returns 0 both at the end of the file and on an error, and ferror below tells them
        // apart. Reading stops once the limit is passed, so the excess held is at most one buffer.
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        {
            bytes.insert(bytes.end(), buffer, buffer + n);
            if (bytes.size() > static_cast<size_t>(kMaxBytes))
                break;
        }
        // Asked before fclose, after which the stream may no longer be used.
        const bool failed = std::ferror(f) != 0;
        std::fclose(f);
        if (failed)
            bad("cannot read " + path);
        if (bytes.size() > static_cast<size_t>(kMaxBytes))
            bad(path + " is larger than 64 MB");
        int width = 0, height = 0;
        int32_t kind = 0;
        // Puts a number together from its lowest byte up, whatever the byte order of the machine:
        // 80 02 00 00 gives 0x280, which is 640. It checks no bounds, so each branch below tests
        // the size of the file before it reads.
        auto i32 = [&](size_t at) {
            return static_cast<int32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                        static_cast<uint32_t>(bytes[at + 3]) << 24);
        };
        auto i16 = [&](size_t at) { return static_cast<int16_t>(bytes[at] | bytes[at + 1] << 8); };
        // The content decides the format; the file's name plays no part.
        const bool png = bytes.size() >= 8 && bytes[0] == 0x89 && bytes[1] == 'P';
        const bool jpeg = bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8;
        // If peekSize finds no size, none of the later branches fits these first bytes either.
        // kind stays 0 and the file is refused at the end.
        if ((png || jpeg) && pg::Image::peekSize(bytes.data(), bytes.size(), width, height))
            kind = png ? 6 : 5;
        else if (bytes.size() >= 40 && bytes[0] == 'B' && bytes[1] == 'M')
        {
            // A bitmap file: the size from its header.
            kind = 7;
            // A bitmap stored from the top row down has a negative height, so -480 counts as 480.
            // A size out of range becomes 0, which the common test below refuses.
            const int64_t w = i32(18), h = i32(22);
            width = w > 0 && w <= 0x7FFF ? int(w) : 0;
            height = h != 0 && h >= -0x7FFF && h <= 0x7FFF ? int(h < 0 ? -h : h) : 0;
        }
        else if (bytes.size() >= 88 && i32(0) == 1 && i32(40) == 0x464D4520)
        {
            // An EMF: the size of its bounds in device pixels.
            kind = 2;
            // Both edges belong to the bounds, hence the + 1: left 0 and right 99 are 100 pixels.
            // The subtraction is done in 64 bits because two extreme 32-bit edges would overflow.
            const int64_t w = int64_t(i32(16)) - i32(8) + 1, h = int64_t(i32(20)) - i32(12) + 1;
            width = w > 0 && w <= 0x7FFF ? int(w) : 0;
            height = h > 0 && h <= 0x7FFF ? int(h) : 0;
        }
        else if (bytes.size() >= 22 && static_cast<uint32_t>(i32(0)) == 0x9AC6CDD7u && i16(14) > 0)
        {
            // A placeable WMF: its box in logical units of the given count an inch.
            kind = 3;
            // The branch condition has made sure that the units per inch are above 0, so the
            // division is defined. At 96 pixels an inch, a box 2880 units wide with 1440 units an
            // inch is 192 pixels. A box with swapped edges comes out negative and is refused
            // below.
            width = int((int32_t(i16(10)) - i16(6)) * 96 / i16(14));
            height = int((int32_t(i16(12)) - i16(8)) * 96 / i16(14));
        }
        // The one gate for all formats: kind 0 means that no format matched, and a size of 0 that
        // the header's size was out of range. What is returned after it is never null.
        if (kind == 0 || width <= 0 || height <= 0 || width > 0x7FFF || height > 0x7FFF)
            bad(path + " is not a PNG, JPEG, BMP, EMF or placeable WMF picture");
        return std::unique_ptr<SC_PictureDataW2003>(new SC_PictureDataW2003(
            bytes.data(), static_cast<int32_t>(bytes.size()), width, height, kind, 0));
    }

    // Shared by the on/off commands. set picks the property, value is what off writes, and on
    // writes kPropsOn. The switch word is checked before the range is read, and both before the
    // edit.
    void character(PropsModifier_t value, void (SC_CharUpdateProps::*set)(PropsModifier_t), const char* usage)
    {
        arity(4, usage);
        if (words[3].bare != "on" && words[3].bare != "off")
            bad(std::string("usage: ") + usage);
        SC_CharUpdateProps props;
        (props.*set)(words[3].bare == "on" ? kPropsOn : value);
        SC_UpdateAttrRunProps()(doc, story, range(1), props);
    }

    // The main text's view; selection commands edit the main text only.
    MainTextView& mainView()
    {
        if (story != 0)
            bad("selection commands work on the main text: story main first");
        return view.main();
    }
    // For a selection about to be made: the view is laid out round the place it goes to, not round
    // the one it leaves.
    MainTextView& mainView(uint32_t pos)
    {
        if (story != 0)
            bad("selection commands work on the main text: story main first");
        return view.main(pos);
    }

    // A position inside the main text (its length itself is no place for
    // the selection).
    uint32_t selectable(size_t i)
    {
        // position() also accepts the length itself, which is refused here: in a story of 10
        // characters, 10 is a place to insert at, but the selection ends at 9.
        const uint32_t p = position(i);
        if (p >= doc.GetStory(story).GetDocText().GetNumChars())
            bad("position " + words[i].bare + " is past the last character");
        return p;
    }

    // Plays one arrow, Home or End key. The words are checked in full before the view is asked
    // for, so a misspelt line moves nothing.
    void move()
    {
        const char* usage = "move left|right|up|down|home|end [word|para] [extend]";
        if (words.size() < 2 || words.size() > 4)
            bad(std::string("usage: ") + usage);
        // The index is the direction that MoveCursor gets, so the order counts: left is 0 and end
        // is 7. The empty names at 4 and 5 are skipped in the search, which also keeps a quoted
        // word, whose bare part is empty, from matching them.
        static const char* const names[] = {"left", "right", "up", "down", "", "", "home", "end"};
        int direction = -1;
        for (int i = 0; i < 8; ++i)
            if (names[i][0] && words[1].bare == names[i])
                direction = i;
        bool fast = false;
        bool extend = false;
        for (size_t i = 2; i < words.size(); ++i)
        {
            const std::string& w = words[i].bare;
            // extend has to be the last word, and word or para has to follow the direction
            // directly: move left word extend passes, move left extend word does not.
            if (!words[i].quoted && w == "extend" && !extend && i + 1 == words.size())
                extend = true;
            else if (!words[i].quoted && i == 2 && ((w == "word" && (direction == 0 || direction == 1)) ||
                                                    (w == "para" && (direction == 2 || direction == 3))))
                fast = true;
            else
                bad(std::string("usage: ") + usage + " (word goes with left and right, para with up and down)");
        }
        if (direction < 0)
            bad(std::string("usage: ") + usage);
        CursorSelectionMgr& manager = mainView().selectionManager();
        // The flag stays on the manager until it is changed, so it is set for this one key and
        // cleared again after it.
        manager.setFastMove(fast);
        manager.MoveCursor(direction, extend);
        manager.setFastMove(false);
    }

    // The ranges a key removes at the selection; none when the table
    // refuses it.
    std::vector<SC_CursorRange> removal(bool backspace)
    {
        MainTextView& main = mainView();
        const ZV_CursorSelection s = main.selection();
        ZV_EditHelper& helper = main.editHelper();
        std::vector<SC_CursorRange> out;
        if (s.IsCollapsed())
        {
            // At a caret the helper is asked about the one character on the key's side. A refusal
            // gives the empty list, which run() takes as nothing to do.
            if (!helper.CanRemoveChar(backspace ? ZV_EditHelper::kBefore : ZV_EditHelper::kAfter))
                return out;
            // Backspace passes an empty range and leaves it to SC_Backspace_MultiRange to find
            // what goes before the caret; Delete names the character itself. With the caret at 5
            // the pieces are 5..5 and 5..6.
            out.push_back(backspace ? SC_CursorRange(s.anchor, s.anchor) : SC_CursorRange(s.anchor, s.anchor + 1));
            return out;
        }
        std::vector<ZV_CursorSelection> ranges;
        // A selection across cells can give several ranges. Empty ones are dropped, so a selection
        // with nothing to remove also ends as an empty list.
        helper.GetRemoveCharRangeColln(ranges);
        for (const ZV_CursorSelection& r : ranges)
            if (r.anchor != r.cursor)
                out.push_back(SC_CursorRange(r.Lower(), r.Upper()));
        return out;
    }

    void typeOverSelection()
    {
        arity(2, "type-sel \"TEXT\"");
        // Read before the view is touched, so a faulty text is reported without any change to the
        // document.
        const CsString typed = text(1);
        MainTextView& main = mainView();
        ZV_EditHelper& helper = main.editHelper();
        // A selection that may not be replaced is no error: the line does nothing and the script
        // goes on.
        if (!helper.IsRangeReplacementAllowed())
            return;
        std::vector<SC_CursorRange> ranges;
        for (const ZV_CursorSelection& r : helper.UpdateTextRangeForRemoval(ZV_EditHelper::kReplacement))
            ranges.push_back(SC_CursorRange(r.Lower(), r.Upper()));
        if (ranges.empty())
            return;
        // The later ranges are emptied first, so the first one keeps its
        // place; the typed text replaces the first.
        std::vector<SC_CursorRange> rest;
        // With the ranges 2..5 and 8..11, 8..11 is emptied here and 2..5 is replaced afterwards.
        // The other way round, a text of another length than 3 would have shifted 8..11.
        for (size_t i = 1; i < ranges.size(); ++i)
            if (!ranges[i].IsEmpty())
                rest.push_back(ranges[i]);
        if (!rest.empty())
            SC_RemoveCharRange_MultiRange()(doc, story, rest);
        // An empty text makes the command a plain removal, and with an empty first range there is
        // nothing left to do.
        if (typed.m_ulCount > 0)
            SC_InsertText()(doc, story, ranges[0], caretProps(ranges[0].Lower()), typed);
        else if (!ranges[0].IsEmpty())
            SC_RemoveCharRange()(doc, story, ranges[0]);
    }

    // Needs at least one word, the first of them bare. Each branch finishes its checks of the
    // words before it changes the document, so a line refused by them leaves no half-made edit.
    void run()
    {
        const std::string& verb = words[0].bare;
        if (verb == "select")
        {
            arity(3, "select ANCHOR CURSOR");
            const uint32_t anchor = selectable(1);
            const uint32_t cursor = selectable(2);
            // The layout starts from the lower end, but the order of the two is kept: select 9 4
            // lays out at 4 and still has its anchor at 9.
            mainView(std::min(anchor, cursor)).SetSelection(anchor, cursor);
        }
        else if (verb == "move")
            move();
        else if (verb == "backspace-sel" || verb == "delete-sel")
        {
            arity(1, verb == "backspace-sel" ? "backspace-sel" : "delete-sel");
            const bool backspace = verb == "backspace-sel";
            const std::vector<SC_CursorRange> pieces = removal(backspace);
            // An empty list means the key was refused or found nothing, so no operation is called
            // and the script continues.
            if (pieces.empty())
                return;
            if (backspace)
                SC_Backspace_MultiRange()(doc, story, pieces);
            else
                SC_RemoveCharRange_MultiRange()(doc, story, pieces);
        }
        else if (verb == "type-sel")
            typeOverSelection();
        else if (verb == "story")
        {
            arity(2, "story main|headers");
            if (words[1].bare == "main")
                story = 0;
            else if (words[1].bare == "headers")
            {
                // A blank document has no header or footer yet: the story
                // gets the first section's, as opening the header does, so
                // that what is typed there is kept.
                doc.HeadersAndFootersStory().CreateFirstSectionPieces(static_cast<uint32_t>(doc.SectionList().size()));
                story = 1;
            }
            else
                bad("usage: story main|headers");
        }
        else if (verb == "insert")
        {
            // insert POS "TEXT" types at a caret; insert FROM TO "TEXT" types
            // over the range.
            if (words.size() != 3 && words.size() != 4)
                bad("usage: insert POS \"TEXT\" or insert FROM TO \"TEXT\"");
            // The number of words tells the two forms apart, and the text is the last word in
            // both. Typing at a caret is the same operation over an empty range.
            const SC_CursorRange r = words.size() == 3 ? SC_CursorRange(position(1), position(1)) : range(1);
            SC_InsertText()(doc, story, r, caretProps(r.Lower()), text(words.size() - 1));
        }
        else if (verb == "type")
        {
            arity(3, "type POS \"TEXT\"");
            uint32_t p = position(1);
            const CsString all = text(2);
            // Each insertion makes the story one unit longer, so p moves along with i: "ab" at 7
            // puts a at 7 and b at 8. The formatting is looked up again for every key, at the
            // place the key is typed.
            for (uint32_t i = 0; i < all.m_ulCount; ++i, ++p)
            {
                CsString key;
                key.append(all.m_pBuffer[i]);
                SC_InsertText()(doc, story, SC_CursorRange(p, p), caretProps(p), key);
            }
        }
        else if (verb == "enter")
        {
            // There is no short form for a caret: Enter at 5 is written enter 5 5.
            arity(3, "enter FROM TO");
            const SC_CursorRange r = range(1);
            SC_AddParagraph()(doc, story, r, caretProps(r.Lower()));
        }
        else if (verb == "backspace")
            SC_Backspace_MultiRange()(doc, story, pieces("backspace FROM TO [FROM TO ...]"));
        else if (verb == "delete")
            SC_RemoveCharRange_MultiRange()(doc, story, pieces("delete FROM TO [FROM TO ...]"));
        else if (verb == "bold")
            character(kPropsOff, &SC_CharUpdateProps::SetBold, "bold FROM TO on|off");
        else if (verb == "italic")
            character(kPropsOff, &SC_CharUpdateProps::SetItalic, "italic FROM TO on|off");
        else if (verb == "underline")
            character(kPropsOff, &SC_CharUpdateProps::SetUnderline, "underline FROM TO on|off");
        else if (verb == "strike")
            character(kPropsOff, &SC_CharUpdateProps::SetStrikethrough, "strike FROM TO on|off");
        else if (verb == "size")
        {
            arity(4, "size FROM TO HALFPOINTS");
            SC_CharUpdateProps props;
            // Ten twips make a half point: 24, which is 12 points, becomes 240. The limits give 20
            // to 32760.
            props.SetFontHeight(static_cast<uint32_t>(number32(3, 2, 3276)) * 10);
            SC_UpdateAttrRunProps()(doc, story, range(1), props);
        }
        else if (verb == "font")
        {
            arity(4, "font FROM TO \"NAME\"");
            const CsString name = text(3);
            if (name.m_ulCount == 0 || name.m_ulCount > 31)
                bad("a font name has 1 to 31 characters");
            // Read before the font table is touched, so a bad range does not leave a new font
            // behind.
            const SC_CursorRange r = range(1);
            SC_FontTable* fonts = doc.GetFontTable();
            if (!fonts)
                bad("the document has no font table");
            // A negative index means that the table lacks the name. Adding it only then keeps the
            // table from collecting the same font twice.
            int32_t index = fonts->FontIndex(name);
            if (index < 0)
                index = static_cast<int32_t>(fonts->AddFont(name));
            SC_CharUpdateProps props;
            props.SetFontTableIndex(static_cast<uint32_t>(index));
            SC_UpdateAttrRunProps()(doc, story, r, props);
        }
        else if (verb == "color")
        {
            arity(4, "color FROM TO RRGGBB");
            const std::string& hex = words[3].bare;
            if (hex.size() != 6 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
                bad("usage: color FROM TO RRGGBB");
            // The six digits are split by shifts, and each cast keeps the low byte: FF8000 gives
            // 255, 128 and 0.
            const unsigned long rgb = std::strtoul(hex.c_str(), nullptr, 16);
            SC_CharUpdateProps props;
            props.SetFontColor(SC_Color(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                                        static_cast<uint8_t>(rgb), 0));
            SC_UpdateAttrRunProps()(doc, story, range(1), props);
        }
        else if (verb == "align")
        {
            arity(4, "align FROM TO left|center|right");
            const std::string& a = words[3].bare;
            if (a != "left" && a != "center" && a != "right")
                bad("usage: align FROM TO left|center|right");
            SC_ParaUpdateProps props;
            props.SetJustification(a == "left" ? 0 : a == "center" ? 1 : 2);
            SC_UpdateParagraphProps()(doc, story, range(1), props);
        }
        else if (verb == "indent")
        {
            arity(5, "indent FROM TO LEADING FIRST");
            SC_ParaUpdateProps props;
            // The limit of 31680 twips is 22 inches. Both values may be negative, unlike those of
            // spacing.
            props.SetLeadingIndent(number32(3, -31680, 31680));
            props.SetFirstLineLeadingIndent(number32(4, -31680, 31680));
            SC_UpdateParagraphProps()(doc, story, range(1), props);
        }
        else if (verb == "spacing")
        {
            arity(5, "spacing FROM TO BEFORE AFTER");
            SC_ParaUpdateProps props;
            // The lower limit of 0 is what makes the cast to an unsigned type hold its value.
            props.SetSpaceBefore(static_cast<uint32_t>(number32(3, 0, 31680)));
            props.SetSpaceAfter(static_cast<uint32_t>(number32(4, 0, 31680)));
            SC_UpdateParagraphProps()(doc, story, range(1), props);
        }
        else if (verb == "picture")
        {
            // picture POS FILE inserts a picture file at a caret.
            arity(3, "picture POS FILE");
            const uint32_t p = position(1);
            // A path with blanks or a '"' has to be quoted, and a backslash in it is then written
            // twice. fopen takes bytes, so the UTF-16 text is turned back into UTF-8.
            const std::string path = words[2].quoted ? ORX::ToUtf8(words[2].text) : words[2].bare;
            // pictureFile throws for a file it cannot use, so the operation gets a real picture.
            // release() gives up ownership here, and the plain pointer goes to the operation.
            SC_AddPicture()(doc, story, SC_CursorRange(p, p), caretProps(p), pictureFile(path).release());
        }
        else if (verb == "bullets")
        {
            arity(3, "bullets FROM TO");
            SC_ToggleList()(doc, story, range(1));
        }
        else if (verb == "level+")
        {
            arity(3, "level+ FROM TO");
            SC_IncrementListLevel()(doc, story, range(1));
        }
        else if (verb == "level-")
        {
            arity(3, "level- FROM TO");
            SC_DecrementListLevel()(doc, story, range(1));
        }
        else if (verb == "undo")
        {
            arity(1, "undo");
            // With nothing to take back the line is an error, so a script that counts its undo
            // steps wrongly stops here.
            if (!doc.CanUndo())
                bad("nothing to undo");
            doc.Undo();
        }
        else if (verb == "redo")
        {
            arity(1, "redo");
            if (!doc.CanRedo())
                bad("nothing to redo");
            doc.Redo();
        }
        else
            bad("unknown command \"" + verb + "\"");
    }
};

} // namespace

void runEditScript(Scribent_DOM& document, const std::string& script)
{
    // Lives as long as the script runs, so a selection made by one line is still there for the
    // next. It is declared before the runner, which refers to it.
    SelectionView selectionView(document);
    Runner runner{document, selectionView, 0, 0, {}};
    size_t start = 0;
    // The test is <= because the last line may be empty or lack a newline. For "a\nb", with size
    // 3, the lines are 0..1 and 2..3; start then becomes 4 and the loop ends. An empty script is
    // one empty line.
    while (start <= script.size())
    {
        size_t end = script.find('\n', start);
        if (end == std::string::npos)
            end = script.size();
        // Blank lines and comments count as well, so the number in an error is the one a text
        // editor shows.
        ++runner.number;
        runner.words = splitEditScriptLine(script.substr(start, end - start), runner.number);
        start = end + 1;
        if (runner.words.empty())
            continue;
        // A quoted first word has an empty bare part; stopped here, it is not reported as an
        // unknown command without a name.
        if (runner.words[0].quoted)
            runner.bad("a command expected");
        try
        {
            // An EditScriptError passes the catch below untouched, as it is no CsException. Only
            // failures inside the operations are given the line's number there.
            runner.run();
        }
        catch (const CsException& e)
        {
            runner.bad("the edit failed (error " + std::to_string(e.m_code) + ")");
        }
    }
}

std::unique_ptr<Scribent_DOM> newBlankDocument()
{
    // The built-in style names are filled in before the document is constructed with them, and
    // CreateNewDocument comes last, once the document has its names.
    SC_StyleNames* names = new SC_StyleNames();
    names->normalStyleName().append("Normal");
    names->defaultParagraphFontStyleName().append("Default Paragraph Font");
    names->tableNormalStyleName().append("Normal Table");
    names->noListStyleName().append("No List");
    std::unique_ptr<Scribent_DOM> doc(new Scribent_DOM(names, false));
    doc->CreateNewDocument();
    return doc;
}

} // namespace zelvane
