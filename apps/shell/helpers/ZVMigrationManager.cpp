/*
 * Opens database stores and first brings an existing file up to the model's version, one migration
 * step at a time. Each step upgrades a copy beside the store, then puts it in place with two
 * renames: the store becomes a backup and the copy takes its path. The stored version is read
 * again before each step, so progress is judged by the file itself. One of the open functions can
 * also delete a store that fails to open and start afresh. Backups of completed steps stay on
 * disk.
 */
#include "apps/shell/helpers/ZVMigrationManager.h"

#include "platform/foundation/PlatformString.h"
#include "platform/foundation/Utf.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::u16string migrationText(const std::string& s)
{
    std::u16string out;
    // If the conversion is refused, each byte becomes the code unit of the same value (0xE9
    // becomes U+00E9), so the message still carries the text.
    if (!zvplatform::utf::Utf8ToUtf16(s.data(), s.size(), out))
        for (unsigned char c : s)
            out += char16_t(c);
    return out;
}

void setStoreError(ZVError* error, const pf::SqlStoreError& e)
{
    if (error)
        *error = ZVError::errorWithDomain(pf::SqlStoreError::domain(), e.code(), migrationText(e.what()), std::nullopt);
}

// The code comes in by value, so callers can pass errno here before cleanup calls change it.
void setPosixError(ZVError* error, int code, const std::string& what)
{
    if (error)
        *error = ZVError::errorWithDomain("NSPOSIXErrorDomain", code, migrationText(what + ": " + std::strerror(code)),
                                          std::nullopt);
}

void setMigrationError(ZVError* error, int code, const std::u16string& reason)
{
    if (error)
        *error = ZVError::errorWithDomain(ZVMigrationManager::kErrorDomain, code, u"Database Migration Failed", reason);
}

// The path without its extension and the extension (empty when the last
// component has none).
void splitExtension(const std::string& path, std::string& stem, std::string& extension)
{
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    // "/a/b.db" splits into "/a/b" and "db". The dot in "/a.d/b" belongs to a folder, and the one
    // in "/a/.db" starts a hidden name, so neither splits. With no slash, slash + 1 wraps to 0,
    // which makes the last test work for a bare ".db" too.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot == slash + 1)
    {
        stem = path;
        extension.clear();
        return;
    }
    stem = path.substr(0, dot);
    extension = path.substr(dot + 1);
}

// A byte copy of the store into a new file (never over an existing one).
bool copyFile(const std::string& from, const std::string& to, ZVError* error)
{
    // O_NOFOLLOW makes the open fail when the last component is a symbolic link, so a store
    // reached through such a link is not migrated.
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (in < 0)
    {
        setPosixError(error, errno, from);
        return false;
    }
    // O_EXCL makes an existing file an error. The copy later becomes the store, so a migrated
    // store has this owner-only mode whatever the old one had.
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (out < 0)
    {
        setPosixError(error, errno, to);
        ::close(in);
        return false;
    }
    char buffer[65536];
    bool ok = true;
    for (;;)
    {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        // write may take fewer bytes than asked, so the rest is offered again from where it
        // stopped.
        for (ssize_t done = 0; done < n;)
        {
            const ssize_t w = ::write(out, buffer + done, size_t(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            // Zero counts as failure too, since retrying it could loop forever.
            if (w <= 0)
            {
                ok = false;
                break;
            }
            done += w;
        }
        if (!ok)
            break;
    }
    // Kept now because the close calls can overwrite errno.
    const int savedErrno = errno;
    ::close(in);
    // Some file systems report a failed write only at close, so its result decides whether the
    // copy counts as complete.
    if (::close(out) != 0)
        ok = false;
    if (!ok)
    {
        setPosixError(error, savedErrno ? savedErrno : EIO, to);
        ::unlink(to.c_str());
    }
    return ok;
}

} // namespace

const char* const ZVMigrationManager::kErrorDomain = "ZVMigrationManager";

std::string ZVMigrationManager::modelVersionName(const pf::SqlModel& model, int version)
{
    return model.name + "_v" + std::to_string(version);
}

std::unique_ptr<pf::SqlStore> ZVMigrationManager::managedObjectContextFromStorePath(const std::string& path,
                                                                                    const pf::SqlModel* model,
                                                                                    ZVError* error)
{
    // Without a model the result is null and error is left untouched.
    if (!model)
        return nullptr;
    struct stat st;
    // A missing or zero-length file has nothing to migrate and goes straight to open, which sets
    // it up.
    if (::stat(path.c_str(), &st) == 0 && st.st_size != 0 && !progressivelyMigrateURL(path, *model, error))
        return nullptr;
    try
    {
        // A fresh file gets its tables and metadata in one committed
        // transaction before the store is handed out.
        return pf::SqlStore::open(path, *model);
    }
    catch (const pf::SqlStoreError& e)
    {
        setStoreError(error, e);
        return nullptr;
    }
}

std::unique_ptr<pf::SqlStore> ZVMigrationManager::managedObjectContextFromStorePath(const std::string& path,
                                                                                    const pf::SqlModel* model,
                                                                                    ZVError* error,
                                                                                    bool recreateOnFailure,
                                                                                    ZVError* recreationError)
{
    if (recreationError)
        *recreationError = ZVError();
    // The two errors stay apart: error tells why the existing store failed, recreationError why
    // its replacement did.
    auto store = managedObjectContextFromStorePath(path, model, error);
    if (store || !recreateOnFailure || !model)
        return store;
    // Reached after any failure of the first attempt, not just a failed migration; the store's
    // contents are lost here. A file that is already gone is no obstacle.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
    {
        setPosixError(recreationError, errno, path);
        return nullptr;
    }
    // A journal left by the removed file would be applied to the new one.
    ::unlink((path + "-journal").c_str());
    return managedObjectContextFromStorePath(path, model, recreationError);
}

bool ZVMigrationManager::progressivelyMigrateURL(const std::string& path, const pf::SqlModel& model, ZVError* error)
{
    if (error)
        *error = ZVError();
    // Each pass is one step; the loop stands for the recursion of one call
    // per step and ends at the model's version or at the first failure.
    for (;;)
    {
        int version = 0;
        try
        {
            version = pf::SqlStore::storedVersion(path, model.name);
        }
        catch (const pf::SqlStoreError& e)
        {
            setStoreError(error, e);
            return false;
        }
        if (version == model.version)
            return true;
        // Stores newer than the model are refused as well: steps only lead upwards.
        if (version < 1 || version > model.version)
        {
            setMigrationError(error, kErrorNoSourceModel, u"Failed to find model for original storage");
            return false;
        }
        const pf::SqlMigrationStep* step = nullptr;
        // The first fitting step in list order wins, with no search for a better route. From
        // version 1 to a model at 4, steps 1 to 2 and 2 to 4 take two passes; a step 1 to 4 listed
        // earlier would take one.
        for (const pf::SqlMigrationStep& s : model.steps)
            if (s.from == version && s.to > version && s.to <= model.version)
            {
                step = &s;
                break;
            }
        if (!step)
        {
            const std::u16string metadata =
                migrationText("{model = " + model.name + "; version = " + std::to_string(version) + "}");
            setMigrationError(error, kErrorNoMappingModel,
                              u"Failed to find mapping mode for migrating database from model (" + metadata + u")");
            return false;
        }

        std::string stem, extension;
        splitExtension(path, stem, extension);
        const std::string uuid = zvplatform::utf::Utf16ToUtf8(zvplatform::PlatformString::uuid().units());
        if (uuid.empty())
        {
            setPosixError(error, EIO, "no identifier for the migration");
            return false;
        }
        // Both names stay in the store's folder, hence normally on one file system, as rename
        // requires. With uuid U, model M and a step to 2, "/d/a.db" gives "/d/a.U.db" for the copy
        // and "/d/a.U.to#M_v2#.db" for the backup.
        const std::string destination = stem + "." + uuid + "." + extension;
        const std::string backup =
            stem + "." + uuid + ".to#" + modelVersionName(model, step->to) + "#." + extension;

        // The step runs on a copy, so that the store stays as it was when it
        // fails.
        if (!copyFile(path, destination, error))
            return false;
        try
        {
            // The model copy carries the step's target version, so open is asked for this step's
            // result, not the newest version.
            pf::SqlModel stepModel = model;
            stepModel.version = step->to;
            // The returned store is dropped at the end of this statement, before the file is
            // renamed.
            pf::SqlStore::open(destination, stepModel);
        }
        catch (const pf::SqlStoreError& e)
        {
            ::unlink(destination.c_str());
            ::unlink((destination + "-journal").c_str());
            setStoreError(error, e);
            return false;
        }
        // The old store moves aside first, as renaming the copy straight onto its path would
        // replace it and leave no backup.
        if (::rename(path.c_str(), backup.c_str()) != 0)
        {
            setPosixError(error, errno, path);
            ::unlink(destination.c_str());
            return false;
        }
        if (::rename(destination.c_str(), path.c_str()) != 0)
        {
            // The error is recorded before the cleanup, which may change errno. The backup then
            // returns to the store's path, and the upgraded copy is discarded.
            setPosixError(error, errno, destination);
            ::rename(backup.c_str(), path.c_str());
            ::unlink(destination.c_str());
            return false;
        }
    }
}
