#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "formats/officeart/render/CachingEshObjectProvider.h"

// The pictures of a document's blip store as device bitmaps: the store
// entries (0xF007) of the drawing group's store (0xF001), each holding its
// picture record or pointing into the presentation's "Pictures" stream.
// JPEG, PNG, EMF and WMF pictures are made by the driver; device-independent
// bitmaps are not loaded (the frame shows its grey box).
class EshDocumentPictures : public CachingEshObjectProvider
{
public:
    // group: the bytes holding the drawing group record at offset; pictures:
    // the "Pictures" stream (may be empty). Damaged entries are skipped.
    EshDocumentPictures(std::shared_ptr<const std::vector<unsigned char> > group, uint32_t offset,
                        std::shared_ptr<const std::vector<unsigned char> > pictures);

    MfGdiRasterBitmap* createBitmapFromBlip(MfGdiIDeviceDriver& driver, uint32_t index,
                                            MfGdiRasterBitmap::Orientation orientation,
                                            EshBlipTypeEnums& type) override;

    size_t getEntryCount() const { return m_entries.size(); }

private:
    struct Entry
    {
        const std::vector<unsigned char>* bytes; // where the picture record lies
        uint64_t offset;                          // of its header
    };
    std::shared_ptr<const std::vector<unsigned char> > m_group;
    std::shared_ptr<const std::vector<unsigned char> > m_pictures;
    std::vector<Entry> m_entries; // by blip index − 1; null bytes for an empty entry
};
