// Pictures of .doc documents in the model: the Word picture builder and its
// blip records, the picture data taken from a Word picture (metafile and
// bitmap kinds, damaged sizes), the cropping of the layout description, the
// one-shape drawing, the .doc accessor over pictures.doc, and LibreOffice's
// as-character pictures kept as anchored shapes.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

#include "engines/wordprocessing/model/ExternalWrdEshIterators.h"
#include "engines/wordprocessing/model/SC_Picture.h"
#include "engines/wordprocessing/model/SC_PictureAccessorKeyExternal.h"
#include "engines/wordprocessing/model/SC_PictureAccessorW2003.h"
#include "engines/wordprocessing/model/WrdPictureHelper.h"
#include "formats/officeart/EshBSE.h"
#include "formats/officeart/EshBlip.h"
#include "formats/officeart/EshRoot.h"
#include "formats/officeart/EshShape.h"
#include "formats/word/WrdBinaryReader.h"
#include "formats/word/WrdEshClientRecords.h"
#include "formats/word/WrdEshRoot.h"
#include "formats/word/WrdEshShape.h"
#include "formats/word/WrdPicture.h"
#include "formats/word/WrdPictureProperties.h"
#include "formats/word/WrdPictureWalk.h"
#include "foundation/base/tests/TestTools.h"

namespace picture_access_test {

using namespace ORX::SCEngine;
using ORX::Smart_ptr;

// Byte i is seed + 7 * i, cut to eight bits, so seed 5 gives 5, 12, 19. As 7 is odd, the pattern
// repeats only after 256 bytes, and a shifted or shortened copy fails a comparison. A count of 0
// gives an empty vector.
std::vector<unsigned char> pictureTestBytes(size_t n, unsigned char seed)
{
    std::vector<unsigned char> b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = static_cast<unsigned char>(seed + i * 7);
    return b;
}

// Gives the first blip store entry of the picture as a borrowed pointer, which the picture still
// owns. The result is null when there is no blob, when the blob has no children, or when its first
// child is of another type. Callers that use it unchecked must first have set blip data of a kind
// that gets an entry.
EshBSE* pictureTestEntry(WrdPicture& picture)
{
    WrdEshRoot* blob = picture.getPictureBlob();
    return blob && blob->getNumChildren() ? dynamic_cast<EshBSE*>(blob->getChild(0)) : nullptr;
}

// Checks the defaults of a fresh builder, then its size and crop setters, and last the handing
// over of the picture. The pointer taken at the start stays valid throughout, since the setters
// change that same picture in place.
TEST(WrdPictureHelper, NewPictureIsAPictureFrameShape)
{
    WrdPictureHelper helper;
    WrdPicture* picture = helper.getWrdPicture();
    ASSERT_TRUE(picture);
    const WrdPictureProperties& p = *picture->getWrdPictureProperties();
    EXPECT_EQ(100, p.mappingMode);
    EXPECT_EQ(1000, p.scaleX);
    EXPECT_EQ(1000, p.scaleY);
    EXPECT_EQ(68, p.headerSize);
    const WrdEshShape* shape = dynamic_cast<const WrdEshShape*>(picture->getShape());
    ASSERT_TRUE(shape);
    EXPECT_EQ(75, shape->getShapeProperties().getShapeType());
    EXPECT_EQ(1u, shape->getImageData().getBlip());
    EXPECT_FALSE(shape->getStroke().getOn());
    ASSERT_TRUE(shape->clientAnchor);
    EXPECT_EQ(0x80000000u, shape->clientAnchor->anchor);
    EXPECT_EQ(1, picture->getPictureGlobals()->getNumChildren());

    // One side is set in pixels and the other in twips, and both are read back in twips. A pixel
    // counts as 15 twips, so 96 pixels become 1440.
    helper.setWidthInPixels(96);
    helper.setHeightInTwips(720);
    EXPECT_EQ(1440, helper.getWidthInTwips());
    EXPECT_EQ(720, helper.getHeightInTwips());
    EXPECT_EQ(0, helper.getCropTop());
    helper.setCropTop(0x4000);
    EXPECT_EQ(0x4000, helper.getCropTop());
    EXPECT_EQ(0, helper.getCropLeft());

    // Cropping 0x4000 on the top only: a quarter off the top.
    SC_Picture layout;
    // The crop is a fraction in 65536ths of the side: 0x4000 is 16384, and 16384 / 65536 is 0.25.
    SC_PictureAccessorW2003::SetCropping(*picture, layout);
    EXPECT_DOUBLE_EQ(0.0, layout.getCroppingLeft());
    EXPECT_DOUBLE_EQ(0.25, layout.getCroppingTop());
    EXPECT_DOUBLE_EQ(0.0, layout.getCroppingRight());
    EXPECT_DOUBLE_EQ(0.0, layout.getCroppingBottom());

    // Releasing moves ownership to the caller, so the unique_ptr must take the picture here or it
    // would leak. Afterwards the builder holds none and returns null.
    std::unique_ptr<WrdPicture> released(helper.releaseWrdPicture());
    EXPECT_EQ(picture, released.get());
    EXPECT_FALSE(helper.getWrdPicture());
}

TEST(WrdPictureHelper, BlipRecordsByKind)
{
    struct Row
    {
        int32_t kind;
        uint16_t recordType; // 0: no blip store entry
        uint16_t instance;
        int32_t recordLength; // -1: 50 + the deflated bytes
    };
    // For the bitmap kinds 1017 is the 1000 bytes plus 17 of record fields. The metafile kinds
    // have no fixed length, because it depends on how well zlib packs the bytes. The last two
    // kinds get no entry at all.
    const Row rows[] = {
        {6, 0xF01E, 0x6E0, 1017}, {5, 0xF01D, 0x46A, 1017}, {7, 0xF01F, 0x7A8, 1017},
        {2, 0xF01A, 0x3D4, -1},   {3, 0xF01B, 0x216, -1},   {4, 0xF01C, 0x542, -1},
        {1, 0, 0, 0},             {9, 0, 0, 0},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.kind);
        WrdPictureHelper helper;
        helper.setWidthInPixels(40);
        helper.setHeightInPixels(30);
        std::vector<unsigned char> bytes = pictureTestBytes(1000, static_cast<unsigned char>(row.kind));
        // This copy is what the result is compared with, because the buffer handed to the builder
        // is zeroed right after the call.
        const std::vector<unsigned char> original = bytes;
        helper.setBlipData(bytes.data(), 1000, row.kind, 40, 30);
        // The builder keeps its own copy.
        bytes.assign(bytes.size(), 0);
        WrdPicture& picture = *helper.getWrdPicture();
        // The data size is the 68 header bytes plus the 1000 bytes passed in. It is the same in
        // each row, even where the blip stores deflated bytes or no entry was made.
        EXPECT_EQ(1068, picture.getWrdPictureProperties()->dataSize);
        ASSERT_TRUE(picture.getPictureBlob());
        EshBSE* entry = pictureTestEntry(picture);
        // For a kind without an entry the blob still exists but stays empty. This row has to leave
        // the loop here, before the entry is required to be there.
        if (row.recordType == 0)
        {
            EXPECT_EQ(0u, picture.getPictureBlob()->getNumChildren());
            continue;
        }
        ASSERT_TRUE(entry);
        EXPECT_EQ(row.kind, entry->getBlipType());
        EXPECT_EQ(static_cast<EshBlipTypeEnums>(row.kind), entry->getWin32Type());
        EXPECT_EQ(static_cast<EshBlipTypeEnums>(row.kind), entry->getMacOSType());
        EXPECT_EQ(0xFF, entry->getTag());
        EXPECT_EQ(1u, entry->getRef());
        EXPECT_EQ(1000u, entry->getSize());
        const EshBlip* blip = entry->getBlip();
        ASSERT_TRUE(blip);
        EXPECT_EQ(row.recordType, blip->getRecordType());
        EXPECT_EQ(row.instance, static_cast<uint16_t>(blip->getInstance()));
        // The picture data of the built picture gives the bytes back (a
        // metafile's deflated).
        Smart_ptr<SC_PictureData> data = SC_PictureAccessorW2003::PictureDataOf(picture);
        ASSERT_TRUE(data);
        EXPECT_EQ(row.kind, data->getBlipType());
        std::vector<unsigned char> back(data->getData(), data->getData() + data->getNumBytes());
        // A metafile comes back deflated, so its record length can only be checked against the
        // number of bytes returned.
        if (row.recordLength < 0)
        {
            EXPECT_EQ(50 + int32_t(back.size()), blip->getDataLength());
            EXPECT_EQ(1000u, data->getUncompSize());
            std::vector<unsigned char> inflated(1000);
            // On input n is the room in the buffer, on output the number of bytes written. Cutting
            // the vector to n makes a short result fail the comparison with the original.
            uLongf n = 1000;
            ASSERT_EQ(Z_OK, uncompress(inflated.data(), &n, back.data(), uLong(back.size())));
            back.assign(inflated.begin(), inflated.begin() + n);
        }
        else
            EXPECT_EQ(row.recordLength, blip->getDataLength());
        EXPECT_EQ(original, back);
        EXPECT_EQ(40u, data->getWidth());
        EXPECT_EQ(30u, data->getHeight());
        // Kind 1 has already left the loop, so this takes in kinds 2 to 4, whose blips must be
        // metafile blips.
        if (row.kind <= 4)
        {
            const EshMetafileBlip* metafile = dynamic_cast<const EshMetafileBlip*>(blip);
            ASSERT_TRUE(metafile);
            EXPECT_EQ(0, metafile->getPrimary().m_compression);
            EXPECT_EQ(0xFE, metafile->getPrimary().m_filter);
            // The metafile size is kept in EMU, at 9525 to a pixel of 1/96 inch: 40 pixels give
            // 381000.
            EXPECT_EQ(40 * 9525, metafile->getPrimary().m_size[0]);
        }
    }
}

TEST(SC_PictureDataW2003, FromWordPictures)
{
    // A JPEG with a goal of 1440 x 720 twips: 96 x 48 pixels.
    {
        WrdPictureHelper helper;
        helper.setWidthInTwips(1440);
        helper.setHeightInTwips(720);
        const std::vector<unsigned char> bytes = pictureTestBytes(300, 5);
        // No pixel size is passed here, so the expected one comes from the goal set above: 1440 /
        // 15 is 96 and 720 / 15 is 48.
        helper.setBlipData(bytes.data(), 300, 5);
        Smart_ptr<SC_PictureData> data = SC_PictureAccessorW2003::PictureDataOf(*helper.getWrdPicture());
        ASSERT_TRUE(data);
        EXPECT_EQ(5, data->getBlipType());
        EXPECT_EQ(96u, data->getWidth());
        EXPECT_EQ(48u, data->getHeight());
        EXPECT_EQ(0u, data->getUncompSize());
        // Resetting drops both the byte count and the pointer, so no stale address can be read
        // through the object.
        data->reset();
        EXPECT_EQ(0u, data->getNumBytes());
        EXPECT_FALSE(data->getData());
        // No goal size: no pixel size, no data.
        helper.setWidthInTwips(0);
        // The blip and the height of 720 are still in place, so a zero in one direction is enough
        // to give no data.
        EXPECT_FALSE(SC_PictureAccessorW2003::PictureDataOf(*helper.getWrdPicture()));
    }
    // A PICT carrying a WMF alternative gives the WMF, its bounds as size;
    // a deflated metafile keeps its uncompressed size.
    {
        WrdPictureHelper helper;
        const std::vector<unsigned char> pict = pictureTestBytes(200, 1);
        const std::vector<unsigned char> wmf = pictureTestBytes(120, 2);
        helper.setBlipData(pict.data(), 200, 4, 10, 10);
        // Kind 4 makes a metafile blip, which this cast relies on. The reference points into the
        // helper's own picture, so the edits below are what the accessor sees.
        EshMetafileBlip& blip = *dynamic_cast<EshMetafileBlip*>(pictureTestEntry(*helper.getWrdPicture())->getBlip());
        // This is the signature that the WMF row of the test above expects as its instance. Here
        // it marks the second form inside the PICT blip as a WMF.
        blip.setSecondarySignatureWord(0x216);
        EshMetafileBlipInfo& second = blip.getSecondary();
        // The buffer must be allocated before the copy writes through its pointer, and the length
        // in use is set separately after it.
        second.getData().allocBuffer(120);
        std::copy(wmf.begin(), wmf.end(), second.getData().m_pBuffer);
        second.getData().m_length = 120;
        second.setBounds(5, 10, 305, 210);
        // The bytes are only marked as deflated and are not really packed. The test therefore
        // shows that they are passed on untouched, with 4000 carried along as the stated size.
        second.m_compression = EshMetafileBlipInfo::Deflate;
        second.m_uncompressedSize = 4000;
        Smart_ptr<SC_PictureData> data = SC_PictureAccessorW2003::PictureDataOf(*helper.getWrdPicture());
        ASSERT_TRUE(data);
        // The kind is 3 although the entry was built with kind 4. The size follows the bounds, 305
        // - 5 = 300 by 210 - 10 = 200, and not the 10 by 10 given for the PICT.
        EXPECT_EQ(3, data->getBlipType());
        EXPECT_EQ(300u, data->getWidth());
        EXPECT_EQ(200u, data->getHeight());
        EXPECT_EQ(4000u, data->getUncompSize());
        EXPECT_EQ(wmf, std::vector<unsigned char>(data->getData(), data->getData() + data->getNumBytes()));
        // Bounds turned inside out: no data.
        second.setBounds(305, 10, 5, 210);
        EXPECT_FALSE(SC_PictureAccessorW2003::PictureDataOf(*helper.getWrdPicture()));
    }
    // A blob without an entry, an entry without blip, a blip kind neither a
    // metafile nor a bitmap (a TIFF picture); a CMYK JPEG is a bitmap.
    {
        WrdPictureHelper helper;
        helper.setWidthInPixels(10);
        helper.setHeightInPixels(10);
        EXPECT_FALSE(SC_PictureAccessorW2003::PictureDataOf(*helper.getWrdPicture()));
        helper.setBlipData(nullptr, 0, 1);
        EXPECT_FALSE(SC_PictureAccessorW2003::PictureDataOf(*helper.getWrdPicture()));
        const std::vector<unsigned char> bytes = pictureTestBytes(50, 3);
        // Kind 6 gets an entry, and only the blip inside it is exchanged below, so the entry
        // pointer stays usable.
        helper.setBlipData(bytes.data(), 50, 6);
        EshBSE* entry = pictureTestEntry(*helper.getWrdPicture());
        std::unique_ptr<EshBitmapBlip> tiff(new EshBitmapBlip(static_cast<uint16_t>(0xF029)));
        tiff->getPrimary().getData().allocBuffer(50);
        tiff->getPrimary().getData().m_length = 50;
        // The entry becomes the owner, so the unique_ptr has to let go of the blip or it would be
        // freed twice.
        entry->takeBlip(tiff.release());
        EXPECT_FALSE(SC_PictureAccessorW2003::PictureDataOf(*helper.getWrdPicture()));
        std::unique_ptr<EshBitmapBlip> cmyk(new EshBitmapBlip(static_cast<uint16_t>(0xF02A)));
        cmyk->getPrimary().getData().allocBuffer(50);
        cmyk->getPrimary().getData().m_length = 50;
        entry->takeBlip(cmyk.release());
        const ORX::Smart_ptr<SC_PictureData> data = SC_PictureAccessorW2003::PictureDataOf(*helper.getWrdPicture());
        ASSERT_TRUE(data);
        // The kind reported follows the blip now held by the entry, not the 6 it was first built
        // with.
        EXPECT_EQ(data->getBlipType(), int32_t(EshBlipType_cmykJpeg));
        EXPECT_EQ(data->getNumBytes(), 50u);
        entry->takeBlip(nullptr);
        EXPECT_FALSE(SC_PictureAccessorW2003::PictureDataOf(*helper.getWrdPicture()));
    }
}

// Walks the three levels of the drawing: the root, its one shape, and the empty list below the
// shape. Each iterator is a new object that the caller owns, hence the unique_ptrs.
TEST(ExternalWrdEshIterators, OneRootWithOnePictureShape)
{
    // The picture data holds no bytes, so the shape has to be built without looking at the picture
    // itself.
    const Smart_ptr<SC_PictureData> data(new SC_PictureDataW2003(nullptr, 0, 1, 1, 6, 0));
    std::unique_ptr<EshIterator<EshObject>> root(createExternalWrdEshRootIterator(data));
    ASSERT_FALSE(root->isAtEnd());
    ASSERT_TRUE(dynamic_cast<EshRoot*>(root->getObject()));
    std::unique_ptr<EshIterator<EshObject>> shapes(root->getChildrenIterator());
    ASSERT_FALSE(shapes->isAtEnd());
    const EshShape* shape = dynamic_cast<const EshShape*>(shapes->getObject());
    ASSERT_TRUE(shape);
    EXPECT_EQ(75, shape->getShapeProperties().getShapeType());
    EXPECT_EQ(1u, shape->getImageData().getBlip());
    // A shape without children still gives an iterator, one that starts at its end, so callers
    // need no null check before using it.
    std::unique_ptr<EshIterator<EshObject>> none(shapes->getChildrenIterator());
    EXPECT_TRUE(none->isAtEnd());
    shapes->advance();
    EXPECT_TRUE(shapes->isAtEnd());
    // Past the end the object is null and not the last shape again.
    EXPECT_FALSE(shapes->getObject());
    root->advance();
    EXPECT_TRUE(root->isAtEnd());
}

TEST(SC_PictureAccessorW2003, PicturesOfADocFile)
{
    const std::string path = ZV_SOURCE_DIR "/formats/word/tests/data/pictures.doc";
    // The blips as the Word picture walk reads them.
    WrdPicturesReport report;
    {
        // The file is read here on its own, and the reader finishes before its handle is closed.
        // The blips found serve as the expected bytes for the accessor.
        FILE* f = std::fopen(path.c_str(), "rb");
        ASSERT_TRUE(f);
        WrdBinaryReader reader;
        const unsigned short none[1] = {0};
        ASSERT_EQ(0, reader.start(f, none));
        WrdReadPicturesAndDrawings(reader, report);
        reader.finish();
        std::fclose(f);
    }
    ASSERT_FALSE(report.blips.empty());

    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_TRUE(f);
    SC_PictureAccessorW2003 accessor(f, nullptr);
    // The accessor reads from a handle of its own.
    std::fclose(f);
    const SC_PictureAccessorKeyW2003 main(7, eMainText), header(7, eHeaderText);
    // A key of another kind, even one with null data, must be turned down: both read calls return
    // null for it.
    const SC_PictureAccessorKeyExternal other{Smart_ptr<SC_PictureData>()};
    EXPECT_TRUE(accessor.isAcceptable(main));
    EXPECT_FALSE(accessor.isAcceptable(other));
    EXPECT_FALSE(accessor.readPicture(other));
    EXPECT_FALSE(accessor.readPictureData(other));
    for (const SC_PictureAccessorKeyW2003* key : {&main, &header})
    {
        Smart_ptr<SC_PictureData> data = accessor.readPictureData(*key);
        ASSERT_TRUE(data);
        EXPECT_EQ(6, data->getBlipType());
        EXPECT_EQ(16u, data->getWidth());
        EXPECT_EQ(12u, data->getHeight());
        // The string is built with an explicit length, because picture bytes may contain zeros
        // that would end it early.
        EXPECT_EQ(report.blips[0],
                  std::string(reinterpret_cast<const char*>(data->getData()), data->getNumBytes()));
    }
    std::unique_ptr<SC_Picture> picture = accessor.readPicture(main);
    ASSERT_TRUE(picture);
    EXPECT_TRUE(dynamic_cast<SC_PictureEmbedded*>(picture.get()));
    // The picture's own width is 16 pixels * 15 = 240 twips, while the width after scaling is six
    // times that, 1440.
    EXPECT_EQ(240, picture->getWidthInTwips());
    EXPECT_EQ(1440, picture->getFinalWidthInTwips());
    EXPECT_DOUBLE_EQ(0.0, picture->getCroppingTop());
    // A Word picture made again from the data holds the same bytes.
    std::unique_ptr<WrdPicture> again = accessor.createWrdPicture(*accessor.readPictureData(main), true);
    ASSERT_TRUE(again);
    Smart_ptr<SC_PictureData> copy = SC_PictureAccessorW2003::PictureDataOf(*again);
    ASSERT_TRUE(copy);
    EXPECT_EQ(report.blips[0], std::string(reinterpret_cast<const char*>(copy->getData()), copy->getNumBytes()));
}

// aschar.doc (make_aschar_pictures.py): LibreOffice keeps the cropped
// as-character picture as a shape anchored at 19 with a blip-less picture
// character at 20 (the result of a SHAPE field). That character reads the shape's picture and cropping;
// the others read their own.
TEST(SC_PictureAccessorW2003, AsCharacterShapesOfLibreOffice)
{
    const std::string dir = ZV_SOURCE_DIR "/engines/wordprocessing/model/tests/";
    const std::string png = zvtest::readFile(ZV_SOURCE_DIR "/tools/zelvane/tests/data/pictures/quad.png");
    FILE* f = std::fopen((dir + "data/aschar.doc").c_str(), "rb");
    ASSERT_TRUE(f);
    SC_PictureAccessorW2003 accessor(f, nullptr);
    std::fclose(f);
    const SC_PictureAccessorKeyW2003 plain(2, eMainText), cropped(20, eMainText);
    // Bitmaps take the goal size of their character's picture in pixels.
    for (const SC_PictureAccessorKeyW2003* key : {&plain, &cropped})
    {
        Smart_ptr<SC_PictureData> data = accessor.readPictureData(*key);
        ASSERT_TRUE(data) << key->getCP();
        EXPECT_EQ(6, data->getBlipType());
        // Both characters give the same PNG bytes but different sizes, which shows that the size
        // does not come from the image itself.
        EXPECT_EQ(key == &plain ? 40u : 96u, data->getWidth());
        EXPECT_EQ(key == &plain ? 30u : 72u, data->getHeight());
        EXPECT_EQ(png, std::string(reinterpret_cast<const char*>(data->getData()), data->getNumBytes()));
    }
    std::unique_ptr<SC_Picture> picture = accessor.readPicture(cropped);
    ASSERT_TRUE(picture);
    // The frame's size, as LibreOffice wrote the character's picture.
    EXPECT_EQ(1441, picture->getFinalWidthInTwips());
    // Here it only matters that a crop was found at all; its exact amounts are compared further
    // down.
    EXPECT_GT(picture->getCroppingLeft(), 0.0);
    // Its placeholder is written back as it was read: no blip of its own.
    std::unique_ptr<WrdPicture> word = accessor.createWrdPicture(cropped, true);
    ASSERT_TRUE(word);
    EXPECT_FALSE(SC_PictureAccessorW2003::PictureDataOf(*word));

    // Each side within 2 twips of LibreOffice's GraphicCrop, which counts
    // in the graphic's own size.
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    const std::string work = zvtest::makeTempDir("zvwp-crops");
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, dir + "lo_crops.py", dir + "data/aschar.doc"}, work + "/crops.txt",
                                    300));
    std::ifstream in(work + "/crops.txt");
    std::string line;
    bool seen = false;
    while (std::getline(in, line))
    {
        std::istringstream fields(line);
        std::string name;
        double width = 0, height = 0, side[4] = {0, 0, 0, 0};
        // A line counts only if the name and all six numbers can be read and the name matches;
        // other output of the script is passed over.
        if (!(fields >> name >> width >> height >> side[0] >> side[1] >> side[2] >> side[3]) || name != "Cropped")
            continue;
        seen = true;
        // The accessor gives fractions and the script gives lengths, so each fraction is
        // multiplied by the graphic's side: 0.25 of a width of 1440 would be 360. Left and right
        // use the width, top and bottom the height.
        EXPECT_NEAR(side[0], picture->getCroppingLeft() * width, 2.0) << line;
        EXPECT_NEAR(side[1], picture->getCroppingTop() * height, 2.0) << line;
        EXPECT_NEAR(side[2], picture->getCroppingRight() * width, 2.0) << line;
        EXPECT_NEAR(side[3], picture->getCroppingBottom() * height, 2.0) << line;
    }
    // Without this check, output lacking the expected line would pass, as the loop would have
    // compared nothing. On failure the whole output is shown.
    EXPECT_TRUE(seen) << zvtest::readFile(work + "/crops.txt");
}

} // namespace picture_access_test
