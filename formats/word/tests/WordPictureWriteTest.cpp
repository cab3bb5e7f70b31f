// Writing pictures and drawings: the picture header and its true size, the
// document drawing in DggInfo with the drawing group's blips in
// "WordDocument", the FSPA tables, and pictures.doc copied and read back.
#include "formats/officeart/EshBSE.h"
#include "formats/storage/SsrwOORootStorage.h"
#include "formats/storage/SsrwOOStgStream.h"
#include "formats/word/WrdBinaryReader.h"
#include "formats/word/WrdBinaryWriter.h"
#include "formats/word/WrdEshRoot.h"
#include "formats/word/WrdFileShapeAddress.h"
#include "formats/word/WrdObjectFactory.h"
#include "formats/word/WrdPicture.h"
#include "formats/word/WrdPictureProperties.h"
#include "formats/word/WrdPictureWalk.h"
#include "formats/word/WrdText.h"
#include "formats/word/tests/WordTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace word_picture_write_test {

using wordtest::Bytes;
using wordtest::thrown;

namespace {

const std::string kData = ZV_SOURCE_DIR "/formats/word/tests/data/";

uint32_t u32At(const Bytes& b, size_t at)
{
    return b.at(at) | b.at(at + 1) << 8 | b.at(at + 2) << 16 | static_cast<uint32_t>(b.at(at + 3)) << 24;
}

// A writer on a temporary file and, once finished, the file's streams.
struct Output
{
    FILE* file = std::tmpfile();
    std::unique_ptr<WrdBinaryWriter> writer{new WrdBinaryWriter()};
    WrdObjectFactory factory;
    std::map<std::string, Bytes> streams;

    Output() { writer->start(file); }
    ~Output()
    {
        writer.reset();
        std::fclose(file);
    }
    std::unique_ptr<WrdPictureProperties> header(TextTypeEnums story, int32_t cp)
    {
        std::unique_ptr<WrdPictureProperties> p(
            static_cast<WrdPictureProperties*>(factory.createObject(eWrdPictureProperties)));
        p->textType = story;
        p->cp = cp;
        p->mappingMode = 100;
        return p;
    }
    void finish()
    {
        writer->finish();
        std::fflush(file);
        std::rewind(file);
        SsrwOORootStorage root;
        root.openInStream(file, STG_READ);
        for (const char* name : {"WordDocument", "1Table", "Data"}) {
            std::unique_ptr<SsrwOOStgStream> s(root.openStream(name));
            Bytes bytes(s->getBytesAvailableToRead());
            uint32_t n = static_cast<uint32_t>(bytes.size());
            if (n)
                s->read(bytes.data(), &n);
            s->close(true);
            streams[name] = bytes;
        }
        root.close(true);
        std::rewind(file);
    }
    uint32_t fc(uint16_t index) { return u32At(streams.at("WordDocument"), 154 + 8u * index); }
    uint32_t lcb(uint16_t index) { return u32At(streams.at("WordDocument"), 158 + 8u * index); }
};

TEST(WordPictureWriter, HeadersCarryTheirTrueSize)
{
    Output out;
    // A wrong data size, no header size, then 200 bytes of picture data.
    std::unique_ptr<WrdPictureProperties> first = out.header(eMainText, 0);
    first->dataSize = 5;
    first->headerSize = 0;
    first->scaleX = 1000;
    out.writer->write(*first);
    WrdPictureBinary bytes;
    bytes.data.allocBuffer(200);
    bytes.data.m_length = 200;
    std::memset(bytes.data.m_pBuffer, 0xAB, 200);
    out.writer->write(bytes);
    // The second picture's header fixes the first one's size; a name follows.
    std::unique_ptr<WrdPictureProperties> second = out.header(eFootnoteText, 3);
    second->mappingMode = 102;
    out.writer->write(*second);
    WrdPictureFilename name;
    name.name.append("abcde");
    out.writer->write(name);
    // A picture root without child headers writes nothing but announces
    // the pictures.
    WrdEshRoot empty;
    empty.setEshType(eEshPictureBlips);
    out.writer->write(empty);
    EXPECT_EQ(out.writer->getLastOrder(), eOrderPictures);
    out.finish();

    const Bytes& data = out.streams.at("Data");
    ASSERT_EQ(data.size() % 512, 0u);
    EXPECT_EQ(u32At(data, 0), 268u);
    EXPECT_EQ(data.at(4) | data.at(5) << 8, 68);
    EXPECT_EQ(data.at(32) | data.at(33) << 8, 1000);
    EXPECT_EQ(data.at(68), 0xAB);
    EXPECT_EQ(u32At(data, 268), 74u);
    EXPECT_EQ(data.at(268 + 4) | data.at(268 + 5) << 8, 68);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&data[268 + 68]), 6), std::string("\x05" "abcde"));
}

TEST(WordPictureWriter, RefusedPicturesAndDrawingRoots)
{
    Output out;
    WrdPicture bare;
    EXPECT_EQ(thrown([&] { out.writer->write(bare); }), 1004);
    bare.setWrdPictureProperties(out.header(eMainText, 0).release());
    EXPECT_EQ(thrown([&] { out.writer->write(bare); }), 1004);
    // A drawing root without child headers is skipped and announces nothing.
    WrdEshRoot group;
    group.setEshType(eEshDrawingGroup);
    out.writer->write(group);
    EXPECT_EQ(out.writer->getLastOrder(), 0);
}

// pictures.doc's pictures, drawing and anchors copied into a new file read
// back as they were, with DggInfo laid out as group, label 0, drawing.
TEST(WordPictureWriter, CopiedPicturesReadBack)
{
    FILE* in = std::fopen((kData + "pictures.doc").c_str(), "rb");
    ASSERT_NE(in, nullptr);
    WrdBinaryReader reader;
    ASSERT_EQ(reader.start(in, static_cast<const unsigned short*>(nullptr)), 0);
    WrdPicturesReport before;
    WrdReadPicturesAndDrawings(reader, before);

    Output out;
    // The FIB's story lengths: 100 characters in all.
    std::vector<unsigned short> units(100, u'a');
    WrdText text(eMainText, 0, 0);
    text.text.setBuffer(units.data(), 100, CharacterEncoding_utf16);
    text.text.m_length = 100;
    out.writer->write(text);
    WrdCopyPictures(reader, *out.writer);
    WrdCopyDrawing(reader, *out.writer);
    // Another drawing group after the drawing has started is refused.
    WrdEshRoot late;
    late.setEshType(eEshDrawingGroup);
    late.appendChild(0xF000, 15);
    EXPECT_EQ(thrown([&] { out.writer->write(late); }), 2005);
    WrdFileShapeAddressTable anchors;
    anchors.append(new WrdFileShapeAddress());
    anchors.append(new WrdFileShapeAddress());
    anchors[0].cp = 10;
    anchors[0].shapeId = 1026;
    anchors[1].cp = 20;
    anchors[1].shapeId = 1027;
    out.writer->write(anchors);
    out.finish();
    reader.finish();
    std::fclose(in);

    // FSPAs: CPs 10, 20 and the end 101, then the two addresses.
    const Bytes& table = out.streams.at("1Table");
    EXPECT_EQ(out.lcb(40), 64u);
    EXPECT_EQ(u32At(table, out.fc(40) + 8), 101u);
    EXPECT_EQ(u32At(table, out.fc(40) + 12), 1026u);
    // DggInfo: the group record, label byte 0, the drawing record.
    const uint32_t dgg = out.fc(50);
    const uint32_t groupEnd = dgg + 8 + u32At(table, dgg + 4);
    EXPECT_EQ(table.at(dgg + 2) | table.at(dgg + 3) << 8, 0xF000);
    EXPECT_EQ(table.at(groupEnd), 0);
    EXPECT_EQ(table.at(groupEnd + 3) | table.at(groupEnd + 4) << 8, 0xF002);
    EXPECT_EQ(out.lcb(50), groupEnd + 1 + 8 + u32At(table, groupEnd + 5) - dgg);

    WrdBinaryReader back;
    ASSERT_EQ(back.start(out.file, static_cast<const unsigned short*>(nullptr)), 0);
    WrdEshRoot part;
    std::vector<int> kinds;
    for (int i = 0; i < 4; ++i) {
        part.setEshType(eEshNone);
        back.read(part);
        kinds.push_back(part.getEshType());
        if (!part.getEshType())
            break;
    }
    EXPECT_EQ(kinds, (std::vector<int>{1, 2, 0}));
    WrdFileShapeAddressTable main;
    back.read(main);
    ASSERT_EQ(main.getNumberOfEntries(), 2u);
    EXPECT_EQ(main[1].cp, 20u);
    back.finish();
    FILE* again = out.file;
    std::rewind(again);
    WrdBinaryReader third;
    ASSERT_EQ(third.start(again, static_cast<const unsigned short*>(nullptr)), 0);
    // Without picture characters in the copied text only the drawing reads;
    // the drawing group's blip moved to "WordDocument" and comes back.
    WrdPicturesReport drawing;
    WrdReadPicturesAndDrawings(third, drawing);
    ASSERT_EQ(drawing.blips.size(), 1u);
    EXPECT_EQ(drawing.blips[0], before.blips.back());
    EXPECT_NE(drawing.text.find("drawing main\n  record F002"), std::string::npos);
    third.finish();
}

} // namespace

}  // namespace word_picture_write_test
