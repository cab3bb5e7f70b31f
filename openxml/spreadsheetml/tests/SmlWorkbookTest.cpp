// The workbook part: the root takes only a workbook element, which alone
// declares namespaces (the default one, then the generator's r); children in
// table order, repeated ones in generator order; hexadecimal password hashes
// four or eight digits wide; generators that override only their values, for
// the three parts of a workbook that openpyxl and LibreOffice open.
#include "openxml/spreadsheetml/SmlChoice.h"
#include "openxml/spreadsheetml/SmlGenerators.h"
#include "openxml/spreadsheetml/SmlWriters.h"
#include "openxml/spreadsheetml/echo/SmlParts.h"
#include "openxml/spreadsheetml/tests/SmlTestSupport.h"

#include "foundation/base/CsException.h"
#include "foundation/base/tests/TestTools.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace sml_workbook_test {

using namespace ORX::OfficeOpenXML;
using namespace XlsX::SML;
using smltest::Ns;

namespace {

// Tests the workbook part from its root element down to files that a script examines. Reading is
// compared as a journal of builder calls, and round trips write from the tree just read. Other
// tests write from generator classes that form chains: Root gives a Book, this gives Sheets, and
// this gives one Sheet per name until it returns null. GenStyles and GenStrings head similar
// chains for the styles and the shared strings. The list generators keep a position that is never
// reset, so one object serves a single writing pass.
const std::string kDeclaration = "<?xml version=\"1.0\" standalone=\"yes\" ?>";
const char* const kRels = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
// The journal of an element that reports no attributes. Namespace declarations leave no line, and
// neither does the conformance attribute, so the workbook elements read below all begin with it.
const std::string kOpen = "InitializeElement\nFinishAttributes\n";

// Uses the overload that takes the bytes and returns the journal itself. Exceptions pass through
// to the caller, which the loop over bad documents relies on.
std::string Journal(const std::string& xml)
{
    return ReadSpreadsheetMLPart(xml.data(), xml.size(), SmlPartKind::Workbook);
}

// Reads into a tree and writes from that same tree, so a difference between input and result comes
// from the reading tables or the writers. The builder count is checked between the two steps, once
// the read is over.
std::string RoundTrip(const std::string& xml)
{
    EchoContext context;
    EchoTree root;
    ReadSpreadsheetMLPart(new XmlMemorySource(xml.data(), xml.size()), SmlPartKind::Workbook, context, root);
    EXPECT_EQ(0, context.liveBuilders);
    return WriteSpreadsheetMLPart(SmlPartKind::Workbook, root);
}

// The type comes from the argument, so a literal must have the type of the attribute: Some(2u)
// suits an unsigned int getter, while Some(2) would make an ObjectOrNothing of int.
template <class T> ORX::ObjectOrNothing<T> Some(T v) { return ORX::ObjectOrNothing<T>(v); }
ORX::ObjectOrNothing<ORX::zvstring> Text(const wchar_t* s) { return Some(ORX::zvstring(s)); }

// The relationships prefix, once, as the filter's workbook generator gives it.
class DeclaresR
{
public:
    ORX::ObjectOrNothing<NamespaceDecl> Next()
    {
        // Static because NamespaceDecl is built from the bare pointers of c_str(): with local
        // strings these would dangle as soon as the function returned.
        static const ORX::zvstring kPrefix(L"r"), kUri(L"http://schemas.openxmlformats.org/officeDocument/2006/"
                                                         L"relationships");
        // The flag ends the sequence; without it each call would give r again.
        if (m_done)
            return {};
        m_done = true;
        return Some(NamespaceDecl(kPrefix.c_str(), kUri.c_str()));
    }

private:
    bool m_done = false;
};

// Sheets named by the list; each with id, state and relationship id.
class Sheet : public iCT_Sheet_Generator
{
public:
    // The name is kept as a pointer and not copied, so the text must outlive the sheet. The tests
    // pass string literals, which do.
    Sheet(const wchar_t* name, unsigned int id) : m_name(name), m_id(id) {}
    ORX::ObjectOrNothing<ORX::zvstring> Get_name_Attribute() override { return Text(m_name); }
    ORX::ObjectOrNothing<unsigned int> Get_sheetId_Attribute() override { return Some(m_id); }
    ORX::ObjectOrNothing<ST_SheetState::Values> Get_state_Attribute() override
    {
        // Only the third sheet has a state; for the others the attribute is left out. The empty
        // value is spelled out with its type because both arms of the conditional need a common
        // one.
        return m_id == 3 ? Some(ST_SheetState::veryHidden) : ORX::ObjectOrNothing<ST_SheetState::Values>();
    }
    ORX::ObjectOrNothing<ORX::zvstring> Get_r_id_Attribute() override
    {
        ORX::zvstring id(L"rId");
        // Adds one character, two above the sheet's id: for sheet 1, '2' + 1 is '3' and the result
        // rId3, for sheet 3 it is rId5. This yields a digit for ids up to 7, so a longer list of
        // sheets would need another way to build the number.
        id.push_back(static_cast<unsigned short>('2' + m_id));
        return Some(id);
    }

private:
    const wchar_t* m_name;
    unsigned int m_id;
};

// Gives one Sheet per name, in list order, then null. With an empty list the first call already
// returns null.
class Sheets : public iCT_Sheets_Generator
{
public:
    explicit Sheets(std::vector<const wchar_t*> names) : m_names(std::move(names)) {}
    iCT_Sheet_Generator* Get_sheet_Generator() override
    {
        if (m_next == m_names.size())
            return nullptr;
        // Raised before use so that ids count from 1: at the first call m_next becomes 1, the name
        // is taken from index 0 and the id is 1.
        ++m_next;
        return new Sheet(m_names[m_next - 1], static_cast<unsigned int>(m_next));
    }

private:
    std::vector<const wchar_t*> m_names;
    std::size_t m_next = 0;
};

class Book : public iCT_Workbook_Generator
{
public:
    explicit Book(std::vector<const wchar_t*> names) : m_names(std::move(names)) {}
    // The declaration comes from a member, so its flag lasts from one call to the next.
    ORX::ObjectOrNothing<NamespaceDecl> getNamespaceDecl() override { return m_r.Next(); }
    // Each call makes a new Sheets with its own copy of the names, starting at the first. It is
    // not null even when there are no names; leaving out the sheets element is then up to the
    // writer.
    iCT_Sheets_Generator* Get_sheets_Generator() override { return new Sheets(m_names); }

private:
    std::vector<const wchar_t*> m_names;
    DeclaresR m_r;
};

// Gives its book away once. The first call returns the pointer and clears the member, later calls
// return null, and the destructor deletes only a book that nobody asked for.
class Root : public iworkbook_Generator
{
public:
    explicit Root(iCT_Workbook_Generator* book) : m_book(book) {}
    // Deleting null does nothing, which covers both a book already given away and a Root built
    // with nullptr.
    ~Root() override { delete m_book; }
    iCT_Workbook_Generator* Get_workbook_Generator() override
    {
        iCT_Workbook_Generator* b = m_book;
        // Cleared because the caller owns the book from here on; otherwise the destructor would
        // delete it a second time.
        m_book = nullptr;
        return b;
    }

private:
    iCT_Workbook_Generator* m_book;
};

// Both hashes are given even when they are 0, so a zero hash is a value to be written and not a
// missing attribute. The lock is constant and gives the test a fixed text to search for after the
// hashes.
class Protection : public iCT_WorkbookProtection_Generator
{
public:
    unsigned int workbook = 0, revisions = 0;
    ORX::ObjectOrNothing<unsigned int> Get_workbookPassword_Attribute() override { return Some(workbook); }
    ORX::ObjectOrNothing<unsigned int> Get_revisionsPassword_Attribute() override { return Some(revisions); }
    ORX::ObjectOrNothing<bool> Get_lockStructure_Attribute() override { return Some(true); }
};

} // namespace

TEST(SmlWorkbook, ReadingAsTheTablesSay)
{
    // The start of the journal for each accepted workbook, so the cases list only what follows.
    // The case with another document element does not use it, as its journal stays empty.
    const std::string book = "GetworkbookBuilder\n" + kOpen;
    const std::string rels = std::string(" xmlns:r='") + kRels + "'";
    // Hashes are journaled as values and not as the text read: 0000001a becomes 001A and 8 becomes
    // 0008. Attributes come in table order, so codeName precedes defaultThemeVersion although the
    // document has them the other way round. The extLst inside a workbookView leaves no line,
    // while x directly under workbook is reported once as an unknown child and nothing below it
    // is.
    struct Case { const char* what; std::string xml; std::string journal; } cases[] = {
        {"another document element is skipped whole", "<book" + Ns() + "><sheets/></book>", ""},
        {"an unlisted child of the root offered whole, those below skipped with their subtrees; sheets in "
         "another namespace read by local name",
         "<workbook" + Ns() + rels + " conformance='strict'><x><sheets/></x><o:sheets xmlns:o='urn:other'>"
                                     "<o:sheet name='A' sheetId='1' r:id='rId1'><y/></o:sheet></o:sheets>"
                                     "<fileVersion appName='Calc'><z/></fileVersion></workbook>",
         book + "GetUnknownChildNode x\nGetsheetsBuilder\n" + kOpen +
             "GetsheetBuilder\nInitializeElement\nset_name_Attribute \"A\"\n"
                "set_sheetId_Attribute 1\nset_r_id_Attribute \"rId1\"\nFinishAttributes\nFinishChildren\n"
                "FinishChildren\nGetfileVersionBuilder\nInitializeElement\nset_appName_Attribute \"Calc\"\n"
                "FinishAttributes\nFinishChildren\nFinishChildren\n"},
        {"every attribute of the properties, windows and protection; hashes read as hexadecimal",
         "<workbook" + Ns() + "><workbookPr date1904='true' showObjects='none' updateLinks='always' "
                              "defaultThemeVersion='124226' codeName='ThisWorkbook'/>"
                              "<workbookProtection workbookPassword='CC3D' revisionsPassword='0000001a' "
                              "lockStructure='1' lockWindows='off'/><fileSharing reservationPassword='8' "
                              "userName='u' readOnlyRecommended='on'/>"
                              "<bookViews><workbookView visibility='veryHidden' xWindow='-20' activeTab='1'>"
                              "<extLst><ext uri='x'/></extLst></workbookView></bookViews></workbook>",
         book + "GetworkbookPrBuilder\nInitializeElement\nset_date1904_Attribute 1\nset_showObjects_Attribute none\n"
                "set_updateLinks_Attribute always\nset_codeName_Attribute \"ThisWorkbook\"\n"
                "set_defaultThemeVersion_Attribute 124226\nFinishAttributes\nFinishChildren\n"
                "GetworkbookProtectionBuilder\nInitializeElement\nset_workbookPassword_Attribute CC3D\n"
                "set_revisionsPassword_Attribute 001A\nset_lockStructure_Attribute 1\nset_lockWindows_Attribute 0\n"
                "FinishAttributes\nFinishChildren\nGetfileSharingBuilder\nInitializeElement\n"
                "set_readOnlyRecommended_Attribute 1\nset_userName_Attribute \"u\"\n"
                "set_reservationPassword_Attribute 0008\nFinishAttributes\nFinishChildren\nGetbookViewsBuilder\n" +
                kOpen + "GetworkbookViewBuilder\nInitializeElement\nset_visibility_Attribute veryHidden\n"
                        "set_xWindow_Attribute -20\nset_activeTab_Attribute 1\nFinishAttributes\nFinishChildren\n"
                        "FinishChildren\nFinishChildren\n"},
        {"a repeated file-recovery element each time",
         "<workbook" + Ns() + "><fileRecoveryPr autoRecover='0'/><fileRecoveryPr repairLoad='1'/></workbook>",
         book + "GetfileRecoveryPrBuilder\nInitializeElement\nset_autoRecover_Attribute 0\nFinishAttributes\n"
                "FinishChildren\nGetfileRecoveryPrBuilder\nInitializeElement\nset_repairLoad_Attribute 1\n"
                "FinishAttributes\nFinishChildren\nFinishChildren\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.journal, Journal(c.xml));
    }

    // Four documents carry a value that its type does not accept; Hidden and Visible are wrong by
    // their capital letter alone. The last one breaks off inside a start tag, so the XML itself is
    // bad, and it must end with the same error code.
    const char* const bad[] = {
        "<workbook><workbookPr date1904='yes'/></workbook>",
        "<workbook><sheets><sheet name='a' state='Hidden'/></sheets></workbook>",
        "<workbook><workbookProtection lockStructure='yes'/></workbook>",
        "<workbook><bookViews><workbookView visibility='Visible'/></bookViews></workbook>",
        "<workbook><sheets><sheet name='a'",
    };
    for (const char* xml : bad)
    {
        SCOPED_TRACE(xml);
        try
        {
            // The journal is thrown away, since only the exception matters here.
            Journal(xml);
            ADD_FAILURE() << "taken";
        }
        catch (const CsException& e)
        {
            EXPECT_EQ(1, e.m_code);
        }
    }
}

TEST(SmlWorkbook, WrittenWithTheNamespacesOnWorkbookOnly)
{
    const std::string ns = " xmlns=\"" + std::string(smltest::kMain) + "\"";
    const std::string r = " xmlns:r=\"" + std::string(kRels) + "\"";
    {
        // Sheets in generator order, r:id relying on the declaration on workbook.
        workbook_Writer w(new Root(new Book({L"One", L"Two", L"Three"})));
        // The relationship ids run two ahead of the sheet ids, and a state appears on the third
        // sheet alone. No sheet repeats the declaration of r, in contrast to an element written
        // alone by its own writer.
        EXPECT_EQ(kDeclaration + "\n<workbook" + ns + r + ">\n<sheets>\n<sheet name=\"One\" sheetId=\"1\" "
                  "r:id=\"rId3\"></sheet>\n<sheet name=\"Two\" sheetId=\"2\" r:id=\"rId4\"></sheet>\n"
                  "<sheet name=\"Three\" sheetId=\"3\" state=\"veryHidden\" r:id=\"rId5\"></sheet></sheets>"
                  "</workbook>",
                  WriteEchoDocument(w));
    }
    {
        // A sheets generator that gives no sheet writes no sheets; nothing at
        // all still gives the document its element.
        workbook_Writer w(new Root(new Book({})));
        // The declaration of r stays because it comes from Book and does not depend on whether any
        // r:id is written.
        EXPECT_EQ(kDeclaration + "\n<workbook" + ns + r + "></workbook>", WriteEchoDocument(w));
        // Without a book there is no generator to declare r, so only the default namespace is left
        // on the element.
        workbook_Writer none(new Root(nullptr));
        EXPECT_EQ(kDeclaration + "\n<workbook" + ns + "></workbook>", WriteEchoDocument(none));
    }
    {
        // Read back: children in table order whatever the order read,
        // repeated ones in document order, a window's extLst dropped, the
        // relationships prefix declared on workbook alone.
        EXPECT_EQ(kDeclaration + "\n<workbook" + ns + r + ">\n<fileVersion appName=\"x\"></fileVersion>\n"
                  "<bookViews>\n<workbookView activeTab=\"1\"></workbookView>\n<workbookView minimized=\"1\">"
                  "</workbookView></bookViews>\n<sheets>\n<sheet name=\"S\" r:id=\"rId1\"></sheet></sheets>\n"
                  "<calcPr iterate=\"1\"></calcPr>\n<fileRecoveryPr crashSave=\"1\"></fileRecoveryPr>\n"
                  "<fileRecoveryPr autoRecover=\"0\"></fileRecoveryPr></workbook>",
                  RoundTrip("<workbook" + Ns() + " xmlns:rel='" + kRels + "'><fileRecoveryPr crashSave='1'/>"
                            "<calcPr iterate='1'/><sheets><sheet rel:id='rId1' name='S'/></sheets>"
                            "<fileRecoveryPr autoRecover='0'/><bookViews><workbookView activeTab='1'><extLst>"
                            "<ext uri='u'/></extLst></workbookView><workbookView minimized='true'/></bookViews>"
                            "<fileVersion appName='x'/></workbook>"));
    }
}

TEST(SmlWorkbook, PasswordHashesFourOrEightDigits)
{
    // The width depends on the value: up to 0xFFFF four digits, filled with zeros on the left, and
    // from 0x10000 on eight. So 0x1A gives 001A, 0 gives 0000, and 0x10000, the first value that
    // needs more than four, gives 00010000.
    struct Case { unsigned int workbook, revisions; const char* text; } cases[] = {
        {0x1A, 0, "workbookPassword=\"001A\" revisionsPassword=\"0000\""},
        {0xCC3D, 0xFFFF, "workbookPassword=\"CC3D\" revisionsPassword=\"FFFF\""},
        {0x10000, 0xDEADBEEF, "workbookPassword=\"00010000\" revisionsPassword=\"DEADBEEF\""},
    };
    for (const Case& c : cases)
    {
        // The fields are set before the object goes to the writer, and it is not touched
        // afterwards.
        Protection* p = new Protection;
        p->workbook = c.workbook;
        p->revisions = c.revisions;
        CT_WorkbookProtection_Writer w(p);
        const std::string out = smltest::Write(w, "workbookProtection");
        // Looks for the two hashes side by side with lockStructure right after them, so a hash
        // with extra digits or an attribute in between fails. The whole output is printed with a
        // failure.
        EXPECT_NE(std::string::npos, out.find(std::string(c.text) + " lockStructure=\"1\"")) << out;
    }
}

TEST(SmlWorkbook, ModernPasswordHashesComeBack)
{
    // As current writers protect a workbook: algorithm, base64 hash and salt
    // and spin count, kept as read and written back in table order.
    const std::string ns = " xmlns=\"" + std::string(smltest::kMain) + "\"";
    // Attributes and elements are both out of table order here. The journal sorts only the
    // attributes and keeps workbookProtection ahead of fileSharing, as in the document; the
    // written form sorts both, so fileSharing comes first.
    const std::string in = "<workbook" + Ns() + "><workbookProtection workbookSpinCount='100000' "
                           "workbookSaltValue='c2FsdA==' workbookHashValue='aGFzaA+/==' lockStructure='1' "
                           "workbookAlgorithmName='SHA-512'/><fileSharing spinCount='7' saltValue='s' "
                           "hashValue='h' algorithmName='SHA-1' userName='u'/></workbook>";
    EXPECT_EQ("GetworkbookBuilder\n" + kOpen + "GetworkbookProtectionBuilder\nInitializeElement\n"
              "set_lockStructure_Attribute 1\nset_workbookAlgorithmName_Attribute \"SHA-512\"\n"
              "set_workbookHashValue_Attribute \"aGFzaA+/==\"\nset_workbookSaltValue_Attribute \"c2FsdA==\"\n"
              "set_workbookSpinCount_Attribute 100000\nFinishAttributes\nFinishChildren\nGetfileSharingBuilder\n"
              "InitializeElement\nset_userName_Attribute \"u\"\nset_algorithmName_Attribute \"SHA-1\"\n"
              "set_hashValue_Attribute \"h\"\nset_saltValue_Attribute \"s\"\nset_spinCount_Attribute 7\n"
              "FinishAttributes\nFinishChildren\nFinishChildren\n",
              Journal(in));
    // The input declares no prefix for relationships, yet the output declares r: the generator for
    // a tree that was read gives it whether or not an r:id follows. Hash and salt are the same
    // characters as in the input, since they are carried as text and not decoded.
    EXPECT_EQ(kDeclaration + "\n<workbook" + ns + " xmlns:r=\"" + kRels + "\">\n<fileSharing userName=\"u\" "
              "algorithmName=\"SHA-1\" hashValue=\"h\" saltValue=\"s\" spinCount=\"7\"></fileSharing>\n"
              "<workbookProtection lockStructure=\"1\" workbookAlgorithmName=\"SHA-512\" "
              "workbookHashValue=\"aGFzaA+/==\" workbookSaltValue=\"c2FsdA==\" workbookSpinCount=\"100000\">"
              "</workbookProtection></workbook>",
              RoundTrip(in));
}

TEST(SmlWorkbook, DefaultBodiesWriteNothing)
{
    const std::string ns = " xmlns=\"" + std::string(smltest::kMain) + "\"";
    // Asks for the element to be written although it has neither attributes nor children. The
    // plain border generator below shows the other result.
    struct Forced : iCT_Border_Generator
    {
        bool ForceStart() override { return true; }
    };
    // Overriding one getter is enough; the inherited bodies of the others give no value.
    struct FontOnly : iCT_Xf_Generator
    {
        ORX::ObjectOrNothing<unsigned int> Get_fontId_Attribute() override { return Some(2u); }
    };
    struct Theme : iCT_Color_Generator
    {
        ORX::ObjectOrNothing<unsigned int> Get_theme_Attribute() override { return Some(1u); }
    };
    {
        CT_Border_Writer w(new iCT_Border_Generator);
        // With nothing to write, even the element is left out, and the result is the bare XML
        // declaration.
        EXPECT_EQ(kDeclaration, smltest::Write(w, "border"));
    }
    {
        CT_Border_Writer w(new Forced);
        EXPECT_EQ(kDeclaration + "\n<border" + ns + "></border>", smltest::Write(w, "border"));
    }
    {
        CT_Xf_Writer w(new FontOnly);
        EXPECT_EQ(kDeclaration + "\n<xf" + ns + " fontId=\"2\"></xf>", smltest::Write(w, "xf"));
    }
    {
        // No tint: the double's default holds no value like the others.
        CT_Color_Writer w(new Theme);
        EXPECT_EQ(kDeclaration + "\n<color" + ns + " theme=\"1\"></color>", smltest::Write(w, "color"));
    }
    {
        // Every interface of the family has them, including the ones no filter implements.
        CT_TableStyle_Writer t(new iCT_TableStyle_Generator);
        CT_WorkbookPr_Writer p(new iCT_WorkbookPr_Generator);
        // These two are used without any override, so an inherited body that gave a value would
        // show up as an element after the declaration.
        EXPECT_EQ(kDeclaration, smltest::Write(t, "tableStyle"));
        EXPECT_EQ(kDeclaration, smltest::Write(p, "workbookPr"));
    }
}

namespace {

// The styles of the generated workbook: two fonts (the second bold), the
// fills none, gray125 and solid yellow, one border, three cell formats.
class GenFont : public iCT_Font_Generator
{
public:
    explicit GenFont(bool bold) : m_bold(bold) {}
    ORX::ObjectOrNothing<ORX::zvstring> Get_name_Leaf() override { return Text(L"Calibri"); }
    ORX::ObjectOrNothing<double> Get_sz_Leaf() override { return Some(11.0); }
    ORX::ObjectOrNothing<bool> Get_b_Leaf() override
    {
        // The regular font gives no value rather than false, so its b element is left out.
        return m_bold ? Some(true) : ORX::ObjectOrNothing<bool>();
    }

private:
    bool m_bold;
};

class GenFonts : public iCT_Fonts_Generator
{
public:
    // The old value of m_next is compared with 1, so the first font is regular and the second
    // bold; then null ends the list. The order matters because GenXf names the fonts by position,
    // and the count below is a separate number that has to be changed together with the limit.
    iCT_Font_Generator* Get_font_Generator() override { return m_next < 2 ? new GenFont(m_next++ == 1) : nullptr; }
    ORX::ObjectOrNothing<unsigned int> Get_count_Attribute() override { return Some(2u); }

private:
    int m_next = 0;
};

class Yellow : public iCT_Color_Generator
{
    // The bytes are alpha, red, green and blue from the highest down: FF, FF, FF and 00 make an
    // opaque yellow.
    ORX::ObjectOrNothing<unsigned int> Get_rgb_Attribute() override { return Some(0xFFFFFF00u); }
};

// The number passed in selects the pattern: 0 is none, 1 is gray125 and 2 is solid. Only the solid
// one has a foreground colour.
class GenPattern : public iCT_PatternFill_Generator
{
public:
    explicit GenPattern(int which) : m_which(which) {}
    iCT_Color_Generator* Get_fgColor_Generator() override { return m_which == 2 ? new Yellow : nullptr; }
    ORX::ObjectOrNothing<ST_PatternType::Values> Get_patternType_Attribute() override
    {
        static const ST_PatternType::Values kTypes[] = {ST_PatternType::none, ST_PatternType::gray125,
                                                        ST_PatternType::solid};
        // Used as an index without a check, so it must be 0, 1 or 2; GenFills passes no other
        // value.
        return Some(kTypes[m_which]);
    }

private:
    int m_which;
};

class GenFill : public iCT_Fill_Generator
{
public:
    explicit GenFill(int which) : m_which(which) {}
    CT_Fill_Choice* Get_CT_Fill_Choice_Generator() override
    {
        // A fill gives its choice once. Without the flag a caller asking until null would get a
        // new patternFill each time.
        if (m_done)
            return nullptr;
        m_done = true;
        // The wrapper's type tells which of the alternative children the fill holds; the generator
        // inside supplies its content.
        return new CT_Fill_Choice_patternFill(new GenPattern(m_which));
    }

private:
    int m_which;
    bool m_done = false;
};

class GenFills : public iCT_Fills_Generator
{
public:
    // Hands out 0, 1 and 2, the range that GenPattern can index. Spreadsheet programs reserve the
    // first two fills for none and gray125, so the yellow one has to come third, where fillId 2
    // finds it.
    iCT_Fill_Generator* Get_fill_Generator() override { return m_next < 3 ? new GenFill(m_next++) : nullptr; }
    ORX::ObjectOrNothing<unsigned int> Get_count_Attribute() override { return Some(3u); }

private:
    int m_next = 0;
};

class GenBorders : public iCT_Borders_Generator
{
public:
    // Gives a single border without any lines, the one that borderId 0 of the cell formats refers
    // to.
    iCT_Border_Generator* Get_border_Generator() override { return m_next++ < 1 ? new iCT_Border_Generator : nullptr; }
    ORX::ObjectOrNothing<unsigned int> Get_count_Attribute() override { return Some(1u); }

private:
    int m_next = 0;
};

// Format 0 is plain, 1 uses the bold font and 2 the yellow fill. The ids are positions in the
// lists of GenFonts, GenFills and GenBorders, so a change of order there must be followed here.
class GenXf : public iCT_Xf_Generator
{
public:
    explicit GenXf(unsigned int which) : m_which(which) {}
    ORX::ObjectOrNothing<unsigned int> Get_numFmtId_Attribute() override { return Some(0u); }
    ORX::ObjectOrNothing<unsigned int> Get_fontId_Attribute() override { return Some(m_which == 1 ? 1u : 0u); }
    ORX::ObjectOrNothing<unsigned int> Get_fillId_Attribute() override { return Some(m_which == 2 ? 2u : 0u); }
    ORX::ObjectOrNothing<unsigned int> Get_borderId_Attribute() override { return Some(0u); }
    ORX::ObjectOrNothing<bool> Get_applyFont_Attribute() override
    {
        // Given only for the format whose font differs from that of format 0; the fill below is
        // handled the same way.
        return m_which == 1 ? Some(true) : ORX::ObjectOrNothing<bool>();
    }
    ORX::ObjectOrNothing<bool> Get_applyFill_Attribute() override
    {
        return m_which == 2 ? Some(true) : ORX::ObjectOrNothing<bool>();
    }

private:
    unsigned int m_which;
};

class GenXfs : public iCT_CellXfs_Generator
{
public:
    // Cells refer to these formats by position, so 1 stands for bold and 2 for filled.
    iCT_Xf_Generator* Get_xf_Generator() override { return m_next < 3 ? new GenXf(m_next++) : nullptr; }
    ORX::ObjectOrNothing<unsigned int> Get_count_Attribute() override { return Some(3u); }

private:
    unsigned int m_next = 0;
};

// The root of the styles, not a worksheet. Each getter makes a new list that starts at its first
// entry, and the parts of a stylesheet not overridden here stay absent.
class GenSheet : public iCT_Stylesheet_Generator
{
    iCT_Fonts_Generator* Get_fonts_Generator() override { return new GenFonts; }
    iCT_Fills_Generator* Get_fills_Generator() override { return new GenFills; }
    iCT_Borders_Generator* Get_borders_Generator() override { return new GenBorders; }
    iCT_CellXfs_Generator* Get_cellXfs_Generator() override { return new GenXfs; }
};

// Unlike Root it holds no pointer between calls, so it needs no destructor.
class GenStyles : public istyleSheet_Generator
{
    iCT_Stylesheet_Generator* Get_styleSheet_Generator() override { return new GenSheet; }
};

class GenItem : public iCT_Rst_Generator
{
public:
    explicit GenItem(const wchar_t* text) : m_text(text) {}
    // Plain text only, without formatted runs.
    ORX::ObjectOrNothing<ORX::zvstring> Get_t_Leaf() override { return Text(m_text); }

private:
    const wchar_t* m_text;
};

class GenTable : public iCT_Sst_Generator
{
public:
    iCT_Rst_Generator* Get_si_Generator() override
    {
        // The position of a text is its index in the shared strings: 0 for bold, 1 for filled and
        // 2 for second. A cell stores that index instead of the text, so new texts belong at the
        // end.
        static const wchar_t* const kTexts[] = {L"bold", L"filled", L"second"};
        // The limit equals the length of the array, so the two must change together.
        return m_next < 3 ? new GenItem(kTexts[m_next++]) : nullptr;
    }
    ORX::ObjectOrNothing<unsigned int> Get_count_Attribute() override { return Some(3u); }
    // Must match the number of entries above, while count stands in this format for the uses of
    // the strings in cells.
    ORX::ObjectOrNothing<unsigned int> Get_uniqueCount_Attribute() override { return Some(3u); }

private:
    int m_next = 0;
};

class GenStrings : public isst_Generator
{
    iCT_Sst_Generator* Get_sst_Generator() override { return new GenTable; }
};

} // namespace

TEST(SmlWorkbook, WrittenFromGeneratorsAloneOpensElsewhere)
{
    const std::string dir = zvtest::makeTempDir("smlbook");
    {
        workbook_Writer w(new Root(new Book({L"First", L"Second"})));
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement and is complete before the script runs.
        std::ofstream(dir + "/workbook.xml") << WriteEchoDocument(w);
    }
    {
        styleSheet_Writer w(new GenStyles);
        std::ofstream(dir + "/styles.xml") << WriteEchoDocument(w);
    }
    {
        sst_Writer w(new GenStrings);
        std::ofstream(dir + "/sharedStrings.xml") << WriteEchoDocument(w);
    }
    // The script receives the directory with the three parts and the path of a workbook file in
    // that same directory.
    const int status = zvtest::runCommand({ZV_PYTHON, std::string(ZV_SOURCE_DIR) +
                                           "/openxml/spreadsheetml/tests/check_generated_book.py",
                                           dir, dir + "/book.xlsx"});
    // Status 77 stands for a missing tool. On a developer's machine the test is then skipped, but
    // under CI the condition is false and the check below fails, so a missing tool cannot go
    // unnoticed there.
    if (status == 77 && !zvtest::underCi())
        GTEST_SKIP() << "a tool is missing";
    // A failure prints the generated styles, the part with the most generators behind it.
    EXPECT_EQ(0, status) << zvtest::readFile(dir + "/styles.xml");
}

}  // namespace sml_workbook_test
