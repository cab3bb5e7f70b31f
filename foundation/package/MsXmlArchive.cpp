#include "foundation/package/MsXmlArchive.h"

#include "foundation/base/CsException.h"
#include "foundation/engine/FileHelpers.h"
#include "foundation/package/PackageParts.h"
#include "foundation/package/Relationships_Generator.h"
#include "foundation/package/Relationships_Writer.h"
#include "foundation/package/Types_Generator.h"
#include "foundation/package/Types_Writer.h"
#include "foundation/xml/XmlBaseParser.h"
#include "foundation/zip/ZipReader.h"

#include <memory>
#include <string>
#include <vector>

namespace ORX {
namespace OfficeOpenXML {

namespace {

// Wraps a member stream for the parser; the stream is freed on every way out.
XmlByteSource* memberSource(minizip::ZipInputStream* stream)
{
    std::unique_ptr<minizip::ZipInputStream> holder(stream);
    XmlByteSource* source = new XmlZipMemberSource(holder.get());
    holder.release();
    return source;
}

} // namespace

MsXmlArchive::MsXmlArchive()
{
}

MsXmlArchive::~MsXmlArchive()
{
}

void MsXmlArchive::InitReading(FILE* stream)
{
    ZVZipArchive::InitReading(stream);
    ReadRelsFile(zvstring(L"_rels/.rels"), m_packageRelationships);
    ReadContentTypesFile();
}

void MsXmlArchive::ReadRelsFile(const zvstring& partPath, MsoxRelationshipList& list)
{
    minizip::ZipInputStream* stream = getReaderStream(partPath, false);
    if (!stream)
        return;
    ReadRelationshipsPart(memberSource(stream), list);
}

void MsXmlArchive::ReadContentTypesFile()
{
    // A package without the part reads nothing and keeps the tables as they are.
    minizip::ZipInputStream* stream = getReaderStream(zvstring(L"[Content_Types].xml"), false);
    if (!stream)
        return;
    ReadContentTypesPart(memberSource(stream), m_contentTypes);
}

void MsXmlArchive::WriteRelsFile(const zvstring& fullPath, const MsoxRelationshipList& list)
{
    if (list.empty())
        return;
    WriteXmlFile<OOXml::Rels::Relationships_Writer, OOXml::Rels::Relationships_Generator>(
        fullPath, new OOXml::Rels::Relationships_Generator(&list));
}

void MsXmlArchive::WriteContentTypesFile()
{
    WriteXmlFile<OOXml::ContentType::Types_Writer, OOXml::Types_Generator>(
        m_workingFolder + zvstring(L"[Content_Types].xml"), new OOXml::Types_Generator(&m_contentTypes));
}

void MsXmlArchive::WriteFile(const zvstring& fullPath, const void* data, int size)
{
    if (size == 0)
        return;
    if (size < 0)
        throw CsException(1004);
    ensurePathExists(fullPath);
    BinaryBaseWriter(fullPath).Write(data, size);
    UpdateTempFile(fullPath);
}

bool MsXmlArchive::DeleteFileById(const zvstring& id, MsoxRelationshipList& list, const zvstring& basePath)
{
    const zvstring* target = list.getTargetFromId(id);
    if (!target)
        return false;
    // Only ever compared with member names: the text is recorded as it is.
    DeleteFromTempFile(basePath + *target);
    list.deleteById(id);
    return true;
}

bool MsXmlArchive::DeleteFileByType(const zvstring& type, MsoxRelationshipList& list, const zvstring& basePath)
{
    const zvstring* target = list.getTargetFromType(type);
    if (!target)
        return false;
    DeleteFromTempFile(basePath + *target);
    list.deleteByType(type);
    return true;
}

bool MsXmlArchive::InsertOverride(const zvstring& partName, const zvstring& contentType)
{
    return m_contentTypes.InsertOverride(partName, contentType);
}

bool MsXmlArchive::DeleteOverrideByPartName(const zvstring& contentType)
{
    return m_contentTypes.DeleteOverrideByPartName(contentType);
}

bool MsXmlArchive::DeleteOverrideByContentType(const zvstring& partName)
{
    return m_contentTypes.DeleteOverrideByContentType(partName);
}

void MsXmlArchive::ensurePathExists(const zvstring& fullPath) const
{
    CheckWorkingPath(fullPath);
    // The working folder itself too: a part directly inside it (the content
    // types) may be the first one a save writes.
    const zvstring folder = fullPath.substr(0, fullPath.rfind('/') + 1);
    if (!FolderExists(folder))
        CreateFolder(folder, true);
}

zvstring MsXmlArchive::convertIdToString(int id)
{
    const std::string digits = "rId" + std::to_string(id);
    return zvstring(digits.begin(), digits.end());
}

namespace {

// The target after the folder of its source part, or after the package
// root for a target with a leading "/" (that "/" dropped).
zvstring joinedTarget(const zvstring& sourcePart, const zvstring& target)
{
    if (!target.empty() && target[0] == '/')
        return target.substr(1);
    const size_t slash = sourcePart.rfind('/');
    zvstring path = slash != zvstring::npos ? sourcePart.substr(0, slash + 1) : zvstring();
    return path + target;
}

} // namespace

zvstring MsXmlArchive::ResolveTarget(const zvstring& sourcePart, const zvstring& target)
{
    const zvstring path = joinedTarget(sourcePart, target);
    // Every segment must name something inside the package.
    size_t start = 0;
    for (;;)
    {
        const size_t end = path.find('/', start);
        const zvstring segment = path.substr(start, end == zvstring::npos ? zvstring::npos : end - start);
        if (segment.empty() || segment == zvstring(L".") || segment == zvstring(L".."))
            throw CsException(1);
        for (unsigned short c : segment)
            if (c == '\\' || c == 0)
                throw CsException(1);
        if (end == zvstring::npos)
            break;
        start = end + 1;
    }
    return path;
}

zvstring MsXmlArchive::ResolveRelativeTarget(const zvstring& sourcePart, const zvstring& target)
{
    const zvstring path = joinedTarget(sourcePart, target);
    std::vector<zvstring> segments;
    size_t start = 0;
    for (;;)
    {
        const size_t end = path.find('/', start);
        const zvstring segment = path.substr(start, end == zvstring::npos ? zvstring::npos : end - start);
        // "a//b", a trailing "/" and a target of "//" name no part.
        if (segment.empty())
            throw CsException(1);
        if (segment == zvstring(L".."))
        {
            if (segments.empty())
                throw CsException(1);
            segments.pop_back();
        }
        else if (segment != zvstring(L"."))
            segments.push_back(segment);
        if (end == zvstring::npos)
            break;
        start = end + 1;
    }
    zvstring joined;
    for (size_t i = 0; i < segments.size(); ++i)
    {
        if (i)
            joined.push_back('/');
        joined += segments[i];
    }
    // What is left is checked as any part name: a backslash or a NUL is
    // refused there.
    return ResolveTarget(zvstring(), joined);
}

zvstring MsXmlArchive::RelationshipsPartOf(const zvstring& part)
{
    const size_t slash = part.rfind('/');
    if (slash == zvstring::npos)
        return zvstring(L"_rels/") + part + zvstring(L".rels");
    return part.substr(0, slash) + zvstring(L"/_rels/") + part.substr(slash + 1) + zvstring(L".rels");
}

} // namespace OfficeOpenXML
} // namespace ORX
