/*
 * Wraps one Word picture record, either built from scratch and owned or borrowed from the caller,
 * and lets sizes, scaling, cropping, colours, names, borders and picture bytes be read or changed
 * in place. Sizes, scaling and borders go to the picture's properties, while cropping, colours and
 * names go to its frame shape, reached through a cached pointer into the picture's own tree. When
 * the target is absent, setters throw CsException(1004); shape getters fall back to zero, empty or
 * default values instead. Picture bytes take a separate path: they are packed into a new blip
 * store entry under a fresh root that becomes the picture's blob.
 */
#include "engines/wordprocessing/model/WrdPictureHelper.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include <zlib.h>

#include "engines/wordprocessing/model/SC_Border.h"
#include "formats/officeart/EshBSE.h"
#include "formats/officeart/EshBlip.h"
#include "formats/officeart/EshOpt.h"
#include "formats/officeart/EshOptValues.h"
#include "formats/officeart/EshShapeImageData.h"
#include "formats/officeart/EshShapeProperties.h"
#include "foundation/base/CsString.h"
#include "formats/word/WrdBorder.h"
#include "formats/word/WrdEshClientRecords.h"
#include "formats/word/WrdEshRoot.h"
#include "formats/word/WrdEshShape.h"
#include "formats/word/WrdObjectFactory.h"
#include "formats/word/WrdPicture.h"
#include "formats/word/WrdPictureProperties.h"
#include "foundation/base/CsException.h"

namespace ORX {
namespace SCEngine {

namespace {

const int32_t kHeaderSize = 68;
const uint16_t kBlipFlagsId = 0x106;
// EMU per pixel at 96 pixels an inch.
const int64_t kEmuPerPixel = 9525;

// Selectors for crop and setCrop only. Their switches handle the bottom side as the default case,
// so a new value added here would be taken for the bottom until both get a case for it.
enum CropSide
{
    kCropLeft,
    kCropTop,
    kCropRight,
    kCropBottom
};

// The common gate to the record's properties: it throws when there is no picture, as after
// releaseWrdPicture, or when a wrapped picture has no properties, so callers can use the reference
// unchecked.
WrdPictureProperties& properties(WrdPicture* picture)
{
    if (!picture || !picture->getWrdPictureProperties())
        throw CsException(1004);
    return *picture->getWrdPictureProperties();
}

// Saturates to the unsigned 16-bit range instead of letting the cast wrap: -5 gives 0 and 70000
// gives 65535, where a bare cast would give 4464. The scale factors use it too.
uint16_t clampGoal(int32_t n)
{
    return static_cast<uint16_t>(n < 0 ? 0 : n > 0xFFFF ? 0xFFFF : n);
}

// A copy of the bytes in the blip part.
void fill(OcBinaryData& data, const unsigned char* bytes, int32_t n)
{
    // With nothing to copy, data keeps the state it was constructed with; no buffer is allocated.
    if (n <= 0 || !bytes)
        return;
    data.allocBuffer(static_cast<uint32_t>(n));
    std::memcpy(data.m_pBuffer, bytes, static_cast<size_t>(n));
    data.m_length = static_cast<uint32_t>(n);
}

} // namespace

// Every part stays in a unique_ptr until its parent takes it, because the destructor doesn't run
// when a constructor throws; m_picture is therefore set last.
WrdPictureHelper::WrdPictureHelper() : m_ownsPicture(true), m_picture(nullptr), m_blipSize(0), m_blipType(1), m_shape(nullptr)
{
    std::unique_ptr<WrdPicture> picture(new WrdPicture());
    WrdObjectFactory factory;
    std::unique_ptr<WrdPictureProperties> props(
        static_cast<WrdPictureProperties*>(factory.createObject(eWrdPictureProperties)));
    if (!props)
        throw CsException(1004);
    props->mappingMode = 100;
    props->scaleX = 1000;
    props->scaleY = 1000;
    // The data size equals the header size while there are no picture bytes; setBlipData later
    // adds their count.
    props->headerSize = kHeaderSize;
    props->dataSize = kHeaderSize;
    picture->setWrdPictureProperties(props.release());

    std::unique_ptr<WrdEshShape> shape(new WrdEshShape());
    shape->getShapeProperties().setShapeType(static_cast<EshShapeTypeEnums>(75));
    // A shape id, as Word and LibreOffice give their inline pictures (1025,
    // the first of a drawing's): LibreOffice ignores the header's scale of
    // a picture whose shape has none.
    shape->getContentData().getSp().setShapeId(1025);
    EshBlipFlags flags = EshBlipFlags::decode(2);
    shape->getContentData().getPrimary().setBlipFlagsProperty(kBlipFlagsId, flags);
    // The shape refers to blip 1, and setBlipData puts at most one entry in the blob.
    shape->getImageData().setBlip(1);
    shape->getImageData().takeBlipName(new CsString());
    // No outline at first; setBorder turns it on when it stores a drawn border with an explicit
    // colour.
    shape->getStroke().setOn(false);
    shape->clientAnchor = new WrdEshClientAnchor();
    shape->clientAnchor->anchor = 0x80000000u;
    // Kept before the shape is released to the root below. From then on this pointer is only
    // borrowed and lives as long as the picture's tree.
    m_shape = shape.get();

    std::unique_ptr<WrdEshRoot> globals(new WrdEshRoot());
    globals->setEshType(eEshPictureShape);
    globals->addChild(shape.release(), true);
    picture->setPictureGlobals(globals.release());
    m_picture = picture.release();
}

// The blip size and type describe only what setBlipData stores through this helper, so they start
// at 0 and 1 even if the wrapped picture already has a blob.
WrdPictureHelper::WrdPictureHelper(WrdPicture& picture)
    : m_ownsPicture(false), m_picture(&picture), m_blipSize(0), m_blipType(1), m_shape(nullptr)
{
    // Without globals, or with a shape of another class, m_shape stays null: cropping then reads
    // as 0 and setting it throws.
    if (picture.getPictureGlobals())
        m_shape = dynamic_cast<EshShape*>(picture.getShape());
}

WrdPictureHelper::~WrdPictureHelper()
{
    if (m_ownsPicture)
        delete m_picture;
}

// Ownership passes to the caller only if the helper had it; a wrapped picture still belongs to
// whoever owned it before. Clearing the shape as well keeps the helper from reaching into a
// picture that may since have been deleted.
WrdPicture* WrdPictureHelper::releaseWrdPicture()
{
    WrdPicture* picture = m_picture;
    m_picture = nullptr;
    m_shape = nullptr;
    m_ownsPicture = false;
    return picture;
}

void WrdPictureHelper::setWidthInTwips(int32_t n)
{
    properties(m_picture).setGoalSize(eCsCoordHorizontal, clampGoal(n));
}

void WrdPictureHelper::setHeightInTwips(int32_t n)
{
    properties(m_picture).setGoalSize(eCsCoordVertical, clampGoal(n));
}

int32_t WrdPictureHelper::getWidthInTwips() const
{
    return properties(m_picture).getGoalSize(eCsCoordHorizontal);
}

int32_t WrdPictureHelper::getHeightInTwips() const
{
    return properties(m_picture).getGoalSize(eCsCoordVertical);
}

void WrdPictureHelper::setScaleFactorX(int32_t n)
{
    properties(m_picture).scaleX = clampGoal(n);
}

void WrdPictureHelper::setScaleFactorY(int32_t n)
{
    properties(m_picture).scaleY = clampGoal(n);
}

// Each value is read only if its property is set on the shape. As a 16.16 fraction, 0x4000 crops a
// quarter of that side's dimension.
int32_t WrdPictureHelper::crop(uint16_t side) const
{
    if (!m_shape)
        return 0;
    const EshShapeImageData& image = m_shape->getImageData();
    switch (side)
    {
    case kCropLeft: return image.isCropLeftSet() ? image.getCropLeft() : 0;
    case kCropTop: return image.isCropTopSet() ? image.getCropTop() : 0;
    case kCropRight: return image.isCropRightSet() ? image.getCropRight() : 0;
    default: return image.isCropBottomSet() ? image.getCropBottom() : 0;
    }
}

void WrdPictureHelper::setCrop(uint16_t side, int32_t n)
{
    if (!m_shape)
        throw CsException(1004);
    EshShapeImageData& image = m_shape->getImageData();
    switch (side)
    {
    case kCropLeft: image.setCropLeft(n); break;
    case kCropTop: image.setCropTop(n); break;
    case kCropRight: image.setCropRight(n); break;
    default: image.setCropBottom(n); break;
    }
}

int32_t WrdPictureHelper::getCropLeft() const { return crop(kCropLeft); }
int32_t WrdPictureHelper::getCropTop() const { return crop(kCropTop); }
int32_t WrdPictureHelper::getCropRight() const { return crop(kCropRight); }
int32_t WrdPictureHelper::getCropBottom() const { return crop(kCropBottom); }
void WrdPictureHelper::setCropLeft(int32_t n) { setCrop(kCropLeft, n); }
void WrdPictureHelper::setCropTop(int32_t n) { setCrop(kCropTop, n); }
void WrdPictureHelper::setCropRight(int32_t n) { setCrop(kCropRight, n); }
void WrdPictureHelper::setCropBottom(int32_t n) { setCrop(kCropBottom, n); }

ORX::zvstring WrdPictureHelper::text(uint32_t id) const
{
    // Copies by the stored count, so the text need not end in a zero unit. A missing shape,
    // property or buffer gives an empty string.
    const CsString* held = m_shape ? m_shape->getShapeProperties().getText(id) : nullptr;
    if (!held || !held->m_pBuffer)
        return ORX::zvstring();
    return ORX::zvstring(held->m_pBuffer, held->m_ulCount);
}

void WrdPictureHelper::setText(uint32_t id, const ORX::zvstring& text)
{
    if (!m_shape)
        throw CsException(1004);
    m_shape->getShapeProperties().setText(id, text.data(), static_cast<uint32_t>(text.size()));
}

ORX::zvstring WrdPictureHelper::getName() const { return text(EshShapeProperties::NameId); }
ORX::zvstring WrdPictureHelper::getDescription() const { return text(EshShapeProperties::DescriptionId); }
void WrdPictureHelper::setName(const ORX::zvstring& name) { setText(EshShapeProperties::NameId, name); }
void WrdPictureHelper::setDescription(const ORX::zvstring& description)
{
    setText(EshShapeProperties::DescriptionId, description);
}

// Empty texts are skipped, so the target keeps its own name or description where this picture has
// none. It also means a target without a shape throws only if there is something to copy.
void WrdPictureHelper::copyNamesTo(WrdPictureHelper& other) const
{
    const ORX::zvstring name = getName(), description = getDescription();
    if (!name.empty())
        other.setName(name);
    if (!description.empty())
        other.setDescription(description);
}

EshPictureColours WrdPictureHelper::getColours() const
{
    return m_shape ? EshPictureColours::of(m_shape->getImageData()) : EshPictureColours();
}

void WrdPictureHelper::setColours(const EshPictureColours& colours)
{
    if (!m_shape)
        throw CsException(1004);
    colours.applyTo(m_shape->getImageData());
}

ORX::Smart_ptr<SC_Border> WrdPictureHelper::border(int side) const
{
    // An absent border comes back as an empty pointer, which copyBordersTo relies on to tell which
    // sides to skip.
    const WrdBorder* b = properties(m_picture).getBorder(static_cast<CsSide>(side));
    if (!b)
        return ORX::Smart_ptr<SC_Border>();
    return ORX::Smart_ptr<SC_Border>(new SC_Border(*b));
}

void WrdPictureHelper::setBorder(int side, const SC_Border& border)
{
    WrdBorder* b = properties(m_picture).getBorderReference(static_cast<CsSide>(side));
    if (!b)
        throw CsException(1004);
    *b = border.getVeltrixObject();
    // The picture's drawing keeps a drawn outline's exact colour and width
    // beside the border's sixteen colours, as Word 2000 on writes it.
    if (m_shape && b->borderType != 0 && b->colourIndex != eWord97Auto)
    {
        EshColor colour;
        EshColor::rgb(static_cast<unsigned char>(b->colour.red), static_cast<unsigned char>(b->colour.green),
                      static_cast<unsigned char>(b->colour.blue), colour);
        // The shape has one outline for all four sides, so the last qualifying border set decides
        // its colour and weight. A width of 20 gives a weight of 12700.
        m_shape->getStroke().setColor(colour);
        m_shape->getStroke().setWeight(static_cast<int32_t>(border.GetWidth()) * 635);
        m_shape->getStroke().setOn(true);
    }
}

ORX::Smart_ptr<SC_Border> WrdPictureHelper::getLeftBorder() const { return border(eCsSideLeft); }
ORX::Smart_ptr<SC_Border> WrdPictureHelper::getTopBorder() const { return border(eCsSideTop); }
ORX::Smart_ptr<SC_Border> WrdPictureHelper::getRightBorder() const { return border(eCsSideRight); }
ORX::Smart_ptr<SC_Border> WrdPictureHelper::getBottomBorder() const { return border(eCsSideBottom); }
void WrdPictureHelper::setLeftBorder(const SC_Border& b) { setBorder(eCsSideLeft, b); }
void WrdPictureHelper::setTopBorder(const SC_Border& b) { setBorder(eCsSideTop, b); }
void WrdPictureHelper::setRightBorder(const SC_Border& b) { setBorder(eCsSideRight, b); }
void WrdPictureHelper::setBottomBorder(const SC_Border& b) { setBorder(eCsSideBottom, b); }

void WrdPictureHelper::copyBordersTo(WrdPictureHelper& other) const
{
    // The order matters for the target's single outline: the bottom border comes last, so its
    // colour and width win if it qualifies.
    for (int side : {eCsSideLeft, eCsSideRight, eCsSideTop, eCsSideBottom})
    {
        ORX::Smart_ptr<SC_Border> b = border(side);
        if (b)
            other.setBorder(side, *b);
    }
}

void WrdPictureHelper::setBlipData(const unsigned char* bytes, int32_t n, int32_t kind, int32_t width, int32_t height)
{
    if (n < 0 || (n > 0 && !bytes) || n > 0x7FFFFFFF - 64)
        throw CsException(1004);
    // Checks the picture as well as its properties, which is why m_picture can be used unchecked
    // at the end.
    WrdPictureProperties& props = properties(m_picture);
    m_blipSize = n;
    m_blipType = kind;
    props.dataSize = n + props.headerSize;

    std::unique_ptr<WrdEshRoot> root(new WrdEshRoot());
    root->setEshType(eEshPictureBlips);
    // An unsupported kind gives null here; the root is still installed, empty, so the old blob
    // doesn't remain.
    if (EshBSE* entry = NewBlipStoreEntry(bytes, n, kind, width, height))
        root->addChild(entry, true);
    m_picture->setPictureBlob(root.release());
}

// Uses no helper state, so an entry can be made for a store outside any one picture. The entry is
// held by a unique_ptr until the end and is freed if the kind is unsupported or a step throws.
EshBSE* WrdPictureHelper::NewBlipStoreEntry(const unsigned char* bytes, int32_t n, int32_t kind, int32_t width,
                                            int32_t height)
{
    // The upper limit leaves room for the 17 or 50 bytes added to the length below without
    // overflowing int32_t.
    if (n < 0 || (n > 0 && !bytes) || n > 0x7FFFFFFF - 64)
        throw CsException(1004);
    std::unique_ptr<EshBSE> entry(new EshBSE());
    entry->setInstance(static_cast<int16_t>(kind));
    entry->setWin32Type(static_cast<EshBlipTypeEnums>(kind));
    entry->setMacOSType(static_cast<EshBlipTypeEnums>(kind));
    entry->setTag(0xFF);
    entry->setCRef(1);
    entry->setUsage(EshBlipUsage_default);
    entry->setSize(static_cast<uint32_t>(n));

    std::unique_ptr<EshBlip> blip;
    switch (kind)
    {
    case EshBlipType_jpeg:
    case EshBlipType_png:
    {
        const uint16_t type = kind == EshBlipType_jpeg ? EshBlip::Jpeg : EshBlip::Png;
        const uint16_t instance = kind == EshBlipType_jpeg ? 0x46A : 0x6E0;
        std::unique_ptr<EshBitmapBlip> b(new EshBitmapBlip(type));
        // Keeps the lowest bit of the instance the new blip was constructed with. The base values
        // here and below are even, so adding the bit can't carry: 0x46A becomes 0x46A or 0x46B.
        b->setInstance(static_cast<int16_t>(instance + (b->getInstance() & 1)));
        // The record length covers 17 bytes beyond the picture's own: 1000 bytes of PNG give 1017.
        b->setDataLength(n + 17);
        b->getPrimary().m_tag = 0xFF;
        fill(b->getPrimary().getData(), bytes, n);
        blip.reset(b.release());
        break;
    }
    case EshBlipType_dib:
    {
        std::unique_ptr<EshDibBlip> b(new EshDibBlip());
        b->setInstance(static_cast<int16_t>(0x7A8 + (b->getInstance() & 1)));
        b->setDataLength(n + 17);
        b->getPrimary().m_tag = 0xFF;
        fill(b->getPrimary().getData(), bytes, n);
        blip.reset(b.release());
        break;
    }
    case EshBlipType_emf:
    case EshBlipType_wmf:
    case EshBlipType_pict:
    {
        // Stored deflated, as Word stores metafiles and as other readers
        // expect them.
        static const uint16_t kTypes[3] = {EshBlip::Emf, EshBlip::Wmf, EshBlip::Pict};
        // Both tables are indexed by kind minus EshBlipType_emf, so they must stay in the order
        // EMF, WMF, PICT, with consecutive enum values.
        static const uint16_t kInstances[3] = {0x3D4, 0x216, 0x542};
        std::unique_ptr<EshMetafileBlip> b(new EshMetafileBlip(kTypes[kind - EshBlipType_emf]));
        b->setInstance(static_cast<int16_t>(kInstances[kind - EshBlipType_emf] + (b->getInstance() & 1)));
        EshMetafileBlipInfo& info = b->getPrimary();
        // packed goes into compress2 as the buffer's capacity and comes out as the length actually
        // written; compressBound guarantees enough room for any input of n bytes.
        uLongf packed = compressBound(static_cast<uLong>(n));
        std::vector<unsigned char> deflated(packed);
        if (n > 0 && compress2(deflated.data(), &packed, bytes, static_cast<uLong>(n), Z_BEST_COMPRESSION) == Z_OK &&
            packed <= 0x7FFFFF00u)
        {
            info.m_compression = EshMetafileBlipInfo::Deflate;
            fill(info.getData(), deflated.data(), static_cast<int32_t>(packed));
        }
        else
        {
            // Empty input or a failed compression stores the bytes as they are. packed must be
            // reset to n, since the lengths below are taken from it and it still holds the
            // buffer's capacity or a result that isn't used.
            packed = static_cast<uLongf>(n);
            info.m_compression = EshMetafileBlipInfo::NoCompression;
            fill(info.getData(), bytes, n);
        }
        b->setDataLength(static_cast<int32_t>(packed) + 50);
        // Both lengths are recorded: the original one and the one actually stored, which are equal
        // when the bytes weren't deflated.
        info.m_uncompressedSize = static_cast<uint32_t>(n);
        info.m_savedSize = static_cast<uint32_t>(packed);
        info.m_filter = EshMetafileBlipInfo::NoFilter;
        const int32_t w = width > 0 ? width : 0, h = height > 0 ? height : 0;
        info.setBounds(0, 0, w, h);
        // The product is formed in 64 bits and then capped: 100 pixels give 952500 EMU, and from
        // 225458 pixels on the value stays at 0x7FFFFFFF. Negative sizes were already taken as 0.
        info.setSize(static_cast<int32_t>(std::min<int64_t>(w * kEmuPerPixel, 0x7FFFFFFF)),
                     static_cast<int32_t>(std::min<int64_t>(h * kEmuPerPixel, 0x7FFFFFFF)));
        blip.reset(b.release());
        break;
    }
    default: break;
    }
    if (!blip)
        return nullptr;
    entry->takeBlip(blip.release());
    return entry.release();
}

} // namespace SCEngine
} // namespace ORX
