/*
 * Keeps bitmaps made from blips and hands out plain pointers to them while staying their owner. A
 * drawing pass clears the used marks, retrieves what it needs, which sets the marks again, and
 * then sweeps the rest. Trimming to the byte budget is a separate step that prefers unmarked
 * entries but can also drop marked ones, so a retrieved pointer must not be kept across it.
 */
#include "formats/officeart/render/CachingEshObjectProvider.h"

#include <cstdlib>

CachingEshObjectProvider::~CachingEshObjectProvider()
{
    for (auto& entry : m_cache)
        delete entry.second.m_bitmap;
}

MfGdiRasterBitmap* CachingEshObjectProvider::retrieveBitmapFromBlip(MfGdiIDeviceDriver& driver, uint32_t index,
                                                                    MfGdiRasterBitmap::Orientation orientation,
                                                                    EshBlipTypeEnums& type)
{
    const Key key(index, orientation);
    auto found = m_cache.find(key);
    if (found != m_cache.end())
    {
        found->second.m_used = true;
        // No bitmap is made on a hit, so the type has to come from the entry.
        type = found->second.m_type;
        return found->second.m_bitmap;
    }
    MfGdiRasterBitmap* bitmap = createBitmapFromBlip(driver, index, orientation, type);
    if (!bitmap)
        return nullptr;
    Blip blip;
    blip.m_bitmap = bitmap;
    blip.m_used = true;
    blip.m_type = type;
    // Until the entry is stored nothing owns the bitmap, so a failed insertion must free it.
    try
    {
        m_cache[key] = blip;
    }
    catch (...)
    {
        delete bitmap;
        throw;
    }
    return bitmap;
}

void CachingEshObjectProvider::resetUsedBlips()
{
    for (auto& entry : m_cache)
        entry.second.m_used = false;
}

void CachingEshObjectProvider::removeUnusedBlips()
{
    for (auto it = m_cache.begin(); it != m_cache.end();)
    {
        if (!it->second.m_used)
        {
            delete it->second.m_bitmap;
            // erase returns the next entry; the erased iterator cannot be advanced.
            it = m_cache.erase(it);
        }
        else
            ++it;
    }
}

// For example, a bitmap 100 wide and -50 high counts 100 x 50 x 4 = 20000 bytes.
int64_t CachingEshObjectProvider::sizeOf(const Blip& blip)
{
    if (!blip.m_bitmap)
        return 0;
    // A top-down bitmap has a negative height.
    return static_cast<int64_t>(std::llabs(blip.m_bitmap->GetWidth())) *
           static_cast<int64_t>(std::llabs(blip.m_bitmap->GetHeight())) * 4;
}

int64_t CachingEshObjectProvider::getCachedBytes() const
{
    int64_t total = 0;
    for (const auto& entry : m_cache)
        total += sizeOf(entry.second);
    return total;
}

void CachingEshObjectProvider::removeExtraBlips()
{
    int64_t total = getCachedBytes();
    if (total < m_cacheSize)
        return;
    // With a budget of 1000, a used entry of 600 and an unused one of 500, this pass drops the 500
    // and the next pass has nothing to do.
    for (auto it = m_cache.begin(); it != m_cache.end() && total > m_cacheSize;)
    {
        if (!it->second.m_used)
        {
            total -= sizeOf(it->second);
            delete it->second.m_bitmap;
            it = m_cache.erase(it);
        }
        else
            ++it;
    }
    // Still over budget: the used marks no longer protect an entry.
    for (auto it = m_cache.begin(); it != m_cache.end() && total > m_cacheSize;)
    {
        total -= sizeOf(it->second);
        delete it->second.m_bitmap;
        it = m_cache.erase(it);
    }
}
