// Reading pictures and drawings: pictures with their shape and blip, file
// names, the drawing parts of DggInfo, the shape anchors, the picture
// modifiers, and the variants of pictures.doc that make_damaged_pictures.py
// writes.
#include "formats/officeart/EshBSE.h"
#include "formats/storage/SsrwOOMemStream.h"
#include "formats/word/WrdBinaryReader.h"
#include "formats/word/WrdBorder.h"
#include "formats/word/WrdEshRoot.h"
#include "formats/word/WrdFileShapeAddress.h"
#include "formats/word/WrdMark.h"
#include "formats/word/WrdObjectFactory.h"
#include "formats/word/WrdParser.h"
#include "formats/word/WrdPicParser.h"
#include "formats/word/WrdPicture.h"
#include "formats/word/WrdPictureProperties.h"
#include "formats/word/WrdPictureReader.h"
#include "formats/word/WrdPictureWalk.h"
#include "formats/word/tests/WordTestSupport.h"
#include "foundation/base/tests/TestTools.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>

namespace word_picture_test {

using wordtest::thrown;

namespace {

const std::string kData = ZV_SOURCE_DIR "/formats/word/tests/data/";

// Opens a document for one test and keeps the reader and the file together. A failed open or start
// is recorded with EXPECT and the constructor goes on, so the test body still runs and later
// checks may fail as well.
struct Opened
{
    FILE* f;
    WrdBinaryReader reader;
    explicit Opened(const std::string& path) : f(std::fopen(path.c_str(), "rb"))
    {
        EXPECT_NE(f, nullptr) << path;
        if (f) {
            // The cast selects the start overload for 16-bit passwords, as a bare nullptr would
            // fit several. Null stands for no password.
            EXPECT_EQ(reader.start(f, static_cast<const unsigned short*>(nullptr)), 0) << path;
        }
    }
    ~Opened()
    {
        // The reader works on the file, so it is finished before fclose. Its own destructor runs
        // after this body, when the file is already closed.
        reader.finish();
        if (f)
            std::fclose(f);
    }
};

// The variants of pictures.doc, made once per test program.
const std::map<std::string, int>& variants(std::string& dir)
{
    // The function statics hold the result for the whole program. A non-empty directory name marks
    // the script as run, so a failed run is not repeated and later calls get an empty map.
    static std::string made;
    static std::map<std::string, int> codes;
    if (made.empty()) {
        made = zvtest::makeTempDir("zvtest-word-pictures");
        std::string log;
        EXPECT_EQ(wordtest::capture({ZV_PYTHON, ZV_SOURCE_DIR "/formats/word/tests/make_damaged_pictures.py", made},
                                    log),
                  0)
            << log;
        std::ifstream manifest(made + "/manifest.txt");
        std::string name;
        int code = 0;
        // The manifest holds pairs of variant name and expected code, where 0 stands for a
        // document that reads to its end. Reading stops at the first pair that doesn't parse.
        while (manifest >> name >> code)
            codes[name] = code;
    }
    dir = made;
    return codes;
}

// Makes the variants on first use and builds the path. The name is not looked up in the manifest,
// so a mistyped one shows up as a failed open in Opened.
std::string variant(const std::string& name)
{
    std::string dir;
    variants(dir);
    return dir + "/" + name + ".doc";
}

// The content kinds read(WrdEshRoot&) gives until it gives 0.
std::vector<int> drawingKinds(WrdBinaryReader& reader)
{
    std::vector<int> kinds;
    WrdEshRoot part;
    // The bound keeps a reader that never reports the end from looping forever. Such a reader
    // gives ten entries, which match none of the expected lists.
    for (int guard = 0; guard < 10; ++guard) {
        // The type is cleared before every read, so a kind found afterwards was set by that read
        // and is not left from the one before.
        part.setEshType(eEshNone);
        reader.read(part);
        // The closing 0 is pushed before the loop ends, so a document without drawing parts gives
        // {0} and not an empty list.
        kinds.push_back(part.getEshType());
        if (part.getEshType() == eEshNone)
            break;
    }
    return kinds;
}

TEST(WordPictures, PictureWithShapeAndBlip)
{
    Opened doc(kData + "pictures.doc");
    // Goes through the character runs first, which links CPs to picture data. RefusedPictureLinks
    // reads a header without this call.
    doc.reader.renewCharacterRuns();
    WrdPictureReader pictures(doc.reader);
    WrdPicture picture;
    picture.setCP(7);
    picture.setTextType(eMainText);
    pictures.read(picture, true);
    ASSERT_NE(picture.getWrdPictureProperties(), nullptr);
    EXPECT_EQ(picture.getWrdPictureProperties()->mappingMode, 100);
    // The size is the whole data size from the picture header, the same 646 that
    // RefusedPictureLinks finds in dataSize.
    EXPECT_EQ(picture.getSize(), 646);
    ASSERT_NE(picture.getPictureGlobals(), nullptr);
    EXPECT_NE(picture.getShape(), nullptr);
    ASSERT_NE(picture.getPictureBlob(), nullptr);
    // The cast gives null if the first child is another kind of record, so the assertion checks
    // the type as well as the presence of the blip entry.
    const auto* entry = dynamic_cast<const EshBSE*>(picture.getPictureBlob()->getChild(0));
    ASSERT_NE(entry, nullptr);
    EXPECT_NE(entry->getBlip(), nullptr);

    // Without the blip the blob held before goes.
    pictures.read(picture, false);
    EXPECT_EQ(picture.getPictureBlob(), nullptr);
    EXPECT_NE(picture.getShape(), nullptr);

    // The same picture in the footnotes and the header story.
    for (TextTypeEnums story : {eFootnoteText, eHeaderText}) {
        WrdPicture other;
        // CPs count from the start of their own story. CP 7 names one picture in the main text and
        // another place in the header story, so the text type has to be set along with the CP.
        other.setCP(story == eFootnoteText ? 11 : 7);
        other.setTextType(story);
        pictures.read(other, true);
        EXPECT_NE(other.getShape(), nullptr) << story;
    }
}

TEST(WordPictures, RefusedPictureLinks)
{
    Opened doc(kData + "pictures.doc");
    WrdObjectFactory factory;
    std::unique_ptr<WrdPictureProperties> p(
        static_cast<WrdPictureProperties*>(factory.createObject(eWrdPictureProperties)));
    p->textType = eMainText;
    // A negative CP is refused with 1004, the same code as a CP whose character is no picture.
    p->cp = -1;
    EXPECT_EQ(thrown([&] { doc.reader.read(*p); }), 1004);
    // A CP not yet linked is looked up through its run; a plain character
    // is no picture.
    p->cp = 0;
    EXPECT_EQ(thrown([&] { doc.reader.read(*p); }), 1004);
    // No renewCharacterRuns call came before, so this read succeeds by finding the link itself.
    // The 0 from thrown means that no exception came.
    p->cp = 7;
    EXPECT_EQ(thrown([&] { doc.reader.read(*p); }), 0);
    EXPECT_EQ(p->dataSize, 646);
    // No picture header read yet in a fresh reader: names and bytes are refused.
    Opened fresh(kData + "pictures.doc");
    WrdPictureFilename name;
    EXPECT_EQ(thrown([&] { fresh.reader.read(name); }), 1004);
}

TEST(WordPictures, MappingModeZeroIsFormFieldData)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    Opened doc(variant("mode-0"));
    doc.reader.renewCharacterRuns();
    // With mapping mode 0 the data at CP 7 is listed among the form fields, and reading the same
    // CP as a picture below must then fail with 1004.
    EXPECT_EQ(doc.reader.getFormFieldLocations(eMainText).count(7), 1u);
    WrdPicture picture;
    picture.setCP(7);
    picture.setTextType(eMainText);
    WrdPictureReader pictures(doc.reader);
    EXPECT_EQ(thrown([&] { pictures.read(picture, true); }), 1004);
}

TEST(WordPictures, FileNameMovesTheData)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    Opened doc(variant("name-5"));
    doc.reader.renewCharacterRuns();
    // The locations map a CP to the offset of its picture header. It is taken here so that the
    // shape's position can be checked against it later, and at() throws if CP 7 was not linked.
    const uint32_t offset = doc.reader.getPictureLocations(eMainText).at(7);
    WrdObjectFactory factory;
    std::unique_ptr<WrdPictureProperties> p(
        static_cast<WrdPictureProperties*>(factory.createObject(eWrdPictureProperties)));
    p->cp = 7;
    doc.reader.read(*p);
    EXPECT_EQ(p->mappingMode, 102);
    // The name directly follows the header and can be read only after it. Mapping mode 102 says
    // that a name is there, while the plain pictures in pictures.doc have 100.
    WrdPictureFilename name;
    doc.reader.read(name);
    EXPECT_TRUE(name.name == "abcde");
    std::unique_ptr<OcMark> mark(doc.reader.createMark());
    // The name takes 6 bytes, one for its length and five for "abcde". The mark shows that they
    // are taken off what is left after the header.
    EXPECT_EQ(static_cast<WrdMark&>(*mark).pictureDataLeft, p->dataSize - p->headerSize - 6);
    // The shape is read from 74 bytes past the header's start.
    WrdEshRoot shape;
    shape.setEshType(eEshPictureShape);
    doc.reader.read(shape);
    ASSERT_EQ(shape.getNumChildren(), 1u);
    // The 74 bytes are the 68 of the header and the 6 of the name. A reader that ignored the name
    // would look for the shape at 68.
    EXPECT_EQ(shape.getChildHeader(0)->m_offset, offset + 74);

    WrdPicture picture;
    picture.setCP(7);
    // WrdPictureReader goes through header, name, shape and blips by itself, so the name must be
    // stepped over here too.
    WrdPictureReader(doc.reader).read(picture, true);
    EXPECT_NE(picture.getShape(), nullptr);
    EXPECT_NE(picture.getPictureBlob()->getChild(0), nullptr);
}

TEST(WordPictures, DataEndingAfterTheShape)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    Opened doc(variant("after-shape"));
    doc.reader.renewCharacterRuns();
    WrdPicture picture;
    picture.setCP(7);
    WrdPictureReader(doc.reader).read(picture, true);
    EXPECT_NE(picture.getShape(), nullptr);
    // The blob object exists even when no blip data follows the shape. Callers have to test the
    // child and not just the blob, and asking for child 0 of an empty blob gives null.
    ASSERT_NE(picture.getPictureBlob(), nullptr);
    EXPECT_EQ(picture.getPictureBlob()->getNumChildren(), 0u);
    EXPECT_EQ(picture.getPictureBlob()->getChild(0), nullptr);
}

TEST(WordPictures, DrawingParts)
{
    Opened doc(kData + "pictures.doc");
    // The drawing group comes first as 1, then the main drawing as 2, and 0 ends the list.
    EXPECT_EQ(drawingKinds(doc.reader), (std::vector<int>{1, 2, 0}));
    // Reading the parts' records in between gives the same sequence, and the
    // drawing group's blip comes from "WordDocument".
    WrdPicturesReport report;
    WrdReadPicturesAndDrawings(doc.reader, report);
    EXPECT_NE(report.text.find("drawing group\n  record F000"), std::string::npos);
    EXPECT_NE(report.text.find("drawing main\n  record F002"), std::string::npos);
    // One blip belongs to the drawing group. The other three come from the pictures in the main
    // text, the footnotes and the header story.
    EXPECT_EQ(report.blips.size(), 4u);
    EXPECT_NE(report.text.find("drawing group\n  record F000 i0 len 108\n  bse 6 size 424 blip "),
              std::string::npos);

    // The checks above need only pictures.doc, so the tool is asked for here, just before the
    // generated variants.
    ZV_REQUIRE_TOOL("python3-olefile");
    Opened empty(variant("dgg-empty"));
    EXPECT_EQ(drawingKinds(empty.reader), (std::vector<int>{0}));
    Opened label(variant("label-7"));
    // The list ends after the group, and without an exception, since drawingKinds doesn't catch
    // any.
    EXPECT_EQ(drawingKinds(label.reader), (std::vector<int>{1, 0}));
}

TEST(WordPictures, ShapeAnchors)
{
    Opened doc(kData + "pictures.doc");
    WrdFileShapeAddressTable main;
    doc.reader.read(main);
    ASSERT_EQ(main.getNumberOfEntries(), 1u);
    EXPECT_EQ(main[0].cp, 36u);
    EXPECT_EQ(main[0].shapeId, 1026u);
    // The anchor's rectangle is in twips, 1440 to the inch, so 2160 is a width of one and a half
    // inches.
    EXPECT_EQ(main[0].right - main[0].left, 2160);
    WrdFileShapeAddressTable headers;
    headers.textType = eHeaderText;
    doc.reader.read(headers);
    // A header story without anchors gives an empty table, whereas the footnote story below is
    // refused with 1004.
    EXPECT_EQ(headers.getNumberOfEntries(), 0u);
    WrdFileShapeAddressTable notes;
    notes.textType = eFootnoteText;
    EXPECT_EQ(thrown([&] { doc.reader.read(notes); }), 1004);
}

// Damaged pictures and drawings end with their code.
TEST(WordPictures, DamagedVariants)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    std::string dir;
    const std::map<std::string, int>& codes = variants(dir);
    // If the script failed, the map would be empty and the loop would pass without checking
    // anything. A variant added to the script needs this count raised.
    ASSERT_EQ(codes.size(), 17u);
    for (const auto& c : codes) {
        Opened doc(dir + "/" + c.first + ".doc");
        WrdPicturesReport report;
        // Opened expects every variant to start without error, so the damage has to show during
        // this walk.
        EXPECT_EQ(thrown([&] { WrdReadPicturesAndDrawings(doc.reader, report); }), c.second) << c.first;
    }
}

TEST(WordPictures, PictureModifiers)
{
    WrdObjectFactory factory;
    std::unique_ptr<WrdPictureProperties> p(
        static_cast<WrdPictureProperties*>(factory.createObject(eWrdPictureProperties)));
    WrdPicParser parser;
    struct Case
    {
        std::vector<unsigned char> bytes; // the modifier, header included
        unsigned short size;              // the operand size reported
    };
    // The cases are applied in order to the same properties, so later ones overwrite earlier ones.
    // An opcode is stored low byte first: 0x02, 0x6C is 0x6C02, whose top three bits, 3, mean a
    // 4-byte operand. For 0xCE01 they are 6, which means that a length byte follows.
    const Case cases[] = {
        {{0x02, 0x6C, 0x08, 0x01, 0x06, 0x00}, 4},                    // top BRC80: width 8, single
        {{0x03, 0x6C, 0x10, 0x03, 0x02, 0x00}, 4},                    // left BRC80: width 16, double
        {{0x01, 0xCE, 12, 0xE8, 0x03, 0xD0, 0x07, 1, 0, 2, 0, 3, 0, 4, 0}, 12}, // scale and crop
        {{0x08, 0xCE, 8, 0xFF, 0, 0, 0, 0x0C, 0x03, 0x02, 0x00}, 8},  // top BRC, the 8-byte form
        {{0x02, 0x4C, 0x55, 0x55}, 2},                                // the 2-byte form: skipped
        {{0x07, 0x6C, 1, 2, 3, 4}, 4},                                // unknown: size only
    };
    for (const Case& c : cases) {
        WrdProperty::SPRM sprm;
        uint16_t header = 0;
        WrdPropertyParser::parseSPRM(c.bytes.data(), header, sprm);
        // The header is 2 bytes, or 3 with a length byte. The scale and crop case has 15 bytes in
        // all, which leaves 12 for the operand.
        unsigned short size = static_cast<unsigned short>(c.bytes.size() - header);
        parser.applySprm(*p, sprm, c.bytes.data() + header, size);
        EXPECT_EQ(size, c.size) << std::hex << sprm.opcode;
    }
    // The top border was first set to width 8 by the BRC80 case. The 8-byte form came later and
    // replaced it: after four colour bytes it has 0x0C, width 12, and 0x03, the double line.
    EXPECT_EQ(p->topBorder->lineWidth, 12);
    EXPECT_EQ(p->topBorder->borderType, 3);
    EXPECT_EQ(p->leftBorder->lineWidth, 16);
    EXPECT_EQ(p->leftBorder->borderType, 3);
    // The bytes 0xE8, 0x03 are 0x03E8, or 1000, and 0xD0, 0x07 are 2000. The four crop values
    // follow in the order left, top, right, bottom.
    EXPECT_EQ(p->scaleX, 1000);
    EXPECT_EQ(p->scaleY, 2000);
    EXPECT_EQ(p->cropLeft, 1);
    EXPECT_EQ(p->cropBottom, 4);
    // No case sets the right border, so a width here would mean that a skipped or unknown modifier
    // had been applied.
    EXPECT_EQ(p->rightBorder->lineWidth, 0);

    WrdProperty::SPRM character;
    // Bits 10 to 12 of an opcode give its kind: 2 for 0x0835, a character modifier, and 3 for the
    // picture modifiers above. Given directly to the picture parser, it is refused with 2002.
    WrdPropertyParser::parseSPRM(0x0835, character);
    const unsigned char one = 1;
    unsigned short size = 1;
    EXPECT_EQ(thrown([&] { parser.applySprm(*p, character, &one, size); }), 2002);

    // A group walked with picture properties hands them its picture modifiers.
    std::unique_ptr<WrdPictureProperties> q(
        static_cast<WrdPictureProperties*>(factory.createObject(eWrdPictureProperties)));
    // The group is 18 bytes: a 3-byte character modifier, then a scale and crop modifier of 3
    // header and 12 operand bytes. The scales are 0x2710, or 10000, and 0x4E20, or 20000. The
    // character modifier must be stepped over without the 2002 it gives above.
    unsigned char group[] = {0x35, 0x08, 0x01, 0x01, 0xCE, 12, 0x10, 0x27, 0x20, 0x4E, 0, 0, 0, 0, 0, 0, 0, 0};
    void* buffer = group;
    SsrwOOMemStream stream(&buffer, sizeof group);
    WrdParser wordParser;
    wordParser.parseGrpprl(&stream, sizeof group, false, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr, nullptr, q.get());
    EXPECT_EQ(q->scaleX, 10000);
    EXPECT_EQ(q->scaleY, 20000);
}

} // namespace

}  // namespace word_picture_test
