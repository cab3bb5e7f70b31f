// Writing the drawing, rule, blip store, picture, QuickTime and raw atoms
// through the record writer, and reading back what was written.
#include "formats/officeart/EshAlignRule.h"
#include "formats/officeart/EshArcRule.h"
#include "formats/officeart/EshBSE.h"
#include "formats/officeart/EshBlip.h"
#include "formats/officeart/EshCalloutRule.h"
#include "formats/officeart/EshColorMRU.h"
#include "formats/officeart/EshConnectorRule.h"
#include "formats/officeart/EshContainer.h"
#include "formats/officeart/EshDeletedPspl.h"
#include "formats/officeart/EshDg.h"
#include "formats/officeart/EshDgg.h"
#include "formats/officeart/EshObjectFactory.h"
#include "formats/officeart/EshOpt.h"
#include "formats/officeart/EshQuickTimeData.h"
#include "formats/officeart/EshRawAtom.h"
#include "formats/officeart/EshRecordWriterVisitor.h"
#include "formats/officeart/EshRectAtom.h"
#include "formats/officeart/EshRegroupItems.h"
#include "formats/officeart/EshSelection.h"
#include "formats/officeart/EshSp.h"
#include "formats/officeart/EshSplitMenuColors.h"
#include "formats/officeart/tests/EshTestBytes.h"
#include "formats/officeart/tests/GrowingStream.h"
#include "foundation/base/ByteOrder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>

namespace esh_atom_write_test {

namespace {

// The bytes of one atom written at the start of a new stream.
Bytes written(EshAtom& atom)
{
    GrowingStream stream;
    EshRecordWriterVisitor writer(&stream);
    writer.writeAtom(atom);
    return stream.m_bytes;
}

Bytes words(std::initializer_list<uint32_t> values)
{
    ByteBuilder b;
    for (uint32_t v : values)
        b.u32(v);
    return b.b;
}

struct WriteCase
{
    const char* name;
    std::function<EshAtom*()> make;
    Bytes expected; // header and body
};

} // namespace

TEST(EshRecordWriterVisitor, WritesTheAtomBodies)
{
    const WriteCase cases[] = {
        {"dgg: cluster count field kept, one cluster",
         [] {
             auto* a = new EshDgg;
             a->setMaxShapeId(2050);
             a->setClusterCount(3);
             a->setSavedShapeCount(4);
             a->setSavedDrawingCount(1);
             a->addCluster(1, 2);
             return a;
         },
         ByteBuilder().record(0, 0, 0xF006, words({2050, 3, 4, 1, 1, 2})).b},
        {"dg",
         [] {
             auto* a = new EshDg;
             a->setInstance(1);
             a->setShapeCount(3);
             a->setLastShapeId(1026);
             return a;
         },
         ByteBuilder().record(0, 1, 0xF008, words({3, 1026})).b},
        {"sp",
         [] {
             auto* a = new EshSp;
             a->setInstance(202);
             a->setShapeId(1025);
             a->setFlagWord(0xFFFFF001u);
             return a;
         },
         ByteBuilder().record(2, 202, 0xF00A, words({1025, 1})).b},
        {"new client anchor: short form, top first",
         [] {
             auto* a = new EshRectAtom(0xF010, 0);
             a->setBounds(100, 200, 300, 70000);
             return a;
         },
         ByteBuilder().record(0, 0, 0xF010, ByteBuilder().u16(200).u16(100).u16(300).u16(70000 & 0xFFFF).b).b},
        {"client anchor that was read: long form",
         [] {
             auto* a = new EshRectAtom(0xF010, 0);
             a->setHeader(EshHeader(0, 0, 0xF010, 8, 40));
             a->setBounds(100, 200, 300, 400);
             return a;
         },
         ByteBuilder().record(0, 0, 0xF010, words({100, 200, 300, 400})).b},
        {"group rectangle",
         [] {
             auto* a = new EshSpgr;
             a->setBounds(-1, 2, 3, 4);
             return a;
         },
         ByteBuilder().record(1, 0, 0xF009, words({0xFFFFFFFFu, 2, 3, 4})).b},
        {"deleted shape list entry",
         [] {
             auto* a = new EshDeletedPspl;
             a->setValue(5);
             a->setFlagB(true);
             return a;
         },
         ByteBuilder().record(0, 0, 0xF11D, words({5u + 0x80000000u})).b},
        {"regroup items count into the instance",
         [] {
             auto* a = new EshRegroupItems;
             a->addItem(1, 2);
             a->addItem(3, 4);
             return a;
         },
         ByteBuilder().record(0, 2, 0xF118, ByteBuilder().u16(1).u16(2).u16(3).u16(4).b).b},
        {"selection",
         [] {
             auto* a = new EshSelection;
             a->setSelectionKind(1);
             a->setFocusShapeId(9);
             a->getShapeIds().push_back(9);
             return a;
         },
         ByteBuilder().record(0, 0, 0xF119, words({1, 1, 9, 9})).b},
        {"empty recent colours: empty body, instance 0",
         [] {
             auto* a = new EshColorMRU;
             a->setInstance(5);
             return a;
         },
         ByteBuilder().record(0, 0, 0xF11A, {}).b},
        {"split menu colours",
         [] {
             auto* a = new EshSplitMenuColors;
             EshColor c;
             EshColor::schemeIndex(6, c);
             a->getColors().push_back(c);
             EshColor::rgb(255, 128, 0, c);
             a->getColors().push_back(c);
             return a;
         },
         ByteBuilder().record(0, 2, 0xF11E, words({0x08000006u, 0x000080FFu})).b},
        {"connector rule: 24 bytes",
         [] {
             auto* a = new EshConnectorRule;
             a->setRuleId(1);
             a->setShapeA(2);
             a->setShapeB(3);
             a->setConnector(4);
             a->setSiteA(5);
             a->setSiteB(6);
             return a;
         },
         ByteBuilder().record(1, 0, 0xF012, words({1, 2, 3, 4, 5, 6})).b},
        {"align rule",
         [] {
             auto* a = new EshAlignRule;
             a->setRuleId(7);
             a->setAlignA(2);
             a->setAlignB(1);
             a->setFlag(true);
             a->getProxies().push_back(10);
             a->getProxies().push_back(11);
             return a;
         },
         ByteBuilder().record(0, 0, 0xF013, words({7, 0x212, 2, 10, 11})).b},
        {"arc rule",
         [] {
             auto* a = new EshArcRule;
             a->setRuleId(8);
             a->setShapeId(9);
             return a;
         },
         ByteBuilder().record(0, 0, 0xF014, words({8, 9})).b},
        {"callout rule",
         [] {
             auto* a = new EshCalloutRule;
             a->setRuleId(8);
             a->setShapeId(9);
             return a;
         },
         ByteBuilder().record(0, 0, 0xF017, words({8, 9})).b},
        {"raw atom",
         [] {
             auto* a = new EshRawAtom(0xF005, 3);
             a->setInstance(5);
             a->getData().copyBuffer(reinterpret_cast<const unsigned char*>("twelve bytes"), 12);
             return a;
         },
         ByteBuilder().record(3, 5, 0xF005, Bytes{'t', 'w', 'e', 'l', 'v', 'e', ' ', 'b', 'y', 't', 'e', 's'}).b},
    };
    for (const WriteCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::unique_ptr<EshAtom> atom(c.make());
        const EshHeader before = atom->getHeader();
        EXPECT_EQ(written(*atom), c.expected);
        // The atom's own header keeps its offset and length.
        EXPECT_EQ(atom->getOffset(), before.m_offset);
        EXPECT_EQ(atom->getDataLength(), before.m_dataLength);

        // What was written reads back into the same bytes.
        std::unique_ptr<EshRecord> back = parseOne(c.expected);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(written(static_cast<EshAtom&>(*back)), c.expected);
    }
}

TEST(EshRecordWriterVisitor, QuickTimeDataWritesMarkerLengthAndBytes)
{
    EshQuickTimeData q;
    Bytes data(100);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<unsigned char>(i);
    q.getData().copyBuffer(data.data(), 100);
    const Bytes bytes = written(q);
    ASSERT_EQ(bytes.size(), 8u + 106u);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 8), ByteBuilder().header(3, 1, 0xF121, 106).b);
    EXPECT_EQ(bytes[8], 0x12);
    EXPECT_EQ(bytes[9], 0xC1);
    EXPECT_EQ(bytes[10], 100);
    EXPECT_EQ(bytes.back(), 99);
}

namespace {

EshBitmapBlip* pngBlip(uint32_t n)
{
    auto* png = new EshBitmapBlip(0xF01E);
    png->setInstance(0x6E0);
    for (unsigned char i = 0; i < 16; ++i)
        png->getUid().m_bytes[i] = i;
    Bytes data(n, 0x5A);
    png->getPrimary().getData().copyBuffer(data.data(), n);
    return png;
}

} // namespace

TEST(EshRecordWriterVisitor, BlipStoreEntriesPatchTheSizeAndOffsetOfTheirPicture)
{
    EshBSE entry;
    entry.setInstance(6);
    entry.setWin32Type(EshBlipType_png);
    entry.setMacOSType(EshBlipType_png);
    entry.setSize(77);
    entry.setFoDelay(88);
    entry.setCRef(1);
    uint16_t* name = new uint16_t[3]{'a', 'b', 0};
    entry.takeBlipName(name);
    entry.setNameLen(3);

    // Without a picture, size and delay offset are written as stored; the
    // name length is stored in bytes.
    Bytes bytes = written(entry);
    ASSERT_EQ(bytes.size(), 8u + 36u + 6u);
    EXPECT_EQ(CsLeReadUnsignedLong(&bytes[8 + 20]), 77u);
    EXPECT_EQ(CsLeReadUnsignedLong(&bytes[8 + 28]), 88u);
    EXPECT_EQ(bytes[8 + 33], 6);
    EXPECT_EQ(Bytes(bytes.begin() + 44, bytes.end()), (Bytes{'a', 0, 'b', 0, 0, 0}));

    // With a PNG of 1,000 bytes: a picture record of 1,025 bytes, written at
    // offset 8 + 36 + 6 of a stream that starts with 10 other bytes.
    entry.takeBlip(pngBlip(1000));
    GrowingStream stream;
    stream.m_bytes.assign(10, 0xEE);
    stream.seek(10, STG_START);
    EshRecordWriterVisitor writer(&stream);
    writer.writeAtom(entry);
    bytes.assign(stream.m_bytes.begin() + 10, stream.m_bytes.end());
    ASSERT_EQ(bytes.size(), 8u + 36u + 6u + 1025u);
    EXPECT_EQ(CsLeReadUnsignedLong(&bytes[4]), 36u + 6u + 1025u);
    EXPECT_EQ(CsLeReadUnsignedLong(&bytes[8 + 20]), 1025u);
    EXPECT_EQ(CsLeReadUnsignedLong(&bytes[8 + 28]), 10u + 50u);
    EXPECT_EQ(CsLeReadUnsignedShort(&bytes[50 + 2]), 0xF01E);
    EXPECT_EQ(CsLeReadUnsignedLong(&bytes[50 + 4]), 1017u);
    // The entry itself keeps what it held.
    EXPECT_EQ(entry.getSize(), 77u);

    // Read back: the same entry with its picture.
    std::unique_ptr<EshBSE> back = parseAs<EshBSE>(bytes);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getNameLen(), 3);
    EXPECT_EQ(back->getSize(), 1025u);
    auto* png = dynamic_cast<EshBitmapBlip*>(back->getBlip());
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->getPrimary().getData().m_length, 1000u);
    EXPECT_EQ(png->getUid().m_bytes[15], 15);

    // A name longer than a byte can count is cut to 127 units.
    EshBSE longName;
    longName.takeBlipName(new uint16_t[200]());
    longName.setNameLen(200);
    bytes = written(longName);
    EXPECT_EQ(bytes[8 + 33], 254);
    EXPECT_EQ(bytes.size(), 8u + 36u + 254u);
}

TEST(EshRecordWriterVisitor, MetafileBlipsWriteTheSecondPartOnlyWhenItIsThere)
{
    for (uint16_t secondary : {uint16_t(0), uint16_t(0xFFE), uint16_t(0xFFF), uint16_t(0x217)})
    {
        SCOPED_TRACE(secondary);
        EshMetafileBlip m(0xF01A);
        m.setInstance(0x3D4);
        m.getPrimary().m_uncompressedSize = 10;
        m.getPrimary().setBounds(1, 2, 3, 4);
        m.getPrimary().setSize(5, 6);
        m.getPrimary().m_compression = 0;
        m.getPrimary().getData().copyBuffer(reinterpret_cast<const unsigned char*>("abc"), 3);
        m.setSecondarySignatureWord(secondary);
        m.getSecondary().getData().copyBuffer(reinterpret_cast<const unsigned char*>("de"), 2);
        const Bytes bytes = written(m);
        const bool second = secondary == 0x217;
        EXPECT_EQ(bytes.size(), 8u + 16u + 34u + 3u + (second ? 2u + 16u + 34u + 2u : 0u));
        // The saved size is the number of stored bytes.
        EXPECT_EQ(CsLeReadUnsignedLong(&bytes[8 + 16 + 28]), 3u);
        EXPECT_EQ(bytes[8 + 16 + 32], 0);
        EXPECT_EQ(bytes[8 + 16 + 33], 0xFE);
        std::unique_ptr<EshMetafileBlip> back = parseAs<EshMetafileBlip>(bytes);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->getPrimary().m_bounds, CsRect<int32_t>(1, 2, 3, 4));
        EXPECT_EQ(back->getSecondarySignatureWord(), second ? 0x217 : 0xFFE);
        EXPECT_EQ(back->getSecondary().getData().m_length, second ? 2u : 0u);
        EXPECT_EQ(written(*back), bytes);
    }
}

TEST(EshRecordWriterVisitor, EveryAtomOfTheSeedWritesBackItsBytes)
{
    std::ifstream in(std::string(ZV_SOURCE_DIR) + "/fuzz/seeds/officeart_payload/every_atom", std::ios::binary);
    const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 8u);
    std::unique_ptr<EshContainer> top = parseAs<EshContainer>(bytes);
    ASSERT_NE(top, nullptr);
    ASSERT_EQ(top->getNumChildren(), 20u);
    for (uint32_t i = 0; i < top->getNumChildren(); ++i)
    {
        const EshHeader& h = *top->getChildHeader(static_cast<int32_t>(i));
        SCOPED_TRACE(h.m_recordType);
        const Bytes original(bytes.begin() + h.m_offset, bytes.begin() + h.m_offset + 8 + h.m_dataLength);
        std::unique_ptr<EshRecord> atom = parseOne(original);
        ASSERT_NE(atom, nullptr);
        Bytes again = written(static_cast<EshAtom&>(*atom));
        if (h.m_recordType == EshBSE::RecordType)
        {
            // The delay offset becomes where the picture was written.
            EXPECT_EQ(CsLeReadUnsignedLong(&again[8 + 28]), 8u + 36u + again[8 + 33]);
            CsLeWriteUnsignedLong(CsLeReadUnsignedLong(&original[8 + 28]), &again[8 + 28]);
        }
        EXPECT_EQ(again, original);
    }
}

// Every atom class the factory makes, with a valid body (the seed's record of
// its type, else the body the writer makes of an empty one) and 4 more bytes
// after it (a later version's fields, padding): read and written again, the
// record comes back whole. The bytes after the fields were stepped over on
// read, so a save wrote the record without them, and a picture's were taken
// for the start of a second picture and written back as one.
TEST(EshRecordWriterVisitor, BytesAfterTheFieldsComeBack)
{
    std::ifstream in(std::string(ZV_SOURCE_DIR) + "/fuzz/seeds/officeart_payload/every_atom", std::ios::binary);
    const Bytes seed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::unique_ptr<EshContainer> top = parseAs<EshContainer>(seed);
    ASSERT_NE(top, nullptr);
    std::map<uint16_t, Bytes> seedRecords;
    for (uint32_t i = 0; i < top->getNumChildren(); ++i)
    {
        const EshHeader& h = *top->getChildHeader(static_cast<int32_t>(i));
        seedRecords.emplace(h.m_recordType,
                            Bytes(seed.begin() + h.m_offset, seed.begin() + h.m_offset + 8 + h.m_dataLength));
    }
    const Bytes extra = {0xa5, 0x5a, 0x01, 0xfe};
    const EshObjectFactory factory;
    std::set<std::string> classes;
    for (uint32_t type = 0xF000; type <= 0xF1FF; ++type)
    {
        std::unique_ptr<EshObject> made(factory.createObject(static_cast<uint16_t>(type), 0));
        auto* atom = dynamic_cast<EshAtom*>(made.get());
        // A rectangle's length names its form: any other length holds no
        // rectangle and is written in one of the two forms.
        if (!atom || dynamic_cast<EshRectAtom*>(atom) || EshObjectFactory::isClientObject(static_cast<uint16_t>(type)))
            continue;
        const std::string name = typeid(*atom).name();
        classes.insert(name);
        char typeText[8];
        std::snprintf(typeText, sizeof typeText, "%04X", type);
        SCOPED_TRACE(name + " 0x" + typeText);
        EshHeader header = atom->getHeader();
        header.m_recordType = static_cast<uint16_t>(type);
        atom->setHeader(header);
        Bytes record = seedRecords.count(static_cast<uint16_t>(type)) ? seedRecords[static_cast<uint16_t>(type)]
                                                                        : written(*atom);
        record.insert(record.end(), extra.begin(), extra.end());
        CsLeWriteUnsignedLong(static_cast<uint32_t>(record.size() - 8), &record[4]);
        std::unique_ptr<EshRecord> back = parseOne(record);
        ASSERT_NE(back, nullptr);
        Bytes again = written(static_cast<EshAtom&>(*back));
        if (type == EshBSE::RecordType && again.size() >= 8 + 36)
        {
            // The delay offset becomes where the picture was written.
            CsLeWriteUnsignedLong(CsLeReadUnsignedLong(&record[8 + 28]), &again[8 + 28]);
        }
        EXPECT_EQ(again, record);
    }
    // The drawing, blip store, rule, selection, colour list, QuickTime and
    // picture classes were all among them.
    for (const char* expected : {typeid(EshDgg).name(), typeid(EshDg).name(), typeid(EshBSE).name(),
                                 typeid(EshConnectorRule).name(), typeid(EshAlignRule).name(),
                                 typeid(EshArcRule).name(), typeid(EshCalloutRule).name(),
                                 typeid(EshSelection).name(), typeid(EshColorMRU).name(),
                                 typeid(EshSplitMenuColors).name(), typeid(EshDeletedPspl).name(),
                                 typeid(EshQuickTimeData).name(), typeid(EshMetafileBlip).name()})
        EXPECT_TRUE(classes.count(expected)) << expected;
}

}  // namespace esh_atom_write_test

namespace esh_atom_write_test {

// A rectangle read from a file is written in the form it had: a file read
// and saved unchanged comes back byte for byte (a short anchor came back as
// 16 bytes, since only one never read kept the short form). A client anchor
// of 12 or 20 bytes keeps the form its length reaches and the bytes after it
// (it held no rectangle and was written as zeros). A short one whose values
// an edit took past 16 bits is written long rather than cut.
TEST(EshRecordWriterVisitor, RectanglesComeBackInTheFormTheyWereRead)
{
    const Bytes tail = {0xa5, 0x5a, 0x01, 0xfe};
    const Bytes shortBody = ByteBuilder().u16(200).u16(100).u16(300).u16(0xFFFF).b;
    const Bytes longBody = words({100, 200, 300, 0xFFFFFFFFu});
    const struct
    {
        const char* name;
        uint16_t type;
        Bytes body;
        CsRect<int32_t> bounds;
    } cases[] = {
        {"short client anchor", 0xF010, shortBody, CsRect<int32_t>(100, 200, 300, -1)},
        {"long client anchor", 0xF010, longBody, CsRect<int32_t>(100, 200, 300, -1)},
        {"short child anchor", 0xF00F, shortBody, CsRect<int32_t>(100, 200, 300, -1)},
        {"long child anchor", 0xF00F, longBody, CsRect<int32_t>(100, 200, 300, -1)},
        {"short group rectangle", 0xF009, shortBody, CsRect<int32_t>(100, 200, 300, -1)},
        {"12-byte client anchor", 0xF010, ByteBuilder().bytes(shortBody).bytes(tail).b,
         CsRect<int32_t>(100, 200, 300, -1)},
        {"20-byte client anchor", 0xF010, ByteBuilder().bytes(longBody).bytes(tail).b,
         CsRect<int32_t>(100, 200, 300, -1)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Some bytes before the record, so that it is read at an offset.
        const Bytes stream = ByteBuilder().fill(8, 0).bytes(ByteBuilder().record(0, 0, c.type, c.body).b).b;
        void* buffer = const_cast<unsigned char*>(stream.data());
        SsrwOOMemStream in(&buffer, static_cast<uint32_t>(stream.size()));
        EshObjectFactory factory(true);
        EshParserVisitor parser(&in, factory);
        EshHeader header;
        parser.visit(header, 8);
        EshRectAtom atom(header);
        atom.accept(parser);
        EXPECT_EQ(atom.getBounds(), c.bounds);
        EXPECT_EQ(written(atom), ByteBuilder().record(0, 0, c.type, c.body).b);
    }

    // An edit past 16 bits: the long form, the values whole.
    const Bytes stream = ByteBuilder().record(0, 0, 0xF00F, shortBody).b;
    void* buffer = const_cast<unsigned char*>(stream.data());
    SsrwOOMemStream in(&buffer, static_cast<uint32_t>(stream.size()));
    EshObjectFactory factory(true);
    EshParserVisitor parser(&in, factory);
    EshHeader header;
    parser.visit(header, 0);
    EshChildAnchor anchor(header);
    anchor.accept(parser);
    anchor.setBounds(100, 200, 70000, -1);
    EXPECT_EQ(written(anchor), ByteBuilder().record(0, 0, 0xF00F, words({100, 200, 70000, 0xFFFFFFFFu})).b);
}

} // namespace esh_atom_write_test
