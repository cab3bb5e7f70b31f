/*
 * Flattens a presentation into a PptOpenListing of plain values. Both PptOpenFile overloads load a
 * model, one with the .ppt reader and one through a filter, and hand it to PptListPresentation.
 * That function sends masters, slides and notes through listPage to listObject, which writes one
 * line per object, filled by textOf and shapeOf, and calls itself for the members of groups and
 * tables. Fonts, pictures, sounds and links follow. Results are appended, so a listing used twice
 * holds both runs, and the text in it is copied, so it may outlive the model.
 */
#include "engines/presentation/ppt/PptOpen.h"

#include <cstdio>
#include <memory>

#include "engines/presentation/model/PZ_MasterSlide.h"
#include "engines/presentation/model/PZ_Notes.h"
#include "engines/presentation/model/PZ_Presentation.h"
#include "engines/presentation/model/PZ_Slide.h"
#include "engines/presentation/model/iPZMFilter.h"
#include "engines/presentation/objects/AutoShape.h"
#include "engines/presentation/objects/Cell.h"
#include "engines/presentation/objects/Comment.h"
#include "engines/presentation/objects/ContainingObject.h"
#include "engines/presentation/objects/FileProxy.h"
#include "engines/presentation/objects/GenericObject.h"
#include "engines/presentation/objects/GeometryCapabilities.h"
#include "engines/presentation/objects/VoiceNote.h"
#include "engines/presentation/ppt/PZ_PptFileReader.h"
#include "engines/presentation/ppt/PptNoProgress.h"
#include "engines/presentation/ppt/PptRender.h"
#include "engines/presentation/model/Prezmo_DOM.h"
#include "formats/powerpoint/PptPersistDir.h"
#include "formats/powerpoint/PptSlideAtoms.h"
#include "formats/powerpoint/PptTextAtoms.h"
#include "formats/officeart/EshGroup.h"
#include "formats/officeart/EshRectAtom.h"
#include "formats/officeart/EshColor.h"
#include "formats/officeart/EshShape.h"
#include "foundation/geometry/CsOrientedBounds.h"
#include "foundation/engine/ProgressDivisor.h"

namespace ORX {
namespace PptFilter {

using namespace PZEngine;

namespace {

// The first cast that succeeds decides, so a class must be tested before a class it derives from.
// An object that matches none is reported as GenericObject.
std::string kindOf(const PZ_Object& o)
{
    if (dynamic_cast<const Table*>(&o))
        return "Table";
    if (dynamic_cast<const Group*>(&o))
        return "Group";
    if (dynamic_cast<const Cell*>(&o))
        return "Cell";
    if (dynamic_cast<const VoiceNote*>(&o))
        return "VoiceNote";
    if (dynamic_cast<const Textbox*>(&o))
        return "Textbox";
    if (dynamic_cast<const Picture*>(&o))
        return "Picture";
    if (dynamic_cast<const OpenAutoShape*>(&o))
        return "OpenAutoShape";
    if (dynamic_cast<const ClosedAutoShape*>(&o))
        return "ClosedAutoShape";
    if (dynamic_cast<const Comment*>(&o))
        return "Comment";
    if (dynamic_cast<const FileProxy*>(&o))
        return "FileProxy";
    return "GenericObject";
}

// The text records of the object's client records, and its placeholder.
void textOf(const PZ_Object& o, std::u16string& text, int32_t& placeholder, int32_t& slot)
{
    const EshObject* record = o.getEshObject();
    // Wide text is appended as 16-bit units, m_ulCount of them. Text from several records runs
    // together in the order of the walk.
    if (const PptTextCharsAtom* chars = dynamic_cast<const PptTextCharsAtom*>(record))
        text.append(reinterpret_cast<const char16_t*>(chars->m_text.m_pBuffer), chars->m_text.m_ulCount);
    else if (const PptTextBytesAtom* bytes = dynamic_cast<const PptTextBytesAtom*>(record))
    {
        // One byte becomes one unit. The step through unsigned char keeps the high half zero: byte
        // E9 gives 00E9, where a signed char would give FFE9. A null text pointer ends the loop at
        // once.
        for (uint32_t i = 0; i < bytes->getTextSize() && bytes->getText(); ++i)
            text += static_cast<char16_t>(static_cast<unsigned char>(bytes->getText()[i]));
    }
    else if (const PptOEPlaceholderAtom* ph = dynamic_cast<const PptOEPlaceholderAtom*>(record))
    {
        // A later placeholder record in the walk overwrites an earlier one.
        placeholder = ph->m_type;
        slot = ph->m_position;
    }
    // Decides whether to go down into the children. A Referencable object outside the classes
    // named here adds just its own record, and Referencable children are skipped, so their text
    // does not land on this object's line.
    if (dynamic_cast<const GenericObject*>(&o) || !dynamic_cast<const Referencable*>(&o) ||
        dynamic_cast<const AutoShape*>(&o) || dynamic_cast<const Cell*>(&o) || dynamic_cast<const VoiceNote*>(&o))
        for (uint32_t i = 0; i < o.NumChildren(); ++i)
            if (!dynamic_cast<const Referencable*>(o.GetChild(i)))
                textOf(*o.GetChild(i), text, placeholder, slot);
}

// The first client anchor among the object's child records.
const EshRectAtom* anchorOf(const PZ_Object& o)
{
    // Looks at direct children only. A child without a record is passed over too, since a
    // dynamic_cast of null gives null.
    for (uint32_t i = 0; i < o.NumChildren(); ++i)
        if (const EshRectAtom* anchor = dynamic_cast<const EshRectAtom*>(o.GetChild(i)->getEshObject()))
            return anchor;
    return nullptr;
}

// Type, anchor, orientation and adjust values of the object's shape record.
// A colour reference as the listing shows it: RGB as RRGGBB, a scheme
// colour as sN, anything else as -.
std::string colourText(const EshColor& colour)
{
    // Room for the longest scheme form, s and ten digits with the closing zero. Red 255, green 128
    // and blue 0 give FF8000; scheme index 4 gives s4.
    char text[16];
    if (colour.getKind() == EshColorType_rgb)
        std::snprintf(text, sizeof text, "%02X%02X%02X", colour.getRed(), colour.getGreen(), colour.getBlue());
    else if (colour.getKind() == EshColorType_schemeIndex)
        std::snprintf(text, sizeof text, "s%u", unsigned(colour.getSchemeIndex()));
    else
        return "-";
    return text;
}

// Fills the fill, picture and line fields. A property the record does not set is replaced by its
// default or by zero, so the listing does not show which of the two it was.
void appearanceOf(const EshShape& record, PptOpenListing::Object& line)
{
    const EshFill& fill = record.getFill();
    line.fillOn = record.hasFillOn();
    line.fillType = fill.getTheFillType();
    EshColor colour;
    if (fill.isColorSet())
        colour = fill.getColor();
    else
        EshFill::getDefaultColor(colour);
    line.fillColour = colourText(colour);
    const EshShapeImageData& image = record.getImageData();
    // The fill's own blip comes before the image's; 0 means that neither is set.
    line.fillBlip = fill.isBlipSet() ? fill.getBlip() : image.isBlipSet() ? image.getBlip() : 0;
    line.crop[0] = image.isCropLeftSet() ? image.getCropLeft() : 0;
    line.crop[1] = image.isCropTopSet() ? image.getCropTop() : 0;
    line.crop[2] = image.isCropRightSet() ? image.getCropRight() : 0;
    line.crop[3] = image.isCropBottomSet() ? image.getCropBottom() : 0;
    const EshStroke& stroke = record.getStroke();
    line.lineOn = record.hasStrokeOn();
    line.lineWeight = stroke.isWeightSet() ? stroke.getWeight() : EshStroke::getDefaultWeight();
    if (stroke.isColorSet())
        colour = stroke.getColor();
    else
        EshStroke::getDefaultColor(colour);
    line.lineColour = colourText(colour);
    line.lineDash = stroke.isPredefDashStyleSet() ? stroke.getPredefDashStyle()
                                                  : EshStroke::getDefaultPredefDashStyle();
    line.lineJoin = stroke.isJoinStyleSet() ? stroke.getJoinStyle() : EshStroke::getDefaultJoinStyle();
    line.startArrow = stroke.isStartArrowSet() ? stroke.getStartArrow() : EshStroke::getDefaultStartArrow();
    line.endArrow = stroke.isEndArrowSet() ? stroke.getEndArrow() : EshStroke::getDefaultEndArrow();
}

// Finds the record that describes the object, then its rectangle and orientation. Shapes and cells
// carry that record themselves, while a group or table keeps it in its first child. Other objects
// leave the line's shape fields at their defaults.
void shapeOf(const PZ_Object& o, PptOpenListing::Object& line)
{
    const EshContentProperties* content = nullptr;
    const PZ_Object* holder = &o;
    // A shape or a table's cell: its own shape record.
    const EshShape* record = nullptr;
    const bool shaped = dynamic_cast<const AutoShape*>(&o) || dynamic_cast<const Cell*>(&o);
    if (const AutoShape* shape = dynamic_cast<const AutoShape*>(&o))
        record = shape->getShape();
    else if (const Cell* cell = dynamic_cast<const Cell*>(&o))
        record = dynamic_cast<const EshShape*>(cell->getEshObject());
    if (shaped)
    {
        // Returns with hasShape still false when a shape or cell has no record.
        if (!record)
            return;
        content = &record->getContentProperties();
        line.shapeType = record->getShapeProperties().getShapeType();
        appearanceOf(*record, line);
        const EshShapeProperties& properties = record->getShapeProperties();
        for (uint16_t i = 0; i < 10; ++i)
            if (properties.isAdjSet(i))
            {
                // The vectors grow to the last value that is set. With values 0 and 2 set, the
                // sizes go from 1 to 3, and entry 1 stays 0 and is marked unset.
                line.adjust.resize(i + 1, 0);
                line.adjustSet.resize(i + 1, false);
                line.adjust[i] = properties.getAdj(i);
                line.adjustSet[i] = true;
            }
    }
    else if (dynamic_cast<const ContainingObject*>(&o) && o.NumChildren() > 0)
    {
        // Child 0 stands for the container itself, which is why listObject starts its members at
        // 1. The anchor is then looked for under this child and not under the container.
        holder = o.GetChild(0);
        const EshGroup* group = dynamic_cast<const EshGroup*>(holder->getEshObject());
        if (group)
            content = &group->getContentProperties();
        // Set even if child 0 holds no EshGroup; the line then has group true and hasShape false.
        line.group = true;
    }
    if (!content)
        return;
    line.hasShape = true;
    CsOrientedBounds<int32_t, double> bounds;
    // Supplies rectangle, rotation and flips together. A client anchor replaces just the
    // rectangle, so rotation and flips still come from the content properties.
    content->getBounds(bounds);
    CsRect<int32_t> rect = bounds.m_rect;
    if (const EshRectAtom* anchor = anchorOf(*holder))
        rect = anchor->getBounds();
    line.left = rect[0];
    line.top = rect[1];
    line.right = rect[2];
    line.bottom = rect[3];
    line.rotation = bounds.m_rotation;
    line.flipH = bounds.m_flipHorizontal;
    line.flipV = bounds.m_flipVertical;
}

// Writes the object's line before those of its members, so a parent comes ahead of its children. A
// group at depth 0 with two plain shapes gives three lines with depths 0, 1 and 1.
void listObject(const PZ_Object& o, uint32_t depth, PptOpenListing::Page& page)
{
    PptOpenListing::Object line;
    line.depth = depth;
    line.kind = kindOf(o);
    const Referencable* ref = dynamic_cast<const Referencable*>(&o);
    // Containers are listed with id 0 even when they are Referencable.
    line.id = ref && !dynamic_cast<const ContainingObject*>(&o) ? ref->GetID() : 0;
    // Set before the call because textOf writes it only on finding a placeholder record.
    line.placeholder = -1;
    textOf(o, line.text, line.placeholder, line.slot);
    shapeOf(o, line);
    page.objects.push_back(line);
    // Members of groups and tables come on their own lines.
    if (dynamic_cast<const ContainingObject*>(&o))
        for (uint32_t i = 1; i < o.NumChildren(); ++i)
            listObject(*o.GetChild(i), depth + 1, page);
}

void listPage(const PZ_SlideBase& slide, const std::string& kind, int32_t index, PptOpenListing& out)
{
    PptOpenListing::Page page;
    page.kind = kind;
    page.index = index;
    page.slideId = slide.GetSlideId();
    page.persistRef = slide.GetPersistRef();
    const PptSlideAtom* atom = dynamic_cast<const PptSlideAtom*>(slide.GetSlideAtom());
    // The cast also fails for a null atom, so a page without a slide record gets -1.
    page.layout = atom ? atom->m_geometry : -1;
    for (uint32_t i = 0; i < slide.NumChildren(); ++i)
        listObject(*slide.GetChild(i), 0, page);
    // The slide's own objects follow its children in the same list, also at depth 0.
    for (uint32_t i = 0; i < slide.NumSlideObjects(); ++i)
        listObject(*slide.GetSlideObject(i), 0, page);
    out.pages.push_back(page);
}

// Copies the string as 16-bit units. A null buffer is handled first, because the string
// constructor needs a valid pointer.
std::u16string unitsOf(const CsString& s)
{
    if (!s.m_pBuffer)
        return std::u16string();
    return std::u16string(reinterpret_cast<const char16_t*>(s.m_pBuffer), s.m_ulCount);
}

} // namespace

void PptOpenFile(FILE* file, PptOpenListing& out)
{
    // Declared before the presentation, so it is destroyed after it: pictures and sounds in the
    // model may use the reader for as long as they exist.
    Smart_ptr<PZ_PptFileReader> reader(new PZ_PptFileReader(file));
    std::unique_ptr<PZ_Presentation> presentation(new PZ_Presentation());
    // Declared after the presentation, so its destructor runs first, on an exception too. The
    // reader has then let go of the presentation before that is deleted.
    struct Unbind
    {
        PZ_PptFileReader& reader;
        ~Unbind() { reader.bindPresentation(nullptr); }
    } unbind{*reader};
    NoProgress progress;
    reader->Read(*presentation, progress);
    if (reader->wasRepaired())
        out.warnings.push_back(PptPersistDir::kRepairedNotice);

    // Must run while the file is open and the reader still bound, since listing the pictures and
    // sounds reads them from the file.
    PptListPresentation(*presentation, out);
    for (const PZ_PptFileReader::Dropped& d : reader->getDropped())
        out.dropped.push_back({d.type, d.offset});
}

void PptOpenFile(FILE* file, PZEngine::iPZMFilter& filter, MfGdiIDeviceDriver& driver, PptOpenListing& out)
{
    // Owns the loaded document, so it has to stay in scope until the listing is done. The list of
    // dropped records is left untouched on this path.
    PptRenderDocument loaded(file, driver, filter);
    out.warnings.insert(out.warnings.end(), loaded.warnings().begin(), loaded.warnings().end());
    PptListPresentation(loaded.document().GetPresentation(), out);
}

// The order of pages is fixed: masters, slides, the notes of the slides, then the notes master.
void PptListPresentation(PZ_Presentation& presentation, PptOpenListing& out)
{
    out.slideWidth = presentation.SlideWidth();
    out.slideHeight = presentation.SlideHeight();
    for (uint32_t i = 0; i < presentation.MasterSlideCount(); ++i)
        listPage(*presentation.MasterSlide(i), "master", static_cast<int32_t>(i), out);
    for (uint32_t i = 0; i < presentation.SlideCount(); ++i)
        listPage(*presentation.Slide(i), "slide", static_cast<int32_t>(i), out);
    // A separate pass, so notes come after the last slide. They carry their slide's index: if
    // slides 0 and 2 of three have notes, the entries are numbered 0 and 2.
    for (uint32_t i = 0; i < presentation.SlideCount(); ++i)
        if (const Smart_ptr<PZ_Notes>& notes = presentation.Slide(i)->GetNoteSlide())
            listPage(*notes, "notes", static_cast<int32_t>(i), out);
    if (Smart_ptr<PZ_Notes> master = presentation.GetMasterNoteSlide())
        listPage(*master, "notes", -1, out);

    for (uint32_t i = 0; i < presentation.FontTable().FontCount(); ++i)
        out.fonts.push_back(unitsOf(presentation.FontTable().GetFontName(i)));
    for (const auto& entry : presentation.GetImageList().getImages())
    {
        if (!entry.second)
            continue;
        // Fetches the picture for its type and size; the bytes are not kept in the listing. An
        // exception is not caught here, so one unreadable picture ends the listing, and what was
        // added before it stays in out. An image that comes back null is listed with type 0 and
        // size 0.
        Smart_ptr<PZ_Image> image = entry.second->getImage();
        out.pictures.push_back({entry.first, image ? static_cast<uint32_t>(image->getType()) : 0u,
                                image ? image->getSize() : 0u});
    }
    for (const auto& entry : presentation.GetSoundList().getSounds())
    {
        if (!entry.second)
            continue;
        Smart_ptr<PZ_Sound> bytes = entry.second->getSound();
        const std::vector<CsString>& strings = entry.second->getStrings();
        // The first string is the name. A sound without strings gets an empty one, and a null
        // sound gets size 0.
        out.sounds.push_back({entry.first, strings.empty() ? std::u16string() : unitsOf(strings[0]),
                              bytes ? bytes->getSize() : 0u});
    }
    for (const auto& link : presentation.UrlTable())
        out.links.push_back({link.first, unitsOf(link.second.m_first), unitsOf(link.second.m_second)});
}

} // namespace PptFilter
} // namespace ORX
