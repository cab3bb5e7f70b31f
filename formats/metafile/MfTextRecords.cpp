// Font and text-alignment records of both players.
#include "formats/metafile/MfEmfPlayer.h"
#include "formats/metafile/MfRecordBytes.h"
#include "formats/metafile/MfWmfPlayer.h"

#include "formats/metafile/MfGdiGraphicsDevice.h"
#include "foundation/base/CsException.h"

using namespace mfbytes;

namespace {

void need(unsigned long size, uint64_t min)
{
    if (uint64_t(size) < min)
        throw CsException(9007);
}

void setTextAlign(MfGdiGraphicsDevice& device, uint32_t f)
{
    const int32_t horizontal = (f & 6) == 6 ? 6 : int32_t(f & 2);
    const int32_t vertical = (f & 24) == 24 ? 24 : int32_t(f & 8);
    device.SetTextAlign((f & 1) != 0, static_cast<MfGdiDeviceContext::TEXT_HORIZONTAL_ALIGN>(horizontal),
                        static_cast<MfGdiDeviceContext::TEXT_VERTICAL_ALIGN>(vertical),
                        static_cast<MfGdiDeviceContext::TEXT_DIRECTION>(f & 0x100));
}

// The checked fields of a logical font; 9007 for a value GDI does not know.
struct FontFields
{
    CharSetEnums charSet;
    MfGdiFont::OUT_PRECISION outPrecision;
    MfGdiFont::QUALITY quality;
    MfGdiFont::PITCH pitch;
    MfGdiFont::FAMILY family;
};

FontFields checkFont(uint32_t charSet, uint32_t outPrecision, uint32_t quality, uint32_t pitchAndFamily)
{
    static const uint32_t kCharSets[] = {0,   1,   2,   77,  128, 129, 130, 134, 136, 161,
                                         162, 163, 177, 178, 186, 204, 222, 238, 255};
    bool known = false;
    for (uint32_t c : kCharSets)
        known = known || c == charSet;
    if (!known || outPrecision > 10 || quality > 4)
        throw CsException(9007);
    uint32_t pitch = pitchAndFamily & 3, family = pitchAndFamily & 0xF0;
    if (pitchAndFamily == 8)
        pitch = 1, family = 0;
    else if (family > 0x50)
        throw CsException(9007);
    return {static_cast<CharSetEnums>(charSet), static_cast<MfGdiFont::OUT_PRECISION>(outPrecision),
            static_cast<MfGdiFont::QUALITY>(quality), static_cast<MfGdiFont::PITCH>(pitch),
            static_cast<MfGdiFont::FAMILY>(family)};
}

// Up to max units from p (16-bit or bytes), ending at the first NUL; with
// dropAt, a leading '@' (a vertical-writing face) is dropped.
CsString name(const unsigned char* p, uint32_t max, bool wide, bool dropAt)
{
    CsString s;
    s.reserve(max);
    for (uint32_t i = 0; i < max; ++i)
    {
        const unsigned short u = static_cast<unsigned short>(wide ? u16(p + 2 * i) : p[i]);
        if (u == 0)
            break;
        if (dropAt && i == 0 && u == 0x40)
            continue;
        s.append(u);
    }
    return s;
}

} // namespace

void MfEmfPlayer::playSetTextAlign(unsigned long size, const unsigned char* r)
{
    need(size, 12);
    setTextAlign(m_device, u32(r + 8) & 0xFFFF);
}

void MfEmfPlayer::playExtCreateFontIndirectW(unsigned long size, const unsigned char* r)
{
    need(size, 329);
    const FontFields f = checkFont(r[35], r[36], r[38], r[39]);
    m_device.CreateFontIndirectW(s32(r + 12), s32(r + 16), s32(r + 20), s32(r + 24), s32(r + 28), r[32] != 0,
                                 r[33] != 0, r[34] != 0, f.charSet, f.outPrecision, r[37], f.quality, f.pitch,
                                 f.family, name(r + 40, 31, true, true), name(r + 104, 63, true, false),
                                 name(r + 232, 31, true, false), u32(r + 296), u32(r + 300), u32(r + 304),
                                 u32(r + 308), u32(r + 312), u32(r + 316), u32(r + 8));
}

void MfWmfPlayer::playSetTextAlign(unsigned long size, const unsigned char* r)
{
    need(size, 8);
    setTextAlign(m_device, u16(r + 6));
}

void MfWmfPlayer::playCreateFontIndirect(unsigned long size, const unsigned char* r)
{
    need(size, 24);
    const FontFields f = checkFont(r[19], r[20], r[22], r[23]);
    const uint32_t nameBytes = size - 24 < 32 ? uint32_t(size - 24) : 32;
    m_device.CreateFontIndirect(s16(r + 6), s16(r + 8), s16(r + 10), s16(r + 12), int32_t(u16(r + 14)), r[16] != 0,
                                r[17] != 0, r[18] != 0, f.charSet, f.outPrecision, r[21], f.quality, f.pitch,
                                f.family, name(r + 24, nameBytes, false, true));
}
