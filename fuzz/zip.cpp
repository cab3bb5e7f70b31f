// Fuzz target: reading a zip archive, first as zelvane zip-list does (walk and
// read every member), then through the reader's index and member streams.
#include "foundation/base/CsException.h"
#include "foundation/zip/ZipListing.h"
#include "foundation/zip/ZipReader.h"

#include <cstdint>
#include <cstdio>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    FILE* f = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!f)
        return 0;
    std::vector<ORX::minizip::ZipListEntry> entries;
    try
    {
        entries = ORX::minizip::ListZipArchive(f);
    }
    catch (const CsException&)
    {
    }
    try
    {
        ORX::minizip::ZipReader reader(f);
        unsigned char buf[4096];
        for (const ORX::minizip::ZipListEntry& e : entries)
        {
            ORX::zvstring name(e.name.begin(), e.name.end());
            std::unique_ptr<ORX::minizip::ZipInputStream> in(reader.OpenMember(name, entries.size() % 2 == 1));
            while (in->ReadBytes(buf, sizeof buf) > 0)
            {
            }
        }
        reader.Close();
    }
    catch (const CsException&)
    {
    }
    std::fclose(f);
    return 0;
}
