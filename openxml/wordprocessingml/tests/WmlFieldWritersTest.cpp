// The writers of hyperlinks, simple and complex fields, bookmarks, comment
// ranges and references, note references, objects, pictures, controls and
// drawings: attributes read in another order written in the schema's, form
// field data, VML and anchored drawings written as read, inline drawings
// through their writers, elements of other namespaces
// in pictures and objects kept in their places (through the tree
// generators); attribute orders, a hyperlink opened by its content and a
// field character's choice asked once (hand-written generators).
#include "openxml/wordprocessingml/WmlChoice.h"
#include "openxml/wordprocessingml/WmlGenerators.h"
#include "openxml/wordprocessingml/WmlWriters.h"
#include "openxml/wordprocessingml/tests/WmlWriting.h"

#include "foundation/base/CsException.h"
#include "foundation/xml/EchoSource.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace wml_field_writers_test {

using namespace ORX::OfficeOpenXML;
using namespace ZavO::WML;
using wml_test::Counted;
using wml_test::Life;
using wml_test::Maybe;
using wml_test::Z;

namespace {

// Written output starts with this line, its line break included. The outermost element follows
// directly, which is why expected texts spell it out as kDecl + "<w:..." and do not use E, whose
// leading line break would be one too many.
const std::string kDecl = "<?xml version=\"1.0\" standalone=\"yes\" ?>\n";
// Each declaration starts with a space so that it can be appended right after an element name.
// They use double quotes, as the writers do, while the input below uses single quotes.
const std::string kW = " xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";
const std::string kR = " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
const std::string kV = " xmlns:v=\"urn:schemas-microsoft-com:vml\"";
const std::string kO = " xmlns:o=\"urn:schemas-microsoft-com:office:office\"";
// This and the next one are expected on the inline drawing's own elements, not on the document
// element.
const std::string kWp = " xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\"";
const std::string kA = " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"";

// Mirrors the writers' layout: a line break before each start tag, none before an end tag, and an
// empty element written as a pair of tags, so E("enabled") is "\n<w:enabled></w:enabled>".
// Attributes must bring their own leading space. Nothing is escaped, so the arguments have to be
// given as they appear in the output.
std::string E(const std::string& name, const std::string& attributes = "", const std::string& content = "")
{
    return "\n<w:" + name + attributes + ">" + content + "</w:" + name + ">";
}

// Wraps content in a run without attributes, the form nearly all inline content below takes.
std::string R(const std::string& content)
{
    return E("r", "", content);
}

// Writes one element from a hand-written generator. W is named by the caller and G is deduced from
// the pointer. The generator is handed to the writer and not deleted here; the cases check
// afterwards, through Life, that none is left alive.
template <class W, class G>
std::string Element(G* generator, const char* name)
{
    try
    {
        // Local to the try block, so the writer is destroyed on both paths before this function
        // returns, and the caller can count live generators straight after the call.
        W w(generator);
        return WriteEchoDocument(w, Z(name));
    }
    catch (const CsException& e)
    {
        // Turns the error into text, so that a refused element shows up as a mismatch naming its
        // code, for example "throws 1", instead of ending the whole test. Exceptions of other
        // types pass through.
        return "throws " + std::to_string(e.m_code);
    }
}

// Overrides two attributes and leaves the rest to the base class. The name is defined before the
// id, yet the output must have the id first: the order is the writer's, not the generator's. The
// inherited constructor takes the Life in which the object is counted.
struct Bookmark : Counted<iCT_Bookmark_Generator>
{
    using Counted::Counted;
    ORX::ObjectOrNothing<ORX::zvstring> Get_name_Attribute() override { return Z("_Ref1"); }
    // A negative id is written as it stands, as w:id="-3".
    ORX::ObjectOrNothing<int> Get_id_Attribute() override { return -3; }
};

// Serves both as the text of a run and as a field character's data, so "data" is the innermost
// content in each case that uses it.
struct Text : Counted<iCT_Text_Generator>
{
    using Counted::Counted;
    ORX::ObjectOrNothing<ORX::zvstring> Get_ST_String_CharData() override { return Z("data"); }
};

// Would hand out field data every time it is asked.
struct FieldCharacter : Counted<iCT_FldChar_Generator>
{
    using Counted::Counted;
    CT_FldChar_Choice* Get_CT_FldChar_Choice_Generator() override
    {
        // Makes a new choice and a new counted Text on each call and keeps no pointer to either,
        // so the receiver has to release them. A second request would either repeat w:fldData in
        // the output or leave a Text alive, and the case would fail.
        return new CT_FldChar_Choice_fldData(new Text(life));
    }
    ORX::ObjectOrNothing<ST_FldCharType::Values> Get_fldCharType_Attribute() override { return ST_FldCharType::begin; }
};

// Run content is a sequence: the writer keeps asking until it gets null. The generator therefore
// has to remember what it has given, unlike FieldCharacter, whose single choice needs no end mark.
struct RunItem : Counted<iCT_R_Generator>
{
    using Counted::Counted;
    bool given = false;
    EG_RunInnerContent_Choice* Get_EG_RunInnerContent_Choice_Generator() override
    {
        if (given)
            return nullptr;
        // Set before the item is returned, so that the next request gets null. Without it the run
        // would never come to an end.
        given = true;
        return new EG_RunInnerContent_Choice_t(new Text(life));
    }
};

// Supplies no attributes, only one run, and then null. Writing it goes down from the hyperlink
// through RunItem to Text, which gives a w:t holding "data" inside a w:r.
struct Hyperlink : Counted<iCT_Hyperlink_Generator>
{
    using Counted::Counted;
    bool given = false;
    EG_PContent_Choice* Get_EG_PContent_Choice_Generator() override
    {
        if (given)
            return nullptr;
        given = true;
        return new EG_PContent_Choice_r(new RunItem(life));
    }
};

} // namespace

// What the field, link, bookmark, note and object writers write from what
// was read.
TEST(WmlFieldWriters, EchoedInTheSchemasOrder)
{
    // Attributes are shuffled on purpose so that a writer that merely copied them would fail: the
    // bookmark has name, colLast, colFirst, id here and id, colFirst, colLast, name in the output.
    // On/off values are also normalized: w:history='true' and w:fldLock='on' come out as 1, and
    // w:dirty='0' stays 0. The VML parts keep their attribute order because they are written as
    // read.
    const std::string in =
        "<w:document xmlns:w='http://schemas.openxmlformats.org/wordprocessingml/2006/main'"
        " xmlns:r='http://schemas.openxmlformats.org/officeDocument/2006/relationships'"
        " xmlns:v='urn:schemas-microsoft-com:vml' xmlns:o='urn:schemas-microsoft-com:office:office'"
        " xmlns:wp='http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing'"
        " xmlns:a='http://schemas.openxmlformats.org/drawingml/2006/main'><w:body>"
        "<w:bookmarkStart w:name='top' w:colLast='2' w:colFirst='1' w:id='0'/>"
        "<w:p><w:hyperlink r:id='rId5' w:anchor='x' w:history='true' w:docLocation='d' w:tooltip='tip' w:tgtFrame='_blank'>"
        "<w:r><w:t>link</w:t></w:r><w:bookmarkEnd w:id='0'/></w:hyperlink>"
        "<w:fldSimple w:dirty='0' w:fldLock='on' w:instr=' PAGE '><w:r><w:t>1</w:t></w:r></w:fldSimple>"
        "<w:commentRangeStart w:id='4'/>"
        "<w:r><w:fldChar w:dirty='1' w:fldCharType='begin'><w:ffData><w:name w:val='Check1'/><w:enabled/>"
        "<w:checkBox><w:sizeAuto/><w:default w:val='0'/></w:checkBox></w:ffData></w:fldChar></w:r>"
        "<w:r><w:instrText xml:space='preserve'> FORMCHECKBOX </w:instrText></w:r>"
        "<w:r><w:fldChar w:fldCharType='separate'><w:numberingChange w:original='1.' w:id='2' w:author='Ann'/></w:fldChar></w:r>"
        "<w:r><w:fldChar w:fldCharType='end'/></w:r>"
        "<w:commentRangeEnd w:id='4'/><w:r><w:commentReference w:id='4'/></w:r>"
        "<w:r><w:footnoteReference w:id='2' w:customMarkFollows='1'/><w:endnoteReference w:id='1'/></w:r>"
        "<w:r><w:object w:dyaOrig='300' w:dxaOrig='1440'><v:shape id='s1' style='width:72pt;height:15pt'>"
        "<v:imagedata r:id='rId7' o:title=''/></v:shape><o:OLEObject Type='Embed' ProgID='Equation.3' r:id='rId8'/>"
        "</w:object></w:r>"
        "<w:r><w:pict><v:rect style='width:10pt;height:10pt'/><v:shape id='s2'/></w:pict></w:r>"
        "<w:r><w:drawing><wp:inline distT='0'><wp:extent cx='1' cy='1'/><wp:docPr id='1' name='P'/>"
        "<a:graphic><a:graphicData uri='urn:x'/></a:graphic></wp:inline></w:drawing></w:r>"
        "</w:p><w:sectPr/></w:body></w:document>";
    // Reads and writes the whole document. In the expected text the a prefix is declared three
    // times, on wp:extent, wp:docPr and a:graphic, because a declaration on one sibling does not
    // reach the next; a:graphicData lies inside a:graphic and needs none of its own.
    const std::string out = wml_test::EchoDocument(in);
    // The inline drawing is written by its writers, which declare wp and a
    // where they are used; the document element keeps the declarations of
    // what is written as read.
    EXPECT_EQ(kDecl + "<w:document" + kW + kR + kV + kO + ">\n<w:body>" +
                  E("bookmarkStart", " w:id=\"0\" w:colFirst=\"1\" w:colLast=\"2\" w:name=\"top\"") +
                  E("p", "",
                    E("hyperlink", " w:tgtFrame=\"_blank\" w:tooltip=\"tip\" w:docLocation=\"d\" w:history=\"1\" w:anchor=\"x\" r:id=\"rId5\"",
                      R(E("t", "", "link")) + E("bookmarkEnd", " w:id=\"0\"")) +
                        E("fldSimple", " w:instr=\" PAGE \" w:fldLock=\"1\" w:dirty=\"0\"", R(E("t", "", "1"))) +
                        E("commentRangeStart", " w:id=\"4\"") +
                        R(E("fldChar", " w:fldCharType=\"begin\" w:dirty=\"1\"",
                              E("ffData", "", E("name", " w:val=\"Check1\"") + E("enabled") +
                                                  E("checkBox", "", E("sizeAuto") + E("default", " w:val=\"0\""))))) +
                        R(E("instrText", " xml:space=\"preserve\"", " FORMCHECKBOX ")) +
                        R(E("fldChar", " w:fldCharType=\"separate\"",
                              E("numberingChange", " w:id=\"2\" w:author=\"Ann\" w:original=\"1.\""))) +
                        R(E("fldChar", " w:fldCharType=\"end\"")) + E("commentRangeEnd", " w:id=\"4\"") +
                        R(E("commentReference", " w:id=\"4\"")) +
                        R(E("footnoteReference", " w:customMarkFollows=\"1\" w:id=\"2\"") + E("endnoteReference", " w:id=\"1\"")) +
                        R(E("object", " w:dxaOrig=\"1440\" w:dyaOrig=\"300\"",
                              "\n<v:shape id=\"s1\" style=\"width:72pt;height:15pt\">\n<v:imagedata r:id=\"rId7\" o:title=\"\">"
                              "</v:imagedata></v:shape>\n<o:OLEObject Type=\"Embed\" ProgID=\"Equation.3\" r:id=\"rId8\"></o:OLEObject>")) +
                        R(E("pict", "", "\n<v:rect style=\"width:10pt;height:10pt\"></v:rect>\n<v:shape id=\"s2\"></v:shape>")) +
                        R(E("drawing", "",
                              "\n<wp:inline" + kWp + " distT=\"0\">\n<wp:extent" + kA + " cx=\"1\" cy=\"1\"></wp:extent>\n"
                              "<wp:docPr" + kA + " id=\"1\" name=\"P\"></wp:docPr>\n<a:graphic" + kA + ">\n"
                              "<a:graphicData uri=\"urn:x\"></a:graphicData></a:graphic></wp:inline>"))) +
                  "</w:body></w:document>",
              out);
    // Written again, the same.
    EXPECT_EQ(out, wml_test::EchoDocument(out));
}

// Reaches the writers without any input document, for behaviour that depends on how a generator is
// asked and not on what was read.
TEST(WmlFieldWriters, GeneratorCases)
{
    struct Case
    {
        const char* what;
        // Takes the Life as a parameter, so the generators are created only when the row runs and
        // are counted in that row's own Life.
        std::function<std::string(Life&)> run;
        std::string expected;
    } cases[] = {
        {"a bookmark with only its id and name: the id first",
         [](Life& l) { return Element<CT_Bookmark_Writer>(new Bookmark(l), "bookmarkStart"); },
         kDecl + "<w:bookmarkStart" + kW + " w:id=\"-3\" w:name=\"_Ref1\"></w:bookmarkStart>"},
        {"a field character's choice is asked once",
         [](Life& l) {
             return Element<CT_FldChar_Writer>(new FieldCharacter(l), "fldChar");
         },
         kDecl + "<w:fldChar" + kW + " w:fldCharType=\"begin\">" + E("fldData", "", "data") + "</w:fldChar>"},
        {"a hyperlink without attributes is opened by its content",
         [](Life& l) { return Element<CT_Hyperlink_Writer>(new Hyperlink(l), "hyperlink"); },
         kDecl + "<w:hyperlink" + kW + ">" + R(E("t", "", "data")) + "</w:hyperlink>"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A fresh count for each row, so objects left over from one case cannot show up as
        // another's.
        Life life;
        EXPECT_EQ(c.expected, c.run(life));
        // Has to follow the run: by then the writer is gone, so a count above zero means that a
        // generator was never released and one below zero that it was released twice. The log is
        // printed only on failure.
        EXPECT_EQ(0, life.live) << life.log;
    }
}

} // namespace wml_field_writers_test
