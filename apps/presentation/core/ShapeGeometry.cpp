// The shape controller's geometry, fill and stacking order: live changes
// while a gesture lasts, one undo step when it ends, every failure taken
// back to the shape as it was before the call.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

#include "apps/presentation/core/PrezmoShapeController.h"
#include "apps/presentation/core/ViewedUiState.h"
#include "engines/presentation/commands/PropertySetCommand.h"
#include "engines/presentation/commands/StructureCommands.h"
#include "engines/presentation/model/PZ_Presentation.h"
#include "engines/presentation/model/PZ_Slide.h"
#include "engines/presentation/model/Prezmo_DOM.h"
#include "engines/presentation/objects/AppearanceCapabilities.h"
#include "engines/presentation/objects/GeometryCapabilities.h"
#include "formats/officeart/EshColor.h"
#include "formats/powerpoint/PptColorSchemeAtom.h"
#include "foundation/base/ChLog.h"
#include "foundation/base/CsMath.h"
#include "foundation/geometry/CsColour.h"

namespace ORX {
namespace PZ_App {

namespace {

// Turns requests about a shape's place, size, rotation, fill and stacking into engine calls. The
// setters check their input first and then run the change inside guarded, which holds a snapshot
// to go back to. Live changes set the shape directly, while undoable ones become commands, bundled
// in an Aggregate when one step has several parts, and reach the document controller, for the most
// part through record. Rotating and resizing need their start call first, because cancelling and
// the undo step both go back to the start values stored there.
typedef AggregateCommand<PZEngine::CommandVisitor> Aggregate;

// A centre in the engine's integers: truncated toward zero, clamped to the
// 32-bit range; false for a coordinate that is not a number.
bool toCentre(const PzPoint& point, CsPoint<int32_t>& out)
{
    // Infinities are refused here as well as NaN, and out stays untouched on failure.
    if (!std::isfinite(point.x) || !std::isfinite(point.y))
        return false;
    const auto clamp = [](float v) {
        // The clamp works in double because float cannot hold 2147483647: it would round to
        // 2147483648, and casting that to int32_t is undefined. So -3.7 gives -3 and 3e9 gives
        // 2147483647.
        const double d = std::trunc(double(v));
        return int32_t(std::max(-2147483648.0, std::min(2147483647.0, d)));
    };
    out = CsPoint<int32_t>(clamp(point.x), clamp(point.y));
    return true;
}

// A size in the engine's integers: truncated, negative values 0, at most
// 2^31 - 1; false for a side that is not a number.
bool toSize(const PzSize& size, CsPoint<uint32_t>& out)
{
    if (!std::isfinite(size.width) || !std::isfinite(size.height))
        return false;
    const auto clamp = [](float v) {
        const double d = std::trunc(double(v));
        // The upper limit is that of a signed integer although the result is unsigned. A side of
        // -5.5 gives 0, and 12.9 gives 12.
        return uint32_t(std::max(0.0, std::min(2147483647.0, d)));
    };
    out = CsPoint<uint32_t>(clamp(size.width), clamp(size.height));
    return true;
}

// What a change may touch of a shape, taken before it so that a change that
// fails half way is taken back.
class ShapeSnapshot
{
public:
    // Keeps a reference to the shape, so the shape must outlive the snapshot. Each group of values
    // is read only if the shape has the capability, and its flag tells restore which groups hold
    // real values.
    explicit ShapeSnapshot(PZEngine::PZ_Object& shape) : m_shape(shape)
    {
        if (PZEngine::Visible* visible = PZEngine::Visible::queryForCapability(shape))
        {
            m_centre = visible->GetCenter();
            m_size = visible->GetSize();
            m_rotation = visible->GetRotation();
            m_geometry = true;
        }
        if (PZEngine::Fillable* fill = PZEngine::Fillable::queryForCapability(shape))
        {
            m_fillOn = fill->GetFillOn();
            m_colour = fill->GetPrimaryFillColor();
            m_fill = true;
        }
    }

    // Puts everything back that can be put back.
    void restore() const noexcept
    {
        // This runs inside guarded's exception handler and is noexcept, so an exception leaving it
        // would end the program. That is why whatever the setters throw is swallowed.
        try
        {
            if (m_geometry)
            {
                // Being Visible was enough to read the geometry, but writing it takes three
                // separate capabilities, so each is asked for on its own and a shape lacking one
                // still gets the others back.
                if (PZEngine::Rotatable* r = PZEngine::Rotatable::queryForCapability(m_shape))
                    r->SetRotation(m_rotation);
                if (PZEngine::Resizable* s = PZEngine::Resizable::queryForCapability(m_shape))
                    s->SetSize(m_size);
                if (PZEngine::Movable* m = PZEngine::Movable::queryForCapability(m_shape))
                    m->SetCenter(m_centre);
            }
            if (m_fill)
            {
                // Not tested for null: m_fill is set only when the same query succeeded in the
                // constructor.
                PZEngine::Fillable* fill = PZEngine::Fillable::queryForCapability(m_shape);
                fill->SetPrimaryFillColor(m_colour);
                fill->SetFillOn(m_fillOn);
            }
        }
        catch (...)
        {
        }
    }

private:
    PZEngine::PZ_Object& m_shape;
    bool m_geometry = false;
    CsPoint<int32_t> m_centre;
    CsPoint<uint32_t> m_size;
    double m_rotation = 0;
    bool m_fill = false;
    // Both fill values may be absent, and that is kept apart from false or a colour, so restoring
    // gives back an absent value as absent.
    ObjectOrNothing<bool> m_fillOn;
    ObjectOrNothing<EshColor> m_colour;
};

// Runs a change of the shape; on any failure the shape is put back as it
// was, the failure logged, and false answered.
template <class F>
bool guarded(PZEngine::PZ_Object& shape, const char* what, F change)
{
    // Declared outside the try block so that the handler can reach it. It is still null there if
    // taking the snapshot itself threw; then the change has not begun and there is nothing to put
    // back.
    std::unique_ptr<ShapeSnapshot> before;
    try
    {
        before.reset(new ShapeSnapshot(shape));
        change();
        return true;
    }
    catch (...)
    {
        if (before)
            before->restore();
        ChLogF("shape controller: %s failed; the shape is as it was\n", what);
        return false;
    }
}

} // namespace

// Hands a finished command to the document controller, then refreshes the screen state and marks
// the document dirty. Callers in this class must also treat it as their last use of the
// controller's members.
void PrezmoShapeController::record(const CommandPtr& command)
{
    // Applying the screen's state may select another shape and so delete
    // this controller (a text editing finished while the selection
    // changes): nothing of it is touched after that.
    PrezmoDocumentController& controller = m_controller;
    // Both states are taken at the same moment, so undo and redo of the step carry the same view.
    // A change that moves the selection, as restacking does, has to build its own pair.
    const ViewedUiState before(controller);
    const ViewedUiState after(controller);
    controller.doCommand(command, before, after, false);
    controller.UpdateUiState();
    controller.SetDirty(true);
}

// Answers a default point for a shape that is not Visible, so a caller cannot tell that case from
// the value alone.
PzPoint PrezmoShapeController::GetCenter() const
{
    PZEngine::Visible* visible = PZEngine::Visible::queryForCapability(m_shape);
    if (!visible)
        return PzPoint();
    const CsPoint<int32_t> c = visible->GetCenter();
    return PzPoint{float(c[0]), float(c[1])};
}

PzSize PrezmoShapeController::GetSize() const
{
    PZEngine::Visible* visible = PZEngine::Visible::queryForCapability(m_shape);
    if (!visible)
        return PzSize();
    const CsPoint<uint32_t> s = visible->GetSize();
    return PzSize{float(s[0]), float(s[1])};
}

// The angle goes through degToRad, whereas SetRotation takes degrees: a shape turned by 90 is
// answered as about 1.571. The result must not be passed back to SetRotation as it is.
float PrezmoShapeController::GetRotation() const
{
    PZEngine::Visible* visible = PZEngine::Visible::queryForCapability(m_shape);
    if (!visible)
        return 0;
    return float(CsMath::degToRad(float(visible->GetRotation())));
}

// Keeps the angle in the engine's own unit, not the one GetRotation answers, since SetRotation and
// CancelRotation hand it straight back to the engine.
void PrezmoShapeController::StartRotation()
{
    PZEngine::Rotatable* rotatable = PZEngine::Rotatable::queryForCapability(m_shape);
    m_startRotation = rotatable ? float(rotatable->GetRotation()) : 0.0f;
}

// With undoable false it only turns the shape, for use during the gesture. With undoable true it
// records the whole gesture as one step, which relies on StartRotation having stored the angle.
// After a turn from 10 through 25 to 40, the shape is set back to 10 and the command then leads to
// 40.
bool PrezmoShapeController::SetRotation(float degrees, bool undoable)
{
    PZEngine::Rotatable* rotatable = PZEngine::Rotatable::queryForCapability(m_shape);
    if (!rotatable || !std::isfinite(degrees))
        return false;
    return guarded(m_shape, "turning", [&] {
        if (!undoable)
        {
            rotatable->SetRotation(double(degrees));
            // Leaves the lambda only; guarded then answers true.
            return;
        }
        // From the start of the gesture, so that undo goes back there.
        rotatable->SetRotation(double(m_startRotation));
        record(PZEngine::createRotateCommand(*rotatable, double(degrees)));
    });
}

void PrezmoShapeController::CancelRotation()
{
    if (PZEngine::Rotatable* rotatable = PZEngine::Rotatable::queryForCapability(m_shape))
        rotatable->SetRotation(double(m_startRotation));
}

// Unlike SetRotation, the undoable form does not go back to a stored start first: the command is
// made with the shape standing where it is at the call.
bool PrezmoShapeController::SetCenter(const PzPoint& centre, bool undoable)
{
    PZEngine::Movable* movable = PZEngine::Movable::queryForCapability(m_shape);
    CsPoint<int32_t> point;
    if (!movable || !toCentre(centre, point))
        return false;
    return guarded(m_shape, "moving", [&] {
        if (undoable)
            record(PZEngine::createMoveCommand(*movable, point));
        else
            movable->SetCenter(point);
    });
}

// A live change without an undo step; a size that should be undoable goes through
// SetCenterAndSize. False means that the shape cannot be resized, a side was not finite, or the
// engine threw.
bool PrezmoShapeController::SetSize(const PzSize& size)
{
    PZEngine::Resizable* resizable = PZEngine::Resizable::queryForCapability(m_shape);
    CsPoint<uint32_t> sides;
    if (!resizable || !toSize(size, sides))
        return false;
    return guarded(m_shape, "resizing", [&] { resizable->SetSize(sides); });
}

// Must come before CancelResizing and ApplyResizing, which read both stored values. The centre is
// kept too, because RuntimeResize changes it along with the size.
void PrezmoShapeController::StartResizing()
{
    if (!PZEngine::Resizable::queryForCapability(m_shape))
        return;
    m_startSize = GetSize();
    m_startCenter = GetCenter();
}

// The two results are ignored on purpose of independence: a shape that cannot be moved still takes
// the new size.
void PrezmoShapeController::RuntimeResize(const PzPoint& centre, const PzSize& size)
{
    SetCenter(centre, false);
    SetSize(size);
}

void PrezmoShapeController::CancelResizing()
{
    SetCenter(m_startCenter, false);
    SetSize(m_startSize);
}

// Turns the live drag into one undo step. The dragged geometry is read first, the shape is set
// back to the start, and the command is made from there. Dragged from centre 100 to 150, it goes
// back to 100 and the step then leads from 100 to 150. Without the return, the command would start
// where it ends.
bool PrezmoShapeController::ApplyResizing()
{
    const PzSize size = GetSize();
    const PzPoint centre = GetCenter();
    CancelResizing();
    if (SetCenterAndSize(centre, size))
        return true;
    // Left where the drag took it, as before the call.
    RuntimeResize(centre, size);
    return false;
}

// Both values are checked before anything changes, so a bad size does not leave a moved shape
// behind. Moving and resizing share one Aggregate and are therefore undone together; a capability
// the shape lacks is left out.
bool PrezmoShapeController::SetCenterAndSize(const PzPoint& centre, const PzSize& size)
{
    CsPoint<int32_t> point;
    CsPoint<uint32_t> sides;
    if (!toCentre(centre, point) || !toSize(size, sides))
        return false;
    return guarded(m_shape, "moving and resizing", [&] {
        Smart_ptr<Aggregate> aggregate(new Aggregate);
        if (PZEngine::Movable* movable = PZEngine::Movable::queryForCapability(m_shape))
            aggregate->add(PZEngine::createMoveCommand(*movable, point));
        if (PZEngine::Resizable* resizable = PZEngine::Resizable::queryForCapability(m_shape))
            aggregate->add(PZEngine::createSizeCommand(*resizable, sides));
        record(CommandPtr(aggregate.get()));
    });
}

// Answers false, with colour unchanged, when there is no fill, no colour set, or a kind it cannot
// resolve.
bool PrezmoShapeController::GetShapeFillColor(CsColour& colour) const
{
    PZEngine::Fillable* fill = PZEngine::Fillable::queryForCapability(m_shape);
    if (!fill)
        return false;
    const ObjectOrNothing<EshColor> primary = fill->GetPrimaryFillColor();
    const EshColor* value = primary.get();
    if (!value)
        return false;
    // This kind carries its own red, green and blue. The alpha of colour is not written and keeps
    // the caller's value.
    if (value->getKind() == 0)
    {
        colour.red = value->getRed();
        colour.green = value->getGreen();
        colour.blue = value->getBlue();
        return true;
    }
    // This kind holds an index into the slide's colour scheme, so the result depends on the scheme
    // in use. The whole entry is copied, alpha included, and a missing scheme or entry answers
    // false.
    if (value->getKind() == 8)
    {
        const PptColorSchemeAtom* scheme = m_presentation.GetColorScheme(*m_slide);
        const CsColour* entry = scheme ? scheme->getSchemeColor(uint16_t(value->getSchemeIndex())) : nullptr;
        if (!entry)
            return false;
        colour = *entry;
        return true;
    }
    return false;
}

// Alpha only chooses between filled and not filled: 0 removes the fill, and any other value sets
// an rgb colour from the low eight bits of each channel, with the alpha itself dropped. So a half
// transparent red is stored as plain red.
bool PrezmoShapeController::SetShapeFillColor(const CsColour& colour)
{
    if (!PZEngine::Fillable::queryForCapability(m_shape))
        return false;
    return guarded(m_shape, "filling", [&] {
        Smart_ptr<Aggregate> aggregate(new Aggregate);
        EshColor value;
        if (colour.alpha != 0)
        {
            EshColor::rgb(static_cast<unsigned char>(colour.red & 0xFF), static_cast<unsigned char>(colour.green & 0xFF),
                          static_cast<unsigned char>(colour.blue & 0xFF), value);
            // A create function may answer a null command, which is left out of the aggregate.
            if (CommandPtr on = PZEngine::createSetFillOnCommand(m_shape, ObjectOrNothing<bool>(true)))
                aggregate->add(on);
            if (CommandPtr set = PZEngine::createSetPrimaryFillColorCommand(m_shape, ObjectOrNothing<EshColor>(value)))
                aggregate->add(set);
        }
        else
        {
            EshColor::none(value);
            if (CommandPtr set = PZEngine::createSetPrimaryFillColorCommand(m_shape, ObjectOrNothing<EshColor>(value)))
                aggregate->add(set);
            if (CommandPtr off = PZEngine::createSetFillOnCommand(m_shape, ObjectOrNothing<bool>(false)))
                aggregate->add(off);
        }
        record(CommandPtr(aggregate.get()));
    });
}

int PrezmoShapeController::GetShapeZOrder() const
{
    return m_controller.GetSelectedShapeIndex();
}

bool PrezmoShapeController::SetShapeZOrder(int index)
{
    const int current = m_controller.GetSelectedShapeIndex();
    const int count = int(m_slide->NumChildren());
    // Refuses a move to the same place and indices outside 0 to count - 1. With three children, 0
    // to 2 are valid, and a current index of -1 is refused too.
    if (index == current || current < 0 || current >= count || index < 0 || index >= count)
        return false;
    return guarded(m_shape, "restacking", [&] {
        m_controller.setMergeAllowed(false);
        const int slide = m_controller.GetSelectedSlideIndex();
        // The two states name the shape's index before and after the move, so the selection can
        // follow the shape in both directions. This is why record, which takes both states from
        // the present selection, is not used here.
        const ViewedUiState before(m_controller, slide, current);
        const ViewedUiState after(m_controller, slide, index);
        m_controller.doCommand(PZEngine::createReorderChildCommand(*m_slide, uint32_t(current), uint32_t(index)),
                               before, after);
    });
}

} // namespace PZ_App
} // namespace ORX
