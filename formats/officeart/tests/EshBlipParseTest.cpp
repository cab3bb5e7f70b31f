// Reading blip store entries with their names and embedded pictures, and the
// three picture classes.
#include "formats/officeart/EshBSE.h"
#include "formats/officeart/EshBlip.h"
#include "formats/officeart/tests/EshTestBytes.h"

#include <gtest/gtest.h>

namespace esh_blip_parse_test {

namespace {

// Sixteen bytes counting up from seed, so one checked byte is enough to tell which id was read:
// seed 0x10 ends in 0x1F, the value expected at index 15 of the entry's id.
Bytes uidBytes(unsigned char seed)
{
    Bytes b;
    for (unsigned char i = 0; i < 16; ++i)
        b.push_back(static_cast<unsigned char>(seed + i));
    return b;
}

// A PNG picture record with n data bytes (instance 0x6E0: one unique id).
Bytes pngRecord(uint32_t n, uint32_t instance = 0x6E0)
{
    // The low bit of the instance decides whether a second id follows the first; the tag byte 0xFF
    // comes after the ids and before the data. With the 8-byte record header the whole takes 25 +
    // n bytes, or 41 + n with two ids.
    ByteBuilder body;
    body.bytes(uidBytes(0x10));
    if (instance & 1)
        body.bytes(uidBytes(0x40));
    body.u8(0xFF);
    for (uint32_t i = 0; i < n; ++i)
        body.u8(i);
    return ByteBuilder().record(0, instance, 0xF01E, body.b).b;
}

// A blip store entry: fixed part, name bytes (cbName as given) and whatever follows.
Bytes entry(uint32_t cbName, const Bytes& nameBytes, const Bytes& after)
{
    ByteBuilder body;
    // These fixed fields take 36 bytes, and the name length is a single byte, the 34th. It is
    // passed apart from nameBytes so that a case can state a length that disagrees with the bytes
    // that follow.
    body.u8(6).u8(6).bytes(uidBytes(0x10)).u16(0xFF).u32(1234).u32(2).u32(0x55).u8(0).u8(cbName).u8(0).u8(0);
    body.bytes(nameBytes).bytes(after);
    return ByteBuilder().record(2, 6, 0xF007, body.b).b;
}

Bytes utf16(const char* s, bool terminator)
{
    // Each char becomes one 16-bit unit; the cast to unsigned char keeps a negative char from
    // being sign-extended. "ab" takes 4 bytes, or 6 with the terminator.
    ByteBuilder b;
    for (; *s; ++s)
        b.u16(static_cast<unsigned char>(*s));
    if (terminator)
        b.u16(0);
    return b.b;
}

// The length comes from getNameLen and not from a search for a zero, so a terminator counted as
// part of the name shows up in the comparison. A null name pointer gives an empty string.
std::u16string nameOf(const EshBSE& e)
{
    return e.getBlipName() ? std::u16string(reinterpret_cast<const char16_t*>(e.getBlipName()), e.getNameLen())
                           : std::u16string();
}

} // namespace

TEST(EshParserVisitor, BlipStoreEntriesReadTheirFieldsNameAndPicture)
{
    // The name cases differ in how cbName relates to the bytes after it: 6 covers "ab" and its
    // terminator, 5 covers the two units of "xy" and a spare byte, and 3 stands before the same
    // six bytes as the first case yet must give the same three units. The picture behind the name
    // is found only if the parser steps over the right number of bytes. The last five cases hold a
    // child or a name that cannot be read as stated.
    const struct
    {
        const char* name;
        Bytes bytes;
        std::u16string blipName;
        bool hasBlip;
        int resyncs;
    } cases[] = {
        {"name counted in bytes", entry(6, utf16("ab", true), pngRecord(10)), std::u16string(u"ab\0", 3), true, 0},
        {"odd byte count skips the odd byte", entry(5, Bytes{'x', 0, 'y', 0, 0}, pngRecord(10)), u"xy", true, 0},
        {"name counted in units by older writers", entry(3, utf16("ab", true), pngRecord(10)), std::u16string(u"ab\0", 3), true, 0},
        {"no name", entry(0, {}, pngRecord(10)), u"", true, 0},
        {"no picture", entry(6, utf16("ab", true), {}), std::u16string(u"ab\0", 3), false, 0},
        {"a container where the picture should be",
         entry(0, {}, ByteBuilder().record(0xF, 0x6E0, 0xF01E, pngRecord(4)).b), u"", false, 1},
        {"an unknown type", entry(0, {}, ByteBuilder().record(0, 0, 0xF005, Bytes(20, 1)).b), u"", false, 1},
        {"a bitmap type the factory does not list",
         entry(0, {}, ByteBuilder().record(0, 0x6E0, 0xF020, Bytes(20, 1)).b), u"", false, 1},
        {"a picture longer than the entry",
         entry(0, {}, ByteBuilder().header(0, 0x6E0, 0xF01E, 40).bytes(Bytes(17, 1)).b), u"", false, 1},
        {"a name longer than the entry", entry(200, utf16("ab", false), {}), u"ab", false, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        LogCapture log;
        uint32_t end = 0;
        std::unique_ptr<EshBSE> e = parseAs<EshBSE>(c.bytes, &end);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->getBlipType(), 6);
        EXPECT_EQ(e->getWin32Type(), EshBlipType_png);
        EXPECT_EQ(e->getMacOSType(), EshBlipType_png);
        EXPECT_EQ(e->getUid().m_bytes[15], 0x1F);
        EXPECT_EQ(e->getTag(), 0xFF);
        EXPECT_EQ(e->getSize(), 1234u);
        EXPECT_EQ(e->getRef(), 2u);
        EXPECT_EQ(e->getFoDelay(), 0x55u);
        EXPECT_EQ(nameOf(*e), c.blipName);
        EXPECT_EQ(e->getBlip() != nullptr, c.hasBlip);
        // The cases that expect a picture all embed pngRecord(10), hence the one fixed length.
        if (e->getBlip())
        {
            EshBitmapBlip* png = dynamic_cast<EshBitmapBlip*>(e->getBlip());
            ASSERT_NE(png, nullptr);
            EXPECT_EQ(png->getPrimary().getData().m_length, 10u);
            EXPECT_EQ(png->getPrimary().getType(), EshBlipType_png);
        }
        // A bad picture or name costs one resync but not the entry, whose fixed fields are still
        // checked above. A picture that is simply absent costs none.
        EXPECT_EQ(log.resyncs(), c.resyncs) << log.text();
        // The parser must end at the entry's full size even after a resync; if it stopped inside a
        // broken child, the rest of that child would be taken for the next record.
        EXPECT_EQ(end, c.bytes.size());
    }
}

// A CMYK JPEG (record 0xF02A, blip type 18) is a bitmap picture of its own
// type inside its entry, as the JPEG and PNG records are.
TEST(EshParserVisitor, CmykJpegBlipsAreReadInTheirEntries)
{
    // The even instance carries one id and the odd one two, as for PNG records.
    for (uint32_t instance : {0x6E2u, 0x6E3u})
    {
        SCOPED_TRACE(instance);
        ByteBuilder picture;
        picture.bytes(uidBytes(0x10));
        if (instance & 1)
            picture.bytes(uidBytes(0x40));
        picture.u8(0xFF).bytes(Bytes{0xFF, 0xD8, 0xFF, 0xEE, 1, 2, 3});
        ByteBuilder body;
        // The same fixed part as entry() writes, but with type 18 for both platforms; the name
        // length is 0, so the picture record follows at once.
        body.u8(18).u8(18).bytes(uidBytes(0x10)).u16(0xFF).u32(1234).u32(1).u32(0).u8(0).u8(0).u8(0).u8(0);
        body.bytes(ByteBuilder().record(0, instance, 0xF02A, picture.b).b);
        const Bytes bytes = ByteBuilder().record(2, 18, 0xF007, body.b).b;
        LogCapture log;
        std::unique_ptr<EshBSE> e = parseAs<EshBSE>(bytes);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->getWin32Type(), EshBlipType_cmykJpeg);
        const EshBitmapBlip* blip = dynamic_cast<const EshBitmapBlip*>(e->getBlip());
        ASSERT_NE(blip, nullptr);
        EXPECT_EQ(blip->getBlipType(), EshBlipType_cmykJpeg);
        EXPECT_EQ(blip->getPrimary().getType(), EshBlipType_cmykJpeg);
        // The length counts only the bytes after the ids and the tag. If the second id of 0x6E3
        // were left unread, it would be 16 too large, 23 instead of 7.
        ASSERT_EQ(blip->getPrimary().getData().m_length, 7u);
        EXPECT_EQ(blip->getPrimary().getData().m_pBuffer[3], 0xEE);
        EXPECT_EQ(log.resyncs(), 0) << log.text();
    }
}

TEST(EshParserVisitor, BitmapBlipsReadTheSecondUidForAnOddInstance)
{
    // 0x46B is a JPEG signature inside a PNG record: the second id depends on the low bit alone,
    // not on whether the signature suits the record type.
    for (uint32_t instance : {0x6E0u, 0x6E1u, 0x46Bu})
    {
        SCOPED_TRACE(instance);
        LogCapture log;
        const Bytes bytes = pngRecord(1000, instance);
        std::unique_ptr<EshBitmapBlip> b = parseAs<EshBitmapBlip>(bytes);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->getPrimary().hasSecondUid(), (instance & 1) != 0);
        // Without a second id the field reads as zeros, so hasSecondUid is what tells an absent id
        // from a stored one.
        EXPECT_EQ(b->getPrimary().getUid2().m_bytes[0], (instance & 1) ? 0x40 : 0);
        EXPECT_EQ(b->getPrimary().m_tag, 0xFF);
        ASSERT_EQ(b->getPrimary().getData().m_length, 1000u);
        // The data bytes are the index cut to 8 bits, so byte 999 is 231 (999 - 3 * 256).
        EXPECT_EQ(b->getPrimary().getData().m_pBuffer[999], static_cast<unsigned char>(999));
        EXPECT_EQ(bytes.size(), (instance & 1) ? 1041u : 1025u);
        EXPECT_EQ(log.resyncs(), 0);
    }
    // No parsing here: the record type given to the constructor is enough to settle the blip type,
    // and setInstance then drives the signature and the second id flag. 0x6E1 still means PNG
    // because its low bit is not part of the type.
    EshBitmapBlip b(0xF01E);
    EXPECT_EQ(b.getBlipType(), EshBlipType_png);
    b.setInstance(0x6E1);
    EXPECT_EQ(b.getPrimary().getType(), EshBlipType_png);
    EXPECT_TRUE(b.getPrimary().hasSecondUid());
    const struct
    {
        uint16_t word;
        EshBlipTypeEnums type;
    } signatures[] = {{0x3D4, EshBlipType_emf}, {0x216, EshBlipType_wmf}, {0x543, EshBlipType_pict},
                      {0x46A, EshBlipType_jpeg}, {0x6E0, EshBlipType_png}, {0x7A9, EshBlipType_dib},
                      {0x6E2, EshBlipType_cmykJpeg},
                      {0xFFE, EshBlipType_unknown}, {0x123, EshBlipType_error}};
    // One object is reused, so each setInstance must replace the earlier type. 0xFFE gives
    // unknown, while a signature that is not recognised, such as 0x123, gives error.
    for (const auto& s : signatures)
    {
        b.setInstance(static_cast<int16_t>(s.word));
        EXPECT_EQ(b.getPrimary().getType(), s.type) << s.word;
    }
    // Both ends of the range 0xF018 to 0xF117 belong to it, which makes 256 record types; the
    // neighbours on either side do not.
    EXPECT_FALSE(EshBlip::isBlipRecordType(0xF017));
    EXPECT_TRUE(EshBlip::isBlipRecordType(0xF018));
    EXPECT_TRUE(EshBlip::isBlipRecordType(0xF117));
    EXPECT_FALSE(EshBlip::isBlipRecordType(0xF118));
}

namespace {

// A DIB picture record around a bitmap header of size s, its palette and
// pixel bytes.
Bytes dibRecord(const Bytes& bitmap)
{
    return ByteBuilder().record(0, 0x7A8, 0xF01F, ByteBuilder().bytes(uidBytes(1)).u8(0xFF).bytes(bitmap).b).b;
}

} // namespace

TEST(EshParserVisitor, DibBlipsDecodeTheBitmapHeaderAndPaletteAndKeepTheData)
{
    {
        // 40-byte header, 4 bits per pixel, two palette entries used.
        ByteBuilder bmp;
        // The height is stored as the two's complement of -2 and must come back signed. The image
        // size 8 is reported as stored, though only four pixel bytes follow the palette.
        bmp.u32(40).u32(2).u32(0xFFFFFFFEu).u16(1).u16(4).u32(0).u32(8).u32(2835).u32(2835).u32(2).u32(0);
        bmp.u8(1).u8(2).u8(3).u8(0).u8(4).u8(5).u8(6).u8(0).u32(0x12345678);
        std::unique_ptr<EshDibBlip> d = parseAs<EshDibBlip>(dibRecord(bmp.b));
        ASSERT_NE(d, nullptr);
        const EshDibBlipInfo& i = d->getPrimary();
        EXPECT_EQ(i.m_headerSize, 40u);
        EXPECT_EQ(i.m_width, 2);
        EXPECT_EQ(i.m_height, -2);
        EXPECT_EQ(i.m_bitCount, 4);
        EXPECT_EQ(i.m_imageSize, 8u);
        EXPECT_EQ(i.m_colorsUsed, 2u);
        ASSERT_EQ(i.getPaletteEntryCount(), 2);
        // Stored blue, green, red, reserved.
        EXPECT_EQ(i.getPalette()[1].m_red, 6);
        EXPECT_EQ(i.getPalette()[1].m_blue, 4);
        // The data is the whole bitmap, header and palette included: 40 + 8 + 4 = 52 bytes.
        // Decoding the header takes nothing away from it.
        EXPECT_EQ(i.getData().m_length, bmp.b.size());
    }
    {
        // 12-byte core header: 16-bit fields and 3-byte palette entries.
        ByteBuilder bmp;
        // Eight bits per pixel could mean 256 colours, but no palette bytes follow the header, so
        // the count must be 0.
        bmp.u32(12).u16(3).u16(5).u16(1).u16(8);
        std::unique_ptr<EshDibBlip> d = parseAs<EshDibBlip>(dibRecord(bmp.b));
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->getPrimary().m_width, 3);
        EXPECT_EQ(d->getPrimary().m_height, 5);
        EXPECT_EQ(d->getPrimary().m_bitCount, 8);
        EXPECT_EQ(d->getPrimary().getPaletteEntryCount(), 0);
    }
    {
        // A colours-used count far beyond the data reads only whole entries
        // that are there; a header cut short decodes what is there.
        ByteBuilder bmp;
        // Six bytes follow the header, enough for one 4-byte entry with two bytes left over; the
        // claimed 0x7FFF entries must not size the read.
        bmp.u32(40).u32(1).u32(1).u16(1).u16(8).u32(0).u32(0).u32(0).u32(0).u32(0x7FFF).u32(0);
        bmp.u8(1).u8(2).u8(3).u8(4).u8(5).u8(6);
        std::unique_ptr<EshDibBlip> d = parseAs<EshDibBlip>(dibRecord(bmp.b));
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->getPrimary().getPaletteEntryCount(), 1);

        // The header claims 124 bytes but only eight exist. Its size field is kept, while the
        // width stays 0 even though the value 9 follows.
        std::unique_ptr<EshDibBlip> cut = parseAs<EshDibBlip>(dibRecord(ByteBuilder().u32(124).u32(9).b));
        ASSERT_NE(cut, nullptr);
        EXPECT_EQ(cut->getPrimary().m_headerSize, 124u);
        EXPECT_EQ(cut->getPrimary().m_width, 0);
    }
}

namespace {

// A metafile part after its ids: 34 fixed bytes, then the data. There is no tag byte as in bitmap
// records, and savedSize is passed apart from data so that the two can disagree.
Bytes metafileBlock(uint32_t savedSize, const Bytes& data)
{
    return ByteBuilder()
        .u32(5000)
        .u32(1)
        .u32(2)
        .u32(300)
        .u32(400)
        .u32(12700)
        .u32(25400)
        .u32(savedSize)
        .u8(0)
        .u8(0xFE)
        .bytes(data)
        .b;
}

} // namespace

TEST(EshParserVisitor, MetafileBlipsReadOneOrTwoParts)
{
    {
        LogCapture log;
        const Bytes bytes =
            ByteBuilder().record(0, 0x3D4, 0xF01A, ByteBuilder().bytes(uidBytes(1)).bytes(metafileBlock(3, {7, 8, 9})).b).b;
        std::unique_ptr<EshMetafileBlip> m = parseAs<EshMetafileBlip>(bytes);
        ASSERT_NE(m, nullptr);
        const EshMetafileBlipInfo& p = m->getPrimary();
        EXPECT_EQ(p.getType(), EshBlipType_emf);
        EXPECT_EQ(p.m_uncompressedSize, 5000u);
        EXPECT_EQ(p.m_bounds, CsRect<int32_t>(1, 2, 300, 400));
        EXPECT_EQ(p.m_size, CsPoint<int32_t>(12700, 25400));
        EXPECT_EQ(p.m_savedSize, 3u);
        EXPECT_EQ(p.m_compression, 0);
        EXPECT_EQ(p.m_filter, 0xFE);
        ASSERT_EQ(p.getData().m_length, 3u);
        EXPECT_EQ(p.getData().m_pBuffer[2], 9);
        // No second part: its signature marks it absent.
        EXPECT_EQ(m->getSecondarySignatureWord(), 0xFFE);
        EXPECT_FALSE(m->hasSecondary());
        EXPECT_EQ(log.resyncs(), 0);
    }
    {
        LogCapture log;
        // The odd instance 0x3D5 gives the first part two ids. The second part starts with its own
        // signature word, 0x217, and then has just one id, which is expected in getUid2 below.
        const Bytes body = ByteBuilder()
                               .bytes(uidBytes(1))
                               .bytes(uidBytes(2))
                               .bytes(metafileBlock(1, {7}))
                               .u16(0x217)
                               .bytes(uidBytes(3))
                               .bytes(metafileBlock(2, {5, 6}))
                               .b;
        std::unique_ptr<EshMetafileBlip> m = parseAs<EshMetafileBlip>(ByteBuilder().record(0, 0x3D5, 0xF01A, body).b);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->getPrimary().getUid2().m_bytes[0], 2);
        EXPECT_EQ(m->getSecondarySignatureWord(), 0x217);
        EXPECT_TRUE(m->hasSecondary());
        EXPECT_EQ(m->getSecondary().getType(), EshBlipType_wmf);
        EXPECT_EQ(m->getSecondary().getUid2().m_bytes[0], 3);
        EXPECT_EQ(m->getSecondary().getData().m_length, 2u);
        EXPECT_EQ(log.resyncs(), 0);
    }
    {
        // A saved size beyond the record is cut to what the record holds.
        LogCapture log;
        // The part's data starts at offset 58 (8 + 16 + 34). Added to 0xFFFFFFF0 in 32 bits that
        // would wrap to 42 and look as if it fitted, so the limit has to be tested without such a
        // sum. The cut counts as one resync.
        const Bytes bytes = ByteBuilder()
                                .record(0, 0x216, 0xF01B,
                                        ByteBuilder().bytes(uidBytes(1)).bytes(metafileBlock(0xFFFFFFF0u, {1, 2})).b)
                                .b;
        std::unique_ptr<EshMetafileBlip> m = parseAs<EshMetafileBlip>(bytes);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->getPrimary().getData().m_length, 2u);
        EXPECT_EQ(log.resyncs(), 1);
    }
}

}  // namespace esh_blip_parse_test
