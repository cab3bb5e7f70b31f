#pragma once

namespace pf {
class SqlStore;
}

// The step of the crash store from its first model version (the file's
// MIME type, "fileMimeType") to the second (its type identifier,
// "fileUTI"): every record is copied with the type identifier of its MIME
// type (none when the type has none), the other members unchanged.
class RVLocalPreviewCrasherDatabaseMigrationPolicy2
{
public:
    static void migrateStore(pf::SqlStore& store);
};
