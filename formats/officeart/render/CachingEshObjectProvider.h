#pragma once
#include <cstdint>
#include <map>

#include "formats/officeart/render/EshObjectProvider.h"

// A provider that keeps the bitmaps it made, one per blip index and
// orientation, with a used mark for mark-and-sweep between drawing passes and
// a byte budget (4 bytes per pixel). A format library derives from it and
// makes the bitmaps from its blip store.
class CachingEshObjectProvider : public EshObjectProvider
{
public:
    class Key
    {
    public:
        Key() : m_index(0), m_orientation(0, false) {}
        Key(uint32_t index, MfGdiRasterBitmap::Orientation orientation) : m_index(index), m_orientation(orientation)
        {
        }
        // Index first, then orientation.
        bool operator>(const Key& other) const
        {
            if (m_index != other.m_index)
                return m_index > other.m_index;
            return m_orientation > other.m_orientation;
        }
        bool operator<(const Key& other) const { return other > *this; }

        uint32_t m_index;
        MfGdiRasterBitmap::Orientation m_orientation;
    };

    struct Blip
    {
        MfGdiRasterBitmap* m_bitmap = nullptr; // owned by the cache
        bool m_used = false;
        EshBlipTypeEnums m_type = EshBlipType_error;
    };

    CachingEshObjectProvider() : m_cacheSize(0) {}
    ~CachingEshObjectProvider() override;
    CachingEshObjectProvider(const CachingEshObjectProvider&) = delete;
    CachingEshObjectProvider& operator=(const CachingEshObjectProvider&) = delete;

    // A cached bitmap is marked used; a missing one is made and cached unless
    // the making gives null (then it is tried again next time).
    MfGdiRasterBitmap* retrieveBitmapFromBlip(MfGdiIDeviceDriver& driver, uint32_t index,
                                              MfGdiRasterBitmap::Orientation orientation,
                                              EshBlipTypeEnums& type) override;
    void resetUsedBlips() override;
    // Drops every entry not used since resetUsedBlips.
    void removeUnusedBlips() override;
    // While the cache holds more bytes than the budget: drops unused entries
    // in key order, then any entries in key order.
    void removeExtraBlips() override;
    void setCacheSize(int32_t size) override { m_cacheSize = size; }

    // The bitmap for the key, owned by the cache from then on; null when the
    // blip cannot be drawn.
    virtual MfGdiRasterBitmap* createBitmapFromBlip(MfGdiIDeviceDriver& driver, uint32_t index,
                                                    MfGdiRasterBitmap::Orientation orientation,
                                                    EshBlipTypeEnums& type) = 0;

    size_t getCachedCount() const { return m_cache.size(); }
    // Bytes the cache counts: width x height x 4 per bitmap, in 64 bits.
    int64_t getCachedBytes() const;

private:
    static int64_t sizeOf(const Blip& blip);

    std::map<Key, Blip> m_cache;
    int32_t m_cacheSize;
};
