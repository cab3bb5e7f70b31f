/*
 * Turns the toolbox's questions and edits into calls on the controller of the selected shape.
 * Questions pass through shape(), which gives null when the screen, the selection or the styled
 * text is missing, and a neutral value is then returned. Character edits first fix their range
 * with currentTextSelection, then hand a closure to change(), which runs it under the work lock or
 * queues it on the screen. Indents, bullets and stacking order go to the screen's own methods
 * instead.
 */
#include "apps/presentation/gui/phone/PrezmoToolboxRequests.h"

#include "apps/presentation/gui/screen/rOza_PrezmoViewController.h"

#include "apps/presentation/core/PrezmoDocumentController.h"
#include "apps/presentation/core/PrezmoShapeController.h"
#include "apps/presentation/gui/point/PointView.h"
#include "apps/presentation/gui/screen/PrezmoOperation.h"
#include "apps/presentation/gui/screen/PrezmoViewController.h"
#include "apps/presentation/gui/slide/SlideView.h"
#include "apps/presentation/gui/textedit/ShapeEditView.h"
#include "foundation/geometry/CsColour.h"
#include "platform/runtime/PfThread.h"

#include <algorithm>
#include <cstring>

using ORX::PZ_App::PrezmoShapeController;

namespace {

// A toolbox colour as the model keeps it: each component times 255,
// truncated.
CsColour toolboxToModel(const pf::Color& c)
{
    // Clamped before the cast, so a component outside 0 to 1 ends at 0 or 255 instead of wrapping.
    // The cast drops the fraction: 0.5 gives 127.5 and is kept as 127.
    auto channel = [](float v) { return uint16_t(std::min(255.0f, std::max(0.0f, v * 255.0f))); };
    CsColour m;
    m.alpha = channel(c.a);
    m.red = channel(c.r);
    m.green = channel(c.g);
    m.blue = channel(c.b);
    return m;
}

// Dividing by the double 255.0 keeps the fraction, so 51 gives 0.2. The model's alpha is not
// passed on; the result is opaque whatever m.alpha holds.
pf::Color modelToToolbox(const CsColour& m)
{
    return pf::Color{float(m.red / 255.0), float(m.green / 255.0), float(m.blue / 255.0), 1.0f};
}

} // namespace

bool PrezmoToolboxRequests::responds(const char* selector) const
{
    // Compared as text, so an entry must match the caller's spelling exactly, trailing colon
    // included.
    static const char* const kAnswers[] = {"verticalAlignment", "setAlignments:", "textableSelectionAvailable",
                                           "fillableSelectionAvailable"};
    for (const char* name : kAnswers)
        if (std::strcmp(selector, name) == 0)
            return true;
    return false;
}

PrezmoShapeController* PrezmoToolboxRequests::shape(bool text) const
{
    // The screen can be null after forgetScreen(), so the chain starts there. A non-null result
    // therefore also proves that m_screen is set, and callers rely on that.
    ORX::PZ_App::PrezmoDocumentController* c = m_screen ? m_screen->controller() : nullptr;
    if (!c || !c->IsShapeSelected())
        return nullptr;
    // The pointer is tested even after IsShapeSelected(), so a selection without a controller ends
    // in null too. With text false, a shape without styled text passes.
    PrezmoShapeController* s = c->GetSelectedShapeController();
    if (!s || (text && !s->IsStyledTextable()))
        return nullptr;
    return s;
}

void PrezmoToolboxRequests::redraw() const
{
    // The point view and the slide view inside it are refreshed separately, and whichever is
    // missing is skipped.
    if (m_screen && m_screen->pointViewOutlet())
        m_screen->pointViewOutlet()->setNeedsDisplay();
    if (m_screen && m_screen->pointViewOutlet() && m_screen->pointViewOutlet()->slideView())
        m_screen->pointViewOutlet()->slideView()->redraw();
}

void PrezmoToolboxRequests::change(const std::string& name, bool text, std::function<void(PrezmoShapeController&)> f)
{
    // Without a fitting selection nothing is logged, locked or queued. The guard also covers the
    // unchecked use of m_screen below.
    if (!shape(text))
        return;
    // The closure holds the screen pointer and not this, so a queued change does not read
    // m_screen, which may have been cleared in the meantime.
    PrezmoViewController* screen = m_screen;
    pf::RecursiveLock& lock = screen->workThreadLock();
    auto apply = [screen, text, f] {
        // The selection is looked up again when the closure runs. A queued change acts on the
        // shape selected at that moment, and does nothing if that shape no longer fits the guard.
        ORX::PZ_App::PrezmoDocumentController* c = screen->controller();
        PrezmoShapeController* s = c && c->IsShapeSelected() ? c->GetSelectedShapeController() : nullptr;
        if (!s || (text && !s->IsStyledTextable()))
            return;
        // Exceptions end here, so the direct path below always reaches lock.unlock(); one that
        // escaped would leave the work lock held.
        try
        {
            f(*s);
        }
        catch (...)
        {
            // The shape controller leaves a failed change undone.
        }
    };
    // Both tests are needed. The lock alone could be free between two queued operations, and this
    // change would then overtake those still waiting. The count comes first, so the lock is not
    // taken for a change that has to queue.
    if (screen->queuedOperations() == 0 && lock.tryLock())
    {
        apply();
        lock.unlock();
        PrezmoViewController::tellEdit("toolbox " + name);
        redraw();
        return;
    }
    // Busy: behind the edit that holds the lock, in order.
    PrezmoViewController::tellEdit("toolbox " + name + " queued");
    // Queued edits run with the work lock held.
    screen->startOperation(PrezmoOperation::createWithName("toolbox " + name, [apply] { apply(); }));
}

void PrezmoToolboxRequests::currentTextSelection(bool grow, int& location, int& length) const
{
    // The whole-text answer is set before the guards, so the early return below leaves (0, -1) and
    // callers may use both values without a check.
    location = 0;
    length = -1;
    PrezmoShapeController* s = shape(true);
    SlideView* slide = m_screen && m_screen->pointViewOutlet() ? m_screen->pointViewOutlet()->slideView() : nullptr;
    if (!s || !slide || !slide->textEditing() || !slide->editView())
        return;
    const ShapeTextRange r = slide->editView()->currentTextSelection();
    location = r.location;
    length = r.length;
    if (length > 0)
        return;
    if (grow)
    {
        // The word's ends are inclusive, hence the + 1: first 4 and last 8 give location 4 and
        // length 5. If either is -1, the range falls through to a single character.
        int first = -1, last = -1;
        s->GetWordPosFromCharPos(location, first, last);
        if (first != -1 && last != -1)
        {
            location = first;
            length = last - first + 1;
            return;
        }
    }
    // The character before the caret.
    length = 1;
    // A caret at 5 gives (4, 1). A caret at 0 has nothing before it and gives (0, 1).
    if (location > 0)
        --location;
}

// A page shown full size takes the navigation bar's title; back in the
// list, the document's name returns.
void PrezmoToolboxRequests::toolboxShowFullSizeItem(pf::View& item)
{
    PrezmoViewController::tellEdit("toolbox page full size");
    // Either cast may fail: a view that is no toolbox item gives an empty title, and a screen that
    // is not the phone's ends the request after the log line.
    auto* page = dynamic_cast<ToolboxItemProtocol*>(&item);
    if (auto* phone = dynamic_cast<rOza_PrezmoViewController*>(m_screen))
        phone->toolboxShowFullSizeItem(page ? page->title() : std::u16string());
}

void PrezmoToolboxRequests::toolboxHideFullSizeItem()
{
    PrezmoViewController::tellEdit("toolbox page back in the list");
    // The cast of a null m_screen is null as well, so the request is harmless after
    // forgetScreen().
    if (auto* phone = dynamic_cast<rOza_PrezmoViewController*>(m_screen))
        phone->toolboxHideFullSizeItem();
}

// -- Font -----------------------------------------------------------------------------------

std::u16string PrezmoToolboxRequests::fontName()
{
    PrezmoShapeController* s = shape(true);
    if (!s)
        return u"";
    int at, n;
    // Questions do not grow the range. With a bare caret the page shows the font of the character
    // before it, while the setters change the whole word.
    currentTextSelection(false, at, n);
    return s->GetFontName(at, n);
}

uint32_t PrezmoToolboxRequests::fontSize()
{
    PrezmoShapeController* s = shape(true);
    if (!s)
        return 0;
    int at, n;
    currentTextSelection(false, at, n);
    return s->GetFontSize(at, n);
}

void PrezmoToolboxRequests::setFontNameWithFontSize(const std::u16string& name, uint32_t size)
{
    // The range is taken now and captured by value, so a queued change keeps the range it was
    // asked for even if the caret moves on. The name is copied too, because the reference may be
    // gone by the time the closure runs.
    int at, n;
    currentTextSelection(true, at, n);
    change("font", true, [name, size, at, n](PrezmoShapeController& s) { s.SetFont(name, int(size), at, n); });
}

int PrezmoToolboxRequests::isBold()
{
    PrezmoShapeController* s = shape(true);
    int at, n;
    currentTextSelection(false, at, n);
    // The controller's int is passed on as it is and not reduced to yes or no, so a mixed state
    // can reach the page.
    return s ? s->IsBold(at, n) : 0;
}

int PrezmoToolboxRequests::isItalic()
{
    PrezmoShapeController* s = shape(true);
    int at, n;
    currentTextSelection(false, at, n);
    return s ? s->IsItalic(at, n) : 0;
}

int PrezmoToolboxRequests::isUnderline()
{
    PrezmoShapeController* s = shape(true);
    int at, n;
    currentTextSelection(false, at, n);
    return s ? s->IsUnderline(at, n) : 0;
}

// The toggles read the state of the range they change: on exactly when it
// was off (0); mixed (any other value) turns it off.
void PrezmoToolboxRequests::toggleBold()
{
    int at, n;
    currentTextSelection(true, at, n);
    // The state is read inside the closure, when the change runs. Two quick taps that are both
    // queued thus cancel out, as the second sees what the first did; read out here, both would see
    // the same state and set the same value.
    change("bold", true, [at, n](PrezmoShapeController& s) { s.SetBold(at, n, s.IsBold(at, n) == 0); });
}

void PrezmoToolboxRequests::toggleItalic()
{
    int at, n;
    currentTextSelection(true, at, n);
    change("italic", true, [at, n](PrezmoShapeController& s) { s.SetItalic(at, n, s.IsItalic(at, n) == 0); });
}

void PrezmoToolboxRequests::toggleUnderline()
{
    int at, n;
    currentTextSelection(true, at, n);
    change("underline", true, [at, n](PrezmoShapeController& s) { s.SetUnderline(at, n, s.IsUnderline(at, n) == 0); });
}

std::optional<pf::Color> PrezmoToolboxRequests::fontColor()
{
    PrezmoShapeController* s = shape(true);
    if (!s)
        return std::nullopt;
    int at, n;
    currentTextSelection(false, at, n);
    CsColour c(0);
    // A false return means there is no colour to report, so the page gets nullopt and not the
    // initial value of c.
    if (!s->GetTextColor(c, at, n))
        return std::nullopt;
    return modelToToolbox(c);
}

void PrezmoToolboxRequests::setFontColor(const pf::Color& colour)
{
    int at, n;
    currentTextSelection(true, at, n);
    // Unlike the way back in fontColor(), this conversion carries alpha: 0.5 is stored as 127, yet
    // the page later reads the colour as opaque.
    const CsColour c = toolboxToModel(colour);
    change("font colour", true, [c, at, n](PrezmoShapeController& s) { s.SetFontColor(c, at, n); });
}

// -- Paragraph ------------------------------------------------------------------------------

int PrezmoToolboxRequests::foldHorizontal(int value)
{
    // 0 and 2 stand; everything else, such as 3 or a negative value, becomes 1.
    return value == 0 || value == 2 ? value : 1;
}

int PrezmoToolboxRequests::foldVertical(int anchor)
{
    // Ten anchors and more fold onto three values: 6 becomes 0 and 7 becomes 2, while 1, 4 and
    // unknown numbers become 1.
    switch (anchor)
    {
    case 0:
    case 3:
    case 6:
    case 8:
        return 0;
    case 2:
    case 5:
    case 7:
    case 9:
        return 2;
    default:
        return 1;
    }
}

int PrezmoToolboxRequests::horizontalAlignment()
{
    PrezmoShapeController* s = shape(true);
    return s ? foldHorizontal(s->GetHorizontalAlignment()) : 1;
}

int PrezmoToolboxRequests::verticalAlignment()
{
    PrezmoShapeController* s = shape(true);
    return s ? foldVertical(s->GetVerticalAlignment()) : 1;
}

void PrezmoToolboxRequests::setAlignments(const pf::Value& alignments)
{
    // The kind has to be checked before dictionary() is read; other values are ignored.
    if (alignments.kind() != pf::Value::Kind::Dictionary)
        return;
    const pf::Value::Dictionary& d = alignments.dictionary();
    // A missing key reads as 1, so a dictionary holding only HorAlignment 2 also sets the vertical
    // alignment to 1. Both entries use foldHorizontal because the toolbox sends its own three
    // values, not the model's anchors.
    auto read = [&d](const char16_t* key) {
        auto it = d.find(key);
        return it == d.end() ? 1 : foldHorizontal(int(it->second.toInt()));
    };
    const int horizontal = read(u"HorAlignment"), vertical = read(u"VertAlignment");
    // SetAlignment takes the vertical value first, the reverse of the order in the logged name.
    change("alignment " + std::to_string(horizontal) + " " + std::to_string(vertical), true,
           [horizontal, vertical](PrezmoShapeController& s) { s.SetAlignment(vertical, horizontal); });
}

void PrezmoToolboxRequests::increaseFirstLineIndent()
{
    // shape(true) serves only as the guard here; the screen works out for itself what to indent.
    if (shape(true))
        m_screen->increaseFirstLineIndent();
}

void PrezmoToolboxRequests::decreaseFirstLineIndent()
{
    if (shape(true))
        m_screen->decreaseFirstLineIndent();
}

void PrezmoToolboxRequests::increaseParagraphIndent()
{
    if (shape(true))
        m_screen->increaseParagraphIndent();
}

void PrezmoToolboxRequests::decreaseParagraphIndent()
{
    if (shape(true))
        m_screen->decreaseParagraphIndent();
}

void PrezmoToolboxRequests::changeBulletType(int)
{
    // Bullets on or off, whatever kind was asked for.
    if (shape(true))
        m_screen->bulletAction();
}

// -- Shape ----------------------------------------------------------------------------------

std::optional<pf::Color> PrezmoToolboxRequests::shapeColor()
{
    PrezmoShapeController* s = shape(false);
    if (!s)
        return std::nullopt;
    CsColour c(0);
    if (!s->GetShapeFillColor(c))
        return std::nullopt;
    return modelToToolbox(c);
}

void PrezmoToolboxRequests::setShapeColor(const pf::Color& colour)
{
    // change() has the same guard, but without this one the remembered fill would be replaced even
    // when no shape is selected.
    if (!shape(false))
        return;
    // The shape gets the truncated components, while the remembered fill keeps the toolbox's own
    // floats and is set at once, even if the change itself is queued.
    const CsColour c = toolboxToModel(colour);
    change("fill", false, [c](PrezmoShapeController& s) { s.SetShapeFillColor(c); });
    // The next inserted shape takes this fill.
    if (m_screen && m_screen->controller())
        m_screen->controller()->SetRememberedFillColor(colour);
}

// -- Arrangement ----------------------------------------------------------------------------

int PrezmoToolboxRequests::countZOrderValues()
{
    // Needs a document but no selection, unlike zOrder(), which answers -1 when no shape is
    // selected.
    ORX::PZ_App::PrezmoDocumentController* c = m_screen ? m_screen->controller() : nullptr;
    return c ? c->GetShapesCount() : 0;
}

int PrezmoToolboxRequests::zOrder()
{
    PrezmoShapeController* s = shape(false);
    return s ? s->GetShapeZOrder() : -1;
}

void PrezmoToolboxRequests::setZOrder(int z)
{
    ORX::PZ_App::PrezmoDocumentController* c = m_screen ? m_screen->controller() : nullptr;
    if (c && c->IsShapeSelected())
        m_screen->setZOrder(z);
}
