// Leaves over the SpreadsheetML writing state: value leaves always carry
// "val", text elements keep their edge white space with xml:space, and a
// value leaf without "val" delivers its instance's default at the end tag.
#include "openxml/spreadsheetml/SML_WritingState.h"
#include "openxml/spreadsheetml/SmlTypes.h"
#include "openxml/spreadsheetml/tests/SmlTestSupport.h"

#include "foundation/xml/ExtendedSyOutputHandler.h"
#include "foundation/xml/LeafWriter.h"
#include "foundation/xml/ValueLeaf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sml_leaf_test {

using namespace ORX::OfficeOpenXML;
using namespace XlsX::SML;

namespace {

const std::string kDeclaration = "<?xml version=\"1.0\" standalone=\"yes\" ?>";

// Uses double quotes, as the writers do, and so fits the expected texts.
std::string Ns()
{
    return std::string(" xmlns=\"") + smltest::kMain + "\"";
}

typedef SimpleLeaf_Writer<bool, DescriptorConverter<bool>, SML_WritingState> BoolLeafWriter;
typedef SimpleLeaf_Writer<ST_UnderlineValues::Values, DescriptorConverter<ST_UnderlineValues::Values>,
                          SML_WritingState>
    UnderlineLeafWriter;
typedef SpacePreservingString_Writer<SML_WritingState> TextWriter;

// Collects what leaves deliver.
template <class T>
class Collect : public ST_FunctorBase<T>
{
public:
    // Keeps a reference to the vector, which must therefore outlive the parse.
    explicit Collect(std::vector<T>& out) : m_out(out) {}
    void operator()(T value) override { m_out.push_back(value); }

private:
    std::vector<T>& m_out;
};

// Reads every child of the document element as a leaf of type Leaf.
template <class Leaf, class T>
class LeafRoot : public ParsingState
{
public:
    // Passes no parent, since this is the outermost state. A depth of zero means that the document
    // element has not started yet.
    explicit LeafRoot(std::vector<T>& out) : ParsingState(nullptr, nullptr), m_out(out), m_depth(0) {}
    void Initialize(const XmlName&, const AttributeList&) override {}
    void StartElement(const XmlName& name, const AttributeList& attributes) override
    {
        // The document element raises the depth from 0 to 1 and is otherwise ignored. A child
        // finds 1, raises it to 2, gets its leaf, and the depth returns to 1.
        if (m_depth++ == 0)
            return;
        ParsingState* leaf = new Leaf(m_handler, this, new Collect<T>(m_out));
        // The child's start tag has already been taken by this state, so its name and attributes
        // must be passed to the leaf by hand.
        leaf->Initialize(name, attributes);
        // The leaf takes its own end tag, so that tag is not counted in EndElement here and the
        // step is undone at once.
        --m_depth;
    }
    void EndElement(const XmlName&) override { --m_depth; }
    void CharacterData(const ORX::zvstring&) override {}

private:
    std::vector<T>& m_out;
    int m_depth;
};

// T appears in no parameter, so callers name both the leaf and the value type. The source gets a
// pointer into xml, which stays valid for the whole call.
template <class Leaf, class T>
std::vector<T> ReadLeaves(const std::string& xml)
{
    std::vector<T> out;
    ReadXmlPart(new XmlMemorySource(xml.data(), xml.size()), new LeafRoot<Leaf, T>(out));
    return out;
}

} // namespace

TEST(SmlLeaves, ValueLeavesAlwaysCarryVal)
{
    {
        BoolLeafWriter w(true);
        EXPECT_EQ(kDeclaration + "\n<b" + Ns() + " val=\"1\"></b>", smltest::Write(w, "b"));
    }
    {
        UnderlineLeafWriter w(ST_UnderlineValues::doubleAccounting);
        EXPECT_EQ(kDeclaration + "\n<u" + Ns() + " val=\"doubleAccounting\"></u>", smltest::Write(w, "u"));
    }
    {
        char* data = nullptr;
        std::size_t size = 0;
        // The buffer and its size can be relied on only after a flush or close, so the text is
        // compared after fclose and the memory is freed last.
        FILE* f = open_memstream(&data, &size);
        {
            // The inner block ends the handler's life before the stream it writes to is closed.
            ExtendedSyOutputHandler handler(*f);
            BoolLeafWriter w(false);
            // Writes the bare name, with neither val nor a namespace, so the leaf's false does not
            // appear in the output.
            w.WriteEmpty(handler, ORX::zvstring(L"i"));
            handler.Generator().EndDocumentL();
        }
        std::fclose(f);
        EXPECT_EQ("\n<i/>", std::string(data, size));
        std::free(data);
    }
}

TEST(SmlLeaves, TextKeepsItsEdgeWhiteSpace)
{
    // Blank, tab, line feed and carriage return at an edge call for xml:space; inner blanks, a
    // no-break space and an empty text do not. The carriage return is written as a character
    // reference because an XML parser turns a literal one into a line feed.
    struct Case { const wchar_t* text; const char* written; } cases[] = {
        {L"plain", "<t>plain</t>"},
        {L"", "<t></t>"},
        {L" leading", "<t xml:space=\"preserve\"> leading</t>"},
        {L"trailing\t", "<t xml:space=\"preserve\">trailing\t</t>"},
        {L"line\n", "<t xml:space=\"preserve\">line\n</t>"},
        {L"\r", "<t xml:space=\"preserve\">&#13;</t>"},
        {L"inner  blank", "<t>inner  blank</t>"},
        {L"\x00a0nbsp", "<t>\xc2\xa0nbsp</t>"},
    };
    for (const Case& c : cases)
    {
        TextWriter w{ORX::zvstring(c.text)};
        std::string written = smltest::Write(w, "t");
        const std::string ns = Ns();
        // Removes the root's namespace to keep the expected texts short. Were it missing, find
        // would give npos and erase would throw, so its presence is checked as well.
        written.erase(written.find(ns), ns.size());
        EXPECT_EQ(kDeclaration + "\n" + c.written, written);
    }
}

TEST(SmlLeaves, DefaultsAreDeliveredAtTheEndTagByTheirInstanceOnly)
{
    // The default is part of the leaf's type. IntLeaf names none and so has nothing to deliver
    // when val is missing.
    typedef SimpleLeaf<DescriptorConverter<bool>, ST_FunctorBase<bool>, LeafDefault<bool, true>> BoolLeaf;
    typedef SimpleLeaf<DescriptorConverter<int>, ST_FunctorBase<int>> IntLeaf;
    // The first b has no val and gives the default true, the second gives false, and the third
    // gives true again: neither its text nor the val of its child counts as its own.
    EXPECT_EQ((std::vector<bool>{true, false, true}),
              (ReadLeaves<BoolLeaf, bool>("<r><b/><b val='0'/><b>text<x val='0'/></b></r>")));
    // The first sz delivers nothing at all, not a zero, so 7 is the sole entry.
    EXPECT_EQ((std::vector<int>{7}), (ReadLeaves<IntLeaf, int>("<r><sz/><sz val='7'/></r>")));
}

}  // namespace sml_leaf_test
