// The run-, paragraph-, border- and shading-property writers: every child
// and attribute read in reverse order and written in the schema's (through
// the tree generators), forced and empty property sets, on/off values,
// signed and unsigned numbers, texts written as supplied, the enumeration
// lists, an out-of-range value, and the repeated tab stops (hand-written
// generators).
#include "openxml/wordprocessingml/WmlChoice.h"
#include "openxml/wordprocessingml/WmlGenerators.h"
#include "openxml/wordprocessingml/WmlTypes.h"
#include "openxml/wordprocessingml/WmlWriters.h"
#include "openxml/wordprocessingml/echo/WmlParts.h"
#include "openxml/wordprocessingml/tests/WmlWriting.h"

#include "foundation/base/CsException.h"
#include "foundation/xml/EchoSource.h"
#include "foundation/xml/XmlBaseParser.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace wml_property_writers_test {

using namespace ORX::OfficeOpenXML;
using namespace ZavO::WML;
using wml_test::Counted;
using wml_test::Life;
using wml_test::Maybe;
using wml_test::Z;

namespace {

// Ends in the line feed that goes before the document element's start tag. Expected texts
// therefore continue with a plain start tag and not with E, which brings a line feed of its own.
// When no element is written that line feed is missing as well, which is the one difference from
// kNothing.
const std::string kDecl = "<?xml version=\"1.0\" standalone=\"yes\" ?>\n";
// What a writer that writes nothing leaves.
const std::string kNothing = "<?xml version=\"1.0\" standalone=\"yes\" ?>";
// Starts with a space so that it can be joined straight to an element name or to another
// declaration. The same text serves the input and the expected output.
const std::string kW = " xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";
// The main document's writer declares r on the root even where the input has no such declaration:
// Echo's input lacks it and Document still expects it.
const std::string kR = " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";

// An element as the writers write it: a line feed, the start tag, the
// content, the end tag.
std::string E(const std::string& name, const std::string& attributes = "", const std::string& content = "")
{
    // The attributes need their own leading space and are taken as they are, with no escaping. An
    // empty element gets a start and an end tag, not the short form: the name b with w:val 1 gives
    // a line feed, the start tag with its attribute, and w:b's end tag. Nested calls give nested
    // elements, each on a new line.
    return "\n<w:" + name + attributes + ">" + content + "</w:" + name + ">";
}

// The main document of one paragraph with the properties and one run with
// its properties, read and written back; or the error.
std::string Echo(const std::string& pPr, const std::string& rPr, const std::string& extra = "")
{
    // The run carries the text x, so paragraph and run are written even when both property sets
    // come out empty. The extra text lands inside the root's start tag and so has to begin with a
    // space, as the w14 and mc declarations do.
    const std::string xml = "<w:document" + kW + extra + "><w:body><w:p>" + pPr + "<w:r>" + rPr +
                            "<w:t>x</w:t></w:r></w:p></w:body></w:document>";
    std::string written;
    try
    {
        // A refused part and an exception both become ordinary text, so a caller's single
        // comparison with the expected document also reports these two outcomes.
        if (!EchoWordprocessingMLDocument(new XmlMemorySource(xml.data(), xml.size()), written))
            return "not a document";
    }
    catch (const CsException& e)
    {
        return "throws " + std::to_string(e.m_code);
    }
    return written;
}

// The main document of one empty paragraph and the section properties,
// read and written back; or the error.
std::string EchoSection(const std::string& sectPr)
{
    // The root declares r because section properties use it for header and footer references and
    // for the printer settings. The empty paragraph comes back as a start and an end tag in front
    // of the section.
    const std::string xml = "<w:document" + kW + kR + "><w:body><w:p/>" + sectPr + "</w:body></w:document>";
    std::string written;
    try
    {
        if (!EchoWordprocessingMLDocument(new XmlMemorySource(xml.data(), xml.size()), written))
            return "not a document";
    }
    catch (const CsException& e)
    {
        // The code becomes part of the text, so a failure with code 1 reads as throws 1 in the
        // comparison.
        return "throws " + std::to_string(e.m_code);
    }
    return written;
}

// The counterpart of Echo: the same body with the line feeds that the writers add. Either property
// text may be empty, which says that the whole w:pPr or w:rPr element is expected to be absent. A
// caller that passes its own declarations has to include kR itself, as the w14 case does.
std::string Document(const std::string& pPr, const std::string& rPr, const std::string& declarations = kR)
{
    return kDecl + "<w:document" + kW + declarations + ">\n<w:body>\n<w:p>" + pPr + "\n<w:r>" + rPr +
           "\n<w:t>x</w:t></w:r></w:p></w:body></w:document>";
}

// One property as a pair, so that the text read and the text expected for it stay together. Inside
// an entry with several attributes the input generally lists them in another order than the
// output, which tests attribute order along with element order.
struct Leaf
{
    std::string in, out;  // the element read; the element written
};

// The base run properties, each read and written: on/off leaves in every
// spelling, signed and unsigned numbers, enumerations, compound properties.
std::vector<Leaf> BaseRunProperties(const std::string& marks)
{
    // The entries have to stay in the schema's order, because Reverse takes the expected output
    // straight from the list. A new property belongs at its schema position and not at the end.
    std::vector<Leaf> v;
    // Only whether the text is empty matters. The four revision marks belong to a paragraph mark's
    // run properties, where they come before everything else; a run's own w:rPr offers w:ins as an
    // unknown child instead of reading it.
    if (!marks.empty())
    {
        v.push_back({"<w:ins w:id='1' w:author='Ann' w:date='2024-05-01T10:00:00Z'/>",
                     E("ins", " w:id=\"1\" w:author=\"Ann\" w:date=\"2024-05-01T10:00:00Z\"")});
        v.push_back({"<w:del w:id='2' w:author='Ann'/>", E("del", " w:id=\"2\" w:author=\"Ann\"")});
        v.push_back({"<w:moveFrom w:id='3' w:author='Bo'/>", E("moveFrom", " w:id=\"3\" w:author=\"Bo\"")});
        v.push_back({"<w:moveTo w:id='4' w:author='Bo'/>", E("moveTo", " w:id=\"4\" w:author=\"Bo\"")});
    }
    // The writers know two spellings for on/off values. A missing w:val, on and true all come back
    // as 1; false, off and 0 come back as 0.
    const std::string on = " w:val=\"1\"", off = " w:val=\"0\"";
    v.push_back({"<w:rStyle w:val='Strong'/>", E("rStyle", " w:val=\"Strong\"")});
    // The input order is cstheme, hAnsi, ascii, hint, and the output order hint, ascii, hAnsi,
    // cstheme: attributes are written in a fixed order that does not depend on the document.
    v.push_back({"<w:rFonts w:cstheme='minorBidi' w:hAnsi='Arial' w:ascii='Arial' w:hint='eastAsia'/>",
                 E("rFonts", " w:hint=\"eastAsia\" w:ascii=\"Arial\" w:hAnsi=\"Arial\" w:cstheme=\"minorBidi\"")});
    v.push_back({"<w:b/>", E("b", on)});
    v.push_back({"<w:bCs w:val='false'/>", E("bCs", off)});
    v.push_back({"<w:i w:val='on'/>", E("i", on)});
    v.push_back({"<w:iCs w:val='off'/>", E("iCs", off)});
    v.push_back({"<w:caps w:val='true'/>", E("caps", on)});
    v.push_back({"<w:smallCaps w:val='0'/>", E("smallCaps", off)});
    v.push_back({"<w:strike/>", E("strike", on)});
    v.push_back({"<w:dstrike w:val='0'/>", E("dstrike", off)});
    v.push_back({"<w:outline/>", E("outline", on)});
    v.push_back({"<w:shadow/>", E("shadow", on)});
    v.push_back({"<w:emboss/>", E("emboss", on)});
    v.push_back({"<w:imprint w:val='0'/>", E("imprint", off)});
    v.push_back({"<w:noProof/>", E("noProof", on)});
    v.push_back({"<w:snapToGrid w:val='0'/>", E("snapToGrid", off)});
    v.push_back({"<w:vanish/>", E("vanish", on)});
    v.push_back({"<w:webHidden/>", E("webHidden", on)});
    // The shade is read as a number and written as two capital hexadecimal digits, so bf comes
    // back as BF. The colour itself is a text and keeps its spelling.
    v.push_back({"<w:color w:themeShade='bf' w:themeColor='accent1' w:val='FF0000'/>",
                 E("color", " w:val=\"FF0000\" w:themeColor=\"accent1\" w:themeShade=\"BF\"")});
    // Spacing and position are signed and keep their minus sign through the round trip.
    v.push_back({"<w:spacing w:val='-20'/>", E("spacing", " w:val=\"-20\"")});
    v.push_back({"<w:w w:val='150'/>", E("w", " w:val=\"150\"")});
    v.push_back({"<w:kern w:val='28'/>", E("kern", " w:val=\"28\"")});
    v.push_back({"<w:position w:val='-6'/>", E("position", " w:val=\"-6\"")});
    v.push_back({"<w:sz w:val='24'/>", E("sz", " w:val=\"24\"")});
    v.push_back({"<w:szCs w:val='22'/>", E("szCs", " w:val=\"22\"")});
    v.push_back({"<w:highlight w:val='yellow'/>", E("highlight", " w:val=\"yellow\"")});
    v.push_back({"<w:u w:val='double'/>", E("u", " w:val=\"double\"")});
    v.push_back({"<w:effect w:val='shimmer'/>", E("effect", " w:val=\"shimmer\"")});
    // On/off attributes are normalised as the leaves are: frame on becomes 1 and shadow false
    // becomes 0. A space of 0 is a value and is written, not dropped as if it were missing.
    v.push_back({"<w:bdr w:frame='on' w:shadow='false' w:space='0' w:sz='4' w:color='auto' w:val='single'/>",
                 E("bdr", " w:val=\"single\" w:color=\"auto\" w:sz=\"4\" w:space=\"0\" w:shadow=\"0\" w:frame=\"1\"")});
    v.push_back({"<w:shd w:fill='FFFF00' w:color='auto' w:val='clear'/>",
                 E("shd", " w:val=\"clear\" w:color=\"auto\" w:fill=\"FFFF00\"")});
    v.push_back({"<w:fitText w:id='5' w:val='720'/>", E("fitText", " w:val=\"720\" w:id=\"5\"")});
    v.push_back({"<w:vertAlign w:val='superscript'/>", E("vertAlign", " w:val=\"superscript\"")});
    v.push_back({"<w:rtl w:val='0'/>", E("rtl", off)});
    v.push_back({"<w:cs/>", E("cs", on)});
    v.push_back({"<w:em w:val='dot'/>", E("em", " w:val=\"dot\"")});
    v.push_back({"<w:lang w:bidi='ar-SA' w:eastAsia='zh-CN' w:val='en-US'/>",
                 E("lang", " w:val=\"en-US\" w:eastAsia=\"zh-CN\" w:bidi=\"ar-SA\"")});
    // Two on/off attributes in one element: combine true is written as 1 and vert off as 0, on
    // either side of the bracket style.
    v.push_back({"<w:eastAsianLayout w:vert='off' w:combineBrackets='curly' w:combine='true' w:id='1'/>",
                 E("eastAsianLayout", " w:id=\"1\" w:combine=\"1\" w:combineBrackets=\"curly\" w:vert=\"0\"")});
    v.push_back({"<w:specVanish/>", E("specVanish", on)});
    v.push_back({"<w:oMath w:val='0'/>", E("oMath", off)});
    return v;
}

// The elements read in reverse order and as written, in the schema's.
void Reverse(const std::vector<Leaf>& leaves, std::string& in, std::string& out)
{
    // Appends to both texts, so callers hand in empty strings. For a list of b and i the input
    // becomes i, b and the output b, i; a writer that merely repeated the document's order would
    // fail on any list of two or more.
    for (auto it = leaves.rbegin(); it != leaves.rend(); ++it)
        in += it->in;
    for (const Leaf& l : leaves)
        out += l.out;
}

// One element written as a document element, or "throws N".
template <class W, class G>
std::string Element(G* generator, const char* name)
{
    // The writer is a local inside the try block, so it is gone before the function returns and
    // before the handler's text is built. GeneratorCases relies on this when it expects no
    // generator to be alive afterwards, on success and after an exception alike.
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

// Each attribute can be left out, which is how the cases tell a missing value from a zero or empty
// one. Getters that are not overridden keep the base generator's answer.
struct Border : Counted<iCT_Border_Generator>
{
    using Counted::Counted;
    // -1 means no attribute. Other numbers are cast to the enumeration unchecked, so a case can
    // hand the writer an index outside the list: 0 is nil, 2 is single, and 199 is one past the
    // last name.
    int val = -1;
    // Null leaves the attribute out, while an empty text is written as an empty attribute.
    const char* color = nullptr;
    // Empty until a case assigns them. A held 0 is written as 0, unlike an empty one, which gives
    // no attribute.
    ORX::ObjectOrNothing<unsigned int> sz, tint;
    ORX::ObjectOrNothing<bool> shadow;
    // When true the writer puts out the start and end tags even if no attribute has a value; when
    // false a border of nothing disappears altogether.
    bool force = false;
    ORX::ObjectOrNothing<ST_Border::Values> Get_val_Attribute() override
    {
        return val < 0 ? ORX::ObjectOrNothing<ST_Border::Values>() : static_cast<ST_Border::Values>(val);
    }
    ORX::ObjectOrNothing<ORX::zvstring> Get_color_Attribute() override { return Maybe(color); }
    ORX::ObjectOrNothing<unsigned int> Get_themeTint_Attribute() override { return tint; }
    ORX::ObjectOrNothing<unsigned int> Get_sz_Attribute() override { return sz; }
    ORX::ObjectOrNothing<bool> Get_shadow_Attribute() override { return shadow; }
    bool ForceStart() override { return force; }
};

struct Shading : Counted<iCT_Shd_Generator>
{
    using Counted::Counted;
    // The same convention as in Border: -1 is no attribute, and 37 is the last of the 38 shading
    // names.
    int val = -1;
    const char* fill = nullptr;
    ORX::ObjectOrNothing<ST_Shd::Values> Get_val_Attribute() override
    {
        return val < 0 ? ORX::ObjectOrNothing<ST_Shd::Values>() : static_cast<ST_Shd::Values>(val);
    }
    ORX::ObjectOrNothing<ORX::zvstring> Get_fill_Attribute() override { return Maybe(fill); }
};

// The paragraph borders a generator computes bar first: written top first.
struct Borders : Counted<iCT_PBdr_Generator>
{
    using Counted::Counted;
    std::string asked;
    // Makes a new border on every request and counts it in the same Life as its parent. The writer
    // frees each one before it asks for the next edge, hence the log +1+2-2+3-3-1: the set itself
    // is 1, top is 2 and bar is 3.
    iCT_Border_Generator* Make(const char* edge)
    {
        asked += edge;
        Border* b = new Border(life);
        // Index 2 is written as single.
        b->val = 2;
        return b;
    }
    iCT_Border_Generator* Get_bar_Generator() override { return Make("bar "); }
    iCT_Border_Generator* Get_top_Generator() override { return Make("top "); }
};

struct TabStop : Counted<iCT_TabStop_Generator>
{
    using Counted::Counted;
    // The position comes from the order of birth. The Tabs generator is number 1, so its stops are
    // 2, 3 and 4 and stand at 720, 1440 and 2160. This holds only while Tabs is the first
    // generator made in its Life.
    ORX::ObjectOrNothing<int> Get_pos_Attribute() override { return 720 * (id - 1); }
};

struct Tabs : Counted<iCT_Tabs_Generator>
{
    using Counted::Counted;
    int left = 3;
    // The null pointer ends the list. With left at 3 the writer gets three stops, and its fourth
    // request returns nothing, so no fifth birth appears in the log.
    iCT_TabStop_Generator* Get_tab_Generator() override { return left-- > 0 ? new TabStop(life) : nullptr; }
};

// The numbers lie at the edges of their types: a right indent of -1 has to be written with its
// sign, while the largest unsigned hanging value has to appear as 4294967295 and not as -1.
// Hanging and first line are both supplied, and the writer keeps both.
struct Indent : Counted<iCT_Ind_Generator>
{
    using Counted::Counted;
    ORX::ObjectOrNothing<int> Get_left_Attribute() override { return -360; }
    ORX::ObjectOrNothing<int> Get_right_Attribute() override { return -1; }
    ORX::ObjectOrNothing<unsigned int> Get_hanging_Attribute() override { return 4294967295u; }
    ORX::ObjectOrNothing<unsigned int> Get_firstLine_Attribute() override { return 240u; }
};

// The values a case does not set stay empty and give no element, so a case with no assignments
// describes run properties of nothing.
struct RunProperties : Counted<iCT_RPr_Generator>
{
    using Counted::Counted;
    bool force = false;
    ORX::ObjectOrNothing<bool> b, i;
    ORX::ObjectOrNothing<unsigned int> sz;
    const char* color = nullptr;
    // The change is built when the writer asks for it and not when the case is set up. The births
    // in the log thus follow the writer's requests, which is what makes +1+2+3-3-2-1 a statement
    // about the writer.
    std::function<iCT_RPrChange_Generator*()> change;
    ORX::ObjectOrNothing<bool> Get_b_Leaf() override { return b; }
    ORX::ObjectOrNothing<bool> Get_i_Leaf() override { return i; }
    ORX::ObjectOrNothing<unsigned int> Get_sz_Leaf() override { return sz; }
    iCT_Color_Generator* Get_color_Generator() override
    {
        struct Colour : Counted<iCT_Color_Generator>
        {
            using Counted::Counted;
            const char* val = nullptr;
            ORX::ObjectOrNothing<ORX::zvstring> Get_val_Attribute() override { return Maybe(val); }
        };
        // Null means no w:color element at all. A text, even an empty one, gives an element with
        // that value.
        if (!color)
            return nullptr;
        Colour* c = new Colour(life);
        c->val = color;
        return c;
    }
    // An unset function object must not be called, since that throws std::bad_function_call; it
    // stands for no change record.
    iCT_RPrChange_Generator* Get_rPrChange_Generator() override { return change ? change() : nullptr; }
    bool ForceStart() override { return force; }
};

// Supplies no property, so without the forced start its w:rPr would be left out. Forcing it shows
// that a change can state that the earlier run had no properties.
struct Original : Counted<iCT_RPrOriginal_Generator>
{
    using Counted::Counted;
    bool ForceStart() override { return true; }
};

struct Change : Counted<iCT_RPrChange_Generator>
{
    using Counted::Counted;
    // Chooses between a change with an empty original inside it and one that consists of its
    // attributes alone.
    bool original = false;
    // A negative id, written as -1, so the attribute is handled as a signed number.
    ORX::ObjectOrNothing<int> Get_id_Attribute() override { return -1; }
    iCT_RPrOriginal_Generator* Get_rPr_Generator() override { return original ? new Original(life) : nullptr; }
};

// The height is not supplied, so w:orient has to follow w:w directly in the output, with no empty
// attribute between them.
struct PageSize : Counted<iCT_PageSz_Generator>
{
    using Counted::Counted;
    ORX::ObjectOrNothing<unsigned int> Get_w_Attribute() override { return 11906u; }
    ORX::ObjectOrNothing<ST_PageOrientation::Values> Get_orient_Attribute() override { return ST_PageOrientation::landscape; }
};

// Top and bottom are signed and may be negative; left is unsigned, and its largest value comes out
// as 4294967295.
struct Margins : Counted<iCT_PageMar_Generator>
{
    using Counted::Counted;
    ORX::ObjectOrNothing<int> Get_top_Attribute() override { return -1440; }
    ORX::ObjectOrNothing<int> Get_bottom_Attribute() override { return -720; }
    ORX::ObjectOrNothing<unsigned int> Get_left_Attribute() override { return 4294967295u; }
};

// Has attributes and no w:col children; the element is still written, because an attribute alone
// is content enough.
struct Columns : Counted<iCT_Columns_Generator>
{
    using Counted::Counted;
    ORX::ObjectOrNothing<int> Get_num_Attribute() override { return 2; }
    ORX::ObjectOrNothing<bool> Get_sep_Attribute() override { return true; }
};

struct Reference : Counted<iCT_HdrFtrRef_Generator>
{
    using Counted::Counted;
    // The relationship id is built from the birth number. In the section case the section is 1 and
    // its references are the next three generators, so they become rId2, rId3 and rId4.
    ORX::ObjectOrNothing<ORX::zvstring> Get_r_id_Attribute() override { return Z(("rId" + std::to_string(id)).c_str()); }
    ORX::ObjectOrNothing<ST_HdrFtr::Values> Get_type_Attribute() override
    {
        // The parity of the birth number picks the type: 2 and 4 give index 0, written as even,
        // and 3 gives index 1, written as default.
        return static_cast<ST_HdrFtr::Values>(id % 2);
    }
};

struct SectionChange : Counted<iCT_SectPrChange_Generator>
{
    using Counted::Counted;
    // Holds the characters that attribute text has to escape; they come back as the entities lt,
    // amp and quot. The empty date beside it is still written, as an empty attribute.
    ORX::ObjectOrNothing<ORX::zvstring> Get_author_Attribute() override { return Z("A<B & \"C\""); }
    ORX::ObjectOrNothing<ORX::zvstring> Get_date_Attribute() override { return Z(""); }
};

// All parts are off by default, so a section without assignments yields no element. Each part is
// made anew when the writer asks for it and is counted in the section's Life.
struct Section : Counted<iCT_SectPr_Generator>
{
    using Counted::Counted;
    bool pageSize = false, margins = false, columns = false, change = false;
    int references = 0;
    ORX::ObjectOrNothing<bool> titlePg;
    ORX::ObjectOrNothing<unsigned int> rsidR, rsidSect;
    ORX::ObjectOrNothing<ST_EdnPos::Values> endnotes;
    EG_HdrFtrReferences_Choice* Get_EG_HdrFtrReferences_Choice_Generator() override
    {
        // The count doubles as the end mark and as the choice of kind. Starting from 3 the
        // requests see 3, 2, 1 and 0: footer, header, footer, and then null, which ends the list.
        // The parity of the remaining count decides, so an even start would begin with a header.
        if (references <= 0)
            return nullptr;
        // Headers and footers alternate, footer first.
        return references-- % 2 ? static_cast<EG_HdrFtrReferences_Choice*>(new EG_HdrFtrReferences_Choice_footerReference(new Reference(life)))
                                : new EG_HdrFtrReferences_Choice_headerReference(new Reference(life));
    }
    iCT_PageSz_Generator* Get_pgSz_Generator() override { return pageSize ? new PageSize(life) : nullptr; }
    iCT_PageMar_Generator* Get_pgMar_Generator() override { return margins ? new Margins(life) : nullptr; }
    iCT_Columns_Generator* Get_cols_Generator() override { return columns ? new Columns(life) : nullptr; }
    iCT_SectPrChange_Generator* Get_sectPrChange_Generator() override { return change ? new SectionChange(life) : nullptr; }
    ORX::ObjectOrNothing<bool> Get_titlePg_Leaf() override { return titlePg; }
    ORX::ObjectOrNothing<unsigned int> Get_rsidR_Attribute() override { return rsidR; }
    ORX::ObjectOrNothing<unsigned int> Get_rsidSect_Attribute() override { return rsidSect; }
    iCT_EdnProps_Generator* Get_endnotePr_Generator() override
    {
        struct Endnotes : Counted<iCT_EdnProps_Generator>
        {
            using Counted::Counted;
            ORX::ObjectOrNothing<ST_EdnPos::Values> pos;
            // Index 47 is written as none. The expected text places this leaf after w:pos,
            // whichever getter is declared first.
            ORX::ObjectOrNothing<ST_NumberFormat::Values> Get_numFmt_Leaf() override { return static_cast<ST_NumberFormat::Values>(47); }
            ORX::ObjectOrNothing<ST_EdnPos::Values> Get_pos_Leaf() override { return pos; }
        };
        // The position decides whether there are endnote properties at all: without it the writer
        // gets null and no w:endnotePr is written.
        if (!endnotes.hasValue())
            return nullptr;
        Endnotes* e = new Endnotes(life);
        e->pos = endnotes;
        return e;
    }
};

} // namespace

// Section properties read in reverse order, references and other elements
// among them: written in the schema's order, references where they were,
// valid against wml.xsd.
TEST(WmlPropertyWriters, SectionsInTheSchemasOrder)
{
    const std::string on = " w:val=\"1\"", off = " w:val=\"0\"";
    // In schema order, as Reverse requires. Children inside an entry are shuffled too: the
    // footnote properties are read as numRestart, numStart, numFmt, pos and written as pos,
    // numFmt, numStart, numRestart. The w:col elements are a repeated child and keep their
    // document order.
    const std::vector<Leaf> section = {
        {"<w:footnotePr><w:numRestart w:val='eachPage'/><w:numStart w:val='3'/><w:numFmt w:val='lowerRoman'/>"
         "<w:pos w:val='beneathText'/></w:footnotePr>",
         E("footnotePr", "", E("pos", " w:val=\"beneathText\"") + E("numFmt", " w:val=\"lowerRoman\"") +
                                 E("numStart", " w:val=\"3\"") + E("numRestart", " w:val=\"eachPage\""))},
        {"<w:endnotePr><w:numFmt w:val='none'/><w:pos w:val='sectEnd'/></w:endnotePr>",
         E("endnotePr", "", E("pos", " w:val=\"sectEnd\"") + E("numFmt", " w:val=\"none\""))},
        {"<w:type w:val='oddPage'/>", E("type", " w:val=\"oddPage\"")},
        {"<w:pgSz w:code='9' w:orient='landscape' w:h='11906' w:w='16838'/>",
         E("pgSz", " w:w=\"16838\" w:h=\"11906\" w:orient=\"landscape\" w:code=\"9\"")},
        {"<w:pgMar w:gutter='0' w:footer='708' w:header='709' w:left='1134' w:bottom='-1134' w:right='851' w:top='-1440'/>",
         E("pgMar", " w:top=\"-1440\" w:right=\"851\" w:bottom=\"-1134\" w:left=\"1134\" w:header=\"709\" "
                    "w:footer=\"708\" w:gutter=\"0\"")},
        {"<w:paperSrc w:other='2' w:first='1'/>", E("paperSrc", " w:first=\"1\" w:other=\"2\"")},
        {"<w:pgBorders w:offsetFrom='page' w:display='firstPage' w:zOrder='back'><w:right w:val='single' w:sz='4'/>"
         "<w:top w:val='double' w:sz='6' w:space='24' w:color='auto'/></w:pgBorders>",
         E("pgBorders", " w:zOrder=\"back\" w:display=\"firstPage\" w:offsetFrom=\"page\"",
           E("top", " w:val=\"double\" w:color=\"auto\" w:sz=\"6\" w:space=\"24\"") + E("right", " w:val=\"single\" w:sz=\"4\""))},
        {"<w:lnNumType w:restart='newSection' w:distance='283' w:start='1' w:countBy='5'/>",
         E("lnNumType", " w:countBy=\"5\" w:start=\"1\" w:distance=\"283\" w:restart=\"newSection\"")},
        {"<w:pgNumType w:chapSep='emDash' w:chapStyle='1' w:start='4' w:fmt='upperRoman'/>",
         E("pgNumType", " w:fmt=\"upperRoman\" w:start=\"4\" w:chapStyle=\"1\" w:chapSep=\"emDash\"")},
        {"<w:cols w:sep='on' w:num='2' w:space='720' w:equalWidth='0'><w:col w:space='360' w:w='4000'/><w:col w:w='5000'/></w:cols>",
         E("cols", " w:equalWidth=\"0\" w:space=\"720\" w:num=\"2\" w:sep=\"1\"",
           E("col", " w:w=\"4000\" w:space=\"360\"") + E("col", " w:w=\"5000\""))},
        {"<w:formProt w:val='0'/>", E("formProt", off)},
        {"<w:vAlign w:val='both'/>", E("vAlign", " w:val=\"both\"")},
        {"<w:noEndnote/>", E("noEndnote", on)},
        {"<w:titlePg/>", E("titlePg", on)},
        {"<w:textDirection w:val='lrTb'/>", E("textDirection", " w:val=\"lrTb\"")},
        {"<w:bidi w:val='0'/>", E("bidi", off)},
        {"<w:rtlGutter/>", E("rtlGutter", on)},
        {"<w:docGrid w:charSpace='-2' w:linePitch='360' w:type='lines'/>",
         E("docGrid", " w:type=\"lines\" w:linePitch=\"360\" w:charSpace=\"-2\"")},
        {"<w:printerSettings r:id='rId9'/>", E("printerSettings", " r:id=\"rId9\"")},
        {"<w:sectPrChange w:author='Ann' w:id='4'><w:sectPr w:rsidR='00A0'><w:titlePg w:val='0'/><w:type w:val='continuous'/>"
         "</w:sectPr></w:sectPrChange>",
         E("sectPrChange", " w:id=\"4\" w:author=\"Ann\"",
           E("sectPr", " w:rsidR=\"000000A0\"", E("type", " w:val=\"continuous\"") + E("titlePg", off)))},
    };
    std::string in, out;
    // After this call the input starts with the change, the printer settings and the grid. It is
    // then cut before w:docGrid, so one footer reference lands among the other elements, while a
    // header and a footer reference follow at the very end.
    Reverse(section, in, out);
    in = "<w:sectPr w:rsidSect='1' w:rsidR='a0' w:rsidDel='2' w:rsidRPr='3'>" + in.substr(0, in.find("<w:docGrid")) +
         "<w:footerReference w:type='first' r:id='rId3'/>" + in.substr(in.find("<w:docGrid")) +
         "<w:headerReference r:id='rId1' w:type='default'/><w:footerReference w:type='even' r:id='rId2'/></w:sectPr>";
    // The references move in front of all other children but keep their order among themselves:
    // rId3, which stood in the middle, then rId1 and rId2 from the end. Revision ids are written
    // as eight capital hexadecimal digits, so a0 becomes 000000A0.
    out = E("sectPr", " w:rsidRPr=\"00000003\" w:rsidDel=\"00000002\" w:rsidR=\"000000A0\" w:rsidSect=\"00000001\"",
            E("footerReference", " r:id=\"rId3\" w:type=\"first\"") + E("headerReference", " r:id=\"rId1\" w:type=\"default\"") +
                E("footerReference", " r:id=\"rId2\" w:type=\"even\"") + out);
    const std::string written = EchoSection(in);
    EXPECT_EQ(kDecl + "<w:document" + kW + kR + ">\n<w:body>\n<w:p></w:p>" + out + "</w:body></w:document>", written);
    std::string complaint;
    // The comparison above pins the exact text, and the schema check confirms that the expected
    // order itself is right. The complaint is filled by the call and printed only when validation
    // fails.
    EXPECT_TRUE(wml_test::ValidDocument(written, complaint)) << complaint;
}

// Run properties, a paragraph mark's run properties and paragraph
// properties read in reverse order: written in the schema's, each value as
// the writers write it; the part validates against wml.xsd.
TEST(WmlPropertyWriters, EveryPropertyInTheSchemasOrder)
{
    std::string rIn, rOut;
    Reverse(BaseRunProperties(""), rIn, rOut);
    // The change record goes first in the input and is expected last in the output. Its own
    // property set is shuffled as well: i, b is read and b, i is written.
    rIn = "<w:rPr><w:rPrChange w:id='9' w:author='Ann' w:date='2024-05-01T10:00:00Z'><w:rPr><w:i/><w:b/></w:rPr>"
          "</w:rPrChange>" + rIn + "</w:rPr>";
    rOut = E("rPr", "", rOut + E("rPrChange", " w:id=\"9\" w:author=\"Ann\" w:date=\"2024-05-01T10:00:00Z\"",
                                 E("rPr", "", E("b", " w:val=\"1\"") + E("i", " w:val=\"1\""))));

    std::string markIn, markOut;
    // Any text that is not empty adds the four revision marks at the head of the list.
    Reverse(BaseRunProperties("marks"), markIn, markOut);
    // The original inside a paragraph mark's change may itself hold a revision mark. It is read
    // after w:b here and written before it.
    markIn = "<w:rPr><w:rPrChange w:id='8' w:author='Bo'><w:rPr><w:b/><w:del w:id='7' w:author='Bo'/></w:rPr>"
             "</w:rPrChange>" + markIn + "</w:rPr>";
    markOut = E("rPr", "", markOut + E("rPrChange", " w:id=\"8\" w:author=\"Bo\"",
                                       E("rPr", "", E("del", " w:id=\"7\" w:author=\"Bo\"") + E("b", " w:val=\"1\""))));

    const std::string on = " w:val=\"1\"", off = " w:val=\"0\"";
    // The list also covers values that change their name on the way. A tab of start is written as
    // left, and an indent's start and end become left and right. Tab stops are not sorted: 720,
    // 1440 and -100 keep the order in which they were read, even though the last one is the
    // smallest.
    const std::vector<Leaf> paragraph = {
        {"<w:pStyle w:val='Heading1'/>", E("pStyle", " w:val=\"Heading1\"")},
        {"<w:keepNext/>", E("keepNext", on)},
        {"<w:keepLines w:val='0'/>", E("keepLines", off)},
        {"<w:pageBreakBefore w:val='1'/>", E("pageBreakBefore", on)},
        {"<w:framePr w:anchorLock='1' w:hRule='exact' w:yAlign='top' w:y='-20' w:xAlign='center' w:x='10' "
         "w:vAnchor='page' w:hAnchor='margin' w:wrap='around' w:hSpace='5' w:vSpace='6' w:h='500' w:w='2000' "
         "w:lines='3' w:dropCap='drop'/>",
         E("framePr", " w:dropCap=\"drop\" w:lines=\"3\" w:w=\"2000\" w:h=\"500\" w:vSpace=\"6\" w:hSpace=\"5\" "
                      "w:wrap=\"around\" w:hAnchor=\"margin\" w:vAnchor=\"page\" w:x=\"10\" w:xAlign=\"center\" "
                      "w:y=\"-20\" w:yAlign=\"top\" w:hRule=\"exact\" w:anchorLock=\"1\"")},
        {"<w:widowControl w:val='0'/>", E("widowControl", off)},
        {"<w:numPr><w:ins w:id='5' w:author='Ann'/><w:numId w:val='3'/><w:ilvl w:val='1'/></w:numPr>",
         E("numPr", "", E("ilvl", " w:val=\"1\"") + E("numId", " w:val=\"3\"") + E("ins", " w:id=\"5\" w:author=\"Ann\""))},
        {"<w:suppressLineNumbers/>", E("suppressLineNumbers", on)},
        {"<w:pBdr><w:bar w:val='single' w:sz='4'/><w:between w:val='nil'/><w:right w:val='zigZagStitch'/>"
         "<w:bottom w:val='double' w:themeTint='0a'/><w:left w:val='dotted' w:space='1'/>"
         "<w:top w:val='single' w:sz='4' w:space='1' w:color='auto'/></w:pBdr>",
         E("pBdr", "", E("top", " w:val=\"single\" w:color=\"auto\" w:sz=\"4\" w:space=\"1\"") +
                           E("left", " w:val=\"dotted\" w:space=\"1\"") + E("bottom", " w:val=\"double\" w:themeTint=\"0A\"") +
                           E("right", " w:val=\"zigZagStitch\"") + E("between", " w:val=\"nil\"") +
                           E("bar", " w:val=\"single\" w:sz=\"4\""))},
        {"<w:shd w:themeFillShade='80' w:themeFill='accent2' w:fill='FFFFFF' w:val='pct95'/>",
         E("shd", " w:val=\"pct95\" w:fill=\"FFFFFF\" w:themeFill=\"accent2\" w:themeFillShade=\"80\"")},
        {"<w:tabs><w:tab w:val='left' w:pos='720'/><w:tab w:pos='1440' w:leader='dot' w:val='center'/>"
         "<w:tab w:val='start' w:pos='-100'/></w:tabs>",
         E("tabs", "", E("tab", " w:val=\"left\" w:pos=\"720\"") + E("tab", " w:val=\"center\" w:leader=\"dot\" w:pos=\"1440\"") +
                           E("tab", " w:val=\"left\" w:pos=\"-100\""))},
        {"<w:suppressAutoHyphens/>", E("suppressAutoHyphens", on)},
        {"<w:kinsoku w:val='0'/>", E("kinsoku", off)},
        {"<w:wordWrap/>", E("wordWrap", on)},
        {"<w:overflowPunct w:val='0'/>", E("overflowPunct", off)},
        {"<w:topLinePunct/>", E("topLinePunct", on)},
        {"<w:autoSpaceDE w:val='0'/>", E("autoSpaceDE", off)},
        {"<w:autoSpaceDN w:val='0'/>", E("autoSpaceDN", off)},
        {"<w:bidi/>", E("bidi", on)},
        {"<w:adjustRightInd w:val='0'/>", E("adjustRightInd", off)},
        {"<w:snapToGrid w:val='0'/>", E("snapToGrid", off)},
        {"<w:spacing w:lineRule='auto' w:line='360' w:after='120' w:beforeAutospacing='0' w:before='240'/>",
         E("spacing", " w:before=\"240\" w:beforeAutospacing=\"0\" w:after=\"120\" w:line=\"360\" w:lineRule=\"auto\"")},
        {"<w:ind w:firstLine='0' w:hanging='360' w:end='720' w:start='-360'/>",
         E("ind", " w:left=\"-360\" w:right=\"720\" w:hanging=\"360\" w:firstLine=\"0\"")},
        {"<w:contextualSpacing/>", E("contextualSpacing", on)},
        {"<w:mirrorIndents w:val='0'/>", E("mirrorIndents", off)},
        {"<w:suppressOverlap/>", E("suppressOverlap", on)},
        {"<w:jc w:val='both'/>", E("jc", " w:val=\"both\"")},
        {"<w:textDirection w:val='tbRl'/>", E("textDirection", " w:val=\"tbRl\"")},
        {"<w:textAlignment w:val='baseline'/>", E("textAlignment", " w:val=\"baseline\"")},
        {"<w:textboxTightWrap w:val='allLines'/>", E("textboxTightWrap", " w:val=\"allLines\"")},
        {"<w:outlineLvl w:val='2'/>", E("outlineLvl", " w:val=\"2\"")},
        {"<w:divId w:val='-1'/>", E("divId", " w:val=\"-1\"")},
        {"<w:cnfStyle w:val='100000000000'/>", E("cnfStyle", " w:val=\"100000000000\"")},
        {markIn, markOut},
        {"<w:sectPr><w:pgSz w:w='11906' w:h='16838'/></w:sectPr>",
         E("sectPr", "", E("pgSz", " w:w=\"11906\" w:h=\"16838\""))},
        {"<w:pPrChange w:id='6' w:author='Ann'><w:pPr><w:jc w:val='center'/><w:keepNext w:val='0'/></w:pPr></w:pPrChange>",
         E("pPrChange", " w:id=\"6\" w:author=\"Ann\"", E("pPr", "", E("keepNext", off) + E("jc", " w:val=\"center\"")))},
    };
    std::string pIn, pOut;
    // The list holds the mark's run properties as one of its entries, so their own reversed
    // content is nested inside the reversed paragraph properties.
    Reverse(paragraph, pIn, pOut);
    // One document carries both property sets, so the paragraph's, the mark's and the run's
    // writers are checked by a single comparison and a single validation.
    const std::string out = Echo("<w:pPr>" + pIn + "</w:pPr>", rIn);
    EXPECT_EQ(Document(E("pPr", "", pOut), rOut), out);
    std::string complaint;
    EXPECT_TRUE(wml_test::ValidDocument(out, complaint)) << complaint;
}

// What the property writers keep and drop as they echo: elements of other
// namespaces in their places after the known child read before them,
// properties of nothing left out, a paragraph mark's empty run properties.
TEST(WmlPropertyWriters, EchoedExtensionsAndEmptyProperties)
{
    // In the first case the paragraph's children are read as jc, w14:x, pStyle and written as
    // pStyle, jc, w14:x: the foreign element moves with jc, which it followed. In the run,
    // textOutline has no known child before it and stays in front, while ligatures stays behind
    // w:b.
    const std::string w14 = " xmlns:w14=\"http://schemas.microsoft.com/office/word/2010/wordml\"";
    const std::string mc = " xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\"";
    struct Case
    {
        const char* what;
        // Absent property sets are passed as empty texts. The extra text goes into the root's
        // start tag, where the Ignorable list is read with single quotes and written back with
        // double ones.
        std::string pPr, rPr, extra;
        std::string expected;
    } cases[] = {
        {"w14 children of the run's and the paragraph's properties in their places", 
         "<w:pPr><w:jc w:val='left'/><w14:x w14:v='1'/><w:pStyle w:val='A'/></w:pPr>",
         "<w:rPr><w14:textOutline w14:w='9525'><w14:noFill/></w14:textOutline><w:b/>"
         "<w14:ligatures w14:val='standard'/><w:color w:val='auto'/></w:rPr>",
         w14 + mc + " mc:Ignorable='w14'",
         Document(E("pPr", "", E("pStyle", " w:val=\"A\"") + E("jc", " w:val=\"left\"") + "\n<w14:x w14:v=\"1\"></w14:x>"),
                  E("rPr", "", "\n<w14:textOutline w14:w=\"9525\">\n<w14:noFill></w14:noFill></w14:textOutline>" +
                                   E("b", " w:val=\"1\"") + "\n<w14:ligatures w14:val=\"standard\"></w14:ligatures>" +
                                   E("color", " w:val=\"auto\"")),
                  kR + w14 + mc + " mc:Ignorable=\"w14\"")},
        {"empty property sets are not written; empty compound properties neither",
         "<w:pPr><w:tabs/><w:pBdr><w:top/></w:pBdr><w:rPr/></w:pPr>", "<w:rPr><w:rFonts/></w:rPr>", "",
         Document("", "")},
        {"an empty colour value is written as read", "", "<w:rPr><w:color w:val=''/></w:rPr>", "",
         Document("", E("rPr", "", E("color", " w:val=\"\"")))},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // In the second case emptiness travels upwards: the border without attributes leaves
        // w:pBdr empty, and with the tabs and the mark's properties empty as well the whole w:pPr
        // is dropped. The colour with an empty value, in contrast, keeps both itself and its
        // w:rPr.
        EXPECT_EQ(c.expected, Echo(c.pPr, c.rPr, c.extra));
    }
}

// Hand-written generators: what the writers write for nothing, forced
// elements, on/off and number values, borders and shading, and failures.
TEST(WmlPropertyWriters, GeneratorCases)
{
    struct Case
    {
        const char* what;
        // Takes the Life from the loop, which makes a new one for every row. Birth numbers
        // therefore start at 1 in each case, and the expected positions, relationship ids and logs
        // are built on that.
        std::function<std::string(Life&)> run;
        std::string expected;
        // Given only where the order of making and freeing is itself part of the result; the count
        // of live generators is checked for the other rows too.
        const char* log;  // births and deaths, or null
    } cases[] = {
        {"run properties of nothing: no element", [](Life& l) { return Element<CT_RPr_Writer>(new RunProperties(l), "rPr"); },
         kNothing, nullptr},
        {"forced: start and end tag",
         [](Life& l) {
             // The same generator as in the row before with one flag set, so the flag alone
             // accounts for the difference between no element and an empty one.
             RunProperties* g = new RunProperties(l);
             g->force = true;
             return Element<CT_RPr_Writer>(g, "rPr");
         },
         kDecl + "<w:rPr" + kW + "></w:rPr>", nullptr},
        {"bold true and size 24, italic false: 1 and 0, in the schema's order; a colour as supplied",
         [](Life& l) {
             RunProperties* g = new RunProperties(l);
             // The members are set in another order than they are written. The writer asks in the
             // schema's order and gives b, i, color, sz. The false value for i is a value and
             // gives an element with 0.
             g->sz = 24u;
             g->i = false;
             g->b = true;
             g->color = "auto";
             return Element<CT_RPr_Writer>(g, "rPr");
         },
         kDecl + "<w:rPr" + kW + ">" + E("b", " w:val=\"1\"") + E("i", " w:val=\"0\"") + E("color", " w:val=\"auto\"") +
             E("sz", " w:val=\"24\"") + "</w:rPr>",
         nullptr},
        {"a change with nothing but a forced empty original: the original's tags alone inside it",
         [](Life& l) {
             RunProperties* g = new RunProperties(l);
             // The lambda holds the Life by reference, which is sound because the writer calls it
             // while the row is still running. Births run from the outside in, as run properties
             // 1, change 2 and original 3, and each is freed before its parent.
             g->change = [&l]() {
                 Change* c = new Change(l);
                 c->original = true;
                 return c;
             };
             return Element<CT_RPr_Writer>(g, "rPr");
         },
         kDecl + "<w:rPr" + kW + ">" + E("rPrChange", " w:id=\"-1\"", E("rPr")) + "</w:rPr>", "+1+2+3-3-2-1"},
        {"a change without original: its attributes",
         [](Life& l) {
             RunProperties* g = new RunProperties(l);
             // Without an original the change has no children, yet its id attribute is enough for
             // the element to be written.
             g->change = [&l]() { return new Change(l); };
             return Element<CT_RPr_Writer>(g, "rPr");
         },
         kDecl + "<w:rPr" + kW + ">" + E("rPrChange", " w:id=\"-1\"") + "</w:rPr>", nullptr},
        {"a border of nothing: none; forced: empty",
         [](Life& l) {
             // Both borders lack values, and the two results are joined by '|' so that one
             // comparison covers the unforced and the forced writer.
             Border* forced = new Border(l);
             forced->force = true;
             return Element<CT_Border_Writer>(new Border(l), "top") + "|" + Element<CT_Border_Writer>(forced, "top");
         },
         kNothing + "|" + kDecl + "<w:top" + kW + "></w:top>", nullptr},
        {"border values: nil, an empty colour, size 0, a two-digit tint, shadow on",
         [](Life& l) {
             Border* b = new Border(l);
             // Index 0 is the name nil and a real value, distinct from the -1 that leaves the
             // attribute out.
             b->val = 0;
             b->color = "";
             b->sz = ORX::ObjectOrNothing<unsigned int>(0u); // a zero held (GCC takes a cast constant 0 for a null pointer)
             // Written as the two digits BF, without a prefix. In the output the tint comes after
             // the colour and before the size.
             b->tint = 0xBFu;
             b->shadow = true;
             return Element<CT_Border_Writer>(b, "bdr");
         },
         kDecl + "<w:bdr" + kW + " w:val=\"nil\" w:color=\"\" w:themeTint=\"BF\" w:sz=\"0\" w:shadow=\"1\"></w:bdr>", nullptr},
        {"the last border and shading names; an empty fill",
         [](Life& l) {
             Border* b = new Border(l);
             // Index 190 is zigZagStitch and index 37 is pct95. EnumerationLists checks both names
             // at these places, so a shift in either list shows up there as well.
             b->val = 190;
             Shading* s = new Shading(l);
             s->val = 37;
             s->fill = "";
             return Element<CT_Border_Writer>(b, "top") + "|" + Element<CT_Shd_Writer>(s, "shd");
         },
         kDecl + "<w:top" + kW + " w:val=\"zigZagStitch\"></w:top>|" + kDecl + "<w:shd" + kW +
             " w:val=\"pct95\" w:fill=\"\"></w:shd>",
         nullptr},
        {"paragraph borders computed bar first: top written first",
         [](Life& l) { return Element<CT_PBdr_Writer>(new Borders(l), "pBdr"); },
         kDecl + "<w:pBdr" + kW + ">" + E("top", " w:val=\"single\"") + E("bar", " w:val=\"single\"") + "</w:pBdr>",
         "+1+2-2+3-3-1"},
        {"a border value past the list: CsException 1 inside the paragraph borders, everything freed",
         [](Life& l) {
             // Adds a faulty left edge to the borders. The writer makes top as 2 and frees it,
             // then makes left as 3 and fails on its value. The log ends with -3-1, so both
             // generators alive at the exception are freed, and bar is not asked for.
             struct Bad : Borders
             {
                 using Borders::Borders;
                 iCT_Border_Generator* Get_left_Generator() override
                 {
                     Border* b = new Border(life);
                     // The list has 199 names with indexes 0 to 198, so 199 is the first value
                     // without a name.
                     b->val = 199;
                     return b;
                 }
             };
             return Element<CT_PBdr_Writer>(new Bad(l), "pBdr");
         },
         "throws 1", "+1+2-2+3-3-1"},
        {"three tab stops in the order given; the next asked before the previous is freed",
         [](Life& l) { return Element<CT_Tabs_Writer>(new Tabs(l), "tabs"); },
         kDecl + "<w:tabs" + kW + ">" + E("tab", " w:pos=\"720\"") + E("tab", " w:pos=\"1440\"") + E("tab", " w:pos=\"2160\"") +
             "</w:tabs>",
         "+1+2+3-2+4-3-4-1"},
        {"a section of nothing: no element",
         [](Life& l) { return Element<CT_SectPr_Writer>(new Section(l), "sectPr"); }, kNothing, nullptr},
        {"a section of a page size alone; a false title page",
         [](Life& l) {
             Section* s = new Section(l);
             s->pageSize = true;
             // A held false is written as w:val 0; had it been left empty, no w:titlePg would
             // appear.
             s->titlePg = false;
             return Element<CT_SectPr_Writer>(s, "sectPr");
         },
         kDecl + "<w:sectPr" + kW + ">" + E("pgSz", " w:w=\"11906\" w:orient=\"landscape\"") + E("titlePg", " w:val=\"0\"") +
             "</w:sectPr>",
         nullptr},
        {"revision ids first, references in the order given before the content (r declared on each, as no "
         "parent did), negative margins, columns of attributes only, the change last with its text escaped",
         [](Life& l) {
             Section* s = new Section(l);
             s->rsidSect = 0x12u;
             // Padded with zeros to eight digits: 0xABCDEF becomes 00ABCDEF, and 0x12 becomes
             // 00000012.
             s->rsidR = 0xABCDEFu;
             // Three references give footer, header, footer. Their ids run from 2 to 4 because the
             // writer asks for them before any other child generator; asking for the margins first
             // would shift the numbers.
             s->references = 3;
             s->margins = true;
             s->columns = true;
             // The change is written last and has no section properties inside, so only its two
             // text attributes appear.
             s->change = true;
             s->endnotes = ST_EdnPos::sectEnd;
             return Element<CT_SectPr_Writer>(s, "sectPr");
         },
         kDecl + "<w:sectPr" + kW + " w:rsidR=\"00ABCDEF\" w:rsidSect=\"00000012\">" +
             "\n<w:footerReference" + kR + " r:id=\"rId2\" w:type=\"even\"></w:footerReference>" +
             "\n<w:headerReference" + kR + " r:id=\"rId3\" w:type=\"default\"></w:headerReference>" +
             "\n<w:footerReference" + kR + " r:id=\"rId4\" w:type=\"even\"></w:footerReference>" +
             E("endnotePr", "", E("pos", " w:val=\"sectEnd\"") + E("numFmt", " w:val=\"none\"")) +
             E("pgMar", " w:top=\"-1440\" w:bottom=\"-720\" w:left=\"4294967295\"") + E("cols", " w:num=\"2\" w:sep=\"1\"") +
             E("sectPrChange", " w:author=\"A&lt;B &amp; &quot;C&quot;\" w:date=\"\"") + "</w:sectPr>",
         nullptr},
        {"indents: negative left and right, both hanging and first line",
         [](Life& l) { return Element<CT_Ind_Writer>(new Indent(l), "ind"); },
         kDecl + "<w:ind" + kW + " w:left=\"-360\" w:right=\"-1\" w:hanging=\"4294967295\" w:firstLine=\"240\"></w:ind>",
         nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Made inside the loop, so that counts and birth numbers do not carry over from one row to
        // the next.
        Life life;
        EXPECT_EQ(c.expected, c.run(life));
        // Runs after the row has returned, when its writers are gone. A generator that nobody
        // freed leaves the count above 0, and this covers the row that throws too.
        EXPECT_EQ(0, life.live);
        if (c.log)
        {
            EXPECT_EQ(c.log, life.log);
        }
    }
}

// The enumerations of the property writers, by their first and last names
// and counts; the tab alignments and leaders whole (one list each, for the
// states and the writers).
TEST(WmlPropertyWriters, EnumerationLists)
{
    // The lists carry no length of their own and end in a null pointer, so the count is the index
    // of that pointer.
    auto count = [](const wchar_t* const* strings) {
        std::size_t n = 0;
        while (strings[n])
            ++n;
        return n;
    };
    // Narrows character by character, which is enough for names made of ASCII letters and digits.
    auto text = [](const wchar_t* s) { return std::string(s, s + std::char_traits<wchar_t>::length(s)); };
    const struct
    {
        const char* name;
        const wchar_t* const* strings;
        std::size_t count;
        const char *first, *last;
    } lists[] = {
        {"ST_Border", ST_Border::Strings, 199, "nil", "custom"},
        {"ST_Shd", ST_Shd::Strings, 38, "nil", "pct95"},
        {"ST_HighlightColor", ST_HighlightColor::Strings, 17, "black", "none"},
        {"ST_Underline", ST_Underline::Strings, 18, "single", "none"},
        {"ST_TextEffect", ST_TextEffect::Strings, 7, "blinkBackground", "none"},
        {"ST_VerticalAlignRun", ST_VerticalAlignRun::Strings, 3, "baseline", "subscript"},
        {"ST_Em", ST_Em::Strings, 5, "none", "underDot"},
        {"ST_Hint", ST_Hint::Strings, 3, "default", "cs"},
        {"ST_Theme", ST_Theme::Strings, 8, "majorEastAsia", "minorHAnsi"},
        {"ST_CombineBrackets", ST_CombineBrackets::Strings, 5, "none", "curly"},
        {"ST_TextAlignment", ST_TextAlignment::Strings, 5, "top", "auto"},
        {"ST_TextDirection", ST_TextDirection::Strings, 6, "lrTb", "tbLrV"},
        {"ST_TextboxTightWrap", ST_TextboxTightWrap::Strings, 5, "none", "lastLineOnly"},
        {"ST_DropCap", ST_DropCap::Strings, 3, "none", "margin"},
        {"ST_Wrap", ST_Wrap::Strings, 6, "auto", "none"},
        {"ST_HAnchor", ST_HAnchor::Strings, 3, "text", "page"},
        {"ST_VAnchor", ST_VAnchor::Strings, 3, "text", "page"},
        {"ST_XAlign", ST_XAlign::Strings, 5, "left", "outside"},
        {"ST_YAlign", ST_YAlign::Strings, 6, "inline", "outside"},
        {"ST_HeightRule", ST_HeightRule::Strings, 3, "auto", "atLeast"},
        {"ST_LineSpacingRule", ST_LineSpacingRule::Strings, 3, "auto", "atLeast"},
        {"ST_Jc", ST_Jc::Strings, 10, "left", "thaiDistribute"},
    };
    for (const auto& l : lists)
    {
        SCOPED_TRACE(l.name);
        // ASSERT and not EXPECT, because the lookup of the last name uses the expected count as an
        // index: with a shorter list it could meet the closing null pointer or run past it. A
        // wrong count therefore ends the whole test, and the lists after it are not looked at.
        ASSERT_EQ(l.count, count(l.strings));
        EXPECT_EQ(l.first, text(l.strings[0]));
        EXPECT_EQ(l.last, text(l.strings[l.count - 1]));
    }
    // GeneratorCases picks this name by its number, so its place is pinned here besides the first
    // and last names.
    EXPECT_EQ("zigZagStitch", text(ST_Border::Strings[190]));
    // Alignments are followed by a space and leaders preceded by one, which leaves a single space
    // on both sides of the bar. As the lists are compared whole, a name added, dropped or moved
    // anywhere in them shows up.
    std::string tabs;
    for (const wchar_t* const* s = ST_TabJc::Strings; *s; ++s)
        tabs += text(*s) + " ";
    tabs += "|";
    for (const wchar_t* const* s = ST_TabTlc::Strings; *s; ++s)
        tabs += " " + text(*s);
    EXPECT_EQ("clear left center right decimal bar num | none dot hyphen underscore heavy middleDot", tabs);
}

} // namespace wml_property_writers_test
