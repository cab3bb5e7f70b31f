#pragma once
#include <cstdio>
#include <string>
#include <vector>

namespace ORX {
struct SaveFailure;
}

namespace zelvane {

// One verb of the command-line host. `run` gets the arguments after the verb
// and returns the exit status; errors are reported with fail().
struct Verb
{
    const char* name;
    const char* usage;   // arguments, for example "FILE"
    const char* summary; // one line for --help
    int (*run)(const std::vector<std::string>& args);
};

// Registers a verb at start-up: `static zelvane::VerbRegistrar r({...});`.
struct VerbRegistrar
{
    explicit VerbRegistrar(const Verb& verb);
};

const Verb* findVerb(const std::string& name);
// Runs the host on its command line (argv[1] is the verb) and returns the
// exit status: what main() does.
int hostMain(int argc, char** argv);
std::vector<Verb> allVerbs();

// Prints "zelvane: <message>" on stderr and returns the error exit status 2.
int fail(const std::string& message);
// A save whose new file could not be written (saveBeside's failure): prints
// "zelvane: OUT: cannot write: REASON", the system's text for the error, or
// "zelvane: OUT: a FIFO, not a regular file: not replaced" for a destination
// a save never replaces, and returns the error exit status.
int failWrite(const std::string& out, const ORX::SaveFailure& failure);
// When the process's private temporary folder cannot be made ($TMPDIR names a
// missing or read-only folder), prints that as a failed write, in one line,
// and answers true: a failure met while working through temporary files is
// then neither the input's nor the output's. Else prints nothing.
bool failedTemporaryFolder();
// A layout scale from 0.05 to 20 (--scale S of the layout verbs); false for
// anything else.
bool parseScale(const std::string& text, float& scale);
// A folder for a verb's output files, made when missing; false after
// printing why it cannot be ("PATH: not a folder", "PATH: cannot make the
// folder").
bool ensureFolder(const std::string& path);

// Opens an input file for reading. A file that cannot be opened prints
// "PATH: cannot open", one that is not a regular file (a folder, a device)
// "PATH: cannot read"; both return null, and the verb returns kExitFailure.
FILE* openInput(const std::string& path);
// The whole of a small input file (a script, a picture) into out; false
// after printing why it cannot be read ("PATH: cannot open", "PATH: cannot
// read", "PATH: larger than N MB" past limitMb), or after putting the reason
// (without the path) into *why instead when why is given.
bool readSmallFile(const std::string& path, std::string& out, size_t limitMb = 64, std::string* why = nullptr);

// Exit status for a usage error or a failure.
constexpr int kExitFailure = 2;

// Ends a verb whose outputs are all complete (written, checked, closed or
// renamed into place) with status. Where the program allows it
// (allowQuickEnd), the standard streams are flushed and the process ends
// here through quick_exit, leaving the verb's workbook and tables to the
// system instead of freeing them piece by piece; the temporary folder is
// removed as at exit. Elsewhere (the tests, which run verbs in-process and
// check that everything is freed) it returns status and the caller frees as
// usual. Either way the exit status and what was printed are the same.
int endVerb(int status);
// Lets endVerb end the process: called by main() of the program.
void allowQuickEnd();
// Whether endVerb ends the process: what a verb holds for endVerb need not
// be let go before it.
bool quickEndAllowed();
// Whether standard output took everything written to it: flushes it and
// checks its error flag (a write that failed earlier leaves it set).
bool outputWritten();

} // namespace zelvane
