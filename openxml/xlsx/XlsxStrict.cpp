/*
 * Rewrites an Office Open XML package that uses the strict namespace names into a temporary copy
 * that uses the transitional ones. TransitionalPackage::Of looks at the package's relationships
 * first and returns null for a package that is not strict. For a strict one it passes the .xml and
 * .rels members through TransitionalNames, puts those that changed into the archive's working
 * folder, and builds a temporary zip that the returned object holds open. The steps share one FILE
 * and its position, so it is set back to the start before each of them.
 */
#include "openxml/xlsx/XlsxStrict.h"

#include "foundation/base/CsException.h"
#include "foundation/engine/Utf8.h"
#include "foundation/zip/ZipLimits.h"
#include "foundation/zip/ZipListing.h"
#include "foundation/zip/ZipReader.h"

#include <cstring>
#include <vector>

namespace ORX {
namespace XlsXFilter {

namespace {

const char kStrictRoot[] = "http://purl.oclc.org/ooxml/";

// The strict names after kStrictRoot and their transitional forms, longer
// names before the shorter ones they start with.
const struct
{
    // The order matters for the relationships entries, since NameAt accepts a "/" after a name:
    // were "officeDocument/relationships" tried first,
    // "officeDocument/relationships/extendedProperties" would match it and end in
    // "/extendedProperties" instead of "/extended-properties".
    const char* strict;
    const char* transitional;
} kNames[] = {
    {"officeDocument/relationships/extendedProperties",
     "http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties"},
    {"officeDocument/relationships/customProperties",
     "http://schemas.openxmlformats.org/officeDocument/2006/relationships/custom-properties"},
    {"officeDocument/relationships", "http://schemas.openxmlformats.org/officeDocument/2006/relationships"},
    {"officeDocument/extendedProperties", "http://schemas.openxmlformats.org/officeDocument/2006/extended-properties"},
    {"officeDocument/customProperties", "http://schemas.openxmlformats.org/officeDocument/2006/custom-properties"},
    {"officeDocument/docPropsVTypes", "http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes"},
    {"officeDocument/sharedTypes", "http://schemas.openxmlformats.org/officeDocument/2006/sharedTypes"},
    {"officeDocument/bibliography", "http://schemas.openxmlformats.org/officeDocument/2006/bibliography"},
    {"officeDocument/math", "http://schemas.openxmlformats.org/officeDocument/2006/math"},
    {"spreadsheetml/main", "http://schemas.openxmlformats.org/spreadsheetml/2006/main"},
    {"wordprocessingml/main", "http://schemas.openxmlformats.org/wordprocessingml/2006/main"},
    {"presentationml/main", "http://schemas.openxmlformats.org/presentationml/2006/main"},
    {"schemaLibrary/main", "http://schemas.openxmlformats.org/schemaLibrary/2006/main"},
    {"drawingml/spreadsheetDrawing", "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing"},
    {"drawingml/chartDrawing", "http://schemas.openxmlformats.org/drawingml/2006/chartDrawing"},
    {"drawingml/lockedCanvas", "http://schemas.openxmlformats.org/drawingml/2006/lockedCanvas"},
    {"drawingml/compatibility", "http://schemas.openxmlformats.org/drawingml/2006/compatibility"},
    {"drawingml/diagram", "http://schemas.openxmlformats.org/drawingml/2006/diagram"},
    {"drawingml/picture", "http://schemas.openxmlformats.org/drawingml/2006/picture"},
    {"drawingml/chart", "http://schemas.openxmlformats.org/drawingml/2006/chart"},
    {"drawingml/main", "http://schemas.openxmlformats.org/drawingml/2006/main"},
};

// The relationship type that marks a package as strict; Of compares it whole, so it is spelled out
// here and not put together from kStrictRoot.
const char kStrictOfficeDocument[] = "http://purl.oclc.org/ooxml/officeDocument/relationships/officeDocument";
const char kConformance[] = " conformance=\"strict\"";

// Whether the name at `at` (after kStrictRoot) is `name`, ending there or
// going on with a "/" (a relationship type under a namespace).
bool NameAt(const std::string& text, size_t at, const char* name)
{
    const size_t n = std::strlen(name);
    if (text.compare(at, n, name) != 0)
        return false;
    // Without this test a name would match the start of a longer one: "drawingml/chart" is also
    // the beginning of "drawingml/chartDrawing", where the next character is "D" and the answer is
    // false.
    return at + n == text.size() || text[at + n] == '"' || text[at + n] == '\'' || text[at + n] == '/';
}

} // namespace

// Copies the text in pieces: what lies between two matches is taken as it is, and each match is
// replaced by its transitional name. Text without strict names or conformance comes back equal to
// the input, which Of relies on to tell whether a part changed.
std::string TransitionalNames(const std::string& xml)
{
    const size_t rootLength = sizeof kStrictRoot - 1;
    std::string out;
    out.reserve(xml.size());
    size_t from = 0;
    for (size_t at = xml.find(kStrictRoot); at != std::string::npos; at = xml.find(kStrictRoot, at + 1))
    {
        // Only a name that begins a quoted value counts; the same address in running text or
        // further inside a value stays.
        if (at == 0 || (xml[at - 1] != '"' && xml[at - 1] != '\''))
            continue;
        for (const auto& name : kNames)
            if (NameAt(xml, at + rootLength, name.strict))
            {
                out.append(xml, from, at - from);
                out += name.transitional;
                // Only the root and the matched name are skipped, so what follows is copied with
                // the next piece: a type ending in "relationships/officeDocument" keeps its
                // "/officeDocument" after the new namespace. A name that is not in the table
                // leaves from alone and is copied unchanged.
                from = at + rootLength + std::strlen(name.strict);
                break;
            }
    }
    out.append(xml, from, std::string::npos);
    // The workbook's (or a document's) strict conformance, on the root's
    // start tag: the first tag that is no declaration, instruction or
    // comment.
    size_t root = out.find('<');
    while (root != std::string::npos && root + 1 < out.size() && (out[root + 1] == '?' || out[root + 1] == '!'))
        root = out.find('<', root + 1);
    // A missing tag or ">" is carried on as npos, so the checks below erase nothing.
    const size_t end = root == std::string::npos ? root : out.find('>', root);
    const size_t conformance = end == std::string::npos ? end : out.find(kConformance, root);
    // The position must lie before the end of the root's start tag, so the same words later in the
    // part are kept.
    if (conformance != std::string::npos && conformance < end)
        out.erase(conformance, sizeof kConformance - 1);
    return out;
}

// Null means that there is nothing to convert, or that source cannot be repositioned; failures
// after the strict test are thrown as CsException. The caller keeps ownership of source, which is
// never closed here.
std::unique_ptr<TransitionalPackage> TransitionalPackage::Of(FILE* source)
{
    if (std::fseek(source, 0, SEEK_SET) != 0)
        return nullptr;
    std::unique_ptr<TransitionalPackage> package;
    {
        // A separate archive serves the test alone, and the block destroys it before the package's
        // own archive starts reading the same FILE.
        ORX::OfficeOpenXML::MsXmlArchive probe;
        probe.InitReading(source);
        bool strict = false;
        for (const ORX::OfficeOpenXML::MsoxRelationshipPtr& r : probe.m_packageRelationships)
            strict = strict || (r->getType() && *r->getType() == ORX::FromUtf8(kStrictOfficeDocument));
        if (!strict)
        {
            // The caller gets the file back at its start, ready to be read as an ordinary package.
            std::fseek(source, 0, SEEK_SET);
            return nullptr;
        }
    }
    package.reset(new TransitionalPackage);
    ORX::OfficeOpenXML::MsXmlArchive& archive = package->m_archive;
    std::fseek(source, 0, SEEK_SET);
    // The listing supplies the names and sizes to loop over, while the contents are read through
    // the archive.
    const std::vector<ORX::minizip::ZipListEntry> members = ORX::minizip::ListZipArchive(source);
    std::fseek(source, 0, SEEK_SET);
    archive.InitReading(source);
    const uint64_t limit = ZipLimits::maxInMemoryMemberSize();
    bool changed = false;
    for (const ORX::minizip::ZipListEntry& member : members)
    {
        const std::string& name = member.name;
        const bool xml = (name.size() > 4 && name.compare(name.size() - 4, 4, ".xml") == 0) ||
                         (name.size() > 5 && name.compare(name.size() - 5, 5, ".rels") == 0);
        // A member whose listed size is over the limit is passed over without being read, so its
        // names are not mapped.
        if (!xml || member.uncompressedSize > limit)
            continue;
        const ORX::zvstring part = ORX::FromUtf8(name);
        std::unique_ptr<ORX::minizip::ZipInputStream> stream(archive.getReaderStream(part, false));
        if (!stream)
            continue;
        std::string text;
        unsigned char buffer[16384];
        for (int32_t n; (n = stream->ReadBytes(buffer, sizeof buffer)) > 0;)
        {
            // The listed size is only what the zip states, so the bytes actually read are counted
            // too; going over the limit here ends the whole conversion instead of skipping the
            // part.
            if (text.size() + static_cast<size_t>(n) > limit)
                throw CsException(27648);
            text.append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(n));
        }
        const std::string mapped = TransitionalNames(text);
        // Unchanged parts are not written out, and changed stays false if no part needed mapping.
        if (mapped == text || mapped.empty())
            continue;
        archive.WriteFile(archive.WorkingFolderPath() + part, mapped.data(), static_cast<int>(mapped.size()));
        changed = true;
    }
    std::fseek(source, 0, SEEK_SET);
    // The copy is taken from the source as it was read; the rewritten parts wait in the working
    // folder until UpdateTempZip, which therefore has to come after this.
    archive.CopyZipToTemp(source);
    std::fseek(source, 0, SEEK_SET);
    if (changed)
        archive.UpdateTempZip();
    package->m_file = std::fopen(ORX::ToUtf8(archive.TempZipPath()).c_str(), "rb");
    // The throw destroys package while m_file is null, the case the destructor tests for.
    if (!package->m_file)
        throw CsException(1006);
    return package;
}

// The body runs before the members are destroyed, so the temporary zip is closed while m_archive,
// which gave its path, still exists.
TransitionalPackage::~TransitionalPackage()
{
    if (m_file)
        std::fclose(m_file);
}

} // namespace XlsXFilter
} // namespace ORX
