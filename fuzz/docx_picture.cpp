// Fuzz target: the input as the picture member of a small .docx package,
// read through the package's picture accessor: its data (kind and pixel
// size from the bytes' header), the engine's picture made from it, and the
// Word picture record holding its bytes. Seeds: a PNG, a JPEG, an EMF.
#include "engines/wordprocessing/model/SC_Picture.h"
#include "engines/wordprocessing/model/WrdPictureHelper.h"
#include "formats/word/WrdPicture.h"
#include "foundation/base/CsException.h"
#include "openxml/docx/pictures/PictureAccessorW2007.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>
#include <zlib.h>

namespace {

// Wraps the input bytes in a small package built in memory, then has one accessor read them
// through one key in three ways. The two put helpers write the little-endian fields that Zip lays
// out, and the constant parts form the chain from the package root to the document and on to the
// picture. The key's id, the relationship and the member name must agree, or the lookup does not
// lead to the input bytes.
void Put16(std::string& out, uint32_t v)
{
    out.push_back(static_cast<char>(v));
    out.push_back(static_cast<char>(v >> 8));
}

// Low half first, so 0x12345678 goes out as 78 56 34 12.
void Put32(std::string& out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// A zip of stored members.
std::string Zip(const std::vector<std::pair<std::string, std::string>>& members)
{
    std::string out, central;
    for (const auto& m : members)
    {
        // Computed from the real bytes, so a reader that checks it still gets past the container
        // to the picture.
        const uint32_t crc =
            static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(m.second.data()), static_cast<uInt>(m.second.size())));
        // Taken before the member is appended, since the central entry must point at the start of
        // its local header.
        const uint32_t offset = static_cast<uint32_t>(out.size());
        // These 26 bytes, from the version needed to the extra-field length, are the same in the
        // local and central records, so they are built once and used in both.
        std::string header;
        Put16(header, 20), Put16(header, 0), Put16(header, 0), Put16(header, 0), Put16(header, 0);
        // Both sizes are equal because method 0 stores the data uncompressed.
        Put32(header, crc), Put32(header, static_cast<uint32_t>(m.second.size())),
            Put32(header, static_cast<uint32_t>(m.second.size()));
        Put16(header, static_cast<uint32_t>(m.first.size())), Put16(header, 0);
        out += "PK\x03\x04" + header + m.first + m.second;
        central += "PK\x01\x02";
        Put16(central, 20);
        central += header;
        Put16(central, 0), Put16(central, 0), Put16(central, 0), Put32(central, 0), Put32(central, offset);
        central += m.first;
    }
    // The directory starts where the last member ends; this has to be read before the directory is
    // appended.
    const uint32_t at = static_cast<uint32_t>(out.size());
    out += central + "PK\x05\x06";
    Put16(out, 0), Put16(out, 0), Put16(out, static_cast<uint32_t>(members.size())),
        Put16(out, static_cast<uint32_t>(members.size()));
    Put32(out, static_cast<uint32_t>(central.size())), Put32(out, at), Put16(out, 0);
    return out;
}

const char kTypes[] =
    "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"png\" ContentType=\"image/png\"/>"
    "<Override PartName=\"/word/document.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>";
const char kRels[] =
    "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
    "officeDocument\" Target=\"word/document.xml\"/></Relationships>";
// The id is the one the key asks for below, and the target is relative to the word folder.
const char kDocumentRels[] =
    "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId9\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" "
    "Target=\"media/image1.png\"/></Relationships>";
const char kDocument[] = "<?xml version=\"1.0\"?><w:document "
                         "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body/>"
                         "</w:document>";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 22))
        return 0;
    const std::string package = Zip({{"[Content_Types].xml", kTypes},
                                     {"_rels/.rels", kRels},
                                     {"word/document.xml", kDocument},
                                     {"word/_rels/document.xml.rels", kDocumentRels},
                                     {"word/media/image1.png", std::string(reinterpret_cast<const char*>(data), size)}});
    // The stream reads straight from the string's buffer, so the package must outlive it; read
    // mode makes the const_cast harmless.
    FILE* f = fmemopen(const_cast<char*>(package.data()), package.size(), "rb");
    if (!f)
        return 0;
    try
    {
        ORX::SCEngine::SC_PictureAccessorW2007 accessor(f);
        ORX::SCEngine::SC_PictureAccessorKeyW2007 key;
        key.pictureHelper().setID(ORX::zvstring(L"rId9"));
        // The geometry follows from the input's length: 12345 bytes give width 2345, height 345
        // and left crop 12345, while 15000 bytes give zero for both width and height.
        key.pictureHelper().setWidthInTwips(size % 5000);
        key.pictureHelper().setHeightInTwips(size % 3000);
        key.pictureHelper().setCropLeft(static_cast<int32_t>(size % 70000));
        ORX::Smart_ptr<ORX::SCEngine::SC_PictureData> picture = accessor.readPictureData(key);
        std::unique_ptr<ORX::SCEngine::SC_Picture> shown = accessor.readPicture(key);
        if (shown)
            (void)shown->getUncroppedWidthInTwips();
        std::unique_ptr<WrdPicture> word = accessor.createWrdPicture(key, true);
        (void)picture;
    }
    catch (const CsException&)
    {
    }
    // The accessor lived inside the try block, so it is already destroyed when its stream closes,
    // also after an exception.
    std::fclose(f);
    return 0;
}
