#pragma once
#include <memory>

#include "foundation/package/ContentTypes.h"
#include "foundation/package/MsoxRelationshipList.h"
#include "foundation/package/ZVZipArchive.h"
#include "foundation/xml/BaseWriter.h"

namespace ORX {
namespace OfficeOpenXML {

// An open-XML package while it is read or saved: the zip working copy plus
// the package relationships ("_rels/.rels") and the content types
// ("[Content_Types].xml"), with reading and writing of ".rels" parts and of
// other parts into the working folder, and deletion of parts named by a
// relationship. The base of the package classes of the open-XML filters.
//
// Part files are written at full paths: the working-folder path followed by
// the part's path in the package. Every such path is checked first
// (CheckWorkingPath): one that would leave the working folder throws
// CsException 1 before anything is written or created.
class MsXmlArchive : public ZVZipArchive
{
public:
    MsXmlArchive();
    ~MsXmlArchive() override;

    // Opens the package, then reads the package relationships and the
    // content types into the two members (appending to what they hold).
    void InitReading(FILE* stream) override;

    // Appends the relationships of the ".rels" part at `partPath` to `list`;
    // a package without that part leaves the list as it was.
    virtual void ReadRelsFile(const zvstring& partPath, MsoxRelationshipList& list);
    // Writes `list` as a ".rels" part at `fullPath`. An empty list writes and
    // records nothing, so a ".rels" part already in the package stays.
    virtual void WriteRelsFile(const zvstring& fullPath, const MsoxRelationshipList& list);
    virtual bool DeleteOverrideByContentType(const zvstring& partName);
    virtual bool DeleteOverrideByPartName(const zvstring& contentType);
    virtual bool InsertOverride(const zvstring& partName, const zvstring& contentType);
    // Records the target of the first relationship of `type` in `list` for
    // deletion (as `basePath` followed directly by the target text, not
    // resolved) and removes the relationship. False when there is none.
    virtual bool DeleteFileByType(const zvstring& type, MsoxRelationshipList& list, const zvstring& basePath);

    // Appends the content types of "[Content_Types].xml" to the member.
    void ReadContentTypesFile();
    // Writes the content types as "[Content_Types].xml" directly in the
    // working folder, which must exist already: write a nested part such as
    // "_rels/.rels" first.
    void WriteContentTypesFile();

    // Writes `size` bytes as the part file at `fullPath` and records it; a
    // size of 0 does nothing; a negative size throws CsException 1004.
    void WriteFile(const zvstring& fullPath, const void* data, int size);

    // DeleteFileByType by relationship id.
    bool DeleteFileById(const zvstring& id, MsoxRelationshipList& list, const zvstring& basePath);

    // Checks `fullPath` (CheckWorkingPath), then creates the folder of the
    // file (with missing parents, the working folder included) unless it
    // exists already.
    void ensurePathExists(const zvstring& fullPath) const;

    // "rId" followed by the number in decimal.
    static zvstring convertIdToString(int id);

    // A relationship target resolved against the folder of the part it
    // belongs to (a leading "/" from the package root), as a part name
    // without leading "/". CsException 1 for a target that would leave the
    // package (an empty, "." or ".." segment, a backslash, a NUL).
    static zvstring ResolveTarget(const zvstring& sourcePart, const zvstring& target);
    // A relationship target as its parts write it ("../comments1.xml",
    // "./media/a.png", "/xl/styles.xml"), resolved as ResolveTarget does
    // after "." segments are dropped and each ".." takes back the segment
    // before it. A ".." above the package's root throws CsException 1, as
    // any segment ResolveTarget refuses does.
    static zvstring ResolveRelativeTarget(const zvstring& sourcePart, const zvstring& target);
    // The relationships part of a part: "a/b.xml" gives "a/_rels/b.xml.rels",
    // a part at the root "_rels/b.xml.rels".
    static zvstring RelationshipsPartOf(const zvstring& part);

    // Writes one XML part: `Writer` is the root writer of a binding, built on
    // `generator`, which this call takes over. The part is written at
    // `fullPath` and recorded for the next update.
    template <class Writer, class Generator>
    void WriteXmlFile(const zvstring& fullPath, Generator* generator)
    {
        std::unique_ptr<Generator> holder(generator);
        Writer writer(holder.get()); // the writer owns the generator from here on
        holder.release();
        ensurePathExists(fullPath); // checks the path before anything is made
        XmlBaseWriter(fullPath).Write(writer);
        UpdateTempFile(fullPath);
    }

    MsoxRelationshipList m_packageRelationships;
    ContentTypes m_contentTypes;
};

} // namespace OfficeOpenXML
} // namespace ORX
