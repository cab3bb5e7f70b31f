#include "engines/wordprocessing/model/SC_PictureAccessorW2003.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <map>
#include <utility>

#include "engines/wordprocessing/model/BitmapUtil.h"
#include "engines/wordprocessing/model/SC_Picture.h"
#include "engines/wordprocessing/model/WrdPictureHelper.h"
#include "formats/officeart/EshBSE.h"
#include "formats/officeart/EshBlip.h"
#include "formats/officeart/EshColorScheme.h"
#include "formats/officeart/EshFill.h"
#include "formats/officeart/EshRoot.h"
#include "formats/officeart/EshGroup.h"
#include "formats/officeart/EshShape.h"
#include "formats/officeart/EshSp.h"
#include "formats/officeart/render/CachingEshObjectProvider.h"
#include "formats/officeart/render/EshDrawingShapes.h"
#include "formats/storage/SsrwOOStream.h"
#include "formats/word/WrdParser.h"
#include "formats/word/WrdBinaryReader.h"
#include "formats/word/WrdEshRoot.h"
#include "formats/word/WrdFileShapeAddress.h"
#include "formats/word/WrdObjectFactory.h"
#include "formats/word/WrdOptimizedBinaryReader.h"
#include "formats/word/WrdPicture.h"
#include "formats/word/WrdBorder.h"
#include "formats/word/WrdPictureProperties.h"
#include "formats/word/WrdPictureReader.h"
#include "formats/word/WrdPictureWalk.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"
#include "foundation/geometry/CsColour.h"

namespace ORX {
namespace SCEngine {

namespace {

const int32_t kEmf = EshBlipType_emf;
const int32_t kPict = EshBlipType_pict;

const SC_PictureAccessorKeyW2003* w2003(const SC_PictureAccessorW2003& accessor, const SC_PictureAccessorKey& key)
{
    return accessor.isAcceptable(key) ? static_cast<const SC_PictureAccessorKeyW2003*>(&key) : nullptr;
}

// A 16.16 crop value as a fraction of the side.
double cropFraction(bool set, int32_t value)
{
    return set ? value / 65536.0 : 0.0;
}

ORX::Smart_ptr<SC_PictureData> dataOf(const OcBinaryData& bytes, int32_t width, int32_t height, int32_t kind,
                                      int32_t uncompressed)
{
    if (!bytes.m_pBuffer || bytes.m_length == 0 || bytes.m_length > bytes.m_capacity || bytes.m_length > 0x7FFFFFFFu)
        return ORX::Smart_ptr<SC_PictureData>();
    return ORX::Smart_ptr<SC_PictureData>(new SC_PictureDataW2003(
        bytes.m_pBuffer, static_cast<int32_t>(bytes.m_length), width, height, kind, uncompressed));
}

// The shape properties that name what a floating shape's place is relative
// to, horizontally and vertically, and how it is aligned there.
const uint32_t kHorizontalRelation = 0x390;
const uint32_t kVerticalRelation = 0x392;
const uint32_t kHorizontalAlignment = 0x38F;
const uint32_t kVerticalAlignment = 0x391;

// A relation property of the shape (either of its tables; 0 to 3, or to
// most), -1 when it has none or one out of range.
int32_t shapeRelation(const EshContentBase& shape, uint32_t id, uint32_t most = 3)
{
    const EshContentData& data = shape.getContentData();
    for (const EshOpt* table : {&data.getTertiary(), &data.getPrimary()})
    {
        if (!table->isPropertySet(id))
            continue;
        const EshOpt::Value* value = table->getProperty(id, EshOpt::getPropertyType(id));
        uint32_t v = 0;
        if (EshOpt::getPropertyType(id) == EshOpt::Generic)
        {
            const EshOpt::GenericValue* generic = value->getGeneric();
            if (!generic || generic->m_complex || generic->m_blipId)
                continue;
            v = generic->m_value;
        }
        else
            v = static_cast<uint32_t>(value->getLong());
        return v <= most ? static_cast<int32_t>(v) : -1;
    }
    return -1;
}

// The text insets a shape sets (left, top, right, bottom, from properties
// 0x81 to 0x84 in EMUs, either table), in twips, the defaults for those it
// leaves; false when it sets none. An inset past a page's size is taken as
// none of the shape's.
// The number the shape sets for property id (the tertiary table first);
// false where neither table holds a plain number for it.
bool shapeNumber(const EshShape& shape, uint32_t id, int32_t& number)
{
    const EshContentData& data = shape.getContentData();
    for (const EshOpt* table : {&data.getTertiary(), &data.getPrimary()})
    {
        if (!table->isPropertySet(id))
            continue;
        const EshOpt::Value* value = table->getProperty(id, EshOpt::getPropertyType(id));
        if (!value)
            continue;
        if (EshOpt::getPropertyType(id) == EshOpt::Generic)
        {
            const EshOpt::GenericValue* generic = value->getGeneric();
            if (!generic || generic->m_complex || generic->m_blipId)
                continue;
            number = static_cast<int32_t>(generic->m_value);
        }
        else
            number = static_cast<int32_t>(value->getLong());
        return true;
    }
    return false;
}

bool shapeTextInsets(const EshShape& shape, std::array<int32_t, 4>& insets)
{
    int32_t defaults[4];
    SC_PictureAccessor::DefaultTextInsets(defaults);
    bool any = false;
    for (uint32_t side = 0; side < 4; ++side)
    {
        insets[side] = defaults[side];
        int32_t emu = 0;
        // 635 EMUs a twip; at most 22 inches.
        if (shapeNumber(shape, 0x81 + side, emu) && emu >= 0 && emu <= 22 * 914400)
        {
            insets[side] = emu / 635;
            any = true;
        }
    }
    return any;
}

// A colour of the shape as 0xRRGGBB; the fallback where it names one the
// document has no table for (a scheme's or the system's) or is unreadable.
int32_t shapeColour(const EshShape& shape, const EshColor& colour, int32_t fallback)
{
    try
    {
        const EshColorScheme scheme;
        CsColour out;
        shape.resolveColor(out, colour, scheme, nullptr);
        return int32_t((out.red & 0xFF) << 16 | (out.green & 0xFF) << 8 | (out.blue & 0xFF));
    }
    catch (const CsException&)
    {
        return fallback;
    }
}

// The shape's solid fill and its line, with the defaults of what it leaves
// unset (filled white, a black line of 0.75 points). A fill of a picture,
// texture or pattern, or one wholly transparent, is none here; a line
// wider than a page is taken at the default width.
SC_PictureAccessor::ShapeLook shapeLook(const EshShape& shape)
{
    SC_PictureAccessor::ShapeLook look;
    const EshFill& fill = shape.getFill();
    const bool filled = fill.isOnSet() ? fill.getOn() : EshFill::getDefaultOn();
    const int32_t type = fill.getTheFillType();
    if (filled && (type == 0 || type > 3) && !(fill.isOpacitySet() && fill.getOpacity() <= 0))
    {
        EshColor colour;
        if (fill.isColorSet())
            colour = fill.getColor();
        else
            EshFill::getDefaultColor(colour);
        look.fill = shapeColour(shape, colour, 0xFFFFFF);
    }
    const EshStroke& stroke = shape.getStroke();
    if (stroke.isOnSet() ? stroke.getOn() : EshStroke::getDefaultOn())
    {
        EshColor colour;
        if (stroke.isColorSet())
            colour = stroke.getColor();
        else
            EshStroke::getDefaultColor(colour);
        look.line = shapeColour(shape, colour, 0);
        const int32_t width = stroke.isWeightSet() ? stroke.getWeight() : EshStroke::getDefaultWeight();
        look.lineWidth = width >= 0 && width <= 22 * 914400 ? width : EshStroke::getDefaultWeight();
    }
    // Its text's id (property 0x80), the next box of its text's chain
    // (0x8A), and the text properties' flag of a shape that grows with its
    // text.
    int32_t id = 0;
    if (shapeNumber(shape, 0x80, id))
        look.textId = static_cast<uint32_t>(id);
    int32_t next = 0;
    if (shapeNumber(shape, 0x8A, next) && next > 0)
        look.next = static_cast<uint32_t>(next);
    const EshTextBox& text = shape.getTextBox();
    look.fitToText = text.isFitShapeToTextSet() ? text.getFitShapeToText() : EshTextBox::getDefaultFitShapeToText();
    // Its text flow (0x88): 1 and 3 top to bottom, 5 vertical, 2 bottom to
    // top; the others across.
    int32_t flow = 0;
    if (shapeNumber(shape, 0x88, flow))
        look.textTurn = flow == 1 || flow == 3 || flow == 5 ? 1 : flow == 2 ? 3 : 0;
    // Where its text stands down the box (0x87): 1 and 4 in the middle, 2, 5,
    // 7 and 9 at the bottom, the others (centred across or on a baseline
    // too) at the top.
    int32_t anchorText = 0;
    if (shapeNumber(shape, 0x87, anchorText))
        look.textAnchor = anchorText == 1 || anchorText == 4                                         ? 1
                          : anchorText == 2 || anchorText == 5 || anchorText == 7 || anchorText == 9 ? 2
                                                                                                     : 0;
    look.shapeType = shape.getShapeProperties().getShapeType();
    for (const uint32_t id : {uint32_t(EshShapeProperties::NameId), uint32_t(EshShapeProperties::DescriptionId)})
        if (const CsString* text = shape.getShapeProperties().getText(id))
            if (text->m_pBuffer)
                (id == EshShapeProperties::NameId ? look.name : look.description)
                    .assign(text->m_pBuffer, text->m_ulCount);
    look.flipH = shape.getContentData().getSp().getFlag(EshSp::FlipH);
    look.flipV = shape.getContentData().getSp().getFlag(EshSp::FlipV);
    // The distances of the text flowing round it (0x384 to 0x387: left,
    // top, right, bottom, EMUs), each within 22 inches.
    for (uint32_t side = 0; side < 4; ++side)
    {
        int32_t emu = 0;
        if (shapeNumber(shape, 0x384 + side, emu) && emu >= 0 && emu <= 22 * 914400)
            look.wrapDistances[side] = emu / 635;
    }
    return look;
}

} // namespace

SC_PictureDataW2003::SC_PictureDataW2003(const unsigned char* data, int32_t count, int32_t width, int32_t height,
                                         int32_t blipType, int32_t uncompressedSize)
    : m_count(data && count > 0 ? count : -1), m_width(width), m_height(height),
      m_uncompressedSize(uncompressedSize), m_blipType(blipType)
{
    if (m_count > 0)
        m_data.assign(data, data + count);
}

void SC_PictureDataW2003::reset()
{
    std::vector<unsigned char>().swap(m_data);
    m_count = -1;
}

// The drawing group's blip store entries (index = blip index - 1), the
// picture shapes of the drawings by shape id, and the shape anchors of the
// main text and the headers by (story, CP).
struct SC_PictureAccessorW2003::DrawingPictures
{
    // The picture data of each entry; a bitmap's pixel size is 1 x 1 here
    // and comes from the character's picture when used.
    std::vector<ORX::Smart_ptr<SC_PictureData>> entries;
    std::map<uint32_t, AnchoredPicture> shapes;
    // The relations each shape names for its place (horizontal, vertical;
    // -1 for none), for the shapes that name one.
    std::map<uint32_t, std::pair<int32_t, int32_t>> relations;
    // The alignments across and down (1 to 5) of the shapes aligned either
    // way.
    std::map<uint32_t, std::pair<int32_t, int32_t>> alignments;
    std::map<std::pair<int, uint32_t>, uint32_t> anchors;
    // The text insets (twips) of the shapes that set any.
    std::map<uint32_t, std::array<int32_t, 4>> textInsets;
    // The fill and line of every shape.
    std::map<uint32_t, ShapeLook> looks;
    // The main text's and the headers' drawings read whole, for the shapes
    // drawn from their properties.
    EshDrawingShapes drawn[2];
};

SC_PictureAccessorW2003::SC_PictureAccessorW2003(FILE* file, const unsigned short* password)
    : m_file(nullptr), m_wordReader(nullptr), m_unlinked(nullptr)
{
    if (!file)
        throw CsException(1);
    // A handle of our own: the caller's may be closed after the load.
    const int fd = dup(fileno(file));
    if (fd < 0)
        throw CsException(1);
    m_file = fdopen(fd, "rb");
    if (!m_file)
    {
        close(fd);
        throw CsException(1);
    }
    try
    {
        static const unsigned short kNoPassword[1] = {0};
        std::unique_ptr<WrdOptimizedBinaryReader> reader(new WrdOptimizedBinaryReader());
        std::fseek(m_file, 0, SEEK_SET);
        if (reader->start(m_file, password ? password : kNoPassword) != 0)
            throw CsException(1);
        m_wordReader = reader.get();
        m_unlinked = reader.get();
        m_reader.reset(new WrdPictureReader(static_cast<WrdReader*>(reader.release())));
    }
    catch (...)
    {
        std::fclose(m_file);
        throw;
    }
}

SC_PictureAccessorW2003::SC_PictureAccessorW2003(WrdReader& reader)
    : m_file(nullptr), m_wordReader(&reader), m_unlinked(nullptr), m_reader(new WrdPictureReader(reader))
{
}

void SC_PictureAccessorW2003::linkPictures()
{
    WrdBinaryReader* reader = m_unlinked;
    if (!reader)
        return;
    m_unlinked = nullptr;
    try
    {
        reader->renewCharacterRuns();
    }
    catch (const CsException&)
    {
        m_reader.reset();
        m_wordReader = nullptr;
    }
}

SC_PictureAccessorW2003::~SC_PictureAccessorW2003()
{
    // The reader reads from the file: it goes first.
    m_drawing.reset();
    m_reader.reset();
    if (m_file)
        std::fclose(m_file);
}

std::unique_ptr<WrdPicture> SC_PictureAccessorW2003::createWrdPicture(const SC_PictureAccessorKey& key, bool flag)
{
    const SC_PictureAccessorKeyW2003* k = w2003(*this, key);
    linkPictures();
    if (!k || !m_reader)
        return std::unique_ptr<WrdPicture>();
    std::unique_ptr<WrdPicture> picture(new WrdPicture());
    picture->setCP(static_cast<int32_t>(k->getCP()));
    picture->setTextType(k->getTextType());
    m_reader->read(*picture, flag);
    return picture;
}

namespace {

// A picture's borders hold one of sixteen colours; its own drawing keeps
// the outline's exact colour beside them (as Word 2000 on and LibreOffice
// write it, each choosing the sixteen's nearest its own way), taken for
// each drawn border when the drawing's line is on.
void TakeOutlineColour(WrdPicture& word)
{
    const EshShape* shape = word.getPictureGlobals() ? dynamic_cast<const EshShape*>(word.getShape()) : nullptr;
    WrdPictureProperties* properties = word.getWrdPictureProperties();
    if (!shape || !properties || !shape->getStroke().isColorSet() || !shape->getStroke().isOnSet() ||
        !shape->getStroke().getOn())
        return;
    CsColour exact;
    try
    {
        shape->resolveColor(exact, shape->getStroke().getColor(), EshColorScheme(), nullptr);
    }
    catch (const CsException&)
    {
        return;
    }
    exact.alpha = 255;
    for (CsSide side : {eCsSideLeft, eCsSideTop, eCsSideRight, eCsSideBottom})
        if (WrdBorder* b = properties->getBorderReference(side))
            if (b->borderType != 0 && b->colourIndex != eWord97Auto)
                b->colour = exact;
}

} // namespace

std::unique_ptr<SC_Picture> SC_PictureAccessorW2003::readPicture(const SC_PictureAccessorKey& key)
{
    std::unique_ptr<WrdPicture> word = createWrdPicture(key, false);
    if (!word)
        return std::unique_ptr<SC_Picture>();
    std::unique_ptr<SC_Picture> picture(new SC_PictureEmbedded(*this));
    const bool placeholder = !word->getPictureBlob() || word->getPictureBlob()->getNumChildren() == 0;
    TakeOutlineColour(*word);
    picture->setPictureProperties(word->releaseWrdPictureProperties());
    const AnchoredPicture* anchored = placeholder ? anchoredPicture(*w2003(*this, key)) : nullptr;
    if (anchored && anchored->cropped)
        picture->setCropping(anchored->crop[0], anchored->crop[1], anchored->crop[2], anchored->crop[3]);
    else if (!anchored)
        SetCropping(*word, *picture);
    return picture;
}

void SC_PictureAccessorW2003::SetCropping(const WrdPicture& word, SC_Picture& picture)
{
    const EshShape* shape = word.getPictureGlobals() ? dynamic_cast<const EshShape*>(word.getShape()) : nullptr;
    if (shape)
    {
        const EshShapeImageData& image = shape->getImageData();
        if (image.isCropTopSet() || image.isCropBottomSet() || image.isCropLeftSet() || image.isCropRightSet())
        {
            picture.setCropping(cropFraction(image.isCropLeftSet(), image.getCropLeft()),
                                cropFraction(image.isCropTopSet(), image.getCropTop()),
                                cropFraction(image.isCropRightSet(), image.getCropRight()),
                                cropFraction(image.isCropBottomSet(), image.getCropBottom()));
            return;
        }
    }
    // Without the shape's crop, the header's: twips of the unscaled picture
    // (the picture holds the header once it is read).
    const WrdPictureProperties* header =
        picture.getPictureProperties() ? picture.getPictureProperties() : word.getWrdPictureProperties();
    if (!header || (!header->cropLeft && !header->cropTop && !header->cropRight && !header->cropBottom))
        return;
    const int32_t width = header->getGoalSize(eCsCoordHorizontal), height = header->getGoalSize(eCsCoordVertical);
    if (width <= 0 || height <= 0 || header->cropLeft + header->cropRight >= width ||
        header->cropTop + header->cropBottom >= height)
        return;
    picture.setCropping(double(header->cropLeft) / width, double(header->cropTop) / height,
                        double(header->cropRight) / width, double(header->cropBottom) / height);
}

ORX::Smart_ptr<SC_PictureData> SC_PictureAccessorW2003::readPictureData(const SC_PictureAccessorKey& key)
{
    std::unique_ptr<WrdPicture> word = createWrdPicture(key, true);
    if (!word)
        return ORX::Smart_ptr<SC_PictureData>();
    const WrdEshRoot* blob = word->getPictureBlob();
    const WrdPictureProperties* properties = word->getWrdPictureProperties();
    if ((!blob || blob->getNumChildren() == 0) && properties)
    {
        const AnchoredPicture* anchored = anchoredPicture(*w2003(*this, key));
        if (!anchored)
            return ORX::Smart_ptr<SC_PictureData>();
        SC_PictureData& data = *anchored->data;
        const int32_t kind = data.getBlipType();
        if (kind < static_cast<int32_t>(EshBlipType_jpeg))
            return anchored->data;
        // A bitmap takes the character's picture size in pixels.
        const int32_t width = static_cast<uint16_t>(properties->getGoalSize(eCsCoordHorizontal) / 15u);
        const int32_t height = static_cast<uint16_t>(properties->getGoalSize(eCsCoordVertical) / 15u);
        if (width <= 0 || height <= 0)
            return ORX::Smart_ptr<SC_PictureData>();
        return ORX::Smart_ptr<SC_PictureData>(new SC_PictureDataW2003(
            data.getData(), static_cast<int32_t>(data.getNumBytes()), width, height, kind, 0));
    }
    return PictureDataOf(*word);
}

EshPictureColours SC_PictureAccessorW2003::readPictureColours(const SC_PictureAccessorKey& key)
{
    const SC_PictureAccessorKeyW2003* k = w2003(*this, key);
    std::unique_ptr<WrdPicture> word = k ? createWrdPicture(key, false) : std::unique_ptr<WrdPicture>();
    if (!word)
        return EshPictureColours();
    // A placeholder character shows the shape anchored before it. The
    // record is read without its blob, so any other picture takes the
    // adjustments of its own shape.
    if (!word->getPictureBlob() || word->getPictureBlob()->getNumChildren() == 0)
        if (const AnchoredPicture* anchored = anchoredPicture(*k))
            return anchored->colours;
    const EshShape* shape = word->getPictureGlobals() ? dynamic_cast<const EshShape*>(word->getShape()) : nullptr;
    return shape ? EshPictureColours::of(shape->getImageData()) : EshPictureColours();
}

bool SC_PictureAccessorW2003::readPictureNames(const SC_PictureAccessorKey& key, ORX::zvstring& name,
                                               ORX::zvstring& description)
{
    name.clear();
    description.clear();
    const SC_PictureAccessorKeyW2003* k = w2003(*this, key);
    std::unique_ptr<WrdPicture> word = k ? createWrdPicture(key, false) : std::unique_ptr<WrdPicture>();
    if (!word)
        return false;
    // A placeholder character shows the shape anchored before it, whose
    // names the drawing holds.
    if (!word->getPictureBlob() || word->getPictureBlob()->getNumChildren() == 0)
        if (const AnchoredPicture* anchored = anchoredPicture(*k))
        {
            const auto look = drawingPictures().looks.find(anchored->shapeId);
            if (look != drawingPictures().looks.end())
            {
                name = look->second.name;
                description = look->second.description;
            }
            return true;
        }
    const WrdPictureHelper helper(*word);
    name = helper.getName();
    description = helper.getDescription();
    return true;
}

EshPictureColours SC_PictureAccessorW2003::readShapePictureColours(uint32_t shapeId)
{
    DrawingPictures& drawing = drawingPictures();
    const auto shape = drawing.shapes.find(shapeId);
    return shape == drawing.shapes.end() ? EshPictureColours() : shape->second.colours;
}

void SC_PictureAccessorW2003::readShapeTextInsets(uint32_t shapeId, int32_t insets[4])
{
    DefaultTextInsets(insets);
    DrawingPictures& drawing = drawingPictures();
    const auto found = drawing.textInsets.find(shapeId);
    if (found != drawing.textInsets.end())
        std::copy(found->second.begin(), found->second.end(), insets);
}

SC_PictureAccessor::ShapeLook SC_PictureAccessorW2003::readShapeLook(uint32_t shapeId)
{
    DrawingPictures& drawing = drawingPictures();
    const auto found = drawing.looks.find(shapeId);
    return found == drawing.looks.end() ? ShapeLook() : found->second;
}

void SC_PictureAccessorW2003::readShapeAlignment(uint32_t shapeId, int32_t& across, int32_t& down)
{
    DrawingPictures& drawing = drawingPictures();
    const auto found = drawing.alignments.find(shapeId);
    across = found == drawing.alignments.end() ? 0 : found->second.first;
    down = found == drawing.alignments.end() ? 0 : found->second.second;
}

void SC_PictureAccessorW2003::readShapeRelations(uint32_t shapeId, int32_t& horizontal, int32_t& vertical)
{
    DrawingPictures& drawing = drawingPictures();
    const auto found = drawing.relations.find(shapeId);
    horizontal = found == drawing.relations.end() ? -1 : found->second.first;
    vertical = found == drawing.relations.end() ? -1 : found->second.second;
}

ORX::Smart_ptr<SC_PictureData> SC_PictureAccessorW2003::readShapePictureData(uint32_t shapeId, int32_t width,
                                                                            int32_t height, double crop[4])
{
    for (int i = 0; i < 4; ++i)
        crop[i] = 0;
    DrawingPictures& drawing = drawingPictures();
    const auto shape = drawing.shapes.find(shapeId);
    if (shape == drawing.shapes.end())
        return ORX::Smart_ptr<SC_PictureData>();
    const uint32_t blip = shape->second.blip;
    if (blip == 0 || blip > drawing.entries.size() || !drawing.entries[blip - 1])
        return ORX::Smart_ptr<SC_PictureData>();
    for (int i = 0; i < 4; ++i)
        crop[i] = shape->second.crop[i];
    const ORX::Smart_ptr<SC_PictureData>& data = drawing.entries[blip - 1];
    const int32_t kind = data->getBlipType();
    if (kind < static_cast<int32_t>(EshBlipType_jpeg))
        return data;
    const int32_t pixelsWide = std::min<int32_t>(width / 15, 0xFFFF);
    const int32_t pixelsHigh = std::min<int32_t>(height / 15, 0xFFFF);
    if (pixelsWide <= 0 || pixelsHigh <= 0)
        return ORX::Smart_ptr<SC_PictureData>();
    return ORX::Smart_ptr<SC_PictureData>(new SC_PictureDataW2003(
        data->getData(), static_cast<int32_t>(data->getNumBytes()), pixelsWide, pixelsHigh, kind, 0));
}

void SC_PictureAccessorW2003::readDrawings(WrdBinaryReader& reader)
{
    // DggInfo: the drawing group, then each drawing after a label byte (0
    // the main text's, 1 the headers').
    const WrdFileInformationBlock::FCLCB entry = reader.getFib().getFCLCB(eDggInfo);
    WrdParser& parser = reader.getParser();
    SsrwOOStream* table = parser.getTableStream();
    if (!table || entry.lcb < 8 || entry.fc < 0 || uint64_t(uint32_t(entry.fc)) + entry.lcb > parser.getTableSize())
        return;
    auto bytes = std::make_shared<std::vector<unsigned char>>(entry.lcb);
    table->seek(entry.fc, STG_START);
    uint32_t got = entry.lcb;
    table->read(bytes->data(), &got);
    if (got != entry.lcb)
        return;
    const auto recordEnd = [&](uint64_t at) -> uint64_t {
        if (at + 8 > bytes->size())
            return 0;
        const unsigned char* h = bytes->data() + at;
        const uint64_t length = uint32_t(h[4]) | uint32_t(h[5]) << 8 | uint32_t(h[6]) << 16 | uint32_t(h[7]) << 24;
        return at + 8 + length <= bytes->size() ? at + 8 + length : 0;
    };
    uint64_t at = recordEnd(0);
    for (int part = 0; part < 2 && at && at + 9 <= bytes->size(); ++part)
    {
        const unsigned char label = (*bytes)[at];
        const uint64_t end = recordEnd(at + 1);
        if (label > 1 || !end)
            break;
        try
        {
            m_drawing->drawn[label].read(bytes, static_cast<uint32_t>(at + 1));
        }
        catch (const CsException&)
        {
            // A drawing that cannot be read whole draws no shapes of its own.
        }
        at = end;
    }
}

EshIterator<EshObject>* SC_PictureAccessorW2003::readDrawnShape(uint32_t shapeId, EshContentBase*& shape)
{
    shape = nullptr;
    DrawingPictures& drawing = drawingPictures();
    for (const EshDrawingShapes& drawn : drawing.drawn)
        if (EshContentBase* found = drawn.topShape(shapeId))
        {
            // A picture is drawn from its blip, a text box with its text.
            const EshShape* own = dynamic_cast<const EshShape*>(found);
            if (own && !own->getContentData().getSp().isGroup() && own->getImageData().isBlipSet())
                return nullptr;
            shape = found;
            return drawn.rootOf(shapeId);
        }
    return nullptr;
}

ORX::Smart_ptr<SC_PictureData> SC_PictureAccessorW2003::readShapeFillPictureData(uint32_t shapeId, bool& tiled)
{
    tiled = false;
    EshContentBase* found = nullptr;
    std::unique_ptr<EshIterator<EshObject>> root(readDrawnShape(shapeId, found));
    const EshShape* shape = dynamic_cast<const EshShape*>(found);
    if (!root || !shape || shape->getContentData().getSp().isGroup() || !shape->hasFillOn())
        return ORX::Smart_ptr<SC_PictureData>();
    const EshFill& fill = shape->getFill();
    const int32_t type = fill.isFillTypeSet() ? fill.getFillType() : 0;
    const DrawingPictures& drawing = drawingPictures();
    const uint32_t blip = fill.isBlipSet() ? fill.getBlip() : 0;
    if ((type != 2 && type != 3) || blip == 0 || blip > drawing.entries.size())
        return ORX::Smart_ptr<SC_PictureData>();
    tiled = type == 2;
    return drawing.entries[blip - 1];
}

EshObjectProvider* SC_PictureAccessorW2003::newShapePictures()
{
    DrawingPictures& drawing = drawingPictures();
    return drawing.entries.empty() ? nullptr : new PictureDataBlips(drawing.entries);
}

SC_PictureAccessorW2003::DrawingPictures& SC_PictureAccessorW2003::drawingPictures()
{
    if (m_drawing)
        return *m_drawing;
    linkPictures();
    m_drawing.reset(new DrawingPictures());
    WrdBinaryReader* reader = dynamic_cast<WrdBinaryReader*>(m_wordReader);
    if (!reader)
        return *m_drawing;
    try
    {
        WrdObjectFactory factory;
        std::unique_ptr<WrdPictureProperties> onePixel(
            static_cast<WrdPictureProperties*>(factory.createObject(eWrdPictureProperties)));
        onePixel->setGoalSize(eCsCoordHorizontal, 15);
        onePixel->setGoalSize(eCsCoordVertical, 15);
        WrdEshRoot part;
        // Each part moves the reader forward; the count only guards the loop.
        for (uint32_t guard = 0; guard < 16; ++guard)
        {
            part.setEshType(eEshNone);
            reader->read(part);
            const EshTypeEnums kind = part.getEshType();
            if (kind == eEshNone || kind > eEshHeaderDocumentDrawing)
                break;
            EshRoot root;
            reader->read(root);
            if (root.getNumChildren() == 0)
                continue;
            // A shape's alignment across and down, 0 for placed by its
            // offsets (posh and posv: 1 to 5 as SC_ShapeAlign).
            const auto noteAlignment = [&](const EshContentBase& shape) {
                const std::pair<int32_t, int32_t> aligned(std::max(0, shapeRelation(shape, kHorizontalAlignment, 5)),
                                                          std::max(0, shapeRelation(shape, kVerticalAlignment, 5)));
                if (aligned.first > 0 || aligned.second > 0)
                    m_drawing->alignments[shape.getContentData().getSp().getShapeId()] = aligned;
            };
            WrdReadDrawingObjects(*reader, root, [&](EshObject& object) {
                if (const EshBSE* entry = dynamic_cast<const EshBSE*>(&object))
                {
                    if (kind == eEshDrawingGroup)
                        m_drawing->entries.push_back(PictureDataOf(*entry, *onePixel));
                }
                else if (const EshGroup* group = dynamic_cast<const EshGroup*>(&object))
                {
                    // A group placed on the page says so on its own shape.
                    const std::pair<int32_t, int32_t> relation(shapeRelation(*group, kHorizontalRelation),
                                                               shapeRelation(*group, kVerticalRelation));
                    if (relation.first >= 0 || relation.second >= 0)
                        m_drawing->relations[group->getContentData().getSp().getShapeId()] = relation;
                    noteAlignment(*group);
                }
                else if (const EshShape* shape = dynamic_cast<const EshShape*>(&object))
                {
                    const std::pair<int32_t, int32_t> relation(shapeRelation(*shape, kHorizontalRelation),
                                                               shapeRelation(*shape, kVerticalRelation));
                    if (relation.first >= 0 || relation.second >= 0)
                        m_drawing->relations[shape->getContentData().getSp().getShapeId()] = relation;
                    noteAlignment(*shape);
                    std::array<int32_t, 4> insets;
                    if (shapeTextInsets(*shape, insets))
                        m_drawing->textInsets[shape->getContentData().getSp().getShapeId()] = insets;
                    m_drawing->looks[shape->getContentData().getSp().getShapeId()] = shapeLook(*shape);
                    const EshShapeImageData& image = shape->getImageData();
                    if (!image.isBlipSet())
                        return;
                    AnchoredPicture& picture = m_drawing->shapes[shape->getContentData().getSp().getShapeId()];
                    picture.shapeId = shape->getContentData().getSp().getShapeId();
                    picture.blip = image.getBlip();
                    picture.colours = EshPictureColours::of(image);
                    const bool set[4] = {image.isCropLeftSet(), image.isCropTopSet(), image.isCropRightSet(),
                                         image.isCropBottomSet()};
                    const int32_t value[4] = {image.getCropLeft(), image.getCropTop(), image.getCropRight(),
                                              image.getCropBottom()};
                    for (int i = 0; i < 4; ++i)
                    {
                        picture.cropped = picture.cropped || set[i];
                        picture.crop[i] = cropFraction(set[i], value[i]);
                    }
                }
            });
        }
        readDrawings(*reader);
        for (TextTypeEnums story : {eMainText, eHeaderText})
        {
            WrdFileShapeAddressTable table;
            table.textType = story;
            reader->read(table);
            for (uint32_t i = 0; i < table.getNumberOfEntries(); ++i)
                m_drawing->anchors[std::make_pair(int(story), table[i].cp)] = table[i].shapeId;
        }
    }
    catch (const CsException&)
    {
        // A drawing that cannot be read gives no anchored pictures.
    }
    return *m_drawing;
}

const SC_PictureAccessorW2003::AnchoredPicture* SC_PictureAccessorW2003::anchoredPicture(
    const SC_PictureAccessorKeyW2003& key)
{
    if (key.getCP() == 0)
        return nullptr;
    DrawingPictures& drawing = drawingPictures();
    const auto anchor = drawing.anchors.find(std::make_pair(int(key.getTextType()), key.getCP() - 1));
    if (anchor == drawing.anchors.end())
        return nullptr;
    const auto shape = drawing.shapes.find(anchor->second);
    if (shape == drawing.shapes.end())
        return nullptr;
    const uint32_t blip = shape->second.blip;
    if (blip == 0 || blip > drawing.entries.size() || !drawing.entries[blip - 1])
        return nullptr;
    shape->second.data = drawing.entries[blip - 1];
    return &shape->second;
}

ORX::Smart_ptr<SC_PictureData> SC_PictureAccessorW2003::PictureDataOf(const WrdPicture& picture)
{
    const WrdEshRoot* blob = picture.getPictureBlob();
    const WrdPictureProperties* properties = picture.getWrdPictureProperties();
    if (!blob || blob->getNumChildren() == 0 || !properties)
        return ORX::Smart_ptr<SC_PictureData>();
    const EshBSE* entry = dynamic_cast<const EshBSE*>(blob->getChild(0));
    return entry ? PictureDataOf(*entry, *properties) : ORX::Smart_ptr<SC_PictureData>();
}

ORX::Smart_ptr<SC_PictureData> SC_PictureAccessorW2003::PictureDataOf(const EshBSE& entry,
                                                                    const WrdPictureProperties& properties)
{
    const EshBlip* blip = entry.getBlip();
    if (!blip)
        return ORX::Smart_ptr<SC_PictureData>();
    const int32_t kind = blip->getBlipType();
    switch (kind)
    {
    case EshBlipType_emf:
    case EshBlipType_wmf:
    case EshBlipType_pict:
    {
        const EshMetafileBlip* metafile = dynamic_cast<const EshMetafileBlip*>(blip);
        if (!metafile)
            return ORX::Smart_ptr<SC_PictureData>();
        const EshMetafileBlipInfo* chosen = &metafile->getPrimary();
        if (chosen->getType() == EshBlipType_pict && metafile->hasSecondary())
        {
            const EshBlipTypeEnums second = metafile->getSecondary().getType();
            if (second == EshBlipType_wmf || second == EshBlipType_emf)
                chosen = &metafile->getSecondary();
        }
        int32_t chosenKind = chosen->getType();
        // A primary part with an unknown signature is of the record's kind.
        if (chosen == &metafile->getPrimary() && (chosenKind < kEmf || chosenKind > kPict))
            chosenKind = kind;
        if (chosenKind < kEmf || chosenKind > kPict)
            return ORX::Smart_ptr<SC_PictureData>();
        const CsRect<int32_t>& b = chosen->m_bounds;
        const int64_t width = static_cast<int64_t>(b[2]) - b[0], height = static_cast<int64_t>(b[3]) - b[1];
        if (width < 0 || height < 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF)
            return ORX::Smart_ptr<SC_PictureData>();
        // The driver inflates only what is stored deflated.
        const uint32_t uncompressed =
            chosen->m_compression == EshMetafileBlipInfo::Deflate ? chosen->m_uncompressedSize : 0;
        if (uncompressed > 0x7FFFFFFFu)
            return ORX::Smart_ptr<SC_PictureData>();
        return dataOf(chosen->getData(), static_cast<int32_t>(width), static_cast<int32_t>(height), chosenKind,
                      static_cast<int32_t>(uncompressed));
    }
    case EshBlipType_jpeg:
    case EshBlipType_cmykJpeg:
    case EshBlipType_png:
    case EshBlipType_dib:
    {
        const int32_t width = static_cast<uint16_t>(properties.getGoalSize(eCsCoordHorizontal) / 15u);
        const int32_t height = static_cast<uint16_t>(properties.getGoalSize(eCsCoordVertical) / 15u);
        if (width <= 0 || height <= 0)
            return ORX::Smart_ptr<SC_PictureData>();
        const OcBinaryData* bytes = nullptr;
        if (const EshBitmapBlip* bitmap = dynamic_cast<const EshBitmapBlip*>(blip))
            bytes = &bitmap->getPrimary().getData();
        else if (const EshDibBlip* dib = dynamic_cast<const EshDibBlip*>(blip))
            bytes = &dib->getPrimary().getData();
        if (!bytes)
            return ORX::Smart_ptr<SC_PictureData>();
        return dataOf(*bytes, width, height, kind, 0);
    }
    default: return ORX::Smart_ptr<SC_PictureData>();
    }
}

} // namespace SCEngine
} // namespace ORX
