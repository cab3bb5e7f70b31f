// Names, external references, link tables, workbook settings, windows and
// phonetic settings.
#include "formats/excel/XlDocumentProperties.h"
#include "formats/excel/XlLinkTable.h"
#include "formats/excel/XlName.h"
#include "formats/excel/XlObjectFactory.h"
#include "formats/excel/XlParserVisitor.h"
#include "formats/excel/XlRecordFactory.h"
#include "formats/excel/XlRecordWalk.h"
#include "formats/excel/XlRef.h"
#include "formats/excel/XlRubi.h"
#include "formats/excel/XlString.h"
#include "formats/excel/XlSupBook.h"
#include "formats/excel/XlWindow1.h"
#include "formats/excel/XlWriterVisitor.h"
#include "formats/excel/tests/XlRecordTestSupport.h"
#include "formats/storage/SsrwOOVectorStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace xl_links_test {

using namespace xltest;

namespace {

// Parses the header, lets the factory choose the record class from it, then has the record read
// its own body through the same visitor. The position check shows that the body was consumed to
// the last byte. Ownership passes through a raw pointer because dynamic_cast needs one; a class
// other than R records a test failure and yields an empty pointer.
template <class R>
std::unique_ptr<R> readAs(const Bytes& stream, unsigned char version = 9)
{
    SsrwOOVectorStream in(stream);
    XlParserVisitor p(&in);
    XlHeader h;
    p.getHeader(h, version);
    std::unique_ptr<XlRecord> r(XlRecordFactory::createRecord(h));
    r->accept(p);
    EXPECT_EQ(stream.size(), in.getPos());
    R* typed = dynamic_cast<R*>(r.release());
    EXPECT_NE(nullptr, typed);
    return std::unique_ptr<R>(typed);
}

// Only a char pointer is passed on, so the text ends at the first NUL. Callers here hand the
// result straight to a setter and keep no pointer to it.
XlString* narrow(const std::string& t)
{
    XlString* s = new XlString();
    s->setString(t.c_str());
    return s;
}

// Each record of a table reads and writes back byte for byte.
TEST(XlLinkRecords, RoundTrips)
{
    // Four leading bytes, then five values that each open with a type byte: 1 number, 2 string, 4
    // boolean, 0x10 error, 0 nil. All but the string take 9 bytes, padded where the value is
    // shorter; the string takes 6, so the body is 4 + 4 * 9 + 6 = 46 bytes.
    Bytes crn = {2, 0, 5, 0};
    crn.push_back(0x01);
    const double v = 2.5;
    const unsigned char* d = reinterpret_cast<const unsigned char*>(&v);
    crn.insert(crn.end(), d, d + 8);
    crn.insert(crn.end(), {0x02, 2, 0, 0, 'h', 'i'});
    crn.insert(crn.end(), {0x04, 1, 0, 0, 0, 0, 0, 0, 0});
    crn.insert(crn.end(), {0x10, 0x17, 0, 0, 0, 0, 0, 0, 0});
    crn.insert(crn.end(), {0x00, 0, 0, 0, 0, 0, 0, 0, 0});
    const Bytes cases[] = {
        record(0x005A, crn),
        record(0x01AE, {3, 0, 1, 4}),
        record(0x01AE, {1, 0, 1, 0x3A}),
        record(0x01AE, {2, 0, 3, 0, 0, 'a', '.', 'x', 2, 0, 0, 'S', '1', 2, 0, 0, 'S', '2'}),
        record(0x0017, {2, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 1, 0}),
        record(0x0059, {1, 0, 0, 0}),
        record(0x0016, {1, 0}),
        record(0x0018, {0x20, 0, 0, 1, 7, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 6, 0x3B, 0, 0, 0, 0, 4, 0}),
        record(0x0018, {0, 0, 0, 4, 7, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 'R', 'a', 't', 'e', 0x3A, 1, 0, 0, 0, 0, 0, 0,
                        'd', 'o', 'c', 's'}),
        record(0x0023, {0, 0, 0, 0, 0, 0, 3, 0, 'a', 'b', 'c', 2, 0, 0x1C, 0x17}),
        // A DDE name without a value array, and one with a 1 x 1 array.
        record(0x0023, {0x02, 0, 0, 0, 0, 0, 3, 0, 'a', 'b', 'c'}),
        record(0x0023, {0x02, 0, 0, 0, 0, 0, 1, 0, 'x', 0, 0, 0, 0x04, 1, 0, 0, 0, 0, 0, 0, 0}),
        record(0x0042, {0xB0, 0x04}),
        record(0x008C, {1, 0, 49, 0}),
        record(0x013D, {1, 0, 2, 0}),
        record(0x00DA, {0x0D, 0}),
        record(0x005B, {1, 0, 0x34, 0x12, 3, 0, 0, 'A', 'n', 'n'}),
        record(0x005B, {0, 0, 0, 0, 0, 0}),
        record(0x01BA, {4, 0, 0, 'B', 'o', 'o', 'k'}),
        record(0x003D, {0, 0, 45, 0, 0x58, 0x3E, 0xE6, 0x37, 0x38, 0, 0, 0, 0, 0, 1, 0, 0x58, 2}),
        record(0x00EF, {0, 0, 0x77, 0, 1, 0, 1, 0, 2, 0, 3, 0, 4, 0}),
    };
    for (const Bytes& c : cases)
    {
        SsrwOOVectorStream in(c);
        int n = 0;
        const XlWalkResult r = XlWalkRecords(in, 0, true, [&](const XlWalkedRecord& rec) {
            ++n;
            EXPECT_EQ(XlWalkedRecord::kSame, rec.outcome) << std::hex << rec.id;
        });
        EXPECT_EQ(XlWalkResult::kDone, r.status) << std::hex << c[0] << " code " << std::dec << r.code;
        // Without this count, a walk that skipped the callback would pass, since the outcome is
        // checked only inside it.
        EXPECT_EQ(1, n);
    }
    // A byte-exact round trip does not prove that the values were understood, so the same body is
    // decoded again and each operand checked by type and content. Operand indexes run from 0 to 4,
    // and 5 gives 1005.
    std::unique_ptr<XlCrn> values = readAs<XlCrn>(record(0x005A, crn));
    ASSERT_EQ(5u, values->getOperandCount());
    EXPECT_EQ(2.5, values->getOperand(0)->number);
    EXPECT_EQ("hi", textOf(values->getOperand(1)->string->text));
    EXPECT_EQ(1, values->getOperand(2)->boolean);
    EXPECT_EQ(0x17, values->getOperand(3)->error);
    EXPECT_EQ(XlOper::kNil, values->getOperand(4)->type);
    EXPECT_EQ(1005, codeOf([&] { values->getOperand(5); }));
}

// Damage must come back as a status and code from the walk. Apart from the unknown value type 3,
// these bodies announce more data than they hold: the NAME claims 40 expression bytes and has 2.
// In the EXTERNNAME, 0xFE and 0xFFFE are dimensions less one, so 255 x 65535 values are announced
// with a single byte left.
TEST(XlLinkRecords, BadBodies)
{
    struct Case
    {
        const char* what;
        Bytes stream;
        int code;
    } cases[] = {
        {"NAME with cce past the body", record(0x0018, {0, 0, 0, 1, 40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'x', 1, 2}),
         3002},
        {"SUPBOOK of 65535 sheets in a short body", record(0x01AE, {0xFF, 0xFF, 1, 0, 0, 'a', 1, 0, 0, 'b'}), 1003},
        {"CRN with a value of type 3", record(0x005A, {0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0}), 3002},
        {"CRN value past the body", record(0x005A, {0, 0, 0, 0, 1, 0, 0, 0}), 3002},
        {"EXTERNNAME with a 255 x 65535 array", record(0x0023, {2, 0, 0, 0, 0, 0, 0, 0xFE, 0xFE, 0xFF, 1}), 3002},
        {"EXTERNSHEET entries past the body", record(0x0017, {5, 0, 0, 0}), 3002},
        {"PHONETICINFO ranges past the body", record(0x00EF, {0, 0, 0x37, 0, 9, 0}), 3002},
    };
    for (const Case& c : cases)
    {
        SsrwOOVectorStream in(c.stream);
        const XlWalkResult r = XlWalkRecords(in, 0, true, [](const XlWalkedRecord&) {});
        EXPECT_EQ(XlWalkResult::kDamaged, r.status) << c.what;
        EXPECT_EQ(c.code, r.code) << c.what;
    }
    // SUPBOOK and EXTERNSHEET have no BIFF5 layout here.
    SsrwOOVectorStream in(record(0x0017, {0, 0}));
    XlParserVisitor p(&in);
    XlHeader h;
    // The version argument 8 replaces the 9 that readAs uses by default. The record is then built
    // directly from this header, and accept must answer 8003.
    p.getHeader(h, 8);
    XlExternSheet old(h);
    EXPECT_EQ(8003, codeOf([&] { old.accept(p); }));
}

// Names are numbered from 1, so both 0 and count + 1 give 1005. A definition that cannot be named
// is still accepted by append; the error comes only when getName asks for it.
TEST(XlNameTableTest, NamesByIndex)
{
    XlNameTable t;
    std::unique_ptr<XlName> area =
        readAs<XlName>(record(0x0018, {0x20, 0, 0, 1, 7, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 6, 0x3B, 0, 0, 0, 0, 4, 0}));
    EXPECT_EQ(6, area->builtInIndex);
    EXPECT_EQ(1, area->sheet);
    // 14 fixed bytes, 1 string flag byte, 1 character holding the built-in index 6, and 7
    // expression bytes make 23.
    EXPECT_EQ(23, area->getPersistLength());
    t.append(area.release());
    const OcText* first = t.getName(1);
    EXPECT_EQ("Print_Area", textOf(*first));
    // Asking again must return the same object, so a pointer obtained earlier still matches after
    // a repeated lookup.
    EXPECT_EQ(first, t.getName(1));
    EXPECT_EQ(1005, codeOf([&] { t.getName(0); }));
    EXPECT_EQ(1005, codeOf([&] { t.getName(2); }));

    // Formula 11 bytes, expression 7: the data that follows is 4 bytes.
    XlHeader h(0x0018, 0, 9);
    XlName* n = new XlName(h);
    n->setName(narrow("Rate"));
    n->setFormula(new unsigned char[11](), 11);
    n->cce = 7;
    t.append(n);
    EXPECT_EQ(4, t.getFollowingDataLength(2));
    EXPECT_EQ(t.getDefinition(2) + 7, t.getFollowingData(2));
    // A built-in index of 14 has no name to map to, which getName reports as 1003. The entry after
    // it has neither a built-in index nor text and fails the same way.
    XlName* bad = new XlName(h);
    bad->builtIn = 1;
    bad->builtInIndex = 14;
    t.append(bad);
    EXPECT_EQ(1003, codeOf([&] { t.getName(3); }));
    t.append(new XlName(h));
    EXPECT_EQ(1003, codeOf([&] { t.getName(4); }));

    // No expression: no formula bytes whatever the formula length.
    XlName none(h);
    none.setName(narrow("x"));
    none.setFormula(new unsigned char[5](), 5);
    // 4 header bytes, 14 fixed bytes, then a flag byte and 'x'. The 5 formula bytes are left out
    // because cce is still 0.
    EXPECT_EQ(4u + 14u + 2u, written(none).size());
}

TEST(XlSupBookTest, KindsAndNames)
{
    // The self form has a fixed 4-byte body: the sheet count 3, then the bytes 1 and 4. A book
    // whose kind was not set writes nothing at all, not even a header.
    XlSupBook self;
    self.kind = XlSupBook::kSelf;
    self.sheetCount = 3;
    EXPECT_EQ(4, self.getPersistLength());
    EXPECT_EQ(Bytes({0xAE, 0x01, 4, 0, 3, 0, 1, 4}), written(self));
    XlSupBook none;
    EXPECT_TRUE(written(none).empty());
    EXPECT_EQ(1003, codeOf([&] { none.appendTabName(nullptr); }));
    EXPECT_EQ(1005, codeOf([&] { none.getTabName(0); }));

    XlHeader h(0x0023, 0, 9);
    XlExternName n(h);
    EXPECT_EQ(XlExternName::kDefinedName, n.getContentType());
    // The content type follows from the flags: builtIn alone leaves it a defined name, and adding
    // wantAdvise turns it into kOther.
    n.builtIn = 1;
    EXPECT_EQ(XlExternName::kDefinedName, n.getContentType());
    n.wantAdvise = 1;
    EXPECT_EQ(XlExternName::kOther, n.getContentType());
    XlExternName clear(h);
    // Setter and getter do not mirror each other here: after kDde is set on a fresh name, the
    // getter still reports kDefinedName.
    clear.setContentType(XlExternName::kDde);
    EXPECT_EQ(XlExternName::kDefinedName, clear.getContentType());

    // A string value with no string set still has a full encoding: type 2, a zero length word and
    // a zero flag byte, 4 bytes in all.
    XlOper empty;
    empty.type = XlOper::kString;
    EXPECT_EQ(4ul, empty.getDataSize());
    SsrwOOVectorStream out;
    XlWriterVisitor w(&out);
    w.visit(empty);
    EXPECT_EQ(Bytes({2, 0, 0, 0}), out.bytes());

    XlExternSheet borrowed;
    borrowed.ownsEntries = 0;
    // This entry lives on the stack and is destroyed before the table, which was declared earlier.
    // Clearing the ownership flag and then the table keeps the table from deleting it or holding a
    // dangling pointer.
    XlXti kept(0, 1, 1);
    borrowed.appendExternRef(&kept);
    borrowed.clearExternRefTable(); // must not delete kept
    EXPECT_EQ(0u, borrowed.entries.m_count);
}

TEST(XlLinkTableTest, LinksOperandsAndLookups)
{
    XlLink link;
    // With keepOperands at 0, operand records are counted but not stored: one XCT and three CRN
    // give a total of 4 and an empty list.
    link.keepOperands = 0;
    link.kind = XlSupBook::kExternal;
    link.sheetCount = 2;
    XlHeader xh(0x0059, 4, 9);
    XlHeader ch(0x005A, 4, 9);
    link.takeOperandRecord(new XlXct(xh));
    for (int i = 0; i < 3; ++i)
        link.takeOperandRecord(new XlCrn(ch));
    EXPECT_EQ(0u, link.operands.records.count());
    EXPECT_EQ(4ul, link.getTotalOperandCount());
    link.appendTabName(narrow("S1"));
    // clear resets the operand total but keeps the kind, the sheet count and the keepOperands
    // setting, so the link can be refilled under the same terms.
    link.clear();
    EXPECT_EQ(XlSupBook::kExternal, link.kind);
    EXPECT_EQ(2, link.sheetCount);
    EXPECT_EQ(0, link.keepOperands);
    EXPECT_EQ(0ul, link.getTotalOperandCount());

    XlLinkTable t;
    t.lookup.appendExternRef(new XlXti(0, 0, 1));
    XlLink* book = new XlLink();
    book->appendTabName(narrow("Data"));
    t.appendLink(book);
    // An entry's book field is a zero-based index into the links, unlike the one-based name
    // numbers. Entry 0 names book 0, which is the link just appended.
    EXPECT_EQ(book, t.getLink(t.lookup.getExternRef(0)->book));
    EXPECT_EQ(1005, codeOf([&] { t.lookup.getExternRef(1); }));
    EXPECT_EQ(1005, codeOf([&] { t.getLink(1); }));
    EXPECT_EQ(1003, codeOf([&] { t.appendLink(nullptr); }));
    XlLinkLookupTable borrowed;
    borrowed.ownsEntries = 0;
    XlXti kept;
    borrowed.appendExternRef(&kept);
    borrowed.clearLookupTable();
    EXPECT_EQ(0u, borrowed.entries.m_count);
}

TEST(XlWorkbookSettingsTest, DefaultsAndRecords)
{
    XlDocumentProperties p;
    EXPECT_EQ(1900, p.dateBase);
    EXPECT_EQ(1200, p.codePage);
    EXPECT_EQ(0x58787858, p.calculationBuild);
    EXPECT_EQ(nullptr, p.tabIds);
    p.setDefault();
    ASSERT_EQ(1, p.tabIdCount);
    EXPECT_EQ(1, p.tabIds[0]);
    XlDocumentProperties empty;
    XlDocumentProperties copy;
    // Assigning from an object without tab ids must leave a null pointer, not an empty array.
    copy = empty;
    EXPECT_EQ(nullptr, copy.tabIds);
    p.takeTabIdTable(new short[3]{1, 2, 3}, 3);
    copy = p;
    ASSERT_EQ(3, copy.tabIdCount);
    // The copy needs its own array; with a shared one, a change or release through either object
    // would reach the other.
    EXPECT_NE(p.tabIds, copy.tabIds);
    EXPECT_EQ(3, copy.tabIds[2]);

    XlDocumentInfo info;
    EXPECT_EQ(7902, info.build);
    EXPECT_EQ(1997, info.year);
    EXPECT_EQ(0x0206u, info.versionWord);
    info.history[6] = 1; // bit 8
    info.history[7] = 1; // bit 6
    // The input has bits 1, 2, 3 and 15 set. Bits 1-3 are replaced by the zero history fields,
    // while bit 15 lies outside them and passes through. Bits 6 and 8 come from the two fields set
    // above, giving 0x8000 + 0x100 + 0x40 + 1 = 0x8141.
    EXPECT_EQ(0x8141u, info.historyBits(0x8000u | 0x0Eu)); // bits 0, 6, 8 set, 1-5 cleared

    XlInterfaceTable ifc;
    ifc.setDefault();
    ASSERT_EQ(3u, ifc.records.count());
    // The body 0xB0, 0x04 is 0x04B0 = 1200, the same number as the default code page.
    EXPECT_EQ(Bytes({0xE1, 0, 2, 0, 0xB0, 0x04}), written(*ifc.records.at(0)));

    // The body is 112 bytes whatever the name: "Ann" uses 3 + 3 bytes and spaces fill the other
    // 106, while a name of 200 characters is cut to fit.
    XlWriteAccess ann;
    ann.setUserName(narrow("Ann"));
    Bytes b = written(ann);
    ASSERT_EQ(4u + 112u, b.size());
    EXPECT_EQ(Bytes({3, 0, 0, 'A', 'n', 'n', ' '}), Bytes(b.begin() + 4, b.begin() + 11));
    EXPECT_EQ(' ', b.back());
    XlWriteAccess longName;
    longName.setUserName(narrow(std::string(200, 'z')));
    EXPECT_EQ(4u + 112u, written(longName).size());
    Bytes padded(112, ' ');
    std::memcpy(padded.data(), "Ann", 3);
    padded[0] = ' ';
    padded[1] = ' '; // a first word of 0x2020: no count
    // Read as a length, 0x2020 would be 8224, far more than the body holds, so the bytes are taken
    // as plain text. The two leading spaces stay, the 'n' left from "Ann" follows, and the
    // trailing padding is dropped.
    std::unique_ptr<XlWriteAccess> uncounted = readAs<XlWriteAccess>(record(0x005C, padded));
    EXPECT_EQ("  n", textOf(uncounted->userName->text));

    XlFileSharing sharing;
    sharing.setUserName(narrow("Bob"));
    // The name is not written here: with the other fields at their defaults the body is 6 bytes,
    // where "Bob" in the full form would need 4 + 2 + 1 + 3 = 10.
    EXPECT_EQ(4u + 6u, written(sharing).size());

    XlWindow1 window;
    EXPECT_EQ(Bytes({0x3D, 0, 18, 0, 0, 0, 45, 0, 0x58, 0x3E, 0xE6, 0x37, 0x38, 0, 0, 0, 0, 0, 1, 0, 0x58, 2}),
              written(window));
    XlDocumentPresentationTable windows;
    windows.setDefault();
    // setDefault supplies one window, at index 0, so index 1 gives 1005.
    windows.geDocumentPresentation(0)->setTabSelectInfo(2, 3);
    EXPECT_EQ(3, windows.geDocumentPresentation(0)->selectedCount);
    EXPECT_EQ(1005, codeOf([&] { windows.geDocumentPresentation(1); }));

    XlRubi rubi;
    EXPECT_EQ(0x0037, rubi.settingsWord());
    // Bit 6 lies outside the default word 0x37, yet it must be kept on reading and written back
    // unchanged. The final zero word means that no ranges follow.
    std::unique_ptr<XlRubi> six = readAs<XlRubi>(record(0x00EF, {0, 0, 0x40, 0, 0, 0}));
    EXPECT_EQ(1, six->bit6);
    EXPECT_EQ(Bytes({0xEF, 0, 6, 0, 0, 0, 0x40, 0, 0, 0}), written(*six));
    XlPhoneticTable borrowed;
    borrowed.ownsAreas = 0;
    // As with the borrowed tables above, the area is a stack object and the table must let go of
    // it without deleting it.
    XlRef kept;
    borrowed.appendArea(&kept);
    borrowed.clearAreas();
    EXPECT_EQ(1003, codeOf([&] { borrowed.appendArea(nullptr); }));

    XlObjectFactory f;
    // These kinds must each have a class in the factory; the kind number is printed on failure to
    // show which one came back null.
    for (unsigned kind : {18u, 19u, 20u, 21u, 28u, 29u, 30u, 31u, 32u, 34u, 37u})
    {
        std::unique_ptr<XlObject> o(f.createObject(static_cast<XlObjectEnum>(kind)));
        EXPECT_NE(nullptr, o) << kind;
    }
}

} // namespace

}  // namespace xl_links_test
