#include "openxml/docx/KeptXml.h"

#include "engines/wordprocessing/model/SC_Story.h"
#include "foundation/base/CsException.h"
#include "foundation/engine/Utf8.h"
#include "foundation/xml/BindingTableWriter.h"
#include "foundation/xml/Literals.h"
#include "foundation/xml/Opaque.h"
#include "openxml/wordprocessingml/WmlChoice.h"
#include "openxml/wordprocessingml/WmlGenerators.h"

#include <memory>

namespace ORX { namespace ZavOFilter {

using OfficeOpenXML::NamedNode;
using OfficeOpenXML::XmlName;
using OfficeOpenXML::XmlNode;
using namespace ORX::SCEngine;

KeptElement& AddKeptBlock(SC_Story& story, uint32_t offset, const XmlName& name, XmlNode&& node)
{
    Smart_ptr<SC_OpaqueRun> run(new SC_OpaqueRun(eOpaqueDocxKept));
    KeptElement* kept = new KeptElement(name, std::move(node));
    run->SetData(kept);
    run->SetTextOffsets2(offset, 0);
    run->SetExpandable(false);
    story.OpaqueList().AppendRun(run);
    return *kept;
}

const KeptElement* KeptElementOf(const SC_OpaqueRun& run)
{
    if (run.DataTypeId() != eOpaqueDocxKept && run.DataTypeId() != eOpaqueDocxRecorded)
        return nullptr;
    return dynamic_cast<const KeptElement*>(run.Data());
}

namespace {

// The text of a name piece the reader recorded; empty when unknown.
ORX::zvstring PieceText(unsigned int code)
{
    try
    {
        return ORX::zvstring(OfficeOpenXML::Literals::CrcToString(code));
    }
    catch (const CsException&)
    {
        return ORX::zvstring();
    }
}

} // namespace

std::string QualifiedName(const XmlName& name)
{
    std::string out;
    if (name.GetPrefix())
        out = ORX::ToUtf8(PieceText(name.GetPrefix())) + ":";
    return out + ORX::ToUtf8(PieceText(name.GetLocalName()));
}

void CollectDeclarations(const NamedNode& element, std::vector<std::pair<ORX::zvstring, ORX::zvstring>>& out)
{
    static const ORX::zvstring kXml(L"xml");
    // Prefix codes met, with the namespace code they had (~0u: two).
    std::vector<std::pair<unsigned int, unsigned int>> codes;
    const auto add = [&](const XmlName& n) {
        if (!n.GetPrefix())
            return;
        for (auto& c : codes)
            if (c.first == n.GetPrefix())
            {
                if (c.second != n.GetNamespace())
                    c.second = ~0u;
                return;
            }
        codes.emplace_back(n.GetPrefix(), n.GetNamespace());
    };
    // An explicit stack: kept elements nest as deep as the parser lets them.
    std::vector<const NamedNode*> pending(1, &element);
    while (!pending.empty())
    {
        const NamedNode* e = pending.back();
        pending.pop_back();
        add(e->first);
        for (const OfficeOpenXML::Attribute& a : e->second.Attributes())
            add(a.first);
        for (const NamedNode& c : e->second.Children())
            pending.push_back(&c);
    }
    for (const auto& c : codes)
    {
        if (c.second == ~0u || !c.second)
            continue;
        const ORX::zvstring prefix = PieceText(c.first), uri = PieceText(c.second);
        if (prefix.empty() || uri.empty() || prefix == kXml)
            continue;
        bool known = false;
        for (const auto& o : out)
            known = known || o.first == prefix;
        if (!known)
            out.emplace_back(prefix, uri);
    }
}

namespace {

using namespace ZavO::WML;

typedef ORX::OfficeOpenXML::RecordedChoice<EG_BlockLevelElts_Choice, EG_BlockLevelElts_Visitor> KeptBlockChoice;

class TextGenerator : public iCT_Text_Generator
{
public:
    explicit TextGenerator(ORX::zvstring&& text) : m_text(std::move(text)) {}
    ORX::ObjectOrNothing<ORX::zvstring> Get_ST_String_CharData() override { return m_text; }

private:
    ORX::zvstring m_text;
};

class BreakGenerator : public iCT_Br_Generator
{
public:
    explicit BreakGenerator(int type) : m_type(type) {}
    ORX::ObjectOrNothing<ST_BrType::Values> Get_type_Attribute() override
    {
        if (m_type < 0)
            return ORX::ObjectOrNothing<ST_BrType::Values>();
        return static_cast<ST_BrType::Values>(m_type);
    }

private:
    int m_type;
};

// One run of a paragraph's plain text: its pieces of text, tabs and breaks.
class PlainRunGenerator : public iCT_R_Generator
{
public:
    explicit PlainRunGenerator(ORX::zvstring&& text) : m_text(std::move(text)) {}
    EG_RunInnerContent_Choice* Get_EG_RunInnerContent_Choice_Generator() override
    {
        while (m_at < m_text.size())
        {
            const unsigned short c = m_text[m_at];
            if (c == 9 || c == 0x2028 || c == 0x0C || c == 0x0E || c < 0x20)
            {
                ++m_at;
                switch (c)
                {
                case 9:
                    return new EG_RunInnerContent_Choice_tab(new iCT_Empty_Generator);
                case 0x2028:
                    return new EG_RunInnerContent_Choice_br(new BreakGenerator(-1));
                case 0x0C:
                    return new EG_RunInnerContent_Choice_br(new BreakGenerator(ST_BrType::page));
                case 0x0E:
                    return new EG_RunInnerContent_Choice_br(new BreakGenerator(ST_BrType::column));
                default:
                    // Marks of objects the document does not carry here.
                    continue;
                }
            }
            size_t end = m_at;
            while (end < m_text.size())
            {
                const unsigned short d = m_text[end];
                if (d < 0x20 || d == 0x2028)
                    break;
                ++end;
            }
            ORX::zvstring piece = m_text.substr(m_at, end - m_at);
            m_at = end;
            return new EG_RunInnerContent_Choice_t(new TextGenerator(std::move(piece)));
        }
        return nullptr;
    }

private:
    ORX::zvstring m_text;
    size_t m_at = 0;
};

// A paragraph of the story that the load did not keep: its text, marks left
// out, as one plain run.
class PlainParagraphGenerator : public iCT_P_Generator
{
public:
    explicit PlainParagraphGenerator(ORX::zvstring&& text) : m_text(std::move(text)) {}
    EG_PContent_Choice* Get_EG_PContent_Choice_Generator() override
    {
        if (m_given || m_text.empty())
            return nullptr;
        m_given = true;
        return new EG_PContent_Choice_r(new PlainRunGenerator(std::move(m_text)));
    }

private:
    ORX::zvstring m_text;
    bool m_given = false;
};

// One block of the body: a kept element, or a paragraph of the story.
struct BodyItem
{
    const NamedNode* kept;
    uint32_t anchor;
    uint32_t length;
};

class KeptBodyGenerator : public iCT_Body_Generator
{
public:
    KeptBodyGenerator(SC_Story& story, std::vector<BodyItem>&& items) : m_story(story), m_items(std::move(items)) {}
    EG_BlockLevelElts_Choice* Get_EG_BlockLevelElts_Choice_Generator() override
    {
        if (m_at >= m_items.size())
            return nullptr;
        const BodyItem& item = m_items[m_at++];
        if (item.kept)
            return new KeptBlockChoice(*item.kept);
        // The paragraph's text without its mark.
        ORX::zvstring text;
        if (item.length > 1)
        {
            text.resize(item.length - 1);
            const uint32_t got = m_story.GetDocText().CopyText(item.anchor, &text[0], item.length - 1);
            text.resize(got);
        }
        return new EG_BlockLevelElts_Choice_p(new PlainParagraphGenerator(std::move(text)));
    }

private:
    SC_Story& m_story;
    std::vector<BodyItem> m_items;
    size_t m_at = 0;
};

class KeptDocumentElementGenerator : public iCT_Document_Generator
{
public:
    KeptDocumentElementGenerator(Scribent_DOM& document, DocxDocumentRecord* record) : m_record(record)
    {
        SC_Story& story = document.MainTextStory();
        // Kept blocks in list order, each before the paragraph it stands at
        // or in (edits may have moved it inside one), the rest at the end.
        std::vector<const NamedNode*> kept;
        std::vector<uint32_t> offsets;
        for (SC_BaseRunList::iterator it = story.OpaqueList().begin(); it != story.OpaqueList().end(); ++it)
        {
            const SC_OpaqueRun& run = static_cast<const SC_OpaqueRun&>(**it);
            if (run.DataTypeId() != eOpaqueDocxKept)
                continue;
            if (const KeptElement* e = KeptElementOf(run))
            {
                kept.push_back(&e->element);
                offsets.push_back(run.Anchor());
            }
        }
        size_t k = 0;
        std::vector<BodyItem> items;
        SC_ParagraphList& paragraphs = story.ParagraphList();
        size_t count = 0, index = 0;
        for (SC_BaseRunList::iterator it = paragraphs.begin(); it != paragraphs.end(); ++it)
            ++count;
        for (SC_BaseRunList::iterator it = paragraphs.begin(); it != paragraphs.end(); ++it, ++index)
        {
            const SC_BaseRun& p = **it;
            while (k < kept.size() && offsets[k] < p.EndPos())
                items.push_back(BodyItem{kept[k++], 0, 0});
            // The empty paragraph the load added after the last block.
            if (index + 1 == count && m_record && m_record->finalParagraphAdded && p.NumChars() <= 1)
                continue;
            items.push_back(BodyItem{nullptr, p.Anchor(), p.NumChars()});
        }
        while (k < kept.size())
            items.push_back(BodyItem{kept[k++], 0, 0});
        m_body.reset(new KeptBodyGenerator(story, std::move(items)));
        // Declarations of every prefix the kept elements use.
        for (const NamedNode* e : kept)
            CollectDeclarations(*e, m_declarations);
        if (m_record)
        {
            if (m_record->background)
                CollectDeclarations(*m_record->background, m_declarations);
            for (const auto& u : m_record->unknown)
                CollectDeclarations(u.second, m_declarations);
        }
    }

    ORX::ObjectOrNothing<OfficeOpenXML::NamespaceDecl> getNamespaceDecl() override
    {
        if (m_declared >= m_declarations.size())
            return ORX::ObjectOrNothing<OfficeOpenXML::NamespaceDecl>();
        const auto& d = m_declarations[m_declared++];
        return OfficeOpenXML::NamespaceDecl(d.first.c_str(), d.second.c_str());
    }

    ORX::ObjectOrNothing<ORX::zvstring> Get_mc_Ignorable_Attribute() override
    {
        if (!m_record || !m_record->ignorable.hasValue())
            return ORX::ObjectOrNothing<ORX::zvstring>();
        // Only prefixes declared here: an undeclared one makes the part
        // unreadable to consumers.
        const ORX::zvstring& text = *m_record->ignorable.get();
        ORX::zvstring kept;
        size_t at = 0;
        while (at < text.size())
        {
            while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r'))
                ++at;
            size_t end = at;
            while (end < text.size() && !(text[end] == ' ' || text[end] == '\t' || text[end] == '\n' || text[end] == '\r'))
                ++end;
            if (end == at)
                break;
            const ORX::zvstring token = text.substr(at, end - at);
            at = end;
            bool declared = token == ORX::zvstring(L"w") || token == ORX::zvstring(L"r");
            for (const auto& d : m_declarations)
                declared = declared || d.first == token;
            if (declared)
            {
                if (!kept.empty())
                    kept.push_back(' ');
                kept += token;
            }
        }
        if (kept.empty())
            return ORX::ObjectOrNothing<ORX::zvstring>();
        return kept;
    }

    iCT_Background_Generator* Get_background_Generator() override
    {
        if (!m_record || !m_record->background)
            return nullptr;
        return new OfficeOpenXML::OpaqueGenerator<iCT_Background_Generator>(m_record->background->second);
    }

    iCT_Body_Generator* Get_body_Generator() override { return m_body.release(); }

    const NamedNode* Get_unknown_Node(int row) override
    {
        if (!m_record)
            return nullptr;
        if (row != m_row)
        {
            m_row = row;
            m_unknownAt = 0;
        }
        while (m_unknownAt < m_record->unknown.size())
        {
            const auto& u = m_record->unknown[m_unknownAt++];
            if (u.first == row)
                return &u.second;
        }
        return nullptr;
    }

private:
    DocxDocumentRecord* m_record;
    std::unique_ptr<iCT_Body_Generator> m_body;
    std::vector<std::pair<ORX::zvstring, ORX::zvstring>> m_declarations;
    size_t m_declared = 0;
    int m_row = -2;
    size_t m_unknownAt = 0;
};

class KeptDocumentGenerator : public idocument_Generator
{
public:
    explicit KeptDocumentGenerator(Scribent_DOM& document) : m_document(document) {}
    iCT_Document_Generator* Get_document_Generator() override
    {
        return new KeptDocumentElementGenerator(m_document, DocxRecordOf(m_document));
    }

private:
    Scribent_DOM& m_document;
};

} // namespace

ZavO::WML::idocument_Generator* NewKeptDocumentGenerator(Scribent_DOM& document)
{
    return new KeptDocumentGenerator(document);
}

} } // namespace ORX::ZavOFilter
