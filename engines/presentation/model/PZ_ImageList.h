#pragma once
#include <cstdint>
#include <map>

#include "foundation/base/ChAutoPointable.h"
#include "foundation/engine/ObjectOrNothing.h"
#include "foundation/engine/Smart_ptr.h"
#include "foundation/geometry/CsPoint.h"

class EshBSE;
class EshBlip;
enum EshBlipTypeEnums : uint32_t;

namespace ORX {
namespace PZEngine {

// Picture bytes in memory. Shared through Smart_ptr with the count as its
// first member (no virtual table); owns the bytes.
class PZ_Image : public RefCount
{
public:
    // What EMF, WMF and PICT pictures carry besides their bytes.
    class MetafileAttributes
    {
    public:
        MetafileAttributes(uint32_t uncompressedBytes, const CsPoint<uint32_t>& dimensions)
            : m_uncompressedBytes(uncompressedBytes), m_dimensions(dimensions)
        {
        }
        uint32_t getUncompressedBytes() const { return m_uncompressedBytes; }
        const CsPoint<uint32_t>& getDimensions() const { return m_dimensions; }

    private:
        uint32_t m_uncompressedBytes;
        CsPoint<uint32_t> m_dimensions;
    };

    // Takes the data (a new[] array).
    PZ_Image(unsigned char* data, uint32_t size, EshBlipTypeEnums type,
             const ObjectOrNothing<MetafileAttributes>& attributes = ObjectOrNothing<MetafileAttributes>());
    ~PZ_Image();
    PZ_Image(const PZ_Image&) = delete;
    PZ_Image& operator=(const PZ_Image&) = delete;

    const unsigned char* getBuffer() const { return m_data; }
    uint32_t getSize() const { return m_size; }
    EshBlipTypeEnums getType() const { return m_type; }
    const ObjectOrNothing<MetafileAttributes>& getMetafileAttributes() const { return m_attributes; }

private:
    unsigned char* m_data;
    uint32_t m_size;
    EshBlipTypeEnums m_type;
    ObjectOrNothing<MetafileAttributes> m_attributes;
};

// A picture of the store: bytes in memory, or a reference into the source
// file that fetches them on demand.
class PZ_ImageBase : public ChAutoPointable, public RefCount
{
public:
    PZ_ImageBase();
    // Deletes the blip-store entry.
    ~PZ_ImageBase() override;
    PZ_ImageBase(const PZ_ImageBase&) = delete;
    PZ_ImageBase& operator=(const PZ_ImageBase&) = delete;

    // The bytes, fetched if needed; may be empty.
    virtual Smart_ptr<PZ_Image> getImage() = 0;
    // Whether the picture is still only a reference into the source file.
    virtual bool isFromFile() const = 0;
    // The blip-store entry that describes the picture for writing.
    virtual EshBSE* getBSE() = 0;
    // The picture's blip record, owned by the caller, or null.
    virtual EshBlip* retrieveAtom() = 0;

    EshBlipTypeEnums getBlipType() const { return m_blipType; }
    void setBlipType(EshBlipTypeEnums type) { m_blipType = type; }
    uint32_t getSize() const { return m_size; }
    void setSize(uint32_t size) { m_size = size; }
    // Takes the entry, deleting a former one.
    void setBSE(EshBSE* entry);

protected:
    EshBlipTypeEnums m_blipType;
    uint32_t m_size;
    EshBSE* m_bse;
};

// The pictures of a presentation by id. Ids only grow: a picture id handed
// out is never given to another picture while the presentation is open.
class PZ_ImageList : public ChAutoPointable
{
public:
    PZ_ImageList() : m_nextId(1) {}

    // The next id, which then moves on by one. CsException 1004 when no id
    // is left.
    uint32_t GetNextID();
    uint32_t GetLastID() const { return m_nextId - 1; }
    Smart_ptr<PZ_ImageBase> GetImage(uint32_t id) const;
    // Replaces the picture under the id (an empty one only removes); the
    // next id moves past the id.
    void SetImage(const Smart_ptr<PZ_ImageBase>& image, uint32_t id);
    // As SetImage, except that a picture made in memory stays.
    void SetImageFromFile(const Smart_ptr<PZ_ImageBase>& image, uint32_t id);
    void DeleteImage(uint32_t id);
    // Drops every picture that is only a reference into the source file.
    void DeleteImagesFromFile();

    const std::map<uint32_t, Smart_ptr<PZ_ImageBase>>& getImages() const { return m_images; }

private:
    uint32_t m_nextId;
    std::map<uint32_t, Smart_ptr<PZ_ImageBase>> m_images;
};

} // namespace PZEngine
} // namespace ORX
