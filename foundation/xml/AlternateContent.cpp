#include "foundation/xml/AlternateContent.h"

#include "foundation/xml/XmlNode.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace ORX { namespace OfficeOpenXML {

namespace {

unsigned int AsciiCode(const char* text)
{
    return AsciiNameCode(text);
}

unsigned int McNamespace()
{
    static const unsigned int code = AsciiCode("http://schemas.openxmlformats.org/markup-compatibility/2006");
    return code;
}

} // namespace

// One block whose fallback is being handed to the states: the block, the
// builder told of it, and where the walk through the fallback stands (the
// next child of the fallback, and each element started and not yet ended
// with the position of its next child).
struct FallbackFrame
{
    std::unique_ptr<XmlNode::Child> block;
    Builder* builder;
    const XmlNode* fallback;
    std::size_t next;
    std::vector<std::pair<const XmlNode::Child*, std::size_t>> open;
};

// The blocks being replayed, innermost last: each was met while the one
// before it was replayed.
struct FallbackReplay
{
    std::vector<FallbackFrame> frames;
};

namespace {

// The start tag of a recorded element and its text (the pieces of a
// recorded element's text are joined, so they come before its children).
void StartRecorded(ParsingHandler& handler, const XmlNode::Child& element)
{
    handler.StartElement(element.first, element.second.Attributes());
    if (!element.second.Text().empty())
        handler.CharacterData(element.second.Text());
}

// Hands every fallback of the replay to the states, one event at a time.
// Any event may end a block met inside a fallback, which pushes a frame: no
// reference into the frames is kept across an event.
void Run(ParsingHandler& handler, FallbackReplay& replay)
{
    while (!replay.frames.empty())
    {
        FallbackFrame& frame = replay.frames.back();
        if (frame.open.empty())
        {
            if (!frame.fallback || frame.next >= frame.fallback->Children().size())
            {
                Builder* builder = frame.builder;
                replay.frames.pop_back();
                builder->EndFallback();
                continue;
            }
            const XmlNode::Child& element = frame.fallback->Children()[frame.next++];
            frame.open.emplace_back(&element, 0);
            StartRecorded(handler, element);
            continue;
        }
        std::pair<const XmlNode::Child*, std::size_t>& top = frame.open.back();
        const XmlNode::Child& element = *top.first;
        if (top.second < element.second.Children().size())
        {
            const XmlNode::Child& child = element.second.Children()[top.second++];
            frame.open.emplace_back(&child, 0);
            StartRecorded(handler, child);
            continue;
        }
        frame.open.pop_back();
        handler.EndElement(element.first);
    }
}

// The depth a block met now stands at among the replays.
std::size_t ReplayDepth(const ParsingHandler* handler)
{
    const FallbackReplay* running = handler ? handler->GetReplay() : nullptr;
    return 1 + (running ? running->frames.size() : 0);
}

// Tells the builder of the block and replays the children of its child of
// namespace `space` and local name `local` (none when local is 0); inside a
// replay the block joins it as the innermost frame, to be replayed next.
void Replay(ParsingHandler& handler, Builder* builder, std::unique_ptr<XmlNode::Child> block, unsigned int space,
            unsigned int local)
{
    const XmlNode* fallback = nullptr;
    for (const XmlNode::Child& child : block->second.Children())
        if (local != 0 && child.first.GetLocalName() == local && child.first.GetNamespace() == space)
        {
            fallback = &child.second;
            break;
        }
    builder->BeginFallback(block->first, block->second);
    FallbackFrame frame = {std::move(block), builder, fallback, 0, {}};
    if (FallbackReplay* running = handler.GetReplay())
    {
        running->frames.push_back(std::move(frame));
        return;
    }
    FallbackReplay replay;
    replay.frames.push_back(std::move(frame));
    struct Done
    {
        ParsingHandler& handler;
        ~Done() { handler.SetReplay(nullptr); }
    } done{handler};
    handler.SetReplay(&replay);
    Run(handler, replay);
}

// Records the block as OpaqueState records an element; its end tag starts
// the replay of its child named `local` (of the namespace McNamespace(), or
// of the block's own when `own`) once the state is gone and its parent
// current again.
class AlternateContentState : public ParsingState
{
public:
    AlternateContentState(ParsingHandler* handler, ParsingState* parent, Builder* builder, unsigned int local,
                          bool own, Builder* owned)
        : ParsingState(handler, parent), m_builder(builder), m_block(new XmlNode::Child), m_local(local), m_own(own),
          m_owned(owned)
    {
    }
    ~AlternateContentState() override { delete m_owned; }

    void Initialize(const XmlName& name, const AttributeList& attributes) override
    {
        m_block->first = name;
        m_block->second.Attributes() = attributes;
    }
    void StartElement(const XmlName& name, const AttributeList& attributes) override
    {
        XmlNode::ChildList& children = m_block->second.Children();
        children.emplace_back(name, XmlNode());
        (new OpaqueState(m_handler, this, children.back().second, nullptr))->Initialize(name, attributes);
    }
    void EndElement(const XmlName&) override
    {
        ParsingHandler* handler = m_handler;
        Builder* builder = m_builder;
        const unsigned int space = m_own ? m_block->first.GetNamespace() : McNamespace();
        const unsigned int local = m_local;
        std::unique_ptr<XmlNode::Child> block(std::move(m_block));
        delete this;
        if (handler)
            Replay(*handler, builder, std::move(block), space, local);
    }
    void CharacterData(const ORX::zvstring& text) override { m_block->second.Text() += text; }

private:
    Builder* m_builder;
    std::unique_ptr<XmlNode::Child> m_block;
    unsigned int m_local;
    bool m_own;
    Builder* m_owned;
};

} // namespace

void AppendPrefixesNamedInValue(const XmlName& element, const Attribute& attribute, std::vector<ORX::zvstring>& out)
{
    static const unsigned int kChoice = AsciiCode("Choice"), kRequires = AsciiCode("Requires"),
                              kIgnorable = AsciiCode("Ignorable"), kMustUnderstand = AsciiCode("MustUnderstand"),
                              kProcessContent = AsciiCode("ProcessContent");
    const XmlName& name = attribute.first;
    const unsigned int local = name.GetLocalName();
    bool qualified = false;
    if (name.GetNamespace() == McNamespace())
    {
        if (local == kProcessContent)
            qualified = true;
        else if (local != kIgnorable && local != kMustUnderstand)
            return;
    }
    else if (name.GetPrefix() || local != kRequires || element.GetLocalName() != kChoice ||
             element.GetNamespace() != McNamespace())
        return;
    const ORX::zvstring& text = attribute.second;
    const auto blank = [](unsigned short c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    for (std::size_t at = 0; at < text.size();)
    {
        while (at < text.size() && blank(text[at]))
            ++at;
        std::size_t end = at;
        while (end < text.size() && !blank(text[end]))
            ++end;
        std::size_t stop = end;
        if (qualified)
        {
            // A name without a prefix names none.
            stop = at;
            while (stop < end && text[stop] != ':')
                ++stop;
            if (stop == end)
                stop = at;
        }
        if (stop > at)
        {
            const ORX::zvstring prefix = text.substr(at, stop - at);
            if (std::find(out.begin(), out.end(), prefix) == out.end())
                out.push_back(prefix);
        }
        at = end;
    }
}

bool IsAlternateContent(const XmlName& name)
{
    static const unsigned int kLocal = AsciiCode("AlternateContent");
    return name.GetLocalName() == kLocal && name.GetNamespace() == McNamespace();
}

void EnterAlternateContent(ParsingState& parent, Builder* builder, const XmlName& name,
                           const AttributeList& attributes)
{
    ParsingHandler* handler = parent.GetHandler();
    if (!builder || !handler || ReplayDepth(handler) > static_cast<std::size_t>(kMaxFallbackDepth))
    {
        parent.changeToSkipState(name, attributes);
        return;
    }
    static const unsigned int kFallback = AsciiCode("Fallback");
    (new AlternateContentState(handler, &parent, builder, kFallback, false, nullptr))->Initialize(name, attributes);
}

ParsingState* NewContentReplayState(ParsingHandler* handler, ParsingState* parent, Builder* builder,
                                    unsigned int content, Builder* owned)
{
    // Should the state not be made, the caller still owns the builder.
    const bool deep = ReplayDepth(handler) > static_cast<std::size_t>(kMaxFallbackDepth);
    return new AlternateContentState(handler, parent, builder, deep ? 0 : content, true, owned);
}

} } // namespace ORX::OfficeOpenXML
