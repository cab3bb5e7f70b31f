/*
 * Identifies the Excel version of an open file from its first bytes. A file with the compound file
 * signature is searched for a workbook stream, whose first record is then judged; in other files
 * the record is expected at the very start. Both paths end in fromBof.
 */
#include "formats/excel/XlFileVersion.h"

#include "formats/storage/SsrwOORootStorage.h"
#include "formats/storage/SsrwOOStgStream.h"
#include "foundation/base/CsException.h"

#include <memory>
#include <new>

namespace {

// The version that a first record (id, then up to its first two body bytes,
// the version word) names.
XlFileVersion fromBof(const unsigned char* p, size_t n)
{
    // Id and length take four bytes, which is enough for the older ids; only 0x0809 also needs the
    // version word.
    if (n < 4)
        return XlFileVersion::kUnknown;
    const unsigned id = p[0] | p[1] << 8;
    const unsigned length = p[2] | p[3] << 8;
    // An Excel 2 to 4 BOF holds 4 or 6 bytes; a wild length is not one.
    if (id != 0x0809 && (length < 4 || length > 16))
        return XlFileVersion::kUnknown;
    switch (id)
    {
    case 0x0009:
        return XlFileVersion::kBiff2;
    case 0x0209:
        return XlFileVersion::kBiff3;
    case 0x0409:
        return XlFileVersion::kBiff4;
    case 0x0809:
        break;
    default:
        return XlFileVersion::kUnknown;
    }
    // For example, 09 08 10 00 00 06 gives id 0x0809, length 16 and version 0x0600, hence BIFF8.
    if (length < 2 || n < 6)
        return XlFileVersion::kUnknown;
    const unsigned version = p[4] | p[5] << 8;
    if (version == 0x0600)
        return XlFileVersion::kBiff8;
    if (version == 0x0500)
        return XlFileVersion::kBiff5;
    return XlFileVersion::kUnknown;
}

XlFileVersion inCompoundFile(FILE* file)
{
    SsrwOORootStorage root;
    root.openInStream(file, STG_READ);
    // "Workbook" wins when both streams exist. The name falls back to "Book" untested, so the next
    // check covers both cases.
    const char* name = root.findChild("Workbook") == 1 ? "Workbook" : "Book";
    if (root.findChild(name) != 1)
        return XlFileVersion::kNoWorkbookStream;
    std::unique_ptr<SsrwOOStgStream> stream(root.openStream(name));
    unsigned char head[6] = {};
    uint32_t n = sizeof head;
    // A stream shorter than six bytes is read only as far as it goes, and fromBof decides whether
    // that is enough.
    if (stream->getBytesAvailableToRead() < n)
        n = stream->getBytesAvailableToRead();
    if (n)
        stream->read(head, &n);
    return fromBof(head, n);
}

} // namespace

XlFileVersion XlIdentifyFileVersion(FILE* file)
{
    if (!file)
        return XlFileVersion::kUnknown;
    XlFileVersion version = XlFileVersion::kUnknown;
    std::rewind(file);
    unsigned char head[8] = {};
    const size_t n = std::fread(head, 1, sizeof head, file);
    static const unsigned char kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    // A file shorter than eight bytes cannot match the signature and is treated as a bare stream.
    bool compound = n == sizeof head;
    for (size_t i = 0; compound && i < n; ++i)
        compound = head[i] == kSignature[i];
    std::rewind(file);
    if (!compound)
    {
        version = fromBof(head, n);
        // A bare stream is an Excel 2 to 4 file; later versions always sit
        // in a compound file.
        if (version == XlFileVersion::kBiff8 || version == XlFileVersion::kBiff5)
            version = XlFileVersion::kUnknown;
    }
    else
    {
        // A damaged compound file or failed allocation becomes kUnknown, so the rewind below still
        // runs and the caller gets the file back at its start.
        try
        {
            version = inCompoundFile(file);
        }
        catch (const CsException&)
        {
            version = XlFileVersion::kUnknown;
        }
        catch (const std::bad_alloc&)
        {
            version = XlFileVersion::kUnknown;
        }
    }
    std::rewind(file);
    return version;
}

// Returns null for kBiff8 as well as kUnknown, so callers must test the result before using it as
// text.
const char* XlFileVersionName(XlFileVersion version)
{
    switch (version)
    {
    case XlFileVersion::kBiff5:
        return "Excel 5.0/95 workbook (BIFF5)";
    case XlFileVersion::kBiff4:
        return "Excel 4.0 workbook (BIFF4)";
    case XlFileVersion::kBiff3:
        return "Excel 3.0 workbook (BIFF3)";
    case XlFileVersion::kBiff2:
        return "Excel 2.x workbook (BIFF2)";
    case XlFileVersion::kNoWorkbookStream:
        return "compound file without a workbook stream";
    default:
        return nullptr;
    }
}
