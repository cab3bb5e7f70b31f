#pragma once
// Small .doc files built in memory for the parser and reader tests: a FIB, a
// complex part with modifier lists and two pieces (8-bit and UTF-16), written
// into a compound file with the project's writer.
#include "foundation/base/ChLog.h"
#include "foundation/base/CsException.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace wordtest {

typedef std::vector<unsigned char> Bytes;

struct StreamSpec
{
    std::string name;
    Bytes data;
};

// The bytes of a compound file holding the given top-level streams.
Bytes compoundFile(const std::vector<StreamSpec>& streams);

// A fast-saved document: main text "Hello " (8-bit piece at 1024, Prm0
// 0x0120) then u"w\u00f6rld\r" (UTF-16 piece at 1100, Prm1 of list 2), three
// modifier lists before the piece table. The table stream is "1Table" unless
// use0Table; both table streams when bothTables (the other one holds a
// complex part whose single 8-bit piece reads "ABCDEFGHIJKL").
struct FastSaved
{
    uint16_t nProduct = 0x2000;
    bool use0Table = false;
    bool bothTables = false;
    // The FIB's table bit names the other stream than the one written.
    bool flagNamesOther = false;
    // A "Data" stream with these bytes when not empty.
    Bytes data;
    uint16_t lid = 0x0409;
    bool word97Saved = false;
    // Structures placed in the table stream after the complex part, each at
    // the FIB entry given (below 93).
    std::vector<std::pair<uint16_t, Bytes>> tables;
    Bytes build() const;
};

// Reads a whole file; empty when it cannot be read.
Bytes readFile(const std::string& path);

// Runs a command with its output captured into a string; returns the exit status.
int capture(const std::vector<std::string>& argv, std::string& out);

std::string hexOf(const std::u16string& text);

// The code of the CsException the call throws; 0 when it throws none.
template <class F> int thrown(F f)
{
    try {
        f();
    } catch (const CsException& e) {
        return e.m_code;
    }
    return 0;
}

// Sends the debug log to a temporary file while it lives.
struct LogCapture
{
    FILE* previous = g_pFile;
    FILE* file = std::tmpfile();
    LogCapture() { g_pFile = file; }
    ~LogCapture()
    {
        g_pFile = previous;
        std::fclose(file);
    }
    std::string text();
};

int occurrences(const std::string& s, const std::string& what);

} // namespace wordtest
