#include "engines/wordprocessing/filters/WordShapeWriter.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>

#include "engines/wordprocessing/filters/WordSubStories.h"
#include "engines/wordprocessing/filters/WordTextSeparators.h"
#include "engines/wordprocessing/model/SC_CharacterProperties.h"
#include "engines/wordprocessing/model/SC_FieldsCommandList.h"
#include "engines/wordprocessing/model/SC_ParagraphProperties.h"
#include "engines/wordprocessing/model/SC_PictureAccessor.h"
#include "engines/wordprocessing/model/SC_PictureAccessorW2003.h"
#include "engines/wordprocessing/model/SC_PictureData.h"
#include "engines/wordprocessing/model/SC_PictureProperties.h"
#include "engines/wordprocessing/model/SC_PropsRetrievers.h"
#include "engines/wordprocessing/model/SC_RunLists.h"
#include "engines/wordprocessing/model/SC_SectionProperties.h"
#include "engines/wordprocessing/model/SC_Runs.h"
#include "engines/wordprocessing/model/SC_Story.h"
#include "engines/wordprocessing/model/WrdPictureHelper.h"
#include "formats/officeart/EshBSE.h"
#include "formats/officeart/EshColor.h"
#include "formats/officeart/EshContainer.h"
#include "formats/officeart/EshContentBase.h"
#include "formats/officeart/EshDg.h"
#include "formats/officeart/EshDgg.h"
#include "formats/officeart/EshFill.h"
#include "formats/officeart/EshGroup.h"
#include "formats/officeart/EshIterator.h"
#include "formats/officeart/EshOpt.h"
#include "formats/officeart/EshPatriarch.h"
#include "formats/officeart/EshShapeImageData.h"
#include "formats/officeart/EshShapeProperties.h"
#include "formats/officeart/EshSp.h"
#include "formats/officeart/EshStroke.h"
#include "formats/officeart/EshTextBox.h"
#include "formats/officeart/render/EshDrawingShapes.h"
#include "formats/word/WrdCharacterProperties.h"
#include "formats/word/WrdEshClientRecords.h"
#include "formats/word/WrdEshRoot.h"
#include "formats/word/WrdEshShape.h"
#include "formats/word/WrdFieldDescriptor.h"
#include "formats/word/WrdFieldPositionTable.h"
#include "formats/word/WrdFileShapeAddress.h"
#include "formats/word/WrdOptimizedBinaryWriter.h"
#include "formats/word/WrdParagraphProperties.h"
#include "formats/word/WrdPicture.h"
#include "formats/word/WrdPictureProperties.h"
#include "formats/word/WrdStory.h"
#include "formats/word/WrdStoryTable.h"
#include "formats/word/WrdText.h"
#include "formats/word/WrdTextRun.h"
#include "formats/word/WrdWriter.h"
#include "foundation/base/CsException.h"

namespace ORX {
namespace SCEngine {

namespace {

const uint16_t kBlipStoreType = 0xF001;
const uint16_t kDrawingGroupType = 0xF000;
const uint16_t kDrawingType = 0xF002;
const uint16_t kShapeGroupType = 0xF003;
const int32_t kEmuPerTwip = 635;
// OfficeArt shape types: a picture frame and a text box.
const int kPictureFrame = 75;
const int kTextBoxShape = 202;
// Property ids Word reads beside the file shape address: the text's id
// (the text-box sub-story from 1, times 65536) and what a shape's place
// is measured from, which the address can only say of three of four.
const EshOpt::PID kTextId = 0x080;
const EshOpt::PID kHorizontalPlace = 0x38F;
const EshOpt::PID kHorizontalRelation = 0x390;
const EshOpt::PID kVerticalPlace = 0x391;
const EshOpt::PID kVerticalRelation = 0x392;
const EshOpt::PID kBlipFlags = 0x106;
// fBehindDocument: the shape stands behind the text (the address says so
// too).
const EshOpt::PID kBehindText = 0x3BF - 5;
// The shape ids of drawing n start at n * 1024.
const uint32_t kShapeIdsPerDrawing = 1024;

// The text-box shape a package describes itself (the .doc's own shapes
// come with their drawing on a save over the source).
const WordShapeAddress* OwnBox(const SC_OpaqueRun& run)
{
    if (run.DataTypeId() != eOpaqueDocShapeAnchor || !run.Data())
        return nullptr;
    const WordShapeAddress* shape = static_cast<const WordShapeAddress*>(run.Data());
    if (!shape->GetSchemaAddress() || !shape->GetOwnLook())
        return nullptr;
    return shape;
}

// A picture kept whole as read that floats on the page.
const SC_FloatingPicture* KeptFloating(const SC_OpaqueRun& run)
{
    const SC_FloatingPicture* floating = run.Data() ? run.Data()->SavedFloatingPicture() : nullptr;
    return floating && floating->key ? floating : nullptr;
}

EshColor Rgb(int32_t colour)
{
    EshColor out;
    EshColor::rgb(static_cast<unsigned char>((colour >> 16) & 0xFF), static_cast<unsigned char>((colour >> 8) & 0xFF),
                  static_cast<unsigned char>(colour & 0xFF), out);
    return out;
}

int32_t Emus(int64_t twips)
{
    const int64_t emus = twips * kEmuPerTwip;
    return static_cast<int32_t>(std::max<int64_t>(0, std::min<int64_t>(emus, 0x7FFFFFFF)));
}

int32_t Relation(int32_t relation)
{
    return relation >= 0 && relation <= 3 ? relation : 0;
}

// A shape's place property: 0 at its offset, 1 to 5 left (top), centred,
// right (bottom), inside, outside, as SC_ShapeAlign numbers them.
int32_t Alignment(int32_t align)
{
    return align >= kShapeByOffset && align <= kShapeAlignOutside ? align : kShapeByOffset;
}

// Puts an aligned side [from, to) (held from 0) where its alignment places
// it in an area of the extent given: the place a reader of the address
// alone shows it at.
void PlaceAligned(int32_t& from, int32_t& to, int64_t extent, int32_t align)
{
    const int64_t size = int64_t(to) - from;
    int64_t at = 0;
    if (align == kShapeAlignCenter)
        at = (extent - size) / 2;
    else if (align == kShapeAlignEnd)
        at = extent - size;
    if (align <= kShapeByOffset || align > kShapeAlignOutside || extent <= 0)
        return;
    at = std::max<int64_t>(std::min<int64_t>(at, 0x3FFFFFFF), -0x3FFFFFFF);
    from = static_cast<int32_t>(at);
    to = static_cast<int32_t>(std::min<int64_t>(at + size, 0x7FFFFFFF));
}

// A container record of the type expecting count objects written after it.
EshContainer* NewContainer(uint16_t type, uint32_t count, int16_t instance = 0)
{
    std::unique_ptr<EshContainer> container(new EshContainer(type));
    container->setInstance(instance);
    for (uint32_t i = 0; i < count; ++i)
        container->addChild(EshHeader(0, 0, 0, 0, 0));
    return container.release();
}

// The shape of one floating shape, with its Word client records.
// What a shape's place on the page is measured from and how it is aligned
// there, in the tertiary table where Word keeps them (LibreOffice reads
// them nowhere else), and whether it stands behind the text.
void PlaceOnPage(EshContentData& data, const WordShapeWriter::Shape& shape)
{
    EshOpt& place = data.getTertiary();
    place.setLongProperty(kHorizontalPlace, Alignment(shape.alignAcross));
    place.setLongProperty(kHorizontalRelation, Relation(shape.horizontal));
    place.setLongProperty(kVerticalPlace, Alignment(shape.alignDown));
    place.setLongProperty(kVerticalRelation, Relation(shape.vertical));
    if (shape.behindText)
        data.getPrimary().setBoolProperty(kBehindText, true);
}

WrdEshShape* NewShape(const WordShapeWriter::Shape& shape)
{
    std::unique_ptr<WrdEshShape> made(new WrdEshShape());
    EshContentData& data = made->getContentData();
    data.getSp().setShapeId(shape.shapeId);
    data.getSp().setFlag(EshSp::HaveShapeType, true);
    EshOpt& table = data.getPrimary();
    if (shape.picture)
    {
        made->getShapeProperties().setShapeType(static_cast<EshShapeTypeEnums>(kPictureFrame));
        table.setBlipFlagsProperty(kBlipFlags, EshBlipFlags::decode(2));
        made->getImageData().setBlip(shape.blip);
        // Crops are fractions of the picture in 16.16.
        const double* crop = shape.picture->crop;
        const auto fixed = [](double fraction) {
            return static_cast<int32_t>(std::max(-32768.0, std::min(32767.0, fraction)) * 65536.0);
        };
        if (crop[0] != 0)
            made->getImageData().setCropLeft(fixed(crop[0]));
        if (crop[1] != 0)
            made->getImageData().setCropTop(fixed(crop[1]));
        if (crop[2] != 0)
            made->getImageData().setCropRight(fixed(crop[2]));
        if (crop[3] != 0)
            made->getImageData().setCropBottom(fixed(crop[3]));
        if (shape.colours.adjusted())
            shape.colours.applyTo(made->getImageData());
        EshShapeProperties& own = made->getShapeProperties();
        own.setText(EshShapeProperties::NameId, shape.name.data(), static_cast<uint32_t>(shape.name.size()));
        own.setText(EshShapeProperties::DescriptionId, shape.description.data(),
                    static_cast<uint32_t>(shape.description.size()));
        if (shape.picture->line >= 0)
        {
            made->getStroke().setColor(Rgb(shape.picture->line));
            made->getStroke().setWeight(std::max(shape.picture->lineWidth, 0));
            made->getStroke().setOn(true);
        }
        else
            made->getStroke().setOn(false);
    }
    else
    {
        made->getShapeProperties().setShapeType(static_cast<EshShapeTypeEnums>(kTextBoxShape));
        const WordShapeAddress::OwnLook& look = *shape.box->GetOwnLook();
        table.setLongProperty(kTextId, static_cast<int32_t>((shape.story + 1) << 16));
        EshTextBox& text = made->getTextBox();
        text.setInsetLeft(Emus(look.insets[0]));
        text.setInsetTop(Emus(look.insets[1]));
        text.setInsetRight(Emus(look.insets[2]));
        text.setInsetBottom(Emus(look.insets[3]));
        text.setFitShapeToText(look.fitToText);
        // Its lines turned down (flow 1) or up (2), and its text in the
        // middle (anchor 1) or at the bottom (2) of the box.
        if (look.textTurn == 1 || look.textTurn == 3)
            text.setFlow(look.textTurn == 1 ? 1 : 2);
        if (look.textAnchor == 1 || look.textAnchor == 2)
            text.setAnchor(look.textAnchor);
        if (look.fill >= 0)
        {
            made->getFill().setColor(Rgb(look.fill));
            made->getFill().setOn(true);
        }
        else
            made->getFill().setOn(false);
        if (look.line >= 0)
        {
            made->getStroke().setColor(Rgb(look.line));
            if (look.lineWidth > 0)
                made->getStroke().setWeight(look.lineWidth);
            made->getStroke().setOn(true);
        }
        else
            made->getStroke().setOn(false);
        made->clientTextBox = new WrdEshClientTextBox();
        made->clientTextBox->highWord = static_cast<uint16_t>(shape.story + 1);
    }
    PlaceOnPage(data, shape);
    made->clientAnchor = new WrdEshClientAnchor();
    made->clientData = new WrdEshClientData();
    made->clientData->clientData = 1;
    return made.release();
}

// The pages' background: a rectangle flagged as the drawing's background,
// filled with the colour and drawn without a line.
WrdEshShape* NewBackgroundShape(uint32_t id, int32_t colour)
{
    std::unique_ptr<WrdEshShape> made(new WrdEshShape());
    EshContentData& data = made->getContentData();
    data.getSp().setShapeId(id);
    data.getSp().setFlag(EshSp::HaveShapeType, true);
    data.getSp().setFlag(EshSp::Background, true);
    made->getShapeProperties().setShapeType(static_cast<EshShapeTypeEnums>(1));
    made->getFill().setColor(Rgb(colour));
    made->getFill().setOn(true);
    made->getStroke().setOn(false);
    made->clientData = new WrdEshClientData();
    made->clientData->clientData = 1;
    return made.release();
}

// The shapes a drawn shape's walk stands on: a shape, or a group's
// container holding the group's own shape and then its members.
uint32_t DrawnShapeCount(const EshIterator<EshObject>& at, int depth = 0)
{
    const EshObject* object = at.getObject();
    if (dynamic_cast<const EshContentBase*>(object))
        return 1;
    if (!object || object->getType() != kShapeGroupType || depth >= 32)
        return 0;
    uint32_t n = 0;
    std::unique_ptr<EshIterator<EshObject>> members(at.getChildrenIterator());
    for (; members && !members->isAtEnd(); members->advance())
        n += DrawnShapeCount(*members, depth + 1);
    return n;
}

// Its properties as the drawing holds them, under the next id, a picture
// fill's picture moved to the blip store's entries from firstBlip.
void CopyDrawnContent(EshContentData& to, const EshContentData& from, uint32_t& id, uint32_t firstBlip)
{
    to = from;
    to.getSp().setShapeId(id++);
    EshFill fill(EshFill::Kind, &to);
    if (fill.isBlipSet() && fill.getBlip() > 0)
        fill.setBlip(firstBlip + fill.getBlip() - 1);
}

// Adds the drawn shape at the walk's object to the drawing: a group as a
// container of its own shape and its members; the top one (its own shape
// for a group) placed as the shape says.
void AddDrawnShape(WrdEshRoot& drawing, const EshIterator<EshObject>& at, uint32_t& id,
                   const WordShapeWriter::Shape& shape, bool top, int depth = 0)
{
    const auto placeTop = [&](EshContentData& content, WrdEshClientAnchor*& anchor, WrdEshClientData*& data) {
        if (!top)
            return;
        PlaceOnPage(content, shape);
        anchor = new WrdEshClientAnchor();
        data = new WrdEshClientData();
        data->clientData = 1;
    };
    const EshObject* object = at.getObject();
    if (const EshGroup* group = dynamic_cast<const EshGroup*>(object))
    {
        std::unique_ptr<WrdEshGroup> made(new WrdEshGroup());
        made->init();
        CopyDrawnContent(made->getContentData(), group->getContentData(), id, shape.firstFillBlip);
        made->getGroupProperties().setCoordBounds(group->getGroupProperties().getCoordBounds());
        placeTop(made->getContentData(), made->clientAnchor, made->clientData);
        drawing.addChild(made.release(), false);
        return;
    }
    if (const EshShape* own = dynamic_cast<const EshShape*>(object))
    {
        std::unique_ptr<WrdEshShape> made(new WrdEshShape());
        CopyDrawnContent(made->getContentData(), own->getContentData(), id, shape.firstFillBlip);
        placeTop(made->getContentData(), made->clientAnchor, made->clientData);
        drawing.addChild(made.release(), false);
        return;
    }
    if (!object || object->getType() != kShapeGroupType || depth >= 32)
        return;
    uint32_t count = 0;
    std::unique_ptr<EshIterator<EshObject>> walk(at.getChildrenIterator());
    for (; walk && !walk->isAtEnd(); walk->advance())
        if (DrawnShapeCount(*walk, depth + 1) != 0)
            ++count;
    drawing.addChild(NewContainer(kShapeGroupType, count), false);
    bool first = true;
    for (walk.reset(at.getChildrenIterator()); walk && !walk->isAtEnd(); walk->advance())
        if (DrawnShapeCount(*walk, depth + 1) != 0)
        {
            // The group's own shape comes first and carries its place.
            AddDrawnShape(drawing, *walk, id, shape, top && first, depth + 1);
            first = false;
        }
}

// The blip store entry of the picture of a key (a picture shape's, a drawn
// shape's fill): an empty entry for one whose bytes cannot be read or are of
// no kind the store holds, so that the others keep their indexes.
std::unique_ptr<EshBSE> NewEntry(SC_PictureAccessorSet* access, const SC_PictureAccessorKey* key)
{
    ORX::Smart_ptr<SC_PictureData> data;
    try
    {
        if (access && key)
            data = access->readPictureData(*key);
    }
    catch (const CsException&)
    {
        data = ORX::Smart_ptr<SC_PictureData>();
    }
    const uint32_t skip = data ? SC_PictureAccessor::BlipDataOffset(*data) : 0;
    const uint32_t count = data ? data->getNumBytes() : 0;
    std::unique_ptr<EshBSE> entry;
    const int32_t kind = data ? data->getBlipType() : 0;
    const bool metafile = kind >= 2 && kind <= 4;
    if (data && data->getData() && count > skip && count - skip <= 0x7FFFFF00u)
        entry.reset(WrdPictureHelper::NewBlipStoreEntry(
            data->getData() + skip, static_cast<int32_t>(count - skip), kind,
            metafile ? static_cast<int32_t>(std::min<uint32_t>(data->getWidth(), 0x7FFFFFFF)) : 0,
            metafile ? static_cast<int32_t>(std::min<uint32_t>(data->getHeight(), 0x7FFFFFFF)) : 0));
    if (!entry)
    {
        entry.reset(new EshBSE());
        entry->setWin32Type(EshBlipType_error);
        entry->setMacOSType(EshBlipType_error);
    }
    return entry;
}

// The file shape address of a shape.
std::unique_ptr<WrdFileShapeAddress> NewAddress(const WordShapeWriter::Shape& shape)
{
    std::unique_ptr<WrdFileShapeAddress> address(new WrdFileShapeAddress());
    address->cp = shape.cp;
    address->shapeId = static_cast<int32_t>(shape.shapeId);
    address->left = shape.left;
    address->top = shape.top;
    address->right = shape.right;
    address->bottom = shape.bottom;
    // The address says the margin, the page or the column (paragraph);
    // a character (line) is said by the shape's own properties.
    address->horizontalRelation = static_cast<uint32_t>(std::min(Relation(shape.horizontal), 2));
    address->verticalRelation = static_cast<uint32_t>(std::min(Relation(shape.vertical), 2));
    address->wrapMode = static_cast<uint32_t>(shape.wrapMode >= 0 && shape.wrapMode <= 5 ? shape.wrapMode : 2);
    address->wrapKind = static_cast<uint32_t>(shape.wrapKind >= 0 && shape.wrapKind <= 3 ? shape.wrapKind : 0);
    address->belowText = shape.behindText;
    return address;
}

} // namespace

WordShapeWriter::WordShapeWriter(Scribent_DOM& document) : m_document(document) {}

void WordShapeWriter::PlaceAlignedSides(uint32_t cp, Shape& shape) const
{
    if (!shape.alignAcross && !shape.alignDown)
        return;
    // The page of the section the anchor stands in (the main text's; a
    // header's shape takes the first section's).
    const SC_SectionProperties* page = nullptr;
    for (const SC_BaseRunList::RunPtr& base : m_document.SectionList())
    {
        const SC_Section& section = static_cast<const SC_Section&>(*base);
        if (section.NumChars() == 0)
            continue;
        if (!page || section.Anchor() <= cp)
            page = SC_SectionPropsRetriever::GetProperties(m_document, section);
        if (section.Anchor() + section.NumChars() > cp)
            break;
    }
    if (!page)
        return;
    // Across: the page, or the text's width between the margins (the
    // margin, the column, the character's line); down only the page and the
    // margin place an aligned shape by themselves.
    const int64_t across = shape.horizontal == 1 ? int64_t(page->getPageWidth())
                                                 : int64_t(page->getPageWidth()) - page->getLeftMargin() -
                                                       page->getRightMargin() - page->getGutterWidth();
    if (shape.alignAcross)
        PlaceAligned(shape.left, shape.right, across, shape.alignAcross);
    const int64_t down = shape.vertical == 1 ? int64_t(page->getPageHeight())
                                             : int64_t(page->getPageHeight()) - std::abs(page->getTopMargin()) -
                                                   std::abs(page->getBottomMargin());
    if (shape.alignDown && shape.vertical <= 1)
        PlaceAligned(shape.top, shape.bottom, down, shape.alignDown);
}

WordShapeWriter::~WordShapeWriter() {}

void WordShapeWriter::Collect(bool headers)
{
    SC_PictureAccessorSet* access = m_document.pictureAccessor();
    uint32_t blips = 0;
    for (Story_t story = 0; story < 2; ++story)
    {
        std::vector<Shape>& shapes = m_shapes[story];
        shapes.clear();
        m_anchors[story].clear();
        if (story == 1 && !headers)
            continue;
        SC_Story& text = m_document.GetStory(story);
        const uint32_t length = text.GetDocText().GetNumChars();
        std::map<uint32_t, Shape> byOffset;
        const auto addPicture = [&](uint32_t cp, const SC_FloatingPicture& floating) {
            Shape shape;
            shape.cp = cp;
            shape.left = floating.left;
            shape.top = floating.top;
            shape.right = floating.right;
            shape.bottom = floating.bottom;
            // A package's outline lies inside its extent, a .doc picture's
            // round its rectangle: the rectangle leaves the outline out.
            if (floating.line >= 0)
            {
                const int32_t inset = std::min(std::max(floating.lineWidth, 0) / 635, 1440);
                if (int64_t(shape.right) - shape.left > 2 * inset && int64_t(shape.bottom) - shape.top > 2 * inset)
                {
                    shape.left += inset;
                    shape.top += inset;
                    shape.right -= inset;
                    shape.bottom -= inset;
                }
            }
            shape.horizontal = floating.horizontal;
            shape.vertical = floating.vertical;
            shape.alignAcross = Alignment(floating.alignAcross);
            shape.alignDown = Alignment(floating.alignDown);
            PlaceAlignedSides(cp, shape);
            shape.wrapMode = floating.wrapMode;
            shape.wrapKind = floating.wrapKind;
            shape.behindText = floating.behindText;
            shape.picture = &floating;
            byOffset.emplace(cp, shape);
        };
        for (const SC_BaseRunList::RunPtr& base : text.OpaqueList())
        {
            const SC_OpaqueRun& run = static_cast<const SC_OpaqueRun&>(*base);
            if (run.NumChars() == 0 || run.Anchor() >= length)
                continue;
            if (const WordShapeAddress* box = OwnBox(run))
            {
                const SC_NoteTextRange range = box->TextBoxRange();
                const WrdFileShapeAddress& address = *box->GetSchemaAddress();
                Shape shape;
                shape.cp = run.Anchor();
                shape.left = address.left;
                shape.top = address.top;
                shape.right = address.right;
                shape.bottom = address.bottom;
                const WordShapeAddress::OwnLook& look = *box->GetOwnLook();
                shape.horizontal = look.horizontal >= 0 ? look.horizontal : static_cast<int32_t>(address.horizontalRelation);
                shape.vertical = look.vertical >= 0 ? look.vertical : static_cast<int32_t>(address.verticalRelation);
                shape.alignAcross = Alignment(look.alignAcross);
                shape.alignDown = Alignment(look.alignDown);
                PlaceAlignedSides(shape.cp, shape);
                shape.wrapMode = static_cast<int32_t>(address.wrapMode);
                shape.wrapKind = static_cast<int32_t>(address.wrapKind);
                shape.behindText = address.belowText;
                shape.box = const_cast<WordShapeAddress*>(box);
                if (range.document && range.end > range.start &&
                    range.end <= range.document->MainTextStory().GetDocText().GetNumChars())
                {
                    shape.textDocument = range.document;
                    shape.textStart = range.start;
                    shape.textEnd = range.end;
                }
                else if (box->OwnDrawing() && !look.inLine)
                    shape.drawing = box->OwnDrawing().get();
                byOffset.emplace(shape.cp, shape);
            }
            else if (const SC_FloatingPicture* floating = KeptFloating(run))
                addPicture(run.Anchor(), *floating);
        }
        // The pictures the story floats (a header's as the main text's).
        for (const SC_BaseRunList::RunPtr& base : text.PictureList())
        {
            const SC_PictureProperties& run = static_cast<const SC_PictureProperties&>(*base);
            if (run.getFloating() && run.getFloating()->key && run.NumChars() != 0 && run.Anchor() < length)
            {
                addPicture(run.Anchor(), *run.getFloating());
                // A save over a .doc keys the picture by its character there.
                const auto* saved = dynamic_cast<const SC_PictureAccessorKeyW2003*>(run.getKey());
                if (saved && saved->getTextType() == (story ? eHeaderText : eMainText))
                    byOffset[run.Anchor()].savedCp = saved->getCP();
            }
        }
        uint32_t boxes = 0;
        // A drawing's ids start at a multiple of 1024, the first its
        // patriarch's; the headers' drawing after the main text's.
        m_firstId[story] = story == 0 || m_shapes[0].empty()
                               ? (story + 1) * kShapeIdsPerDrawing
                               : (m_shapes[0].back().lastId / kShapeIdsPerDrawing + 1) * kShapeIdsPerDrawing;
        uint32_t id = m_firstId[story];
        for (auto& entry : byOffset)
        {
            Shape& shape = entry.second;
            // A drawn line may lie flat across or down; nothing else may.
            const bool flat = shape.drawing && (shape.right > shape.left || shape.bottom > shape.top);
            if ((shape.right <= shape.left || shape.bottom <= shape.top) &&
                !(flat && shape.right >= shape.left && shape.bottom >= shape.top))
                continue;
            if (shape.picture)
            {
                // A picture whose bytes cannot be read, or of a kind the
                // blip store does not hold, is no shape: it is left to the
                // pictures the text holds (one read whole as an element of
                // the package goes with the other special characters).
                if (!access)
                    continue;
                ORX::Smart_ptr<SC_PictureData> data;
                try
                {
                    data = access->readPictureData(*shape.picture->key);
                }
                catch (const CsException&)
                {
                    data = ORX::Smart_ptr<SC_PictureData>();
                }
                if (!data || !data->getData() || data->getNumBytes() <= SC_PictureAccessor::BlipDataOffset(*data) ||
                    data->getBlipType() < int32_t(EshBlipType_emf) || data->getBlipType() > int32_t(EshBlipType_dib))
                    continue;
                shape.blip = ++blips;
                shape.colours = access->readPictureColours(*shape.picture->key);
                access->readPictureNames(*shape.picture->key, shape.name, shape.description);
            }
            else if (shape.drawing)
            {
                // Its members take the ids after its own; its picture fills
                // the store's entries after those counted so far.
                std::unique_ptr<EshIterator<EshObject>> root(
                    shape.drawing->rootOf(shape.box->GetSchemaAddress()->shapeId));
                std::unique_ptr<EshIterator<EshObject>> top(root ? root->getChildrenIterator() : nullptr);
                const uint32_t count = top && !top->isAtEnd() ? DrawnShapeCount(*top) : 0;
                if (count == 0)
                    continue;
                shape.firstFillBlip = blips + 1;
                blips += static_cast<uint32_t>(shape.box->OwnPictures().size());
                shape.shapeId = ++id;
                id += count - 1;
                shape.lastId = id;
                shapes.push_back(shape);
                m_anchors[story].insert(shape.cp);
                continue;
            }
            else if (!shape.textDocument)
                continue;
            else
                shape.story = boxes++;
            shape.shapeId = ++id;
            shape.lastId = id;
            shapes.push_back(shape);
            m_anchors[story].insert(shape.cp);
        }
    }
}

std::vector<WordSubStoryPiece> WordShapeWriter::BoxPieces(Story_t story) const
{
    // Each box's paragraphs in turn, then the text-box story's closing mark
    // (an empty sub-story); nothing when the story has no box.
    std::vector<WordSubStoryPiece> pieces;
    for (const Shape& shape : m_shapes[story ? 1 : 0])
    {
        if (!shape.box || !shape.textDocument)
            continue;
        WordSubStoryPiece piece;
        piece.document = shape.textDocument;
        piece.start = shape.textStart;
        piece.end = shape.textEnd;
        pieces.push_back(piece);
    }
    if (!pieces.empty())
        pieces.push_back(WordSubStoryPiece());
    return pieces;
}

void WordShapeWriter::WriteTextBoxText(WrdWriter& writer, Story_t story)
{
    WriteSubStoryText(writer, BoxTextType(story), BoxPieces(story));
}

void WordShapeWriter::WriteTextBoxCharacterRuns(WrdWriter& writer, Story_t story)
{
    WriteSubStoryCharacterRuns(writer, BoxTextType(story), BoxPieces(story));
}

void WordShapeWriter::WriteTextBoxParagraphRuns(WrdWriter& writer, Story_t story)
{
    WriteSubStoryParagraphRuns(writer, BoxTextType(story), BoxPieces(story));
}

void WordShapeWriter::WriteTextBoxPictures(WrdWriter& writer, Story_t story)
{
    WriteSubStoryPictures(writer, m_document, BoxTextType(story), BoxPieces(story));
}

void WordShapeWriter::WriteTextBoxFields(WrdWriter& writer, Story_t story)
{
    WriteSubStoryFields(writer, BoxTextType(story), BoxPieces(story));
}

void WordShapeWriter::AddBookmarks(WrdBookmarkTable& table) const
{
    for (Story_t story : {Story_t(0), Story_t(1)})
        AddSubStoryBookmarks(table, BoxTextType(story), BoxPieces(story));
}

void WordShapeWriter::WriteTextBoxStories(WrdWriter& writer, Story_t story)
{
    WrdStoryTable table(BoxTextType(story));
    const std::vector<WordSubStoryPiece> pieces = BoxPieces(story);
    const std::vector<uint32_t> lengths = WordSubStoryLengths(pieces);
    int32_t at = 0;
    size_t k = 0;
    for (const Shape& shape : m_shapes[story])
    {
        if (!shape.box || !shape.textDocument)
            continue;
        const uint32_t length = lengths[k++];
        std::unique_ptr<WrdStory> entry(new WrdStory());
        entry->startCP = at;
        // The sub-story's characters but its closing mark.
        entry->numberOfCharacters = static_cast<int32_t>(length) - 1;
        entry->inUse = true;
        entry->numberOfTextBoxesInStoryChain = 1;
        entry->officeArtShapeID = static_cast<int32_t>(shape.shapeId);
        table.append(entry.release());
        at += static_cast<int32_t>(length);
    }
    if (table.getNumberOfStories() == 0)
        return;
    std::unique_ptr<WrdStory> closing(new WrdStory());
    closing->startCP = at;
    closing->numberOfCharacters = 0;
    closing->inUse = false;
    closing->numberOfReusableTextBoxStories = 0;
    closing->nextTextBoxIndex = 0;
    table.append(closing.release());
    writer.write(table);
}

namespace {

// The shapes of a drawing, each drawn shape's members too.
uint32_t CountShapes(const std::vector<WordShapeWriter::Shape>& shapes)
{
    uint32_t n = 0;
    for (const WordShapeWriter::Shape& shape : shapes)
        n += shape.lastId - shape.shapeId + 1;
    return n;
}

} // namespace

void WordShapeWriter::WriteDrawing(WrdWriter& writer)
{
    // The pages' background colour goes into the main text's drawing as
    // its background shape (shown or not as the record says), the id after
    // its shapes' (none where that id would open the next drawing's
    // cluster).
    uint32_t backgroundId = 0;
    int32_t background = -1;
    if (const ORX::Smart_ptr<SC_DocProperties> properties = m_document.GetDocumentProperties())
        background = properties->getPageBackground();
    if (background >= 0)
    {
        const uint32_t first = m_firstId[0] ? m_firstId[0] : kShapeIdsPerDrawing;
        const uint32_t next = m_shapes[0].empty() ? first + 1 : m_shapes[0].back().lastId + 1;
        if (next % kShapeIdsPerDrawing != 0)
            backgroundId = next;
    }
    if (!HasShapes() && !backgroundId)
        return;
    SC_PictureAccessorSet* access = m_document.pictureAccessor();
    // The drawing group: its id clusters and the pictures' blips.
    std::vector<EshBSE*> entries;
    struct Release
    {
        std::vector<EshBSE*>& entries;
        ~Release()
        {
            for (EshBSE* entry : entries)
                delete entry;
        }
    } release{entries};
    for (const std::vector<Shape>& shapes : m_shapes)
        for (const Shape& shape : shapes)
        {
            if (shape.picture)
                entries.push_back(NewEntry(access, shape.picture->key.get()).release());
            else if (shape.drawing)
                for (const std::shared_ptr<SC_PictureAccessorKey>& key : shape.box->OwnPictures())
                    entries.push_back(NewEntry(access, key.get()).release());
        }
    {
        WrdEshRoot group;
        group.setEshType(eEshDrawingGroup);
        std::unique_ptr<EshDgg> dgg(new EshDgg());
        uint32_t drawings = 0, saved = 0, last = 0, clusters = 0;
        for (Story_t story = 0; story < 2; ++story)
        {
            const bool withBackground = story == 0 && backgroundId;
            if (m_shapes[story].empty() && !withBackground)
                continue;
            ++drawings;
            saved += CountShapes(m_shapes[story]) + 1 + (withBackground ? 1 : 0);
            // One id cluster for each 1024 ids the drawing uses: the ids of
            // it used.
            last = withBackground ? backgroundId : m_shapes[story].back().lastId;
            const uint32_t firstId = story == 0 && !m_firstId[0] ? kShapeIdsPerDrawing : m_firstId[story];
            for (uint32_t from = firstId; from <= last; from += kShapeIdsPerDrawing)
            {
                dgg->addCluster(story + 1, std::min(last + 1 - from, kShapeIdsPerDrawing));
                ++clusters;
            }
        }
        dgg->setMaxShapeId(last + 1);
        dgg->setClusterCount(clusters + 1);
        dgg->setSavedShapeCount(saved);
        dgg->setSavedDrawingCount(drawings);
        group.addChild(NewContainer(kDrawingGroupType, entries.empty() ? 1 : 2), true);
        group.addChild(dgg.release(), false);
        if (!entries.empty())
        {
            group.addChild(NewContainer(kBlipStoreType, static_cast<uint32_t>(entries.size()),
                                        static_cast<int16_t>(entries.size())),
                           false);
            for (EshBSE*& entry : entries)
            {
                group.addChild(entry, false);
                entry = nullptr;
            }
        }
        writer.write(group);
    }
    for (Story_t story = 0; story < 2; ++story)
    {
        const std::vector<Shape>& shapes = m_shapes[story];
        const bool withBackground = story == 0 && backgroundId;
        if (shapes.empty() && !withBackground)
            continue;
        WrdEshRoot drawing;
        drawing.setEshType(story ? eEshHeaderDocumentDrawing : eEshMainDocumentDrawing);
        const uint32_t drawingId = story + 1;
        drawing.addChild(NewContainer(kDrawingType, withBackground ? 3 : 2), true);
        std::unique_ptr<EshDg> dg(new EshDg());
        dg->setInstance(static_cast<int16_t>(drawingId));
        dg->setShapeCount(CountShapes(shapes) + 1 + (withBackground ? 1 : 0));
        dg->setLastShapeId(withBackground ? backgroundId : shapes.back().lastId);
        drawing.addChild(dg.release(), false);
        drawing.addChild(NewContainer(kShapeGroupType, static_cast<uint32_t>(shapes.size()) + 1), false);
        std::unique_ptr<EshPatriarch> patriarch(new EshPatriarch());
        patriarch->setShapeID(story == 0 && !m_firstId[0] ? kShapeIdsPerDrawing : m_firstId[story]);
        drawing.addChild(patriarch.release(), false);
        for (const Shape& shape : shapes)
        {
            if (!shape.drawing)
            {
                drawing.addChild(NewShape(shape), false);
                continue;
            }
            std::unique_ptr<EshIterator<EshObject>> root(shape.drawing->rootOf(shape.box->GetSchemaAddress()->shapeId));
            std::unique_ptr<EshIterator<EshObject>> top(root ? root->getChildrenIterator() : nullptr);
            uint32_t id = shape.shapeId;
            if (top && !top->isAtEnd())
                AddDrawnShape(drawing, *top, id, shape, true);
        }
        // After the patriarch group, as Word and LibreOffice place it.
        if (withBackground)
            drawing.addChild(NewBackgroundShape(backgroundId, background), false);
        writer.write(drawing);
    }
}

void WordShapeWriter::WriteShapeAddresses(WrdWriter& writer, Story_t story)
{
    WrdFileShapeAddressTable table;
    table.textType = story ? eHeaderText : eMainText;
    for (const Shape& shape : m_shapes[story])
    {
        std::unique_ptr<WrdFileShapeAddress> address = NewAddress(shape);
        table.append(address.release());
    }
    writer.write(table);
}

std::vector<WrdAddedShape> WordShapeWriter::AddedShapes(Story_t story) const
{
    std::vector<WrdAddedShape> added;
    SC_PictureAccessorSet* access = m_document.pictureAccessor();
    for (const Shape& shape : m_shapes[story ? 1 : 0])
    {
        if (!shape.picture || shape.savedCp != 0xFFFFFFFFu)
            continue;
        WrdAddedShape one;
        one.shape.reset(NewShape(shape));
        one.entry = NewEntry(access, shape.picture->key.get());
        one.address = NewAddress(shape);
        added.push_back(std::move(one));
    }
    return added;
}

std::vector<std::pair<uint32_t, uint32_t>> WordShapeWriter::SavedShapes(Story_t story) const
{
    std::vector<std::pair<uint32_t, uint32_t>> saved;
    for (const Shape& shape : m_shapes[story ? 1 : 0])
        if (shape.picture && shape.savedCp != 0xFFFFFFFFu)
            saved.push_back({shape.cp, shape.savedCp});
    return saved;
}

} // namespace SCEngine
} // namespace ORX
