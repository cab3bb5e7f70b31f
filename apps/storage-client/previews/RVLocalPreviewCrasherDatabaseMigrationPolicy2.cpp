/*
 * Rebuilds the crash table around a type identifier column: a second table is created, filled row
 * by row from the first, and finally takes over its name.
 */
#include "apps/storage-client/previews/RVLocalPreviewCrasherDatabaseMigrationPolicy2.h"

#include "apps/storage-client/server/RVServerTypes.h"
#include "platform/foundation/Utf.h"
#include "platform/store/PfSqlStore.h"

#include <string>
#include <vector>

void RVLocalPreviewCrasherDatabaseMigrationPolicy2::migrateStore(pf::SqlStore& store)
{
    store.execute("CREATE TABLE CrasherDatabaseItem2 (repositoryID TEXT, itemURI TEXT, fileCreationDate REAL, "
                  "fileModificationDate REAL, fileSize INTEGER, fileUTI TEXT, lastQueryDate REAL)");
    // Reading in rowid order keeps the records' relative order, although the new table numbers its
    // rows afresh.
    const auto rows = store.query("SELECT repositoryID, itemURI, fileCreationDate, fileModificationDate, fileSize, "
                                  "fileMimeType, lastQueryDate FROM CrasherDatabaseItem ORDER BY rowid");
    for (const auto& row : rows)
    {
        // Stays unset when the old type is not text, has no identifier or cannot be converted; the
        // record is copied all the same.
        pf::Value uti;
        if (row[5].kind() == pf::Value::Kind::String)
        {
            const std::string type =
                RVServerTypes::utiForMimeType(zvplatform::utf::Utf16ToUtf8(row[5].string()));
            if (!type.empty())
            {
                std::u16string units;
                if (zvplatform::utf::Utf8ToUtf16(type.data(), type.size(), units))
                    uti = pf::Value(units);
            }
        }
        store.execute("INSERT INTO CrasherDatabaseItem2 (repositoryID, itemURI, fileCreationDate, "
                      "fileModificationDate, fileSize, fileUTI, lastQueryDate) VALUES (?, ?, ?, ?, ?, ?, ?)",
                      {row[0], row[1], row[2], row[3], row[4], uti, row[6]});
    }
    // The old table has to go first, as the rename needs its name free.
    store.execute("DROP TABLE CrasherDatabaseItem");
    store.execute("ALTER TABLE CrasherDatabaseItem2 RENAME TO CrasherDatabaseItem");
}
