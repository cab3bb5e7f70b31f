// External references against xlrd over a workbook LibreOffice wrote
// (data/make_globals.py) that refers to a second workbook (SUPBOOK of an
// external book with XCT/CRN caches) and across its own three sheets: each
// XTI resolves through the link table to the book and sheets xlrd names, and
// the links write back the records they were read from.
#include "formats/excel/XlLinkTable.h"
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
#include <sstream>

namespace xl_globals_checks_test {

using namespace xltest;

namespace {

const std::string kData = std::string(ZV_SOURCE_DIR) + "/formats/excel/tests/data/";
const std::string kTests = std::string(ZV_SOURCE_DIR) + "/formats/excel/tests/";

std::string run(const std::string& script, const std::vector<std::string>& args)
{
    const std::string log = zvtest::makeTempDir("zv-xlglobals") + "/out.txt";
    std::vector<std::string> argv = {ZV_PYTHON, kTests + script};
    argv.insert(argv.end(), args.begin(), args.end());
    EXPECT_EQ(0, zvtest::runCommand(argv, log)) << zvtest::readFile(log);
    return zvtest::readFile(log);
}

Bytes workbookStream(const std::string& file)
{
    const std::string out = zvtest::makeTempDir("zv-xlglobals") + "/stream.bin";
    run("check_xlrd.py", {"stream", kData + file, "Workbook", out});
    const std::string s = zvtest::readFile(out);
    return Bytes(s.begin(), s.end());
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
        {
            // The link takes over the SUPBOOK's name and sheet names.
            XlSupBook& sup = static_cast<XlSupBook&>(*r);
            current = new XlLink();
            table.appendLink(current);
            current->kind = sup.kind;
            current->sheetCount = sup.sheetCount;
            current->takeEncodedName(sup.encodedName);
            sup.ownsEncodedName = 0;
            for (uint32_t i = 0; i < sup.tabNames.m_count; ++i)
                current->appendTabName(sup.tabNames[i]);
            sup.ownsTabNames = 0;
            break;
        }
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
            for (uint32_t i = 0; i < sheet.entries.m_count; ++i)
                table.lookup.appendExternRef(sheet.getExternRef(i));
            sheet.ownsEntries = 0;
            break;
        }
        default:
            break;
        }
    }
}

TEST(XlGlobalsChecks, ExternalSheetsResolveAsXlrdReadsThem)
{
    ZV_REQUIRE_TOOL("python3-xlrd");
    ZV_REQUIRE_TOOL("python3-olefile");
    for (const char* file : {"links.xls", "names97.xls"})
    {
        SCOPED_TRACE(file);
        const Bytes stream = workbookStream(file);
        std::vector<std::unique_ptr<XlRecord>> records = readGlobals(stream);
        XlLinkTable table;
        collectLinks(records, table);
        std::string ours;
        int ownSheets = -1;
        for (uint32_t x = 0; x < table.lookup.entries.m_count; ++x)
        {
            const XlXti* e = table.lookup.getExternRef(x);
            const XlLink* link = table.getLink(static_cast<unsigned short>(e->book));
            std::string sheets;
            if (link->kind == XlSupBook::kExternal)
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
        for (uint32_t i = 0; i < table.links.m_count; ++i)
        {
            // A SUPBOOK made from the link's settings, pointing at its names.
            const XlLink* link = table.getLink(static_cast<unsigned short>(i));
            XlSupBook sup;
            sup.kind = link->kind;
            sup.sheetCount = link->sheetCount;
            sup.ownsEncodedName = 0;
            sup.ownsTabNames = 0;
            sup.encodedName = link->encodedName;
            for (uint32_t k = 0; k < link->tabNames.m_count; ++k)
                sup.tabNames.push_back(link->tabNames[k]);
            sup.getHeader()->length = sup.getPersistLength();
            sup.accept(w);
            for (uint32_t k = 0; k < link->externNames.m_count; ++k)
                link->getExternalName(k)->accept(w);
            for (uint32_t k = 0; k < link->operands.records.count(); ++k)
                link->operands.records[k]->accept(w);
        }
        EXPECT_EQ(expected, out.bytes());
    }
}

} // namespace

}  // namespace xl_globals_checks_test
