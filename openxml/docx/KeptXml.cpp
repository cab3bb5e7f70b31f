#include "openxml/docx/KeptXml.h"

#include "engines/wordprocessing/model/SC_Story.h"
#include "foundation/base/CsException.h"
#include "foundation/engine/Utf8.h"
#include "foundation/xml/Literals.h"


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

} } // namespace ORX::ZavOFilter
