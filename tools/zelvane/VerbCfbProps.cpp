// zelvane cfb-props FILE: the properties of the summary, document summary and
// user-defined property sets of a compound file, one per line:
//   set <TAB> id <TAB> dictionary name or - <TAB> variant type <TAB> value
// Text is shown in UTF-8 (decoded by the set's code page; bytes that cannot
// be decoded as \xHH, as are control characters and '\'), numbers in decimal,
// times in ISO 8601 UTC, blobs and clipboard data as byte count and SHA-256.
#include "formats/storage/PropertySetListing.h"
#include "tools/zelvane/PropertyText.h"
#include "tools/zelvane/Sha256.h"
#include "tools/zelvane/Verb.h"

#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string countAndHash(const uint8_t* a, size_t na, const uint8_t* b, size_t nb)
{
    zelvane::Sha256 sha;
    if (na)
        sha.update(a, na);
    if (nb)
        sha.update(b, nb);
    return std::to_string(na + nb) + " " + sha.hexDigest();
}

struct Entry
{
    SsrwOOPropertyStreamType set;
    uint32_t id;
    bool named;
    std::string name;
    uint16_t vt;
    bool isText;
    std::string value; // raw bytes for text, else the shown value
};

class Collector : public SsrwPropertyVisitor
{
public:
    void property(SsrwOOPropertyStreamType set, uint32_t id, const char* name, const _PropVariant& v) override
    {
        Entry e{set, id, name != nullptr, name ? name : "", v.vt, false, "-"};
        char number[64];
        switch (v.vt)
        {
        case VT_I2:
            e.value = std::to_string(v.iVal);
            if (id == 1)
                m_codePage[set] = static_cast<uint16_t>(v.iVal);
            break;
        case VT_I4:
        case VT_INT: e.value = std::to_string(v.lVal); break;
        case VT_BOOL: e.value = v.boolVal ? "true" : "false"; break;
        case VT_R8:
            std::snprintf(number, sizeof number, "%.17g", v.dblVal);
            e.value = number;
            break;
        case VT_LPSTR:
            e.isText = true;
            e.value = v.pszVal ? v.pszVal : "";
            break;
        case VT_FILETIME:
            e.value = zelvane::isoTime((static_cast<uint64_t>(v.filetime.dwHighDateTime) << 32) | v.filetime.dwLowDateTime);
            break;
        case VT_BLOB: e.value = countAndHash(v.blob.pBlobData, v.blob.cbSize, nullptr, 0); break;
        case VT_CF:
        {
            // The clipboard data as stored: the 4-byte format, then the data.
            uint8_t format[4];
            for (int i = 0; i < 4; ++i)
                format[i] = static_cast<uint8_t>(static_cast<uint32_t>(v.pclipdata->ulClipFmt) >> (8 * i));
            e.value = countAndHash(format, 4, v.pclipdata->pClipData, v.pclipdata->cbSize - 4);
            break;
        }
        default: break;
        }
        m_entries.push_back(e);
    }

    std::string listing() const
    {
        static const char* const kSetNames[] = {"", "summary", "document", "user"};
        std::string out;
        for (const Entry& e : m_entries)
        {
            const int codePage = m_codePage[e.set];
            out += kSetNames[e.set];
            out += "\t" + std::to_string(e.id) + "\t";
            out += e.named ? zelvane::decodeText(e.name, codePage) : "-";
            out += "\t" + std::to_string(e.vt) + "\t";
            out += e.isText ? zelvane::decodeText(e.value, codePage) : e.value;
            out += "\n";
        }
        return out;
    }

private:
    std::vector<Entry> m_entries;
    int m_codePage[4] = {0, 0, 0, 0};
};

int runCfbProps(const std::vector<std::string>& args)
{
    if (args.size() != 1)
        return zelvane::fail("usage: zelvane cfb-props FILE");
    const std::string& path = args[0];
    FILE* f = zelvane::openInput(path);
    if (!f)
        return zelvane::kExitFailure;
    Collector collector;
    const int rc = listPropertySetsInStream(f, &collector);
    std::fclose(f);
    if (rc != SSTG_OK)
        return zelvane::fail(path + ": " + ssrwErrorText(rc));
    const std::string out = collector.listing();
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : zelvane::fail("cannot write the listing");
}

zelvane::VerbRegistrar registerCfbProps({"cfb-props", "FILE", "list the document properties of a compound file", runCfbProps});

} // namespace
