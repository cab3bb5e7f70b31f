// zelvane prez-edit IN OUT SCRIPT: loads the .ppt IN (or a .pptx, saved as
// a .ppt OUT, never as a package) through the presentation document, runs the script one command a line through the
// document controller as the presentation screen does (each edit followed
// by applying its UI state), and saves OUT through the document's save
// (written beside OUT and renamed into place when complete; OUT may be IN).
// Slides are counted from 1, a slide's shapes from 0 in drawing order;
// positions are master units (576 an inch) unless a command says screen
// points, which map onto the slide through the slide view area (at first
// the whole slide in master units). The first slide starts selected, the
// document editable. Lines ('#' starts a comment):
//   area X Y W H                the slide view area, in screen points
//   slide N                     selects slide N
//   tap X Y                     selects the shape under a screen point (the
//                               same shape again: touched again)
//   editable-at X Y             prints "editable yes|no": another shape
//                               with text under the point
//   shape I                     selects shape I (-1: none)
//   insert-slide                a new slide after the selected one
//   delete-slide N
//   reorder N,N... TARGET|end   slides moved in front of slide TARGET
//   remove-shape                the selected shape
//   add-shape TYPE X Y W H [RRGGBB|none]
//                               a shape of the picker drawn into a screen
//                               rectangle, filled (none: no fill); a text
//                               box (202) is left in editing with its whole
//                               text selected, as the screen opens it
//   add-image FILE X Y          a PNG or JPEG centred on a screen point
//   undo    redo                text being edited ends as its step first
//   map X Y                     prints "map X Y": a screen point in slide
//                               units
//   render N OUT.png [--width W]
//                               slide N drawn W pixels wide (960)
//   print                       "slide S shape I state N dirty yes|no undo U
//                               redo R"
// Commands on the selected shape (master units; each change one undo step):
//   move X Y                    the centre
//   drag-move X Y               live steps a third and two thirds of the way,
//                               then the move as one step (from where the
//                               drag started, where undo takes it back)
//   resize W H                  a resize drag about the centre, one step
//   rotate DEG                  a turn with a live step half way, one step
//   fill RRGGBB|none            zorder N
//   edit-start    edit-finish   text editing of the shape
//   type TEXT                   replaces the text selection (\r a paragraph
//                               break), the caret after it
//   backspace                   select S L (the text selection)
//   bold|italic|underline on|off   font NAME|"NAME"|- SIZE (points, 0 keeps
//                               it; a name with spaces in double quotes)
//   color RRGGBB                the selection while editing, else the text
//   align left|center|right     anchor top|middle|bottom
//   bullets                     indent para|first more|less
//   copy    cut    paste        the text selection and the suite's rich-text
//                               clipboard (its board file and pasteboard
//                               under $ZELVANE_HOME), while editing
//   print text                  "text TEXT" (\r, \v), then the runs as
//                               ppt-text --runs lists them
// A bad line: "zelvane: SCRIPT:LINE: MESSAGE", exit 2, OUT untouched.
#include "apps/kit/text/ClipRichTextBase.h"
#include "apps/kit/text/Clipboard.h"
#include "apps/presentation/clipboard/ClipboardHandler.h"
#include "apps/presentation/core/CommonShapeInfo.h"
#include "apps/presentation/core/PrezmoDocument.h"
#include "apps/presentation/core/PrezmoDocumentController.h"
#include "apps/presentation/core/PrezmoShapeController.h"
#include "apps/presentation/core/PrezmoViewerRes.h"
#include "apps/presentation/core/UndoObserver.h"
#include "apps/shell/helpers/ZVPathExtension.h"
#include "apps/shell/types/ZVTypeConstants.h"
#include "engines/presentation/model/Prezmo_DOM.h"
#include "engines/presentation/ppt/PptNoProgress.h"
#include "engines/presentation/ppt/PptRender.h"
#include "engines/presentation/ppt/PptText.h"
#include "engines/presentation/text/ZV_PPT_RichText.h"
#include "foundation/engine/Utf8.h"
#include "formats/metafile/driver/MfiPhoneGdiDeviceDriver.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsMath.h"
#include "foundation/engine/SaveBeside.h"
#include "foundation/geometry/CsColour.h"
#include "platform/foundation/Utf.h"
#include "platform/graphics/PgContext.h"
#include "platform/graphics/PgImage.h"
#include "platform/ui/PfImage.h"
#include "tools/zelvane/PresentationFailure.h"
#include "tools/zelvane/PresentationInput.h"
#include "tools/zelvane/Verb.h"
#include "tools/zelvane/VerbPassword.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace prez_edit_verb {

using namespace ORX;
using namespace ORX::PZ_App;

const char kPrezEditUsage[] = "usage: zelvane prez-edit IN OUT SCRIPT";
const int32_t kPrezEditWidth = 960;
const int32_t kMaxSide = 8192;

struct LineError : std::runtime_error
{
    explicit LineError(const std::string& message) : std::runtime_error(message) {}
};

// The screen's side of the undo steps: counted, as its own undo manager
// would mirror them.
class ScriptReceiver : public PrezmoUndoReceiver
{
public:
    void registerUndoOperation() override { ++m_steps; }
    void resetUndoOperationStack() override { m_steps = 0; }

private:
    int m_steps = 0;
};

class PrezScript
{
public:
    PrezScript(PrezmoDocumentController& controller, std::string& printed)
        : m_controller(controller), m_printed(printed)
    {
    }

    void run(const std::string& line)
    {
        std::istringstream in(line);
        std::string verb;
        if (!(in >> verb) || verb[0] == '#')
            return;
        m_words.clear();
        if (verb == "type")
        {
            // The text runs to the line's end.
            std::getline(in, m_rest);
            if (!m_rest.empty() && m_rest[0] == ' ')
                m_rest.erase(0, 1);
            typeText();
            return;
        }
        std::string word;
        while (in >> word)
            m_words.push_back(word);
        if (shapeCommand(verb))
            return;
        PrezmoDocumentController& c = m_controller;
        if (verb == "area")
        {
            count(4);
            const float w = real(2), h = real(3);
            if (!(w > 0) || !(h > 0))
                throw LineError("the area needs a width and height above 0");
            c.SetSlideViewArea(PzRect{real(0), real(1), w, h});
        }
        else if (verb == "slide")
        {
            count(1);
            c.SetSelectedSlideIndex(int(number(0, 1, slides())) - 1, true);
        }
        else if (verb == "tap")
        {
            count(2);
            c.SelectShapeInPoint(point(0));
        }
        else if (verb == "editable-at")
        {
            count(2);
            m_printed += std::string("editable ") + (c.CanSelectAndEditShapeInPoint(point(0)) ? "yes" : "no") + "\n";
        }
        else if (verb == "shape")
        {
            count(1);
            needSlide();
            c.SelectObjectByShapeInd(signedNumber(0, -1, c.GetShapesCount() - 1), false);
        }
        else if (verb == "insert-slide")
        {
            count(0);
            edit([&] { return c.InsertSlide(); }, "the presentation has no master");
        }
        else if (verb == "delete-slide")
        {
            count(1);
            const int id = c.GetSlideIdBySlideIndex(int(number(0, 1, slides())) - 1);
            edit([&] { return c.DeleteSlide(id); }, "no such slide");
        }
        else if (verb == "reorder")
            reorder();
        else if (verb == "remove-shape")
        {
            count(0);
            if (!c.IsShapeSelected())
                throw LineError("no shape is selected");
            const int slide = c.GetSelectedSlideIndex(), shape = c.GetSelectedShapeIndex();
            edit([&] { return c.RemoveShape(slide, shape); }, "no such shape");
        }
        else if (verb == "add-shape")
            addShape();
        else if (verb == "add-image")
            addImage();
        else if (verb == "undo")
        {
            count(0);
            finishEditing();
            edit([&] { return c.Undo(); }, "nothing to undo");
        }
        else if (verb == "redo")
        {
            count(0);
            finishEditing();
            edit([&] { return c.Redo(); }, "nothing to redo");
        }
        else if (verb == "map")
        {
            count(2);
            const PzPoint p = c.MapScreenToSlide(point(0));
            char text[96];
            std::snprintf(text, sizeof text, "map %g %g\n", double(p.x), double(p.y));
            m_printed += text;
        }
        else if (verb == "render")
            render();
        else if (verb == "print" && m_words.size() == 1 && m_words[0] == "text")
            printText();
        else if (verb == "print")
        {
            count(0);
            const Prezmo_DOM_Undo& undo = c.GetDocument()->GetDom()->GetUndoManager();
            m_printed += "slide " + std::to_string(c.GetSelectedSlideIndex() + 1) + " shape " +
                         std::to_string(c.GetSelectedShapeIndex()) + " state " + std::to_string(int(c.GetState())) +
                         " dirty " + (c.IsDirty() ? "yes" : "no") + " undo " + std::to_string(undo.undoCount()) +
                         " redo " + std::to_string(undo.redoCount()) + "\n";
        }
        else
            throw LineError("unknown command: " + verb);
    }

    // Text editing that is still on when the script ends is stored, as the
    // screen stores it before saving.
    void finish()
    {
        if (PrezmoShapeController* shape = m_controller.GetSelectedShapeController())
            shape->FinishTextEditing();
    }

private:
    typedef PZEngine::Prezmo_DOM::Undo Prezmo_DOM_Undo;

    PrezmoShapeController& shape() const
    {
        PrezmoShapeController* shape = m_controller.GetSelectedShapeController();
        if (!shape || !m_controller.IsShapeSelected())
            throw LineError("no shape is selected");
        return *shape;
    }

    PrezmoShapeController& textShape() const
    {
        PrezmoShapeController& s = shape();
        if (!s.IsStyledTextable())
            throw LineError("the shape has no text");
        return s;
    }

    // Text being edited becomes its own step before an undo or redo, as on
    // the screen, whose undo is offered only once the editing has ended.
    void finishEditing()
    {
        PrezmoShapeController* s = m_controller.GetSelectedShapeController();
        if (s && m_controller.IsShapeSelected() && s->IsTextEditing())
        {
            s->FinishTextEditing();
            m_controller.UpdateUiState();
        }
    }

    PrezmoShapeController& editing() const
    {
        PrezmoShapeController& s = textShape();
        if (!s.IsTextEditing())
            throw LineError("the shape's text is not being edited");
        return s;
    }

    // The range formatting acts on: the selection while editing, else the
    // whole text.
    PzTextRange formatRange(PrezmoShapeController& s) const
    {
        return s.IsTextEditing() ? s.GetSelectedTextRange() : PzTextRange{0, -1};
    }

    static void changed(bool done, const char* refusal)
    {
        if (!done)
            throw LineError(refusal);
    }

    static bool onOff(const std::string& word)
    {
        if (word != "on" && word != "off")
            throw LineError("not on or off: " + word);
        return word == "on";
    }

    static CsColour colourOf(const std::string& value, bool noneAllowed)
    {
        CsColour colour;
        if (noneAllowed && value == "none")
            return colour; // alpha 0: no fill
        char* end = nullptr;
        const unsigned long rgb = std::strtoul(value.c_str(), &end, 16);
        if (value.size() != 6 || *end != '\0' || value[0] == '-' || value[0] == '+')
            throw LineError(std::string("not a colour (RRGGBB") + (noneAllowed ? " or none" : "") + "): " + value);
        return CsColour(uint32_t(rgb));
    }

    // A finite angle of at most 36000 degrees either way.
    float angle(size_t i) const
    {
        const std::string& word = m_words.at(i);
        char* end = nullptr;
        errno = 0;
        const double value = std::strtod(word.c_str(), &end);
        if (word.empty() || errno != 0 || *end != '\0' || !std::isfinite(value) || std::fabs(value) > 36000)
            throw LineError("not an angle: " + word);
        return float(value);
    }

    // The shape commands; false for another verb.
    bool shapeCommand(const std::string& verb)
    {
        if (verb == "move" || verb == "drag-move")
        {
            count(2);
            PrezmoShapeController& s = shape();
            const PzPoint to = point(0);
            if (verb == "drag-move")
            {
                const PzPoint from = s.GetCenter();
                for (float k : {1.0f / 3, 2.0f / 3})
                    changed(s.SetCenter(PzPoint{from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k}, false),
                            "the shape cannot be moved");
                // As the slide view ends a drag that wrote its steps: the
                // move is recorded from where the drag started.
                changed(s.SetCenter(from, false), "the shape cannot be moved");
            }
            changed(s.SetCenter(to, true), "the shape cannot be moved");
        }
        else if (verb == "resize")
        {
            count(2);
            PrezmoShapeController& s = shape();
            const float w = real(0), h = real(1);
            if (w < 0 || h < 0)
                throw LineError("the size cannot be below 0");
            const PzPoint centre = s.GetCenter();
            const PzSize from = s.GetSize();
            s.StartResizing();
            s.RuntimeResize(centre, PzSize{(from.width + w) / 2, (from.height + h) / 2});
            s.RuntimeResize(centre, PzSize{w, h});
            changed(s.ApplyResizing(), "the shape cannot be resized");
        }
        else if (verb == "rotate")
        {
            count(1);
            PrezmoShapeController& s = shape();
            if (!s.IsStyledRotatable())
                throw LineError("the shape cannot be turned");
            const float to = angle(0);
            s.StartRotation();
            const float from = float(CsMath::radToDeg(s.GetRotation()));
            changed(s.SetRotation((from + to) / 2, false), "the shape cannot be turned");
            changed(s.SetRotation(to, true), "the shape cannot be turned");
        }
        else if (verb == "fill")
        {
            count(1);
            PrezmoShapeController& s = shape();
            if (!s.IsStyledFillable())
                throw LineError("the shape has no fill");
            changed(s.SetShapeFillColor(colourOf(m_words[0], true)), "the fill cannot be changed");
        }
        else if (verb == "zorder")
        {
            count(1);
            PrezmoShapeController& s = shape();
            const int index = int(number(0, 0, uint32_t(m_controller.GetShapesCount() - 1)));
            if (index != s.GetShapeZOrder())
                changed(s.SetShapeZOrder(index), "the shape cannot be restacked");
            m_controller.UpdateUiState();
        }
        else if (verb == "edit-start")
        {
            count(0);
            PrezmoShapeController& s = textShape();
            if (s.IsTextEditing())
                throw LineError("the shape's text is being edited already");
            s.StartTextEditing();
            s.SetSelectedTextRange(PzTextRange{s.GetTextLength() - 1, 0});
        }
        else if (verb == "edit-finish")
        {
            count(0);
            editing().FinishTextEditing();
            m_controller.UpdateUiState();
        }
        else if (verb == "backspace")
        {
            count(0);
            PrezmoShapeController& s = editing();
            const PzTextRange range = s.GetSelectedTextRange();
            s.RemoveChars(range);
            s.SetSelectedTextRange(PzTextRange{range.length ? range.location : std::max(0, range.location - 1), 0});
        }
        else if (verb == "select")
        {
            count(2);
            PrezmoShapeController& s = editing();
            const uint32_t last = uint32_t(s.GetTextLength() - 1);
            const uint32_t start = number(0, 0, last);
            s.SetSelectedTextRange(PzTextRange{int(start), int(number(1, 0, last - start))});
        }
        else if (verb == "bold" || verb == "italic" || verb == "underline")
        {
            count(1);
            PrezmoShapeController& s = textShape();
            const bool on = onOff(m_words[0]);
            const PzTextRange r = formatRange(s);
            changed(verb == "bold"     ? s.SetBold(r.location, r.length, on)
                    : verb == "italic" ? s.SetItalic(r.location, r.length, on)
                                       : s.SetUnderline(r.location, r.length, on),
                    "the text cannot be formatted");
        }
        else if (verb == "font")
        {
            joinQuotedName();
            count(2);
            PrezmoShapeController& s = textShape();
            const std::string name = m_words[0] == "-" ? std::string() : m_words[0];
            const int points = int(number(1, 0, 4000));
            if (name.empty() && points == 0)
                throw LineError("neither a font nor a size");
            const zvstring units = FromUtf8(name);
            const PzTextRange r = formatRange(s);
            changed(s.SetFont(std::u16string(units.begin(), units.end()), points * 20, r.location, r.length),
                    "the text cannot be formatted");
        }
        else if (verb == "color")
        {
            count(1);
            PrezmoShapeController& s = textShape();
            const PzTextRange r = formatRange(s);
            changed(s.SetFontColor(colourOf(m_words[0], false), r.location, r.length), "the text cannot be formatted");
        }
        else if (verb == "align" || verb == "anchor")
        {
            count(1);
            PrezmoShapeController& s = textShape();
            const std::string& where = m_words[0];
            const char* const names[2][3] = {{"left", "center", "right"}, {"top", "middle", "bottom"}};
            const int kind = verb == "align" ? 0 : 1;
            int value = -1;
            for (int i = 0; i < 3; ++i)
                if (where == names[kind][i])
                    value = i;
            if (value < 0)
                throw LineError(std::string("not ") + (kind == 0 ? "an alignment" : "an anchor") + ": " + where);
            changed(kind == 0 ? s.SetAlignment(s.GetVerticalAlignment(), value)
                              : s.SetAlignment(value, s.GetHorizontalAlignment()),
                    "the text cannot be aligned");
        }
        else if (verb == "copy" || verb == "cut")
        {
            count(0);
            PrezmoShapeController& s = editing();
            PZEngine::Prezmo_DOM& dom = *m_controller.GetDocument()->GetDom();
            ClipboardHandler::CopyToClipboard(dom, &s);
            if (verb == "cut")
            {
                const PzTextRange range = s.GetSelectedTextRange();
                ClipboardHandler::DeleteSelected(&s);
                s.SetSelectedTextRange(PzTextRange{range.location, 0});
            }
        }
        else if (verb == "paste")
        {
            count(0);
            PrezmoShapeController& s = editing();
            PZEngine::Prezmo_DOM& dom = *m_controller.GetDocument()->GetDom();
            const PzTextRange range = s.GetSelectedTextRange();
            pf::Ref<Clipboard> clipboard = Clipboard::Load();
            const ClipRichTextBase* clip = clipboard ? clipboard->RichText().get() : nullptr;
            if (!clip || clip->DocumentLength() == 0)
                throw LineError("the clipboard is empty");
            // The caret after the pasted text, a final paragraph break left
            // out.
            int pasted = int(std::min<size_t>(clip->DocumentLength(), 0x7FFFFFFF));
            if (clip->Text().back() == 0x2029)
                --pasted;
            ClipboardHandler::PasteFromClipboard(dom, &s);
            s.SetSelectedTextRange(PzTextRange{range.location + pasted, 0});
        }
        else if (verb == "bullets")
        {
            count(0);
            textShape().BulletAction();
        }
        else if (verb == "indent")
        {
            count(2);
            PrezmoShapeController& s = textShape();
            const std::string &which = m_words[0], &how = m_words[1];
            if (which != "para" && which != "first")
                throw LineError("not para or first: " + which);
            if (how != "more" && how != "less")
                throw LineError("not more or less: " + how);
            s.ChangeParagraphIndents(which == "first", how == "more");
        }
        else
            return false;
        return true;
    }

    void typeText()
    {
        PrezmoShapeController& s = editing();
        std::string utf8;
        for (size_t i = 0; i < m_rest.size(); ++i)
        {
            if (m_rest[i] == '\\' && i + 1 < m_rest.size() && m_rest[i + 1] == 'r')
            {
                utf8 += '\r';
                ++i;
            }
            else
                utf8 += m_rest[i];
        }
        if (utf8.empty())
            throw LineError("missing arguments");
        const zvstring units = FromUtf8(utf8);
        const PzTextRange range = s.GetSelectedTextRange();
        s.InsertText(range, std::u16string(units.begin(), units.end()));
        s.SetSelectedTextRange(PzTextRange{range.location + int(units.size()), 0});
    }

    void printText()
    {
        PrezmoShapeController& s = textShape();
        boost::shared_ptr<PZEngine::ZV_PPT_RichText> text = s.GetRichText();
        std::string line = "text ";
        std::u16string plain;
        for (uint32_t i = 0; i < text->GetLength(); ++i)
            plain += char16_t(text->GetSymbol(i));
        for (char16_t unit : plain)
        {
            if (unit == 0x0D)
                line += "\\r";
            else if (unit == 0x0B)
                line += "\\v";
            else
                line += zvplatform::utf::Utf16ToUtf8(std::u16string(1, unit));
        }
        m_printed += line + "\n";
        PptFilter::PptTextRuns(*text, m_printed);
    }

    // Runs an edit as the screen's queue does and applies its UI state;
    // refusal is the line's message when it had nothing to act on.
    template <class F>
    void edit(F f, const char* refusal)
    {
        bool done = false;
        try
        {
            done = f();
        }
        catch (const CsException& e)
        {
            throw LineError("the edit failed (error " + std::to_string(e.m_code) + ")");
        }
        if (!done)
            throw LineError(refusal);
        m_controller.UpdateUiState();
    }

    // A first word in double quotes runs to the word that closes them: a
    // font name with spaces ("Times New Roman") becomes one word.
    void joinQuotedName()
    {
        if (m_words.empty() || m_words[0][0] != '"')
            return;
        std::string name = m_words[0].substr(1);
        size_t used = 1;
        while (name.empty() || name.back() != '"')
        {
            if (used == m_words.size())
                throw LineError("the name's quotes are not closed");
            name += ' ' + m_words[used++];
        }
        name.pop_back();
        if (name.empty())
            throw LineError("the name is empty");
        m_words.erase(m_words.begin(), m_words.begin() + long(used));
        m_words.insert(m_words.begin(), name);
    }

    void count(size_t n) const
    {
        if (m_words.size() != n)
            throw LineError(m_words.size() < n ? "missing arguments" : "too many arguments");
    }

    uint32_t slides() const
    {
        const int n = m_controller.GetSlidesCount();
        if (n == 0)
            throw LineError("the presentation has no slides");
        return uint32_t(n);
    }

    void needSlide() const
    {
        if (m_controller.GetSelectedSlideIndex() < 0)
            throw LineError("no slide is selected");
    }

    static uint32_t parseNumber(const std::string& word, uint32_t low, uint32_t high)
    {
        char* end = nullptr;
        errno = 0;
        const unsigned long long value = std::strtoull(word.c_str(), &end, 10);
        if (word.empty() || word[0] == '-' || word[0] == '+' || errno != 0 || *end != '\0' || value < low ||
            value > high)
            throw LineError("not a number from " + std::to_string(low) + " to " + std::to_string(high) + ": " + word);
        return uint32_t(value);
    }

    uint32_t number(size_t i, uint32_t low, uint32_t high) const { return parseNumber(m_words.at(i), low, high); }

    int signedNumber(size_t i, int low, int high) const
    {
        const std::string& word = m_words.at(i);
        char* end = nullptr;
        errno = 0;
        const long long value = std::strtoll(word.c_str(), &end, 10);
        if (word.empty() || errno != 0 || *end != '\0' || value < low || value > high)
            throw LineError("not a number from " + std::to_string(low) + " to " + std::to_string(high) + ": " + word);
        return int(value);
    }

    // A finite coordinate of at most a million points either way.
    float real(size_t i) const
    {
        const std::string& word = m_words.at(i);
        char* end = nullptr;
        errno = 0;
        const double value = std::strtod(word.c_str(), &end);
        if (word.empty() || errno != 0 || *end != '\0' || !std::isfinite(value) || std::fabs(value) > 1e6)
            throw LineError("not a coordinate: " + word);
        return float(value);
    }

    PzPoint point(size_t i) const { return PzPoint{real(i), real(i + 1)}; }

    void reorder()
    {
        count(2);
        const uint32_t n = slides();
        std::vector<int> ids;
        std::string list = m_words[0];
        size_t start = 0;
        while (true)
        {
            const size_t comma = list.find(',', start);
            const std::string item = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            ids.push_back(m_controller.GetSlideIdBySlideIndex(int(parseNumber(item, 1, n)) - 1));
            if (comma == std::string::npos)
                break;
            start = comma + 1;
        }
        const int target =
            m_words[1] == "end" ? -1 : m_controller.GetSlideIdBySlideIndex(int(number(1, 1, n)) - 1);
        edit([&] { return m_controller.ReorderSlides(ids, target); }, "no slide to move");
    }

    void addShape()
    {
        if (m_words.size() != 5 && m_words.size() != 6)
            throw LineError(m_words.size() < 5 ? "missing arguments" : "too many arguments");
        needSlide();
        const int type = int(number(0, 1, 202));
        const PzRect rect{real(1), real(2), real(3), real(4)};
        if (!(rect.width > 0) || !(rect.height > 0))
            throw LineError("the shape needs a width and height above 0");
        CsColour colour;
        const CsColour* fill = nullptr;
        if (m_words.size() == 6)
        {
            const std::string& value = m_words[5];
            if (value != "none")
            {
                char* end = nullptr;
                const unsigned long rgb = std::strtoul(value.c_str(), &end, 16);
                if (value.size() != 6 || *end != '\0' || value[0] == '-' || value[0] == '+')
                    throw LineError("not a colour (RRGGBB or none): " + value);
                colour = CsColour(uint32_t(rgb));
            }
            fill = &colour;
        }
        const CommonShapeInfo info(type, type == CommonShapeInfo::kTextBoxType);
        edit([&] { return m_controller.addCommonShape(info, rect, fill); }, "the shape cannot be added");
        // As on the screen, a new text box opens for typing with its whole
        // text selected: the first keys replace its "Text".
        PrezmoShapeController* added = m_controller.GetSelectedShapeController();
        if (info.textShape && added && m_controller.IsShapeSelected() && added->IsStyledTextable() &&
            !added->IsTextEditing())
        {
            const int length = added->GetTextLength();
            added->StartTextEditing();
            added->SetSelectedTextRange(PzTextRange{0, length});
        }
    }

    void addImage()
    {
        count(3);
        needSlide();
        const PzPoint at = point(1);
        std::string bytes, why;
        if (!zelvane::readSmallFile(m_words[0], bytes, 64, &why))
            throw LineError(m_words[0] + ": " + why);
        pg::ImageRef bitmap = pg::Image::fromData(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
        std::shared_ptr<const pf::Image> image = bitmap ? pf::Image::withBitmap(bitmap) : nullptr;
        if (!image)
            throw LineError("not a PNG or JPEG picture: " + m_words[0]);
        edit([&] { return m_controller.addImageInPoint(image, at); }, "the picture cannot be added");
    }

    void render()
    {
        if (m_words.size() != 2 && !(m_words.size() == 4 && m_words[2] == "--width"))
            throw LineError("usage: render N OUT.png [--width W]");
        const int slide = int(number(0, 1, slides())) - 1;
        const int32_t width = m_words.size() == 4 ? int32_t(number(3, 1, kMaxSide)) : kPrezEditWidth;
        const PzSize size = m_controller.GetSlideSize();
        const int32_t height =
            PptFilter::PptRenderDocument::heightFor(int32_t(size.width), int32_t(size.height), width, kMaxSide);
        if (height == 0)
            throw LineError("the slide cannot be drawn " + std::to_string(width) + " pixels wide");
        // As ppt-render draws: the bitmap driver maps the slide onto one
        // pixel less than the bitmap, which the view stretches back.
        std::unique_ptr<MfiPhoneGdiDeviceDriver> driver(
            MfiPhoneGdiDeviceDriver::CreateBitmapDriver(CsSize<double>(width - 1, height - 1)));
        if (!driver || !driver->GetContext())
            throw LineError("no bitmap to draw into");
        m_controller.GetDocument()->GetDom()->SetViewTransform(
            CsMatrix2D<double>(width > 1 ? double(width) / (width - 1) : 1.0, 0, 0,
                               height > 1 ? -double(height) / (height - 1) : -1.0, 0, height));
        m_controller.GetDocSlide(slide, *driver, false);
        ORX::SaveFailure failure;
        if (!pg::savePng(*driver->GetContext(), m_words[1], &failure))
            throw LineError(ORX::saveFailureLine(m_words[1], failure));
    }

    PrezmoDocumentController& m_controller;
    std::string& m_printed;
    std::vector<std::string> m_words;
    std::string m_rest;
};

int runPrezEdit(const std::vector<std::string>& args)
{
    if (args.size() != 3)
        return zelvane::fail(kPrezEditUsage);
    for (const std::string& arg : args)
        if (arg.empty() || arg[0] == '-')
            return zelvane::fail(kPrezEditUsage);
    const std::string& in = args[0];
    const std::string& out = args[1];
    std::string script;
    if (!zelvane::readSmallFile(args[2], script))
        return zelvane::kExitFailure;
    // A .pptx is read only: its edits are saved as a .ppt, never into a
    // package.
    const bool fromPackage = zelvane::isPptxInput(in);
    const std::string outExtension = ZVLowerPathExtension(out);
    if (fromPackage && (outExtension == "pptx" || outExtension == "ppsx"))
        return zelvane::fail(zelvane::pptxReadOnly(in));
    FILE* input = zelvane::openInput(in);
    if (!input)
        return zelvane::kExitFailure;
    std::fclose(input);
    ZVLoadPrezmoViewerBundle();

    // The receiver outlives the document, whose undo manager tells it its
    // end; the controller goes first.
    ScriptReceiver receiver;
    std::unique_ptr<PrezmoDocument> document;
    std::vector<std::string> warnings;
    PptFilter::WarningList progress(warnings);
    try
    {
        document.reset(new PrezmoDocument(in));
        if (!document->file())
            return zelvane::fail(in + ": cannot open");
        if (document->NeedOpenPassword())
            return zelvane::fail(zelvane::passwordRefusal(in, -1));
        document->LoadFile(progress);
    }
    catch (const CsException& e)
    {
        return zelvane::fail(zelvane::presentationFailure(in, e.m_code));
    }
    int slideWidth = 0, slideHeight = 0;
    document->GetDom()->GetDocNativeSlideSize(slideWidth, slideHeight);
    const int32_t pixels =
        PptFilter::PptRenderDocument::heightFor(slideWidth, slideHeight, kPrezEditWidth, kMaxSide);
    if (pixels == 0)
        return zelvane::fail(in + ": slide size " + std::to_string(slideWidth) + " x " + std::to_string(slideHeight) +
                             " cannot be drawn");
    try
    {
        document->Postconstruct(kPrezEditWidth, pixels);
    }
    catch (const CsException& e)
    {
        return zelvane::fail(zelvane::presentationFailure(in, e.m_code));
    }

    // Wired as the screen wires it: the point view tells the editability,
    // then the first slide is shown.
    std::unique_ptr<PrezmoDocumentController> controller(new PrezmoDocumentController);
    controller->SetContainer(&receiver);
    controller->SetDocument(document.get());
    controller->SetSlideViewArea(PzRect{0, 0, float(slideWidth), float(slideHeight)});
    controller->SetState(fromPackage || document->IsFileEditable(in) ? PrezmoDocumentController::Editable
                                                                     : PrezmoDocumentController::ViewOnly);
    controller->SetSelectedSlideIndex(controller->GetSlidesCount() > 0 ? 0 : -1, false);

    std::string error, printed;
    {
        PrezScript edits(*controller, printed);
        std::istringstream lines(script);
        std::string line;
        for (int number = 1; std::getline(lines, line); ++number)
        {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            try
            {
                edits.run(line);
            }
            catch (const LineError& e)
            {
                error = args[2] + ":" + std::to_string(number) + ": " + e.what();
                break;
            }
            catch (const CsException& e)
            {
                error = args[2] + ":" + std::to_string(number) + ": the edit failed (error " +
                        std::to_string(e.m_code) + ")";
                break;
            }
        }
        if (error.empty())
        {
            try
            {
                edits.finish();
            }
            catch (const CsException& e)
            {
                error = args[2] + ": the text being edited cannot be stored (error " + std::to_string(e.m_code) + ")";
            }
        }
    }
    if (!error.empty())
    {
        controller.reset();
        document.reset();
        return zelvane::fail(error);
    }

    std::u16string message;
    ORX::SaveFailure failure;
    int32_t code = -1;
    const std::string type = fromPackage ? std::string(kZVMSPowerpointPresentationType) : document->documentType();
    const bool saved = document->SaveFile(out, in, progress, &message, type, &failure, &code);
    controller.reset();
    document.reset();
    if (!saved)
    {
        if (failure)
            return zelvane::failWrite(out, failure);
        if (code > 0)
            return zelvane::fail(zelvane::presentationFailure(out, code, "save"));
        return zelvane::fail(out + ": " + zvplatform::utf::Utf16ToUtf8(message));
    }
    std::fwrite(printed.data(), 1, printed.size(), stdout);
    return zelvane::endVerb(zelvane::outputWritten() ? 0 : zelvane::kExitFailure);
}

zelvane::VerbRegistrar registerPrezEdit({"prez-edit", "IN OUT SCRIPT",
                                         "edit a .ppt through its document controller with a script and save it",
                                         runPrezEdit});

} // namespace prez_edit_verb
