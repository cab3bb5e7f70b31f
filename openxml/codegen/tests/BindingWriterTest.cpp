// The generated writers of the sample binding over hand-written generators,
// compared as exact output text.
#include "openxml/codegen/tests/SampleChoice.h"
#include "openxml/codegen/tests/SampleGenerators.h"
#include "openxml/codegen/tests/SampleStates.h"
#include "openxml/codegen/tests/SampleWriters.h"
#include "openxml/codegen/tests/echo/SampleEcho.h"

#include "foundation/base/CsException.h"
#include "foundation/base/tests/TestTools.h"
#include "foundation/xml/EchoTree.h"
#include "foundation/xml/ExtendedSyOutputHandler.h"
#include "foundation/xml/ParallelRun.h"
#include "foundation/xml/XmlBaseParser.h"
#include "foundation/xml/XmlPartReader.h"
#include "foundation/xml/Literals.h"
#include "foundation/xml/XmlName.h"
#include "foundation/xml/ReplaceNamespace.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

namespace binding_writer_test {

using namespace ORX::OfficeOpenXML;
using namespace ZvSample::Bind;

namespace {

// Starts every output, even one without an element. Each start tag then begins on a new line, so
// the expected texts join their parts with "\n<".
const std::string kDecl = "<?xml version=\"1.0\" standalone=\"yes\" ?>";
// The tests use this to show where a declaration appears: on the root element, or on the first a
// element below a different prefix.
const std::string kA = " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"";
const std::string kR = " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";

// Widens each char to one 16-bit unit, which is right for ASCII only. The pointer must not be
// null, as its length is taken.
ORX::zvstring Z(const char* ascii)
{
    return ORX::zvstring(ascii, ascii + std::char_traits<char>::length(ascii));
}

// Every generator of a test counts itself and logs its birth and death.
struct Life
{
    // Back at 0 once the writers are gone; anything else means a generator was leaked or deleted
    // twice.
    int live = 0;
    int made = 0;
    std::string log;
};

// Wraps a generator interface so that a case can check lifetimes. Ids start at 1 in order of
// creation, and the log joins them without separators: "+1+2-2-1" is an outer generator that
// outlived its child. The Life is held by reference and must outlast every generator made with it.
template <class I>
struct Counted : I
{
    Life& life;
    int id;
    explicit Counted(Life& l) : life(l), id(++l.made)
    {
        ++life.live;
        life.log += "+" + std::to_string(id);
    }
    ~Counted() override
    {
        --life.live;
        life.log += "-" + std::to_string(id);
    }
};

struct Hyperlink : Counted<iCT_Hyperlink_Generator>
{
    using Counted::Counted;
    // Hides the number id of Counted, which the base still uses for the log. Null means that the
    // attribute is absent.
    const char* id = nullptr;
    bool force = false;
    // Negative means absent. The wider signed type leaves every unsigned int, 0 included, free to
    // be a real value.
    int64_t shade = -1;
    ORX::ObjectOrNothing<ORX::zvstring> Get_r_id_Attribute() override
    {
        return id ? ORX::ObjectOrNothing<ORX::zvstring>(Z(id)) : ORX::ObjectOrNothing<ORX::zvstring>();
    }
    ORX::ObjectOrNothing<unsigned int> Get_shade_Attribute() override
    {
        return shade < 0 ? ORX::ObjectOrNothing<unsigned int>()
                         : ORX::ObjectOrNothing<unsigned int>(static_cast<unsigned int>(shade));
    }
    bool ForceStart() override { return force; }
};

struct Extension : Counted<iCT_OfficeArtExtension_Generator>
{
    using Counted::Counted;
    // Uses the id of Counted, so the written uri shows which generator gave it: the third one made
    // writes u3.
    ORX::ObjectOrNothing<ORX::zvstring> Get_uri_Attribute() override { return Z(("u" + std::to_string(id)).c_str()); }
};

struct Extensions : Counted<iCT_OfficeArtExtensionList_Generator>
{
    using Counted::Counted;
    int left = 0;
    iCT_OfficeArtExtension_Generator* Get_ext_Generator() override
    {
        // Each call hands over a new generator, and null ends the run. Calls after the end only
        // push the count further below zero and still give null.
        return left-- > 0 ? new Extension(life) : nullptr;
    }
};

struct Hsl : Counted<iCT_HslColor_Generator>
{
    using Counted::Counted;
    ORX::ObjectOrNothing<int> hue;
    EG_ColorTransform_Choice* Get_EG_ColorTransform_Choice_Generator() override { return nullptr; }
    ORX::ObjectOrNothing<int> Get_hue_Attribute() override { return hue; }
    ORX::ObjectOrNothing<int> Get_sat_Attribute() override { return ORX::ObjectOrNothing<int>(); }
    ORX::ObjectOrNothing<int> Get_lum_Attribute() override { return ORX::ObjectOrNothing<int>(); }
};

struct Blip : Counted<iCT_Blip_Generator>
{
    using Counted::Counted;
    // A plain int so that a case can ask for a value outside the enumeration: 4 is written as
    // none, while 5 has no text and makes the writer throw. Negative means absent.
    int cstate = -1;
    CT_Blip_Choice* Get_CT_Blip_Choice_Generator() override { return nullptr; }
    iCT_OfficeArtExtensionList_Generator* Get_extLst_Generator() override { return nullptr; }
    // Given in every case, so a Blip always has something to write and starts the elements above
    // it.
    ORX::ObjectOrNothing<ORX::zvstring> Get_r_embed_Attribute() override { return Z("rId7"); }
    ORX::ObjectOrNothing<ORX::zvstring> Get_r_link_Attribute() override { return ORX::ObjectOrNothing<ORX::zvstring>(); }
    ORX::ObjectOrNothing<ST_BlipCompression::Values> Get_cstate_Attribute() override
    {
        if (cstate < 0)
            return ORX::ObjectOrNothing<ST_BlipCompression::Values>();
        return static_cast<ST_BlipCompression::Values>(cstate);
    }
};

struct BlipFill : Counted<iCT_BlipFillProperties_Generator>
{
    using Counted::Counted;
    ORX::ObjectOrNothing<bool> rotate;
    // Called anew for each request, so the generator is created only when the writer asks; an
    // unset function stands for an absent child.
    std::function<iCT_Blip_Generator*()> blip;
    iCT_Blip_Generator* Get_blip_Generator() override { return blip ? blip() : nullptr; }
    ORX::ObjectOrNothing<bool> Get_rotWithShape_Attribute() override { return rotate; }
};

const unsigned short kR16[] = {'r', 0};
const unsigned short kRelations16[] = {'u', 'r', 'n', ':', 'r', 0};

struct Sample : Counted<iCT_Sample_Generator>
{
    using Counted::Counted;
    bool declareR = false;
    ORX::ObjectOrNothing<NamespaceDecl> getNamespaceDecl() override
    {
        if (!declareR)
            return ORX::ObjectOrNothing<NamespaceDecl>();
        // Dropped at the first call, so that asking again until nothing comes back yields exactly
        // one declaration.
        declareR = false;
        return NamespaceDecl(kR16, kRelations16);
    }
    ORX::ObjectOrNothing<unsigned int> count;
    std::function<iCT_BlipFillProperties_Generator*()> blipFill;
    std::function<EG_ColorChoice_Choice*()> colour;
    std::function<iCT_OfficeArtExtensionList_Generator*()> extLst;
    // Links repeat, so a function set here must at some point return null; one that always made a
    // link would give a run without end.
    std::function<iCT_Hyperlink_Generator*()> link;
    iCT_BlipFillProperties_Generator* Get_blipFill_Generator() override { return blipFill ? blipFill() : nullptr; }
    EG_ColorChoice_Choice* Get_EG_ColorChoice_Choice_Generator() override { return colour ? colour() : nullptr; }
    iCT_OfficeArtExtensionList_Generator* Get_extLst_Generator() override { return extLst ? extLst() : nullptr; }
    iCT_Hyperlink_Generator* Get_hlinkClick_Generator() override { return link ? link() : nullptr; }
    iCT_Sample_Generator* Get_sample_Generator() override { return nullptr; }
    ORX::ObjectOrNothing<unsigned int> Get_count_Attribute() override { return count; }
    ORX::ObjectOrNothing<double> Get_scale_Attribute() override { return ORX::ObjectOrNothing<double>(); }
    ORX::ObjectOrNothing<ORX::zvstring> Get_typeface_Attribute() override { return ORX::ObjectOrNothing<ORX::zvstring>(); }
    ORX::ObjectOrNothing<bool> Get_flag_Attribute() override { return ORX::ObjectOrNothing<bool>(); }
};

// Writes a document whose root element is written by the given writer with
// its namespace declared; returns the text, or "throws N" for a CsException.
class Top : public WritingState
{
public:
    Top(WritingState& root, const char* name) : WritingState(false, 0, 0), m_root(root), m_name(Z(name)) {}
    void DoWrite(ExtendedSyOutputHandler& handler, const ORX::zvstring&, bool) override
    {
        // There is no element above the root, hence the null parent and empty name. The last
        // argument asks for the namespace declaration; PicDocument passes false for its child,
        // since pic is then already declared.
        WriteChild(handler, nullptr, ORX::zvstring(), false, m_root, m_name, true);
    }

private:
    WritingState& m_root;
    ORX::zvstring m_name;
};

// Elements of a second namespace (prefix pic), for writing DrawingML elements
// under it.
class PicWritingState : public BindingTableWriter
{
public:
    PicWritingState() : BindingTableWriter(true, Code("pic"), Code("urn:pic")) {}

private:
    static unsigned int Code(const char* ascii)
    {
        const ORX::zvstring units = Z(ascii);
        const unsigned int code = NameCode(units.data(), units.size());
        // Names travel as codes, so the text is recorded under its code as well; the output has to
        // print pic and urn:pic.
        Literals::Record(code, units.data(), units.size());
        return code;
    }
};

// Writes the blipFill element itself under pic, while its contents come from the wrapped writer:
// pic:blipFill holds an a:blip.
typedef ReplaceNamespace<PicWritingState, CT_BlipFillProperties_Writer, iCT_BlipFillProperties_Generator> PicBlipFill;

// A pic element that declares the prefix a itself and holds a wrapped blipFill.
class PicDocument : public PicWritingState
{
public:
    // The child is held by reference and not owned, so the wrapped writer must be declared before
    // the document and outlive it.
    explicit PicDocument(PicBlipFill& child) : m_child(child) {}
    void DoWrite(ExtendedSyOutputHandler& handler, const ORX::zvstring& name, bool declare) override
    {
        // Passes itself as the parent, so that the child can start this element. The document has
        // no attributes of its own that would start it.
        WriteChild(handler, this, name, declare, m_child, Z("blipFill"), false);
    }
    ORX::ObjectOrNothing<NamespaceDecl> getNamespaceDecl() override
    {
        static const unsigned short a[] = {'a', 0};
        static const unsigned short ns[] = {'u', 'r', 'n', ':', 'a', 0};
        if (m_declared)
            return ORX::ObjectOrNothing<NamespaceDecl>();
        m_declared = true;
        // Binds a to urn:a rather than to the DrawingML namespace. The wrapper then declares
        // nothing, because it goes by whether the prefix is known, and the children resolve to
        // urn:a.
        return NamespaceDecl(a, ns);
    }

private:
    PicBlipFill& m_child;
    bool m_declared = false;
};

// Gives the complete text, or the code alone after a CsException, so text written before a failure
// is not compared. A null parallel leaves the handler writing one by one.
std::string Write(WritingState& root, const char* name, const ParallelRunSettings* parallel = nullptr)
{
    char* data = nullptr;
    std::size_t size = 0;
    FILE* f = open_memstream(&data, &size);
    std::string result;
    try
    {
        {
            // The inner block ends the handler before the stream is closed, as the handler writes
            // to that stream.
            ExtendedSyOutputHandler handler(*f);
            handler.SetParallelRuns(parallel);
            Top top(root, name);
            top.Write(handler);
        }
        // The buffer of a memory stream and its size are sure to be up to date only after a flush
        // or close, so data is read after this line.
        std::fclose(f);
        result.assign(data, size);
    }
    catch (CsException& e)
    {
        std::fclose(f);
        result = "throws " + std::to_string(e.m_code);
    }
    // The stream allocates the buffer, but the caller has to free it, on both paths and only after
    // the close.
    std::free(data);
    return result;
}

} // namespace

TEST(BindingTableWriter, WritesWhatItsGeneratorsGive)
{
    struct Case
    {
        const char* what;
        // Creates its writers as locals, so by the time it returns the text they and their
        // generators are gone and the log is complete.
        std::function<std::string(Life&)> run;
        std::string expected;
        const char* log;  // births and deaths of the generators, or null
    } cases[] = {
        {"no generator: nothing",
         [](Life&) { CT_Hyperlink_Writer w(nullptr); return Write(w, "hlinkClick"); }, kDecl, nullptr},
        {"nothing to write: no element",
         [](Life& l) { CT_Hyperlink_Writer w(new Hyperlink(l)); return Write(w, "hlinkClick"); }, kDecl, "+1-1"},
        {"ForceStart: start and end tag, never the empty form",
         [](Life& l) {
             // Kept as a raw pointer just to set it up. The writer takes it over and deletes it,
             // as the log "+1-1" of the case above shows.
             Hyperlink* g = new Hyperlink(l);
             g->force = true;
             CT_Hyperlink_Writer w(g);
             return Write(w, "hlinkClick");
         },
         kDecl + "\n<a:hlinkClick" + kA + "></a:hlinkClick>", nullptr},
        {"r:id with the prefix r",
         [](Life& l) {
             Hyperlink* g = new Hyperlink(l);
             g->id = "rId1";
             CT_Hyperlink_Writer w(g);
             return Write(w, "hlinkClick");
         },
         kDecl + "\n<a:hlinkClick" + kA + kR + " r:id=\"rId1\"></a:hlinkClick>", nullptr},
        {"a two-digit hexadecimal up to 0xFF, four digits above",
         [](Life& l) {
             std::string out;
             // A writer uses up its generator, so each value gets a writer of its own: 10 is
             // written 0A, 255 FF and 511 01FF.
             for (int64_t shade : {0x0A, 0xFF, 0x1FF})
             {
                 Hyperlink* g = new Hyperlink(l);
                 g->shade = shade;
                 CT_Hyperlink_Writer w(g);
                 out += Write(w, "hlinkClick") + "|";
             }
             return out;
         },
         kDecl + "\n<a:hlinkClick" + kA + " shade=\"0A\"></a:hlinkClick>|" + kDecl + "\n<a:hlinkClick" + kA +
             " shade=\"FF\"></a:hlinkClick>|" + kDecl + "\n<a:hlinkClick" + kA + " shade=\"01FF\"></a:hlinkClick>|",
         nullptr},
        {"booleans as 1 and 0; an empty child does not start its parent",
         [](Life& l) {
             Sample* s = new Sample(l);
             s->blipFill = [&l]() {
                 BlipFill* f = new BlipFill(l);
                 f->rotate = true;
                 return f;
             };
             // The count of generators ends the run. Sample and BlipFill are 1 and 2, so the first
             // request makes link 3 and the next finds made at 3 and gets null.
             s->link = [&l]() { return l.made < 3 ? new Hyperlink(l) : nullptr; };
             CT_Sample_Writer w(s);
             return Write(w, "sample");
         },
         kDecl + "\n<a:sample" + kA + ">\n<a:blipFill rotWithShape=\"1\"></a:blipFill></a:sample>", nullptr},
        {"a grandchild starts its parent and grandparent; enumerations by their text",
         [](Life& l) {
             Sample* s = new Sample(l);
             s->blipFill = [&l]() {
                 BlipFill* f = new BlipFill(l);
                 f->blip = [&l]() {
                     Blip* b = new Blip(l);
                     b->cstate = 4;
                     return b;
                 };
                 return f;
             };
             CT_Sample_Writer w(s);
             return Write(w, "sample");
         },
         kDecl + "\n<a:sample" + kA + ">\n<a:blipFill>\n<a:blip" + kR + " r:embed=\"rId7\" cstate=\"none\"></a:blip></a:blipFill></a:sample>",
         "+1+2+3-3-2-1"},
        {"under an element that declares r, r:embed declares nothing",
         [](Life& l) {
             Sample* s = new Sample(l);
             // The parent binds r to urn:r, and the blip below then writes r:embed without
             // declaring the relationships namespace: a known prefix is enough.
             s->declareR = true;
             s->blipFill = [&l]() {
                 BlipFill* f = new BlipFill(l);
                 f->blip = [&l]() { return new Blip(l); };
                 return f;
             };
             CT_Sample_Writer w(s);
             return Write(w, "sample");
         },
         kDecl + "\n<a:sample" + kA + " xmlns:r=\"urn:r\">\n<a:blipFill>\n<a:blip r:embed=\"rId7\"></a:blip></a:blipFill></a:sample>",
         nullptr},
        {"under another prefix: the wrapper declares a when it is unknown",
         [](Life& l) {
             BlipFill* f = new BlipFill(l);
             f->blip = [&l]() { return new Blip(l); };
             PicBlipFill w(f);
             return Write(w, "blipFill");
         },
         kDecl + "\n<pic:blipFill xmlns:pic=\"urn:pic\"" + kA + ">\n<a:blip" + kR +
             " r:embed=\"rId7\"></a:blip></pic:blipFill>",
         "+1+2-2-1"},
        {"under another prefix: nothing declared when a is known",
         [](Life& l) {
             BlipFill* f = new BlipFill(l);
             f->rotate = false;
             PicBlipFill w(f);
             // Comes after w because it keeps a reference to it. Its a is bound to urn:a, which is
             // why kA is not in the expected text.
             PicDocument d(w);
             return Write(d, "doc");
         },
         kDecl + "\n<pic:doc xmlns:pic=\"urn:pic\" xmlns:a=\"urn:a\">\n<pic:blipFill rotWithShape=\"0\"></pic:blipFill></pic:doc>",
         "+1-1"},
        {"attributes first, then children; repeated children in order, the next asked before the last dies",
         [](Life& l) {
             Sample* s = new Sample(l);
             s->count = 3u;
             s->extLst = [&l]() {
                 Extensions* e = new Extensions(l);
                 // The three extensions become generators 3, 4 and 5, hence u3 to u5. In the log
                 // "+4-3" the next one is made before the last is deleted, and 5 dies only after a
                 // further request has given null.
                 e->left = 3;
                 return e;
             };
             CT_Sample_Writer w(s);
             return Write(w, "sample");
         },
         kDecl + "\n<a:sample" + kA + " count=\"3\">\n<a:extLst>\n<a:ext uri=\"u3\"></a:ext>\n<a:ext uri=\"u4\"></a:ext>"
                 "\n<a:ext uri=\"u5\"></a:ext></a:extLst></a:sample>",
         "+1+2+3+4-3+5-4-5-2-1"},
        {"a choice item starts the parent it was given",
         [](Life& l) {
             Sample* s = new Sample(l);
             s->colour = [&l]() {
                 Hsl* h = new Hsl(l);
                 h->hue = 5;
                 // The item wraps the generator and takes it along when deleted, so the log has no
                 // entry beyond those of Sample and Hsl.
                 return new EG_ColorChoice_Choice_hslClr(h);
             };
             CT_Sample_Writer w(s);
             return Write(w, "sample");
         },
         kDecl + "\n<a:sample" + kA + ">\n<a:hslClr hue=\"5\"></a:hslClr></a:sample>", "+1+2-2-1"},
        {"a choice item under a started parent",
         [](Life& l) {
             Sample* s = new Sample(l);
             s->count = 1u;
             // This Hsl has no attributes, so it writes no element; the count alone has started
             // the sample.
             s->colour = [&l]() { return new EG_ColorChoice_Choice_hslClr(new Hsl(l)); };
             CT_Sample_Writer w(s);
             return Write(w, "sample");
         },
         kDecl + "\n<a:sample" + kA + " count=\"1\"></a:sample>", "+1+2-2-1"},
        {"an enumeration value without text throws; every generator is deleted",
         [](Life& l) {
             Sample* s = new Sample(l);
             s->blipFill = [&l]() {
                 BlipFill* f = new BlipFill(l);
                 f->blip = [&l]() {
                     Blip* b = new Blip(l);
                     // The throw comes while sample, blipFill and blip are all open. The log still
                     // ends in "-3-2-1", innermost first.
                     b->cstate = 5;
                     return b;
                 };
                 return f;
             };
             CT_Sample_Writer w(s);
             return Write(w, "sample");
         },
         "throws 1", "+1+2+3-3-2-1"},
        {"an exception from a generator: every generator and item is deleted",
         [](Life& l) {
             Sample* s = new Sample(l);
             s->colour = [&l]() { return new EG_ColorChoice_Choice_hslClr(new Hsl(l)); };
             // Extensions are asked for after the colour, whose generator is already made and must
             // not leak. The return type is spelled out because a body that only throws would be
             // deduced as void.
             s->extLst = []() -> iCT_OfficeArtExtensionList_Generator* { throw CsException(9); };
             CT_Sample_Writer w(s);
             return Write(w, "sample");
         },
         "throws 9", "+1+2-2-1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Life life;
        // Runs the case once; the log and the live count below describe that run.
        EXPECT_EQ(c.expected, c.run(life));
        if (c.log)
        {
            EXPECT_EQ(c.log, life.log);
        }
        EXPECT_EQ(0, life.live);
    }
}

// The wrapped element's name takes the wrapper's namespace, its children stay
// in the wrapped binding's namespace: checked by a namespace-aware parser,
// with the prefix a unknown to the output and declared above.
TEST(BindingTableWriter, ReplacedNamespaceResolvesInElementTree)
{
    Life life;
    auto blipFill = [&life]() {
        BlipFill* f = new BlipFill(life);
        f->blip = [&life]() { return new Blip(life); };
        return f;
    };
    std::string written[2];
    {
        PicBlipFill alone(blipFill());
        PicBlipFill inner(blipFill());
        PicDocument document(inner);
        written[0] = Write(alone, "blipFill");
        written[1] = Write(document, "doc");
    }
    EXPECT_EQ(0, life.live);

    const std::string dir = zvtest::makeTempDir("replacens");
    // The temporary stream is closed at the end of the statement, so the script is on disk before
    // the command runs; the outputs below are written the same way. The script prints each tag as
    // {namespace}name, which makes the result independent of prefixes.
    std::ofstream(dir + "/check.py") << "import sys, xml.etree.ElementTree as E\n"
                                        "for f in sys.argv[1:]:\n"
                                        "    for e in E.parse(f).iter():\n"
                                        "        print(e.tag, *sorted(e.attrib))\n";
    std::vector<std::string> argv = {ZV_PYTHON, dir + "/check.py"};
    for (int i = 0; i < 2; ++i)
    {
        argv.push_back(dir + "/out" + std::to_string(i) + ".xml");
        std::ofstream(argv.back()) << written[i];
    }
    // Fatal, since without a successful parse there are no names to compare. Both texts are
    // printed to show which one was not well formed.
    ASSERT_EQ(0, zvtest::runCommand(argv, dir + "/names.txt")) << written[0] << "\n" << written[1];
    // The first two lines are the wrapper alone, where blip is in the DrawingML namespace; in the
    // last three the document has bound a to urn:a, and blip follows it. The embed attribute is in
    // the relationships namespace in both.
    EXPECT_EQ("{urn:pic}blipFill\n"
              "{http://schemas.openxmlformats.org/drawingml/2006/main}blip "
              "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}embed\n"
              "{urn:pic}doc\n"
              "{urn:pic}blipFill\n"
              "{urn:a}blip {http://schemas.openxmlformats.org/officeDocument/2006/relationships}embed\n",
              zvtest::readFile(dir + "/names.txt"));
}

TEST(BindingTableWriter, TreeGeneratorsWriteBackWhatWasRead)
{
    // Here a and r are bound to urn:a and urn:r, but the output has the namespaces of the writer's
    // own tables: what is read back is the content, not the declarations.
    const std::string xml =
        "<a:sample xmlns:a='urn:a' xmlns:r='urn:r' count='2' flag='1'>"
        "<a:blipFill rotWithShape='0'><a:blip r:embed='rId1' cstate='print'><a:lum bright='3'/></a:blip></a:blipFill>"
        "<a:srgbClr val='FF0000'/><a:hslClr hue='5'><a:tint val='1'/></a:hslClr>"
        "<a:extLst><a:ext uri='u1'><x:y xmlns:x='urn:x' x:k='v'>t</x:y></a:ext><a:ext uri='u2'/></a:extLst>"
        "<a:hlinkClick r:id='rId9'/><a:hlinkClick tooltip='&lt;t&gt;'/><a:sample count='7'/></a:sample>";
    EchoContext context;
    // Without capture the x:y element would be skipped as unknown, and nothing of it could be
    // written again.
    context.captureTypes.insert("CT_OfficeArtExtension");
    EchoTree tree;
    ReadXmlPart(new XmlMemorySource(xml.data(), xml.size()),
                new EchoRootState(context, tree, CT_Sample_State::Type, NewEchoBuilder));
    CT_Sample_Writer writer(EchoGeneratorCT_Sample(tree.Children().at(0).Node()));
    // The colour choice is asked once and has an item for hslClr only, which
    // is found past srgbClr; the blip's effects and the colour's transforms
    // have no item; a captured ext comes back whole.
    EXPECT_EQ(kDecl + "\n<a:sample" + kA + " count=\"2\" flag=\"1\">\n<a:blipFill rotWithShape=\"0\">\n<a:blip" + kR +
                  " r:embed=\"rId1\" cstate=\"print\"></a:blip></a:blipFill>\n<a:hslClr hue=\"5\"></a:hslClr>\n"
                  "<a:extLst>\n<a:ext uri=\"u1\">\n"
                  "<x:y xmlns:x=\"urn:x\" x:k=\"v\">t</x:y></a:ext>\n<a:ext uri=\"u2\"></a:ext></a:extLst>\n"
                  "<a:hlinkClick" + kR + " r:id=\"rId9\"></a:hlinkClick>\n<a:hlinkClick tooltip=\"&lt;t&gt;\"></a:hlinkClick>\n"
                  "<a:sample count=\"7\"></a:sample></a:sample>",
              Write(writer, "sample"));
}

// Links of a long run, made and deleted on any thread: every fifth writes
// nothing (its element is left out), every seventh is forced, one may fail.
struct RunLink : iCT_Hyperlink_Generator
{
    // Atomic because links may be made and deleted on different threads; the plain counters of
    // Counted would not do.
    std::atomic<int>& live;
    int n;
    int failAt;
    RunLink(std::atomic<int>& l, int i, int f) : live(l), n(i), failAt(f) { ++live; }
    ~RunLink() override { --live; }
    ORX::ObjectOrNothing<ORX::zvstring> Get_r_id_Attribute() override
    {
        // Numbers start at 1, so a failAt of 0 fails no link. The exception comes from a getter,
        // in the middle of writing the element.
        if (n == failAt)
            throw CsException(78);
        // For n = 11 there is no id here, no tooltip as 11 % 3 is 2, and no force as 11 % 7 is 4,
        // so its element is left out.
        if (n % 5 == 1)
            return ORX::ObjectOrNothing<ORX::zvstring>();
        return Z(("rId" + std::to_string(n)).c_str());
    }
    ORX::ObjectOrNothing<ORX::zvstring> Get_tooltip_Attribute() override
    {
        // Given when n is divisible by 3. The text holds characters that need escaping, so batches
        // must escape as the serial writing does.
        return n % 3 ? ORX::ObjectOrNothing<ORX::zvstring>() : Z("a<b & \"c\"");
    }
    bool ForceStart() override { return n % 7 == 3; }
};

// A long run of children cut into batches written on other threads comes out
// as the same text as written one by one: prefixes declared above the run or
// on each child, a parent that only a later child starts, children that write
// nothing, the row after the run, no worker at all; a child that fails while
// written and a generator that fails when asked for the next child fail as
// the serial writing does, the first in child order winning. Every generator
// is deleted either way.
TEST(BindingTableWriter, LongRunsWrittenOnThreadsAreTheSameText)
{
    struct Case
    {
        const char* what;
        int links;
        bool count;      // the parent has an attribute: started before the run
        bool declareR;   // the parent declares the links' prefix
        int emptyFirst;  // the first links write nothing
        int failWriting; // the link that fails while written, or 0
        int failAsking;  // asking for this link fails, or 0
        unsigned threads;
        // Children written one by one before the run is cut: 50 for a run of 20 means that it is
        // not cut at all.
        std::size_t serialChildren;
        bool extLst;     // the row after the run
    } cases[] = {
        {"prefix declared on each child", 500, true, false, 0, 0, 0, 3, 4, true},
        {"prefix declared above", 500, true, true, 0, 0, 0, 3, 0, false},
        {"parent started by a later child", 300, false, false, 40, 0, 0, 4, 2, true},
        {"every child writes nothing", 60, false, false, 60, 0, 0, 2, 1, false},
        {"no worker", 200, true, false, 0, 0, 0, 0, 3, true},
        {"a run too short to cut", 20, true, false, 0, 0, 0, 3, 50, true},
        {"a child fails while written", 400, true, false, 0, 250, 0, 3, 5, true},
        {"asking for a child fails", 400, true, false, 0, 0, 333, 3, 5, true},
        {"the earlier failure wins", 400, true, false, 0, 120, 300, 3, 5, true},
        {"asking fails before a later failing child", 400, true, false, 0, 310, 180, 3, 5, true},
        {"the first child fails", 100, true, false, 0, 1, 0, 2, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::atomic<int> live{0};
        std::string text[2];
        // The first pass is the serial one and gives the text that the second, with settings, has
        // to match. Everything the passes change, apart from live, is made anew.
        for (int parallel = 0; parallel < 2; ++parallel)
        {
            Life life;
            Sample* sample = new Sample(life);
            if (c.count)
                sample->count = 7u;
            sample->declareR = c.declareR;
            int next = 0;
            // next is a plain int, so this relies on links being asked for one after another, even
            // when they are written on other threads.
            sample->link = [&live, &next, c]() -> iCT_Hyperlink_Generator* {
                ++next;
                if (next == c.failAsking)
                    throw CsException(79);
                if (next > c.links)
                    return nullptr;
                RunLink* link = new RunLink(live, next, c.failWriting);
                if (next <= c.emptyFirst)
                    link->n = 5 * next + 1;  // writes nothing
                return link;
            };
            if (c.extLst)
                sample->extLst = [&life]() {
                    // Links are not counted in life, so the extensions are generators 3 and 4 in
                    // both passes and their uris agree.
                    Extensions* e = new Extensions(life);
                    e->left = 2;
                    return e;
                };
            ParallelRunSettings settings;
            settings.threads = c.threads;
            settings.serialChildren = c.serialChildren;
            settings.batchBytes = 200;  // a few children a batch
            {
                // The block deletes the writer, and with it the sample, before the live count is
                // read.
                CT_Sample_Writer writer(sample);
                text[parallel] = Write(writer, "sample", parallel ? &settings : nullptr);
            }
            EXPECT_EQ(0, life.live);
        }
        // Covers both passes, including links that were made ahead on a batch and not written
        // because an earlier one failed.
        EXPECT_EQ(0, live.load());
        EXPECT_EQ(text[0], text[1]);
        EXPECT_GT(text[0].size(), 0u);
    }
}

// Tree generators of what was read (the writing that turns long runs on):
// nested samples, each a run of links and a captured extension declaring
// its own prefix, written on threads are the same text.
TEST(BindingTableWriter, TreeGeneratorsWriteLongRunsOnThreadsAsOneByOne)
{
    std::string xml = "<a:sample xmlns:a='urn:a' xmlns:r='urn:r'>";
    for (int i = 0; i < 60; ++i)
    {
        xml += "<a:sample count='" + std::to_string(i) + "'>";
        if (i % 4 == 0)
            xml += "<a:extLst><a:ext uri='u'><x:y xmlns:x='urn:x' x:k='v'>t" + std::to_string(i) +
                   "</x:y></a:ext></a:extLst>";
        // Runs are from 0 to 8 links long, on both sides of the two children written serially
        // below. Links with an r:id need a prefix declared and alternate with tooltips, which do
        // not.
        for (int j = 0; j < i % 9; ++j)
            xml += j % 2 ? "<a:hlinkClick tooltip='&lt;" + std::to_string(j) + "&gt;'/>"
                         : "<a:hlinkClick r:id='rId" + std::to_string(j) + "'/>";
        xml += i % 5 ? "</a:sample>" : "<a:sample/></a:sample>";
    }
    xml += "</a:sample>";
    EchoContext context;
    context.captureTypes.insert("CT_OfficeArtExtension");
    EchoTree tree;
    ReadXmlPart(new XmlMemorySource(xml.data(), xml.size()),
                new EchoRootState(context, tree, CT_Sample_State::Type, NewEchoBuilder));
    ParallelRunSettings settings;
    settings.threads = 3;
    settings.serialChildren = 2;
    settings.batchBytes = 300;
    // Two generators over one tree, as each writer uses up its own. The tree is only read by them
    // and has to outlive both.
    CT_Sample_Writer serial(EchoGeneratorCT_Sample(tree.Children().at(0).Node()));
    CT_Sample_Writer parallel(EchoGeneratorCT_Sample(tree.Children().at(0).Node()));
    const std::string text = Write(serial, "sample");
    // Makes sure that the captured extensions are in the text; otherwise the comparison below
    // could pass without testing their declarations.
    EXPECT_NE(text.find("xmlns:x=\"urn:x\""), std::string::npos);
    EXPECT_EQ(text, Write(parallel, "sample", &settings));
}

}  // namespace binding_writer_test
