// zelvane summary FILE: the summary information of a .doc, .xls or .ppt as
// the binary readers see it, one `name: value` line per field that is set,
// in this order: the texts, the hyperlink base, the times (ISO 8601 UTC),
// scale and linksDirty when true, each hyperlink as
//   hyperlink: firstI4 secondI4 thirdI4 fourthI4 "target" "location"
// the thumbnail as `thumbnail: <format tag> <picture bytes>`, then each
// custom property as `custom: <name> = <value>`. Texts are UTF-8 (see
// PropertyText.h).
#include "formats/common/OcCustomProperties.h"
#include "formats/common/OcStorageReader.h"
#include "formats/common/OcSummary.h"
#include "foundation/base/ByteOrder.h"
#include "foundation/base/CsException.h"
#include "tools/zelvane/PropertyText.h"
#include "tools/zelvane/Verb.h"

#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Reads a file into memory, has ocReadSummaryOfFile fill a summary and a set of custom properties,
// and turns both into text lines. Small helpers convert one stored form each: split times, buffers
// in several encodings, and values tagged with a type. Fields of zero length or zero time count as
// unset and get no line. Building the text is kept apart from reading the file, so summaryListing
// can give the same text for structures a caller already holds.
uint64_t ticks(const tagChWinTime& t)
{
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    // High 1 and low 5 give 4294967301.
    return (static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}

std::string textOf(const OcText& t)
{
    if (!t.m_pBuffer)
        return "";
    // UTF-16 units: the hyperlink base, and the texts of a set of code page
    // 1200.
    if (t.m_encoding == CharacterEncoding_utf16 || t.m_encoding == CharacterEncoding_cp1200Unicode)
    {
        // m_length counts 16-bit units here, while m_capacity counts bytes.
        std::vector<unsigned short> units(t.m_length);
        // Both bytes of a unit must lie inside the buffer. With length 5 and capacity 8, units 0
        // to 3 are read (2 * 3 + 1 = 7) and unit 4 keeps the zero the vector gave it.
        for (uint32_t i = 0; i < t.m_length && 2 * i + 1 < t.m_capacity; ++i)
            units[i] = CsLeReadUnsignedShort(t.m_pBuffer + 2 * i);
        return zelvane::utf16Text(units.data(), static_cast<uint32_t>(units.size()));
    }
    // 8-bit text as read from the property set, up to its terminator.
    std::string bytes;
    // m_length is not used for 8-bit text; the capacity stops the loop when there is no
    // terminator.
    for (uint32_t i = 0; i < t.m_capacity && t.m_pBuffer[i]; ++i)
        bytes += static_cast<char>(t.m_pBuffer[i]);
    return zelvane::decodeText(bytes, t.m_encoding);
}

// The tag vt says which member of the variant holds the value, so each case reads only its own.
// Other types give "-", which keeps the property's name in the listing.
std::string valueOf(const SsrwOOPropVariant& value, int codePage)
{
    const _PropVariant& v = value.value();
    char number[64];
    switch (v.vt)
    {
    case VT_I2: return std::to_string(v.iVal);
    case VT_I4:
    case VT_INT: return std::to_string(v.lVal);
    case VT_BOOL: return v.boolVal ? "true" : "false";
    case VT_R8:
        // Seventeen significant digits are enough to get the same double back; 0.1 shows as
        // 0.10000000000000001.
        std::snprintf(number, sizeof number, "%.17g", v.dblVal);
        return number;
    // A null pointer becomes empty text, as a std::string must not be built from null.
    case VT_LPSTR: return zelvane::decodeText(v.pszVal ? v.pszVal : "", codePage);
    case VT_FILETIME:
        return zelvane::isoTime((static_cast<uint64_t>(v.filetime.dwHighDateTime) << 32) | v.filetime.dwLowDateTime);
    case VT_BLOB: return std::to_string(v.blob.cbSize) + " bytes";
    case VT_CF: return std::to_string(v.pclipdata->cbSize) + " bytes of clipboard data";
    default: return "-";
    }
}

std::string listing(const OcSummary& s, const OcCustomProperties& custom)
{
    std::string out;
    // The table holds references into s and lives only for this call. Its order is the order of
    // the output.
    const struct
    {
        const char* name;
        const OcText& text;
    } texts[] = {{"title", s.m_title},         {"subject", s.m_subject},   {"author", s.m_author},
                 {"keywords", s.m_keywords},   {"comments", s.m_comments}, {"template", s.m_template},
                 {"lastAuthor", s.m_lastAuthor}, {"revNum", s.m_revNum},   {"appName", s.m_appName},
                 {"category", s.m_category},   {"presFormat", s.m_presFormat}, {"manager", s.m_manager},
                 {"company", s.m_company},     {"hyperlinkBase", s.m_hyperlinkBase}};
    for (const auto& t : texts)
        if (t.text.m_length)
            out += std::string(t.name) + ": " + textOf(t.text) + "\n";
    const struct
    {
        const char* name;
        const tagChWinTime& time;
    } times[] = {{"editTime", s.m_editTime},
                 {"lastPrinted", s.m_lastPrinted},
                 {"created", s.m_created},
                 {"lastSaved", s.m_lastSaved}};
    // A time of zero ticks means the field was not set.
    for (const auto& t : times)
        if (ticks(t.time))
            out += std::string(t.name) + ": " + zelvane::isoTime(ticks(t.time)) + "\n";
    if (s.m_scale)
        out += "scale: true\n";
    if (s.m_linksDirty)
        out += "linksDirty: true\n";
    for (uint32_t i = 0; i < s.m_hyperlinks.m_count; ++i)
    {
        const OcHyperlink& l = *s.m_hyperlinks.m_vector[i];
        char ints[64];
        // Four 32-bit numbers take at most 11 characters each, so with three spaces and the
        // terminator 48 of the 64 bytes are used.
        std::snprintf(ints, sizeof ints, "%" PRId32 " %" PRId32 " %" PRId32 " %" PRId32, l.m_firstI4, l.m_secondI4,
                      l.m_thirdI4, l.m_fourthI4);
        out += std::string("hyperlink: ") + ints + " " + zelvane::quotedText(l.m_firstString) + " " + zelvane::quotedText(l.m_secondString) + "\n";
    }
    // The first four bytes are the tag, so a length of 1004 means 1000 picture bytes. The test
    // keeps the tag read inside the buffer and the subtraction from wrapping; a shorter block
    // shows "-" and its whole length.
    if (s.m_thumbnail.m_length >= 4)
        out += "thumbnail: " + std::to_string(CsLeReadLong(s.m_thumbnail.m_pBuffer)) + " " +
               std::to_string(s.m_thumbnail.m_length - 4) + "\n";
    else if (s.m_thumbnail.m_length)
        out += "thumbnail: - " + std::to_string(s.m_thumbnail.m_length) + "\n";
    // Going through 16 unsigned bits keeps a high code page positive: -535 becomes 65001. Zero
    // falls back to 1252. Names and string values are both decoded with the result.
    const int codePage = custom.m_codePage ? static_cast<uint16_t>(custom.m_codePage) : 1252;
    for (uint32_t i = 0; i < custom.m_properties.m_count; ++i)
    {
        const OcCustomProperty& p = *custom.m_properties.m_vector[i];
        out += "custom: " + zelvane::decodeText(reinterpret_cast<const char*>(p.getName()), codePage) + " = " +
               valueOf(p.m_value, codePage) + "\n";
    }
    return out;
}

int runSummary(const std::vector<std::string>& args)
{
    if (args.size() != 1)
        return zelvane::fail("usage: zelvane summary FILE");
    const std::string& path = args[0];
    FILE* f = zelvane::openInput(path);
    if (!f)
        return zelvane::kExitFailure;
    std::vector<unsigned char> bytes;
    unsigned char piece[65536];
    size_t n;
    // The size is tested after each read, so an oversized file stops the loop at most one piece
    // past the limit, and the check below can still see that it was too large.
    while ((n = std::fread(piece, 1, sizeof piece, f)) > 0 && bytes.size() <= UINT32_MAX)
        bytes.insert(bytes.end(), piece, piece + n);
    // End of file and a read error both end the loop, and only the stream can tell them apart, so
    // it is asked before it is closed.
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed)
        return zelvane::fail(path + ": cannot read");
    if (bytes.size() > UINT32_MAX)
        return zelvane::fail(path + ": too large for a compound file");
    OcSummary summary;
    OcCustomProperties custom;
    try
    {
        // The size check above makes this narrowing exact.
        ocReadSummaryOfFile(bytes.data(), static_cast<uint32_t>(bytes.size()), summary, custom);
    }
    catch (const CsException& e)
    {
        return zelvane::fail(path + ": not a readable compound file (error " + std::to_string(e.m_code) + ")");
    }
    // The text is complete before the first byte is written.
    const std::string out = listing(summary, custom);
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : zelvane::fail("cannot write the listing");
}

zelvane::VerbRegistrar registerSummary({"summary", "FILE", "show the summary information of a .doc, .xls or .ppt", runSummary});

} // namespace

// listing has internal linkage, so this is the way in for code elsewhere.
std::string zelvane::summaryListing(const OcSummary& summary, const OcCustomProperties& custom)
{
    return listing(summary, custom);
}
