/*
 * Opens an existing archive for extraction or creates a new one for writing, and keeps that choice
 * in m_info, which the methods test before they touch a handle. Extraction runs through extract: a
 * locate function makes a member current, then its pieces go to a delegate. For extraction to disk
 * the object is its own delegate and writes to m_destination, a temporary file renamed once the
 * member has proved whole. Writing is a sequence of addNewFile, then addDataToCurrentFile as often
 * as needed, then close.
 */
#include "foundation/zip/ZipFile.h"

#include "foundation/zip/MiniZipSupport.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/engine/FileHelpers.h"
#include "foundation/zip/MiniZipSupport.h"
#include "foundation/zip/ZipLimits.h"

namespace {

const int32_t kExtracting = 0;
const int32_t kWriting = 1;

// Creates each missing folder on the way to path (errors are left to the
// file creation that follows).
void CreateFolders(const std::string& path)
{
    // The search starts at 1 to skip a leading slash. "/a/b/c.xml" makes "/a" and "/a/b"; what
    // follows the last slash is not created, so a folder path needs a closing slash.
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        mkdir(path.substr(0, slash).c_str(), 0777);
}

// Creates the folders of the relative path below root, one by one; each one
// that exists must be a real folder, not a link that could lead out of root.
bool CreateFoldersInside(const std::string& root, const std::vector<std::string>& folders)
{
    std::string path = root;
    for (const std::string& folder : folders) {
        path += "/" + folder;
        struct stat st;
        if (lstat(path.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode))
                return false;
        } else if (mkdir(path.c_str(), 0777) != 0) {
            return false;
        }
    }
    return true;
}

// The components of a member name when it is a safe relative path: no
// leading "/", no drive letter, no backslash, no NUL, no empty, "." or ".."
// component.
bool SafeComponents(const std::string& name, std::vector<std::string>& components)
{
    components.clear();
    if (name.empty() || name[0] == '/' || name.find('\\') != std::string::npos ||
        name.find('\0') != std::string::npos)
        return false;
    if (name.size() >= 2 && name[1] == ':' && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z')))
        return false;
    size_t start = 0;
    while (true) {
        const size_t slash = name.find('/', start);
        // "xl/media/a.png" splits into "xl", "media" and "a.png". "xl//a" and "xl/" both yield an
        // empty part and are refused, which is why folder entries are skipped before this is
        // called.
        const std::string part = name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        components.push_back(part);
        if (slash == std::string::npos)
            return true;
        start = slash + 1;
    }
}

} // namespace

std::unique_ptr<ZipFile> ZipFile::zipFileWithPath(const std::string& path)
{
    return std::unique_ptr<ZipFile>(new ZipFile(path));
}

ZipFile::ZipFile(const std::string& path) : m_path(path)
{
    // A path that cannot be used raises nothing: setIsOpen(true) is reached only with a handle in
    // place, and the methods check it.
    if (path.empty() || path.find('\0') != std::string::npos)
        return;
    struct stat st;
    // Whatever exists at the path is opened for reading alone, so this class neither overwrites an
    // archive nor appends to one.
    if (stat(path.c_str(), &st) == 0) {
        void* uf = unzOpen64(path.c_str());
        if (uf) {
            m_info.setUnzFile(uf);
            m_info.setOpenDisposition(kExtracting);
            m_info.setIsOpen(true);
        }
        return;
    }
    // A new archive: the file is made here (never through a link), then
    // written through its stream.
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    // O_EXCL makes the creation fail when the name was taken after stat looked, or when it is a
    // link with no target, which stat reports as missing.
    if (fd < 0)
        return;
    m_zipStream = fdopen(fd, "w+b");
    if (!m_zipStream) {
        ::close(fd);
        unlink(path.c_str());
        return;
    }
    zlib_filefunc_def functions;
    MiniZipSupport::FillStreamFunctions(functions, m_zipStream);
    void* zf = zipOpen2("", APPEND_STATUS_CREATE, nullptr, &functions);
    if (!zf) {
        fclose(m_zipStream);
        m_zipStream = nullptr;
        unlink(path.c_str());
        return;
    }
    m_info.setZipFile(zf);
    m_info.setOpenDisposition(kWriting);
    m_info.setIsOpen(true);
}

ZipFile::~ZipFile()
{
    if (m_info.isOpen())
        close();
    if (m_destination)
        fclose(m_destination);
}

std::vector<std::string> ZipFile::fileNamesInZip()
{
    std::vector<std::string> names;
    if (!m_info.isOpen() || m_info.openDisposition() != kExtracting)
        return names;
    try {
        std::string name;
        for (int err = unzGoToFirstFile(m_info.unzFile()); err == UNZ_OK; err = unzGoToNextFile(m_info.unzFile()))
            if (MiniZipSupport::CurrentMember(m_info.unzFile(), name))
                names.push_back(name);
    } catch (...) {
        names.clear();
    }
    return names;
}

bool ZipFile::extract(const std::function<bool()>& locate, ZipFileDelegate* delegate)
{
    if (!m_info.isOpen() || m_info.openDisposition() != kExtracting)
        return false;
    // The state is checked before locate runs, because locate uses the handle and moves its
    // current member.
    m_delegate = delegate;
    if (!locate())
        return false;
    try {
        bool begun = false;
        const MiniZipSupport::ReadStatus status = MiniZipSupport::ReadCurrentMember(
            m_info.unzFile(), ZipLimits::maxExtractedMemberSize(), 4096,
            [this, delegate](const std::vector<uint8_t>& piece) {
                if (delegate)
                    delegate->zipFileDidDecompress(*this, piece);
                // Only the object's own file writing can stop the read, at the first failed write;
                // another delegate has no way to refuse a piece.
                return !(delegate == this && m_destinationFailed);
            },
            [this, delegate, &begun]() {
                begun = true;
                if (delegate)
                    delegate->zipFileDidBeginDecompress(*this);
            });
        // The end call is made only after a begin call, but also when the read failed, so a
        // delegate must not take it for success. An exception from a delegate skips it and gives
        // false.
        if (begun && delegate)
            delegate->zipFileDidEndDecompress(*this);
        return status == MiniZipSupport::ReadStatus::Ok;
    } catch (...) {
        return false;
    }
}

bool ZipFile::unzipFile(const std::string& name, ZipFileDelegate* delegate)
{
    void* uf = m_info.unzFile();
    // Case is ignored here, so "XL/Workbook.xml" finds "xl/workbook.xml"; of names that differ
    // only in case the first is taken.
    return extract([uf, &name]() { return uf && MiniZipSupport::LocateMember(uf, name, true); }, delegate);
}

bool ZipFile::extractToFile(const std::function<bool()>& locate, const std::string& path)
{
    // extract makes the same state check, but by then folders and a temporary file would have been
    // created for nothing.
    if (!m_info.isOpen() || m_info.openDisposition() != kExtracting || path.empty() ||
        path.find('\0') != std::string::npos)
        return false;
    if (m_destination) {
        fclose(m_destination);
        m_destination = nullptr;
    }
    CreateFolders(path);
    const ORX::SaveTarget target = ORX::ResolveSaveTarget(path);
    if (!target.replaceable())
        return false;
    std::string temporary;
    const int fd = ORX::CreateDescriptorBeside(target.path, temporary, 0666);
    if (fd < 0)
        return false;
    m_destination = fdopen(fd, "wb");
    if (!m_destination) {
        ::close(fd);
        unlink(temporary.c_str());
        return false;
    }
    // Must be reset before the read, or a failed write in an earlier extraction would stop this
    // one at its first piece.
    m_destinationFailed = false;
    bool ok = extract(locate, this);
    // Buffered bytes may fail to reach the disk as late as the flush or the close, and a CRC
    // mismatch shows only after the last piece. The rename waits for all of these, so an existing
    // file at the target is replaced by a whole member or not at all.
    ok = fflush(m_destination) == 0 && !ferror(m_destination) && !m_destinationFailed && ok;
    ok = fclose(m_destination) == 0 && ok;
    m_destination = nullptr;
    ok = ok && rename(temporary.c_str(), target.path.c_str()) == 0;
    if (!ok)
        unlink(temporary.c_str());
    return ok;
}

bool ZipFile::unzipFile(const std::string& name, const std::string& path)
{
    void* uf = m_info.unzFile();
    return extractToFile([uf, &name]() { return uf && MiniZipSupport::LocateMember(uf, name, true); }, path);
}

bool ZipFile::unzipContentsToDestination(const std::string& folder)
{
    if (!m_info.isOpen() || m_info.openDisposition() != kExtracting)
        return true;   // no members to extract
    try {
        // The members by position, so that each is extracted from its own
        // entry even when names differ only in case.
        std::vector<std::pair<std::string, unz64_file_pos>> members;
        void* uf = m_info.unzFile();
        std::string name;
        for (int err = unzGoToFirstFile(uf); err == UNZ_OK; err = unzGoToNextFile(uf)) {
            unz64_file_pos position;
            if (MiniZipSupport::CurrentMember(uf, name) && unzGetFilePos64(uf, &position) == UNZ_OK)
                members.emplace_back(name, position);
        }

        std::string root = folder;
        // "/tmp/out//" becomes "/tmp/out", while "/" alone is kept.
        while (root.size() > 1 && root.back() == '/')
            root.pop_back();
        // The added slash makes CreateFolders create root itself, which realpath below needs to
        // exist.
        CreateFolders(root + "/");
        char resolved[PATH_MAX];
        if (!realpath(root.c_str(), resolved))
            return false;
        const std::string realRoot = resolved;

        std::vector<std::string> components;
        for (auto& member : members) {
            // Folders are made on the way to a file, so an empty folder in the archive leaves
            // nothing on disk.
            if (!member.first.empty() && member.first.back() == '/')
                continue;   // a folder entry
            // One refused name ends the whole extraction with false, and the members extracted
            // before it stay on disk.
            if (!SafeComponents(member.first, components))
                return false;
            // The archive's top folder is not reproduced; a name of one
            // component is extracted under that name.
            if (components.size() > 1)
                components.erase(components.begin());
            // "book/xl/styles.xml" has lost "book" by now, leaving the folder "xl" and the leaf
            // "styles.xml"; "readme.txt" has no folders and goes directly into root.
            const std::string leaf = components.back();
            components.pop_back();
            if (!CreateFoldersInside(root, components))
                return false;
            std::string relative;
            for (const std::string& c : components)
                relative += c + "/";
            const std::string parent = root + "/" + relative;
            // The resolved parent must be the real root or lie below it. The slash in the
            // comparison matters: for the root "/tmp/out" it keeps "/tmp/out2" from passing as a
            // folder inside.
            if (!realpath(parent.c_str(), resolved) ||
                (std::string(resolved) != realRoot && std::string(resolved).compare(0, realRoot.size() + 1, realRoot + "/") != 0))
                return false;
            unz64_file_pos position = member.second;
            if (!extractToFile([uf, &position]() { return unzGoToFilePos64(uf, &position) == UNZ_OK; },
                               parent + leaf))
                return false;
        }
        return true;
    } catch (...) {
        return false;
    }
}

bool ZipFile::addNewFile(const std::string& name)
{
    if (!m_info.isOpen() || m_info.openDisposition() != kWriting || name.find('\0') != std::string::npos)
        return false;
    // An archive has one open member at a time, so starting the next one finishes the last;
    // callers need no call of their own for that.
    if (m_info.isAddingFile()) {
        zipCloseFileInZip(m_info.zipFile());
        m_info.setIsAddingFile(false);
    }
    // Every member carries the same date: 2008-08-28 01:01:01 in the record,
    // month counted from 0.
    zip_fileinfo info = {};
    info.tmz_date.tm_sec = 1;
    info.tmz_date.tm_min = 1;
    info.tmz_date.tm_hour = 1;
    info.tmz_date.tm_mday = 28;
    info.tmz_date.tm_mon = 7;
    info.tmz_date.tm_year = 2008;
    // minizip builds the date from tmz_date only while dosDate is 0.
    info.dosDate = 0;
    info.internal_fa = 0;
    info.external_fa = 0;
    const bool opened = MiniZipSupport::OpenNewMember(m_info.zipFile(), name, info, false);
    m_info.setIsAddingFile(opened);
    return opened;
}

bool ZipFile::addDataToCurrentFile(const std::vector<uint8_t>& data)
{
    return addDataToCurrentFile(data.data(), data.size());
}

bool ZipFile::addDataToCurrentFile(const void* bytes, size_t length)
{
    if (!m_info.isOpen() || !m_info.isAddingFile() || m_info.openDisposition() != kWriting)
        return false;
    // A null pointer is accepted with length 0, since data() of an empty vector may be null;
    // nothing is written and the answer is true.
    if (!bytes && length > 0)
        return false;
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    for (size_t done = 0; done < length;) {
        const unsigned n = static_cast<unsigned>(std::min<size_t>(length - done, 1u << 30));
        // Pieces written before a failure stay in the member, so false does not mean that the data
        // was left out entirely.
        if (zipWriteInFileInZip(m_info.zipFile(), p + done, n) != ZIP_OK)
            return false;
        done += n;
    }
    return true;
}

void ZipFile::close()
{
    if (!m_info.isOpen())
        return;
    if (m_info.openDisposition() == kExtracting) {
        if (m_info.unzFile())
            unzClose(m_info.unzFile());
        m_info.setUnzFile(nullptr);
    } else {
        // zipClose still writes the central directory through m_zipStream, so the stream is closed
        // after it. The handles are cleared and isOpen turns false, which makes a second call,
        // such as the destructor's, do nothing.
        if (m_info.zipFile())
            zipClose(m_info.zipFile(), nullptr);   // also closes a member still open
        m_info.setZipFile(nullptr);
        m_info.setIsAddingFile(false);
        if (m_zipStream) {
            fclose(m_zipStream);
            m_zipStream = nullptr;
        }
    }
    m_info.setIsOpen(false);
}

void ZipFile::zipFileDidDecompress(ZipFile&, const std::vector<uint8_t>& data)
{
    // The callback returns nothing, so a short write, for example on a full disk, is recorded in
    // the flag. extract reads it after each piece to stop early, and extractToFile reads it again
    // before the rename.
    if (m_destination && !data.empty() && fwrite(data.data(), 1, data.size(), m_destination) != data.size())
        m_destinationFailed = true;
}
