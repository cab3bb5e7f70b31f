#pragma once
#include <memory>
#include <string>

#include "apps/shell/helpers/ZVErrors.h"
#include "platform/store/PfSqlStore.h"

// Opens the shell's small SQLite stores. Each store user declares its model
// in code (pf::SqlModel: a name, versions 1 to the current one, the creation
// SQL and one step from each older version to a later one). An older store
// is brought up one step at a time, each step leaving a backup of the file
// as it was beside the store, so that a step that goes wrong can be undone
// by hand.
class ZVMigrationManager
{
public:
    static const char* const kErrorDomain; // "ZVMigrationManager"
    enum
    {
        kErrorNoSourceModel = 1,  // the stored version is not one of the model's
        kErrorNoMappingModel = 3, // no step leads on from the stored version
    };

    // The store at path for the model, migrated first when it exists and is
    // not empty; a missing or empty file becomes a fresh store. Null without
    // a model (no error) or on failure (the error, when one is asked for).
    static std::unique_ptr<pf::SqlStore> managedObjectContextFromStorePath(const std::string& path,
                                                                           const pf::SqlModel* model,
                                                                           ZVError* error);
    // As above; when that fails and recreation is asked for, the file is
    // removed (a failure of that into recreationError) and opened once more
    // with recreationError as its error.
    static std::unique_ptr<pf::SqlStore> managedObjectContextFromStorePath(const std::string& path,
                                                                           const pf::SqlModel* model,
                                                                           ZVError* error, bool recreateOnFailure,
                                                                           ZVError* recreationError);
    // Brings the store one step closer to the model's version and goes on
    // until it is there (true) or a step fails (false; the steps done stay).
    static bool progressivelyMigrateURL(const std::string& path, const pf::SqlModel& model, ZVError* error);

    // The name of the model version that a step leads to, as used in the
    // backup's name: "NAME_vN".
    static std::string modelVersionName(const pf::SqlModel& model, int version);

    ZVMigrationManager() = delete;
};
