// Reading the drawing, rule, QuickTime and raw atoms through the payload
// parser, with the resynchronisation of payloads that do not match their
// lengths.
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
#include "formats/officeart/EshQuickTimeData.h"
#include "formats/officeart/EshRawAtom.h"
#include "formats/officeart/EshRectAtom.h"
#include "formats/officeart/EshRegroupItems.h"
#include "formats/officeart/EshSelection.h"
#include "formats/officeart/EshSp.h"
#include "formats/officeart/EshSplitMenuColors.h"
#include "formats/officeart/tests/EshTestBytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <typeinfo>

namespace esh_atom_parse_test {

// Each type goes through two factories: the one made without an argument answers null for the rows
// not marked as listed, while the one made with true has to give an atom for every row, a raw one
// where no class fits.
TEST(EshAtomFactory, MakesEveryAtomClassWithItsDefaults)
{
    const EshObjectFactory plain;
    const EshObjectFactory keep(true);
    const struct
    {
        uint16_t type;
        // Whether the factory made without an argument creates this type. The shape records
        // (0xF009, 0xF00A, 0xF00F) are among those it declines.
        bool listed;
        // The version expected after asking for 7. It is 7 just in the rows that end up as raw
        // atoms.
        uint8_t version;
        // The cast's pointer turns into the bool, so a wrong class gives false here and does not
        // throw.
        std::function<bool(EshAtom*)> is;
    } cases[] = {
        {0xF006, true, 0, [](EshAtom* a) { return dynamic_cast<EshDgg*>(a); }},
        {0xF007, true, 2, [](EshAtom* a) { return dynamic_cast<EshBSE*>(a); }},
        {0xF008, true, 0, [](EshAtom* a) { return dynamic_cast<EshDg*>(a); }},
        {0xF012, true, 1, [](EshAtom* a) { return dynamic_cast<EshConnectorRule*>(a); }},
        {0xF013, true, 0, [](EshAtom* a) { return dynamic_cast<EshAlignRule*>(a); }},
        {0xF014, true, 0, [](EshAtom* a) { return dynamic_cast<EshArcRule*>(a); }},
        {0xF017, true, 0, [](EshAtom* a) { return dynamic_cast<EshCalloutRule*>(a); }},
        {0xF01A, true, 0, [](EshAtom* a) { return dynamic_cast<EshMetafileBlip*>(a); }},
        {0xF01C, true, 0, [](EshAtom* a) { return dynamic_cast<EshMetafileBlip*>(a); }},
        {0xF01D, true, 0, [](EshAtom* a) { return dynamic_cast<EshBitmapBlip*>(a); }},
        {0xF01E, true, 0, [](EshAtom* a) { return dynamic_cast<EshBitmapBlip*>(a); }},
        {0xF01F, true, 0, [](EshAtom* a) { return dynamic_cast<EshDibBlip*>(a); }},
        {0xF119, true, 0, [](EshAtom* a) { return dynamic_cast<EshSelection*>(a); }},
        {0xF11A, true, 0, [](EshAtom* a) { return dynamic_cast<EshColorMRU*>(a); }},
        {0xF11D, true, 0, [](EshAtom* a) { return dynamic_cast<EshDeletedPspl*>(a); }},
        {0xF11E, true, 0, [](EshAtom* a) { return dynamic_cast<EshSplitMenuColors*>(a); }},
        {0xF121, true, 3, [](EshAtom* a) { return dynamic_cast<EshQuickTimeData*>(a); }},
        {0xF009, false, 1, [](EshAtom* a) { return dynamic_cast<EshSpgr*>(a); }},
        {0xF00A, false, 2, [](EshAtom* a) { return dynamic_cast<EshSp*>(a); }},
        {0xF00F, false, 0, [](EshAtom* a) { return dynamic_cast<EshChildAnchor*>(a); }},
        {0xF118, false, 0, [](EshAtom* a) { return dynamic_cast<EshRegroupItems*>(a); }},
        {0xF005, false, 7, [](EshAtom* a) { return dynamic_cast<EshRawAtom*>(a); }},
        {0x1234, false, 7, [](EshAtom* a) { return dynamic_cast<EshRawAtom*>(a); }},
    };
    for (const auto& c : cases)
    {
        // Asked with version 7: the classes keep their own default version,
        // only a raw atom keeps the one asked for.
        std::unique_ptr<EshAtom> fromPlain(plain.createAtom(c.type, 7));
        EXPECT_EQ(fromPlain != nullptr, c.listed) << std::hex << c.type;
        std::unique_ptr<EshAtom> atom(keep.createAtom(c.type, 7));
        // Has to stop the test, since the lines below dereference the atom.
        ASSERT_NE(atom, nullptr) << std::hex << c.type;
        EXPECT_TRUE(c.is(atom.get())) << std::hex << c.type;
        EXPECT_EQ(atom->getRecordType(), c.type);
        EXPECT_EQ(atom->getType(), c.type);
        EXPECT_EQ(atom->getVersion(), c.version) << std::hex << c.type;
    }
    // Some defaults lie outside the table. Both types here are listed ones, so the plain factory
    // may be used without a null check; the instance of 1 comes from the class, as no instance is
    // passed in.
    std::unique_ptr<EshAtom> quickTime(plain.createAtom(0xF121, 0));
    EXPECT_EQ(quickTime->getInstance(), 1);
    std::unique_ptr<EshAtom> bse(plain.createAtom(0xF007, 0));
    EXPECT_EQ(static_cast<EshBSE*>(bse.get())->getWin32Type(), EshBlipType_unknown);
    EXPECT_EQ(static_cast<EshBSE*>(bse.get())->getMacOSType(), EshBlipType_unknown);
}

namespace {

// One record's bytes, what must be read from them and how many length
// messages the read logs.
struct AtomCase
{
    const char* name;
    Bytes bytes;
    // The checks cast by reference, so a record of the wrong class throws std::bad_cast and fails
    // the case before any field is compared.
    std::function<void(EshRecord&)> check;
    // Payloads that fit their length expect 0; one that leaves bytes over or falls short expects
    // exactly 1, however many bytes are affected.
    int resyncs;
};

// For records whose stated length matches their body. Cases that need a false length call header()
// themselves and append the bytes by hand.
Bytes rec(uint32_t version, uint32_t instance, uint32_t type, const Bytes& body)
{
    return ByteBuilder().record(version, instance, type, body).b;
}

// Four bytes for each value, low byte first. Some cases below rely on that order when they read
// the same bytes as 16-bit fields.
Bytes words(std::initializer_list<uint32_t> values)
{
    ByteBuilder b;
    for (uint32_t v : values)
        b.u32(v);
    return b.b;
}

} // namespace

// The table pairs well-formed payloads with ones whose length or count is wrong. For the wrong
// ones the parser has to keep what fits in the body, log one message and still end where the next
// record would start.
TEST(EshParserVisitor, ReadsTheFixedPayloadsOfTheAtoms)
{
    const AtomCase cases[] = {
        {"dgg with one cluster, count field 3", rec(0, 0, 0xF006, words({2050, 3, 5, 1, 1, 2})),
         [](EshRecord& r) {
             auto& a = dynamic_cast<EshDgg&>(r);
             EXPECT_EQ(a.getMaxShapeId(), 2050u);
             EXPECT_EQ(a.getClusterCount(), 3u);
             EXPECT_EQ(a.getSavedShapeCount(), 5u);
             EXPECT_EQ(a.getSavedDrawingCount(), 1u);
             // The number of clusters follows from the length, not from the count field of 3, and
             // that disagreement logs nothing: 16 fixed bytes and 8 for each cluster, so (24 - 16)
             // / 8 = 1. Lengths 27 and 19 in the next two rows give 1 and 0, each with 3 bytes
             // left over and so one message.
             ASSERT_EQ(a.getClusters().m_count, 1u);
             EXPECT_EQ(a.getClusters()[0].m_drawingId, 1u);
             EXPECT_EQ(a.getClusters()[0].m_currentShapeId, 2u);
         },
         0},
        {"dgg of length 27 reads one cluster", ByteBuilder().header(0, 0, 0xF006, 27).bytes(words({1, 2, 3, 4, 5, 6})).fill(3, 0).b,
         [](EshRecord& r) { EXPECT_EQ(dynamic_cast<EshDgg&>(r).getClusters().m_count, 1u); }, 1},
        {"dgg of length 19 reads none", ByteBuilder().header(0, 0, 0xF006, 19).bytes(words({1, 2, 3, 4})).fill(3, 0).b,
         [](EshRecord& r) { EXPECT_EQ(dynamic_cast<EshDgg&>(r).getClusters().m_count, 0u); }, 1},
        {"dg", rec(0, 1, 0xF008, words({3, 1026})),
         [](EshRecord& r) {
             auto& a = dynamic_cast<EshDg&>(r);
             // The instance comes from the record header; the body holds just the two words.
             EXPECT_EQ(a.getInstance(), 1);
             EXPECT_EQ(a.getShapeCount(), 3u);
             EXPECT_EQ(a.getLastShapeId(), 1026u);
         },
         0},
        {"sp keeps flag bits 0 to 11 only", rec(2, 202, 0xF00A, words({1025, 0xFFFFF001u})),
         [](EshRecord& r) {
             auto& a = dynamic_cast<EshSp&>(r);
             EXPECT_EQ(a.getInstance(), 202);
             EXPECT_EQ(a.getShapeId(), 1025u);
             // 0xFFFFF001 & 0xFFF = 1, so the high bits are dropped on reading and do not show up
             // in the flag word.
             EXPECT_EQ(a.getFlagWord(), 1u);
             EXPECT_TRUE(a.isGroup());
             EXPECT_FALSE(a.isChild());
         },
         0},
        {"sp flags", rec(2, 1, 0xF00A, words({7, 0xAC0})),
         [](EshRecord& r) {
             // 0xAC0 sets bits 6, 7, 9 and 11. Bits 8 and 10 between them are clear, so a mask
             // that is off by one for the anchor or the shape type would fail.
             auto& a = dynamic_cast<EshSp&>(r);
             EXPECT_TRUE(a.isFlipH());
             EXPECT_TRUE(a.isFlipV());
             EXPECT_TRUE(a.hasAnchor());
             EXPECT_TRUE(a.hasShapeType());
             EXPECT_FALSE(a.isBackground());
         },
         0},
        {"long rectangle", rec(1, 0, 0xF009, words({1, 2, 3, 4})),
         [](EshRecord& r) {
             // The 16-byte form is stored in the order of CsRect's arguments, unlike the short
             // form in the next row.
             auto& a = dynamic_cast<EshSpgr&>(r);
             EXPECT_EQ(a.getBounds(), CsRect<int32_t>(1, 2, 3, 4));
         },
         0},
        {"short rectangle is top, left, right, bottom",
         rec(0, 0, 0xF00F, ByteBuilder().u16(200).u16(100).u16(0xFFFF).u16(400).b),
         [](EshRecord& r) {
             // The fields are signed 16-bit numbers: 0xFFFF becomes -1, not 65535. In CsRect's
             // order the stored 200, 100 change places.
             EXPECT_EQ(dynamic_cast<EshChildAnchor&>(r).getBounds(), CsRect<int32_t>(100, 200, -1, 400));
         },
         0},
        {"rectangle of 12 bytes holds the short form", rec(0, 0, 0xF00F, words({9, 9, 9})),
         [](EshRecord& r) {
             // 12 bytes are too few for the long form's 16, so the first 8 are read as the short
             // one. The words 9, 9 are the halves 9, 0, 9, 0: top 9, left 0, right 9, bottom 0.
             // The last 4 bytes are skipped, which logs the message.
             EXPECT_EQ(dynamic_cast<EshChildAnchor&>(r).getBounds(), CsRect<int32_t>(0, 9, 9, 0));
         },
         1},
        {"deleted shape list entry", rec(0, 0, 0xF11D, words({5u + 0x80000000u})),
         [](EshRecord& r) {
             auto& a = dynamic_cast<EshDeletedPspl&>(r);
             // The word is 0x80000005: its top bit is flag B and must not remain in the value.
             EXPECT_EQ(a.getValue(), 5u);
             EXPECT_FALSE(a.getFlagA());
             EXPECT_TRUE(a.getFlagB());
         },
         0},
        {"regroup items counted by the instance", rec(0, 2, 0xF118, ByteBuilder().u16(1).u16(2).u16(3).u16(4).b),
         [](EshRecord& r) {
             auto& a = dynamic_cast<EshRegroupItems&>(r);
             // The instance of 2 is the number of items, at 4 bytes each, new id before old. In
             // the next row the instance claims 4095 items but the body has 4 bytes, so the body
             // limits the list to one.
             ASSERT_EQ(a.getItems().m_count, 2u);
             EXPECT_EQ(a.getItems()[1].m_newId, 3);
             EXPECT_EQ(a.getItems()[1].m_oldId, 4);
         },
         0},
        {"regroup count beyond the body reads what is there", rec(0, 0xFFF, 0xF118, ByteBuilder().u16(1).u16(2).b),
         [](EshRecord& r) { EXPECT_EQ(dynamic_cast<EshRegroupItems&>(r).getItems().m_count, 1u); }, 1},
        {"selection", rec(0, 0, 0xF119, words({2, 1, 1030, 1030, 1031})),
         [](EshRecord& r) {
             auto& a = dynamic_cast<EshSelection&>(r);
             EXPECT_EQ(a.getSelectionKind(), 1u);
             EXPECT_EQ(a.getFocusShapeId(), 1030u);
             // Three fixed words (count, kind, focus) come before the ids. In the next row the
             // count is 0xFFFFFFFF, but (16 - 12) / 4 = 1 id is left in the body, and the list
             // must be sized by that.
             ASSERT_EQ(a.getShapeIds().m_count, 2u);
             EXPECT_EQ(a.getShapeIds()[1], 1031u);
         },
         0},
        {"selection count of 2^32 - 1 allocates nothing past the body", rec(0, 0, 0xF119, words({0xFFFFFFFFu, 0, 0, 7})),
         [](EshRecord& r) { EXPECT_EQ(dynamic_cast<EshSelection&>(r).getShapeIds().m_count, 1u); }, 1},
        {"recent colours decoded", rec(0, 2, 0xF11A, words({0x000080FFu, 0x08000006u})),
         [](EshRecord& r) {
             auto& a = dynamic_cast<EshColorMRU&>(r);
             ASSERT_EQ(a.getColors().m_count, 2u);
             // The top byte selects the kind. In 0x000080FF it is 0, and the colour follows from
             // the low byte up: red 0xFF, green 0x80, blue 0. In 0x08000006 it is 8, and the low
             // byte is the scheme index 6.
             EXPECT_EQ(a.getColors()[0].getKind(), EshColorType_rgb);
             EXPECT_EQ(a.getColors()[0].getRed(), 0xFF);
             EXPECT_EQ(a.getColors()[0].getGreen(), 0x80);
             EXPECT_EQ(a.getColors()[1].getKind(), EshColorType_schemeIndex);
             EXPECT_EQ(a.getColors()[1].getSchemeIndex(), 6);
         },
         0},
        {"split menu colours", rec(0, 1, 0xF11E, words({0x20000000u})),
         [](EshRecord& r) {
             auto& a = dynamic_cast<EshSplitMenuColors&>(r);
             ASSERT_EQ(a.getColors().m_count, 1u);
             EXPECT_EQ(a.getColors()[0].getKind(), EshColorType_noModification);
         },
         0},
        {"connector rule", rec(1, 0, 0xF012, words({1, 2, 3, 4, 5, 6})),
         [](EshRecord& r) {
             // Six different values, so that two fields read in the wrong order cannot pass.
             auto& a = dynamic_cast<EshConnectorRule&>(r);
             EXPECT_EQ(a.getRuleId(), 1u);
             EXPECT_EQ(a.getShapeA(), 2u);
             EXPECT_EQ(a.getShapeB(), 3u);
             EXPECT_EQ(a.getConnector(), 4u);
             EXPECT_EQ(a.getSiteA(), 5u);
             EXPECT_EQ(a.getSiteB(), 6u);
         },
         0},
        {"align rule", rec(0, 0, 0xF013, words({7, 0xFFFFFE12u, 2, 10, 11})),
         [](EshRecord& r) {
             auto& a = dynamic_cast<EshAlignRule&>(r);
             EXPECT_EQ(a.getRuleId(), 7u);
             // The low hex digit of 0xFFFFFE12 is A = 2 and the next one B = 1; the bits set above
             // them must not reach either. The word after it, 2, is the number of proxy ids that
             // follow.
             EXPECT_EQ(a.getAlignA(), 2u);
             EXPECT_EQ(a.getAlignB(), 1u);
             EXPECT_TRUE(a.getFlag());
             ASSERT_EQ(a.getProxies().m_count, 2u);
             EXPECT_EQ(a.getProxies()[1], 11u);
         },
         0},
        {"arc rule", rec(0, 0, 0xF014, words({8, 1040})),
         [](EshRecord& r) {
             // The callout rule in the next row has a body of one word, too short for its fields.
             // Its id must stay 0 and not become 8: the fixed part is read whole or not at all.
             EXPECT_EQ(dynamic_cast<EshArcRule&>(r).getRuleId(), 8u);
             EXPECT_EQ(dynamic_cast<EshArcRule&>(r).getShapeId(), 1040u);
         },
         0},
        {"callout rule shorter than its fields", rec(0, 0, 0xF017, words({8})),
         [](EshRecord& r) { EXPECT_EQ(dynamic_cast<EshCalloutRule&>(r).getRuleId(), 0u); }, 1},
        {"raw atom keeps every byte", rec(3, 5, 0xF005, words({1, 2, 3})),
         [](EshRecord& r) {
             auto& a = dynamic_cast<EshRawAtom&>(r);
             EXPECT_EQ(a.getVersion(), 3);
             EXPECT_EQ(a.getInstance(), 5);
             ASSERT_EQ(a.getData().m_length, 12u);
             // Byte 8 is the low byte of the third word. The next row states 100 bytes where the
             // stream has 4 left, and the atom keeps those 4.
             EXPECT_EQ(a.getData().m_pBuffer[8], 3);
         },
         0},
        {"raw atom whose length runs past the stream", ByteBuilder().header(0, 0, 0xF005, 100).u32(9).b,
         [](EshRecord& r) { EXPECT_EQ(dynamic_cast<EshRawAtom&>(r).getData().m_length, 4u); }, 1},
        {"negative length reads nothing", ByteBuilder().header(0, 0, 0xF119, 0xFFFFFFF0u).bytes(words({1, 2, 3, 4})).b,
         [](EshRecord& r) { EXPECT_EQ(dynamic_cast<EshSelection&>(r).getSelectionKind(), 0u); }, 1},
    };
    for (const AtomCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Made before the parse and anew for each case, so the count covers this record's messages
        // alone.
        LogCapture log;
        uint32_t end = 0;
        std::unique_ptr<EshRecord> r = parseOne(c.bytes, &end);
        ASSERT_NE(r, nullptr);
        // An ASSERT that fails inside a check leaves just that lambda; the message count and the
        // end position below are still compared.
        c.check(*r);
        EXPECT_EQ(log.resyncs(), c.resyncs) << log.text();
        // Every read ends at the record's stated end (within the stream).
        const int32_t length = r->getDataLength();
        // A length below zero counts as none: 0xFFFFFFF0 is -16, so the record ends at 8, right
        // after its header. A length of 100 over a 12-byte stream gives 108, which the comparison
        // below cuts to 12.
        const uint64_t stated = 8u + (length > 0 ? uint64_t(length) : 0u);
        EXPECT_EQ(end, stated < c.bytes.size() ? stated : c.bytes.size());
    }
}

// The body is a 2-byte marker, a 4-byte n and n bytes of data, so a well-formed record is n + 6
// long. An unexpected marker is reported, yet the data is read all the same.
TEST(EshParserVisitor, QuickTimeDataLogsItsMarkerAndLengthAndIsCut)
{
    const struct
    {
        const char* name;
        Bytes bytes;
        // The bytes kept, the smaller of n and the body less 6: n = 0x7FFFFFFF in a body of 7
        // gives 1, and n = 1 in a body of 8 gives 1 with one byte left over.
        uint32_t dataLength;
        int markerMessages;
        int lengthMessages;
        int resyncs;
    } cases[] = {
        {"well formed", rec(3, 1, 0xF121, ByteBuilder().u16(0xC112).u32(3).u8(1).u8(2).u8(3).b), 3, 0, 0, 0},
        {"other marker", rec(3, 1, 0xF121, ByteBuilder().u16(0x1234).u32(1).u8(1).b), 1, 1, 0, 0},
        {"record longer than n + 6", rec(3, 1, 0xF121, ByteBuilder().u16(0xC112).u32(1).u8(1).u8(9).b), 1, 0, 1, 1},
        {"n longer than the record is cut", rec(3, 1, 0xF121, ByteBuilder().u16(0xC112).u32(0x7FFFFFFF).u8(1).b), 1, 0, 1,
         1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        LogCapture log;
        std::unique_ptr<EshQuickTimeData> q = parseAs<EshQuickTimeData>(c.bytes);
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(q->getData().m_length, c.dataLength);
        // The messages are compared by their full text, so rewording them in the parser has to be
        // matched here.
        EXPECT_EQ(log.count("MESSAGE: A new kind of unknown word has been found for a Quick Time data atom.\n"),
                  c.markerMessages);
        EXPECT_EQ(log.count("WARNING: Quick time data has invalid length.\n"), c.lengthMessages);
        EXPECT_EQ(log.resyncs(), c.resyncs);
    }
}

TEST(EshParserVisitor, ContainersListTheirChildHeadersOnly)
{
    // Two children, then a third whose negative length ends the scan.
    const Bytes body = ByteBuilder()
                           .record(2, 1, 0xF00A, words({1025, 5}))
                           .record(0xF, 0, 0xF003, rec(1, 0, 0xF009, words({0, 0, 1, 1})))
                           .header(0, 0, 0xF011, 0xFFFFFFFFu)
                           .b;
    const Bytes bytes = rec(0xF, 0, 0xF004, body);
    LogCapture log;
    uint32_t end = 0;
    std::unique_ptr<EshContainer> c = parseAs<EshContainer>(bytes, &end);
    ASSERT_NE(c, nullptr);
    // The 0xF009 record inside the second child is not counted: the scan steps over a child's body
    // without going into it.
    ASSERT_EQ(c->getNumChildren(), 2u);
    // The last two numbers are length and offset, the offset counted from the start of the stream.
    // The first child follows the container's own 8-byte header; the second starts at 8 + 8 + 8 =
    // 24 and holds one record of 8 + 16 = 24 bytes.
    EXPECT_EQ(*c->getChildHeader(0), EshHeader(2, 1, 0xF00A, 8, 8));
    EXPECT_EQ(*c->getChildHeader(1), EshHeader(0xF, 0, 0xF003, 24, 24));
    // The third header lies at 24 + 8 + 24 = 56, so the stream is 64 long. Although the scan stops
    // at that header, the read still ends at the container's end.
    EXPECT_EQ(end, bytes.size());
    EXPECT_EQ(log.resyncs(), 1);

    // Reading again replaces the list.
    void* buffer = const_cast<unsigned char*>(bytes.data());
    SsrwOOMemStream stream(&buffer, static_cast<uint32_t>(bytes.size()));
    EshObjectFactory factory;
    EshParserVisitor parser(&stream, factory);
    // The container still has the header from its first read, so it can be offered to a new parser
    // over the same bytes. A list that was added to would now hold 4.
    c->accept(parser);
    EXPECT_EQ(c->getNumChildren(), 2u);
}

namespace {

// Takes over the shape records: reads their first word and nothing else.
class ShapeIdClient : public EshClientDataModelVisitor
{
public:
    // Holds a reference to the stream the parser reads from, so the stream has to outlive the
    // visitor.
    explicit ShapeIdClient(SsrwOOStream& s, bool answer) : m_stream(s), m_answer(answer) {}
    using EshClientDataModelVisitor::visit;
    // This override alone would hide the base's other visit overloads, which is why the using line
    // stands above it.
    bool visit(EshSp& sp) override
    {
        // An absolute position, since the client must not depend on where the parser left the
        // stream; 8 skips the record's header.
        m_stream.seek(static_cast<int32_t>(sp.getOffset() + 8), STG_START);
        // The 1000 added marks the value as the client's: the record stores 7, so 1007 cannot come
        // from the parser's own read.
        sp.setShapeId(m_stream.readLEdword() + 1000);
        return m_answer;
    }
    SsrwOOStream& m_stream;
    bool m_answer;
};

} // namespace

TEST(EshParserVisitor, AClientVisitorIsOfferedEveryRecordFirst)
{
    const Bytes sp = rec(2, 1, 0xF00A, words({7, 1}));
    const Bytes dg = rec(0, 1, 0xF008, words({3, 4}));
    // Both answers are tried because the result is handed back through accept(), and a false must
    // not be taken as leave for the parser to read the record itself.
    for (bool answer : {true, false})
    {
        Bytes bytes = sp;
        bytes.insert(bytes.end(), dg.begin(), dg.end());
        void* buffer = bytes.data();
        // The stream is declared before the parser and the client, so it is destroyed after them.
        SsrwOOMemStream stream(&buffer, static_cast<uint32_t>(bytes.size()));
        EshObjectFactory factory(true);
        EshParserVisitor parser(&stream, factory);
        parser.takeClientVisitor(new ShapeIdClient(stream, answer));
        EshSp shape;
        EshHeader h;
        // Reading the header is a separate step that must come before accept(): the client seeks
        // by the offset stored in it.
        parser.visit(h, 0);
        shape.setHeader(h);
        EXPECT_EQ(shape.accept(parser), answer);
        // The client read the record: the parser's own visit did not run.
        EXPECT_EQ(shape.getShapeId(), 1007u);
        // The record's flag word is 1, so 0 proves that it was not read.
        EXPECT_EQ(shape.getFlagWord(), 0u);
        // A record the client leaves alone is read by the parser.
        EshDg drawing;
        // The second record starts at 16, after the first one's header and two words. The parser
        // is used again as it is, wherever the client's seek left the stream.
        parser.visit(h, static_cast<int32_t>(sp.size()));
        drawing.setHeader(h);
        // True in both rounds: the client's answer of false concerns the shape records and does
        // not carry over to this one.
        EXPECT_TRUE(drawing.accept(parser));
        EXPECT_EQ(drawing.getLastShapeId(), 4u);
    }
}

}  // namespace esh_atom_parse_test
