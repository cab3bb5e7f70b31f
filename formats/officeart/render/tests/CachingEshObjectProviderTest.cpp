// The bitmap cache of the object provider: one bitmap per blip and
// orientation, retries after a failed creation, mark-and-sweep and the byte
// budget.
#include "formats/officeart/render/CachingEshObjectProvider.h"
#include "formats/metafile/tests/RecordingDriver.h"

#include <gtest/gtest.h>

#include <map>

namespace caching_esh_object_provider_test {

namespace {

class Provider : public CachingEshObjectProvider
{
public:
    MfGdiRasterBitmap* createBitmapFromBlip(MfGdiIDeviceDriver&, uint32_t index, MfGdiRasterBitmap::Orientation,
                                            EshBlipTypeEnums& type) override
    {
        ++made[index];
        if (failing)
            return nullptr;
        type = EshBlipType_png;
        MfGdiRasterBitmap* b = new MfGdiRasterBitmap();
        b->m_width = 100;
        b->m_height = index == 9 ? -100 : 100; // a top-down bitmap counts the same
        return b;
    }
    std::map<uint32_t, int> made;
    bool failing = false;
};

MfGdiRasterBitmap::Orientation turn(int n)
{
    return MfGdiRasterBitmap::Orientation(static_cast<unsigned char>(n), false);
}

} // namespace

TEST(CachingEshObjectProvider, OneBitmapPerKeyAndRetries)
{
    RecordingDriver driver;
    Provider p;
    EshBlipTypeEnums type = EshBlipType_error;
    MfGdiRasterBitmap* a = p.retrieveBitmapFromBlip(driver, 1, turn(0), type);
    EXPECT_EQ(type, EshBlipType_png);
    EXPECT_EQ(p.retrieveBitmapFromBlip(driver, 1, turn(0), type), a);
    EXPECT_NE(p.retrieveBitmapFromBlip(driver, 1, turn(1), type), a);
    EXPECT_EQ(p.made[1], 2);
    EXPECT_EQ(p.getCachedCount(), 2u);

    // A failed creation caches nothing and is tried again.
    p.failing = true;
    EXPECT_EQ(p.retrieveBitmapFromBlip(driver, 2, turn(0), type), nullptr);
    EXPECT_EQ(p.retrieveBitmapFromBlip(driver, 2, turn(0), type), nullptr);
    EXPECT_EQ(p.made[2], 2);
    p.failing = false;
    EXPECT_NE(p.retrieveBitmapFromBlip(driver, 2, turn(0), type), nullptr);

    // Mark and sweep: only what was asked for since the reset stays.
    p.resetUsedBlips();
    p.retrieveBitmapFromBlip(driver, 2, turn(0), type);
    p.removeUnusedBlips();
    EXPECT_EQ(p.getCachedCount(), 1u);
    EXPECT_EQ(p.retrieveBitmapFromBlip(driver, 1, turn(0), type) != nullptr, true);
    EXPECT_EQ(p.made[1], 3);
}

TEST(CachingEshObjectProvider, ByteBudget)
{
    RecordingDriver driver;
    EshBlipTypeEnums type;
    struct Case
    {
        int32_t budget;
        bool usedThree;
        size_t left; // entries left of blips 1 (used) and 3
    } cases[] = {
        // 80,000 bytes against 50,000: the unused blip 3 goes, 40,000 stay.
        {50000, false, 1},
        // Both used: the second pass removes in key order until it fits.
        {50000, true, 1},
        // Budget 0: everything goes in the second pass.
        {0, true, 0},
        // Within the budget: nothing happens.
        {80000, false, 2},
    };
    for (const Case& c : cases)
    {
        Provider p;
        p.retrieveBitmapFromBlip(driver, 3, turn(0), type);
        p.retrieveBitmapFromBlip(driver, 1, turn(0), type);
        p.resetUsedBlips();
        p.retrieveBitmapFromBlip(driver, 1, turn(0), type);
        if (c.usedThree)
            p.retrieveBitmapFromBlip(driver, 3, turn(0), type);
        p.setCacheSize(c.budget);
        p.removeExtraBlips();
        EXPECT_EQ(p.getCachedCount(), c.left) << c.budget;
        EXPECT_LE(p.getCachedBytes(), c.budget < 80000 ? 40000 : 80000);
    }

    // A negative height counts by its size.
    Provider p;
    p.retrieveBitmapFromBlip(driver, 9, turn(0), type);
    EXPECT_EQ(p.getCachedBytes(), 40000);
}

}  // namespace caching_esh_object_provider_test
