#include "openxml/xlsx/XlsxNotes.h"

#include "engines/spreadsheet/workbook/SheetFeatures.h"
#include "foundation/base/CsException.h"
#include "foundation/package/MsXmlArchive.h"
#include "foundation/package/MsoxRelationshipList.h"
#include "foundation/xml/XmlName.h"
#include "foundation/xml/XmlNode.h"
#include "foundation/xml/XmlPartReader.h"
#include "openxml/xlsx/XlsxWorkbookPart.h"
#include "openxml/xlsx/XlsxWorksheet.h"

#include <map>
#include <utility>

namespace ORX {
namespace XlsXFilter {

using ORX::OfficeOpenXML::AttributeList;
using ORX::OfficeOpenXML::XmlName;
using ORX::OfficeOpenXML::XmlNode;
using TB_Engine::SheetFeatures;

namespace {

const wchar_t kCommentsRelType[] = L"http://schemas.openxmlformats.org/officeDocument/2006/relationships/comments";
const wchar_t kNotesDrawingRelType[] = L"http://schemas.openxmlformats.org/officeDocument/2006/relationships/vmlDrawing";

// Records the document element of a part into a node.
class NotesPartRoot : public ORX::OfficeOpenXML::ParsingState
{
public:
    explicit NotesPartRoot(XmlNode& node) : ParsingState(nullptr, nullptr), m_node(node) {}
    void Initialize(const XmlName&, const AttributeList&) override {}
    void StartElement(const XmlName& name, const AttributeList& attributes) override
    {
        changeToOpaqueState(m_node, nullptr)->Initialize(name, attributes);
    }
    void EndElement(const XmlName&) override {}
    void CharacterData(const ORX::zvstring&) override {}

private:
    XmlNode& m_node;
};

unsigned localCode(const char16_t* name)
{
    size_t n = 0;
    while (name[n])
        ++n;
    return ORX::OfficeOpenXML::NameCode(reinterpret_cast<const unsigned short*>(name), n);
}

bool noteNamed(const XmlNode::Child& c, const char16_t* local)
{
    return c.first.GetLocalName() == localCode(local);
}

const XmlNode* noteChild(const XmlNode& node, const char16_t* local)
{
    for (const XmlNode::Child& c : node.Children())
        if (noteNamed(c, local))
            return &c.second;
    return nullptr;
}

// The part a relationship of the type names, read whole; false when there
// is none or it does not parse.
bool readPart(ORX::OfficeOpenXML::MsXmlArchive& package, const zvstring& sheetPart,
              const ORX::OfficeOpenXML::MsoxRelationshipList& relationships, const wchar_t* type, XmlNode& root)
{
    const zvstring wanted(type);
    for (const ORX::OfficeOpenXML::MsoxRelationshipPtr& r : relationships)
    {
        if (!r->getType() || *r->getType() != wanted || !r->getTarget() ||
            r->getTargetMode() != ORX::OfficeOpenXML::MsoxRelationship::Internal)
            continue;
        try
        {
            const zvstring part = ORX::OfficeOpenXML::MsXmlArchive::ResolveRelativeTarget(sheetPart, *r->getTarget());
            ORX::minizip::ZipInputStream* stream = package.getReaderStream(part, false);
            if (!stream)
                return false;
            ORX::OfficeOpenXML::ReadXmlPart(stream, new NotesPartRoot(root));
            return true;
        }
        catch (const CsException&)
        {
            root = XmlNode();
            return false;
        }
    }
    return false;
}

// The text of a comment: its plain text or the texts of its runs, without
// the phonetic runs.
void commentText(const XmlNode& text, CsString& out)
{
    for (const XmlNode::Child& c : text.Children())
    {
        const XmlNode* t = noteNamed(c, u"t") ? &c.second : noteNamed(c, u"r") ? noteChild(c.second, u"t") : nullptr;
        if (t && !t->Text().empty())
            out.append(t->Text().data(), static_cast<uint32_t>(t->Text().size()));
    }
}

bool cellNumber(const XmlNode* node, int& value)
{
    uint32_t v = 0;
    if (!node)
        return false;
    zvstring text = node->Text();
    while (!text.empty() && (text.back() == ' ' || text.back() == '\n' || text.back() == '\r' || text.back() == '\t'))
        text.pop_back();
    size_t start = 0;
    while (start < text.size() && (text[start] == ' ' || text[start] == '\n' || text[start] == '\t'))
        ++start;
    if (!UnsignedText(text.substr(start), v) || v > 1048575)
        return false;
    value = static_cast<int>(v);
    return true;
}

} // namespace

void XlsxNotes::Read(ORX::OfficeOpenXML::MsXmlArchive& package, const zvstring& sheetPart,
                     const ORX::OfficeOpenXML::MsoxRelationshipList& relationships, SheetFeatures& layout)
{
    layout.notes.clear();
    XmlNode comments;
    if (!readPart(package, sheetPart, relationships, kCommentsRelType, comments))
        return;
    std::vector<CsString> authors;
    if (const XmlNode* list = noteChild(comments, u"authors"))
        for (const XmlNode::Child& c : list->Children())
            if (noteNamed(c, u"author"))
            {
                authors.emplace_back();
                authors.back().append(c.second.Text().data(), static_cast<uint32_t>(c.second.Text().size()));
            }
    const XmlNode* list = noteChild(comments, u"commentList");
    if (!list)
        return;
    for (const XmlNode::Child& c : list->Children())
    {
        const zvstring* ref = noteNamed(c, u"comment") ? FindAttribute(c.second, u"ref") : nullptr;
        if (!ref)
            continue;
        const TB_Engine::TCellRef cell = CellRefFromText(*ref);
        if (cell.row < 0 || cell.col < 0)
            continue;
        SheetFeatures::Note n;
        n.row = cell.row;
        n.column = cell.col;
        uint32_t author = 0;
        const zvstring* id = FindAttribute(c.second, u"authorId");
        if (id && UnsignedText(*id, author) && author < authors.size())
            n.author = authors[author];
        if (const XmlNode* text = noteChild(c.second, u"text"))
            commentText(*text, n.text);
        layout.notes.push_back(n);
    }
    if (layout.notes.empty())
        return;
    // Shown notes: the drawing's note shapes whose client data is visible.
    XmlNode drawing;
    if (!readPart(package, sheetPart, relationships, kNotesDrawingRelType, drawing))
        return;
    std::map<std::pair<int, int>, bool> shown;
    for (const XmlNode::Child& shape : drawing.Children())
    {
        const XmlNode* data = noteNamed(shape, u"shape") ? noteChild(shape.second, u"ClientData") : nullptr;
        const zvstring* type = data ? FindAttribute(*data, u"ObjectType") : nullptr;
        int row = 0, column = 0;
        if (!type || *type != zvstring(L"Note") || !cellNumber(noteChild(*data, u"Row"), row) ||
            !cellNumber(noteChild(*data, u"Column"), column))
            continue;
        shown[{row, column}] = noteChild(*data, u"Visible") != nullptr;
    }
    for (SheetFeatures::Note& n : layout.notes)
    {
        const auto at = shown.find({n.row, n.column});
        n.shown = at != shown.end() && at->second;
    }
}

} // namespace XlsXFilter
} // namespace ORX
