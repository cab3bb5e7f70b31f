// The worksheet part: the root takes a worksheet element in any namespace and
// dispatches its children in document order; the cell table (rows, cells,
// formulas, values, inline text) read with attributes in table order and
// written in schema order; only the root declares namespaces; the value leaf
// keeps white space at its ends.
#include "openxml/spreadsheetml/SmlGenerators.h"
#include "openxml/spreadsheetml/SmlWsGenerators.h"
#include "openxml/spreadsheetml/SmlWsWriters.h"
#include "openxml/spreadsheetml/echo/SmlParts.h"
#include "openxml/spreadsheetml/tests/SmlTestSupport.h"

#include "foundation/base/CsException.h"
#include "foundation/xml/Literals.h"
#include "foundation/xml/XmlName.h"
#include "foundation/xml/XmlNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sml_worksheet_test {

using namespace ORX::OfficeOpenXML;
using namespace XlsX::SML;
using smltest::Ns;

namespace {

// Also the complete expected output when there is no root element to write, so it ends without a
// line break.
const std::string kDeclaration = "<?xml version=\"1.0\" standalone=\"yes\" ?>";
// The journal of an element without attributes: the two calls follow each other directly.
const std::string kOpen = "InitializeElement\nFinishAttributes\n";
// Journal from the root down to a cell that has just been initialized, for a row without
// attributes. It stops before the cell's attributes so that a case can add its own lines. Built
// from the constant above, it has to stay below it, as these are initialized in order of
// definition.
const std::string kSheet = "GetworksheetBuilder\n" + kOpen + "GetsheetDataBuilder\n" + kOpen + "GetrowBuilder\n" +
                           kOpen + "GetcBuilder\nInitializeElement\n";
// Closes the row, the sheetData and the worksheet. The cell's own FinishChildren is not included,
// so each case that uses this has to supply it.
const std::string kEnd = "FinishChildren\nFinishChildren\nFinishChildren\n";

// Returns the calls made while reading as text. If the part is refused the exception passes
// through and the journal is lost, which is why the bad inputs below are checked by error code
// alone.
std::string Journal(const std::string& xml)
{
    return ReadSpreadsheetMLPart(xml.data(), xml.size(), SmlPartKind::Worksheet);
}

// One cell in a row in sheetData in worksheet.
std::string Cell(const std::string& cell)
{
    // The row has no attributes, to agree with the journal prefix above; adding one here would
    // break the cases built on that prefix.
    return "<worksheet" + Ns() + "><sheetData><row>" + cell + "</row></sheetData></worksheet>";
}

// Reads the part into an echo tree and writes that tree out again, so what the result lacks was
// lost either in reading or in writing.
std::string RoundTrip(const std::string& xml)
{
    EchoContext context;
    EchoTree root;
    // The source is given the string's own buffer and length. The string belongs to the caller and
    // stays alive for the whole read.
    ReadSpreadsheetMLPart(new XmlMemorySource(xml.data(), xml.size()), SmlPartKind::Worksheet, context, root);
    // Counts builders still alive after the read; none may be left, as writing needs only the
    // tree. The check does not stop the function, so the text is still produced for the
    // comparison.
    EXPECT_EQ(0, context.liveBuilders);
    return WriteSpreadsheetMLPart(SmlPartKind::Worksheet, root);
}

// Lets the compiler work out the type from the argument, so that Some(15.0) holds a double.
template <class T> ORX::ObjectOrNothing<T> Some(T v) { return ORX::ObjectOrNothing<T>(v); }

class Value : public iCT_Cell_Generator
{
public:
    explicit Value(const wchar_t* text) : m_text(text) {}
    // An empty text is wrapped like any other, so a cell made from it gets an empty v and does not
    // lose the element.
    ORX::ObjectOrNothing<ORX::zvstring> Get_v_Leaf() override { return Some(ORX::zvstring(m_text)); }

private:
    const wchar_t* m_text;
};

// Hands out the cells of its list, then null; counts the questions.
class Row : public iCT_Row_Generator
{
public:
    Row(std::vector<const wchar_t*> values, int& asked) : m_values(std::move(values)), m_asked(asked) {}
    // Gives a new cell for each value and null after the last, which is the sign to stop. The null
    // counts as a question too: three values make four.
    iCT_Cell_Generator* Get_c_Generator() override
    {
        ++m_asked;
        return m_next < m_values.size() ? new Value(m_values[m_next++]) : nullptr;
    }
    // The height depends on the list so that an empty list makes a row with neither attribute nor
    // cell, the case in which no row element is expected.
    ORX::ObjectOrNothing<double> Get_ht_Attribute() override { return m_values.empty() ? ORX::ObjectOrNothing<double>() : Some(15.0); }

private:
    std::vector<const wchar_t*> m_values;
    std::size_t m_next = 0;
    int& m_asked;
};

class Data : public iCT_SheetData_Generator
{
public:
    Data(std::vector<const wchar_t*> values, int& asked) : m_values(std::move(values)), m_asked(asked) {}
    // Gives a single row and then null; the flag is set before the row is handed out. The row gets
    // a copy of the values but the same counter, so the questions put to it reach the test's
    // variable.
    iCT_Row_Generator* Get_row_Generator() override
    {
        if (m_done)
            return nullptr;
        m_done = true;
        return new Row(m_values, m_asked);
    }

private:
    std::vector<const wchar_t*> m_values;
    int& m_asked;
    bool m_done = false;
};

// Offers the relationships prefix twice and one more prefix.
class Sheet : public iCT_Worksheet_Generator
{
public:
    Sheet(std::vector<const wchar_t*> values, int& asked) : m_values(std::move(values)), m_asked(asked) {}
    ORX::ObjectOrNothing<NamespaceDecl> getNamespaceDecl() override
    {
        // Static, so that the pointers taken with c_str stay valid after the method has returned.
        static const ORX::zvstring kR(L"r"), kMc(L"mc"),
            kRels(L"http://schemas.openxmlformats.org/officeDocument/2006/relationships"),
            kCompat(L"http://schemas.openxmlformats.org/markup-compatibility/2006");
        // The counter moves on with each question: the first two give r, the third mc, and from
        // the fourth on the answer is nothing.
        switch (m_declared++)
        {
        case 0:
        case 1: return Some(NamespaceDecl(kR.c_str(), kRels.c_str()));
        case 2: return Some(NamespaceDecl(kMc.c_str(), kCompat.c_str()));
        default: return {};
        }
    }
    // Unlike the row getter this one has no end: each call would make another table over the same
    // values.
    iCT_SheetData_Generator* Get_sheetData_Generator() override { return new Data(m_values, m_asked); }

private:
    std::vector<const wchar_t*> m_values;
    int& m_asked;
    int m_declared = 0;
};

class Root : public iworksheet_Generator
{
public:
    // Takes ownership of the sheet. Null is allowed and stands for a root without a worksheet.
    explicit Root(iCT_Worksheet_Generator* sheet) : m_sheet(sheet) {}
    // Deletes the sheet only if it was never handed out; after that the member is null and the
    // delete does nothing.
    ~Root() override { delete m_sheet; }
    // Passes ownership to the caller. Clearing the member keeps the destructor from deleting the
    // sheet a second time and makes a further question answer null.
    iCT_Worksheet_Generator* Get_worksheet_Generator() override
    {
        iCT_Worksheet_Generator* s = m_sheet;
        m_sheet = nullptr;
        return s;
    }

private:
    iCT_Worksheet_Generator* m_sheet;
};

} // namespace

TEST(SmlWorksheet, ReadingAsTheTablesSay)
{
    // Cases built on the cell prefix start at the cell's attributes. Text broken by a foreign
    // element differs by element: in v the pieces 1 and 2 arrive as one leaf 12, while in f they
    // come as two Contents calls. The text on gives 1 for ph, whereas yes is refused further down.
    struct Case { const char* what; std::string xml; std::string journal; } cases[] = {
        {"another document element is skipped whole", "<sheet" + Ns() + "><sheetData/></sheet>", ""},
        {"a worksheet in another namespace; children in document order",
         "<o:worksheet xmlns:o='urn:other'><o:sheetData/><o:dimension ref='A1'/><o:sheetData/></o:worksheet>",
         "GetworksheetBuilder\n" + kOpen + "GetsheetDataBuilder\n" + kOpen + "FinishChildren\n" +
             "GetdimensionBuilder\nInitializeElement\nset_ref_Attribute \"A1\"\nFinishAttributes\nFinishChildren\n" +
             "GetsheetDataBuilder\n" + kOpen + "FinishChildren\nFinishChildren\n"},
        {"attributes in table order whatever the order read; a foreign prefix on a plain attribute",
         Cell("<c xmlns:x='urn:x' ph='on' t='s' x:r='B2' s='3' vm='1' cm='2'><v>7</v></c>"),
         kSheet + "set_r_Attribute \"B2\"\nset_s_Attribute 3\nset_t_Attribute s\nset_cm_Attribute 2\n"
                  "set_vm_Attribute 1\nset_ph_Attribute 1\nFinishAttributes\nSet_v_Leaf \"7\"\nFinishChildren\n" +
             kEnd},
        {"v before f, in document order; the formula's text to Contents",
         Cell("<c><v>3</v><f ca='1' t='normal'>1+2</f></c>"),
         kSheet + "FinishAttributes\nSet_v_Leaf \"3\"\nGetfBuilder\nInitializeElement\nset_t_Attribute normal\n"
                  "set_ca_Attribute 1\nFinishAttributes\nContents \"1+2\"\nFinishChildren\nFinishChildren\n" +
             kEnd},
        {"two f, an empty v, an unknown child before and after v",
         Cell("<c><f>A1</f><x><v>9</v></x><f>A2</f><v/><y/></c>"),
         kSheet + "FinishAttributes\nGetfBuilder\n" + kOpen + "Contents \"A1\"\nFinishChildren\nGetfBuilder\n" +
             kOpen + "Contents \"A2\"\nFinishChildren\nSet_v_Leaf \"\"\nFinishChildren\n" + kEnd},
        {"a shared formula's follower: type and index, no text",
         Cell("<c r='A2'><f t='shared' si='0'/><v>2</v></c>"),
         kSheet + "set_r_Attribute \"A2\"\nFinishAttributes\nGetfBuilder\nInitializeElement\n"
                  "set_t_Attribute shared\nset_si_Attribute 0\nFinishAttributes\nFinishChildren\nSet_v_Leaf \"2\"\n"
                  "FinishChildren\n" + kEnd},
        {"an element inside f is skipped, the text around it still comes",
         Cell("<c><f>SUM(<q>x</q>A1)</f></c>"),
         kSheet + "FinishAttributes\nGetfBuilder\n" + kOpen +
             "Contents \"SUM(\"\nContents \"A1)\"\nFinishChildren\nFinishChildren\n" + kEnd},
        {"an element inside v is skipped, the leaf keeps the text around it",
         Cell("<c><v>1<q>x</q>2</v></c>"), kSheet + "FinishAttributes\nSet_v_Leaf \"12\"\nFinishChildren\n" + kEnd},
        {"an inline string through is, not through the value leaf",
         Cell("<c t='inlineStr'><is><t> a </t></is></c>"),
         kSheet + "set_t_Attribute inlineStr\nFinishAttributes\nGetisBuilder\n" + kOpen +
             "Set_t_Leaf \" a \"\nFinishChildren\nFinishChildren\n" + kEnd},
        {"row attributes in table order; ht read as a number",
         "<worksheet><sheetData><row ph='0' ht='15' r='4' spans='1:3' thickBot='true' outlineLevel='2'/>"
         "</sheetData></worksheet>",
         "GetworksheetBuilder\n" + kOpen + "GetsheetDataBuilder\n" + kOpen + "GetrowBuilder\nInitializeElement\n"
         "set_r_Attribute 4\nset_spans_Attribute \"1:3\"\nset_ht_Attribute 15.000000\nset_outlineLevel_Attribute 2\n"
         "set_thickBot_Attribute 1\nset_ph_Attribute 0\nFinishAttributes\nFinishChildren\nFinishChildren\n"
         "FinishChildren\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // An empty expected journal is a full check as well: for the foreign document element not
        // a single builder call may happen.
        EXPECT_EQ(c.journal, Journal(c.xml));
    }

    // Unknown elements nested in a cell are skipped by counting; nesting
    // beyond the parser's limit refuses the part.
    auto nested = [](int depth) {
        // Opens the given number of unknown elements inside a cell and closes them all again. The
        // v after them shows whether the skipping stopped at the right end tag: one level too few
        // or too many and the value would be missed.
        std::string xml = "<worksheet><sheetData><row><c>";
        for (int i = 0; i < depth; ++i)
            xml += "<u>";
        for (int i = 0; i < depth; ++i)
            xml += "</u>";
        return xml + "<v>5</v></c></row></sheetData></worksheet>";
    };
    // A thousand levels are taken, and the journal shows only the value, with no trace of the
    // skipped elements.
    EXPECT_EQ(kSheet + "FinishAttributes\nSet_v_Leaf \"5\"\nFinishChildren\n" + kEnd, Journal(nested(1000)));

    // Enumeration texts must match exactly: a capital or a leading blank is enough to refuse them.
    // The last two are faults of the document itself, a part that breaks off inside an end tag and
    // a nesting of 100000, so the parser's limit lies somewhere above the 1000 taken before.
    const std::string bad[] = {
        Cell("<c t='Str'/>"), Cell("<c t=' s'/>"), Cell("<c ph='yes'/>"), Cell("<c><f t='Shared'/></c>"),
        "<worksheet><sheetData><row><c><v>1</v", nested(100000),
    };
    for (const std::string& xml : bad)
    {
        // Cut to 80 characters because the deeply nested text is over 700000 characters long, at
        // seven for each level.
        SCOPED_TRACE(xml.substr(0, 80));
        try
        {
            Journal(xml);
            ADD_FAILURE() << "taken";
        }
        catch (const CsException& e)
        {
            // The same code is expected for a bad attribute value, a broken-off document and too
            // deep a nesting.
            EXPECT_EQ(1, e.m_code);
        }
    }
}

TEST(SmlWorksheet, WrittenInSchemaOrder)
{
    const std::string ns = " xmlns=\"" + std::string(smltest::kMain) + "\"";
    // Expected on the root even if the input declares no namespace at all, as the bare worksheet
    // at the end of this test shows. In the first round trip the input also holds a second row
    // with nothing in it, and that row does not come back.
    const std::string r = " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
    // f before v whatever the order read, one f of two; v with xml:space only
    // for white space at an end; children read out of order come
    // back in schema order.
    EXPECT_EQ(kDeclaration + "\n<worksheet" + ns + r + ">\n<dimension ref=\"A1:B2\"></dimension>\n<sheetData>\n"
              "<row r=\"1\" ht=\"15.000000\">\n<c r=\"A1\" t=\"str\">\n<f t=\"shared\" ref=\"A1:A3\" si=\"0\">"
              "A2&amp;&quot; &quot;</f>\n<v xml:space=\"preserve\">x </v></c>\n<c>\n<f>B1</f>\n<v></v></c>\n<c>\n"
              "<v>a b</v></c>\n<c>\n<is>\n<t xml:space=\"preserve\"> in</t></is></c></row></sheetData>\n"
              "<pageMargins left=\"0.700000\"></pageMargins></worksheet>",
              RoundTrip("<worksheet" + Ns() + "><pageMargins left='0.7'/><sheetData><row ht='15' r='1'>"
                        "<c t='str' r='A1'><v>x </v><f si='0' t='shared' ref='A1:A3'>A2&amp;\" \"</f></c>"
                        "<c><f>B1</f><f>B2</f><v/></c><c><v>a b</v></c><c><is><t> in</t></is></c>"
                        "</row><row/></sheetData><dimension ref='A1:B2'/></worksheet>"));

    {
        // Three cells then null: three c elements, the fourth question the
        // last; the prefix offered twice declared once, all on the root.
        int asked = 0;
        // The counter runs through the sheet and its data down to the row, so it counts questions
        // for cells only. Just the value with a blank in front gets xml:space; the empty one does
        // not.
        worksheet_Writer w(new Root(new Sheet({L"1", L" 2", L""}, asked)));
        EXPECT_EQ(kDeclaration + "\n<worksheet" + ns + r +
                      " xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\">\n<sheetData>\n"
                      "<row ht=\"15.000000\">\n<c>\n<v>1</v></c>\n<c>\n<v xml:space=\"preserve\"> 2</v></c>\n<c>\n"
                      "<v></v></c></row></sheetData></worksheet>",
                  WriteEchoDocument(w));
        // Three cells and the null that ends them; a fifth question would mean the writer went on
        // asking after null.
        EXPECT_EQ(4, asked);
    }
    {
        // A row with nothing writes no row, but the cell table that the
        // schema requires stays; a null root generator leaves only the
        // declaration.
        int asked = 0;
        // The row generator exists but has neither height nor cell to give, so nothing starts its
        // element.
        worksheet_Writer empty(new Root(new Sheet({}, asked)));
        EXPECT_EQ(kDeclaration + "\n<worksheet" + ns + r +
                      " xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\">\n"
                      "<sheetData></sheetData></worksheet>",
                  WriteEchoDocument(empty));
        // Two ways to have no root: here a generator that answers null for the worksheet, below no
        // generator at all. Both must give the bare declaration.
        worksheet_Writer none(new Root(nullptr));
        EXPECT_EQ(kDeclaration, WriteEchoDocument(none));
        worksheet_Writer noRoot(nullptr);
        EXPECT_EQ(kDeclaration, WriteEchoDocument(noRoot));
        // What reading keeps starts its document element, so that an empty
        // worksheet comes back as one.
        EXPECT_EQ(kDeclaration + "\n<worksheet" + ns + r + "></worksheet>", RoundTrip("<worksheet/>"));
        EXPECT_EQ(kDeclaration + "\n<worksheet" + ns + r + ">\n<sheetData></sheetData></worksheet>",
                  RoundTrip("<worksheet><sheetData/></worksheet>"));
    }
}

namespace {

// Gives, at one place, the recorded elements of its list, one per question.
class Unknowns : public iCT_Worksheet_Generator
{
public:
    // The nodes are moved in and owned here. The list of questions is a reference so that the test
    // can read it while the writer holds the generator.
    Unknowns(int place, std::vector<NamedNode> nodes, std::vector<int>& asked)
        : m_place(place), m_nodes(std::move(nodes)), m_asked(asked) {}
    // Notes the place of every question, also of those answered with null. The pointer returned
    // leads into the generator's own list, which does not change after construction, so earlier
    // pointers stay valid.
    const NamedNode* Get_unknown_Node(int after) override
    {
        m_asked.push_back(after);
        // The index moves only for a question at the chosen place. Questions elsewhere get null
        // and use up no node.
        return after == m_place && m_next < m_nodes.size() ? &m_nodes[m_next++] : nullptr;
    }

private:
    int m_place;
    std::vector<NamedNode> m_nodes;
    std::size_t m_next = 0;
    std::vector<int>& m_asked;
};

// Makes an element without attributes or content from plain texts. A name holds only codes, so the
// texts have to be recorded as well.
NamedNode Element(const char* prefix, const char* local, const char* ns)
{
    // An empty text gets code 0, meaning no prefix or no namespace, and is not passed to NameCode.
    // Each char is widened to one 16-bit unit, which suits the ASCII names used here.
    auto code = [](const char* text) {
        const std::vector<unsigned short> units(text, text + std::char_traits<char>::length(text));
        return units.empty() ? 0u : NameCode(units.data(), units.size());
    };
    // Records the text behind each code, so that the names can be written out as text later. Empty
    // texts are left out, in step with their code 0.
    for (const char* text : {prefix, local, ns})
    {
        const std::vector<unsigned short> units(text, text + std::char_traits<char>::length(text));
        if (!units.empty())
            Literals::Record(code(text), units.data(), units.size());
    }
    return NamedNode(XmlName(code(prefix), code(local), code(ns)), XmlNode());
}

} // namespace

TEST(SmlWorksheet, UnknownChildrenKeptInTheirPlace)
{
    const std::string mc = "http://schemas.openxmlformats.org/markup-compatibility/2006";
    const std::string x14 = "http://schemas.microsoft.com/office/spreadsheetml/2009/9/main";
    // An OLE-object block of current writers after sheetData, a later element
    // before everything and one after the last child; the prefix that Requires
    // names is used only inside the block.
    const std::string xml =
        "<worksheet" + Ns() + " xmlns:r='http://schemas.openxmlformats.org/officeDocument/2006/relationships'>"
        "<future a='1'/><sheetData/><mc:AlternateContent xmlns:mc='" + mc + "'><mc:Choice Requires='x14'>"
        "<oleObjects><mc:AlternateContent><mc:Choice Requires='x14'><oleObject progId='Pkg' shapeId='1025' "
        "r:id='rId3'><x14:objectPr xmlns:x14='" + x14 + "' defaultSize='0'/></oleObject></mc:Choice>"
        "</mc:AlternateContent></oleObjects></mc:Choice><mc:Fallback><oleObjects><oleObject progId='Pkg' "
        "shapeId='1025' r:id='rId3'/></oleObjects></mc:Fallback></mc:AlternateContent><dimension ref='A1'/>"
        "<extLst><ext uri='u'/></extLst><later/></worksheet>";
    const std::string journal = Journal(xml);
    // The whole block gives one line, and the next call is already the one for dimension: nothing
    // inside the block reaches a builder, not even the oleObjects it contains.
    EXPECT_NE(std::string::npos, journal.find("GetworksheetBuilder\n" + kOpen + "GetUnknownChildNode future\n"
                                              "GetsheetDataBuilder\n" + kOpen + "FinishChildren\n"
                                              "GetUnknownChildNode mc:AlternateContent\nGetdimensionBuilder\n"))
        << journal;
    EXPECT_NE(std::string::npos, journal.find("GetUnknownChildNode later\nFinishChildren\n")) << journal;

    // Written after the sibling read before them, in schema order, with every
    // prefix they use declared on the root; the result reads back the same.
    const std::string written = RoundTrip(xml);
    const std::string ns = " xmlns=\"" + std::string(smltest::kMain) + "\"";
    // Position 0 pins the start of the output and leaves the rest open. The block stays behind
    // sheetData while dimension, read after it, moves ahead of both. The x14 prefix was declared
    // deep inside the block, but Requires names it further out, so the declaration must be on the
    // root for that name to resolve.
    EXPECT_EQ(0u, written.find(kDeclaration + "\n<worksheet" + ns +
                               " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
                               "xmlns:mc=\"" + mc + "\" xmlns:x14=\"" + x14 + "\">\n<future a=\"1\"></future>\n"
                               "<dimension ref=\"A1\"></dimension>\n<sheetData></sheetData>\n"
                               "<mc:AlternateContent>\n<mc:Choice Requires=\"x14\">"))
        << written;
    EXPECT_NE(std::string::npos, written.find("<extLst>\n<ext uri=\"u\"></ext></extLst>\n<later></later></worksheet>"))
        << written;
    // Writing has already put the children in schema order, so a second round must change nothing;
    // a prefix lost or an element moved again would show here.
    EXPECT_EQ(written, RoundTrip(written));

    // A generator is asked before the first child and after each of the 38,
    // until it answers null at each place.
    std::vector<int> asked;
    // One element without a namespace and one with its own prefix. The first needs an empty xmlns
    // to step out of the root's default namespace; the second declares its prefix on itself, as
    // this generator offers no declarations for the root.
    std::vector<NamedNode> nodes = {Element("", "a", ""), Element("v", "b", "urn:v")};
    worksheet_Writer w(new Root(new Unknowns(1, std::move(nodes), asked)));
    EXPECT_EQ(kDeclaration + "\n<worksheet" + ns + ">\n<a xmlns=\"\"></a>\n"
                  "<v:b xmlns:v=\"urn:v\"></v:b></worksheet>",
              WriteEchoDocument(w));
    // Place -1 is before the first child and 0 to 37 are after each child in turn, 39 places in
    // all. Place 1 is asked three times, for two nodes and the null after them, so the list runs
    // -1, 0, 1, 1, 1, 2 and so on, 41 entries long.
    std::vector<int> expected;
    for (int place = -1; place < 38; ++place)
        expected.insert(expected.end(), place == 1 ? 3 : 1, place);
    EXPECT_EQ(expected, asked);
}

// Excel's form of OLE objects and controls: each inside an
// mc:AlternateContent block within oleObjects or controls. The blocks are
// kept whole in their place beside the plain children, so a rewrite keeps
// the objects.
TEST(SmlWorksheet, AlternateContentInsideObjectsAndControlsKept)
{
    const std::string mc = "http://schemas.openxmlformats.org/markup-compatibility/2006";
    // A pattern in which X stands for the element name, so that the same block serves for
    // oleObject and for control.
    const std::string block = "<mc:AlternateContent xmlns:mc='" + mc + "'><mc:Choice Requires='x14'>"
                              "<X progId='Pkg' shapeId='1025' r:id='rId3'><objectPr defaultSize='0'/></X></mc:Choice>"
                              "<mc:Fallback><X progId='Pkg' shapeId='1025' r:id='rId3'/></mc:Fallback>"
                              "</mc:AlternateContent>";
    // Works on a copy, so the pattern can be used again. The two loops treat start tags, where a
    // blank follows the X, and end tags separately.
    auto replaced = [&](const std::string& element) {
        std::string text = block;
        // Searches from the beginning each time and ends when no match is left. That holds only
        // while the inserted name does not itself end in a capital X, or the loop would not stop.
        for (size_t at; (at = text.find("X ")) != std::string::npos;)
            text.replace(at, 1, element);
        // The offset of 2 steps over the opening bracket and the slash, so only the X is replaced.
        for (size_t at; (at = text.find("</X>")) != std::string::npos;)
            text.replace(at + 2, 1, element);
        return text;
    };
    // The oleObjects element holds a block and a plain object, to check the two side by side;
    // controls holds nothing but a block.
    const std::string xml = "<worksheet" + Ns() + " xmlns:r='http://schemas.openxmlformats.org/officeDocument/2006/"
                            "relationships'><sheetData/><oleObjects>" + replaced("oleObject") +
                            "<oleObject progId='Plain' shapeId='1026' r:id='rId4'/></oleObjects><controls>" +
                            replaced("control") + "</controls></worksheet>";
    const std::string journal = Journal(xml);
    // The block comes as one unknown child, and the plain object after it still gets its own
    // builder, so a block does not end the normal reading of its parent.
    EXPECT_NE(std::string::npos, journal.find("GetoleObjectsBuilder\n" + kOpen + "GetUnknownChildNode mc:AlternateContent\n"
                                              "GetoleObjectBuilder\n")) << journal;
    // FinishChildren follows at once: the control inside the block is not reported as a child of
    // controls.
    EXPECT_NE(std::string::npos, journal.find("GetcontrolsBuilder\n" + kOpen + "GetUnknownChildNode mc:AlternateContent\n"
                                              "FinishChildren\n")) << journal;
    const std::string written = RoundTrip(xml);
    // Checked piece by piece and not as one text: each block opens its parent, the plain object
    // follows the block, and the fallback copy keeps its attributes, r:id among them.
    for (const char* part : {"<oleObjects>\n<mc:AlternateContent", "</mc:AlternateContent>\n<oleObject progId=\"Plain\"",
                             "<mc:Fallback>\n<oleObject progId=\"Pkg\" shapeId=\"1025\" r:id=\"rId3\"></oleObject>",
                             "<controls>\n<mc:AlternateContent", "<control progId=\"Pkg\" shapeId=\"1025\""})
        EXPECT_NE(std::string::npos, written.find(part)) << part << "\n" << written;
    // The kept blocks must survive a second round unchanged, so saving the same workbook
    // repeatedly does not wear them down.
    EXPECT_EQ(written, RoundTrip(written));
}

}  // namespace sml_worksheet_test
