#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/runtime/PfValue.h"

struct sqlite3;
struct sqlite3_stmt;

namespace pf {

class SqlStore;

// A failure of a store: the domain "ZVSqlStore" and SQLite's result code
// (SQLITE_MISMATCH for a file of another model or a version no step leads
// from).
class SqlStoreError : public std::runtime_error
{
public:
    SqlStoreError(int code, const std::string& message) : std::runtime_error(message), m_code(code) {}
    static const char* domain() { return "ZVSqlStore"; }
    int code() const { return m_code; }

private:
    int m_code;
};

// One step of a model's migration, from one version to the next: SQL
// written by the program (never built from data), or a function, or both
// (the SQL first).
struct SqlMigrationStep
{
    int from = 0;
    int to = 0;
    std::string sql;
    std::function<void(SqlStore&)> run;
};

// What a store holds: a model name and version, the SQL that makes a fresh
// file at that version, and the steps that bring older files to it.
struct SqlModel
{
    std::string name;
    int version = 1;
    std::string creationSql;
    std::vector<SqlMigrationStep> steps;
};

// One prepared statement; parameters are bound, never pasted into the text.
class SqlStatement
{
public:
    ~SqlStatement();
    SqlStatement(SqlStatement&& o) noexcept;
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    // Parameters from 1. Null, booleans and integers, reals, strings
    // (UTF-16), data; a date binds as its seconds.
    SqlStatement& bind(int index, const Value& value);
    // The next row: true while there is one.
    bool step();
    int columnCount() const;
    // A column of the current row: integer, real, string, data or null.
    Value column(int index) const;
    void reset();

private:
    friend class SqlStore;
    SqlStatement(sqlite3* db, sqlite3_stmt* statement) : m_db(db), m_statement(statement) {}
    [[noreturn]] void fail(int code) const;
    sqlite3* m_db;
    sqlite3_stmt* m_statement;
};

// A SQLite file for a model. Opening makes a fresh file at the model's
// version (its creation SQL and the metadata table ZVMETADATA, one row of
// the model's name and version) or brings an older file up through the
// steps, each in a transaction of its own: a failing step is rolled back,
// leaving the file as it was before it, and the open fails. The file is
// 0600. Failures throw SqlStoreError.
class SqlStore
{
public:
    static std::unique_ptr<SqlStore> open(const std::string& path, const SqlModel& model);
    // The version recorded in an existing file of the named model, read
    // without changing its committed contents (an unfinished write that a
    // killed process left is rolled back first). Throws for a file that is
    // not a store, a store of another model or damaged metadata.
    static int storedVersion(const std::string& path, const std::string& modelName);
    ~SqlStore();
    SqlStore(const SqlStore&) = delete;
    SqlStore& operator=(const SqlStore&) = delete;

    // One statement (text after it is refused).
    SqlStatement prepare(const std::string& sql);
    // Runs one statement with its parameters; returns the rows changed.
    int execute(const std::string& sql, const std::vector<Value>& parameters = {});
    // Runs one statement and returns every row.
    std::vector<std::vector<Value>> query(const std::string& sql, const std::vector<Value>& parameters = {});
    int64_t lastInsertRowId() const;

    void beginTransaction();
    void commit();
    void rollback();
    // Runs fn in a transaction: committed when it returns, rolled back when
    // it throws (the exception goes on).
    void transaction(const std::function<void()>& fn);

    int version() const { return m_version; }
    const std::string& path() const { return m_path; }

private:
    SqlStore(std::string path, sqlite3* db) : m_path(std::move(path)), m_db(db) {}
    void migrate(const SqlModel& model);
    void executeScript(const std::string& sql);
    [[noreturn]] void fail(int code, const std::string& what) const;

    std::string m_path;
    sqlite3* m_db;
    int m_version = 0;
};

} // namespace pf
