#pragma once
// Pictures of a document opened from a WordprocessingML package: the key a
// picture run holds (the picture part's relationship id with the size, crop
// and borders the document gives it), the picture bytes read from the
// package on demand, and the accessor that reads them. Nothing is read at
// load time and nothing is cached: each request reads one member.
#include "engines/wordprocessing/model/SC_PictureAccessor.h"
#include "engines/wordprocessing/model/SC_PictureAccessorKey.h"
#include "engines/wordprocessing/model/SC_PictureData.h"
#include "foundation/package/MsXmlArchive.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace ORX {
namespace SCEngine {

class WrdPictureHelper;

// The key of a picture of the package: its relationship id and what the
// document says of it, held in a picture helper, and the member the id
// named when the document was loaded.
class SC_PictureAccessorKeyW2007 : public SC_PictureAccessorKey
{
public:
    SC_PictureAccessorKeyW2007();
    ~SC_PictureAccessorKeyW2007() override;
    SC_PictureAccessorKeyW2007(const SC_PictureAccessorKeyW2007&) = delete;
    SC_PictureAccessorKeyW2007& operator=(const SC_PictureAccessorKeyW2007&) = delete;

    bool isValid() const override { return true; }
    bool visit(const SC_PictureAccessorKeyVisitor& visitor) const override { return visitor.visitW2007(*this); }

    const ORX::zvstring& getId() const;
    WrdPictureHelper& pictureHelper() { return *m_helper; }
    const WrdPictureHelper& pictureHelper() const { return *m_helper; }
    const ORX::zvstring& getImageFileName() const { return m_imageFileName; }
    void setImageFileName(const ORX::zvstring& name) { m_imageFileName = name; }
    // The member a picture of a header or footer part is read from (its id
    // names a relationship of that part, not of the main one); empty for the
    // main part's pictures, which are read by their ids. Names the image
    // file too.
    const ORX::zvstring& getPartMember() const { return m_partMember; }
    void setPartMember(const ORX::zvstring& member)
    {
        m_partMember = member;
        m_imageFileName = member;
    }

    // The size and crop as read (width, height, left, top, right, bottom):
    // a picture kept as read is written back as read only while they stand.
    void rememberAsRead();
    bool unchangedSinceRead() const;

private:
    std::unique_ptr<WrdPictureHelper> m_helper;
    ORX::zvstring m_imageFileName;
    ORX::zvstring m_partMember;
    int32_t m_read[6] = {0, 0, 0, 0, 0, 0};
};

// The bytes of one picture member as they are stored, with the kind read
// from their signature and the pixel size read from their header.
class SC_PictureDataW2007 : public SC_PictureData
{
public:
    SC_PictureDataW2007(std::vector<unsigned char>&& bytes, int32_t blipType);
    void reset() override;
    int32_t getBlipType() const override { return m_blipType; }
    uint32_t getNumBytes() override { return static_cast<uint32_t>(m_bytes.size()); }
    uint32_t getWidth() override { return m_width; }
    uint32_t getHeight() override { return m_height; }
    const unsigned char* getData() override { return m_bytes.empty() ? nullptr : m_bytes.data(); }
    // Stored as they are in the package: never compressed.
    uint32_t getUncompSize() override { return 0; }

    // Width and height in pixels from the bytes' header (PNG, JPEG, GIF,
    // BMP), or a metafile's frame at 96 pixels an inch; 0 and 0 when the
    // header says nothing readable.
    void load();

private:
    std::vector<unsigned char> m_bytes;
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    int32_t m_blipType;
};

// Picture kinds beyond the OfficeArt blip kinds 2 to 7 that a package may
// hold; the engine draws neither.
const int32_t kBlipGif = 1;
const int32_t kBlipTiff = 17;

// The kind of picture bytes by their signature: 2 EMF, 3 WMF, 5 JPEG, 6 PNG,
// 7 BMP, kBlipGif, kBlipTiff; 0 when none matches.
int32_t PictureKindOfBytes(const unsigned char* bytes, size_t n);
// The kind a member name's extension (after the last "." of its last
// segment, any letter case) names; JPEG when it names none.
int32_t PictureKindOfName(const ORX::zvstring& name);

} // namespace SCEngine

namespace OfficeOpenXML {

// The package of an open document, kept open for its pictures: the main
// document's relationships and the members they name.
class ZavoArchiveNoDOM : public MsXmlArchive
{
public:
    // Reads the package on file (kept open by the caller while this lives):
    // its relationships, content types and the main document's
    // relationships. Throws CsException for a package that cannot be read.
    explicit ZavoArchiveNoDOM(FILE* file);

    // The member a relationship id of the main document names, or empty
    // (no such id, an external target, a target leaving the package).
    ORX::zvstring getDocTargetFromId(const ORX::zvstring& id) const;
    // The bytes of the member the id names; empty for no member, a member
    // whose bytes do not read completely, or one above the in-memory limit.
    ORX::Smart_ptr<SCEngine::SC_PictureData> ReadPicture(const ORX::zvstring& id);
    // The same for a member name.
    ORX::Smart_ptr<SCEngine::SC_PictureData> ReadMember(const ORX::zvstring& member);

private:
    MsoxRelationshipList m_documentRelationships;
    ORX::zvstring m_mainPart;
};

} // namespace OfficeOpenXML

namespace SCEngine {

// Reads the pictures of keys of the package format from the package.
class SC_PictureAccessorW2007 : public SC_PictureAccessor, public SC_PictureAccessorKeyVisitor
{
public:
    // Works on a handle of its own on file's bytes (the file opened again,
    // or a temporary copy of a stream held in memory), so the caller may
    // close its own. Throws CsException when the package cannot be read.
    explicit SC_PictureAccessorW2007(FILE* file);
    ~SC_PictureAccessorW2007() override;
    SC_PictureAccessorW2007(const SC_PictureAccessorW2007&) = delete;
    SC_PictureAccessorW2007& operator=(const SC_PictureAccessorW2007&) = delete;

    std::unique_ptr<SC_Picture> readPicture(const SC_PictureAccessorKey& key) override;
    ORX::Smart_ptr<SC_PictureData> readPictureData(const SC_PictureAccessorKey& key) override;
    EshPictureColours readPictureColours(const SC_PictureAccessorKey& key) override;
    bool readPictureNames(const SC_PictureAccessorKey& key, ORX::zvstring& name, ORX::zvstring& description) override;
    std::unique_ptr<WrdPicture> createWrdPicture(const SC_PictureAccessorKey& key, bool flag) override;
    bool isAcceptable(const SC_PictureAccessorKey& key) const override { return key.visit(*this); }
    bool visitW2007(const SC_PictureAccessorKeyW2007&) const override { return true; }

    using SC_PictureAccessor::createWrdPicture;

    OfficeOpenXML::ZavoArchiveNoDOM& archive() { return *m_archive; }

    // The picture of a key and of its data (null: none could be read): the
    // key's size over the natural size of the data's pixels at 15 twips a
    // pixel as scale, the key's crop and borders. Data of no known pixel
    // size is shown at the key's size (scale 1000).
    static std::unique_ptr<SC_Picture> PictureOf(const SC_PictureAccessorKeyW2007& key, SC_PictureData* data);

private:
    FILE* m_file;
    std::unique_ptr<OfficeOpenXML::ZavoArchiveNoDOM> m_archive;
    // The pictures given a shape id so far.
    uint32_t m_pictureShapes = 0;
};

} // namespace SCEngine
} // namespace ORX
