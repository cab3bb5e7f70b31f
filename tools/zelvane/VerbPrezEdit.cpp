// zelvane prez-edit IN OUT SCRIPT: loads the .ppt IN through the
// presentation document, runs the script one command a line through the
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
//                               rectangle, filled (none: no fill)
//   add-image FILE X Y          a PNG or JPEG centred on a screen point
//   undo    redo
//   map X Y                     prints "map X Y": a screen point in slide
//                               units
//   render N OUT.png [--width W]
//                               slide N drawn W pixels wide (960)
//   print                       "slide S shape I state N dirty yes|no undo U
//                               redo R"
// A bad line: "zelvane: SCRIPT:LINE: MESSAGE", exit 2, OUT untouched.
#include "apps/presentation/core/CommonShapeInfo.h"
#include "apps/presentation/core/PrezmoDocument.h"
#include "apps/presentation/core/PrezmoDocumentController.h"
#include "apps/presentation/core/PrezmoViewerRes.h"
#include "apps/presentation/core/UndoObserver.h"
#include "engines/presentation/model/Prezmo_DOM.h"
#include "engines/presentation/ppt/PptNoProgress.h"
#include "engines/presentation/ppt/PptRender.h"
#include "formats/metafile/driver/MfiPhoneGdiDeviceDriver.h"
#include "foundation/base/CsException.h"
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
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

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
        std::string word;
        while (in >> word)
            m_words.push_back(word);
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
            edit([&] { return c.Undo(); }, "nothing to undo");
        }
        else if (verb == "redo")
        {
            count(0);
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

private:
    typedef PZEngine::Prezmo_DOM::Undo Prezmo_DOM_Undo;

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
            throw LineError(m_words[1] + ": cannot write" +
                            (failure ? std::string(": ") + std::strerror(failure.error) : std::string()));
    }

    PrezmoDocumentController& m_controller;
    std::string& m_printed;
    std::vector<std::string> m_words;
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
    if (zelvane::isPptxInput(in))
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
    controller->SetState(document->IsFileEditable(in) ? PrezmoDocumentController::Editable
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
    const bool saved = document->SaveFile(out, in, progress, &message, document->documentType(), &failure, &code);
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

} // namespace
