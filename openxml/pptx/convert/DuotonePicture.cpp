#include "openxml/pptx/convert/DuotonePicture.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engines/presentation/model/PZ_ImageList.h"
#include "engines/presentation/model/PZ_PptImageInternal.h"
#include "engines/presentation/model/PZ_UtilsBuf.h"
#include "foundation/base/CsException.h"
#include "openxml/pptx/convert/ColorConverterUtils.h"
#include "openxml/pptx/convert/FillConverter.h"
#include "formats/officeart/EshBlip.h"
#include "platform/graphics/PgImage.h"

namespace ORX {
namespace PZX_Engine_Conv {

namespace {

// The same arithmetic as the drawing of a duotone fill, so that the saved
// copy shows what the screen showed: the colour taken out of its
// premultiplied form, its brightness by the eye's weights, each channel
// mixed between the two colours, premultiplied again.
std::vector<uint32_t> toned(const pg::Image& image, uint32_t dark, uint32_t light)
{
    const int w = image.width(), h = image.height();
    std::vector<uint32_t> px(size_t(w) * size_t(h));
    const auto mix = [](uint32_t a, uint32_t b, uint32_t shift, uint32_t lum) {
        return ((((a >> shift) & 0xFFu) * (255u - lum) + ((b >> shift) & 0xFFu) * lum + 127u) / 255u);
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const uint32_t v = image.pixel(x, y);
            const uint32_t alpha = v >> 24;
            uint32_t& out = px[size_t(y) * w + x];
            if (alpha == 0)
            {
                out = 0;
                continue;
            }
            const uint32_t r = std::min(255u, ((v >> 16) & 0xFFu) * 255u / alpha);
            const uint32_t g = std::min(255u, ((v >> 8) & 0xFFu) * 255u / alpha);
            const uint32_t b = std::min(255u, (v & 0xFFu) * 255u / alpha);
            const uint32_t lum = (r * 76u + g * 151u + b * 29u) >> 8;
            out = (alpha << 24) | ((mix(dark, light, 16, lum) * alpha / 255u) << 16) |
                  ((mix(dark, light, 8, lum) * alpha / 255u) << 8) | (mix(dark, light, 0, lum) * alpha / 255u);
        }
    return px;
}

// The decoded picture of the list's entry id; null for none or one that
// cannot be decoded (a metafile).
pg::ImageRef decoded(PZEngine::PZ_ImageList& list, uint32_t id)
{
    const Smart_ptr<PZEngine::PZ_ImageBase> source = list.GetImage(id);
    if (!source)
        return pg::ImageRef();
    const Smart_ptr<PZEngine::PZ_Image> bytes = source->getImage();
    if (!bytes || !bytes->getBuffer() || bytes->getSize() == 0)
        return pg::ImageRef();
    const EshBlipTypeEnums type = bytes->getType();
    if (type != EshBlipType_png && type != EshBlipType_jpeg && type != EshBlipType_dib &&
        type != EshBlipType_cmykJpeg)
        return pg::ImageRef();
    return pg::Image::fromData(bytes->getBuffer(), bytes->getSize());
}

// Enters the pixels (premultiplied ARGB, w by h) in the list as a PNG made
// in the session, or finds the same copy already there; its id, 0 when no
// copy can be made.
uint32_t addCopy(PZEngine::PZ_ImageList& list, const std::vector<uint32_t>& px, int w, int h)
{
    const pg::ImageRef copy = pg::Image::fromArgb32(reinterpret_cast<const unsigned char*>(px.data()), w, h, w * 4);
    if (!copy)
        return 0;
    return AddMadePicture(list, copy->toPng(), EshBlipType_png);
}

} // namespace

uint32_t AddMadePicture(PZEngine::PZ_ImageList& list, const std::vector<uint8_t>& bytes, int type)
{
    if (bytes.empty() || bytes.size() > UINT32_MAX)
        return 0;
    // Shapes that show the same made picture share one entry.
    for (const auto& entry : list.getImages())
    {
        if (!entry.second || entry.second->isFromFile())
            continue;
        const Smart_ptr<PZEngine::PZ_Image> other = entry.second->getImage();
        if (other && int(other->getType()) == type && other->getSize() == bytes.size() &&
            std::memcmp(other->getBuffer(), bytes.data(), bytes.size()) == 0)
            return entry.first;
    }
    PZ_Utils::Buf buffer;
    buffer.Copy(bytes.data(), static_cast<uint32_t>(bytes.size()));
    uint32_t newId = 0;
    try
    {
        newId = list.GetNextID();
    }
    catch (const CsException&)
    {
        return 0; // no id left: the shape keeps what it had
    }
    list.SetImage(Smart_ptr<PZEngine::PZ_ImageBase>(
                      new PZEngine::PZ_PptImageInternal(buffer, static_cast<EshBlipTypeEnums>(type))),
                  newId);
    return newId;
}

uint32_t AddDuotonePicture(PZEngine::PZ_ImageList& list, uint32_t id, uint32_t dark, uint32_t light)
{
    const pg::ImageRef image = decoded(list, id);
    if (!image)
        return 0;
    return addCopy(list, toned(*image, dark & 0xFFFFFFu, light & 0xFFFFFFu), image->width(), image->height());
}

uint32_t AddCroppedPicture(PZEngine::PZ_ImageList& list, uint32_t id, const int32_t crops[4])
{
    // Each crop a fraction of the width or height in 16.16 (0x10000 the
    // whole); a crop that widens the picture, or one that leaves no pixel,
    // makes no copy.
    if (std::any_of(crops, crops + 4, [](int32_t c) { return c < 0 || c >= 0x10000; }))
        return 0;
    const pg::ImageRef image = decoded(list, id);
    if (!image)
        return 0;
    const int w = image->width(), h = image->height();
    const auto edge = [](int size, int32_t crop) { return int((int64_t(size) * crop + 0x8000) >> 16); };
    const int left = edge(w, crops[0]), top = edge(h, crops[1]);
    const int right = w - edge(w, crops[2]), bottom = h - edge(h, crops[3]);
    if (right <= left || bottom <= top)
        return 0;
    std::vector<uint32_t> px(size_t(right - left) * size_t(bottom - top));
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            px[size_t(y - top) * size_t(right - left) + size_t(x - left)] = image->pixel(x, y);
    return addCopy(list, px, right - left, bottom - top);
}

void UseDuotoneCopy(PptFillInfoProviderImpl& fill, PZEngine::PZ_ImageList& list)
{
    if (!fill.m_blip.IsSet() || !fill.m_duotoneDark || !fill.m_duotoneLight || fill.m_grey || fill.m_biLevel ||
        fill.m_contrast.IsSet() || fill.m_brightness.IsSet())
        return;
    const auto rgb = [](const CsColour& c) {
        return (uint32_t(c.red & 0xFF) << 16) | (uint32_t(c.green & 0xFF) << 8) | uint32_t(c.blue & 0xFF);
    };
    const uint32_t toned = AddDuotonePicture(list, fill.m_blip.Get(), rgb(fill.m_duotoneDark->GetColor()),
                                             rgb(fill.m_duotoneLight->GetColor()));
    if (!toned)
        return;
    fill.m_blip.Set(toned);
    fill.m_duotoneDark.reset();
    fill.m_duotoneLight.reset();
}

void UseCroppedCopy(PptFillInfoProviderImpl& fill, PZEngine::PZ_ImageList& list)
{
    if (!fill.m_blip.IsSet() ||
        !(fill.m_cropLeft.IsSet() || fill.m_cropTop.IsSet() || fill.m_cropRight.IsSet() || fill.m_cropBottom.IsSet()))
        return;
    const auto crop = [](const PZ_Utils::OptionalImpl<int32_t>& c) { return c.IsSet() ? c.Get() : 0; };
    const int32_t crops[4] = {crop(fill.m_cropLeft), crop(fill.m_cropTop), crop(fill.m_cropRight),
                              crop(fill.m_cropBottom)};
    const uint32_t cropped = AddCroppedPicture(list, fill.m_blip.Get(), crops);
    if (!cropped)
        return;
    fill.m_blip.Set(cropped);
    fill.m_cropLeft.Reset();
    fill.m_cropTop.Reset();
    fill.m_cropRight.Reset();
    fill.m_cropBottom.Reset();
}

} // namespace PZX_Engine_Conv
} // namespace ORX
