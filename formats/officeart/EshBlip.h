#pragma once
#include <cstdint>

#include "formats/officeart/EshAtom.h"
#include "formats/storage/OcBinaryData.h"
#include "foundation/geometry/CsPoint.h"
#include "foundation/geometry/CsRect.h"

// Picture types of the blip store. The underlying type is fixed so that any
// byte read from a file is a valid value.
enum EshBlipTypeEnums : uint32_t
{
    EshBlipType_error = 0,
    EshBlipType_unknown = 1,
    EshBlipType_emf = 2,
    EshBlipType_wmf = 3,
    EshBlipType_pict = 4,
    EshBlipType_jpeg = 5,
    EshBlipType_png = 6,
    EshBlipType_dib = 7,
    // A JPEG picture of CMYK samples (record 0xF02A), decoded as any JPEG.
    EshBlipType_cmykJpeg = 18,
};

// What a blip store entry's picture is used for.
enum EshBlipUsageEnums : uint32_t
{
    EshBlipUsage_default = 0,
    EshBlipUsage_texture = 1,
};

// A picture record of the blip store (record types 0xF018 to 0xF117). The
// picture classes are EshBlipT instances: a unique id, then a primary picture
// part and, for metafiles, an optional secondary one.
class EshBlip : public EshAtom
{
public:
    enum : uint16_t { FirstType = 0xF018, LastType = 0xF117 };
    enum : uint16_t { Emf = 0xF01A, Wmf = 0xF01B, Pict = 0xF01C, Jpeg = 0xF01D, Png = 0xF01E, Dib = 0xF01F };
    enum : uint16_t { CmykJpeg = 0xF02A };
    // A record type of a picture this model reads: a metafile, a bitmap or
    // a CMYK JPEG.
    static bool isPictureRecordType(uint16_t type) { return (type >= Emf && type <= Dib) || type == CmykJpeg; }

    // 16 bytes, read and written unchanged.
    struct UID
    {
        unsigned char m_bytes[16];
    };

    // The per-picture part. Its signature word is not its own: the record
    // instance for the primary part, the blip's secondary signature word for
    // the secondary part. Bit 0 of the word set means that a second unique id
    // is stored.
    class Info : public ChAutoPointable
    {
    public:
        explicit Info(const uint16_t* signatureWord) : m_signatureWord(signatureWord), m_uid2() {}

        uint16_t getSignatureWord() const { return *m_signatureWord; }
        uint16_t getSignature() const { return static_cast<uint16_t>(*m_signatureWord & ~1u); }
        bool hasSecondUid() const { return (*m_signatureWord & 1u) != 0; }
        // The picture type the signature names; 0 for an unknown signature.
        EshBlipTypeEnums getType() const;

        UID& getUid2() { return m_uid2; }
        const UID& getUid2() const { return m_uid2; }
        OcBinaryData& getData() { return m_data; }
        const OcBinaryData& getData() const { return m_data; }

    private:
        Info(const Info&) = delete;
        Info& operator=(const Info&) = delete;

        const uint16_t* m_signatureWord;
        UID m_uid2;
        OcBinaryData m_data;
    };

    explicit EshBlip(uint16_t type) : EshAtom(type, 0), m_uid() {}
    explicit EshBlip(const EshHeader& header) : EshAtom(header), m_uid() {}

    // The picture type: record type - 0xF018.
    int32_t getBlipType() const { return static_cast<int32_t>(getRecordType()) - FirstType; }
    static bool isBlipRecordType(uint16_t type) { return type >= FirstType && type <= LastType; }

    UID& getUid() { return m_uid; }
    const UID& getUid() const { return m_uid; }

protected:
    // The record instance as the signature word of the primary part. The
    // header is a member of this object, so the address stays valid when a
    // new header is set.
    const uint16_t* instanceWord() const { return reinterpret_cast<const uint16_t*>(&getHeader().m_instance); }

private:
    UID m_uid;
};

// A picture with its primary part and a secondary part of the same kind.
template <class I>
class EshBlipT : public EshBlip
{
public:
    typedef I InfoType;

    explicit EshBlipT(uint16_t type)
        : EshBlip(type), m_primary(instanceWord()), m_secondarySignature(0), m_secondary(&m_secondarySignature)
    {
    }
    explicit EshBlipT(const EshHeader& header)
        : EshBlip(header), m_primary(instanceWord()), m_secondarySignature(0), m_secondary(&m_secondarySignature)
    {
    }

    I& getPrimary() { return m_primary; }
    const I& getPrimary() const { return m_primary; }
    uint16_t getSecondarySignatureWord() const { return m_secondarySignature; }
    void setSecondarySignatureWord(uint16_t word) { m_secondarySignature = word; }
    I& getSecondary() { return m_secondary; }
    const I& getSecondary() const { return m_secondary; }
    // Whether the secondary part is written: its signature (bit 0 cleared) is
    // neither 0 nor 0xFFE.
    bool hasSecondary() const
    {
        const uint16_t s = static_cast<uint16_t>(m_secondarySignature & ~1u);
        return s != 0 && s != 0xFFE;
    }

private:
    I m_primary;
    uint16_t m_secondarySignature;
    I m_secondary;
};

// JPEG and PNG pictures: a tag byte, then the picture file's bytes.
class EshBitmapBlipInfo : public EshBlip::Info
{
public:
    explicit EshBitmapBlipInfo(const uint16_t* signatureWord) : Info(signatureWord) {}

    uint8_t m_tag = 0xFF;
};

// Device-independent bitmaps: a tag byte, then the bitmap's bytes. The
// bitmap header and palette are decoded from the start of the data when it
// is read; they are never written, the data carries the whole bitmap.
class EshDibBlipInfo : public EshBlip::Info
{
public:
    struct PaletteEntry
    {
        uint8_t m_red;
        uint8_t m_green;
        uint8_t m_blue;
        uint8_t m_reserved;
    };

    explicit EshDibBlipInfo(const uint16_t* signatureWord) : Info(signatureWord) {}
    ~EshDibBlipInfo() override;

    // Discards the palette and makes room for count entries, none in use.
    void setPaletteEntryCount(int32_t count);
    // Appends one entry; ignored once the room made by setPaletteEntryCount
    // is used up.
    void addPaletteEntry(uint8_t red, uint8_t green, uint8_t blue, uint8_t reserved);
    int32_t getPaletteEntryCount() const { return m_paletteUsed; }
    const PaletteEntry* getPalette() const { return m_palette; }

    uint8_t m_tag = 0;
    // Windows bitmap header fields: the first five are in every header, the
    // next six in headers of at least 40 bytes, then those of at least 108
    // and at least 124 bytes.
    uint32_t m_headerSize = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
    uint16_t m_planes = 0;
    uint16_t m_bitCount = 0;
    uint32_t m_compression = 0;
    uint32_t m_imageSize = 0;
    int32_t m_xPelsPerMeter = 0;
    int32_t m_yPelsPerMeter = 0;
    uint32_t m_colorsUsed = 0;
    uint32_t m_colorsImportant = 0;
    uint32_t m_redMask = 0;
    uint32_t m_greenMask = 0;
    uint32_t m_blueMask = 0;
    uint32_t m_alphaMask = 0;
    uint32_t m_colorSpaceType = 0;
    uint32_t m_endpoints[9] = {};
    uint32_t m_gammaRed = 0;
    uint32_t m_gammaGreen = 0;
    uint32_t m_gammaBlue = 0;
    uint32_t m_intent = 0;
    uint32_t m_profileData = 0;
    uint32_t m_profileSize = 0;
    uint32_t m_reserved = 0;

private:
    PaletteEntry* m_palette = nullptr;
    int32_t m_paletteCapacity = 0;
    int32_t m_paletteUsed = 0;
};

// EMF, WMF and PICT pictures: a 34-byte metafile header, then the stored
// (possibly deflated) metafile bytes.
class EshMetafileBlipInfo : public EshBlip::Info
{
public:
    enum : uint8_t { Deflate = 0, NoCompression = 0xFE, NoFilter = 0xFE };

    explicit EshMetafileBlipInfo(const uint16_t* signatureWord) : Info(signatureWord) {}

    void setBounds(int32_t left, int32_t top, int32_t right, int32_t bottom)
    {
        m_bounds = CsRect<int32_t>(left, top, right, bottom);
    }
    void setSize(int32_t width, int32_t height) { m_size = CsPoint<int32_t>(width, height); }

    uint32_t m_uncompressedSize = 0;
    CsRect<int32_t> m_bounds;
    // Width and height in EMU.
    CsPoint<int32_t> m_size;
    // The byte length of the data as stored.
    uint32_t m_savedSize = 0;
    uint8_t m_compression = NoCompression;
    uint8_t m_filter = NoFilter;
};

// JPEG (0xF01D) and PNG (0xF01E) pictures.
class EshBitmapBlip : public EshBlipT<EshBitmapBlipInfo>
{
public:
    explicit EshBitmapBlip(uint16_t type) : EshBlipT(type) {}
    explicit EshBitmapBlip(const EshHeader& header) : EshBlipT(header) {}

    bool accept(EshVisitor& visitor) override;
};

// Device-independent bitmaps (0xF01F).
class EshDibBlip : public EshBlipT<EshDibBlipInfo>
{
public:
    explicit EshDibBlip(uint16_t type = Dib) : EshBlipT(type) {}
    explicit EshDibBlip(const EshHeader& header) : EshBlipT(header) {}

    bool accept(EshVisitor& visitor) override;
};

// EMF (0xF01A), WMF (0xF01B) and PICT (0xF01C) pictures.
class EshMetafileBlip : public EshBlipT<EshMetafileBlipInfo>
{
public:
    explicit EshMetafileBlip(uint16_t type) : EshBlipT(type) {}
    explicit EshMetafileBlip(const EshHeader& header) : EshBlipT(header) {}

    bool accept(EshVisitor& visitor) override;
};

extern template class EshBlipT<EshBitmapBlipInfo>;
extern template class EshBlipT<EshDibBlipInfo>;
extern template class EshBlipT<EshMetafileBlipInfo>;
