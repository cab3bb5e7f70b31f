// The .ppt binary reader over the script-made files of tests/data/reader
// (make_ppt_reader_files.py): opening and its failures, the top-level list
// with superseded copies hidden and garbage stepped over, seeks, marks,
// pictures, raw bodies and macros.
#include "formats/common/OcMacros.h"
#include "formats/common/OcMark.h"
#include "formats/officeart/EshBSE.h"
#include "formats/officeart/EshBlip.h"
#include "formats/officeart/EshContainer.h"
#include "formats/officeart/EshRoot.h"
#include "formats/powerpoint/PptBinaryReader.h"
#include "formats/powerpoint/PptDocumentAtom.h"
#include "formats/powerpoint/PptDocumentLevelAtoms.h"
#include "formats/powerpoint/PptEshReader.h"
#include "formats/powerpoint/PptEshShape.h"
#include "formats/powerpoint/PptFileListing.h"
#include "formats/powerpoint/PptFileVersion.h"
#include "formats/powerpoint/PptObjectFactory.h"
#include "formats/powerpoint/PptPersistDir.h"
#include "formats/powerpoint/PptReferenceable.h"
#include "formats/powerpoint/tests/PptTestSupport.h"
#include "formats/storage/OcBinaryData.h"
#include "foundation/base/CsException.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ppt_binary_reader_test {

namespace {

const std::string kReader = ppttest::kData + "reader/";

int32_t codeOf(const std::function<void()>& f)
{
    try
    {
        f();
    }
    catch (const CsException& e)
    {
        return e.m_code;
    }
    return 0;
}

// A reader started on a file of tests/data/reader; the file stays open as
// long as the reader.
struct Opened
{
    explicit Opened(const std::string& name) : file(std::fopen((kReader + name).c_str(), "rb")), reader(factory)
    {
        EXPECT_NE(file, nullptr) << name;
    }
    ~Opened()
    {
        reader.finish();
        if (file)
            std::fclose(file);
    }
    void start() { reader.start(file, nullptr); }

    FILE* file;
    PptObjectFactory factory;
    PptBinaryReader reader;
};

std::unique_ptr<EshObject> readChild(Opened& o, EshObject& parent, uint32_t i)
{
    EshHeader header;
    if (EshRoot* root = dynamic_cast<EshRoot*>(&parent))
    {
        header = *root->getChildHeader(static_cast<int32_t>(i));
        o.reader.seek(*root, i);
    }
    else
    {
        EshContainer& container = dynamic_cast<EshContainer&>(parent);
        header = *container.getChildHeader(static_cast<int32_t>(i));
        o.reader.seek(container, i);
    }
    const uint16_t type = header.m_recordType == 1 ? o.reader.nextType() : header.m_recordType;
    std::unique_ptr<EshObject> object(o.factory.createObject(type, header.m_version));
    o.reader.read(*object);
    return object;
}

std::vector<uint32_t> offsetsOf(EshRoot& root)
{
    std::vector<uint32_t> out;
    for (uint32_t i = 0; i < root.getNumChildren(); ++i)
        out.push_back(root.getChildHeader(static_cast<int32_t>(i))->m_offset);
    return out;
}

} // namespace

TEST(PptBinaryReader, OpeningFailuresEndWithTheirCodeAndLeaveTheReaderFinished)
{
    const struct
    {
        const char* file;
        int32_t code;
    } rows[] = {
        {"encrypted.ppt", 8006},
        {"other_token.ppt", 8003},
    };
    for (const auto& row : rows)
    {
        Opened o(row.file);
        EXPECT_EQ(codeOf([&] { o.start(); }), row.code) << row.file;
        EXPECT_EQ(o.reader.getRootStorage(), nullptr) << row.file;
        EXPECT_EQ(codeOf([&] { o.reader.nextType(); }), 1003) << row.file;
    }
    PptObjectFactory factory;
    PptBinaryReader reader(factory);
    EXPECT_EQ(codeOf([&] { reader.start(nullptr, nullptr); }), 1004);
    EshRoot root;
    EXPECT_EQ(codeOf([&] { reader.read(root); }), 1003);
    EXPECT_EQ(codeOf([&] { reader.mark(nullptr); }), 1004);
    EXPECT_EQ(codeOf([&] { reader.seek(static_cast<const OcMark*>(nullptr)); }), 1004);

    // Nothing but a user edit and its directory: nothing to list.
    Opened skipped("all_skipped.ppt");
    skipped.start();
    EXPECT_EQ(codeOf([&] { skipped.reader.read(root); }), 1005);
}

// An encrypted presentation is told apart before any reader starts, so
// that the screen names it: by the token of its Current User, in a dual
// storage's copy too; any other file, a damaged one among them, is not.
TEST(PptBinaryReader, EncryptedPresentationsAreToldApart)
{
    const struct
    {
        const char* file;
        bool encrypted;
    } rows[] = {
        {"reader/encrypted.ppt", true}, {"reader/other_token.ppt", false}, {"reader/base.ppt", false},
        {"reader/dual95.ppt", false},   {"reader/garbage.ppt", false},     {"../PptBinaryReaderTest.cpp", false},
    };
    for (const auto& row : rows)
    {
        FILE* f = std::fopen((ppttest::kData + row.file).c_str(), "rb");
        ASSERT_NE(f, nullptr) << row.file;
        std::fseek(f, 5, SEEK_SET);
        EXPECT_EQ(PptIsEncrypted(f), row.encrypted) << row.file;
        EXPECT_EQ(std::ftell(f), 0L) << row.file << " is rewound";
        std::fclose(f);
    }
    EXPECT_FALSE(PptIsEncrypted(nullptr));
}

TEST(PptBinaryReader, NewestSaveDecidesWhichCopiesAreListed)
{
    // Slide 4 saved twice more: only the newest copy is listed, and a read
    // through its reference carries the reference.
    Opened o("saved3.ppt");
    o.start();
    const PptPersistDir& dir = *o.reader.getPersistDir();
    const int32_t newest = dir.getOffsetByRef(4);
    ASSERT_GT(newest, 8024);
    EXPECT_EQ(dir.getRefByOffset(8024), -1);
    EshRoot root;
    o.reader.read(root);
    const std::vector<uint32_t> listed = offsetsOf(root);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), 8024u), 0);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), static_cast<uint32_t>(newest)), 1);
    EXPECT_EQ(o.reader.getLastReferenceIdInDocument(), 7);

    o.reader.seek(static_cast<int32_t>(4));
    EXPECT_EQ(o.reader.nextType(), 0x03EE);
    std::unique_ptr<EshObject> slide(o.factory.createObject(0x03EE, 0xF));
    o.reader.read(*slide);
    EXPECT_EQ(dynamic_cast<EshRecord&>(*slide).getOffset(), static_cast<uint32_t>(newest));
    EXPECT_EQ(dynamic_cast<PptReferenceable&>(*slide).getId(), 4);
    EXPECT_EQ(codeOf([&] { o.reader.seek(static_cast<int32_t>(99)); }), 1005);

    // Garbage before an appended copy: the walk resumes at that copy.
    Opened g("garbage.ppt");
    g.start();
    EshRoot garbageRoot;
    g.reader.read(garbageRoot);
    const std::vector<uint32_t> resumed = offsetsOf(garbageRoot);
    const int32_t copy = g.reader.getPersistDir()->getOffsetByRef(4);
    ASSERT_FALSE(resumed.empty());
    EXPECT_EQ(resumed.back(), static_cast<uint32_t>(copy));
}

TEST(PptBinaryReader, ContainersListTheirChildrenAndMarkOfficeArtOnes)
{
    Opened o("base.ppt");
    o.start();
    EshRoot root;
    o.reader.read(root);
    // The document container, its document atom, and its body read raw.
    std::unique_ptr<EshObject> document = readChild(o, root, 0);
    EXPECT_EQ(dynamic_cast<PptReferenceable&>(*document).getId(), 1);
    std::unique_ptr<EshObject> atom = readChild(o, *document, 0);
    ASSERT_NE(dynamic_cast<PptDocumentAtom*>(atom.get()), nullptr);
    const std::vector<unsigned char> stream = ppttest::documentStream(kReader + "base.ppt");
    OcBinaryData body;
    o.reader.read(body);
    ASSERT_EQ(body.m_length, 40u);
    EXPECT_TRUE(std::equal(body.m_pBuffer, body.m_pBuffer + 40, stream.begin() + 16));
    OcBinaryData part;
    part.allocBuffer(8);
    part.m_type = 30; // bytes already taken
    o.reader.read(part);
    ASSERT_EQ(part.m_length, 8u);
    EXPECT_TRUE(std::equal(part.m_pBuffer, part.m_pBuffer + 8, stream.begin() + 16 + 30));

    // A mark brings the cursor back.
    std::unique_ptr<OcMark> mark(o.reader.createMark());
    const uint16_t marked = o.reader.nextType();
    readChild(o, *document, 1);
    o.reader.seek(mark.get());
    EXPECT_EQ(o.reader.nextType(), marked);

    // Slide 4's drawing: the OfficeArt drawing inside it is child type 1.
    o.reader.seek(static_cast<int32_t>(4));
    std::unique_ptr<EshObject> slide(o.factory.createObject(0x03EE, 0xF));
    o.reader.read(*slide);
    EshContainer& slideContainer = dynamic_cast<EshContainer&>(*slide);
    const int32_t drawing = slideContainer.getChildIndex(0, 0x040C, -1);
    ASSERT_GE(drawing, 0);
    std::unique_ptr<EshObject> ppDrawing = readChild(o, slideContainer, static_cast<uint32_t>(drawing));
    EshContainer& drawingContainer = dynamic_cast<EshContainer&>(*ppDrawing);
    ASSERT_EQ(drawingContainer.getNumChildren(), 1u);
    EXPECT_EQ(drawingContainer.getChildType(0), 1);
    std::unique_ptr<EshObject> officeArt = readChild(o, drawingContainer, 0);
    EXPECT_EQ(officeArt->getType(), 0xF002);

    // A 0x138B record stored as an atom is entered like a container.
    Opened c("container5003.ppt");
    c.start();
    EshRoot single;
    c.reader.read(single);
    ASSERT_EQ(single.getNumChildren(), 1u);
    std::unique_ptr<EshObject> holder = readChild(c, single, 0);
    EXPECT_EQ(c.reader.nextType(), 0x0FBA);
    ASSERT_TRUE(holder->isContainer());
    EXPECT_EQ(holder->getNumChildren(), 1u);
}

TEST(PptBinaryReader, RecordsThatDoNotFollowOrDoNotBelong)
{
    // No VBA info atom after the last notes container: 7000.
    Opened o("base.ppt");
    o.start();
    EshRoot root;
    o.reader.read(root);
    o.reader.seek(root, root.getNumChildren() - 1);
    PptVBAInfoAtom info;
    EXPECT_EQ(codeOf([&] { o.reader.read(info); }), 7000);
    o.reader.finish();
    EXPECT_EQ(codeOf([&] { o.reader.nextType(); }), 1003);

    // Client records: an anchor only on shapes and groups, any of them only
    // on the .ppt kinds of shape, group and background.
    PptEshReader esh;
    PptEshShape shape;
    PptEshBackground background;
    EshShape plain;
    const EshHeader anchor(0, 0, 0xF010, 8, 100);
    const EshHeader data(0xF, 0, 0xF011, 0, 116);
    EXPECT_EQ(codeOf([&] { esh.readClientAnchor(background, anchor); }), 7005);
    EXPECT_EQ(codeOf([&] { esh.readClientData(plain, data); }), 7005);
    esh.readClientAnchor(shape, anchor);
    esh.readClientData(background, data);
    EXPECT_EQ(shape.getClientCount(), 1u);
    EXPECT_EQ(background.getClientType(0), 0xF011);
}

TEST(PptBinaryReader, PicturesByNumber)
{
    Opened o("base.ppt");
    o.start();
    EXPECT_EQ(codeOf([&] { o.reader.seek(0u); }), 1000);
    EXPECT_EQ(codeOf([&] { o.reader.seek(2u); }), 1000);
    o.reader.seek(1u);
    std::unique_ptr<EshObject> made(o.factory.createObject(o.reader.getBlipType(1), 0));
    EshBlip& blip = dynamic_cast<EshBlip&>(*made);
    o.reader.read(blip);
    OcBinaryData body;
    o.reader.read(body);
    const std::vector<unsigned char> pictures = ppttest::streamBytes(kReader + "base.ppt", "Pictures");
    ASSERT_EQ(body.m_length + 8, pictures.size());
    EXPECT_TRUE(std::equal(body.m_pBuffer, body.m_pBuffer + body.m_length, pictures.begin() + 8));

    // Eight bytes of "Pictures" count as none.
    Opened small("pictures8.ppt");
    small.start();
    EXPECT_FALSE(small.reader.hasPicturesStream());
    EshBSE entry;
    EXPECT_EQ(codeOf([&] { small.reader.seek(entry); }), 1000);
}

TEST(PptBinaryReader, MacrosComeFromTheCompressedStorageOrNotAtAll)
{
    PptFileListing vba;
    FILE* f = std::fopen((kReader + "vba.ppt").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    PptListFile(f, vba);
    std::fclose(f);
    ASSERT_EQ(vba.macros.size(), 5u);
    EXPECT_EQ(vba.macros[0].path, u"VBA");
    EXPECT_FALSE(vba.macros[0].stream);
    EXPECT_TRUE(vba.failures.empty());

    // Bytes that do not inflate: no macros, and no failure either.
    Opened bad("bad_vba.ppt");
    bad.start();
    bad.reader.seek(static_cast<int32_t>(1));
    OcMacros macros;
    bad.reader.read(macros);
    EXPECT_EQ(macros.m_pRoot, nullptr);
}

TEST(PptBinaryReader, WholeFixturesReadWithoutAFailure)
{
    std::vector<std::string> paths = ppttest::fixtures();
    for (const char* name : {"factory.ppt", "text.ppt", "animations.ppt"})
        paths.push_back(ppttest::kData + name);
    for (const std::string& path : paths)
    {
        FILE* f = std::fopen(path.c_str(), "rb");
        ASSERT_NE(f, nullptr) << path;
        PptFileListing listing;
        PptListFile(f, listing);
        std::fclose(f);
        EXPECT_TRUE(listing.failures.empty()) << path << ": first code " << (listing.failures.empty() ? 0 : listing.failures.front());
        EXPECT_GT(listing.recordsRead, listing.records.size()) << path;
    }
}

}  // namespace ppt_binary_reader_test
