// Pictures of a document's blip store become device bitmaps; entries that
// are out of range, empty or damaged give none.
#include "formats/metafile/driver/MfiPhoneGdiDeviceDriver.h"
#include "formats/officeart/render/EshDocumentDrawings.h"
#include "formats/officeart/render/EshDocumentPictures.h"
#include "formats/officeart/render/tests/RenderTestSupport.h"

#include <gtest/gtest.h>

namespace esh_document_pictures_test {

using namespace rendertest;

TEST(EshDocumentPictures, BlipStoreOfAWorkbook)
{
    const Bytes file = readFile(sourcePath("formats/officeart/tests/data/picture.xls"));
    EshDocumentDrawings document;
    document.read(file.data(), uint32_t(file.size()));
    ASSERT_FALSE(document.drawings.empty());
    const EshDocumentDrawings::Drawing& group = document.drawings.front();
    ASSERT_EQ(group.holder, 0x00EB);
    EshDocumentPictures pictures(group.bytes, group.offset, document.pictures);
    ASSERT_EQ(pictures.getEntryCount(), 1u);
    std::unique_ptr<MfiPhoneGdiDeviceDriver> driver(MfiPhoneGdiDeviceDriver::CreateBitmapDriver(CsSize<double>(10, 10)));
    EshBlipTypeEnums type = EshBlipType_error;
    MfGdiRasterBitmap* bitmap = pictures.retrieveBitmapFromBlip(*driver, 1, MfGdiRasterBitmap::Orientation(), type);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(type, EshBlipType_png);
    EXPECT_GT(bitmap->GetWidth(), 0);
    EXPECT_EQ(pictures.retrieveBitmapFromBlip(*driver, 1, MfGdiRasterBitmap::Orientation(), type), bitmap);
    EXPECT_EQ(pictures.retrieveBitmapFromBlip(*driver, 0, MfGdiRasterBitmap::Orientation(), type), nullptr);
    EXPECT_EQ(pictures.retrieveBitmapFromBlip(*driver, 2, MfGdiRasterBitmap::Orientation(), type), nullptr);

    // The same store with its picture record cut short, and with its
    // length patched beyond the block: no bitmap, no crash.
    for (int damage : {0, 1})
    {
        std::shared_ptr<std::vector<unsigned char>> bytes(new std::vector<unsigned char>(*group.bytes));
        if (damage == 0)
            bytes->resize(bytes->size() - 40);
        else
            (*bytes)[group.offset + 4] = 0xFF, (*bytes)[group.offset + 7] = 0x7F;
        EshDocumentPictures damaged(bytes, group.offset, nullptr);
        EXPECT_EQ(damaged.retrieveBitmapFromBlip(*driver, 1, MfGdiRasterBitmap::Orientation(), type), nullptr)
            << damage;
    }
}

}  // namespace esh_document_pictures_test
