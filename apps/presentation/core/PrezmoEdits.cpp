// The document controller's edits: slides inserted, deleted and reordered,
// shapes removed, pictures and picker shapes added, and undo and redo. Each
// edit is one engine command (several gathered into an aggregate) run
// through the model's undo manager between the selection before and after
// it, so that undo and redo bring back what the screen showed.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <set>

#include "apps/presentation/core/CommonShapeInfo.h"
#include "apps/presentation/core/PrezmoDocument.h"
#include "apps/presentation/core/PrezmoDocumentController.h"
#include "apps/presentation/core/PrezmoViewerRes.h"
#include "apps/presentation/core/ViewedUiState.h"
#include "engines/presentation/commands/PropertySetCommand.h"
#include "engines/presentation/commands/SetStyledTextCommand.h"
#include "engines/presentation/commands/StructureCommands.h"
#include "engines/presentation/model/PZ_MasterSlide.h"
#include "engines/presentation/model/PZ_PptImageInternal.h"
#include "engines/presentation/model/PZ_Slide.h"
#include "engines/presentation/model/PZ_UtilsBuf.h"
#include "engines/presentation/model/Prezmo_DOM.h"
#include "engines/presentation/model/UiCommandDecorator.h"
#include "engines/presentation/objects/PZ_ObjectFactory.h"
#include "engines/presentation/text/ZV_PPT_RichText.h"
#include "formats/officeart/EshBlip.h"
#include "formats/officeart/EshColor.h"
#include "formats/powerpoint/PptCharRun.h"
#include "formats/powerpoint/PptParaProperty.h"
#include "formats/powerpoint/PptSlideAtoms.h"
#include "foundation/geometry/CsColour.h"
#include "platform/ui/PfImage.h"
#include "platform/ui/PfImagePng.h"

namespace ORX {
namespace PZ_App {

namespace {

// ReorderSlides and addCommonShape gather their commands in the first kind, addImage in the
// second; each hands the whole gathering to doCommand, so that one undo takes back all of it.
typedef AggregateCommand<PZEngine::CommandVisitor> Aggregate;
typedef SerialAggregateCommand<PZEngine::CommandVisitor> SerialAggregate;

// Copies the UTF-16 units one by one without decoding them: a character outside the basic plane
// passes through as its two surrogates.
CsString engineText(const std::u16string& text)
{
    CsString out;
    for (char16_t unit : text)
        out.append(static_cast<unsigned short>(unit));
    return out;
}

// A localized text of the viewer as a rich text with its default runs.
std::unique_ptr<PZEngine::ZV_PPT_RichText> placeholderText(const char16_t* key)
{
    std::unique_ptr<PZEngine::ZV_PPT_RichText> text(new PZEngine::ZV_PPT_RichText);
    // The text goes in before the default runs are created, so that the runs are made for a text
    // that is already there.
    text->Insert(engineText(PrezmoLocalizedString(key)));
    text->CreateDefaultParaAndCharRuns();
    return text;
}

// The integer bounds of a rectangle in slide units: the origin truncated,
// the far edges truncated from origin plus size (in float); no rotation or
// flips. A negative size counts as none.
CsOrientedBounds<int32_t, double> boundsOf(const PzRect& rect)
{
    // NaN and infinities become 0 and the rest is held within 1e9 either way. Converting a float
    // outside the range of int32_t is undefined, and with this limit even the sum of origin and
    // size, at most 2e9, still fits.
    const auto clamp = [](float v) {
        if (!std::isfinite(v))
            return 0.0f;
        return std::max(-1.0e9f, std::min(1.0e9f, v));
    };
    const float x = clamp(rect.x), y = clamp(rect.y);
    const float w = std::max(0.0f, clamp(rect.width)), h = std::max(0.0f, clamp(rect.height));
    CsOrientedBounds<int32_t, double> bounds;
    // The far edges count from the truncated origin, not from the exact one. With x 10.7 and width
    // 5.6 the left edge is 10 and the right one int(10 + 5.6) = 15, where the exact sum 16.3 would
    // have given 16.
    const int32_t left = int32_t(x), top = int32_t(y);
    bounds.m_rect = CsRect<int32_t>(left, top, int32_t(float(left) + w), int32_t(float(top) + h));
    return bounds;
}

// The characters of a new shape's text: not bold, not italic, 24 points.
PptCharRun newShapeCharacters()
{
    PptCharRun run;
    run.m_properties.setBold(false);
    run.m_properties.setItalic(false);
    run.m_properties.m_size = 24;
    // The size is assigned as a plain field, so the bit that marks it as defined is added by hand.
    // The cast brings the int that | yields back to the 16 bits of the mask.
    run.m_properties.m_attributeMask =
        static_cast<uint16_t>(run.m_properties.m_attributeMask | PptCharProperty::SizeDefined);
    return run;
}

} // namespace

bool PrezmoDocumentController::CanUndo() const
{
    PZEngine::Prezmo_DOM* model = dom();
    return model && model->GetUndoManager().canUndo();
}

bool PrezmoDocumentController::CanRedo() const
{
    PZEngine::Prezmo_DOM* model = dom();
    return model && model->GetUndoManager().canRedo();
}

bool PrezmoDocumentController::Undo()
{
    // This check also guarantees the model for the next call, since CanUndo answers false when
    // dom() is null.
    if (!CanUndo())
        return false;
    dom()->GetUndoManager().undo();
    // The step just taken back now waits for redo, so the document counts as changed. Nothing here
    // clears the flag, not even when the last remaining step is undone.
    if (CanRedo())
        SetDirty(true);
    return true;
}

bool PrezmoDocumentController::Redo()
{
    if (!CanRedo())
        return false;
    // Mirror of Undo: the guard above vouches for the model, and the step just repeated, which can
    // be undone again, marks the document dirty.
    dom()->GetUndoManager().redo();
    if (CanUndo())
        SetDirty(true);
    return true;
}

void PrezmoDocumentController::setMergeAllowed(bool allowed)
{
    if (PZEngine::Prezmo_DOM* model = dom())
        model->GetUndoManager().setMergeAllowed(allowed);
}

// The edits below describe the selection before and after themselves and come here to be run and
// recorded. Without a model or a command nothing happens, and the dirty flag stays as it is.
void PrezmoDocumentController::doCommand(const CommandPtr& command, const ViewedUiState& before,
                                         const ViewedUiState& after, bool markDirty)
{
    PZEngine::Prezmo_DOM* model = dom();
    if (!model || !command)
        return;
    // The step stays on the undo list after the caller's local states are gone, so it gets its own
    // copies on the heap, held by counted pointers.
    Smart_ptr<PZEngine::UiState> stateBefore(new ViewedUiState(before));
    Smart_ptr<PZEngine::UiState> stateAfter(new ViewedUiState(after));
    CommandPtr decorated(new PZEngine::UiCommandDecorator(command, stateBefore, stateAfter));
    model->GetUndoManager().doCommand(*decorated);
    // Reached only when the command went through: an exception from the engine leaves before it,
    // and the dirty flag keeps its value.
    if (markDirty)
        SetDirty(true);
}

namespace {

// The id of the main master that the master MASTERID is or stands on, when
// the presentation has it; else FALLBACK.
int32_t mainMasterOf(PZEngine::PZ_Presentation& presentation, int32_t masterId, int32_t fallback)
{
    // An id of 0 means no master and is not looked up; it ends in the fallback like an id the
    // presentation does not know.
    const Smart_ptr<PZEngine::PZ_MasterSlide> master =
        masterId ? presentation.FindMasterSlide(uint32_t(masterId)) : Smart_ptr<PZEngine::PZ_MasterSlide>();
    if (!master)
        return fallback;
    const PptSlideAtom* atom = master->GetPptSlideAtom();
    // Climbs one level at most. If master 7 names 3 as its own master, the result is 3 when the
    // presentation has it, else 7; a master that names 0 or itself is its own answer.
    if (atom && atom->m_masterId && atom->m_masterId != masterId &&
        presentation.FindMasterSlide(uint32_t(atom->m_masterId)))
        return atom->m_masterId;
    return masterId;
}

} // namespace

// Settles layout, master and position from the slide to follow, builds the slide completely
// outside the presentation, and only then records its insertion. The placeholder texts thus belong
// to the insertion step and need no undo steps of their own.
bool PrezmoDocumentController::InsertSlide()
{
    PZEngine::Prezmo_DOM* model = dom();
    if (!model)
        return false;
    PZEngine::PZ_Presentation& presentation = model->GetPresentation();
    // The new slide has to stand on a master, and the first one is the fallback when the reference
    // slide names none that can be found.
    if (presentation.MasterSlideCount() == 0)
        return false;
    int32_t master = int32_t(presentation.MasterSlide(0)->GetSlideId());
    const int count = int(presentation.SlideCount());

    // The layout of the selected slide (else the first) when it is one new
    // slides are made of; the new slide goes after the selected one.
    int32_t layout = PptSlideLayout_titleBody;
    int index = 0;
    Smart_ptr<PZEngine::PZ_Slide> reference;
    // With slide 2 of five selected the new one goes to index 3. With nothing selected it goes to
    // 0, though slide 0, if there is one, still lends its layout and master.
    if (m_selectedSlideIndex >= 0 && m_selectedSlideIndex < count)
    {
        reference = presentation.Slide(uint32_t(m_selectedSlideIndex));
        index = m_selectedSlideIndex + 1;
    }
    else if (count > 0)
        reference = presentation.Slide(0);
    if (reference)
    {
        const PptSlideAtom* atom = reference->GetPptSlideAtom();
        // Without an atom, -1 matches none of the layouts below, and the title and body layout
        // chosen above stays.
        const int32_t geometry = atom ? atom->m_geometry : -1;
        if (geometry == PptSlideLayout_titleSlide || geometry == PptSlideLayout_titleBody ||
            geometry == PptSlideLayout_titleOnly || geometry == PptSlideLayout_twoColumns ||
            geometry == PptSlideLayout_blank)
            layout = geometry;
        // The new slide takes the design of the one it follows: its master,
        // or the main master a title master stands on. The first master is
        // not always the slides' (a .pptx's slides stand on masters made of
        // its layouts, after the blank presentation's own 4:3 master).
        master = mainMasterOf(presentation, atom ? atom->m_masterId : 0, master);
    }

    Smart_ptr<PZEngine::PZ_Slide> slide =
        PZEngine::PZ_Slide::createSlide(presentation, static_cast<PptSlideLayoutType>(layout), master);
    std::unique_ptr<PZEngine::ZV_PPT_RichText> title = placeholderText(u"Default Title");
    std::unique_ptr<PZEngine::ZV_PPT_RichText> body = placeholderText(u"Default Body");
    // Only the placeholders that the layout has are filled; the blank layout falls to the default
    // and gets no text.
    switch (layout)
    {
    case PptSlideLayout_titleSlide:
    case PptSlideLayout_titleBody:
        slide->SetOutlineTitle(*title, presentation);
        slide->SetOutlineBody(0, *body, presentation);
        break;
    case PptSlideLayout_titleOnly:
        slide->SetOutlineTitle(*title, presentation);
        break;
    case PptSlideLayout_twoColumns:
        slide->SetOutlineTitle(*title, presentation);
        slide->SetOutlineBody(0, *body, presentation);
        slide->SetOutlineBody(1, *body, presentation);
        break;
    default:
        break;
    }

    // Both states are made before the command runs, so the second one names an index at which the
    // new slide does not stand yet.
    const ViewedUiState before(*this, m_selectedSlideIndex);
    const ViewedUiState after(*this, index);
    doCommand(PZEngine::createInsertSlideCommand(slide, presentation, uint32_t(index)), before, after);
    return true;
}

bool PrezmoDocumentController::DeleteSlide(int slideId)
{
    PZEngine::Prezmo_DOM* model = dom();
    if (!model || GetSlideIndexBySlideId(slideId) < 0)
        return false;
    // The selection stays at its index, unless that would be past the last
    // slide left: then the slide before it.
    const int count = GetSlidesCount();
    int selection = m_selectedSlideIndex;
    // Of five slides with index 4 selected, the selection becomes 3; index 1 would stay 1. When
    // the only slide goes, 1 - 2 gives -1, which is no selection.
    if (m_selectedSlideIndex >= count - 1)
        selection = count - 2;
    const ViewedUiState before(*this, m_selectedSlideIndex);
    const ViewedUiState after(*this, selection);
    doCommand(PZEngine::createRemoveSlideCommandByRefId(model->GetPresentation(), uint32_t(slideId)), before,
              after);
    // Assigned after the command, so that a failure thrown by the engine leaves the old index in
    // place.
    m_selectedSlideIndex = selection;
    return true;
}

bool PrezmoDocumentController::ReorderSlides(const std::vector<int>& slideIds, int targetSlideId)
{
    PZEngine::Prezmo_DOM* model = dom();
    if (!model || slideIds.empty())
        return false;
    PZEngine::PZ_Presentation& presentation = model->GetPresentation();
    // -1 stands for the place behind the last slide. An unknown target id also yields a negative
    // index and is refused below.
    const int target = targetSlideId == -1 ? GetSlidesCount() : GetSlideIndexBySlideId(targetSlideId);
    if (target < 0)
        return false;

    // All removals first (the last id first), then the insertions at one
    // index, which puts the slides back in the order of the list. An id
    // named twice moves once.
    Smart_ptr<Aggregate> aggregate(new Aggregate);
    std::vector<Smart_ptr<PZEngine::PZ_Slide>> moved;
    std::set<int> seen;
    int before = 0;
    // Walks the list backwards; the test comes before the decrement takes effect in the body,
    // which suits an unsigned counter. Of an id named twice the later mention therefore counts: A,
    // B, A ends as B, A.
    for (size_t i = slideIds.size(); i-- > 0;)
    {
        const int id = slideIds[i];
        // The commands are only gathered here, not run, so each index still refers to the order
        // before the move.
        const int index = GetSlideIndexBySlideId(id);
        if (index < 0 || !seen.insert(id).second)
            continue;
        moved.push_back(presentation.Slide(uint32_t(index)));
        aggregate->add(PZEngine::createRemoveSlideCommandByRefId(presentation, uint32_t(id)));
        // Each moved slide in front of the target shifts it down by one when removed. A target
        // that is itself moved is not counted, as its index is not below its own.
        if (index < target)
            ++before;
    }
    if (moved.empty())
        return false;
    // Take slides 10, 20, 30, 40, 50, with 20 and 40 moving in front of 50. The target is 4 and
    // two slides leave before it, so the insertion index is 2. The removals leave 10, 30, 50;
    // inserting 40 and then 20 at 2 gives 10, 30, 20, 40, 50.
    const int insertion = std::max(0, target - before);
    for (const Smart_ptr<PZEngine::PZ_Slide>& slide : moved)
        aggregate->add(PZEngine::createInsertSlideCommand(slide, presentation, uint32_t(insertion)));

    const ViewedUiState stateBefore(*this, m_selectedSlideIndex);
    // The slide inserted last stands at the insertion index, so the first slide of the list is the
    // one selected afterwards.
    const ViewedUiState stateAfter(*this, insertion);
    doCommand(CommandPtr(aggregate.get()), stateBefore, stateAfter);
    return true;
}

bool PrezmoDocumentController::RemoveShape(int slideIndex, int shapeIndex)
{
    PZEngine::Prezmo_DOM* model = dom();
    if (!model || slideIndex < 0 || slideIndex >= GetSlidesCount())
        return false;
    Smart_ptr<PZEngine::PZ_Slide> slide = model->GetPresentation().Slide(uint32_t(slideIndex));
    if (shapeIndex < 0 || uint32_t(shapeIndex) >= slide->NumChildren())
        return false;
    // The state before keeps the current selection, so undo can return to it; the state after has
    // the slide with no shape selected.
    const ViewedUiState before(*this);
    const ViewedUiState after(*this, slideIndex, -1);
    doCommand(PZEngine::createRemoveChildCommand(*slide, uint32_t(shapeIndex)), before, after);
    setMergeAllowed(false);
    // The removed shape may be the selected one, so the selection is dropped; the second argument
    // asks for a notification even if nothing was selected.
    SelectObjectByShapeInd(-1, true);
    return true;
}

// Records two commands as one step: the picture enters the presentation's image list under a new
// id, then a shape that refers to this id joins the slide. The picture comes first so that the id
// is known when the shape arrives.
bool PrezmoDocumentController::addImage(const std::shared_ptr<const pf::Image>& image, const PzRect& rect)
{
    PZEngine::Prezmo_DOM* model = dom();
    PZEngine::PZ_Slide* slide = selectedSlide();
    if (!model || !slide || !image)
        return false;
    // The image is stored in encoded form. An image that cannot be encoded ends here, before an id
    // is taken or a command is made.
    const std::vector<uint8_t> png = pf::UIImagePNGRepresentation(image);
    if (png.empty())
        return false;
    PZEngine::PZ_Presentation& presentation = model->GetPresentation();
    Smart_ptr<SerialAggregate> aggregate(new SerialAggregate);
    // Switched off before the step and again after it, so that it neither merges into the step
    // before nor takes in the one that follows.
    setMergeAllowed(false);

    const uint32_t pictureId = presentation.GetImageList().GetNextID();
    PZ_Utils::Buf bytes;
    bytes.Copy(png.data(), uint32_t(png.size()));
    Smart_ptr<PZEngine::PZ_ImageBase> picture(new PZEngine::PZ_PptImageInternal(bytes, EshBlipType_png));
    aggregate->add(PZEngine::createSetImageCommand(presentation, picture, pictureId));

    const uint32_t shapeId = reserveShapeId();
    // The number of children is the index behind the last one; the same index serves the insertion
    // and the selection afterwards.
    const uint32_t index = slide->NumChildren();
    aggregate->add(PZEngine::createInsertChildCommand(
        PZEngine::PZ_ObjectFactory::createImage(boundsOf(rect), pictureId, shapeId), *slide, index));

    const ViewedUiState before(*this);
    const ViewedUiState after(*this, m_selectedSlideIndex, int(index));
    doCommand(CommandPtr(aggregate.get()), before, after);
    setMergeAllowed(false);
    return true;
}

PzSize PrezmoDocumentController::getBoxSizeForImage(const pf::Image& image) const
{
    const PzSize slide = GetSlideSize();
    const pf::Size points = image.size();
    PzSize box;
    // Written as a negation so that NaN is refused along with zero and negative sizes; the answer
    // is then an empty box.
    if (!(points.w > 0 && points.h > 0))
        return box;
    box.width = 0.4f * slide.width;
    box.height = float(points.h) / (float(points.w) / box.width);
    const float most = 0.4f * slide.height;
    // On a slide of 5760 by 4320 a picture of 300 by 400 starts with width 2304 and height 3072.
    // The height limit is 1728, so the width shrinks to 2304 * 1728 / 3072 = 1296 and the
    // proportions hold.
    if (most < box.height)
    {
        box.width *= most / box.height;
        box.height = most;
    }
    return box;
}

bool PrezmoDocumentController::addImageInPoint(const std::shared_ptr<const pf::Image>& image, const PzPoint& point)
{
    if (!image || !selectedSlide())
        return false;
    const PzPoint centre = MapScreenToSlide(point);
    const PzSize box = getBoxSizeForImage(*image);
    if (!(box.width > 0 && box.height > 0))
        return false;
    const PzRect rect{centre.x - box.width / 2, centre.y - box.height / 2, box.width, box.height};

    // A picture larger than its box is stored at the box's size.
    std::shared_ptr<const pf::Image> stored = image;
    const pf::Size points = image->size();
    if (box.width < points.w || box.height < points.h)
    {
        const pf::Size size{std::round(double(box.width)), std::round(double(box.height))};
        // A side that rounds to 0 gives no drawable context. In that case, or when no context or
        // drawn image comes about, the picture is stored as it was passed in.
        if (size.w >= 1 && size.h >= 1 && pf::ImageContext::begin(size, false, 1))
        {
            image->drawInRect(pg::Rect{0, 0, size.w, size.h});
            if (std::shared_ptr<const pf::Image> drawn = pf::ImageContext::imageFromCurrentContext())
                stored = drawn;
            pf::ImageContext::end();
        }
    }
    return addImage(stored, rect);
}

PzRect PrezmoDocumentController::calcShapeAspectRect(int shapeType, const PzRect& rect) const
{
    // Width over height of the picker's drawings of the shapes that are
    // fitted to the rectangle's width.
    static const struct
    {
        int type;
        float ratio;
    } kWide[] = {{1, 1.36f},       {2, 1.3076923f},  {5, 1.1564626f},  {7, 1.328125f},   {9, 1.1643835f},
                 {19, 1.2518518f}, {56, 1.0496894f}, {61, 1.5315316f}, {63, 1.3739837f}, {66, 2.1666667f},
                 {69, 2.1125f},    {74, 1.0179641f}, {76, 1.0903226f}, {94, 1.5858586f}};
    // The margin is given in slide units but the rectangle in screen points, so it is converted
    // first. As the result is centred, half of it falls on each side.
    const PzSize margin = MapSlideSizeToScreen(PzSize{596, 596});
    PzSize size;
    bool fitted = false;
    for (const auto& wide : kWide)
        if (wide.type == shapeType)
        {
            // The height follows from the width: with a margin of 100 points, type 1 in a
            // rectangle 236 wide becomes 136 wide and 136 / 1.36 = 100 high.
            size.width = rect.width - margin.width;
            size.height = size.width / wide.ratio;
            fitted = true;
        }
    if (!fitted)
    {
        // The remaining types follow the height. With a margin of 100, a rectangle 270 high gives
        // 170, and type 8 becomes about 127 wide. The text box takes the whole rectangle without a
        // margin; a type not named here becomes a square.
        size.height = rect.height - margin.height;
        if (shapeType == 8)
            size.width = size.height * 0.7470588f;
        else if (shapeType == 12)
            size.width = size.height * 0.9941176f;
        else if (shapeType == CommonShapeInfo::kTextBoxType)
        {
            size.width = rect.width;
            size.height = rect.height;
        }
        else
            size.width = size.height;
    }
    const PzPoint origin{rect.x + rect.width / 2 - size.width / 2, rect.y + rect.height / 2 - size.height / 2};
    const PzPoint slideOrigin = MapScreenToSlide(origin);
    const PzSize slideSize = MapScreenSizeToSlide(size);
    return PzRect{slideOrigin.x, slideOrigin.y, slideSize.width, slideSize.height};
}

bool PrezmoDocumentController::addCommonShape(const CommonShapeInfo& info, const PzRect& rect, const CsColour* colour)
{
    PZEngine::Prezmo_DOM* model = dom();
    PZEngine::PZ_Slide* slide = selectedSlide();
    if (!model || !slide || info.shapeType < 0 || info.shapeType > 0xFFFF)
        return false;
    PZEngine::PZ_Presentation& presentation = model->GetPresentation();
    const PzRect inSlide = calcShapeAspectRect(info.shapeType, rect);
    const uint32_t shapeId = reserveShapeId();
    // The object is made before anything is recorded, so a type for which the factory returns
    // nothing leaves the undo list alone.
    std::unique_ptr<PZEngine::PZ_Object> made(PZEngine::PZ_ObjectFactory::createShape(
        static_cast<EshShapeTypeEnums>(info.shapeType), boundsOf(inSlide), shapeId));
    if (!made)
        return false;
    setMergeAllowed(false);

    // The reference is taken before release() empties the owning pointer; the fill and text
    // commands below are built through it, while the insert command has taken over the object.
    PZEngine::PZ_Object& object = *made;
    Smart_ptr<Aggregate> aggregate(new Aggregate);
    const uint32_t index = slide->NumChildren();
    aggregate->add(PZEngine::createInsertChildCommand(made.release(), *slide, index));

    if (colour && !info.textShape)
    {
        EshColor fill;
        bool on = true;
        // Alpha 0 both sets the colour to none and switches the fill off. With another alpha only
        // the low byte of each channel is used, and the alpha itself is not passed on.
        if (colour->alpha == 0)
        {
            EshColor::none(fill);
            on = false;
        }
        else
            EshColor::rgb(static_cast<unsigned char>(colour->red & 0xFF), static_cast<unsigned char>(colour->green & 0xFF),
                          static_cast<unsigned char>(colour->blue & 0xFF), fill);
        // Both fill commands can come back empty, and then they are left out of the aggregate.
        if (CommandPtr set = PZEngine::createSetPrimaryFillColorCommand(object, ObjectOrNothing<EshColor>(fill)))
            aggregate->add(set);
        if (CommandPtr fillOn = PZEngine::createSetFillOnCommand(object, ObjectOrNothing<bool>(on)))
            aggregate->add(fillOn);
    }

    if (PZEngine::StyledTextable* textable = PZEngine::StyledTextable::queryForCapability(object))
    {
        std::unique_ptr<PZEngine::ZV_PPT_RichText> text(
            PZEngine::ZV_PPT_RichText::GetRichText(presentation, *slide, object));
        const PptCharRun characters = newShapeCharacters();
        if (!info.textShape)
        {
            if (CommandPtr anchor =
                    PZEngine::createTextAnchorCommand(object, ObjectOrNothing<EshTextAnchorEnums>(EshTextAnchorEnums(1))))
                aggregate->add(anchor);
            text->CreateDefaultParaAndCharRuns();
            PptParaRun centred;
            // The mask names the properties that the run defines, so the alignment is flagged
            // there as well as set.
            centred.m_properties.m_mask |= PptParaProperty::AlignmentDefined;
            centred.m_properties.m_alignment = 1;
            text->MergeParaProps(0, 1, centred);
            text->MergeCharProps(0, 1, characters);
        }
        else
        {
            if (CommandPtr anchor =
                    PZEngine::createTextAnchorCommand(object, ObjectOrNothing<EshTextAnchorEnums>(EshTextAnchorEnums(0))))
                aggregate->add(anchor);
            text->CreateDefaultParaAndCharRuns();
            // A text box starts with a visible localized word, where other shapes get only their
            // formatting. The character properties are merged over the length of that word.
            const CsString typed = engineText(PrezmoLocalizedString(u"Text"));
            text->InsertString(0, typed, nullptr);
            text->MergeCharProps(0, typed.m_ulCount, characters);
        }
        text->ApplyRichText(object);
        aggregate->add(PZEngine::createSetTextCommand(*textable, *slide, presentation, *text));
    }

    // Taken while the object is not yet on the slide, so undo returns to the earlier selection and
    // redo to the new shape at its index.
    const ViewedUiState before(*this);
    const ViewedUiState after(*this, m_selectedSlideIndex, int(index));
    doCommand(CommandPtr(aggregate.get()), before, after);
    setMergeAllowed(false);
    return true;
}

} // namespace PZ_App
} // namespace ORX
