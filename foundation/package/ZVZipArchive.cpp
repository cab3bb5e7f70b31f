#include "foundation/package/ZVZipArchive.h"

#include "foundation/base/CsException.h"
#include "foundation/engine/FileHelpers.h"
#include "foundation/engine/Utf8.h"
#include "foundation/zip/ZipReader.h"
#include "foundation/zip/ZipRewrite.h"

#include <cerrno>
#include <new>
#include <set>
#include <sys/stat.h>

namespace ORX {
namespace OfficeOpenXML {

namespace {

const int32_t kMissingMember = 27649;

zvstring withoutOneLeadingSlash(const zvstring& name)
{
    if (!name.empty() && name[0] == '/')
        return name.substr(1);
    return name;
}

// The recorded part files, each once, in the place of its first record: a
// part written again is still one member, holding what the last write left,
// where a second listing would add a second member of the same name.
std::vector<zvstring> onceEach(const std::vector<zvstring>& recorded)
{
    std::vector<zvstring> once;
    once.reserve(recorded.size());
    std::set<zvstring> seen;
    for (const zvstring& path : recorded)
        if (seen.insert(path).second)
            once.push_back(path);
    return once;
}

} // namespace

ZVZipArchive::ZVZipArchive()
{
    // Unique names in the private temporary folder; nothing is created for
    // them yet. When the private folder cannot be made the names stay empty:
    // reading still works, and every attempt to write fails with its code.
    try
    {
        m_workingFolder = UniqueTemporaryName(zvstring(L"Base.Path/"));
        m_tempZip = UniqueTemporaryName(zvstring(L"temp.zv.zip"));
    }
    catch (const CsException&)
    {
        m_workingFolder.clear();
        m_tempZip.clear();
    }
}

ZVZipArchive::~ZVZipArchive()
{
    delete m_reader;
    m_reader = nullptr;
    // The names are unique to this object inside a folder that only this
    // process can enter, so whatever is found under them was made by it.
    try
    {
        if (!m_workingFolder.empty() && FolderExists(m_workingFolder))
            DeleteFolder(m_workingFolder);
    }
    catch (...)
    {
    }
    removeTempZip();
}

void ZVZipArchive::InitReading(FILE* stream)
{
    delete m_reader;
    m_reader = nullptr;
    if (!stream)
        throw CsException(-20);
    try
    {
        m_reader = new minizip::ZipReader(stream);
    }
    catch (...)
    {
        throw CsException(-20);
    }
}

minizip::ZipInputStream* ZVZipArchive::getReaderStream(const zvstring& partName, bool ownHandle)
{
    if (!m_reader)
        throw CsException(1003);
    try
    {
        return m_reader->OpenMember(withoutOneLeadingSlash(partName), ownHandle);
    }
    catch (const CsException& e)
    {
        if (e.m_code == kMissingMember)
            return nullptr;
        throw;
    }
}

uint32_t ZVZipArchive::getSize(const zvstring& partName)
{
    if (!m_reader)
        throw CsException(1003);
    try
    {
        return m_reader->GetMemberInfo(withoutOneLeadingSlash(partName)).uncompressedSize;
    }
    catch (const CsException& e)
    {
        if (e.m_code == kMissingMember)
            return 0;
        throw;
    }
}

void ZVZipArchive::Finish()
{
    if (m_reader)
        m_reader->Close();
}

void ZVZipArchive::CheckWorkingPath(const zvstring& fullPath) const
{
    const size_t base = m_workingFolder.size();
    if (base == 0 || m_workingFolder.back() != '/' || fullPath.size() <= base ||
        fullPath.compare(0, base, m_workingFolder) != 0)
        throw CsException(1);
    size_t segmentStart = base;
    for (size_t i = base; i <= fullPath.size(); ++i)
    {
        if (i < fullPath.size())
        {
            unsigned short u = fullPath[i];
            if (u == 0 || u == '\\')
                throw CsException(1);
            if (u != '/')
                continue;
        }
        const size_t len = i - segmentStart;
        if (len == 0 || (len == 1 && fullPath[segmentStart] == '.') ||
            (len == 2 && fullPath[segmentStart] == '.' && fullPath[segmentStart + 1] == '.'))
            throw CsException(1);
        segmentStart = i + 1;
    }
}

void ZVZipArchive::UpdateTempFile(const zvstring& fullPath)
{
    CheckWorkingPath(fullPath);
    m_updated.push_back(fullPath);
    // A file written again no longer has the bytes prepared for it.
    if (m_prepared)
        m_prepared->erase(fullPath);
}

void ZVZipArchive::UpdateTempFile(const zvstring& fullPath, minizip::PreparedMember&& prepared)
{
    CheckWorkingPath(fullPath);
    if (!m_prepared)
        m_prepared.reset(new minizip::PreparedMembers);
    (*m_prepared)[fullPath] = std::move(prepared);
    m_updated.push_back(fullPath);
}

void ZVZipArchive::ForgetPendingMembers() noexcept
{
    if (!m_prepared)
        return;
    for (auto it = m_prepared->begin(); it != m_prepared->end();)
    {
        if (it->second.pending)
        {
            for (auto listed = m_updated.begin(); listed != m_updated.end();)
                listed = *listed == it->first ? m_updated.erase(listed) : listed + 1;
            it = m_prepared->erase(it);
        }
        else
            ++it;
    }
}

void ZVZipArchive::DeleteFromTempFile(const zvstring& fullPath)
{
    m_deleted.push_back(fullPath);
}

void ZVZipArchive::UpdateTempZip()
{
    // One rewrite leaves the deleted parts out and replaces or adds the
    // written ones (a deleted part written again is appended). The temporary
    // archive is a working copy: the destination it is copied into is what
    // reaches the disk.
    minizip::UpdateZipFiles(m_tempZip, m_workingFolder, onceEach(m_updated), false, m_prepared.get(), false,
                            &m_deleted);
    EndUpdate();
}

void ZVZipArchive::UpdateIntoDest(FILE* source, FILE* destination)
{
    struct stat st;
    const bool direct = source && destination && fileno(source) >= 0 && ::fstat(fileno(source), &st) == 0 &&
                        S_ISREG(st.st_mode) && std::ftell(destination) == 0;
    if (!direct)
    {
        CopyZipToTemp(source);
        UpdateTempZip();
        MoveTempZipToDest(destination);
        return;
    }
    minizip::RewriteZipInto(source, destination, m_workingFolder, onceEach(m_updated), m_prepared.get(), &m_deleted);
    EndUpdate();
}

void ZVZipArchive::EndUpdate()
{
    m_deleted.clear();
    m_updated.clear();
    const bool prepared = m_prepared && !m_prepared->empty();
    m_prepared.reset();
    if (m_workingFolder.empty())
        throw CsException(1);
    // Parts prepared without files may leave no working folder behind.
    if (prepared && !FolderExists(m_workingFolder))
        return;
    DeleteFolder(m_workingFolder);
}

FILE* ZVZipArchive::createTempZip()
{
    if (m_tempZip.empty())
        throw CsException(-23);
    removeTempZip();
    try
    {
        return CreateNewFile(ToUtf8(m_tempZip));
    }
    catch (const CsException&)
    {
        throw CsException(-23);
    }
}

void ZVZipArchive::removeTempZip() noexcept
{
    try
    {
        if (!m_tempZip.empty() && FileExists(m_tempZip))
            DeleteFile(m_tempZip);
    }
    catch (...)
    {
    }
}

void ZVZipArchive::CopyZipToTemp(FILE* source)
{
    FILE* temp = createTempZip();
    int32_t code = 0;
    try
    {
        if (!source)
            throw CsException(1);
        CopyFile(source, temp);
    }
    catch (const CsException& e)
    {
        code = e.m_code;
    }
    if (std::fclose(temp) != 0 && code == 0)
        code = 1;
    if (code != 0)
    {
        removeTempZip(); // no partial copy of the document stays behind
        throw CsException(code);
    }
}

std::string ZVZipArchive::CopyBufferToTemp(const void* bytes, uint64_t size)
{
    FILE* temp = createTempZip();
    bool ok = true;
    if (size > 0)
    {
        // Every byte is written, also past 4 GiB, and the count is checked.
        if (!bytes || size > SIZE_MAX)
            ok = false;
        else
            ok = std::fwrite(bytes, 1, static_cast<size_t>(size), temp) == static_cast<size_t>(size);
    }
    ok = std::fflush(temp) == 0 && !std::ferror(temp) && ok;
    ok = std::fclose(temp) == 0 && ok;
    if (!ok)
    {
        removeTempZip();
        throw CsException(1);
    }
    return ToUtf8(m_tempZip);
}

void ZVZipArchive::MoveTempZipToDest(FILE* destination)
{
    FILE* temp = nullptr;
    try
    {
        if (!m_tempZip.empty())
            temp = std::fopen(ToUtf8(m_tempZip).c_str(), "rbe");
    }
    catch (const CsException&)
    {
        temp = nullptr;
    }
    if (!temp)
        throw CsException(-1);
    try
    {
        if (!destination)
            throw CsException(1);
        CopyFile(temp, destination);
    }
    catch (const CsException& e)
    {
        std::fclose(temp);
        throw CsException(e.m_code);
    }
    std::fclose(temp); // only read: nothing to lose on close
    DeleteFile(m_tempZip);
}

void ZVZipArchive::CopyFile(FILE* source, FILE* destination)
{
    if (!source || !destination || std::fseek(source, 0, SEEK_SET) != 0)
        throw CsException(1);
    unsigned char buffer[4096];
    for (;;)
    {
        size_t n = std::fread(buffer, 1, sizeof buffer, source);
        if (n == 0)
            break;
        if (std::fwrite(buffer, 1, n, destination) != n)
            throw CsException(1);
    }
    if (std::ferror(source))
        throw CsException(1);
    if (std::fflush(destination) != 0 || std::ferror(destination))
        throw CsException(1);
}

} // namespace OfficeOpenXML
} // namespace ORX
