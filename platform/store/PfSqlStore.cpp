/*
 * Wraps one SQLite connection and its prepared statements, passing values in and out as Value and
 * turning SQLite errors into SqlStoreError. SqlStore::open() creates or opens the file and brings
 * it to the model's version through migrate() before the caller gets the store. execute() and
 * query() both go through prepare(), bind() and step(), while executeScript() runs scripts of
 * several statements. The version lives in the one row of ZVMETADATA, which storedVersion() reads
 * without migrating anything.
 */
#include "platform/store/PfSqlStore.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdint>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pf {

// Statements.

SqlStatement::~SqlStatement()
{
    // Null after a move, so a statement is finalized once, by its last owner.
    if (m_statement)
        sqlite3_finalize(m_statement);
}

SqlStatement::SqlStatement(SqlStatement&& o) noexcept : m_db(o.m_db), m_statement(o.m_statement)
{
    o.m_statement = nullptr;
}

// The text comes from the connection and describes its latest failure, so this has to be called
// before anything else runs on that connection.
void SqlStatement::fail(int code) const
{
    throw SqlStoreError(code, sqlite3_errmsg(m_db));
}

// Parameters count from 1. SQLite has no booleans or dates, so the kind can change on the way: a
// Bool comes back from column() as an Integer, a Date as a Real with the same seconds.
SqlStatement& SqlStatement::bind(int index, const Value& value)
{
    int rc = SQLITE_OK;
    switch (value.kind())
    {
    case Value::Kind::Null:
        rc = sqlite3_bind_null(m_statement, index);
        break;
    case Value::Kind::Bool:
    case Value::Kind::Integer:
        rc = sqlite3_bind_int64(m_statement, index, value.toInt());
        break;
    case Value::Kind::Real:
        rc = sqlite3_bind_double(m_statement, index, value.toReal());
        break;
    case Value::Kind::Date:
        rc = sqlite3_bind_double(m_statement, index, value.dateSeconds());
        break;
    case Value::Kind::String:
        // The length is in bytes, two for each UTF-16 unit: "abc" gives 6. SQLITE_TRANSIENT makes
        // SQLite copy the text at once, so the value need not outlive this call.
        rc = sqlite3_bind_text16(m_statement, index, value.string().data(), int(value.string().size() * 2),
                                 SQLITE_TRANSIENT);
        break;
    case Value::Kind::Data:
        rc = sqlite3_bind_blob(m_statement, index, value.bytes().data(), int(value.bytes().size()), SQLITE_TRANSIENT);
        break;
    case Value::Kind::Array:
    case Value::Kind::Dictionary:
        rc = SQLITE_MISMATCH;
        break;
    }
    if (rc != SQLITE_OK)
        throw SqlStoreError(rc, rc == SQLITE_MISMATCH ? "a list cannot be bound" : sqlite3_errmsg(m_db));
    return *this;
}

bool SqlStatement::step()
{
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    fail(rc);
}

int SqlStatement::columnCount() const
{
    return sqlite3_column_count(m_statement);
}

// Valid only after step() has returned true. Column indexes count from 0, unlike the parameters of
// bind().
Value SqlStatement::column(int index) const
{
    switch (sqlite3_column_type(m_statement, index))
    {
    case SQLITE_INTEGER:
        return Value(int64_t(sqlite3_column_int64(m_statement, index)));
    case SQLITE_FLOAT:
        return Value(sqlite3_column_double(m_statement, index));
    case SQLITE_TEXT:
    {
        // The text is fetched before its length, because this call may convert it to UTF-16 and
        // the byte count must be that of the converted form. The pointer lasts only until the next
        // step or reset, hence the copy.
        const auto* text = static_cast<const char16_t*>(sqlite3_column_text16(m_statement, index));
        const int bytes = sqlite3_column_bytes16(m_statement, index);
        return Value(std::u16string(text ? text : u"", text ? size_t(bytes) / 2 : 0));
    }
    case SQLITE_BLOB:
    {
        const auto* blob = static_cast<const uint8_t*>(sqlite3_column_blob(m_statement, index));
        const int bytes = sqlite3_column_bytes(m_statement, index);
        return Value::data(std::vector<uint8_t>(blob, blob + (blob ? bytes : 0)));
    }
    default:
        return Value();
    }
}

// sqlite3_reset() alone keeps the old parameters; clearing them makes any that are not bound again
// NULL. The reset comes first, as a running statement cannot be bound anew.
void SqlStatement::reset()
{
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
}

// Stores.

std::unique_ptr<SqlStore> SqlStore::open(const std::string& path, const SqlModel& model)
{
    // The file is made by us first, so that it is 0600 whatever the umask;
    // SQLite gives its journal the database file's mode.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        throw SqlStoreError(SQLITE_CANTOPEN, path + ": cannot open the store file");
    struct stat st;
    // An empty file is one just made, or one whose creation got no further. A file with contents
    // keeps the mode it has.
    const bool fresh = ::fstat(fd, &st) == 0 && st.st_size == 0;
    if (fresh)
        ::fchmod(fd, 0600);
    ::close(fd);
    sqlite3* db = nullptr;
    // There is no create flag, since the file exists by now. NOMUTEX turns off SQLite's own
    // locking of the connection, so two threads must not use one store at the same time.
    const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK)
    {
        // SQLite can give back a handle even when opening fails. It holds the message, which is
        // copied before the handle is closed.
        const std::string message = db ? sqlite3_errmsg(db) : "cannot open";
        sqlite3_close(db);
        throw SqlStoreError(rc, message);
    }
    sqlite3_extended_result_codes(db, 0);
    sqlite3_busy_timeout(db, 5000);
    // The store owns the connection before migrate() runs, so an exception from there still closes
    // it.
    std::unique_ptr<SqlStore> store(new SqlStore(path, db));
    store->migrate(model);
    return store;
}

int SqlStore::storedVersion(const std::string& path, const std::string& modelName)
{
    // Opened for writing where the file allows it (never created): a write
    // that a killed process left unfinished (its hot journal beside the
    // file) is then rolled back on the first read, as any opening for
    // writing does, and the committed contents are read. Read-only, SQLite
    // refuses to read such a file at all, and the store would be taken for
    // damaged and made anew, its data lost.
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK)
    {
        sqlite3_close(db);
        db = nullptr;
        rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    }
    if (rc != SQLITE_OK)
    {
        const std::string message = db ? sqlite3_errmsg(db) : "cannot open";
        sqlite3_close(db);
        throw SqlStoreError(rc, message);
    }
    sqlite3_extended_result_codes(db, 0);
    // Owns the connection from here on, so the throws below close it as well.
    SqlStore store(path, db);
    if (store.query("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?", {Value(u"ZVMETADATA")}).empty())
        store.fail(SQLITE_MISMATCH, path + ": a database of no model of ours");
    const auto rows = store.query("SELECT model, version FROM ZVMETADATA");
    if (rows.size() != 1 || rows[0][1].kind() != Value::Kind::Integer)
        store.fail(SQLITE_MISMATCH, path + ": damaged metadata");
    std::u16string name;
    for (unsigned char c : modelName)
        name += char16_t(c);
    if (rows[0][0].string() != name)
        store.fail(SQLITE_MISMATCH, path + ": a store of another model");
    const int64_t version = rows[0][1].toInt();
    // The column can hold 64 bits; a number outside int is reported as damage, since cutting it
    // down could yield a plausible wrong version.
    if (version < INT32_MIN || version > INT32_MAX)
        store.fail(SQLITE_MISMATCH, path + ": damaged metadata");
    return int(version);
}

SqlStore::~SqlStore()
{
    // Unlike sqlite3_close(), the v2 form accepts statements that are still open and frees the
    // connection when the last of them is finalized.
    sqlite3_close_v2(m_db);
}

void SqlStore::fail(int code, const std::string& what) const
{
    throw SqlStoreError(code, what.empty() ? sqlite3_errmsg(m_db) : what);
}

SqlStatement SqlStore::prepare(const std::string& sql)
{
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(m_db, sql.c_str(), int(sql.size()), &statement, &tail);
    if (rc != SQLITE_OK)
        fail(rc, std::string());
    // Wrapped before the checks below, so that their exceptions finalize it.
    SqlStatement s(m_db, statement);
    // Empty text or a lone comment compiles without error but gives no statement.
    if (!statement)
        fail(SQLITE_MISUSE, "no statement");
    // Only blanks and semicolons may follow: "SELECT 1; " passes, "SELECT 1; SELECT 2" fails, and
    // so does a trailing comment. Without this the rest of the text would be ignored silently.
    for (; tail && *tail; ++tail)
        if (*tail != ' ' && *tail != '\t' && *tail != '\n' && *tail != '\r' && *tail != ';')
            fail(SQLITE_MISUSE, "more than one statement");
    return s;
}

// The result counts the rows of the latest INSERT, UPDATE or DELETE on the connection. Other
// statements do not reset it, so it means something only after one of those three.
int SqlStore::execute(const std::string& sql, const std::vector<Value>& parameters)
{
    SqlStatement s = prepare(sql);
    for (size_t i = 0; i < parameters.size(); ++i)
        s.bind(int(i + 1), parameters[i]);
    // Rows that the statement returns are passed over; stepping to the end is what completes it.
    while (s.step())
    {
    }
    return sqlite3_changes(m_db);
}

std::vector<std::vector<Value>> SqlStore::query(const std::string& sql, const std::vector<Value>& parameters)
{
    SqlStatement s = prepare(sql);
    for (size_t i = 0; i < parameters.size(); ++i)
        s.bind(int(i + 1), parameters[i]);
    std::vector<std::vector<Value>> rows;
    while (s.step())
    {
        std::vector<Value> row;
        for (int c = 0; c < s.columnCount(); ++c)
            row.push_back(s.column(c));
        rows.push_back(std::move(row));
    }
    return rows;
}

int64_t SqlStore::lastInsertRowId() const
{
    return sqlite3_last_insert_rowid(m_db);
}

void SqlStore::executeScript(const std::string& sql)
{
    char* message = nullptr;
    const int rc = sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK)
    {
        const std::string text = message ? message : sqlite3_errmsg(m_db);
        sqlite3_free(message);
        fail(rc, text);
    }
}

void SqlStore::beginTransaction()
{
    // IMMEDIATE takes the write lock at the start, so waiting for another writer happens here and
    // not halfway through the changes.
    executeScript("BEGIN IMMEDIATE");
}

void SqlStore::commit()
{
    executeScript("COMMIT");
}

void SqlStore::rollback()
{
    // Some errors make SQLite roll back by itself. Autocommit is then on again, and a second
    // ROLLBACK would only fail.
    if (!sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

void SqlStore::transaction(const std::function<void()>& fn)
{
    // Stands outside the try block: if no transaction was begun, there is none of this call's to
    // roll back. SQLite does not nest BEGIN, so fn must not call transaction() again.
    beginTransaction();
    try
    {
        fn();
        // Inside the try block, so that a commit that fails is rolled back too and does not leave
        // the transaction open.
        commit();
    }
    catch (...)
    {
        rollback();
        throw;
    }
}

void SqlStore::migrate(const SqlModel& model)
{
    const bool hasMetadata =
        !query("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?", {Value(u"ZVMETADATA")}).empty();
    if (!hasMetadata)
    {
        // No metadata is acceptable only in an empty database. Tables without it belong to
        // something else, and the model's script is not run over them.
        if (!query("SELECT 1 FROM sqlite_master").empty())
            fail(SQLITE_MISMATCH, m_path + ": a database of no model of ours");
        // Tables and metadata are committed together: if the process dies midway, the next opening
        // finds an empty database again and starts over.
        transaction([&] {
            executeScript(model.creationSql);
            executeScript("CREATE TABLE ZVMETADATA (model TEXT NOT NULL, version INTEGER NOT NULL)");
            std::u16string name;
            for (unsigned char c : model.name)
                name += char16_t(c); // model names are ASCII texts of the program
            execute("INSERT INTO ZVMETADATA (model, version) VALUES (?, ?)", {Value(name), Value(model.version)});
        });
        m_version = model.version;
        return;
    }
    const auto rows = query("SELECT model, version FROM ZVMETADATA");
    if (rows.size() != 1 || rows[0][1].kind() != Value::Kind::Integer)
        fail(SQLITE_MISMATCH, m_path + ": damaged metadata");
    std::u16string name;
    for (unsigned char c : model.name)
        name += char16_t(c);
    if (rows[0][0].string() != name)
        fail(SQLITE_MISMATCH, m_path + ": a store of another model");
    m_version = int(rows[0][1].toInt());
    if (m_version > model.version)
        fail(SQLITE_MISMATCH, m_path + ": made by a newer version of the model");
    while (m_version < model.version)
    {
        const SqlMigrationStep* step = nullptr;
        // There is no break, so the last fitting step in the list wins. At version 1 with a model
        // of version 3 and steps 1 to 2, 2 to 3 and 1 to 3, the last is taken and one round is
        // enough. Requiring s.to above the current version makes the loop end.
        for (const SqlMigrationStep& s : model.steps)
            if (s.from == m_version && s.to > m_version && s.to <= model.version)
                step = &s;
        if (!step)
            fail(SQLITE_MISMATCH, m_path + ": no migration from version " + std::to_string(m_version));
        // The step's changes and the new version number are committed as one, so an interrupted
        // migration resumes at the last finished step and does not repeat one. The run function
        // works inside this transaction and must not begin its own.
        transaction([&] {
            if (!step->sql.empty())
                executeScript(step->sql);
            if (step->run)
                step->run(*this);
            execute("UPDATE ZVMETADATA SET version = ?", {Value(step->to)});
        });
        // Set only after the commit, so the field agrees with the file when a step throws.
        m_version = step->to;
    }
}

} // namespace pf
