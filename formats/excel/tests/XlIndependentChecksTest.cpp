// Checks against xlrd and olefile over committed workbooks (made by
// data/make_fixtures.py): the record table against xlrd's record ids, every
// record read and written back byte for byte, shared strings read with the
// string parser and written with the string writer, and BOF version codes.
#include "formats/excel/XlAutoFilterTable.h"
#include "formats/excel/XlBof.h"
#include "formats/excel/XlCell.h"
#include "formats/excel/XlChangeHistory.h"
#include "formats/excel/XlColumnTable.h"
#include "formats/excel/XlDataValidityTable.h"
#include "formats/excel/XlDocumentProperties.h"
#include "formats/excel/XlFont.h"
#include "formats/excel/XlFormat.h"
#include "formats/excel/XlFormula.h"
#include "formats/excel/XlHyperlinkTable.h"
#include "formats/excel/XlMergeTable.h"
#include "formats/excel/XlName.h"
#include "formats/excel/XlPageProperties.h"
#include "formats/excel/XlPivotInfoTable.h"
#include "formats/excel/XlPivotReader.h"
#include "formats/excel/XlPivotTable.h"
#include "formats/excel/XlPalette.h"
#include "formats/excel/XlParserVisitor.h"
#include "formats/excel/XlProtection.h"
#include "formats/excel/XlRecord.h"
#include "formats/excel/XlRecordFactory.h"
#include "formats/excel/XlRecordWalk.h"
#include "formats/excel/XlRef.h"
#include "formats/excel/XlRow.h"
#include "formats/excel/XlSheetInfoTable.h"
#include "formats/excel/XlSheetPresentation.h"
#include "formats/excel/XlSst.h"
#include "formats/excel/XlString.h"
#include "formats/excel/XlStringExtractor.h"
#include "formats/excel/XlStyle.h"
#include "formats/excel/XlSupBook.h"
#include "formats/excel/XlWorksheetProperties.h"
#include "formats/excel/XlWriterVisitor.h"
#include "formats/excel/XlXf.h"
#include "formats/excel/tests/XlTestSupport.h"
#include "formats/storage/ProtectionUtil.h"
#include "formats/storage/SsrwOOVectorStream.h"
#include "foundation/base/tests/TestTools.h"
#include "foundation/engine/zvstring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <cstdio>
#include <fstream>
#include <iomanip>
#include <map>
#include <random>
#include <set>
#include <sstream>

namespace xl_independent_checks_test {

using namespace xltest;

namespace {

// ZV_SOURCE_DIR is pasted in at compile time, so these paths point into the source tree and do not
// depend on the working directory. kData ends with a slash, because callers append the bare file
// name to it.
const std::string kData = std::string(ZV_SOURCE_DIR) + "/formats/excel/tests/data/";
const std::string kScript = std::string(ZV_SOURCE_DIR) + "/formats/excel/tests/check_xlrd.py";

// One workbook under test: the file below kData, the name of the stream that holds its records,
// and the version code expected from its first BOF. The code also selects work: tests that compare
// cells or rewritten bytes go on only when it is 9. Some tests build a Fixture of their own for a
// file outside the table.
struct Fixture
{
    const char* file;
    const char* stream;
    int biffCode; // version code of the globals BOF
};
// The first entry has to stay book97.xls: both tests that read the shared strings straight from a
// stream take kFixtures[0], and one of them pairs it with the literal name "book97.xls". A new
// entry is picked up by each test that loops over the table, so it must suit all of them. Only
// biff5.xls has code 8, so it is the one skipped where the BIFF8 layout is required.
const Fixture kFixtures[] = {
    {"book97.xls", "Workbook", 9},
    {"xlwt.xls", "Workbook", 9},
    {"gnumeric.xls", "Workbook", 9},
    {"biff5.xls", "Book", 8},
    // Sheet settings (data/make_settings_fixtures.py).
    {"settings.xls", "Workbook", 9},
    {"settings_xlwt.xls", "Workbook", 9},
    {"views.xls", "Workbook", 9},
    {"protected.xls", "Workbook", 9},
    // Sheet features (data/make_feature_fixtures.py).
    {"hyperlinks.xls", "Workbook", 9},
    {"filters.xls", "Workbook", 9},
    {"scenarios.xls", "Workbook", 9},
    {"validation.xls", "Workbook", 9},
};

// Runs the check script; its output (stdout and stderr) is returned.
std::string runScript(const std::vector<std::string>& args)
{
    // Each call gets a directory of its own, so the log of one run cannot be mistaken for that of
    // another.
    const std::string dir = zvtest::makeTempDir("zv-xlcheck");
    const std::string log = dir + "/out.txt";
    std::vector<std::string> argv = {ZV_PYTHON, kScript};
    argv.insert(argv.end(), args.begin(), args.end());
    const int rc = zvtest::runCommand(argv, log);
    // The check is non-fatal because a fatal gtest assertion needs a function returning void.
    // After a failed run the log is still returned, so a caller that compares it with "OK\n"
    // normally fails as well and shows the script's message.
    EXPECT_EQ(0, rc) << zvtest::readFile(log);
    return zvtest::readFile(log);
}

Bytes streamOf(const Fixture& f)
{
    // The script does the container work: it gets the file, the stream name and an output path,
    // and the raw stream is then read back from that path. No check for an empty result is made
    // here; a caller for which an empty stream would pass unnoticed has to test for it.
    const std::string out = zvtest::makeTempDir("zv-xlstream") + "/stream.bin";
    runScript({"stream", kData + f.file, f.stream, out});
    const std::string s = zvtest::readFile(out);
    return Bytes(s.begin(), s.end());
}

// One line per string: its UTF-16LE bytes in hex, a tab, its runs.
void describe(const XlString& s, std::string& out)
{
    // Four hex digits and the terminator need five bytes. The low byte comes first, so "A"
    // (0x0041) becomes "4100", and an "A" with one run at position 0 and value 5 gives "4100", a
    // tab, "0:5" and a newline. The text is appended to out, not assigned, so callers can collect
    // many strings in one buffer.
    char hex[8];
    for (uint32_t i = 0; i < s.text.m_length; ++i)
    {
        const unsigned u = s.text.getCharacter(i);
        std::snprintf(hex, sizeof hex, "%02x%02x", u & 0xFF, u >> 8);
        out += hex;
    }
    // The tab is written even when there are no runs. Callers that want the text alone cut the
    // line at this tab, which is possible because hex digits cannot contain one.
    out += '\t';
    for (uint32_t r = 0; r < s.getRunCount(); ++r)
    {
        if (r)
            out += ',';
        out += std::to_string(s.runs[r][0]) + ":" + std::to_string(s.runs[r][1]);
    }
    out += '\n';
}

void writeFile(const std::string& path, const std::string& text)
{
    // Binary mode matters because record bytes go through here too: a 0x0A byte must not be
    // expanded to a line end pair on platforms that do so. The stream is closed when the function
    // returns, so a script started afterwards finds the complete file.
    std::ofstream f(path, std::ios::binary);
    f << text;
}

TEST(XlIndependentChecks, FactoryTableAgainstXlrdRecordIds)
{
    ZV_REQUIRE_TOOL("python3-xlrd");
    // The class each id is bound to; xlrd ids outside this list stay generic.
    static const std::map<unsigned, std::string> bound = {
        {0x0004, "XlLabel"},     {0x0006, "XlFormula"},      {0x0007, "XlFmlaString"},  {0x0009, "XlBof"},
        {0x000A, "XlEof"},       {0x000E, "XlPrecision"},    {0x0012, "XlProtect"},     {0x0016, "XlExternCount"},
        {0x0017, "XlExternSheet"}, {0x0018, "XlName"},       {0x001C, "XlNote"},        {0x0022, "Xl1904"},
        {0x0023, "XlExternName"}, {0x0025, "XlDefaultRowHeight"}, {0x002F, "XlFilePass"}, {0x0031, "XlFont"},
        {0x003C, "XlContinue"},  {0x003D, "XlWindow1"},      {0x003E, "XlWindow2"},     {0x0042, "XlCodePage"},
        {0x0055, "XlDefColWidth"}, {0x005C, "XlWriteAccess"}, {0x005D, "XlObjBiff8"},   {0x007D, "XlColInfo"},
        {0x0080, "XlGuts"},      {0x0081, "XlWsBool"},       {0x0082, "XlGridSet"},     {0x0083, "XlHCenter"},
        {0x0084, "XlVCenter"},   {0x0085, "XlBoundSheet"},   {0x008C, "XlCountry"},     {0x0092, "XlPalette"},
        {0x0099, "XlStandardWidth"}, {0x00A0, "XlScl"},      {0x00A1, "XlSetup"},       {0x00BD, "XlMulRk"},
        {0x00BE, "XlMulBlank"},  {0x00D6, "XlRString"},      {0x00D7, "XlDbCell"},      {0x00E0, "XlXf"},
        {0x00E5, "XlMerge"},     {0x00EB, "XlMsoDrawingGroup"}, {0x00EC, "XlMsoDrawing"}, {0x00ED, "XlMsoDrawingSelection"},
        {0x00FC, "XlSst"},       {0x00FD, "XlLabelSst"},     {0x00FF, "XlExtSst"},      {0x01AE, "XlSupBook"},
        {0x01B6, "XlTxo"},       {0x01B8, "XlHLink"},        {0x0200, "XlDimensions"},  {0x0201, "XlBlank"},
        {0x0203, "XlNumberFP"},  {0x0204, "XlLabel"},        {0x0205, "XlBoolErr"},     {0x0207, "XlFmlaString"},
        {0x0208, "XlRow"},       {0x0209, "XlBof"},          {0x020B, "XlIndex"},       {0x0221, "XlArray"},
        {0x0223, "XlExternName"}, {0x0225, "XlDefaultRowHeight"}, {0x0231, "XlFont"},  {0x0236, "XlTable"},
        {0x023E, "XlWindow2"},   {0x027E, "XlRk"},           {0x0293, "XlStyle"},       {0x0406, "XlFormula"},
        {0x0409, "XlBof"},       {0x041E, "XlFormat"},       {0x0443, "XlXf"},          {0x04BC, "XlShrFmla"},
        {0x0800, "XlHLinkToolTip"}, {0x0809, "XlBof"},       {0x0867, "XlSheetProtection"}, {0x0868, "XlRangeProtection"},
        {0x0019, "XlWindowProtect"}, {0x0013, "XlPassword"}, {0x0040, "XlBackup"},      {0x0063, "XlObjProtect"},
        {0x01B0, "XlCondFmt"},   {0x01B1, "XlCf"},           {0x01BE, "XlDV"},          {0x01B2, "XlDVal"},
        {0x00DD, "XlScenProtect"}, {0x0014, "XlHdr"},        {0x0015, "XlFooter"},      {0x0026, "XlLeftMargin"},
        {0x0027, "XlRightMargin"}, {0x0028, "XlTopMargin"},  {0x0029, "XlBottomMargin"}, {0x002A, "XlPrintHeaders"},
        {0x002B, "XlPrintGridlines"}, {0x001A, "XlVerticalPageBreaks"}, {0x001B, "XlHorizPageBreaks"},
        {0x0041, "XlPane"},      {0x001D, "XlSelection"},    {0x0862, "XlSheetTab"},    {0x0866, "XlHdrFooterDrawing"},
        {0x0160, "XlUsesElfs"},  {0x01AF, "XlProt4Rev"},     {0x01BC, "XlProt4RevPass"}, {0x013D, "XlTabId"},
        {0x005B, "XlFileSharing"}, {0x01A5, "XlFileSharing2"}, {0x0059, "XlXct"},       {0x005A, "XlCrn"},
        {0x01BA, "XlCodeName"},  {0x01C0, "XlExcel9"},       {0x00E1, "XlInterfaceHdr"}, {0x00E2, "XlInterfaceEnd"},
        {0x00C1, "XlMms"},       {0x0161, "XlDsf"},          {0x00DA, "XlBookBool"},    {0x008D, "XlHideObj"},
        {0x01B7, "XlRefreshAll"}, {0x009C, "XlFnGroupCount"}, {0x00EA, "XlTabIdConf"},  {0x00EF, "XlRubi"},
        {0x000C, "XlCalcCount"}, {0x000D, "XlCalcMode"},     {0x000F, "XlRefMode"},     {0x0010, "XlDelta"},
        {0x0011, "XlIteration"}, {0x005F, "XlSaveRecalc"},   {0x01C1, "XlRecalcID"},    {0x005E, "XlUnCalced"},
        {0x0060, "XlTemplate"},  {0x0086, "XlWriteProt"},    {0x0087, "XlAddIn"},       {0x007F, "XlImData"},
        {0x00E9, "XlImData"},    {0x0033, "XlPrintSize"},    {0x004D, "XlPls"},         {0x0050, "XlDCon"},
        {0x0051, "XlDConRef"},   {0x0052, "XlDConName"},     {0x0088, "XlEdg"},         {0x0089, "XlPub"},
        {0x0090, "XlSort"},      {0x0091, "XlSub"},          {0x0096, "XlSound"},       {0x0098, "XlLpr"},
        {0x009A, "XlFnGroupName"}, {0x009B, "XlFilterMode"}, {0x009D, "XlAutoFilterInfo"}, {0x009E, "XlAutoFilter"},
        {0x00A9, "XlCoordList"}, {0x00AB, "XlGcw"},          {0x00AE, "XlScenMan"},     {0x00AF, "XlScenario"},
        {0x00B0, "XlSxView"},    {0x00B1, "XlSxVd"},         {0x00B2, "XlSxVi"},        {0x00B4, "XlSxIVd"},
        {0x00B5, "XlSxLi"},      {0x00B8, "XlDocRoute"},     {0x00B9, "XlRecipName"},   {0x00C2, "XlAddMenu"},
        {0x00C3, "XlDelMenu"},   {0x00C5, "XlSxDI"},         {0x00C6, "XlSxDB"},        {0x00CD, "XlSxString"},
        {0x00D0, "XlSxTbl"},     {0x00D1, "XlSxTbRgiItm"},   {0x00D2, "XlSxTbPg"},      {0x00D3, "XlObjProj"},
        {0x00D5, "XlSxIDStm"},   {0x00DB, "XlParamQry"},     {0x00DC, "XlSxExt"},       {0x00DE, "XlOleSize"},
        {0x00E3, "XlSxVs"},      {0x00F0, "XlSxRule"},       {0x00F1, "XlSxEx"},        {0x00F2, "XlSxFilt"},
        {0x00F6, "XlSxName"},    {0x00F7, "XlSxSelect"},     {0x00F8, "XlSxPair"},      {0x00F9, "XlSxFmla"},
        {0x00FB, "XlSxFormat"},  {0x0100, "XlSxVdEx"},       {0x0103, "XlSxFormula"},   {0x0122, "XlSxDBEx"},
        {0x015F, "XlLabelRanges"}, {0x0162, "XlModify"},     {0x01A9, "XlUserBView"},   {0x01AA, "XlUsersViewBegin"},
        {0x01AB, "XlUsersViewEnd"}, {0x01AD, "XlQsi"},       {0x01B5, "XlDConBin"},     {0x01BB, "XlSxFDBType"},
        {0x0872, "XlList"},      {0x088B, "XlPageLayoutView"},
    };
    // Every bound id has its class in the factory's table, and the table
    // binds nothing else.
    unsigned n = 0;
    // The call returns the table and stores its entry count in n. Equal counts together with the
    // loop below, which looks up each table entry in the map, check both directions: an extra id
    // fails the lookup, and a missing one makes the counts differ unless a duplicate entry hides
    // it.
    const XlRecordFactoryEntry* table = XlRecordFactory::mainTable(&n);
    EXPECT_EQ(bound.size(), n);
    for (unsigned i = 0; i < n; ++i)
    {
        auto it = bound.find(table[i].id);
        // This has to be fatal, since the next line reads through the iterator and the end
        // iterator may not be dereferenced.
        ASSERT_NE(bound.end(), it) << std::hex << table[i].id;
        EXPECT_EQ(it->second, table[i].className) << std::hex << table[i].id;
    }
    // xlrd's ids: a bound id makes its class when the class is switched on,
    // a generic record otherwise; an id the table does not bind is generic.
    std::istringstream lines(runScript({"ids"}));
    std::string name;
    unsigned id = 0;
    unsigned seen = 0;
    // The script prints pairs of a name and a decimal id, separated by white space. The loop ends
    // at the first pair that does not parse, which is why the number of pairs is checked
    // afterwards.
    while (lines >> name >> id)
    {
        ++seen;
        // The factory takes ids as signed 16-bit values, so ids from 0x8000 up arrive negative.
        // The map lookup keeps the unsigned id, because the keys of the map are unsigned.
        const short sid = static_cast<short>(id);
        auto it = bound.find(id);
        const char* tableClass = XlRecordFactory::tableClassName(sid);
        if (it == bound.end())
        {
            EXPECT_EQ(nullptr, tableClass) << name;
            EXPECT_STREQ("XlGenericRecord", XlRecordFactory::createdClassName(sid)) << name;
            continue;
        }
        ASSERT_NE(nullptr, tableClass) << name;
        EXPECT_EQ(it->second, tableClass) << name;
        // Being in the table is not enough to get the class: an id that is switched off keeps its
        // table name, yet createdClassName has to report the generic record for it. Both answers
        // are checked, so a change to the switches does not break this test by itself.
        EXPECT_STREQ(XlRecordFactory::isSwitchedOn(sid) ? tableClass : "XlGenericRecord",
                     XlRecordFactory::createdClassName(sid))
            << name;
    }
    // Guards against an empty or cut listing, with which the loop above would pass after checking
    // little or nothing. At least 91 ids must have been read.
    EXPECT_GT(seen, 90u);
    // No id from 0x1000 to 0x10FF may be bound to a class in the main table.
    for (unsigned chart = 0x1000; chart <= 0x10FF; ++chart)
        EXPECT_EQ(nullptr, XlRecordFactory::tableClassName(static_cast<short>(chart)));
    // Samples the upper half of the id range in steps of 0x111: 0x8000, 0x8111 and so on up to
    // 0xFFF8, which is 121 ids. All of them turn negative in the cast, so a table search that
    // mishandled the sign would show up here.
    for (unsigned high = 0x8000; high <= 0xFFFF; high += 0x111)
        EXPECT_STREQ("XlGenericRecord", XlRecordFactory::createdClassName(static_cast<short>(high)));

    // The revision log has a table of its own because ids are reused there with another meaning:
    // 0x001C is XlNote in the main table and XlRevisionNote here, and 0x013D is XlTabId there and
    // XlRevisionTabId here. A lookup therefore has to know which kind of stream it serves.
    static const std::map<unsigned, std::string> revision = {
        {0x001C, "XlRevisionNote"}, {0x0136, "XlRevisionVersionNumber"}, {0x0137, "XlRevisionInsertDelete"},
        {0x0138, "XlRevisionHeader"}, {0x013B, "XlRevisionChangeCell"}, {0x013D, "XlRevisionTabId"},
        {0x013E, "XlRevisionRenameSheet"}, {0x013F, "XlRevisionSort"}, {0x0140, "XlRevisionMove"},
        {0x0141, "XlRevisionCopy"}, {0x014A, "XlRevisionFormat"}, {0x014B, "XlRevisionAutoFmt"},
        {0x014C, "XlRevisionDeleteShape"}, {0x014D, "XlRevisionInsertShape"}, {0x014E, "XlRevisionMoveBegin"},
        {0x014F, "XlRevisionMoveEnd"}, {0x0150, "XlRevisionInsertDeleteBegin"}, {0x0151, "XlRevisionInsertDeleteEnd"},
        {0x0152, "XlRevisionConflict"}, {0x0153, "XlRevisionDefineName"}, {0x0194, "XlRevisionExclusive"},
        {0x0195, "XlRevisionFileLock"}, {0x0196, "XlRevisionInfo"}, {0x01AC, "XlRevisionUserView"},
    };
    table = XlRecordFactory::revisionTable(&n);
    EXPECT_EQ(revision.size(), n);
    // The at() call throws for an id missing from the map, and gtest reports that as a failure, so
    // no separate lookup check is needed here.
    for (unsigned i = 0; i < n; ++i)
        EXPECT_EQ(revision.at(table[i].id), table[i].className);
}

TEST(XlIndependentChecks, EveryRecordWritesBackAsRead)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    for (const Fixture& f : kFixtures)
    {
        const Bytes source = streamOf(f);
        // An empty stream would walk through without a single record and satisfy most of the
        // checks below, so it is ruled out first.
        ASSERT_FALSE(source.empty()) << f.file;
        SsrwOOVectorStream in(source);
        std::string written;
        size_t last = 0;
        // The walk hands over each record with its source bytes and the bytes the writer made from
        // it. Joining the written parts in order gives a whole stream that the script can compare
        // with the file, which also catches errors in the order or number of records that a check
        // of single records would miss.
        const XlWalkResult r = XlWalkRecords(in, 0, true, [&](const XlWalkedRecord& rec) {
            written.append(rec.written.begin(), rec.written.end());
            // Offset plus source size is the end of the record in the stream. After the walk, last
            // is the end of the final record, and what follows it may only be zero padding; any
            // other byte means that the walk stopped while data was still left.
            last = rec.offset + rec.source.size();
            EXPECT_NE(XlWalkedRecord::kDropped, rec.outcome) << f.file << " at " << rec.offset;
        });
        EXPECT_EQ(XlWalkResult::kDone, r.status) << f.file << " code " << r.code << " at " << r.offset;
        for (size_t i = last; i < source.size(); ++i)
            EXPECT_EQ(0, source[i]) << f.file << " trailing byte " << i;
        // The BIFF5 records that are read are written in the BIFF8 layout.
        if (f.biffCode != 9)
            continue;
        // The stream written back record by record is the stream itself up
        // to the fields the writers normalise.
        const std::string file = zvtest::makeTempDir("zv-xlrewrite") + "/written.bin";
        // The rewritten bytes go through a file because the script runs as a separate process. It
        // prints exactly "OK\n" on success, and anything else appears in the failure message.
        writeFile(file, written);
        EXPECT_EQ("OK\n", runScript({"rewrite", kData + f.file, f.stream, file})) << f.file;
    }
}

TEST(XlIndependentChecks, BofVersionCodesAgreeWithXlrd)
{
    ZV_REQUIRE_TOOL("python3-xlrd");
    for (const Fixture& f : kFixtures)
    {
        const std::string biff = runScript({"biff", kData + f.file});
        // The script's output is expected to be a bare number such as 80. Other text makes stoi
        // throw, which fails the test.
        const int xlrdVersion = std::stoi(biff);
        const Bytes source = streamOf(f);
        SsrwOOVectorStream in(source);
        XlParserVisitor p(&in);
        XlHeader h;
        // No version is known before the first BOF has been read, so 0 is passed here. Loops that
        // go on past the BOF pass the real version for the records after it.
        p.getHeader(h, 0);
        std::unique_ptr<XlRecord> bof(XlRecordFactory::createRecord(h));
        // The factory only makes the object that fits the header; accept fills it from the stream.
        // The version read on the next line is taken from the record's own header after that step,
        // not from h.
        bof->accept(p);
        const int code = bof->getHeader()->version;
        EXPECT_EQ(f.biffCode, code) << f.file;
        // Code 9 must go with xlrd's 80. Code 8 covers two of xlrd's versions, 50 and 70: when
        // xlrd says 70 the expectation is 70, otherwise it is 50, so an xlrd value of 80 with code
        // 8 fails. For any other code the expectation is -1, which none of these versions equals.
        EXPECT_EQ(code == 9 ? 80 : code == 8 ? (xlrdVersion == 70 ? 70 : 50) : -1, xlrdVersion) << f.file;
        // The body length of the BOF is tied to the version too: 16 bytes for code 9 and 8 bytes
        // for code 8. Reading one layout as the other would shift everything behind the record.
        EXPECT_EQ(code == 9 ? 16 : 8, static_cast<int>(bof->getHeader()->length)) << f.file;
    }
}

TEST(XlIndependentChecks, SharedStringsParseAsXlrdReadsThem)
{
    ZV_REQUIRE_TOOL("python3-xlrd");
    const Fixture& f = kFixtures[0];
    const Bytes source = streamOf(f);
    SsrwOOVectorStream in(source);
    XlParserVisitor p(&in);
    XlHeader h;
    // Moves on record by record until the shared string table (0x00FC) is found. Type 0 marks the
    // end of the stream, and without the fatal check a workbook that has no such table would keep
    // this loop running.
    do
    {
        p.skipAhead(h, 9);
        ASSERT_NE(0, h.type);
    } while (h.type != 0x00FC);
    p.beginRead();
    // The body starts with two counts: the total number of references, which is not needed and is
    // read only to move past it, and the number of distinct strings, which drives the loop.
    in.readLEdword();
    const uint32_t unique = in.readLEdword();
    // end is an absolute stream position, the end of the record body that is being read. It has to
    // be kept up to date through the loop, because the parser needs it to know where a string
    // breaks off into a CONTINUE record.
    long end = p.getBodyStart() + static_cast<long>(h.length);
    std::string described;
    XlStringParser& parser = p.getStringParser();
    unsigned crossings = 0;
    for (uint32_t i = 0; i < unique; ++i)
    {
        // A string may begin exactly where the record ends. The next bytes are then the header of
        // a CONTINUE record (0x3C), which has to be consumed first, or the parser would take it
        // for the length and flags of a string.
        if (static_cast<long>(in.getPos()) == end)
        {
            int16_t type = 0;
            end = static_cast<long>(in.getPos()) + XlReadContinuationHeader(in, type);
            ASSERT_EQ(0x3C, type);
        }
        XlString s;
        parser.parse(in, end, s);
        // If the string ran into another record, the parser has moved its record end, and that end
        // must be carried over to the next string. Only breaks inside a string count as crossings
        // here; a break between two strings is handled by the branch above.
        if (parser.getRecordEnd() != end)
            ++crossings;
        end = parser.getRecordEnd();
        describe(s, described);
    }
    EXPECT_GT(crossings, 0u); // the fixture has strings that cross a CONTINUE
    const std::string file = zvtest::makeTempDir("zv-xlsst") + "/strings.txt";
    writeFile(file, described);
    EXPECT_EQ("OK\n", runScript({"sst", kData + f.file, file}));
}

TEST(XlIndependentChecks, TenThousandWrittenStringsUnpackInXlrd)
{
    ZV_REQUIRE_TOOL("python3-xlrd");
    // The seed is fixed, and the output of mt19937 is laid down by the C++ standard, so each run
    // builds the same strings. Adding or removing a call to rng() changes all the strings that
    // come after it.
    std::mt19937 rng(29);
    const unsigned count = 10000;
    std::vector<std::unique_ptr<XlString>> strings;
    std::string expected;
    for (unsigned i = 0; i < count; ++i)
    {
        std::unique_ptr<XlString> s(new XlString());
        // Kind 0 is plain narrow text, 1 is 16-bit text, 2 is narrow text with formatting runs,
        // and 3 is narrow text with an extended block. The kinds are mixed at random, so the
        // writer has to switch between string layouts within one table.
        const unsigned kind = rng() % 4;
        // The indexes 0, 997, 1994 and so on up to 9970 give eleven long strings of 9000 to 11999
        // characters. Even at one byte per character they exceed the 8224 bytes that a record body
        // may hold, so each is split at least once. The others have 0 to 39 characters, which
        // includes empty strings.
        const size_t length = (i % 997 == 0) ? 9000 + rng() % 3000 : rng() % 40;
        std::u16string t;
        for (size_t k = 0; k < length; ++k)
            t += kind == 1 ? static_cast<char16_t>(0x100 + rng() % 0x2000) : static_cast<char16_t>('a' + rng() % 26);
        if (kind == 1)
        {
            // The characters run from 0x100 to 0x20FF, so none of them fits in one byte and the
            // text has to stay 16 bits wide. The buffer is handed to takeString and is not deleted
            // here. The size argument counts bytes with the terminator, the length argument counts
            // characters without it: five characters give 12 and 5.
            unsigned short* u = new unsigned short[t.size() + 1];
            for (size_t k = 0; k < t.size(); ++k)
                u[k] = t[k];
            u[t.size()] = 0;
            s->takeString(reinterpret_cast<unsigned char*>(u), 2 * (t.size() + 1), t.size(),
                          static_cast<CharacterEncodingEnums>(1));
        }
        else
        {
            // Copying each unit into a char loses nothing, since these kinds use only the letters
            // a to z. There is no zero among them either, so c_str() passes the whole text.
            std::string n(t.begin(), t.end());
            s->setString(n.c_str());
        }
        // An empty string gets no runs. The upper bound is drawn again at each test of the loop,
        // so a string has one to three runs. With a length of 10 and three runs the positions are
        // 0, 3 and 6 and the second values 5, 6 and 7.
        if (kind == 2 && length)
            for (unsigned r = 0; r < 1 + rng() % 3; ++r)
                s->appendRun(static_cast<unsigned short>(r * length / 3), static_cast<unsigned short>(r + 5));
        if (kind == 3)
        {
            // The block has 4 to 33 zero bytes. It is not part of the line made by describe, so
            // its purpose here is to check that a reader gets past it: a wrong size would spoil
            // the strings that follow.
            const uint32_t n = 4 + rng() % 30;
            s->setExtendedText(new unsigned char[n](), n);
        }
        // The expected line has to be made before the pointer is moved into the vector, since s is
        // null after that.
        describe(*s, expected);
        strings.push_back(std::move(s));
    }
    SsrwOOVectorStream out;
    XlWriterVisitor w(&out);
    XlGenericRecord sst(0x00FC, 8, 9);
    sst.getHeader()->type = 0x00FC;
    w.beginWrite(sst);
    // Total and distinct count are the same, because each string is written once and there are no
    // cells that refer to it.
    out.writeLEdword(count);
    out.writeLEdword(count);
    // Works out where the first record has to end. At this point 12 bytes are written, 4 of header
    // and 8 of counts; going back by 12 gives the start of the record, and adding the header and
    // the largest body gives its end. In this empty stream the limit is therefore 4 + kMaxBody.
    unsigned long limit = out.getPos() - 12 + 4 + XlWriterVisitor::kMaxBody;
    // The limit is passed by address because it has to move on whenever a string starts a CONTINUE
    // record. The same variable serves all the strings, and endWrite may only follow after the
    // last of them.
    for (const auto& s : strings)
        w.writeBiffString(s.get(), &limit);
    w.endWrite();
    const std::string dir = zvtest::makeTempDir("zv-xlunpack");
    writeFile(dir + "/records.bin", std::string(out.bytes().begin(), out.bytes().end()));
    writeFile(dir + "/expected.txt", expected);
    EXPECT_EQ("OK\n", runScript({"unpack", dir + "/records.bin", std::to_string(count), dir + "/expected.txt"}));

    // Every record keeps within the limit.
    const Bytes& b = out.bytes();
    // Steps from header to header through the written bytes. The condition asks for four readable
    // bytes before the length is used. The length is stored low byte first, so the bytes 20 20 in
    // hex give 0x2020, or 8224, the largest value allowed.
    for (size_t pos = 0; pos + 4 <= b.size();)
    {
        const unsigned len = b[pos + 2] | b[pos + 3] << 8;
        EXPECT_LE(len, 8224u);
        pos += 4 + len;
    }
}

// The cells and rows of a workbook as the record classes read them, one
// line each, in the forms check_xlrd.py compares.
struct SheetDump
{
    // Columns of a cell line: worksheet number, row, column, XF index, kind and value, with tabs
    // between them. A row line holds worksheet number, row, height, hidden flag, outline level and
    // XF. The two counters take in the SHRFMLA and ARRAY records of worksheets, so that a test can
    // tell whether its file really contains both.
    std::string cells;
    std::string rows;
    int shrfmla = 0;
    int array = 0;
};

std::string hexOf(const XlString* s)
{
    std::string out;
    // A null string gives empty text, the same as an empty string. Otherwise the line from
    // describe is cut at its tab, which drops the runs, and runs play no part in the comparison of
    // cells.
    if (s)
    {
        describe(*s, out);
        out = out.substr(0, out.find('\t'));
    }
    return out;
}

SheetDump dumpSheets(const Bytes& source)
{
    SheetDump d;
    SsrwOOVectorStream in(source);
    XlParserVisitor p(&in);
    p.setSkipGenericContents(false);
    // The version starts as 9 and is replaced by that of each BOF, so later records are read in
    // the layout that their own substream declares.
    unsigned char version = 9;
    // Counts worksheets only, from 0. A substream of another type does not raise the number, and
    // its records are left out.
    int sheet = -1;
    // Tracks how deeply BOF and EOF are nested. An object inside a sheet can carry a substream of
    // its own; its cells lie at depth 2 and must not be mixed with those of the sheet.
    int depth = 0;
    bool inWorksheet = false;
    std::vector<std::string> sst;
    // Holds the start of a cell line, all but the value and the newline, while the text result of
    // a formula is still to come in a later record. It is empty when no formula is waiting.
    std::string pendingFormula; // a formula cell waiting for its STRING
    // The worksheet number is captured by reference, so each line gets the number that is current
    // when it is written.
    auto line = [&](unsigned row, int col, int xf, const char* kind, const std::string& value) {
        d.cells += std::to_string(sheet) + "\t" + std::to_string(row) + "\t" + std::to_string(col) + "\t" +
                   std::to_string(xf) + "\t" + kind + "\t" + value + "\n";
    };
    auto number = [](double v) {
        char buf[40];
        // Seventeen significant digits are enough for a double to read back as the same value; 0.1
        // is printed as 0.10000000000000001. With fewer digits, different values could look equal.
        std::snprintf(buf, sizeof buf, "%.17g", v);
        return std::string(buf);
    };
    while (true)
    {
        XlHeader h;
        p.getHeader(h, version);
        if (h.type == 0)
            break;
        // The table is read here by hand, because its strings have to be in sst before the
        // LABELSST cells of the sheets refer to them by index. The globals with this table precede
        // the sheets in the stream.
        if (h.type == 0x00FC)
        {
            // The shared strings, read with the string parser.
            p.beginRead();
            in.readLEdword();
            const uint32_t unique = in.readLEdword();
            long end = p.getBodyStart() + static_cast<long>(h.length);
            for (uint32_t i = 0; i < unique; ++i)
            {
                if (static_cast<long>(in.getPos()) == end)
                {
                    int16_t type = 0;
                    end = static_cast<long>(in.getPos()) + XlReadContinuationHeader(in, type);
                }
                XlString s;
                p.getStringParser().parse(in, end, s);
                end = p.getStringParser().getRecordEnd();
                sst.push_back(hexOf(&s));
            }
            p.seekNextRecord();
            // The strings may have run on through CONTINUE records (0x003C). Those that still
            // follow are passed over with header and body, until the next header belongs to
            // another record. peekAhead only looks, so the header has to be skipped before moving
            // to the next record.
            while (true)
            {
                p.peekAhead(h, version);
                if (h.type != 0x003C)
                    break;
                p.skipHeader();
                p.seekNextRecord();
            }
            continue;
        }
        std::unique_ptr<XlRecord> r(XlRecordFactory::createRecord(h));
        r->accept(p);
        if (XlBof* bof = dynamic_cast<XlBof*>(r.get()))
        {
            version = bof->getHeader()->version;
            ++depth;
            // Only a BOF at the outer level with substream type 0x10 opens a worksheet. As an
            // example, the globals take depth from 0 to 1 and back to 0, the sheet takes it to 1,
            // and a chart inside the sheet goes to 2 and back to 1, after which cells of the sheet
            // are accepted again.
            if (depth == 1 && bof->substreamType == 0x10)
            {
                ++sheet;
                inWorksheet = true;
            }
            continue;
        }
        if (h.type == 0x000A)
        {
            if (--depth == 0)
                inWorksheet = false;
            continue;
        }
        if (!inWorksheet || depth != 1)
            continue;
        // A text result need not follow its FORMULA directly: SHRFMLA (0x04BC), ARRAY (0x0221) or
        // TABLE (0x0236) may stand between it and the STRING record (0x0207). Any other record of
        // the sheet ends the wait, so that a later STRING is not attached to the wrong cell.
        if (!pendingFormula.empty() && h.type != 0x0207 && h.type != 0x04BC && h.type != 0x0221 && h.type != 0x0236)
            pendingFormula.clear();
        if (auto* c = dynamic_cast<XlBlank*>(r.get()))
            line(c->row, c->column, c->xf, "blank", "");
        else if (auto* c = dynamic_cast<XlMulBlank*>(r.get()))
            for (uint32_t i = 0; i < c->count; ++i)
                line(c->row, c->firstColumn + static_cast<int>(i), c->xfs[i], "blank", "");
        else if (auto* c = dynamic_cast<XlRk*>(r.get()))
            line(c->row, c->column, c->xf, "number", number(XlRk::decode(c->value)));
        else if (auto* c = dynamic_cast<XlMulRk*>(r.get()))
            for (uint32_t i = 0; i < c->count; ++i)
                line(c->row, c->firstColumn + static_cast<int>(i), c->xfs[i], "number", number(XlRk::decode(c->rks[i])));
        else if (auto* c = dynamic_cast<XlNumberFP*>(r.get()))
            line(c->row, c->column, c->xf, "number", number(c->value));
        else if (auto* c = dynamic_cast<XlBoolErr*>(r.get()))
            line(c->row, c->column, c->xf, c->isError ? "error" : "bool", std::to_string(c->value));
        else if (auto* c = dynamic_cast<XlLabel*>(r.get()))
            line(c->row, c->column, c->xf, "text", hexOf(c->text));
        else if (auto* c = dynamic_cast<XlRString*>(r.get()))
            line(c->row, c->column, c->formatIndex, "text", hexOf(c->text));
        else if (auto* c = dynamic_cast<XlFormula*>(r.get()))
        {
            // The result kind decides where the value comes from. Numbers, booleans and errors are
            // held in the FORMULA record itself, and an empty text needs no further record. Only a
            // real text result is left open for the STRING record that follows.
            switch (c->resultKind)
            {
            case XlFormula::kResultNumber:
                line(c->row, c->column, c->xf, "number", number(c->getNumberResult()));
                break;
            case XlFormula::kResultBoolean:
                line(c->row, c->column, c->xf, "bool", c->getBooleanResult() ? "1" : "0");
                break;
            case XlFormula::kResultError:
                line(c->row, c->column, c->xf, "error", std::to_string(c->getErrorResult()));
                break;
            case XlFormula::kResultEmpty:
                line(c->row, c->column, c->xf, "text", "");
                break;
            default:
                pendingFormula = std::to_string(sheet) + "\t" + std::to_string(c->row) + "\t" +
                                 std::to_string(c->column) + "\t" + std::to_string(c->xf) + "\ttext\t";
                break;
            }
        }
        else if (auto* c = dynamic_cast<XlFmlaString*>(r.get()))
        {
            // A STRING record without a waiting formula adds no cell. The waiting text is cleared
            // in either case, so that a result is used once at most.
            if (!pendingFormula.empty())
                d.cells += pendingFormula + hexOf(c->string) + "\n";
            pendingFormula.clear();
        }
        else if (auto* c = dynamic_cast<XlRow*>(r.get()))
            d.rows += std::to_string(sheet) + "\t" + std::to_string(c->row) + "\t" + std::to_string(c->height) +
                      "\t" + std::to_string(c->zeroHeight) + "\t" + std::to_string(c->outlineLevel) + "\t" +
                      std::to_string(c->formatted ? c->xf : -1) + "\n"; // xlrd: -1 unless formatted
        else if (dynamic_cast<XlShrFmla*>(r.get()))
            ++d.shrfmla;
        else if (dynamic_cast<XlArray*>(r.get()))
            ++d.array;
        else if (auto* c = dynamic_cast<XlLabelSst*>(r.get()))
        {
            // The index is made unsigned so that a negative one fails the range check too. A cell
            // whose index lies outside the table gets "?", which is no hex text and therefore
            // cannot pass for a real string.
            const uint32_t index = static_cast<uint32_t>(c->index);
            line(c->row, c->column, c->xf, "text", index < sst.size() ? sst[index] : "?");
        }
    }
    return d;
}

TEST(XlIndependentChecks, CellsAndRowsAgreeWithXlrd)
{
    ZV_REQUIRE_TOOL("python3-xlrd");
    for (const Fixture& f : kFixtures)
    {
        if (f.biffCode != 9)
            continue;
        // The stream is read once, and its cells and rows go to the script as two files, so a
        // failure tells which of the two differs.
        const SheetDump d = dumpSheets(streamOf(f));
        const std::string dir = zvtest::makeTempDir("zv-xlcells");
        writeFile(dir + "/cells.txt", d.cells);
        writeFile(dir + "/rows.txt", d.rows);
        EXPECT_EQ("OK\n", runScript({"cells", kData + f.file, dir + "/cells.txt"})) << f.file;
        EXPECT_EQ("OK\n", runScript({"rows", kData + f.file, dir + "/rows.txt"})) << f.file;
        if (std::string(f.file) == "book97.xls")
        {
            // A formula filled down is shared; an array formula has its ARRAY.
            EXPECT_GT(d.shrfmla, 0);
            EXPECT_GT(d.array, 0);
        }
    }
}

// Sheet settings read by the record classes, printed as check_settings.py
// prints them.
const std::string kSettingsScript = std::string(ZV_SOURCE_DIR) + "/formats/excel/tests/check_settings.py";

std::string runSettingsScript(const std::vector<std::string>& args)
{
    // Works as runScript does, with the script for sheet settings: a log directory for each call,
    // a non-fatal check of the exit code, and the output returned as the expected text.
    const std::string dir = zvtest::makeTempDir("zv-xlsettings");
    const std::string log = dir + "/out.txt";
    std::vector<std::string> argv = {ZV_PYTHON, kSettingsScript};
    argv.insert(argv.end(), args.begin(), args.end());
    const int rc = zvtest::runCommand(argv, log);
    EXPECT_EQ(0, rc) << zvtest::readFile(log);
    return zvtest::readFile(log);
}

Bytes workbookStream(const std::string& file)
{
    // Does for a file name what streamOf does for a fixture, with the stream name fixed to
    // "Workbook". It is meant for BIFF8 files, and it takes the stream with the main check script
    // whichever script does the comparison later.
    const std::string out = zvtest::makeTempDir("zv-xlstream") + "/stream.bin";
    runScript({"stream", kData + file, "Workbook", out});
    const std::string s = zvtest::readFile(out);
    return Bytes(s.begin(), s.end());
}

std::string latin(const XlString* s)
{
    std::string out;
    // Keeps the low byte of each character, so the result is exact only for characters up to 0xFF.
    // A null string gives empty text, because the pointer is tested in the loop condition before
    // it is used.
    for (uint32_t i = 0; s && i < s->text.m_length; ++i)
        out += static_cast<char>(s->text.getCharacter(i));
    return out;
}

// Two texts in the form that the script prints, and values collected for each sheet. bofOffsets
// and passwords get an entry at each sheet's BOF, and boundPositions gets one for each BOUNDSHEET.
// Entry i of each vector thus belongs to sheet i when the file lists its sheets in stream order.
struct SettingsDescription
{
    std::string sheets;    // as "check_settings.py sheets"
    std::string pageSetup; // as "check_settings.py pagesetup"
    std::vector<uint32_t> bofOffsets;
    std::vector<uint32_t> boundPositions;
    std::vector<int> passwords; // per worksheet, -1 without PASSWORD
};

SettingsDescription describeSettings(const Bytes& stream)
{
    SettingsDescription d;
    SsrwOOVectorStream in(stream);
    XlParserVisitor p(&in);
    // The count starts at -2 so that the BOF of the globals brings it to -1 and the first sheet
    // gets 0. A negative number thus means that no sheet has begun. Each BOF of type 0x0809 is
    // counted, whatever its depth, so the input must not have substreams inside its sheets.
    int sheet = -2;
    std::string names;
    std::ostringstream body, page;
    std::vector<std::string> merges, hbreaks, vbreaks;
    // Window settings of the current sheet. They come from several records, any of which may be
    // absent, so they are gathered here with 0 as the default and printed when the sheet ends.
    struct View
    {
        int frozen = 0, x = 0, y = 0, scl = 0, normal = 0;
    } view;
    std::string cols, widths;
    // Prints what was gathered for a sheet in a fixed order: columns, widths, merges, horizontal
    // and vertical breaks, panes and zoom. The records may come in another order in the stream,
    // but the text is compared as a whole. Everything is then cleared, or values would leak into
    // the next sheet. It returns at once while no sheet has begun.
    auto endSheet = [&]() {
        if (sheet < 0)
            return;
        body << cols << widths;
        for (const std::string& m : merges)
            body << m;
        for (const std::string& b : hbreaks)
            body << b;
        for (const std::string& b : vbreaks)
            body << b;
        body << "panes " << sheet << " " << view.frozen << " " << view.y << " " << view.x << "\n";
        body << "zoom " << sheet << " " << view.scl << " " << view.normal << "\n";
        cols.clear();
        widths.clear();
        merges.clear();
        hbreaks.clear();
        vbreaks.clear();
        view = View();
    };
    char line[200];
    while (true)
    {
        // The position is taken before the header is read, because a BOUNDSHEET points at the
        // first byte of the BOF record, not at its body.
        const uint32_t offset = in.getPos();
        XlHeader h;
        p.getHeader(h, 9);
        if (h.type == 0)
            break;
        std::unique_ptr<XlRecord> r(XlRecordFactory::createRecord(h));
        r->accept(p);
        XlRecord* rec = r.get();
        if (h.type == 0x0809)
        {
            // The previous sheet has to be printed before the number goes up, since its lines
            // carry the current number. The last sheet has no BOF after it and is printed by the
            // call behind the loop.
            endSheet();
            ++sheet;
            if (sheet >= 0)
            {
                d.bofOffsets.push_back(offset);
                d.passwords.push_back(-1);
            }
        }
        else if (auto* b = dynamic_cast<XlBoundSheet*>(rec))
        {
            std::snprintf(line, sizeof line, "sheet %s %u %u\n", latin(b->name).c_str(), b->hiddenState,
                          b->streamPosition);
            names += line;
            d.boundPositions.push_back(b->streamPosition);
        }
        else if (sheet < 0)
        {
            continue;
        }
        else if (auto* c = dynamic_cast<XlColInfo*>(rec))
        {
            // A COLINFO record describes a range of columns, and each column gets a line of its
            // own. The range may reach past the last real column: with 254 to 256 only 254 and 255
            // are printed.
            for (int col = c->firstColumn; col <= c->lastColumn && col <= 255; ++col)
            {
                std::snprintf(line, sizeof line, "col %d %d %u %d\n", sheet, col, c->width, c->hidden);
                cols += line;
            }
        }
        else if (auto* w = dynamic_cast<XlDefColWidth*>(rec))
        {
            std::snprintf(line, sizeof line, "defcolwidth %d %u\n", sheet, w->width);
            widths += line;
        }
        else if (auto* w = dynamic_cast<XlStandardWidth*>(rec))
        {
            std::snprintf(line, sizeof line, "standardwidth %d %u\n", sheet, w->width);
            widths += line;
        }
        else if (auto* m = dynamic_cast<XlMerge*>(rec))
        {
            for (uint32_t i = 0; i < m->regions.m_count; ++i)
            {
                const XlRef& ref = *m->getMergeRegion(i);
                // The casts bring row numbers into the range 0 to 65535 before they are printed,
                // so that rows in the lower half of the sheet do not come out negative.
                std::snprintf(line, sizeof line, "merge %d %d %d %d %d\n", sheet, static_cast<uint16_t>(ref.firstRow),
                              static_cast<uint16_t>(ref.lastRow), ref.firstColumn, ref.lastColumn);
                merges.push_back(line);
            }
        }
        else if (auto* pb = dynamic_cast<XlPageBreaks*>(rec))
        {
            // One class serves both kinds of page breaks, so only the record id tells them apart.
            // The two kinds go to separate lists, because endSheet prints all horizontal breaks
            // before the vertical ones.
            const bool horizontal = h.type == 0x001B;
            for (uint32_t i = 0; i < pb->getCount(); ++i)
            {
                const XlBrk& b = *pb->getPageBreak(i);
                std::snprintf(line, sizeof line, "%s %d %u %u %u\n", horizontal ? "hbreak" : "vbreak", sheet,
                              static_cast<uint16_t>(b.position), static_cast<uint16_t>(b.first),
                              static_cast<uint16_t>(b.last));
                (horizontal ? hbreaks : vbreaks).push_back(line);
            }
        }
        else if (auto* w = dynamic_cast<XlWindow2*>(rec))
        {
            view.frozen = w->frozen;
            view.normal = w->normalZoom;
        }
        else if (auto* pane = dynamic_cast<XlPane*>(rec))
        {
            view.x = pane->x;
            view.y = pane->y;
        }
        else if (auto* scl = dynamic_cast<XlScl*>(rec))
        {
            // The zoom is stored as a fraction and printed as a whole per cent: 3/4 gives 75, and
            // 2/3 gives 66 because the division cuts off the rest. A denominator of 0 gives 0, the
            // same as a sheet without this record.
            view.scl = scl->denominator ? scl->numerator * 100 / scl->denominator : 0;
        }
        else if (auto* hf = dynamic_cast<XlHeaderFooterRecord*>(rec))
        {
            // A header or footer record with an empty body stands for no text at all and prints no
            // line.
            if (hf->getHeader()->length)
                page << (h.type == 0x0014 ? "header " : "footer ") << sheet << " " << latin(hf->text) << "\n";
        }
        else if (auto* margin = dynamic_cast<XlDoubleRecord*>(rec))
        {
            // The class holds a single double and is not limited to margins, so the id chooses the
            // name. An id other than the four margins leaves the name null and prints nothing.
            const char* name = h.type == 0x0026   ? "left"
                               : h.type == 0x0027 ? "right"
                               : h.type == 0x0028 ? "top"
                               : h.type == 0x0029 ? "bottom"
                                                  : nullptr;
            if (name)
            {
                std::snprintf(line, sizeof line, "margin %d %s %.6f\n", sheet, name, margin->value);
                page << line;
            }
        }
        else if (auto* setup = dynamic_cast<XlSetup*>(rec))
        {
            const XlSetupFields& f = setup->fields;
            // The order of this list is the order of the printed lines, so it has to match that of
            // the script. The two margins are printed apart from it, since they are doubles and
            // need a fixed number of decimals.
            const std::pair<const char*, int> fields[] = {
                {"paper", f.paperSize},      {"scale", f.scale},         {"start", f.firstPageNumber},
                {"fitwidth", f.fitWidth},    {"fitheight", f.fitHeight}, {"options", f.getOptions()},
                {"hres", f.horizontalResolution}, {"vres", f.verticalResolution}, {"copies", f.copies}};
            for (const auto& field : fields)
                page << "setup " << sheet << " " << field.first << " " << field.second << "\n";
            std::snprintf(line, sizeof line, "setup %d headermargin %.6f\nsetup %d footermargin %.6f\n", sheet,
                          f.headerMargin, sheet, f.footerMargin);
            page << line;
        }
        else if (auto* password = dynamic_cast<XlPassword*>(rec))
        {
            // The vector cannot be empty here, since records before the first sheet are filtered
            // out above. The value replaces the -1 that was stored at the sheet's BOF.
            d.passwords.back() = password->value;
        }
    }
    endSheet();
    d.sheets = names + body.str();
    d.pageSetup = page.str();
    return d;
}

TEST(XlIndependentChecks, SheetSettingsAgreeWithXlrd)
{
    ZV_REQUIRE_TOOL("python3-xlrd");
    ZV_REQUIRE_TOOL("python3-olefile");
    for (const char* file : {"settings.xls", "settings_xlwt.xls", "views.xls", "protected.xls"})
    {
        SCOPED_TRACE(file);
        const SettingsDescription d = describeSettings(workbookStream(file));
        EXPECT_EQ(runSettingsScript({"sheets", kData + file}), d.sheets);
        EXPECT_EQ(runSettingsScript({"pagesetup", kData + file}), d.pageSetup);
        // Every BOUNDSHEET points at its sheet's BOF.
        EXPECT_EQ(d.bofOffsets, d.boundPositions);
    }
}

TEST(XlIndependentChecks, PageSetupOfALibreOfficeFileKeepsTheSourceValues)
{
    // settings.fods: margins left 1.5 cm, right 1 cm, landscape, 80 %, the
    // header "Quarterly report" and the footer "Confidential".
    ZV_REQUIRE_TOOL("python3-olefile");
    const std::string page = describeSettings(workbookStream("settings.xls")).pageSetup;
    // The newline is part of the search, so a value must match to its end: "scale 80" is not found
    // in "scale 800". The whole page text is printed on failure.
    auto has = [&](const std::string& line) { return page.find(line + "\n") != std::string::npos; };
    EXPECT_TRUE(has("header 0 &CQuarterly report")) << page;
    EXPECT_TRUE(has("footer 0 &CConfidential")) << page;
    EXPECT_TRUE(has("setup 0 scale 80")) << page;
    // Landscape: the portrait bit (1) clear, the orientation set (bit 6 clear).
    EXPECT_TRUE(has("setup 0 options 128")) << page;
    // Margins are kept in whole twips.
    auto margin = [&](const std::string& name) {
        // The number starts after "margin 0 ", the name and one more space, which makes 10
        // characters plus the name; for "left" that is 14. A margin that is not found gives -1,
        // which is far outside the tolerance below.
        const size_t at = page.find("margin 0 " + name + " ");
        return at == std::string::npos ? -1.0 : std::stod(page.substr(at + 10 + name.size()));
    };
    // The source gives centimetres and the record holds inches. 1.5 cm is 0.5906 inch, or about
    // 850.4 twips, and rounding to 850 changes the value by less than one twip. That is why a
    // tolerance of 1/1440 inch is enough.
    EXPECT_NEAR(1.5 / 2.54, margin("left"), 1.0 / 1440);
    EXPECT_NEAR(1.0 / 2.54, margin("right"), 1.0 / 1440);
}

TEST(XlIndependentChecks, SheetPasswordIsThePublishedVerifier)
{
    // protected.xls: a sheet protected by LibreOffice with the password
    // "secret".
    ZV_REQUIRE_TOOL("python3-olefile");
    const SettingsDescription d = describeSettings(workbookStream("protected.xls"));
    // Fatal, because the comparisons below read the first entry.
    ASSERT_EQ(1u, d.passwords.size());
    const std::string dir = zvtest::makeTempDir("zv-xlverifier");
    const std::string log = dir + "/out.txt";
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, std::string(ZV_SOURCE_DIR) +
                                                    "/formats/excel/tests/xl_password_verifier.py", "secret"},
                                    log));
    // The script prints the verifier in base 16. It is one of two separate calculations compared
    // with the value in the file, so a mistake shared by the reader and the project's own hash
    // function cannot go unnoticed. The own hash is masked to 16 bits, the width of the stored
    // value. A sheet without a PASSWORD record would have -1 and match neither.
    const int fromScript = std::stoi(zvtest::readFile(log), nullptr, 16);
    const int fromUtil = BASE::ProtectionUtil::CalculateMsHash(ORX::zv_init_string(L"secret")) & 0xFFFF;
    EXPECT_EQ(fromScript, d.passwords[0]);
    EXPECT_EQ(fromUtil, d.passwords[0]);
}

// Sheet features.
const std::string kFeaturesScript = std::string(ZV_SOURCE_DIR) + "/formats/excel/tests/check_features.py";

std::string runFeaturesScript(const std::vector<std::string>& args)
{
    // The same steps as in runScript, here for the script that checks sheet features. Most tests
    // compare the returned text with their own; the one for filter numbers parses it.
    const std::string dir = zvtest::makeTempDir("zv-xlfeatures");
    const std::string log = dir + "/out.txt";
    std::vector<std::string> argv = {ZV_PYTHON, kFeaturesScript};
    argv.insert(argv.end(), args.begin(), args.end());
    const int rc = zvtest::runCommand(argv, log);
    EXPECT_EQ(0, rc) << zvtest::readFile(log);
    return zvtest::readFile(log);
}

TEST(XlIndependentChecks, HyperlinksAgreeWithXlrd)
{
    ZV_REQUIRE_TOOL("python3-xlrd");
    // hyperlinks.xls: a web page with a description, a mail address, a file one
    // folder up and a cell on another sheet, written by LibreOffice.
    const Bytes stream = workbookStream("hyperlinks.xls");
    SsrwOOVectorStream in(stream);
    XlParserVisitor p(&in);
    // As in describeSettings, the BOF of the globals brings this to -1 and the first sheet is 0.
    int sheet = -2;
    std::vector<std::string> lines;
    unsigned links = 0;
    while (true)
    {
        XlHeader h;
        p.getHeader(h, 9);
        if (h.type == 0)
            break;
        std::unique_ptr<XlRecord> r(XlRecordFactory::createRecord(h));
        r->accept(p);
        if (h.type == 0x0809)
            ++sheet;
        if (auto* link = dynamic_cast<XlHLink*>(r.get()))
        {
            ++links;
            std::string path = latin(link->path);
            // A file link may have only its short path. The full path is then put together from
            // one "..\" for each folder level to go up, followed by the short path, so that one
            // level and "a.xls" give "..\a.xls".
            if (link->type == kXlHLinkFile && !link->path)
            {
                path.clear();
                for (unsigned i = 0; i < link->upLevelCount; ++i)
                    path += "..\\";
                path += latin(link->shortPath);
            }
            // The names on the right are the words expected in the script's output. A link that is
            // neither a URL, a file nor a plain string counts as a place in the workbook, and its
            // target is then in the text mark column.
            const char* kind = link->type == kXlHLinkUrl      ? "url"
                               : link->type == kXlHLinkFile   ? "local file"
                               : link->type == kXlHLinkString ? "unc"
                                                              : "workbook";
            // The line ends with a tab, which leaves the last column open for a tool tip. The tip
            // is a record of its own that comes after its link, so it is appended to the latest
            // line. A link without a tip keeps the empty column.
            lines.push_back(std::to_string(sheet) + "\t" + std::to_string(link->area->firstRow) + "\t" +
                            std::to_string(link->area->firstColumn) + "\t" + kind + "\t" + path + "\t" +
                            latin(link->description) + "\t" + latin(link->textMark) + "\t");
        }
        else if (auto* tip = dynamic_cast<XlHLinkToolTip*>(r.get()))
        {
            std::string text = latin(tip->text);
            // The stored text can include its terminating zero as a counted character. It is
            // removed, or the line would contain a zero byte that the script's text does not have.
            if (!text.empty() && text.back() == '\0')
                text.pop_back();
            if (!lines.empty())
                lines.back() += text;
        }
    }
    // The count is checked by itself, so a reader that skips links fails here even before the text
    // is compared.
    EXPECT_EQ(4u, links);
    std::string ours;
    for (const std::string& l : lines)
        ours += l + "\n";
    EXPECT_EQ(runFeaturesScript({"hyperlinks", kData + "hyperlinks.xls"}), ours);
}

TEST(XlIndependentChecks, SheetFeatureRecordsWriteBackAsRead)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    // Conditional formats and auto filters of LibreOffice and ssconvert,
    // hyperlinks and scenarios of LibreOffice: read into their classes and
    // written back byte for byte.
    const uint16_t ids[] = {0x01B0, 0x01B1, 0x009B, 0x009D, 0x009E, 0x01B8, 0x0800, 0x00AE, 0x00AF};
    std::map<uint16_t, unsigned> seen;
    for (const char* file : {"hyperlinks.xls", "filters.xls", "filters_gnumeric.xls", "scenarios.xls"})
    {
        const Bytes source = workbookStream(file);
        SsrwOOVectorStream in(source);
        const XlWalkResult r = XlWalkRecords(in, 0, true, [&](const XlWalkedRecord& rec) {
            if (std::find(std::begin(ids), std::end(ids), rec.id) == std::end(ids))
                return;
            ++seen[rec.id];
            // The class has to be checked as well as the bytes. A generic record only hands its
            // bytes through and would come back unchanged, without showing that the real class
            // reads and writes its fields correctly.
            EXPECT_STRNE("XlGenericRecord", rec.className) << file;
            EXPECT_EQ(XlWalkedRecord::kSame, rec.outcome) << file << " record " << std::hex << rec.id;
        });
        EXPECT_EQ(XlWalkResult::kDone, r.status) << file;
    }
    // Makes sure that the files contain these records, since the callback above checks only what
    // it meets. Tool tips (0x0800) are compared where they occur but are not demanded here.
    for (uint16_t id : {0x01B0, 0x01B1, 0x009B, 0x009D, 0x009E, 0x01B8, 0x00AE, 0x00AF})
        EXPECT_LT(0u, seen[id]) << std::hex << id;
}

TEST(XlIndependentChecks, DataValidationAgreesWithADecoder)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    // validation.xls (LibreOffice): a list of words, a list from a cell range
    // and a whole number between 1 and 10 with messages over two ranges. Our
    // rules, printed as the decoder prints them, and every DVAL and DV
    // written back byte for byte.
    const Bytes stream = workbookStream("validation.xls");
    SsrwOOVectorStream in(stream);
    XlParserVisitor p(&in);
    // Makes text fit for a line of tab-separated columns. Characters from 32 to 126 stay as they
    // are, except the backslash; the rest become \x and two digits of their low byte, so a line
    // break is printed as \x0a and a backslash as \x5c.
    auto printable = [](const XlString* s) {
        std::string out;
        for (uint32_t i = 0; s && i < s->text.m_length; ++i)
        {
            const unsigned c = s->text.getCharacter(i);
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c & 0xFF);
            out += c >= 32 && c < 127 && c != '\\' ? std::string(1, static_cast<char>(c)) : std::string(hex);
        }
        return out;
    };
    // A missing formula gives empty text, because the pointer is tested before the size is read.
    // The tokens are compared as raw bytes, so no formula has to be turned into text.
    auto tokens = [](const XlSxFmla* f) {
        std::string out;
        for (uint16_t i = 0; f && i < f->size; ++i)
        {
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02x", f->tokens[i]);
            out += hex;
        }
        return out;
    };
    std::string ours;
    unsigned lists = 0;
    while (true)
    {
        XlHeader h;
        p.getHeader(h, 9);
        if (h.type == 0)
            break;
        std::unique_ptr<XlRecord> r(XlRecordFactory::createRecord(h));
        r->accept(p);
        if (dynamic_cast<XlDVal*>(r.get()))
            ++lists;
        auto* dv = dynamic_cast<XlDV*>(r.get());
        if (!dv)
            continue;
        std::ostringstream line;
        // The class numbers comparisons from 1 and the decoder from 0, hence the subtraction. The
        // flags are converted to int so that they are printed as numbers, even if their type would
        // be printed as a character.
        line << dv->valueType << '\t' << dv->comparison - 1 << '\t' << dv->errorStyle << '\t' << int(dv->allowBlank)
             << '\t' << int(dv->suppressDropDown) << '\t' << int(dv->showInputMessage) << '\t'
             << int(dv->showErrorMessage) << '\t' << printable(dv->promptTitle) << '\t' << printable(dv->errorTitle)
             << '\t' << printable(dv->prompt) << '\t' << printable(dv->error) << '\t' << tokens(dv->minFormula)
             << '\t' << tokens(dv->maxFormula) << '\t';
        for (uint32_t i = 0; i < dv->ranges.m_count; ++i)
        {
            const XlRef* ref = dv->getRef(i);
            line << (i ? ";" : "") << ref->firstRow << ',' << ref->lastRow << ',' << ref->firstColumn << ','
                 << ref->lastColumn;
        }
        ours += line.str() + "\n";
    }
    EXPECT_EQ(1u, lists);
    EXPECT_NE(std::string::npos, ours.find("Enter 1 to 10"));
    EXPECT_EQ(runFeaturesScript({"validation", kData + "validation.xls"}), ours);

    // The loop above has used up its stream, so the second pass works on a new one over the same
    // bytes. The first pass checks the meaning of the fields, this one checks that nothing is lost
    // when they are written.
    SsrwOOVectorStream again(stream);
    std::map<uint16_t, unsigned> seen;
    const XlWalkResult walked = XlWalkRecords(again, 0, true, [&](const XlWalkedRecord& rec) {
        if (rec.id != 0x01B2 && rec.id != 0x01BE)
            return;
        ++seen[rec.id];
        EXPECT_EQ(XlWalkedRecord::kSame, rec.outcome) << std::hex << rec.id;
    });
    EXPECT_EQ(XlWalkResult::kDone, walked.status);
    EXPECT_EQ(1u, seen[0x01B2]);
    EXPECT_EQ(3u, seen[0x01BE]);
}

TEST(XlIndependentChecks, PivotRecordsAgreeWithADecoder)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    // pivot.xls (LibreOffice): two pivot tables over one cache and data
    // validation. Every pivot record comes back as a decoder keeping only
    // the fields [MS-XLS] gives them would write it (an SXLI with its
    // CONTINUE records as one); cache blocks and tables span what the
    // decoder's grouping gives; DVAL and DV come back unchanged.
    const Bytes stream = workbookStream("pivot.xls");
    static const std::set<uint16_t> kPivotIds = {0x00B0, 0x00B1, 0x00B2, 0x00B4, 0x00B5, 0x00C5, 0x00C6,
                                                 0x00CD, 0x00D0, 0x00D1, 0x00D2, 0x00D5, 0x00DC, 0x00E3,
                                                 0x00F0, 0x00F1, 0x00F2, 0x00F6, 0x00F7, 0x00F8, 0x00F9,
                                                 0x00FB, 0x0100, 0x0103, 0x0122, 0x01BB};
    std::ostringstream ours;
    std::vector<uint32_t> caches;
    std::vector<uint32_t> tables;
    std::map<uint16_t, unsigned> seen;
    SsrwOOVectorStream in(stream);
    // One walk does three things: it counts ids for the checks below, notes where caches and
    // tables begin, and prints the pivot records in stream order. The noted offsets are used
    // afterwards to start the pivot readers in the middle of the stream.
    const XlWalkResult walked = XlWalkRecords(in, 0, true, [&](const XlWalkedRecord& rec) {
        ++seen[rec.id];
        if (rec.id == 0x01B2 || rec.id == 0x01BE)
        {
            EXPECT_EQ(XlWalkedRecord::kSame, rec.outcome) << std::hex << rec.id;
        }
        if (rec.id == 0x00D5)
            caches.push_back(rec.offset);
        if (rec.id == 0x00B0)
            tables.push_back(rec.offset);
        if (!kPivotIds.count(rec.id))
            return;
        // Number base and letter case stay set on a stream, while the width applies to one value
        // only. They are put back after each id, or the next offset would be printed in hex.
        ours << rec.offset << "\t0x" << std::hex << std::uppercase << std::setw(4) << std::setfill('0') << rec.id
             << std::dec << std::nouppercase << '\t';
        for (unsigned char c : rec.written)
            ours << std::hex << std::setw(2) << std::setfill('0') << unsigned(c) << std::dec;
        ours << '\n';
    });
    EXPECT_EQ(XlWalkResult::kDone, walked.status);
    EXPECT_EQ(2u, seen[0x00B0]);
    EXPECT_EQ(1u, seen[0x00D5]);
    EXPECT_LE(4u, seen[0x00B5]);
    EXPECT_EQ(2u, seen[0x01BE]);

    // The spans of the groups, as the pivot readers take them.
    auto span = [](XlCollection& group) {
        uint32_t n = 0;
        for (uint32_t i = 0; i < group.records.count(); ++i)
            n += 4 + group.records.m_vector[i]->getHeader()->length;
        return n;
    };
    for (uint32_t at : caches)
    {
        SsrwOOVectorStream again(stream);
        XlParserVisitor p(&again);
        p.setSkipGenericContents(false);
        // The parser is new, so its stream has to be placed on the first record of the group
        // before the reader is called. The reader expects to find the start of a cache there.
        again.seek(static_cast<int32_t>(at), STG_START);
        XlPivotInfoTable table;
        XlReadPivotCaches(p, table);
        uint32_t start = at;
        // The caches lie one behind the other, so the end of one is the start of the next. Only
        // the first start comes from the walk, and the rest follows from the sizes.
        for (uint32_t i = 0; i < table.infos.m_count; ++i)
        {
            const uint32_t end = start + span(*table.at(i));
            ours << "cache\t" << start << '\t' << end << '\n';
            start = end;
        }
        // The reader must stop exactly behind the last cache. If it read too far, the record after
        // the group would be lost to whoever reads on from there.
        EXPECT_EQ(start, again.getPos());
    }
    for (uint32_t at : tables)
    {
        SsrwOOVectorStream again(stream);
        XlParserVisitor p(&again);
        p.setSkipGenericContents(false);
        again.seek(static_cast<int32_t>(at), STG_START);
        XlPivotTable table;
        XlReadPivotTable(p, table);
        // The lines for tables come after those for all caches, and those after the lines for
        // records. The script's text is compared as a whole, so this order is part of the check.
        ours << "table\t" << at << '\t' << at + span(table) << '\n';
        EXPECT_EQ(at + span(table), again.getPos());
    }
    EXPECT_EQ(runFeaturesScript({"pivot", kData + "pivot.xls"}), ours.str());
}

TEST(XlIndependentChecks, RevisionLogAgreesWithADecoder)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    // revisions.xls (LibreOffice, changes recorded): its "Revision Log"
    // stream as olefile gives it. Every record reads with the class of the
    // revision-log table and is never written; the changed cells hold the
    // old and new values a decoder of its own finds.
    const std::string out = zvtest::makeTempDir("zv-xlstream") + "/log.bin";
    runScript({"stream", kData + "revisions.xls", "Revision Log", out});
    const std::string raw = zvtest::readFile(out);
    const Bytes log(raw.begin(), raw.end());
    ASSERT_FALSE(log.empty());

    SsrwOOVectorStream walked(log);
    std::vector<XlWalkedRecord> records;
    // The 2 selects the revision log table, the same value that tableClassName gets below. The EOF
    // record (0x000A) is left out, because the history makes no entry for it and the two lists are
    // later read side by side by index.
    const XlWalkResult r = XlWalkRecords(walked, 2, true, [&](const XlWalkedRecord& rec) {
        if (rec.id != 0x000A)
            records.push_back(rec);
    });
    EXPECT_EQ(XlWalkResult::kDone, r.status);

    SsrwOOVectorStream in(log);
    // The parser is built over an empty workbook stream, since the log is a stream of its own and
    // is passed to the reader separately.
    SsrwOOVectorStream workbook(Bytes{});
    XlParserVisitor p(&workbook);
    XlChangeHistory history;
    XlReadChangeHistory(p, in, history);
    // Fatal, since the loop below uses one index for both lists.
    ASSERT_EQ(records.size(), history.entries.m_count);

    auto value = [](unsigned kind, double number, const XlString* text) -> std::string {
        if (kind == 3)
            return latin(text);
        if (kind != 1)
            return "-";
        char b[64];
        // to_chars gives the shortest text that reads back as the same double and writes no
        // terminator, so the string is built from the start and the returned end. A whole number
        // such as 5 comes out without a point and gets ".0"; text with a point or an exponent
        // stays as it is.
        const std::to_chars_result end = std::to_chars(b, b + sizeof b, number);
        std::string s(b, end.ptr);
        if (s.find_first_of(".e") == std::string::npos)
            s += ".0";
        return s;
    };
    std::ostringstream ours;
    unsigned cells = 0;
    for (size_t i = 0; i < records.size(); ++i)
    {
        const XlWalkedRecord& rec = records[i];
        const char* table = XlRecordFactory::tableClassName(static_cast<short>(rec.id), 2);
        // An id without a class in the revision table is still read, as a plain log entry, and so
        // keeps its place in the list. The next line checks that the walk writes none of these
        // records back.
        EXPECT_STREQ(table ? table : "XlRevisionLogEntry", rec.className) << std::hex << rec.id;
        EXPECT_EQ(XlWalkedRecord::kDropped, rec.outcome) << std::hex << rec.id;
        ours << rec.offset << "\t0x" << std::hex << std::uppercase << std::setw(4) << std::setfill('0') << rec.id
             << std::dec << std::nouppercase << '\n';
        if (auto* c = dynamic_cast<XlRevisionChangeCell*>(history.entries[static_cast<uint32_t>(i)]))
        {
            ++cells;
            // Bits 0 to 2 of the flags give the kind of the new value and bits 3 to 5 that of the
            // old one. With 0x1B both are 3, which means text. An old value of length 0 is printed
            // as "-", whatever its kind says.
            const unsigned oldKind = (c->valueFlags >> 3) & 7u;
            ours << "cell\t" << c->row << '\t' << c->column << '\t'
                 << (c->oldValueLength ? value(oldKind, c->oldNumber, c->oldText) : "-") << '\t'
                 << value(c->valueFlags & 7u, c->newNumber, c->newText) << '\n';
        }
    }
    EXPECT_EQ(2u, cells);
    EXPECT_NE(std::string::npos, ours.str().find("old text\tnew text"));
    EXPECT_EQ(runFeaturesScript({"revisions", kData + "revisions.xls"}), ours.str());
}

TEST(XlIndependentChecks, FilterNumbersDecodeExactlyElsewhere)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    // Conditions written by the record writer, decoded by a DOPER reader of
    // its own: every number comes back bit for bit, as RK or as a double.
    const double numbers[] = {0.29, 1.5, 1e-300, 123456789.123, -2.5, 100.0};
    SsrwOOVectorStream out;
    XlWriterVisitor w(&out);
    for (double v : numbers)
    {
        XlHeader h(0x009E, 24, 9);
        XlAutoFilter f(h);
        for (int which = 0; which < 2; ++which)
        {
            // The first condition asks for an RK number (type 2) and the second for a double (type
            // 4), so each value is tried both ways in one record. The objects are passed to the
            // filter, and nothing here deletes them.
            XlDoper* d = new XlDoper();
            d->valueType = which == 0 ? 2 : 4;
            d->comparison = 2;
            d->number = v;
            if (which == 0)
                f.setFirstCondDoper(d);
            else
                f.setSecondCondDoper(d);
        }
        f.accept(w);
    }
    const std::string file = zvtest::makeTempDir("zv-xldoper") + "/dopers.bin";
    writeFile(file, std::string(out.bytes().begin(), out.bytes().end()));
    std::istringstream lines(runFeaturesScript({"dopers", file}));
    for (double v : numbers)
    {
        for (int which = 0; which < 2; ++which)
        {
            unsigned type = 0, op = 0;
            std::string hex;
            ASSERT_TRUE(lines >> type >> op >> hex) << v;
            // strtod also reads hexadecimal floating-point text, which can carry a double without
            // rounding. The bytes are compared instead of the values, because == would take 0.0
            // and -0.0 for equal.
            const double back = std::strtod(hex.c_str(), nullptr);
            EXPECT_EQ(0, std::memcmp(&v, &back, sizeof v)) << v << " " << hex;
            // encode returns 1 when a number has no RK form. The writer then has to use the double
            // form even if RK was asked for, so the first condition is expected as type 2 or 4
            // depending on the value. The second one stays 4.
            EXPECT_EQ(which == 0 && XlRk::encode(v) != 1 ? 2u : 4u, type) << v;
        }
    }
}

TEST(XlIndependentChecks, DefaultPalettesAndBuiltInFormatsAgreeWithXlrd)
{
    ZV_REQUIRE_TOOL("python3-xlrd");
    const std::string file = zvtest::makeTempDir("zv-xldefaults") + "/defaults.txt";
    runScript({"defaults", file});
    std::istringstream in(zvtest::readFile(file));
    std::string line;
    // The first two lines of the file are palettes, the one for version 9 before the one for
    // version 8, and the format texts follow. The order of this list must therefore match the
    // file.
    for (unsigned char version : {9, 8})
    {
        std::getline(in, line);
        std::istringstream values(line);
        XlColorTable t;
        t.init();
        // The version has to be set before setDefault is called, since the default colours depend
        // on it.
        t.version = version;
        t.setDefault();
        uint32_t v = 0;
        // Colour indexes of the palette start at 8. Ending at 64 means that exactly 56 colours
        // were read and compared, so a line that is cut short does not pass.
        int16_t index = 8;
        while (values >> v)
            EXPECT_EQ(v, t.getColor(index++)) << "version " << int(version) << " index " << index - 1;
        EXPECT_EQ(64, index);
    }
    int compared = 0;
    while (std::getline(in, line))
    {
        std::istringstream cols(line);
        long id;
        std::string hex;
        cols >> id >> hex;
        std::string want;
        // The text arrives in hex so that spaces and special characters survive reading by
        // columns. Each pair of digits is one byte: "30" becomes the character 0.
        for (size_t i = 0; i + 1 < hex.size(); i += 2)
            want += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
        const char* ours = XlContentFormatTable::builtInText(id);
        if (!ours)
            continue;
        // xlrd's texts drop the escapes and the quotes around $.
        std::string plain;
        for (const char* c = ours; *c; ++c)
        {
            if (*c == '\\')
                continue;
            // A dollar sign in quotes is reduced to the sign alone. Two characters are skipped
            // here and the loop skips the third. The tests run from left to right and stop at the
            // first that fails, so the end of the text is not passed. For backslashes only the
            // escape is dropped, and the character after it is kept.
            if (*c == '"' && c[1] == '$' && c[2] == '"')
            {
                plain += '$';
                c += 2;
                continue;
            }
            plain += *c;
        }
        EXPECT_EQ(want, plain) << id;
        ++compared;
    }
    // Ids without a built-in text are skipped above, so this count makes sure that the skipping
    // does not grow when a text goes missing from the table.
    EXPECT_EQ(36, compared);
}

// The FONT, XF, FORMAT, STYLE and PALETTE records of a workbook, one line
// each, as check_xlrd.py formats compares them.
std::string dumpFormats(const Bytes& source)
{
    SsrwOOVectorStream in(source);
    XlParserVisitor p(&in);
    p.setSkipGenericContents(false);
    unsigned char version = 9;
    unsigned long fontIndex = 0;
    unsigned long xfIndex = 0;
    std::string out;
    auto hex = [](const XlString* s) {
        std::string d;
        if (s)
        {
            describe(*s, d);
            d = d.substr(0, d.find('\t'));
        }
        return d;
    };
    int depth = 0;
    while (true)
    {
        XlHeader h;
        p.getHeader(h, version);
        if (h.type == 0)
            break;
        std::unique_ptr<XlRecord> r(XlRecordFactory::createRecord(h));
        r->accept(p);
        if (h.type == 0x0809)
        {
            version = r->getHeader()->version;
            ++depth;
        }
        // EOF lowers the depth only when it is met, since the right side of && runs for that id
        // alone. At depth 0 the globals are complete, and the sheets behind them are not read.
        if (h.type == 0x000A && --depth == 0)
            break; // the globals end here
        if (auto* f = dynamic_cast<XlFont*>(r.get()))
        {
            // Font numbers leave out 4, by a rule of the file format. The first four FONT records
            // get 0 to 3 and the fifth gets 5. Without the jump, the lines from the fifth font on
            // would not match the numbers that XF records use.
            if (fontIndex == 4)
                ++fontIndex;
            out += "FONT\t" + std::to_string(fontIndex++) + "\t" + hex(f->name) + "\t" + std::to_string(f->height) +
                   "\t" + std::to_string(static_cast<uint16_t>(f->color)) + "\t" + std::to_string(f->weight) + "\t" +
                   std::to_string(f->escapement) + "\t" + std::to_string(f->underlineStyle) + "\t" +
                   std::to_string(f->family) + "\t" + std::to_string(f->charset) + "\t" + std::to_string(f->italic) +
                   "\t" + std::to_string(f->strikeout) + "\n";
        }
        else if (auto* x = dynamic_cast<XlXf*>(r.get()))
        {
            // The position in this list is the column in the output, so a new field must be added
            // in the same place in the script. The diagonal lines are two flags in one field and
            // are printed as two columns: a value of 3 gives 1 and 1.
            const int values[] = {x->font, x->format, x->parent, x->style, x->horizontal, x->vertical, x->rotation,
                                  x->indent, x->wrap, x->shrink, x->readingOrder, x->leftStyle, x->rightStyle,
                                  x->topStyle, x->bottomStyle, x->leftColor, x->rightColor, x->topColor,
                                  x->bottomColor, x->diagonalColor, x->diagonalStyle, x->diagonalLines & 1,
                                  (x->diagonalLines >> 1) & 1, x->fillPattern, x->patternColor,
                                  x->patternBackground, x->locked, x->hidden};
            out += "XF\t" + std::to_string(xfIndex++);
            // Each XF record gets a line and a number, cell and style formats alike, because cells
            // refer to them by their position among all XF records.
            for (int v : values)
                out += "\t" + std::to_string(v);
            out += "\n";
        }
        else if (auto* f = dynamic_cast<XlFormat*>(r.get()))
            out += "FORMAT\t" + std::to_string(f->id) + "\t" + hex(f->string) + "\n";
        else if (auto* st = dynamic_cast<XlStyle*>(r.get()))
            out += "STYLE\t" +
                   (st->builtIn ? "#" + std::to_string(st->builtInId) + ":" + std::to_string(st->level)
                                : hex(st->name)) +
                   "\t" + std::to_string(st->builtIn) + "\t" + std::to_string(st->xf) + "\n";
        else if (auto* pal = dynamic_cast<XlPalette*>(r.get()))
        {
            out += "PALETTE";
            for (int16_t i = 0; i < pal->count; ++i)
                out += "\t" + std::to_string(pal->colors[i]);
            out += "\n";
        }
    }
    return out;
}

TEST(XlIndependentChecks, FormatRecordsAgreeWithXlrd)
{
    ZV_REQUIRE_TOOL("python3-xlrd");
    for (const char* name : {"styles97.xls", "gnumeric.xls", "book97.xls"})
    {
        // This file list differs from kFixtures, so a Fixture is made on the spot to be able to
        // use streamOf.
        Fixture f{name, "Workbook", 9};
        const std::string dump = dumpFormats(streamOf(f));
        if (std::string(name) == "styles97.xls")
        {
            // Confirms that the file really exercises a custom palette and a user-defined format,
            // which a comparison alone would not show if both were absent.
            EXPECT_NE(std::string::npos, dump.find("PALETTE")) << name;
            EXPECT_NE(std::string::npos, dump.find("FORMAT\t165")) << name;
        }
        const std::string file = zvtest::makeTempDir("zv-xlformats") + "/formats.txt";
        writeFile(file, dump);
        EXPECT_EQ("OK\n", runScript({"formats", kData + name, file})) << name;
        // Written back, they differ only where the writers normalise.
        Bytes source = streamOf(f);
        SsrwOOVectorStream in(source);
        std::string written;
        XlWalkRecords(in, 0, true, [&](const XlWalkedRecord& rec) { written.append(rec.written.begin(), rec.written.end()); });
        const std::string out = zvtest::makeTempDir("zv-xlformats") + "/written.bin";
        writeFile(out, written);
        EXPECT_EQ("OK\n", runScript({"rewrite", kData + name, "Workbook", out})) << name;
    }
}

TEST(XlIndependentChecks, SharedStringsFetchedInAnyOrderAgreeWithXlrd)
{
    ZV_REQUIRE_TOOL("python3-xlrd");
    const std::string dir = zvtest::makeTempDir("zv-xlsstcopies");
    // The script puts several copies of the string records into the directory. The loop below
    // reads three of them: one with its bucket records, one without, and one with shifted
    // positions.
    runScript({"sstcopies", kData + "book97.xls", dir});
    // xlrd's strings, as the string parser described them.
    Bytes book = streamOf(kFixtures[0]);
    std::vector<std::string> expected;
    {
        SsrwOOVectorStream in(book);
        XlSst sst;
        XlExtSst ext;
        XlParserVisitor p(&in);
        XlHeader h;
        do
        {
            p.getHeader(h, 9);
            std::unique_ptr<XlRecord> r(XlRecordFactory::createRecord(h));
            r->accept(p);
            if (auto* s = dynamic_cast<XlSst*>(r.get()))
            {
                // An empty bucket table makes the extractor find strings without one, so the
                // expected list does not depend on the bucket data that is tested further down.
                XlExtSst none;
                XlStringExtractor x;
                x.setStringExtractor(&in, *s, none);
                for (long i = 0; i < x.getUniqueCount(); ++i)
                {
                    XlString str;
                    x.getString(i, str);
                    std::string d;
                    describe(str, d);
                    expected.push_back(d);
                }
                break;
            }
        } while (h.type != 0);
    }
    std::string all;
    for (const std::string& d : expected)
        all += d;
    writeFile(dir + "/strings.txt", all);
    // The list is first checked against xlrd. Only then can it serve as the reference for strings
    // fetched in random order.
    EXPECT_EQ("OK\n", runScript({"sst", kData + "book97.xls", dir + "/strings.txt"}));

    std::mt19937 rng(31);
    for (const char* copy : {"same.bin", "noext.bin", "shifted.bin"})
    {
        const std::string bytes = zvtest::readFile(dir + "/" + copy);
        SsrwOOVectorStream in(Bytes(bytes.begin(), bytes.end()));
        XlParserVisitor p(&in);
        // Both records are kept beyond the loop, because the extractor is given references to them
        // and is used afterwards.
        std::unique_ptr<XlRecord> sst;
        std::unique_ptr<XlRecord> ext;
        while (true)
        {
            XlHeader h;
            p.getHeader(h, 9);
            if (h.type == 0)
                break;
            std::unique_ptr<XlRecord> r(XlRecordFactory::createRecord(h));
            r->accept(p);
            if (h.type == 0x00FC)
                sst = std::move(r);
            else if (h.type == 0x00FF)
                ext = std::move(r);
        }
        ASSERT_NE(nullptr, sst) << copy;
        XlExtSst none;
        // A copy without bucket records falls back to the empty table, which lives as long as the
        // extractor. The casts rely on the factory making XlSst and XlExtSst for these two ids.
        XlExtSst& buckets = ext ? static_cast<XlExtSst&>(*ext) : none;
        XlStringExtractor x;
        x.setStringExtractor(&in, static_cast<XlSst&>(*sst), buckets);
        // Shows which way was taken. Without this check the test would still pass if the buckets
        // were ignored and each string were found by a plain search. The shifted copy has to use
        // its buckets as well.
        EXPECT_EQ(std::string(copy) != "noext.bin", x.usesBuckets()) << copy;
        std::vector<long> order(expected.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = static_cast<long>(i);
        // A shuffled order forces jumps back and forth, which reading from first to last would not
        // do. The generator has a fixed seed, but how shuffle uses it is up to the standard
        // library, so the order can differ between platforms.
        std::shuffle(order.begin(), order.end(), rng);
        for (long i : order)
        {
            XlString s;
            x.getString(i, s);
            std::string d;
            describe(s, d);
            ASSERT_EQ(expected[static_cast<size_t>(i)], d) << copy << " " << i;
        }
        XlString s;
        // The index equal to the number of strings is the first invalid one. It must raise error
        // 1005 and not return some text.
        EXPECT_EQ(1005, codeOf([&] { x.getString(static_cast<long>(expected.size()), s); })) << copy;
    }
}

TEST(XlIndependentChecks, RewrittenSharedStringsUnpackInXlrd)
{
    ZV_REQUIRE_TOOL("python3-xlrd");
    for (const Fixture& f : kFixtures)
    {
        if (f.biffCode != 9)
            continue;
        const Bytes source = streamOf(f);
        SsrwOOVectorStream in(source);
        std::string group;
        XlWalkRecords(in, 0, true, [&](const XlWalkedRecord& rec) {
            if (rec.id == 0x00FC)
            {
                group.append(rec.written.begin(), rec.written.end());
                // The record has to come back unchanged, which is stricter than the script's check
                // that its strings can be unpacked.
                EXPECT_EQ(XlWalkedRecord::kSame, rec.outcome) << f.file;
            }
        });
        if (group.empty())
            continue; // a workbook without shared strings
        const std::string file = zvtest::makeTempDir("zv-xlsstrewrite") + "/sst.bin";
        writeFile(file, group);
        EXPECT_EQ("OK\n", runScript({"sstrewrite", kData + f.file, file})) << f.file;
    }
}

// Names, XTI entries and the settings of a workbook's globals, as
// check_xlrd.py names compares them; every NAME's length is checked against
// its persist length on the way.
std::string dumpNames(const Bytes& source, int& lengthMismatches)
{
    SsrwOOVectorStream in(source);
    XlParserVisitor p(&in);
    p.setSkipGenericContents(false);
    std::string out;
    std::vector<int> kinds;
    // The lines are held back until all records are read, because an XTI entry names its book by
    // position and is printed with the kind of that book, which has to be in kinds by then.
    std::vector<std::string> xtis;
    int codePage = 0, country1 = 0, country2 = 0, date1904 = 0;
    unsigned char version = 9;
    while (true)
    {
        XlHeader h;
        p.getHeader(h, version);
        // Stops at the first EOF, so only the globals are read.
        if (h.type == 0 || h.type == 0x000A)
            break;
        // The length from the file is kept so that it can be compared with the one the NAME record
        // works out from its own fields. A difference means that a field was not read or would be
        // written with another size.
        const uint32_t length = h.length;
        std::unique_ptr<XlRecord> r(XlRecordFactory::createRecord(h));
        r->accept(p);
        if (h.type == 0x0809)
            version = r->getHeader()->version;
        if (auto* n = dynamic_cast<XlName*>(r.get()))
        {
            if (n->getPersistLength() != length)
                ++lengthMismatches;
            std::string hex;
            char b[4];
            for (int16_t i = 0; n->formula && i < n->cce; ++i)
            {
                std::snprintf(b, sizeof b, "%02x", n->formula[i]);
                hex += b;
            }
            std::string text;
            // A built-in name has no text of its own and is printed as "#" and its number. The
            // sign cannot occur in hex text, so the two forms cannot be confused.
            if (n->builtIn)
                text = "#" + std::to_string(n->builtInIndex);
            else if (n->name)
            {
                describe(*n->name, text);
                text = text.substr(0, text.find('\t'));
            }
            // The sheet is stored from 1 up, with 0 for a name that belongs to the whole workbook.
            // It is printed from 0 up, so 1 becomes 0 and a workbook name becomes -1.
            out += "NAME\t" + text + "\t" + std::to_string(n->sheet ? n->sheet - 1 : -1) + "\t" +
                   std::to_string(n->builtIn) + "\t" + std::to_string(n->hidden) + "\t" + hex + "\n";
        }
        else if (auto* sb = dynamic_cast<XlSupBook*>(r.get()))
        {
            // Translates the kind of a book to xlrd's numbering; kind 1 becomes 2, for example.
            // The kind is used directly as an index and must be from 0 to 4.
            static const int xlrdKind[5] = {0, 2, 1, 4, 3};
            kinds.push_back(xlrdKind[sb->kind]);
        }
        else if (auto* es = dynamic_cast<XlExternSheet*>(r.get()))
        {
            for (uint32_t i = 0; i < es->entries.m_count; ++i)
            {
                const XlXti* x = es->getExternRef(i);
                // The sheet numbers are printed as unsigned 16-bit values, so special values that
                // are negative as signed numbers appear in their stored form: -2 is printed as
                // 65534.
                xtis.push_back(std::to_string(i) + "\t" + std::to_string(x->book) + "\t" +
                               std::to_string(static_cast<uint16_t>(x->firstSheet)) + "\t" +
                               std::to_string(static_cast<uint16_t>(x->lastSheet)));
            }
        }
        else if (auto* cp = dynamic_cast<XlCodePage*>(r.get()))
            codePage = static_cast<uint16_t>(cp->codePage);
        else if (auto* c = dynamic_cast<XlCountry*>(r.get()))
        {
            country1 = c->defaultCountry;
            country2 = c->systemCountry;
        }
        else if (auto* d = dynamic_cast<Xl1904*>(r.get()))
            date1904 = d->flag;
    }
    for (const std::string& x : xtis)
    {
        // index, book, first, last -> index, the book's kind, first, last
        std::istringstream cols(x);
        int index, book, first, last;
        cols >> index >> book >> first >> last;
        // The position of the book is replaced by its kind. If the kinds are 1 and 2, an entry for
        // book 1 is printed with 2. A position outside the list gives -1 and does not read beyond
        // the end.
        out += "XTI\t" + std::to_string(index) + "\t" +
               std::to_string(book >= 0 && book < static_cast<int>(kinds.size()) ? kinds[book] : -1) + "\t" +
               std::to_string(first) + "\t" + std::to_string(last) + "\n";
    }
    // This line is written even when none of the records were present; the values are then 0.
    out += "SETTINGS\t" + std::to_string(codePage) + "\t" + std::to_string(country1) + "\t" +
           std::to_string(country2) + "\t" + std::to_string(date1904) + "\n";
    return out;
}

TEST(XlIndependentChecks, NamesLinksAndSettingsAgreeWithXlrd)
{
    ZV_REQUIRE_TOOL("python3-xlrd");
    for (const char* name : {"names97.xls", "external97.xls", "book97.xls", "gnumeric.xls", "xlwt.xls"})
    {
        Fixture f{name, "Workbook", 9};
        int mismatches = 0;
        const std::string dump = dumpNames(streamOf(f), mismatches);
        // The mismatches are counted while the dump is made and checked here, so that a wrong
        // length is reported even if the text agrees.
        EXPECT_EQ(0, mismatches) << name;
        if (std::string(name) == "names97.xls")
        {
            EXPECT_NE(std::string::npos, dump.find("NAME\t#6\t0\t1")) << dump;  // print area of the first sheet
            EXPECT_NE(std::string::npos, dump.find("NAME\t#13\t0\t1\t1")) << dump; // hidden filter range
            EXPECT_NE(std::string::npos, dump.find("XTI\t1\t1\t1\t1")) << dump;
        }
        if (std::string(name) == "external97.xls")
        {
            // XTI 0 names a sheet of another workbook.
            EXPECT_NE(std::string::npos, dump.find("XTI\t0\t2\t")) << dump;
        }
        const std::string file = zvtest::makeTempDir("zv-xlnames") + "/names.txt";
        writeFile(file, dump);
        EXPECT_EQ("OK\n", runScript({"names", kData + name, file})) << name;
        // Every record of the globals comes back as read (up to the
        // normalised fields).
        Bytes source = streamOf(f);
        SsrwOOVectorStream in(source);
        std::string written;
        const XlWalkResult r = XlWalkRecords(
            in, 0, true, [&](const XlWalkedRecord& rec) { written.append(rec.written.begin(), rec.written.end()); });
        EXPECT_EQ(XlWalkResult::kDone, r.status) << name;
        const std::string out = zvtest::makeTempDir("zv-xlnames") + "/written.bin";
        writeFile(out, written);
        EXPECT_EQ("OK\n", runScript({"rewrite", kData + name, "Workbook", out})) << name;
    }
}

} // namespace

}  // namespace xl_independent_checks_test
