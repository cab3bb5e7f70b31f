// zelvane pptx-table-style FILE GUID[,GUID...] ROWS COLS [--first-row]
// [--last-row] [--first-col] [--last-col] [--band-row] [--band-col]
// [--master N]: reads a .pptx package and resolves a ROWS x COLS table naming
// the table style GUID (the presentation's own styles and the 74 predefined
// ones) against the theme and colour map of master N (the first by default):
// one line per cell ("r,c fill=#AARRGGBB b= i= color= font=") and one per
// edge ("v r,c" for the vertical edge left of cell r,c, "h r,c" for the one
// above it, the last ones against no cell) with width, compound type, colour
// and dash. A GUID the registry lacks gives a table without style. Several
// GUIDs, separated by commas, are resolved in turn over the one package read,
// each listing after the line "# GUID". ROWS and COLS are 0 to 1000. Bad
// input: one error line, exit status 2.
#include "openxml/pptx/filter/PptxOpen.h"
#include "openxml/pptx/filter/PptxTableStyleBuilders.h"
#include "openxml/pptx/filter/PptxTableStyleText.h"
#include "openxml/pptx/model/PZX_Presentation.h"

#include "foundation/base/CsException.h"
#include "foundation/engine/Utf8.h"
#include "tools/zelvane/PptxFailure.h"
#include "tools/zelvane/Verb.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace pptx_table_style_verb {

const char kUsage[] = "usage: zelvane pptx-table-style FILE GUID[,GUID...] ROWS COLS [--first-row] [--last-row] [--first-col] "
                      "[--last-col] [--band-row] [--band-col] [--master N]";

// A decimal count of at most the limit; false for anything else.
bool Count(const std::string& text, unsigned limit, unsigned& value)
{
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    value = static_cast<unsigned>(std::strtoul(text.c_str(), nullptr, 10));
    return value <= limit;
}

int runPptxTableStyle(const std::vector<std::string>& args)
{
    if (args.size() < 4)
        return zelvane::fail(kUsage);
    const std::string& path = args[0];
    unsigned rows = 0, columns = 0, master = 1;
    if (!Count(args[2], 1000, rows) || !Count(args[3], 1000, columns))
        return zelvane::fail(kUsage);
    ORX::PZX_Filter::PptxTableFlags flags;
    for (size_t i = 4; i < args.size(); ++i)
    {
        const std::string& a = args[i];
        if (a == "--first-row")
            flags.firstRow = true;
        else if (a == "--last-row")
            flags.lastRow = true;
        else if (a == "--first-col")
            flags.firstCol = true;
        else if (a == "--last-col")
            flags.lastCol = true;
        else if (a == "--band-row")
            flags.bandRow = true;
        else if (a == "--band-col")
            flags.bandCol = true;
        else if (a == "--master" && i + 1 < args.size() && Count(args[i + 1], 100000000, master) && master >= 1)
            ++i;
        else
            return zelvane::fail(kUsage);
    }
    // Each GUID of the comma-separated list; an empty one is bad input.
    std::vector<std::string> guids;
    for (size_t start = 0;;)
    {
        const size_t comma = args[1].find(',', start);
        guids.push_back(args[1].substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (guids.back().empty())
            return zelvane::fail(kUsage);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }

    FILE* source = zelvane::openInput(path);
    if (!source)
        return zelvane::kExitFailure;
    std::unique_ptr<FILE, int (*)(FILE*)> sourceHolder(source, std::fclose);
    std::string out;
    try
    {
        std::unique_ptr<ORX::PZX_Engine::PZX_Presentation> presentation(new ORX::PZX_Engine::PZX_Presentation);
        std::vector<std::string> warnings;
        ORX::PZX_Filter::PptxPackageParts parts;
        ORX::PZX_Filter::ReadPptxPackage(source, *presentation, warnings, &parts);
        if (master > presentation->slideMasters.GetCount())
            return zelvane::fail("pptx-table-style: " + path + ": no master " + std::to_string(master));
        for (const std::string& guid : guids)
        {
            if (guids.size() > 1)
                out += "# " + guid + "\n";
            out += ORX::PZX_Filter::PptxTableStyleResolution(*presentation, *parts.tableStyleRegistry,
                                                             ORX::FromUtf8(guid), rows, columns, flags, master - 1);
        }
    }
    catch (const CsException& e)
    {
        return zelvane::fail("pptx-table-style: " + path + ": " + zelvane::pptxFailure(e.m_code));
    }
    catch (const std::bad_alloc&)
    {
        return zelvane::fail("pptx-table-style: " + path + ": out of memory");
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    if (!zelvane::outputWritten())
        return zelvane::fail("pptx-table-style: " + path + ": cannot write the listing");
    return 0;
}

zelvane::VerbRegistrar registerPptxTableStyle(
    {"pptx-table-style",
     "FILE GUID[,GUID...] ROWS COLS [--first-row] [--last-row] [--first-col] [--last-col] [--band-row] [--band-col] "
     "[--master N]",
     "resolve a table naming a table style of a .pptx: each cell's fill and text, each edge's line", runPptxTableStyle});

} // namespace pptx_table_style_verb
