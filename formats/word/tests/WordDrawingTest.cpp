// The Word drawing layer over OfficeArt (roots, client records, the Word
// shape reader and writer, file shape addresses) and the picture model.
#include "formats/officeart/EshBSE.h"
#include "formats/officeart/EshContainer.h"
#include "formats/officeart/EshRoot.h"
#include "formats/officeart/tests/GrowingStream.h"
#include "formats/word/WrdBorder.h"
#include "formats/word/WrdEshClientRecords.h"
#include "formats/word/WrdEshDataModelVisitor.h"
#include "formats/word/WrdEshObjectFactory.h"
#include "formats/word/WrdEshReader.h"
#include "formats/word/WrdEshRoot.h"
#include "formats/word/WrdEshShape.h"
#include "formats/word/WrdEshWriter.h"
#include "formats/word/WrdFileShapeAddress.h"
#include "formats/word/WrdObjectFactory.h"
#include "formats/word/WrdParser.h"
#include "formats/word/WrdPicture.h"
#include "formats/word/WrdPictureData.h"
#include "formats/word/WrdPictureProperties.h"
#include "formats/word/tests/WordTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace word_drawing_test {

using namespace wordtest;

namespace {

// A Word shape with all three client records, written alone.
std::vector<unsigned char> writtenShape(uint32_t anchor, uint32_t data, uint16_t low, uint16_t high)
{
    // The three records go in as raw pointers with no delete here. What the callers vary is the
    // payload: one 32-bit value each for anchor and data, two 16-bit words for the text box.
    WrdEshShape shape;
    shape.clientAnchor = new WrdEshClientAnchor();
    shape.clientAnchor->anchor = anchor;
    shape.clientData = new WrdEshClientData();
    shape.clientData->clientData = data;
    shape.clientTextBox = new WrdEshClientTextBox();
    shape.clientTextBox->lowWord = low;
    shape.clientTextBox->highWord = high;
    GrowingStream out;
    WrdEshWriter writer;
    writer.start(&out);
    writer.write(shape);
    // The bytes are copied out only after finish(), so the caller gets what the writer has put out
    // by the end of its whole start, write, finish run.
    writer.finish();
    return out.m_bytes;
}

// Offset of the first record of the type in a flat walk of the containers.
size_t findRecord(const std::vector<unsigned char>& bytes, uint16_t type)
{
    // Each record starts with an 8-byte little-endian header: two bytes of version and instance,
    // two of type, four of length. The loop needs a whole header in front of it, so a tail of
    // fewer than 8 bytes ends the walk.
    size_t pos = 0;
    while (pos + 8 <= bytes.size()) {
        const uint16_t verInst = static_cast<uint16_t>(bytes[pos] | bytes[pos + 1] << 8);
        const uint16_t t = static_cast<uint16_t>(bytes[pos + 2] | bytes[pos + 3] << 8);
        // The top byte is widened to unsigned before the shift, because a value of 0x80 or more
        // moved up by 24 would not fit in a signed int.
        const uint32_t len = bytes[pos + 4] | bytes[pos + 5] << 8 | bytes[pos + 6] << 16 | uint32_t(bytes[pos + 7]) << 24;
        if (t == type)
            return pos;
        // A low nibble of 0xF marks a container. Only its header is stepped over, so the next turn
        // lands on its first child; other records are skipped whole. For a shape container at 0
        // the walk goes on at 8, and a client record with 4 bytes of payload moves it on by 12.
        pos += 8 + ((verInst & 0xF) == 0xF ? 0 : len);
    }
    // No match gives npos, which callers must rule out before they use the result as an offset.
    return std::string::npos;
}

} // namespace

TEST(WordDrawing, RootOwnsItsObjectsAndListsHeadersOnRequest)
{
    WrdEshRoot root;
    EXPECT_EQ(root.getEshType(), eEshNone);
    // The second argument decides whether a header is listed for the child. With false the object
    // joins getChildren() but getNumChildren() stays 0, so the two counts differ from here on: 1
    // listed header against 2 objects below.
    root.addChild(new WrdEshShape(), false);
    EXPECT_EQ(root.getNumChildren(), 0u);
    WrdEshObjectFactory factory;
    root.addChild(factory.createObject(0xF010, 3), true);
    ASSERT_EQ(root.getNumChildren(), 1u);
    EXPECT_EQ(root.getChildType(0), 0xF010);
    // The factory was asked for version 3, yet the listed header says 0: the version comes from
    // the object made, not from the request.
    EXPECT_EQ(root.getChildVersion(0), 0);
    EXPECT_EQ(root.getChildren().m_count, 2u);
    EXPECT_NE(root.getChild(1), nullptr);
    // An index past the last object gives null, while adding a null child raises 1004.
    EXPECT_EQ(root.getChild(2), nullptr);
    EXPECT_EQ(thrown([&] { root.addChild(nullptr, true); }), 1004);
}

// The small numbers 6, 7 and 12 are object types for group, shape and background; the 0xF0xx
// values are record types as they stand in the stream. One factory call takes both kinds.
TEST(WordDrawing, FactoryMakesTheWordClassesAtVersionZero)
{
    WrdEshObjectFactory factory;
    struct Case
    {
        uint16_t type;
        bool (*is)(EshObject*);
    } cases[] = {
        {6, [](EshObject* o) { return dynamic_cast<WrdEshGroup*>(o) && static_cast<WrdEshGroup*>(o)->getGroupRecord(); }},
        {7, [](EshObject* o) { return dynamic_cast<WrdEshShape*>(o) != nullptr; }},
        {12, [](EshObject* o) { return dynamic_cast<WrdEshBackground*>(o) != nullptr; }},
        {0xF010, [](EshObject* o) { return dynamic_cast<WrdEshClientAnchor*>(o) != nullptr; }},
        {0xF011, [](EshObject* o) { return dynamic_cast<WrdEshClientData*>(o) != nullptr; }},
        {0xF00D, [](EshObject* o) { return dynamic_cast<WrdEshClientTextBox*>(o) != nullptr; }},
        {0xF007, [](EshObject* o) { return dynamic_cast<EshBSE*>(o) != nullptr; }},
    };
    // Version 5 is asked for on purpose, so that a client record coming back with 0 shows that the
    // request was not simply passed through. The range test leaves out 0xF007 as well as the small
    // object types, which are checked for their class only.
    for (const Case& c : cases) {
        std::unique_ptr<EshObject> made(factory.createObject(c.type, 5));
        EXPECT_TRUE(c.is(made.get())) << std::hex << c.type;
        if (EshRecord* record = dynamic_cast<EshRecord*>(made.get()); record && c.type >= 0xF00D && c.type <= 0xF011) {
            EXPECT_EQ(record->getVersion(), 0);
        }
    }
}

TEST(WordDrawing, ClientRecordsRoundTripThroughTheWordReaderAndWriter)
{
    // The anchor value has four different bytes, so a wrong byte order or a lost byte would show
    // when it is read back.
    const std::vector<unsigned char> bytes = writtenShape(0x01020304u, 77, 1, 2);
    const size_t box = findRecord(bytes, 0xF00D);
    ASSERT_NE(box, std::string::npos);
    // Version and instance 0, type 0xF00D low byte first, length 4, then the low word before the
    // high word. Words 1 and 2 therefore give 01 00 02 00.
    const unsigned char expected[] = {0x00, 0x00, 0x0D, 0xF0, 4, 0, 0, 0, 0x01, 0x00, 0x02, 0x00};
    // This bound must hold before the memcmp, which would otherwise read past the end of the
    // vector if the record were cut short.
    ASSERT_LE(box + sizeof expected, bytes.size());
    EXPECT_EQ(std::memcmp(bytes.data() + box, expected, sizeof expected), 0);

    GrowingStream in(bytes);
    WrdEshObjectFactory factory;
    WrdEshReader reader;
    reader.setObjectFactory(&factory);
    reader.start(&in);
    EshRoot root;
    // Reading the root only lists the headers of its children. The shape itself is read in a
    // second step: seek to the listed child, make an object of its type, and read into that.
    reader.read(root);
    ASSERT_EQ(root.getNumChildren(), 1u);
    // The factory's object type 7 is listed here, not the 0xF004 that the container carries in the
    // stream.
    ASSERT_EQ(root.getChildType(0), 7);
    reader.seek(root, 0);
    std::unique_ptr<EshObject> object(factory.createObject(7, 0));
    reader.read(*object);
    WrdEshShape& shape = dynamic_cast<WrdEshShape&>(*object);
    // The reader has to make the three records itself, as the test attaches none to the new shape.
    // The check comes first because the lines below follow the pointers.
    ASSERT_TRUE(shape.clientAnchor && shape.clientData && shape.clientTextBox);
    EXPECT_EQ(shape.clientAnchor->anchor, 0x01020304u);
    EXPECT_EQ(shape.clientData->clientData, 77u);
    EXPECT_EQ(shape.clientTextBox->lowWord, 1);
    EXPECT_EQ(shape.clientTextBox->highWord, 2);
    reader.finish();

    // Written again, the shape gives the same bytes.
    EXPECT_EQ(writtenShape(0x01020304u, 77, 1, 2), bytes);
}

TEST(WordDrawing, ClientRecordsOnAWrongOwnerAreRefused)
{
    const std::vector<unsigned char> bytes = writtenShape(5, 6, 0, 0);
    const size_t at = findRecord(bytes, 0xF010);
    ASSERT_NE(at, std::string::npos);
    GrowingStream in(bytes);
    WrdEshObjectFactory factory;
    WrdEshReader reader;
    reader.setObjectFactory(&factory);
    reader.start(&in);
    EshHeader header;
    // The header is fetched by offset, without reading the shape around it, so the anchor reader
    // can then be called directly with an owner chosen by the test.
    reader.getObjectHeader(static_cast<uint32_t>(at), header);
    WrdEshBackground background;
    EXPECT_EQ(thrown([&] { reader.readClientAnchor(background, header); }), 0);
    EshBackground plain;
    EXPECT_EQ(thrown([&] { reader.readClientAnchor(plain, header); }), 0);

    GrowingStream out;
    WrdEshWriter writer;
    writer.start(&out);
    EXPECT_EQ(thrown([&] { writer.writeClientAnchor(background); }), 0);
    EXPECT_EQ(thrown([&] { writer.writeClientData(plain); }), 0);
    // An owner without the record writes nothing.
    WrdEshGroup group;
    writer.writeClientAnchor(group);
    // The same stream served all the writer calls above, so its being empty covers the two wrong
    // owners as well as the group without an anchor.
    EXPECT_TRUE(out.m_bytes.empty());
}

TEST(WordDrawing, ShortClientRecordIsSkippedNotOverread)
{
    // A client data record of 2 bytes inside a shape container, followed by
    // a client anchor: the anchor must still read right.
    std::vector<unsigned char> bytes = {0x0F, 0x00, 0x04, 0xF0, 22, 0, 0, 0,
                                        0x00, 0x00, 0x11, 0xF0, 2, 0, 0, 0, 0xAA, 0xBB,
                                        0x00, 0x00, 0x10, 0xF0, 4, 0, 0, 0, 9, 0, 0, 0};
    // The container length of 22 is 10 for the short data record (8 + 2) and 12 for the anchor (8
    // + 4). If the reader took 4 payload bytes for the data record, it would eat the first two
    // bytes of the anchor's header.
    GrowingStream in(bytes);
    WrdEshObjectFactory factory;
    WrdEshReader reader;
    reader.setObjectFactory(&factory);
    reader.start(&in);
    EshRoot root;
    reader.read(root);
    reader.seek(root, 0);
    std::unique_ptr<EshObject> object(factory.createObject(root.getChildType(0), 0));
    ASSERT_EQ(root.getChildType(0), 7);
    reader.read(*object);
    WrdEshShape& shape = dynamic_cast<WrdEshShape&>(*object);
    ASSERT_TRUE(shape.clientData && shape.clientAnchor);
    // The record object still exists but keeps the value 0; the two bytes 0xAA 0xBB are not taken
    // as part of a number.
    EXPECT_EQ(shape.clientData->clientData, 0u);
    EXPECT_EQ(shape.clientAnchor->anchor, 9u);
}

// The table is indexed by how many containers are open. A shape counts as a child from three open
// containers on, a group only from four.
TEST(WordDrawing, ShapesAndGroupsBelowTheTopGroupAreChildren)
{
    GrowingStream out;
    WrdEshWriter writer;
    writer.start(&out);
    const struct
    {
        bool shape, group;
    } expected[] = {{false, false}, {false, false}, {false, false}, {true, false}, {true, true}};
    for (int open = 0; open < 5; ++open) {
        EXPECT_EQ(writer.isChildShape(), expected[open].shape) << open;
        EXPECT_EQ(writer.isChildGroup(), expected[open].group) << open;
        // The container is opened after the checks, so the first turn sees none open and the last
        // sees four. They are left open, since only the nesting depth matters here.
        writer.beginContainer(0xF003, 0, 1);
    }
}

TEST(WordDrawing, FileShapeAddressesReadAndWrite)
{
    // A new address has no position yet: all four edges are -1 and the shape id has all its bits
    // set, so neither can be mistaken for a zero read from a file.
    WrdFileShapeAddress fresh;
    EXPECT_EQ(fresh.cp, 0u);
    EXPECT_EQ(fresh.shapeId, 0xFFFFFFFFu);
    EXPECT_EQ(fresh.left, -1);
    EXPECT_EQ(fresh.top, -1);
    EXPECT_EQ(fresh.right, -1);
    EXPECT_EQ(fresh.bottom, -1);

    // The 26 bytes are the shape id (4), left, top, right and bottom (4 each), the flag word at 20
    // and the text box count at 22. The right edge is all 0xFF, to show that edges are read as
    // signed.
    unsigned char bytes[26] = {0x02, 0x04, 0, 0, 10, 0, 0, 0, 20, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 40, 0, 0, 0};
    // fHdr, bx 2, by 1, wr 3, wrk 5, fRcaSimple, fAnchorLock.
    const uint16_t flags = 1 | 2 << 1 | 1 << 3 | 3 << 5 | 5 << 9 | 1 << 13 | 1 << 15;
    // The flags add up to 0xAA6D, stored as 6D AA. Bit 14 is left clear between two set bits, so
    // belowText must come out false while rcaSimple and anchorLock are true.
    bytes[20] = flags & 0xFF;
    bytes[21] = flags >> 8;
    bytes[22] = 3;
    WrdFileShapeAddress address;
    // One byte too few is reported by the return value, not by an exception.
    EXPECT_FALSE(address.parse(bytes, 25));
    ASSERT_TRUE(address.parse(bytes, 26));
    EXPECT_EQ(address.shapeId, 0x0402u);
    EXPECT_EQ(address.right, -1);
    EXPECT_EQ(address.horizontalRelation, 2u);
    EXPECT_EQ(address.verticalRelation, 1u);
    EXPECT_EQ(address.wrapMode, 3u);
    EXPECT_EQ(address.wrapKind, 5u);
    EXPECT_TRUE(address.rcaSimple);
    EXPECT_FALSE(address.belowText);
    EXPECT_TRUE(address.anchorLock);
    EXPECT_EQ(address.textBoxCount, 3u);
    unsigned char written[26];
    // The count and the edges must come back too, since all 26 bytes are compared. Only bit 0
    // differs: 0x6D is written as 0x6C.
    address.write(written);
    bytes[20] &= ~1; // bit 0 comes back clear
    EXPECT_EQ(std::memcmp(written, bytes, 26), 0);

    WrdFileShapeAddressTable source;
    source.textType = eHeaderText;
    // The 26 bytes hold no character position, so it is set by hand. It has to survive both the
    // clone and the table assignment below.
    address.cp = 17;
    // The table is given a clone because address is a local object, while the other entries are
    // made with new.
    source.append(address.clone());
    WrdFileShapeAddressTable target;
    target.append(new WrdFileShapeAddress());
    target.append(new WrdFileShapeAddress());
    // The target starts with two entries, so a result of one shows that assignment replaces the
    // old list instead of adding to it.
    target = source;
    EXPECT_EQ(target.textType, eHeaderText);
    ASSERT_EQ(target.getNumberOfEntries(), 1u);
    EXPECT_EQ(target[0].cp, 17u);
    // Unlike getChild() on a root, an index past the end raises an error here, code 1005, instead
    // of giving null.
    EXPECT_EQ(thrown([&] { target[1]; }), 1005);
}

TEST(WordPicture, PropertiesResetCloneAndAssign)
{
    WrdObjectFactory factory;
    std::unique_ptr<WrdPictureProperties> properties(
        static_cast<WrdPictureProperties*>(factory.createObject(eWrdPictureProperties)));
    ASSERT_TRUE(properties);
    EXPECT_EQ(properties->mappingMode, 1);
    EXPECT_EQ(properties->cp, -1);
    properties->getBorderReference(eCsSideTop)->lineWidth = 6;
    properties->cp = 40;
    properties->textType = eHeaderText;
    properties->scaleX = 500;
    properties->setGoalSize(eCsCoordVertical, 1440);
    // Reset clears the scale and the goal size but leaves the borders alone, so the top line width
    // of 6 is still there afterwards.
    properties->reset();
    EXPECT_EQ(properties->getBorder(eCsSideTop)->lineWidth, 6);
    EXPECT_EQ(properties->scaleX, 0);
    EXPECT_EQ(properties->getGoalSize(eCsCoordVertical), 0);
    // Sides run from 0 to 3. Values just outside on either end give null, so a caller with an
    // unchecked side has to test the result.
    EXPECT_EQ(properties->getBorder(static_cast<CsSide>(4)), nullptr);
    EXPECT_EQ(properties->getBorder(static_cast<CsSide>(-1)), nullptr);

    properties->cp = 40;
    properties->textType = eHeaderText;
    properties->mappingMode = 100;
    properties->getBorderReference(eCsSideRight)->lineWidth = 8;
    std::unique_ptr<WrdPictureProperties> copy(properties->clone());
    // A clone takes the picture's look but not its place: position and story go back to their
    // defaults, -1 and main text, though the source has 40 and header text.
    EXPECT_EQ(copy->cp, -1);
    EXPECT_EQ(copy->textType, eMainText);
    EXPECT_EQ(copy->mappingMode, 100);
    EXPECT_EQ(copy->getBorder(eCsSideRight)->lineWidth, 8);
    // The border is copied into an object of its own, so a change to the copy's border does not
    // reach the source.
    EXPECT_NE(copy->getBorder(eCsSideRight), properties->getBorder(eCsSideRight));

    copy->cp = 3;
    copy->textType = eFootnoteText;
    // This pointer is kept to show that assignment does not swap the border object for a new one.
    // Position and story of the target stay as well, while the mapping mode is taken over.
    WrdBorder* ownRight = copy->getBorderReference(eCsSideRight);
    properties->mappingMode = 102;
    *copy = *properties;
    EXPECT_EQ(copy->cp, 3);
    EXPECT_EQ(copy->textType, eFootnoteText);
    EXPECT_EQ(copy->mappingMode, 102);
    EXPECT_EQ(copy->getBorderReference(eCsSideRight), ownRight);
}

TEST(WordPicture, HeaderReadsAndWritesWithCbHeader68)
{
    unsigned char header[68] = {};
    // Pairs of byte offset and 16-bit value; offsets not listed stay zero. The data size is 32
    // bits wide and spans the first two pairs, 0x1234 and 0x0001, giving 0x11234. 0xFF9C must be
    // read as signed to give -100.
    const uint16_t words[][2] = {{0, 0x1234}, {2, 0x0001}, {4, 68},   {6, 0xFF9C /* -100 */},
                                 {8, 300},    {10, 200},   {12, 7},   {28, 2880},
                                 {30, 1440},  {32, 1000},  {34, 500}, {36, 10},
                                 {38, 20},    {40, 30},    {42, 0xFFD8 /* -40 */},
                                 {44, 0x18F0 /* bpp 24, four flags, low bits set */},
                                 {46, 0x0104}, {48, 0x0000}, {62, 0xFFFF}, {64, 5}};
    for (const auto& w : words) {
        header[w[0]] = w[1] & 0xFF;
        header[w[0] + 1] = w[1] >> 8;
    }
    WrdObjectFactory factory;
    std::unique_ptr<WrdPictureProperties> p(
        static_cast<WrdPictureProperties*>(factory.createObject(eWrdPictureProperties)));
    EXPECT_FALSE(p->parseHeader(header, 67));
    ASSERT_TRUE(p->parseHeader(header, 68));
    EXPECT_EQ(p->dataSize, 0x11234);
    EXPECT_EQ(p->headerSize, 68);
    EXPECT_EQ(p->mappingMode, -100);
    EXPECT_EQ(p->extent[0], 300);
    EXPECT_EQ(p->extent[1], 200);
    EXPECT_EQ(p->metafileHandle, 7);
    EXPECT_EQ(p->getGoalSize(eCsCoordHorizontal), 2880);
    EXPECT_EQ(p->getGoalSize(eCsCoordVertical), 1440);
    EXPECT_EQ(p->scaleX, 1000);
    EXPECT_EQ(p->scaleY, 500);
    EXPECT_EQ(p->cropLeft, 10);
    EXPECT_EQ(p->cropBottom, -40);
    EXPECT_TRUE(p->frameEmpty && p->bitmap && p->drawHatch && p->error);
    // The word 0x18F0 splits into a high byte of 0x18, which is 24 bits per pixel, and 0xF0, the
    // four flags in bits 4 to 7.
    EXPECT_EQ(p->bitsPerPixel, 24u);
    // The border word 0x0104 holds the width in its low byte, 4, and the type in its high byte, 1.
    EXPECT_EQ(p->topBorder->lineWidth, 4);
    EXPECT_EQ(p->topBorder->borderType, 1);
    EXPECT_EQ(p->origin[0], -1);
    EXPECT_EQ(p->origin[1], 5);

    unsigned char written[68];
    // The buffer is not initialised, so the comparison below also requires writeHeader to fill
    // every one of the 68 bytes, including those with no value in the table.
    p->writeHeader(written);
    header[44] &= 0xF0; // flag bits 0-3 are not kept
    EXPECT_EQ(std::memcmp(written, header, 68), 0);
    // A header size of 0 is not written out as it is: the field at offset 4 becomes 68, the size
    // that is really written.
    p->headerSize = 0;
    p->writeHeader(written);
    EXPECT_EQ(written[4], 68);
    EXPECT_EQ(written[5], 0);
}

TEST(WordPicture, PictureOwnsItsPartsAndForwardsCpAndStory)
{
    WrdObjectFactory factory;
    WrdPicture picture;
    EXPECT_EQ(picture.getCP(), -1);
    // With no properties attached, position and story have only the picture to go to. Attaching
    // properties later does not push them down; the next setCP or setTextType does, which is why
    // 99 stays until 14 is set.
    picture.setCP(12);
    picture.setTextType(eHeaderText);
    WrdPictureProperties* properties = static_cast<WrdPictureProperties*>(factory.createObject(eWrdPictureProperties));
    properties->cp = 99;
    picture.setWrdPictureProperties(properties);
    EXPECT_EQ(properties->cp, 99); // attached later, keeps its own
    picture.setCP(14);
    picture.setTextType(eFootnoteText);
    EXPECT_EQ(properties->cp, 14);
    EXPECT_EQ(properties->textType, eFootnoteText);
    properties->dataSize = 500;
    EXPECT_EQ(picture.getSize(), 500);

    // A missing root is an error, 1004, but a root that is there and empty is not: getShape then
    // gives null and setOffset does nothing.
    EXPECT_EQ(thrown([&] { picture.getShape(); }), 1004);
    EXPECT_EQ(thrown([&] { picture.setOffset(1); }), 1004);
    picture.setPictureGlobals(new WrdEshRoot());
    EXPECT_EQ(picture.getShape(), nullptr);
    picture.setPictureBlob(new WrdEshRoot());
    picture.setOffset(1234); // no entry: nothing
    EshBSE* entry = new EshBSE();
    // The offset starts with all bits set, so that the 1234 found below can only come from
    // setOffset. The raw pointer stays usable after addChild because the blob root keeps this very
    // object.
    entry->setFoDelay(0xFFFFFFFFu);
    picture.getPictureBlob()->addChild(entry, false);
    picture.setOffset(1234);
    EXPECT_EQ(entry->getFoDelay(), 1234u);

    // Release hands the properties to the caller, and the unique_ptr takes over deleting them. The
    // picture then has none, so getSize, which reads their data size, raises 1004.
    std::unique_ptr<WrdPictureProperties> released(picture.releaseWrdPictureProperties());
    EXPECT_EQ(released.get(), properties);
    EXPECT_EQ(thrown([&] { picture.getSize(); }), 1004);

    std::unique_ptr<WrdPictureFilename> name(static_cast<WrdPictureFilename*>(factory.createObject(eWrdPictureFilename)));
    name->name.append("a.png");
    std::unique_ptr<WrdPictureFilename> nameCopy(name->clone());
    // The copies are compared by content: the name as a string, the binary by its bytes and its
    // length of 3.
    EXPECT_EQ(nameCopy->name, name->name);
    std::unique_ptr<WrdPictureBinary> binary(static_cast<WrdPictureBinary*>(factory.createObject(eWrdPictureBinary)));
    const unsigned char raw[] = {1, 2, 3};
    binary->data.copyBuffer(raw, 3);
    std::unique_ptr<WrdPictureBinary> binaryCopy(binary->clone());
    EXPECT_TRUE(binaryCopy->data == binary->data);
    EXPECT_EQ(binaryCopy->data.m_length, 3u);
}

TEST(WordPicture, ParserReadsTheHeaderInsideData)
{
    FastSaved doc;
    // Built before any data bytes are set, this document has no data for a picture header, and
    // even offset 0 is refused with 2001.
    const Bytes none = doc.build();
    WrdParser withoutData;
    ASSERT_EQ(withoutData.openInBuf(none.data(), static_cast<uint32_t>(none.size())), 0);
    WrdObjectFactory factory;
    std::unique_ptr<WrdPictureProperties> p(
        static_cast<WrdPictureProperties*>(factory.createObject(eWrdPictureProperties)));
    EXPECT_EQ(thrown([&] { withoutData.parse(*p, 0); }), 2001);

    doc.data.assign(200, 0);
    // The header is placed at 100, not 0, so that the offset passed to parse matters. Its fields
    // sit at the header's own offsets: size at 0, header size at 4, mapping mode at 6.
    doc.data[100] = 0x50; // lcb 80
    doc.data[104] = 68;
    doc.data[106] = 100; // mapping mode 100
    const Bytes file = doc.build();
    WrdParser parser;
    ASSERT_EQ(parser.openInBuf(file.data(), static_cast<uint32_t>(file.size())), 0);
    parser.parse(*p, 100);
    EXPECT_EQ(p->dataSize, 0x50);
    EXPECT_EQ(p->mappingMode, 100);
    // The stream is left just behind the header, at 100 + 68, where whatever follows the header
    // begins.
    EXPECT_EQ(parser.getDataStream()->getPos(), 168u);
    // Of 200 bytes a header needs 68, so 132 is the last offset that fits and 133 is one too far.
    // The largest int is tried because adding 68 to it would overflow a signed 32-bit sum and
    // could slip past a simple end check.
    for (int32_t offset : {133, 199, -1, 0x7FFFFFFF})
        EXPECT_EQ(thrown([&] { parser.parse(*p, offset); }), 2001) << offset;
    EXPECT_EQ(thrown([&] { parser.parse(*p, 132); }), 0);
}

TEST(WordPicture, PictureDataWalksTheShapeWithItsClientRecords)
{
    const std::vector<unsigned char> shape = writtenShape(3, 4, 5, 6);
    WrdObjectFactory factory;
    std::unique_ptr<WrdPictureProperties> p(
        static_cast<WrdPictureProperties*>(factory.createObject(eWrdPictureProperties)));
    // Builds a header, a name if there is one, and the shape. The declared size is a parameter of
    // its own so that it can disagree with the bytes really present; only its low 16 bits are
    // stored.
    auto picture = [&](int16_t mode, const std::string& name, uint32_t declared) {
        unsigned char header[68] = {};
        header[0] = declared & 0xFF;
        header[1] = (declared >> 8) & 0xFF;
        header[4] = 68;
        header[6] = mode & 0xFF;
        header[7] = (mode >> 8) & 0xFF;
        std::vector<unsigned char> bytes(header, header + 68);
        // Only mode 102 has a name between header and records. It is led by a one-byte length, so
        // names here must stay within 255 characters.
        if (mode == 102) {
            bytes.push_back(static_cast<unsigned char>(name.size()));
            bytes.insert(bytes.end(), name.begin(), name.end());
        }
        bytes.insert(bytes.end(), shape.begin(), shape.end());
        return bytes;
    };
    std::vector<uint16_t> types;
    const auto record = [&](const EshListedRecord& r) { types.push_back(r.header.m_recordType); };

    // The 6 is the length byte plus the five characters of the name.
    const std::vector<unsigned char> full = picture(102, "a.png", 68 + 6 + static_cast<uint32_t>(shape.size()));
    WrdPictureDataSummary summary;
    EXPECT_EQ(WrdWalkPictureData(full.data(), static_cast<uint32_t>(full.size()), *p, summary, record), 0);
    EXPECT_EQ(summary.nameLength, 5u);
    // The summary counts the shape container as one record, while the callback is also given the
    // records nested in it, as the 0xF00D among the types shows.
    EXPECT_EQ(summary.records, 1u);
    EXPECT_NE(std::find(types.begin(), types.end(), 0xF00D), types.end());

    // The first two cases end early without an error, the other three fail. The 200-character name
    // is really in the buffer but would end at 269, beyond the declared 100, so the declared size
    // is a limit too. In the last case the declared size is right and the buffer is 3 bytes short.
    struct Case
    {
        const char* what;
        std::vector<unsigned char> bytes;
        int32_t code;
        uint32_t records;
    } cases[] = {
        {"old-style bytes are not walked", picture(8, "", 500), 0, 0},
        {"data size cuts the records", picture(100, "", 68), 0, 0},
        {"header cut short", std::vector<unsigned char>(full.begin(), full.begin() + 60), 2001, 0},
        {"name past the end", picture(102, std::string(200, 'x'), 100), 2001, 0},
        {"record cut short", std::vector<unsigned char>(full.begin(), full.end() - 3), 7009, 0},
    };
    for (const Case& c : cases) {
        // A fresh summary for each case keeps the count of one from leaking into the next, whereas
        // the properties object is used again and must be refilled by each walk.
        WrdPictureDataSummary s;
        EXPECT_EQ(WrdWalkPictureData(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()), *p, s, record), c.code)
            << c.what;
        EXPECT_EQ(s.records, c.records) << c.what;
    }
}

}  // namespace word_drawing_test
