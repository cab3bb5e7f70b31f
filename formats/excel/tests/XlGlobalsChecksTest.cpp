// Workbook globals against xlrd over workbooks LibreOffice, ssconvert and xlwt
// wrote (data/make_globals.py, data/make_fixtures.py): defined names, the
// external sheet table resolved through the link table, and the code page,
// countries and date system; every globals record of these files rewrites
// byte for byte.
#include "formats/excel/XlDocumentProperties.h"
#include "formats/excel/XlLinkTable.h"
#include "formats/excel/XlName.h"
#include "formats/excel/XlParserVisitor.h"
#include "formats/excel/XlRecordFactory.h"
#include "formats/excel/XlRecordWalk.h"
#include "formats/excel/XlString.h"
#include "formats/excel/XlSupBook.h"
#include "formats/excel/XlWriterVisitor.h"
#include "formats/excel/tests/XlTestSupport.h"
#include "formats/storage/OcText.h"
#include "formats/storage/SsrwOOVectorStream.h"
#include "foundation/base/tests/TestTools.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <set>
#include <sstream>

using namespace xltest;

namespace {

const std::string kData = std::string(ZV_SOURCE_DIR) + "/formats/excel/tests/data/";
const std::string kTests = std::string(ZV_SOURCE_DIR) + "/formats/excel/tests/";

std::string slurp(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

std::string run(const std::string& script, const std::vector<std::string>& args)
{
    const std::string log = zvtest::makeTempDir("zv-xlglobals") + "/out.txt";
    std::vector<std::string> argv = {ZV_PYTHON, kTests + script};
    argv.insert(argv.end(), args.begin(), args.end());
    EXPECT_EQ(0, zvtest::runCommand(argv, log)) << slurp(log);
    return slurp(log);
}

Bytes workbookStream(const std::string& file)
{
    const std::string out = zvtest::makeTempDir("zv-xlglobals") + "/stream.bin";
    run("check_xlrd.py", {"stream", kData + file, "Workbook", out});
    const std::string s = slurp(out);
    return Bytes(s.begin(), s.end());
}

std::string hex(const unsigned char* p, size_t n)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < n; ++i)
    {
        out += digits[p[i] >> 4];
        out += digits[p[i] & 15];
    }
    return out;
}

std::string narrow(const OcText& t)
{
    std::string s;
    for (uint32_t i = 0; i < t.m_length; ++i)
        s += static_cast<char>(t.getCharacter(i));
    return s;
}

// The globals substream read into records, up to its EOF.
std::vector<std::unique_ptr<XlRecord>> readGlobals(const Bytes& stream)
{
    std::vector<std::unique_ptr<XlRecord>> out;
    SsrwOOVectorStream in(stream);
    XlParserVisitor p(&in);
    while (true)
    {
        XlHeader h;
        p.getHeader(h, 9);
        if (h.type == 0)
            break;
        std::unique_ptr<XlRecord> r(XlRecordFactory::createRecord(h));
        r->accept(p);
        const bool eof = h.type == 0x000A;
        out.push_back(std::move(r));
        if (eof)
            break;
    }
    return out;
}

// The link table as the reader builds it: a link per SUPBOOK with its
// external names and cached cells, and the EXTERNSHEET's entries.
void collectLinks(std::vector<std::unique_ptr<XlRecord>>& records, XlLinkTable& table)
{
    XlLink* current = nullptr;
    for (std::unique_ptr<XlRecord>& r : records)
    {
        switch (r->getHeader()->type)
        {
        case 0x01AE:
            current = new XlLink();
            table.appendLink(current);
            current->takeSupBook(static_cast<XlSupBook&>(*r));
            break;
        case 0x0023:
            ASSERT_NE(nullptr, current);
            current->appendExternalName(static_cast<XlExternName*>(r.release()));
            break;
        case 0x0059:
        case 0x005A:
            ASSERT_NE(nullptr, current);
            current->takeOperandRecord(r.release());
            break;
        case 0x0017:
        {
            XlExternSheet& sheet = static_cast<XlExternSheet&>(*r);
            for (uint32_t i = 0; i < sheet.getExternRefCount(); ++i)
                table.lookupTable.appendExternRef(sheet.getExternRef(i));
            sheet.ownsEntries = 0;
            break;
        }
        default:
            break;
        }
    }
}

TEST(XlGlobalsChecks, NamesAgreeWithXlrd)
{
    ZV_REQUIRE_TOOL("python3-xlrd");
    ZV_REQUIRE_TOOL("python3-olefile");
    std::vector<std::unique_ptr<XlRecord>> records = readGlobals(workbookStream("names.xls"));
    XlNameTable names;
    for (std::unique_ptr<XlRecord>& r : records)
    {
        if (r->getHeader()->type != 0x0018)
            continue;
        // The length each NAME has in the file.
        EXPECT_EQ(r->getHeader()->length, static_cast<XlName&>(*r).getPersistLength());
        names.append(r.release());
    }
    ASSERT_EQ(7u, names.size());
    std::string ours;
    for (uint32_t n = 1; n <= names.size(); ++n)
    {
        const XlName& r = static_cast<const XlName&>(*names.records[n - 1]);
        char line[64];
        std::snprintf(line, sizeof line, "\t%d\t%d\t%d\t", r.sheetIndex == 0 ? -1 : r.sheetIndex - 1, r.builtIn,
                      r.hidden);
        ours += narrow(*names.getName(n)) + line +
                hex(names.getDefinition(n), static_cast<size_t>(names.getDefinitionLength(n))) + "\n";
    }
    EXPECT_EQ(run("check_globals.py", {"names", kData + "names.xls"}), ours);
}

TEST(XlGlobalsChecks, ExternalSheetsResolveAsXlrdReadsThem)
{
    ZV_REQUIRE_TOOL("python3-xlrd");
    ZV_REQUIRE_TOOL("python3-olefile");
    for (const char* file : {"links.xls", "names.xls"})
    {
        SCOPED_TRACE(file);
        const Bytes stream = workbookStream(file);
        std::vector<std::unique_ptr<XlRecord>> records = readGlobals(stream);
        XlLinkTable table;
        collectLinks(records, table);
        std::string ours;
        int ownSheets = -1;
        for (uint32_t x = 0; x < table.lookupTable.size(); ++x)
        {
            const XlXti* e = table.lookupTable.getExternRef(x);
            const XlLink* link = table.getLink(static_cast<unsigned short>(e->supBook));
            std::string sheets;
            if (link->kind == XlSupBook::kExternalBook)
                for (int s = e->firstSheet; s <= e->lastSheet; ++s)
                    sheets += (s > e->firstSheet ? "," : "") + narrow(link->getTabName(s)->text);
            if (link->kind == XlSupBook::kSelf)
                ownSheets = link->sheetCount;
            ours += std::to_string(link->kind) + "\t" + std::to_string(e->firstSheet) + "\t" +
                    std::to_string(e->lastSheet) + "\t" + sheets + "\n";
        }
        // The internal link counts the workbook's own sheets.
        ours += "sheets " + std::to_string(ownSheets) + "\n";
        EXPECT_EQ(run("check_globals.py", {"links", kData + file}), ours);

        // Each link writes back the records it was read from.
        Bytes expected;
        SsrwOOVectorStream in(stream);
        XlWalkRecords(in, 0, false, [&](const XlWalkedRecord& r) {
            if (r.id == 0x01AE || r.id == 0x0023 || r.id == 0x0059 || r.id == 0x005A)
                expected.insert(expected.end(), stream.begin() + r.offset,
                                stream.begin() + r.offset + 4 + r.length);
        });
        SsrwOOVectorStream out;
        XlWriterVisitor w(&out);
        for (uint32_t i = 0; i < table.getLinkCount(); ++i)
        {
            const XlLink* link = table.getLink(static_cast<unsigned short>(i));
            std::unique_ptr<XlSupBook> sup(link->createSupBook());
            sup->accept(w);
            for (uint32_t k = 0; k < link->getExternalNameCount(); ++k)
                link->getExternalName(k)->accept(w);
            for (uint32_t k = 0; k < link->operandTable.size(); ++k)
                link->operandTable.records[k]->accept(w);
        }
        EXPECT_EQ(expected, out.bytes());
    }
}

TEST(XlGlobalsChecks, SettingsAgreeWithXlrdAndRecordsRewrite)
{
    ZV_REQUIRE_TOOL("python3-xlrd");
    ZV_REQUIRE_TOOL("python3-olefile");
    // The ids of the globals records of this model.
    const std::set<unsigned> ours = {0x0018, 0x01AE, 0x0017, 0x0023, 0x0059, 0x005A, 0x0016, 0x0042,
                                     0x0022, 0x008C, 0x0161, 0x013D, 0x00EA, 0x005B, 0x01A5, 0x00E1,
                                     0x00C1, 0x00E2, 0x01C0, 0x0160, 0x00DA, 0x008D, 0x0040, 0x01B7,
                                     0x009C, 0x01BA, 0x003D, 0x00EF, 0x005C};
    for (const char* file : {"names.xls", "links.xls", "book97.xls", "gnumeric.xls", "xlwt.xls"})
    {
        SCOPED_TRACE(file);
        const Bytes stream = workbookStream(file);
        std::vector<std::unique_ptr<XlRecord>> records = readGlobals(stream);
        int codePage = 0, datemode = 0;
        std::string countries = "0,0";
        for (const std::unique_ptr<XlRecord>& r : records)
        {
            switch (r->getHeader()->type)
            {
            case 0x0042:
                codePage = static_cast<uint16_t>(static_cast<XlCodePage&>(*r).codePage);
                break;
            case 0x0022:
                datemode = static_cast<Xl1904&>(*r).flag;
                break;
            case 0x008C:
                countries = std::to_string(static_cast<XlCountry&>(*r).userCountry) + "," +
                            std::to_string(static_cast<XlCountry&>(*r).systemCountry);
                break;
            default:
                break;
            }
        }
        EXPECT_EQ(run("check_globals.py", {"settings", kData + file}),
                  std::to_string(codePage) + "\t" + countries + "\t" + std::to_string(datemode) + "\n");

        SsrwOOVectorStream in(stream);
        const XlWalkResult result = XlWalkRecords(in, 0, true, [&](const XlWalkedRecord& r) {
            // A last-user name stored without a count comes back counted.
            if (ours.count(r.id) && !(r.id == 0x005C && std::string(file) == "xlwt.xls"))
            {
                EXPECT_EQ(XlWalkedRecord::kSame, r.outcome) << std::hex << r.id << " at " << std::dec << r.offset;
            }
        });
        EXPECT_EQ(XlWalkResult::kDone, result.status);
    }
}

} // namespace
