// zelvane ppt-dir FILE [--pictures] [--macros]: how a .ppt ties together, as
// the binary reader resolves it. One line of Current User fields, one line
// per user edit from the newest, one per persist reference (current or
// superseded by a newer directory fragment), then the top-level records the
// reader lists (offset, type, length, persist reference or -1). With
// --pictures one line per blip-store entry (number, record type, offset in
// "Pictures", body length, SHA-256 of the body; "empty" for an empty entry,
// "error CODE" when it cannot be read); with --macros one line per
// storage and stream of the macro project. Every record, picture and the
// macros are read in any case; a read that fails is reported on stderr and
// the exit status is then 1.
#include "formats/powerpoint/PptFileListing.h"
#include "formats/powerpoint/PptPersistDir.h"
#include "foundation/base/CsException.h"
#include "tools/zelvane/JsonText.h"
#include "tools/zelvane/Sha256.h"
#include "tools/zelvane/Verb.h"

#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

namespace {

const char kPptDirUsage[] = "usage: zelvane ppt-dir FILE [--pictures] [--macros]";

std::string hex(uint32_t v, int width)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%0*" PRIX32, width, v);
    return buf;
}

std::string digest(const std::vector<uint8_t>& bytes)
{
    zelvane::Sha256 sha;
    sha.update(bytes.data(), bytes.size());
    return sha.hexDigest();
}

// The message for an opening failure.
std::string directoryFailure(int32_t code)
{
    switch (code)
    {
    case 8006: return "encrypted presentation (8006)";
    case 8003: return "not a PowerPoint file (8003)";
    case 4001: return "broken user edit chain (4001)";
    default: return "cannot read the presentation (" + std::to_string(code) + ")";
    }
}

std::string listing(const PptFileListing& l, bool pictures, bool macros)
{
    std::u16string user;
    for (char c : l.userName)
        user += static_cast<char16_t>(static_cast<unsigned char>(c));
    std::string out = "current-user token " + hex(l.token, 8) + " edit " + std::to_string(l.currentEdit) + " name " +
                      zelvane::jsonQuoted(user) + " unicode " + zelvane::jsonQuoted(l.unicodeUserName) + "\n";
    for (const PptFileListing::Edit& e : l.edits)
        out += "edit " + std::to_string(e.offset) + " previous " + std::to_string(e.previous) + " directory " +
               std::to_string(e.directory) + " document " + std::to_string(e.documentRef) + " seed " +
               std::to_string(e.seed) + "\n";
    for (const PptFileListing::Reference& r : l.references)
        out += "ref " + std::to_string(r.ref) + " " + std::to_string(r.offset) +
               (r.current ? " current\n" : " superseded\n");
    for (const PptFileListing::Record& r : l.records)
        out += "record " + std::to_string(r.offset) + " " + hex(r.type, 4) + " " + std::to_string(r.length) + " " +
               std::to_string(r.ref) + "\n";
    if (pictures)
        for (const PptFileListing::Picture& p : l.pictures)
            out += p.error ? "picture " + std::to_string(p.number) + " error " + std::to_string(p.error) + "\n"
                   : p.type == 0xF018 ? "picture " + std::to_string(p.number) + " empty\n"
                                    : "picture " + std::to_string(p.number) + " " + hex(p.type, 4) + " " +
                                              std::to_string(p.offset) + " " + std::to_string(p.body.size()) + " " +
                                              digest(p.body) + "\n";
    if (macros)
        for (const PptFileListing::MacroEntry& m : l.macros)
            out += m.stream ? "stream " + zelvane::jsonQuoted(m.path) + " " + std::to_string(m.bytes.size()) + " " +
                                      digest(m.bytes) + "\n"
                            : "storage " + zelvane::jsonQuoted(m.path) + "\n";
    return out;
}

int runPptDir(const std::vector<std::string>& args)
{
    bool pictures = false, macros = false;
    std::string path;
    for (const std::string& a : args)
    {
        if (a == "--pictures")
            pictures = true;
        else if (a == "--macros")
            macros = true;
        else if (path.empty() && !a.empty() && a[0] != '-')
            path = a;
        else
            return zelvane::fail(kPptDirUsage);
    }
    if (path.empty())
        return zelvane::fail(kPptDirUsage);
    FILE* f = zelvane::openInput(path);
    if (!f)
        return zelvane::kExitFailure;
    PptFileListing l;
    std::string error;
    try
    {
        PptListFile(f, l);
    }
    catch (const CsException& e)
    {
        error = path + ": " + directoryFailure(e.m_code);
    }
    std::fclose(f);
    if (!error.empty())
        return zelvane::fail(error);
    if (l.repaired)
        std::fprintf(stderr, "zelvane: %s: %s\n", path.c_str(), PptPersistDir::kRepairedNotice);
    const std::string out = listing(l, pictures, macros);
    std::fwrite(out.data(), 1, out.size(), stdout);
    for (int32_t code : l.failures)
        std::fprintf(stderr, "zelvane: %s: a record could not be read (%d)\n", path.c_str(), static_cast<int>(code));
    if (std::fflush(stdout) != 0)
        return zelvane::fail("cannot write the listing");
    return l.failures.empty() ? 0 : 1;
}

zelvane::VerbRegistrar registerPptDir({"ppt-dir", "FILE [--pictures] [--macros]",
                                       "show how a .ppt's user edits and persist directory tie it together", runPptDir});

} // namespace
