#include "foundation/package/PackageCommands.h"

#include "foundation/engine/Utf8.h"
#include "foundation/package/MsXmlArchive.h"

namespace ORX {
namespace OfficeOpenXML {

namespace {

void appendField(std::string& out, const zvstring& text)
{
    out.push_back('\t');
    for (char c : ToUtf8(text))
    {
        switch (c)
        {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out.push_back(c);
        }
    }
}

} // namespace

std::string ListPackage(FILE* stream)
{
    MsXmlArchive package;
    package.InitReading(stream);
    std::string out;
    for (const auto& entry : package.m_contentTypes.defaults)
    {
        out += "default";
        appendField(out, entry.first);
        appendField(out, entry.second);
        out.push_back('\n');
    }
    for (const auto& entry : package.m_contentTypes.overrides)
    {
        out += "override";
        appendField(out, entry.first);
        appendField(out, entry.second);
        out.push_back('\n');
    }
    for (const MsoxRelationshipPtr& rel : package.m_packageRelationships)
    {
        out += "rel";
        appendField(out, *rel->getId());
        appendField(out, *rel->getType());
        appendField(out, *rel->getTarget());
        out += rel->getTargetMode() == MsoxRelationship::External ? "\tExternal\n" : "\tInternal\n";
    }
    return out;
}

void RepackPackage(FILE* source, FILE* destination, bool* readFailed)
{
    MsXmlArchive package;
    if (readFailed)
        *readFailed = false;
    package.CopyZipToTemp(source);
    if (readFailed)
        *readFailed = true;
    package.InitReading(source);
    if (readFailed)
        *readFailed = false;
    package.WriteRelsFile(package.WorkingFolderPath() + zvstring(L"_rels/.rels"), package.m_packageRelationships);
    package.WriteContentTypesFile();
    package.UpdateTempZip();
    package.MoveTempZipToDest(destination);
}

} // namespace OfficeOpenXML
} // namespace ORX
