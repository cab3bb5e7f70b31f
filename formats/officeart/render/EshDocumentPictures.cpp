/*
 * Turns blip numbers into device bitmaps. The constructor walks the drawing group once and notes
 * where the picture record of each store entry lies, in the group bytes or in the separate
 * pictures stream, without decoding anything. createBitmapFromBlip looks the position up, checks
 * the record against its buffer and hands the bytes to the driver call for that record type.
 * Entries hold bare pointers into the two buffers, which the shared pointers in the object keep
 * alive.
 */
#include "formats/officeart/render/EshDocumentPictures.h"

#include "formats/metafile/MfGdiIDeviceDriver.h"
#include "formats/metafile/MfGdiPalette.h"
#include "formats/officeart/EshHeader.h"
#include "foundation/base/ByteOrder.h"
#include "foundation/base/CsException.h"

namespace {

// True only when the header and its whole body fit below limit. The subtractions come after the
// tests that keep them from wrapping. With an 8-byte header, at 10 and limit 30 leave room for at
// most 12 bytes of data.
bool header(const std::vector<unsigned char>& bytes, uint64_t at, EshHeader& h, uint64_t limit)
{
    if (at > limit || limit - at < EshHeader::Size || limit > bytes.size())
        return false;
    h.readBytes(bytes.data() + at);
    return h.m_dataLength >= 0 && uint64_t(h.m_dataLength) <= limit - at - EshHeader::Size;
}

} // namespace

EshDocumentPictures::EshDocumentPictures(std::shared_ptr<const std::vector<unsigned char> > group, uint32_t offset,
                                         std::shared_ptr<const std::vector<unsigned char> > pictures)
    : m_group(group), m_pictures(pictures)
{
    if (!m_group)
        return;
    const std::vector<unsigned char>& bytes = *m_group;
    EshHeader top;
    // Without a drawing group record at offset the store stays empty, and each lookup then gives
    // null.
    if (!header(bytes, offset, top, bytes.size()) || top.m_recordType != 0xF000)
        return;
    const uint64_t end = uint64_t(offset) + EshHeader::Size + uint32_t(top.m_dataLength);
    for (uint64_t p = uint64_t(offset) + EshHeader::Size; p < end;)
    {
        EshHeader h;
        // Damage ends the walk but keeps the entries gathered so far, whose numbers remain right.
        if (!header(bytes, p, h, end))
            return;
        const uint64_t next = p + EshHeader::Size + uint32_t(h.m_dataLength);
        if (h.m_recordType == 0xF001)
        {
            // The bound of 65536 counts entries over all stores in the group, not per store.
            for (uint64_t q = p + EshHeader::Size; q < next && m_entries.size() < 65536;)
            {
                EshHeader e;
                if (!header(bytes, q, e, next))
                    return;
                const uint64_t body = q + EshHeader::Size;
                const uint64_t after = body + uint32_t(e.m_dataLength);
                // Starts as an empty entry and is pushed even if nothing fills it, because blip
                // numbers go by position: when the second entry is empty, the third must still be
                // found as number 3.
                Entry entry{nullptr, 0};
                if (e.m_recordType == 0xF007 && e.m_dataLength >= 36)
                {
                    // The entry has 36 fixed bytes, then a name, then perhaps the picture record.
                    // With a name of 10 bytes the record would start 46 bytes into the body; if
                    // the body ends there, nothing is embedded and the offset into the pictures
                    // stream is used.
                    const uint32_t size = CsLeReadUnsignedLong(bytes.data() + body + 20);
                    const uint32_t delay = CsLeReadUnsignedLong(bytes.data() + body + 28);
                    const uint8_t nameBytes = bytes[body + 33];
                    const uint64_t embedded = body + 36 + nameBytes;
                    // An embedded record takes precedence over the stream offset, and a size of 0
                    // leaves the entry empty in either case.
                    if (size && embedded + EshHeader::Size <= after)
                        entry = Entry{&bytes, embedded};
                    else if (size && m_pictures && delay < m_pictures->size())
                        entry = Entry{m_pictures.get(), delay};
                }
                m_entries.push_back(entry);
                q = after;
            }
        }
        p = next;
    }
}

// index counts from 1, and 0 means no picture. type is set before the driver is called, so a null
// result can come with a type other than the error value.
MfGdiRasterBitmap* EshDocumentPictures::createBitmapFromBlip(MfGdiIDeviceDriver& driver, uint32_t index,
                                                             MfGdiRasterBitmap::Orientation orientation,
                                                             EshBlipTypeEnums& type)
{
    type = EshBlipType_error;
    if (index == 0 || index > m_entries.size() || !m_entries[index - 1].bytes)
        return nullptr;
    const Entry& entry = m_entries[index - 1];
    const std::vector<unsigned char>& bytes = *entry.bytes;
    EshHeader h;
    // The constructor checked only where the record starts, so its own length is checked here
    // before any of the body is read.
    if (!header(bytes, entry.offset, h, bytes.size()))
        return nullptr;
    const uint64_t body = entry.offset + EshHeader::Size;
    const uint64_t end = body + uint32_t(h.m_dataLength);
    // An odd instance means two 16-byte identifiers stand before the picture data, an even one
    // means a single one. With the one byte that follows, bitmap data starts 33 or 17 bytes into
    // the body.
    const uint64_t uids = (h.m_instance & 1) ? 32 : 16;
    switch (h.m_recordType)
    {
    case 0xF01D:
    case 0xF01E:
    case 0xF02A:
    {
        const uint64_t data = body + uids + 1;
        if (data > end)
            return nullptr;
        type = h.m_recordType == 0xF01D ? EshBlipType_jpeg
                                        : (h.m_recordType == 0xF02A ? EshBlipType_cmykJpeg : EshBlipType_png);
        const uint32_t length = uint32_t(end - data);
        return h.m_recordType == 0xF01E ? driver.CreatePNGBitmap(bytes.data() + data, length, orientation)
                                        : driver.CreateJPEGBitmap(bytes.data() + data, length, orientation);
    }
    case 0xF01F:
    {
        // A packed DIB: header, colour table and bits.
        const uint64_t data = body + uids + 1;
        if (data >= end)
            return nullptr;
        type = EshBlipType_dib;
        const unsigned char* dib = bytes.data() + data;
        const uint32_t length = uint32_t(end - data);
        uint32_t offset = 0;
        try
        {
            // offset receives the distance from the DIB header to the bits, which splits the block
            // for the driver: header and colour table before it, bits after it. A header that
            // raises CsException gives null instead.
            MfGdiRasterBitmap::GetDIBitmapOffset(dib, length, MfGdiRasterBitmap::DIB_RGB_COLORS, offset);
        }
        catch (const CsException&)
        {
            return nullptr;
        }
        MfGdiPalette palette;
        return driver.CreateDIBitmap(dib, offset, dib + offset, length - offset, MfGdiRasterBitmap::DIB_RGB_COLORS,
                                     palette, false, orientation, false);
    }
    case 0xF01A:
    case 0xF01B:
    case 0xF01C:
    {
        // Metafiles have a 34-byte header after the identifiers, and no extra byte as the bitmaps
        // have.
        const uint64_t meta = body + uids;
        const uint64_t data = meta + 34;
        if (data > end)
            return nullptr;
        const uint32_t uncompressed = CsLeReadUnsignedLong(bytes.data() + meta);
        // A width of 952500 gives 100 pixels; anything below 9525, negative values included, gives
        // 0.
        const int32_t cx = CsLeReadLong(bytes.data() + meta + 20), cy = CsLeReadLong(bytes.data() + meta + 24);
        // A zero byte marks compressed data. Only then is the uncompressed size passed on;
        // otherwise the driver gets 0.
        const bool compressed = bytes[meta + 32] == 0;
        type = h.m_recordType == 0xF01A ? EshBlipType_emf
                                        : (h.m_recordType == 0xF01B ? EshBlipType_wmf : EshBlipType_pict);
        // The picture's size in EMU, as pixels at 96 per inch; 0 lets the
        // bitmap take the picture's own size.
        const uint32_t w = cx > 0 ? uint32_t(cx / 9525) : 0, hgt = cy > 0 ? uint32_t(cy / 9525) : 0;
        if (h.m_recordType == 0xF01C)
            return driver.CreatePICTBitmap(bytes.data() + data, uint32_t(end - data), compressed ? uncompressed : 0,
                                           w, hgt, orientation);
        return driver.CreateMFBitmap(bytes.data() + data, uint32_t(end - data), compressed ? uncompressed : 0, w,
                                     hgt, orientation);
    }
    default: return nullptr;
    }
}
