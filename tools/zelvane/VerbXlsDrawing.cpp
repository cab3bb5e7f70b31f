// zelvane xls-drawing FILE: one line per OfficeArt record of the workbook's
// drawing group and of each sheet's drawing: the drawing (`group` or the
// sheet index), depth, type, instance, version and length, tab-separated; a
// client anchor adds its flags, its cells (left column, top row, right
// column, bottom row) and the offsets inside them.
#include "formats/excel/XlDrawingListing.h"
#include "tools/zelvane/Verb.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

int runXlsDrawing(const std::vector<std::string>& args)
{
    if (args.size() != 1)
        return zelvane::fail("usage: zelvane xls-drawing FILE");
    const std::string& path = args[0];
    FILE* f = zelvane::openInput(path);
    if (!f)
        return zelvane::kExitFailure;
    std::string out;
    const int32_t code = XlListDrawings(f, nullptr, [&](const XlDrawingRecordLine& r) {
        char line[200];
        const std::string drawing = r.sheet < 0 ? "group" : std::to_string(r.sheet);
        std::snprintf(line, sizeof line, "%s\t%u\t0x%04X\t%d\t%u\t%d", drawing.c_str(), r.depth,
                      r.header.m_recordType, r.header.m_instance, r.header.m_version, r.header.m_dataLength);
        out += line;
        if (r.anchor)
        {
            std::snprintf(line, sizeof line, "\t0x%04X\t%d %d %d %d\t%d %d %d %d", r.anchorFlags, r.bounds[0],
                          r.bounds[1], r.bounds[2], r.bounds[3], r.adjustments[0], r.adjustments[1],
                          r.adjustments[2], r.adjustments[3]);
            out += line;
        }
        out += '\n';
    });
    std::fclose(f);
    switch (code)
    {
    case 0:
        break;
    case -1:
    case -2:
        return zelvane::fail(path + ": the workbook is password-protected");
    case 8004:
        return zelvane::fail(path + ": no workbook stream");
    default:
        if (code > 0 && code < 100)
            return zelvane::fail(path + ": not a compound file");
        return zelvane::fail(path + ": damaged drawing (code " + std::to_string(code) + ")");
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    if (std::fflush(stdout) != 0)
        return zelvane::fail("cannot write the listing");
    return 0;
}

zelvane::VerbRegistrar registerXlsDrawing({"xls-drawing", "FILE",
                                           "list the OfficeArt records of a workbook's drawing group and sheet drawings", runXlsDrawing});

} // namespace
