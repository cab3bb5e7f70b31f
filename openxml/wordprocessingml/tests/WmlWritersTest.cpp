// The main document's writers over hand-written generators: what they write
// when given nothing, forced elements, attributes that open their ancestors,
// enumerations, hexadecimal widths, the order of attributes and revisions,
// elements kept whole among the items, and failures deep in the tree that
// free every generator and leave the file at the path as it was.
#include "openxml/wordprocessingml/WmlChoice.h"
#include "openxml/wordprocessingml/WmlGenerators.h"
#include "openxml/wordprocessingml/WmlWriters.h"
#include "openxml/wordprocessingml/WML_WritingState.h"
#include "openxml/wordprocessingml/tests/WmlWriting.h"

#include "foundation/base/CsException.h"
#include "foundation/base/tests/TestTools.h"
#include "foundation/xml/BaseWriter.h"
#include "foundation/xml/EchoSource.h"
#include "foundation/xml/XmlName.h"
#include "foundation/xml/XmlNode.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace wml_writers_test {

using namespace ORX::OfficeOpenXML;
using namespace ZavO::WML;
using wml_test::Counted;
using wml_test::Life;
using wml_test::Maybe;
using wml_test::Z;

namespace {

// Hands out the choice items made by `items`, in order, then null.
template <class Choice>
struct Items
{
    // Holds factories, not items: nothing is created until the writer asks, so the birth and death
    // numbers in a Life show the order in which the writer asked.
    std::vector<std::function<Choice*()>> items;
    // Stays at the size once the list has run out, so every later call gives null again. A null
    // from a factory inside the list also moves it on, so another call would hand out the item
    // after that null.
    std::size_t next = 0;
    Choice* operator()() { return next < items.size() ? items[next++]() : nullptr; }
};

// Null in either field means the part is absent, while "" is a present but empty value; Maybe
// keeps the two apart. Only the pointers are held, so the characters must outlive the generator,
// which the tests' string literals do.
struct Text : Counted<iCT_Text_Generator>
{
    using Counted::Counted;
    const char* text = nullptr;
    const char* space = nullptr;
    ORX::ObjectOrNothing<ORX::zvstring> Get_ST_String_CharData() override { return Maybe(text); }
    ORX::ObjectOrNothing<ORX::zvstring> Get_xml_space_Attribute() override { return Maybe(space); }
};

struct Break : Counted<iCT_Br_Generator>
{
    using Counted::Counted;
    // -1 stands for "attribute not given". Zero can't do that job, because it is a real
    // enumerator: type 0 is written as w:type="page".
    int type = -1, clear = -1;
    ORX::ObjectOrNothing<ST_BrType::Values> Get_type_Attribute() override
    {
        // The cast does no range check, so a test can push a number such as 3 through to the
        // writer and see it refused there.
        return type < 0 ? ORX::ObjectOrNothing<ST_BrType::Values>() : static_cast<ST_BrType::Values>(type);
    }
    ORX::ObjectOrNothing<ST_BrClear::Values> Get_clear_Attribute() override
    {
        return clear < 0 ? ORX::ObjectOrNothing<ST_BrClear::Values>() : static_cast<ST_BrClear::Values>(clear);
    }
};

// Overrides nothing; it serves for elements such as tab and cr, which the tests expect to be
// written even when their generator has nothing to say.
struct Empty : Counted<iCT_Empty_Generator>
{
    using Counted::Counted;
};

struct RunGen : Counted<iCT_R_Generator>
{
    using Counted::Counted;
    // Default construction holds nothing, so an id that is never assigned gives no attribute. A
    // zero that was assigned is held and is written as 00000000.
    ORX::ObjectOrNothing<unsigned int> rsidR, rsidRPr;
    Items<EG_RunInnerContent_Choice> content;
    EG_RunInnerContent_Choice* Get_EG_RunInnerContent_Choice_Generator() override { return content(); }
    ORX::ObjectOrNothing<unsigned int> Get_rsidRPr_Attribute() override { return rsidRPr; }
    ORX::ObjectOrNothing<unsigned int> Get_rsidR_Attribute() override { return rsidR; }
};

// With every field left alone this gives neither attributes nor content, and the writer then
// leaves out the whole w:ins.
struct Revision : Counted<iCT_RunTrackChange_Generator>
{
    using Counted::Counted;
    const char* author = nullptr;
    const char* date = nullptr;
    ORX::ObjectOrNothing<int> id;
    Items<EG_ContentRunContent_Choice> content;
    EG_ContentRunContent_Choice* Get_EG_ContentRunContent_Choice_Generator() override { return content(); }
    ORX::ObjectOrNothing<int> Get_id_Attribute() override { return id; }
    ORX::ObjectOrNothing<ORX::zvstring> Get_author_Attribute() override { return Maybe(author); }
    ORX::ObjectOrNothing<ORX::zvstring> Get_date_Attribute() override { return Maybe(date); }
};

// Neither the order of the fields nor that of the getters decides the order in the output; the
// writer does, by the order in which it calls the getters.
struct Paragraph : Counted<iCT_P_Generator>
{
    using Counted::Counted;
    ORX::ObjectOrNothing<unsigned int> rsidR, rsidRDefault, rsidP, rsidRPr, rsidDel;
    Items<EG_PContent_Choice> content;
    EG_PContent_Choice* Get_EG_PContent_Choice_Generator() override { return content(); }
    ORX::ObjectOrNothing<unsigned int> Get_rsidRPr_Attribute() override { return rsidRPr; }
    ORX::ObjectOrNothing<unsigned int> Get_rsidR_Attribute() override { return rsidR; }
    ORX::ObjectOrNothing<unsigned int> Get_rsidDel_Attribute() override { return rsidDel; }
    ORX::ObjectOrNothing<unsigned int> Get_rsidP_Attribute() override { return rsidP; }
    ORX::ObjectOrNothing<unsigned int> Get_rsidRDefault_Attribute() override { return rsidRDefault; }
};

struct Body : Counted<iCT_Body_Generator>
{
    using Counted::Counted;
    Items<EG_BlockLevelElts_Choice> content;
    EG_BlockLevelElts_Choice* Get_EG_BlockLevelElts_Choice_Generator() override { return content(); }
};

struct Background : Counted<iCT_Background_Generator>
{
    using Counted::Counted;
    const char* color = nullptr;
    // -1 again means not given; the value 12 is written as "none", which is an attribute and not
    // an absent one.
    int theme = -1;
    ORX::ObjectOrNothing<unsigned int> tint;
    ORX::ObjectOrNothing<ORX::zvstring> Get_color_Attribute() override { return Maybe(color); }
    ORX::ObjectOrNothing<ST_ThemeColor::Values> Get_themeColor_Attribute() override
    {
        return theme < 0 ? ORX::ObjectOrNothing<ST_ThemeColor::Values>() : static_cast<ST_ThemeColor::Values>(theme);
    }
    ORX::ObjectOrNothing<unsigned int> Get_themeTint_Attribute() override { return tint; }
};

struct Document : Counted<iCT_Document_Generator>
{
    using Counted::Counted;
    // An empty function gives a null generator, meaning no body. A function that is set must give
    // null sooner or later, because the writer keeps asking for bodies until it gets one; hence
    // the flag in the closures that fill this field.
    std::function<iCT_Body_Generator*()> body;
    std::function<iCT_Background_Generator*()> background;
    iCT_Body_Generator* Get_body_Generator() override { return body ? body() : nullptr; }
    iCT_Background_Generator* Get_background_Generator() override { return background ? background() : nullptr; }
};

// Counts itself by hand instead of deriving from Counted. It raises `live` but takes no number and
// leaves no log entry, so the document is number 1 in a Life's log.
struct Root : idocument_Generator
{
    Life& life;
    std::function<iCT_Document_Generator*()> document;
    explicit Root(Life& l) : life(l) { ++life.live; }
    ~Root() override { --life.live; }
    iCT_Document_Generator* Get_document_Generator() override { return document ? document() : nullptr; }
};

// Builders of common shapes: a run of the items, a paragraph of runs, a body
// of paragraphs.
RunGen* RunOf(Life& l, std::vector<std::function<EG_RunInnerContent_Choice*()>> items)
{
    // Makes the generator at once, unlike T, R and P, which return factories. Call it inside a
    // factory, so that the run is born only when asked for and goes straight into a choice item.
    RunGen* r = new RunGen(l);
    r->content.items = std::move(items);
    return r;
}

std::function<EG_RunInnerContent_Choice*()> T(Life& l, const char* text, const char* space = nullptr)
{
    // The Life is captured by reference and must outlive the write; the two texts are captured as
    // bare pointers. Each call makes a new Text, so a factory can be called more than once.
    return [&l, text, space]() {
        Text* t = new Text(l);
        t->text = text;
        t->space = space;
        return new EG_RunInnerContent_Choice_t(t);
    };
}

std::function<EG_PContent_Choice*()> R(Life& l, std::vector<std::function<EG_RunInnerContent_Choice*()>> items)
{
    // The item list is copied into the closure and again into each run, so every run starts at its
    // own first item.
    return [&l, items]() { return new EG_PContent_Choice_r(RunOf(l, items)); };
}

std::function<EG_BlockLevelElts_Choice*()> P(Life& l, std::vector<std::function<EG_PContent_Choice*()>> items)
{
    // The paragraph's ids stay unset here; a test that needs them builds its Paragraph by hand.
    return [&l, items]() {
        Paragraph* p = new Paragraph(l);
        p->content.items = items;
        return new EG_BlockLevelElts_Choice_p(p);
    };
}

std::function<iCT_Document_Generator*()> DocumentOf(Life& l, std::vector<std::function<EG_BlockLevelElts_Choice*()>> blocks)
{
    return [&l, blocks]() {
        Document* d = new Document(l);
        // One body: the writer asks again until the generator gives none.
        d->body = [&l, blocks, given = false]() mutable -> iCT_Body_Generator* {
            // The flag lives in the closure stored in this one document, which is why the lambda
            // is mutable. The first call gives the body and the second gives null; without the
            // flag the writer would be handed bodies without end.
            if (given)
                return nullptr;
            given = true;
            Body* b = new Body(l);
            b->content.items = blocks;
            return b;
        };
        return d;
    };
}

// The expected texts are compared byte for byte, layout included: a line break stands before each
// child's start tag, none before an end tag, and an empty element is written as a start and end
// pair, as in "\n<w:p></w:p>".
const std::string kDecl = "<?xml version=\"1.0\" standalone=\"yes\" ?>\n";
const std::string kW = " xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";
// Already closed with ">", so it fits only a document element without further attributes.
// Expectations for another element start from kDecl and kW instead.
const std::string kDoc = kDecl + "<w:document" + kW + ">";

// The part written by the root writer, or "throws N".
std::string Part(Root* root)
{
    // The writer takes over the root: no test deletes it, yet the counts must be back at zero
    // afterwards. On a throw the writer is destroyed while the stack unwinds, before the handler's
    // text is returned, so callers can check the counts straight after either outcome.
    try
    {
        document_Writer w(root);
        return WriteEchoDocument(w);
    }
    catch (const CsException& e)
    {
        return "throws " + std::to_string(e.m_code);
    }
}

// One element written as a document element, or "throws N".
template <class W, class G>
std::string Element(G* generator, const char* name)
{
    // W has to be named by the caller and G is deduced from the pointer. The element name is
    // passed in because a writer for a type serves whichever element has that type, while the root
    // writer in Part needs no name.
    try
    {
        W w(generator);
        return WriteEchoDocument(w, Z(name));
    }
    catch (const CsException& e)
    {
        return "throws " + std::to_string(e.m_code);
    }
}

} // namespace

// Every row builds its own tree against a fresh Life and is checked for its exact text and for
// generators left alive, the failing row included.
TEST(WmlWriters, DocumentBodyParagraphsRunsAndRevisions)
{
    struct Case
    {
        const char* what;
        // Builds the tree and writes it in one go, so the Root passes to the writer inside the
        // call and nothing of the tree is left for the loop to free.
        std::function<std::string(Life&)> run;
        std::string expected;
        // False only skips the schema check; it does not claim that the output would be refused.
        bool valid;  // the output validates against wml.xsd
    } cases[] = {
        {"no root generator: the document element alone", [](Life&) { return Part(nullptr); },
         kDoc + "</w:document>", false},
        {"a document that gives nothing: the element alone",
         [](Life& l) {
             // Neither body nor background is set, so both getters give null, and the w:document
             // element is written all the same.
             Root* root = new Root(l);
             root->document = [&l]() { return new Document(l); };
             return Part(root);
         },
         kDoc + "</w:document>", false},
        {"a paragraph that gives nothing and one without generator: both written all the same",
         [](Life& l) {
             // The first paragraph has a generator without items, the second a null generator;
             // both must come out as the same empty w:p.
             Root* root = new Root(l);
             root->document = DocumentOf(l, {P(l, {}), []() { return new EG_BlockLevelElts_Choice_p(nullptr); }});
             return Part(root);
         },
         kDoc + "\n<w:body>\n<w:p></w:p>\n<w:p></w:p></w:body></w:document>", true},
        {"runs, revisions and texts with nothing: no element",
         [](Life& l) {
             // A null text writes no w:t, and with nothing inside it the run is not written
             // either. The paragraph around them still is: an empty w:p counts, an empty w:r or
             // w:ins does not.
             Root* root = new Root(l);
             root->document = DocumentOf(l, {P(l, {R(l, {T(l, nullptr)}), [&l]() {
                                                      return new EG_PContent_Choice_ins(new Revision(l));
                                                  }})});
             return Part(root);
         },
         kDoc + "\n<w:body>\n<w:p></w:p></w:body></w:document>", true},
        {"forced empties: tab, carriage return and a break without attributes; an empty present text",
         [](Life& l) {
             // Five items, and each must open the run by itself being written. The second tab has
             // no generator at all, and the last text is "" and not null, so it yields
             // <w:t></w:t>.
             Root* root = new Root(l);
             root->document = DocumentOf(
                 l, {P(l, {R(l, {[&l]() { return new EG_RunInnerContent_Choice_tab(new Empty(l)); },
                                 [&l]() { return new EG_RunInnerContent_Choice_cr(new Empty(l)); },
                                 [&l]() { return new EG_RunInnerContent_Choice_br(new Break(l)); },
                                 []() { return new EG_RunInnerContent_Choice_tab(nullptr); }, T(l, "")})})});
             return Part(root);
         },
         kDoc + "\n<w:body>\n<w:p>\n<w:r>\n<w:tab></w:tab>\n<w:cr></w:cr>\n<w:br></w:br>\n<w:tab></w:tab>\n"
                "<w:t></w:t></w:r></w:p></w:body></w:document>",
         true},
        {"a break of attributes only: type before clear, qualified",
         [](Life& l) {
             // Type 0 becomes "page" and clear 3 becomes "all", so zero is treated as a value and
             // not as a missing one.
             Break* b = new Break(l);
             b->type = 0;
             b->clear = 3;
             return Element<CT_Br_Writer>(b, "br");
         },
         kDecl + "<w:br" + kW + " w:type=\"page\" w:clear=\"all\"></w:br>", false},
        {"a text opens the run, the revision and the paragraph above it; revision attributes in order, an empty date",
         [](Life& l) {
             // The revision's fields are filled as date, author, id and must come out as id,
             // author, date. The empty date is still written because it is not null; as "" is no
             // valid xsd:dateTime, the row skips the schema check.
             Root* root = new Root(l);
             root->document = DocumentOf(l, {P(l, {[&l]() {
                 Revision* ins = new Revision(l);
                 ins->date = "";
                 ins->author = "Ann";
                 ins->id = 3;
                 ins->content.items = {[&l]() { return new EG_ContentRunContent_Choice_r(RunOf(l, {T(l, "new")})); }};
                 return new EG_PContent_Choice_ins(ins);
             }})});
             return Part(root);
         },
         kDoc + "\n<w:body>\n<w:p>\n<w:ins w:id=\"3\" w:author=\"Ann\" w:date=\"\">\n<w:r>\n<w:t>new</w:t></w:r></w:ins>"
                "</w:p></w:body></w:document>",
         false},
        {"revision ids in eight digits, paragraph and run attributes in the schema's order",
         [](Life& l) {
             // Assigned in another order than the one expected, so the output order can come only
             // from the writer. 0xFF is padded to 000000FF, the held 0 is written as 00000000, and
             // rsidDel, never set, leaves no attribute.
             Root* root = new Root(l);
             root->document = DocumentOf(l, {[&l]() {
                 Paragraph* p = new Paragraph(l);
                 p->rsidRDefault = 0xFFu;
                 p->rsidP = 0xABCDEF12u;
                 p->rsidR = ORX::ObjectOrNothing<unsigned int>(0u); // a zero held (GCC takes a cast constant 0 for a null pointer)
                 p->rsidRPr = 0x1u;
                 p->content.items = {[&l]() {
                     RunGen* r = RunOf(l, {T(l, "x")});
                     r->rsidR = 0x00A1B2C3u;
                     r->rsidRPr = 0x10u;
                     return new EG_PContent_Choice_r(r);
                 }};
                 return new EG_BlockLevelElts_Choice_p(p);
             }});
             return Part(root);
         },
         kDoc + "\n<w:body>\n<w:p w:rsidRPr=\"00000001\" w:rsidR=\"00000000\" w:rsidP=\"ABCDEF12\" w:rsidRDefault=\"000000FF\">"
                "\n<w:r w:rsidRPr=\"00000010\" w:rsidR=\"00A1B2C3\">\n<w:t>x</w:t></w:r></w:p></w:body></w:document>",
         true},
        {"spaces preserved when a text needs it and none was given; a given xml:space as given",
         [](Life& l) {
             // " a" starts and "b\t" ends with white space, so the writer adds
             // xml:space="preserve"; the inner space of "c d" needs none. "e" keeps its given
             // "preserve" although it has no outer space, and " f " keeps "default" although it
             // has.
             Root* root = new Root(l);
             root->document = DocumentOf(
                 l, {P(l, {R(l, {T(l, " a"), T(l, "b\t"), T(l, "c d"), T(l, "e", "preserve"), T(l, " f ", "default")})})});
             return Part(root);
         },
         kDoc + "\n<w:body>\n<w:p>\n<w:r>\n<w:t xml:space=\"preserve\"> a</w:t>\n<w:t xml:space=\"preserve\">b\t</w:t>\n"
                "<w:t>c d</w:t>\n<w:t xml:space=\"preserve\">e</w:t>\n<w:t xml:space=\"default\"> f </w:t></w:r></w:p>"
                "</w:body></w:document>",
         true},
        {"the background: theme colour 12 is none, tints in two digits, before the body",
         [](Life& l) {
             Root* root = new Root(l);
             root->document = [&l]() {
                 Document* d = new Document(l);
                 // This closure has no flag: every call would make another background. The single
                 // w:background in the expected text therefore shows that the writer asks for it
                 // once, unlike the body.
                 d->background = [&l]() {
                     Background* b = new Background(l);
                     b->color = "FFFFFF";
                     b->theme = 12;
                     b->tint = 0x0Au;
                     return b;
                 };
                 d->body = [&l, given = false]() mutable -> iCT_Body_Generator* {
                     // The comma operator sets the flag before the Body is made, so the next call
                     // gives null. The Body hands out no blocks, and the expected text has no
                     // w:body element for it.
                     return given ? nullptr : (given = true, new Body(l));
                 };
                 return d;
             };
             return Part(root);
         },
         kDoc + "\n<w:background w:color=\"FFFFFF\" w:themeColor=\"none\" w:themeTint=\"0A\"></w:background></w:document>",
         true},
        {"an enumeration out of range: CsException 1",
         [](Life& l) {
             // Type 3 lies outside the names the writer knows. The first text has been written and
             // released by then, the last is never made, and the zero count afterwards shows that
             // the break, run, paragraph, body, document and root were all freed on the way out.
             Root* root = new Root(l);
             root->document = DocumentOf(l, {P(l, {R(l, {T(l, "before"), [&l]() {
                                                          Break* b = new Break(l);
                                                          b->type = 3;
                                                          return new EG_RunInnerContent_Choice_br(b);
                                                      }, T(l, "never asked")})})});
             return Part(root);
         },
         "throws 1", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Declared before the tree is built and outlives it: every generator holds a reference to
        // it and touches it in its destructor.
        Life life;
        const std::string out = c.run(life);
        EXPECT_EQ(c.expected, out);
        // On failure the log tells which generator leaked: look for a "+N" without its "-N".
        EXPECT_EQ(0, life.live) << life.log;
        if (c.valid)
        {
            // Runs after the exact comparison, so a wrong expected text that the writer happens to
            // match still meets the schema.
            std::string complaint;
            EXPECT_TRUE(wml_test::ValidDocument(out, complaint)) << complaint;
        }
    }
}

// A choice group stops at the first null; each item is written and released
// before the next is asked for.
TEST(WmlWriters, ItemsWrittenInTurnUntilTheFirstNull)
{
    Life l;
    Root* root = new Root(l);
    // The list holds a fourth paragraph behind the null, and a further call would hand it out.
    // Only the writer's stopping at the null keeps it out of the text and the log.
    root->document = DocumentOf(l, {P(l, {}), P(l, {}), [] { return static_cast<EG_BlockLevelElts_Choice*>(nullptr); },
                                    P(l, {})});
    EXPECT_EQ(kDoc + "\n<w:body>\n<w:p></w:p>\n<w:p></w:p></w:body></w:document>", Part(root));
    // document 1, body 2, paragraphs 3 and 4; nothing after the null.
    EXPECT_EQ("+1+2+3-3+4-4-2-1", l.log);
    EXPECT_EQ(0, l.live);
}

// An element kept whole, handed out among a group's items in its place.
TEST(WmlWriters, RecordedElementsAmongTheItems)
{
    typedef RecordedChoice<EG_BlockLevelElts_Choice, EG_BlockLevelElts_Visitor> RecordedBlock;
    typedef RecordedChoice<EG_RunInnerContent_Choice, EG_RunInnerContent_Visitor> RecordedRunItem;
    // Names are compared and stored as codes, so each string is turned into one first. The XmlName
    // arguments used below are prefix, local name, namespace.
    const unsigned int w = RecordedCode("w");
    const unsigned int ns = RecordedCode("http://schemas.openxmlformats.org/wordprocessingml/2006/main");
    NamedNode sdt(XmlName(w, RecordedCode("sdt"), ns), XmlNode());
    XmlNode content;
    // The tree is put together from the inside out: w:p goes into the content before the content
    // becomes the node of w:sdtContent under w:sdt.
    content.Children().push_back(NamedNode(XmlName(w, RecordedCode("p"), ns), XmlNode()));
    sdt.second.Children().push_back(NamedNode(XmlName(w, RecordedCode("sdtContent"), ns), content));
    NamedNode sym(XmlName(w, RecordedCode("sym"), ns), XmlNode());
    sym.second.Attributes().push_back(Attribute(XmlName(w, RecordedCode("char"), ns), Z("F020")));

    Life l;
    Root* root = new Root(l);
    // The closures refer to sym and sdt by reference, so both must stay alive until Part returns.
    // Recorded items are not Counted, so the check of `live` below speaks only for the other
    // generators.
    root->document = DocumentOf(l, {P(l, {R(l, {T(l, "a"), [&sym]() { return new RecordedRunItem(sym); }, T(l, "b")})}),
                                    [&sdt]() { return new RecordedBlock(sdt); }, P(l, {})});
    const std::string out = Part(root);
    // w:sym must stand between the texts "a" and "b", and w:sdt between the two paragraphs, each
    // laid out with the same line breaks as elements that come from generators.
    EXPECT_EQ(kDoc + "\n<w:body>\n<w:p>\n<w:r>\n<w:t>a</w:t>\n<w:sym w:char=\"F020\"></w:sym>\n<w:t>b</w:t></w:r></w:p>\n"
                     "<w:sdt>\n<w:sdtContent>\n<w:p></w:p></w:sdtContent></w:sdt>\n<w:p></w:p></w:body></w:document>",
              out);
    EXPECT_EQ(0, l.live);
    std::string complaint;
    EXPECT_TRUE(wml_test::ValidDocument(out, complaint)) << complaint;
}

// A failure four levels below the document (document, body, paragraph, run,
// break) ends the write with CsException 1: every generator is freed and the
// file at the path keeps its old bytes.
TEST(WmlWriters, FailureDeepInTheTreeLeavesTheFile)
{
    const std::string dir = zvtest::makeTempDir("wmlwriters");
    const std::string path = dir + "/document.xml";
    // The temporary stream closes at the end of this statement, so the old bytes are on disk
    // before the writer touches the path.
    std::ofstream(path) << "old bytes";
    Life l;
    Root* root = new Root(l);
    // The good text comes before the bad break on purpose: the write has already produced output
    // when it fails, and none of that may reach the file.
    root->document = DocumentOf(l, {P(l, {R(l, {T(l, "text"), [&l]() {
                                              Break* b = new Break(l);
                                              b->clear = 99;
                                              return new EG_RunInnerContent_Choice_br(b);
                                          }})})});
    // Stays 0 if nothing is thrown, so a write that wrongly succeeds also fails the check for 1.
    int code = 0;
    try
    {
        // Declared inside the try block, so the writer and the tree it owns are gone before the
        // count is checked.
        document_Writer w(root);
        XmlBaseWriter(Z(path.c_str())).Write(w);
    }
    catch (const CsException& e)
    {
        code = e.m_code;
    }
    EXPECT_EQ(1, code);
    EXPECT_EQ(0, l.live) << l.log;
    EXPECT_EQ("old bytes", zvtest::readFile(path));

    // The same tree without the bad break replaces the file.
    Life fine;
    // Counted in a Life of its own, so the generators of the failed write can't hide or cause a
    // wrong count here.
    Root* good = new Root(fine);
    good->document = DocumentOf(fine, {P(fine, {R(fine, {T(fine, "text")})})});
    {
        // The inner block ends the writer's life, and with it the tree's, before `fine.live` is
        // read. No exception is caught here, so a throw fails the test.
        document_Writer w(good);
        XmlBaseWriter(Z(path.c_str())).Write(w);
    }
    EXPECT_EQ(kDoc + "\n<w:body>\n<w:p>\n<w:r>\n<w:t>text</w:t></w:r></w:p></w:body></w:document>",
              zvtest::readFile(path));
    EXPECT_EQ(0, fine.live);
}

// The numbering change of a list paragraph: its original last.
TEST(WmlWriters, NumberingChangeWritesTheOriginalLast)
{
    // The getters stand in the reverse of the expected order (id, author, date, original), so a
    // writer that followed the declarations would fail.
    struct Change : Counted<iCT_TrackChangeNumbering_Generator>
    {
        using Counted::Counted;
        ORX::ObjectOrNothing<ORX::zvstring> Get_original_Attribute() override { return Z("1."); }
        ORX::ObjectOrNothing<ORX::zvstring> Get_date_Attribute() override { return Z("2024-05-01T10:00:00Z"); }
        ORX::ObjectOrNothing<ORX::zvstring> Get_author_Attribute() override { return Z("Ann"); }
        ORX::ObjectOrNothing<int> Get_id_Attribute() override { return 7; }
    };
    Life l;
    EXPECT_EQ(kDecl + "<w:numberingChange" + kW +
                  " w:id=\"7\" w:author=\"Ann\" w:date=\"2024-05-01T10:00:00Z\" w:original=\"1.\"></w:numberingChange>",
              Element<CT_TrackChangeNumbering_Writer>(new Change(l), "numberingChange"));
    EXPECT_EQ(0, l.live);
}

} // namespace wml_writers_test
