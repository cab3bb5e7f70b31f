/*
 * Answers requests about a document's pictures by passing each to the accessor that serves it, and
 * builds Word picture records for inserted pictures from the bytes their key carries. A request
 * with a key goes through select, which asks the opened file's accessor first and the inserted
 * pictures' accessor second; a request with a shape id can go only to the opened file's accessor.
 * For inserted pictures, the raw data first becomes an unscaled record, then the key's scale and
 * crop are put on it, and the layout description takes its properties from that record. Nothing is
 * cached, so each call builds its result anew.
 */
#include "engines/wordprocessing/model/SC_PictureAccessor.h"

#include "engines/wordprocessing/model/SC_Picture.h"
#include "engines/wordprocessing/model/SC_PictureAccessorKeyExternal.h"
#include "engines/wordprocessing/model/WrdPictureHelper.h"
#include "formats/word/WrdPicture.h"

#include <algorithm>
#include <cmath>

namespace ORX {
namespace SCEngine {

namespace {

const int32_t kBlipDib = 7;
const int32_t kBlipWmf = 3;

// The external key behind a key this accessor serves.
const SC_PictureAccessorKeyExternal* external(const SC_PictureAccessorExternal& accessor,
                                              const SC_PictureAccessorKey& key)
{
    // The cast holds because the external accessor overrides visitExternal alone, so isAcceptable
    // is true just for keys whose visit calls it. Accepting another kind of key there would make
    // this cast wrong.
    return accessor.isAcceptable(key) ? static_cast<const SC_PictureAccessorKeyExternal*>(&key) : nullptr;
}

} // namespace

uint32_t SC_PictureAccessor::BlipDataOffset(SC_PictureData& data)
{
    const unsigned char* bytes = data.getData();
    // The length is tested before the bytes are read. Data of exactly 14 bytes passes and gives
    // offset 14, which leaves no pixels; createWrdPicture turns that into null.
    if (data.getBlipType() == kBlipDib && bytes && data.getNumBytes() >= 14 && bytes[0] == 0x42 && bytes[1] == 0x4D)
        return 14;
    // A WMF is stored without its placeable header: the blip's bounds and
    // size say what it said.
    if (data.getBlipType() == kBlipWmf && bytes && data.getNumBytes() > 22 && bytes[0] == 0xD7 && bytes[1] == 0xCD &&
        bytes[2] == 0xC6 && bytes[3] == 0x9A)
        return 22;
    return 0;
}

std::unique_ptr<WrdPicture> SC_PictureAccessor::createWrdPicture(SC_PictureData& data, bool flag)
{
    const unsigned char* bytes = data.getData();
    const uint32_t count = data.getNumBytes();
    const uint32_t skip = BlipDataOffset(data);
    // Testing count <= skip first keeps the unsigned subtraction from wrapping, and the upper
    // limit keeps the later casts to int32_t in range. Data without bytes ends here even when flag
    // is false, although the description would not use them.
    if (!bytes || count <= skip || count - skip > 0x7FFFFF00u)
        return std::unique_ptr<WrdPicture>();
    WrdPictureHelper helper;
    const int32_t kind = data.getBlipType();
    const bool metafile = kind >= 2 && kind <= 4;
    // Bitmaps are sized at 15 twips a pixel; a metafile's size is its own
    // bounds, in the same pixels.
    helper.setWidthInPixels(static_cast<int32_t>(std::min<uint32_t>(data.getWidth(), 0xFFFF / 15)));
    // The cap is 4369 pixels, as 4369 × 15 = 65535 twips still fits 16 bits. Each side is capped
    // on its own: 8738 by 1000 becomes 4369 by 1000.
    helper.setHeightInPixels(static_cast<int32_t>(std::min<uint32_t>(data.getHeight(), 0xFFFF / 15)));
    if (flag)
        helper.setBlipData(bytes + skip, static_cast<int32_t>(count - skip), kind,
                           metafile ? static_cast<int32_t>(std::min<uint32_t>(data.getWidth(), 0x7FFFFFFF)) : 0,
                           metafile ? static_cast<int32_t>(std::min<uint32_t>(data.getHeight(), 0x7FFFFFFF)) : 0);
    else
    {
        // Only the description: the sizes without the bytes.
        helper.setBlipData(nullptr, 0, 1);
    }
    return std::unique_ptr<WrdPicture>(helper.releaseWrdPicture());
}

std::unique_ptr<SC_Picture> SC_PictureAccessorExternal::readPicture(const SC_PictureAccessorKey& key)
{
    const SC_PictureAccessorKeyExternal* k = external(*this, key);
    if (!k || !k->getData())
        return std::unique_ptr<SC_Picture>();
    std::unique_ptr<WrdPicture> word = createShownWrdPicture(*k, false);
    if (!word)
        return std::unique_ptr<SC_Picture>();
    std::unique_ptr<SC_Picture> picture(new SC_PictureExternal());
    // The properties move from the record to the picture, which then owns them; the record itself
    // is dropped on return. The scale has to be on the record before this step.
    picture->setPictureProperties(word->releaseWrdPictureProperties());
    if (k->isCropped())
    {
        const double* crop = k->getCropping();
        // The layout gets the key's fractions as they are, while the record's frame shape gets
        // them clamped and rounded.
        picture->setCropping(crop[0], crop[1], crop[2], crop[3]);
    }
    return picture;
}

ORX::Smart_ptr<SC_PictureData> SC_PictureAccessorExternal::readPictureData(const SC_PictureAccessorKey& key)
{
    const SC_PictureAccessorKeyExternal* k = external(*this, key);
    // Hands out the key's own data, with neither scale nor crop applied.
    return k ? k->getData() : ORX::Smart_ptr<SC_PictureData>();
}

std::unique_ptr<WrdPicture> SC_PictureAccessorExternal::createWrdPicture(const SC_PictureAccessorKey& key, bool flag)
{
    const SC_PictureAccessorKeyExternal* k = external(*this, key);
    if (!k || !k->getData())
        return std::unique_ptr<WrdPicture>();
    return createShownWrdPicture(*k, flag);
}

// The key must hold data, as it is dereferenced unchecked; both callers test getData first.
std::unique_ptr<WrdPicture> SC_PictureAccessorExternal::createShownWrdPicture(const SC_PictureAccessorKeyExternal& key,
                                                                             bool flag)
{
    std::unique_ptr<WrdPicture> word = createWrdPicture(*key.getData(), flag);
    if (word && word->getWrdPictureProperties())
    {
        WrdPictureHelper helper(*word);
        helper.setScaleFactorX(key.getScaleX());
        helper.setScaleFactorY(key.getScaleY());
        // The crop goes on the picture's frame shape, in 16.16 fractions.
        if (key.isCropped())
        {
            const double* crop = key.getCropping();
            const auto fixed = [](double fraction) {
                // Clamps to 0 to 1, then rounds to the nearest step: 0.25 gives 16384, 0.1 gives
                // 6554, and 1.5 gives 65536.
                return static_cast<int32_t>(std::floor(std::min(1.0, std::max(0.0, fraction)) * 65536 + 0.5));
            };
            helper.setCropLeft(fixed(crop[0]));
            helper.setCropTop(fixed(crop[1]));
            helper.setCropRight(fixed(crop[2]));
            helper.setCropBottom(fixed(crop[3]));
        }
    }
    return word;
}

SC_PictureAccessorSet::SC_PictureAccessorSet(SC_PictureAccessor* embedded)
    : m_external(new SC_PictureAccessorExternal()), m_embedded(embedded)
{
}

SC_PictureAccessorSet::~SC_PictureAccessorSet() {}

// The choice is made afresh on each call, so after releaseEmbedded the keys of the opened file
// find no accessor. The result stays owned by the set.
SC_PictureAccessor* SC_PictureAccessorSet::select(const SC_PictureAccessorKey& key) const
{
    if (m_embedded && m_embedded->isAcceptable(key))
        return m_embedded.get();
    if (m_external->isAcceptable(key))
        return m_external.get();
    return nullptr;
}

std::unique_ptr<SC_Picture> SC_PictureAccessorSet::readPicture(const SC_PictureAccessorKey& key)
{
    SC_PictureAccessor* accessor = select(key);
    return accessor ? accessor->readPicture(key) : std::unique_ptr<SC_Picture>();
}

ORX::Smart_ptr<SC_PictureData> SC_PictureAccessorSet::readPictureData(const SC_PictureAccessorKey& key)
{
    SC_PictureAccessor* accessor = select(key);
    return accessor ? accessor->readPictureData(key) : ORX::Smart_ptr<SC_PictureData>();
}

// Without an embedded accessor crop is left as the caller had it, so it has meaning only beside a
// non-empty result.
ORX::Smart_ptr<SC_PictureData> SC_PictureAccessorSet::readShapePictureData(uint32_t shapeId, int32_t width,
                                                                          int32_t height, double crop[4])
{
    return m_embedded ? m_embedded->readShapePictureData(shapeId, width, height, crop)
                      : ORX::Smart_ptr<SC_PictureData>();
}

bool SC_PictureAccessorSet::readPictureNames(const SC_PictureAccessorKey& key, ORX::zvstring& name,
                                             ORX::zvstring& description)
{
    SC_PictureAccessor* accessor = select(key);
    if (accessor)
        return accessor->readPictureNames(key, name, description);
    // Cleared so that a caller reusing its strings does not keep the names of an earlier picture.
    name.clear();
    description.clear();
    return false;
}

EshPictureColours SC_PictureAccessorSet::readPictureColours(const SC_PictureAccessorKey& key)
{
    SC_PictureAccessor* accessor = select(key);
    return accessor ? accessor->readPictureColours(key) : EshPictureColours();
}

EshPictureColours SC_PictureAccessorSet::readShapePictureColours(uint32_t shapeId)
{
    return m_embedded ? m_embedded->readShapePictureColours(shapeId) : EshPictureColours();
}

// Without an embedded accessor this and the next methods give the same defaults as the base class,
// so callers need not tell the two cases apart.
void SC_PictureAccessorSet::readShapeRelations(uint32_t shapeId, int32_t& horizontal, int32_t& vertical)
{
    if (m_embedded)
        m_embedded->readShapeRelations(shapeId, horizontal, vertical);
    else
        horizontal = vertical = -1;
}

void SC_PictureAccessorSet::readShapeAlignment(uint32_t shapeId, int32_t& across, int32_t& down)
{
    if (m_embedded)
        m_embedded->readShapeAlignment(shapeId, across, down);
    else
        across = down = 0;
}

void SC_PictureAccessorSet::readShapeTextInsets(uint32_t shapeId, int32_t insets[4])
{
    if (m_embedded)
        m_embedded->readShapeTextInsets(shapeId, insets);
    else
        DefaultTextInsets(insets);
}

SC_PictureAccessor::ShapeLook SC_PictureAccessorSet::readShapeLook(uint32_t shapeId)
{
    return m_embedded ? m_embedded->readShapeLook(shapeId) : ShapeLook();
}

EshIterator<EshObject>* SC_PictureAccessorSet::readDrawnShape(uint32_t shapeId, EshContentBase*& shape)
{
    // Set before the call so that the caller's pointer is null when no accessor is there to write
    // it.
    shape = nullptr;
    return m_embedded ? m_embedded->readDrawnShape(shapeId, shape) : nullptr;
}

EshObjectProvider* SC_PictureAccessorSet::newShapePictures()
{
    return m_embedded ? m_embedded->newShapePictures() : nullptr;
}

ORX::Smart_ptr<SC_PictureData> SC_PictureAccessorSet::readShapeFillPictureData(uint32_t shapeId, bool& tiled)
{
    tiled = false;
    return m_embedded ? m_embedded->readShapeFillPictureData(shapeId, tiled) : ORX::Smart_ptr<SC_PictureData>();
}

std::unique_ptr<WrdPicture> SC_PictureAccessorSet::createWrdPicture(const SC_PictureAccessorKey& key, bool flag)
{
    SC_PictureAccessor* accessor = select(key);
    return accessor ? accessor->createWrdPicture(key, flag) : std::unique_ptr<WrdPicture>();
}

} // namespace SCEngine
} // namespace ORX
