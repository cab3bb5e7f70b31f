#include "foundation/xml/EchoTree.h"
#include "foundation/xml/BindingTableState.h"
#include "foundation/xml/DescriptorConverter.h"
#include "foundation/xml/Literals.h"
#include "foundation/base/CsException.h"
#include "foundation/xml/XmlPartReader.h"

#include <cstring>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <sys/mman.h>

namespace ORX { namespace OfficeOpenXML {

namespace {

// The journal's size at which it is moved to the context's sink.
const std::size_t kSinkChunk = 1 << 16;

std::string Narrow(const ORX::zvstring& text)
{
    std::string s;
    for (unsigned short u : text)
        s += u < 0x80 ? static_cast<char>(u) : '?';
    return s;
}

// prefix:local as the journal shows a name; a code whose text is known
// nowhere shows as "?".
std::string NameString(const XmlName& name)
{
    std::string s;
    for (unsigned int code : {name.GetPrefix(), name.GetLocalName()})
    {
        if (!code)
            continue;
        if (!s.empty())
            s += ':';
        try
        {
            for (const wchar_t* w = Literals::CrcToString(code); *w; ++w)
                s += *w > 0 && *w < 0x80 ? static_cast<char>(*w) : '?';
        }
        catch (const CsException&)
        {
            s += '?';
        }
    }
    return s;
}

} // namespace

void EchoContext::Line(const char* operation)
{
    if (!journaling)
        return;
    journal += operation;
    journal += '\n';
    if (sink && journal.size() >= kSinkChunk)
        Flush();
}

void EchoContext::Line(const char* operation, const std::string& value)
{
    if (!journaling)
        return;
    journal += operation;
    journal += ' ';
    journal += value;
    journal += '\n';
    if (sink && journal.size() >= kSinkChunk)
        Flush();
}

void EchoContext::QuotedLine(const char* operation, const ORX::zvstring& text)
{
    if (!journaling)
        return;
    journal += operation;
    journal += ' ';
    AppendQuoted(journal, text);
    journal += '\n';
    if (sink && journal.size() >= kSinkChunk)
        Flush();
}

void EchoContext::Flush()
{
    if (!sink)
        return;
    if (!journal.empty())
        std::fwrite(journal.data(), 1, journal.size(), sink);
    journal.clear();
}

ORX::zvstring EchoValue::Text() const
{
    switch (kind)
    {
    case kValueText: return length ? ORX::zvstring(units, units + length) : ORX::zvstring();
    case kValueInt:
    case kValuePercent:
    case kValueTwipsPct:
    case kValueCoordinate: return DescriptorConverter<int>::convertToDescriptor(static_cast<int>(number));
    case kValueUnsigned:
    case kValueTime: return DescriptorConverter<unsigned int>::convertToDescriptor(static_cast<unsigned int>(number));
    case kValueHex:
    case kValueHexLeading:
        return HexDescriptorConverter<unsigned int>::convertToDescriptor(static_cast<unsigned int>(number));
    case kValueBool: return DescriptorConverter<bool>::convertToDescriptor(number != 0);
    case kValueDouble:
    case kValueVmlFraction: return DescriptorConverter<double>::convertToDescriptor(real);
    case kValueEnum: return texts ? EnumTextFromValue(texts, static_cast<int>(number)) : ORX::zvstring();
    }
    return ORX::zvstring();
}

std::size_t EchoItems::size() const
{
    std::size_t n = 0;
    for (const EchoItem* i = m_first; i; i = i->next)
        ++n;
    return n;
}

const EchoItem& EchoItems::at(std::size_t index) const
{
    const EchoItem* i = m_first;
    for (; i && index; --index)
        i = i->next;
    if (!i)
        throw CsException(1);
    return *i;
}

EchoTree::~EchoTree()
{
}

namespace {

// The size of the largest blocks: the size of a large page, so that a large
// tree's blocks can each be one page of memory rather than 512 small pages
// (each first touch of a small page costs a trap into the kernel).
const std::size_t kLargeBlock = std::size_t(2) << 20;

// A block of kLargeBlock bytes on a boundary of its size, with the kernel
// asked to back it with one large page; null when no mapping is made.
void* MapLargeBlock()
{
    const std::size_t span = 2 * kLargeBlock;
    void* at = ::mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (at == MAP_FAILED)
        return nullptr;
    char* start = static_cast<char*>(at);
    char* aligned = reinterpret_cast<char*>((reinterpret_cast<std::uintptr_t>(start) + kLargeBlock - 1) &
                                            ~(std::uintptr_t(kLargeBlock) - 1));
    if (aligned > start)
        ::munmap(start, static_cast<std::size_t>(aligned - start));
    const std::size_t tail = static_cast<std::size_t>(start + span - (aligned + kLargeBlock));
    if (tail)
        ::munmap(aligned + kLargeBlock, tail);
#ifdef MADV_HUGEPAGE
    ::madvise(aligned, kLargeBlock, MADV_HUGEPAGE);  // advice only: without it the block is small pages
#endif
    return aligned;
}

// The first touch of a large block is slow (the kernel clears the page
// then): while one block fills, the next is mapped and touched on a thread
// of its own, so that a large tree is built without waiting for it.
class LargeBlocks
{
public:
    LargeBlocks() {}
    ~LargeBlocks()
    {
        if (m_helper.joinable())
            m_helper.join();
        if (m_ready)
            ::munmap(m_ready, kLargeBlock);
    }
    LargeBlocks(const LargeBlocks&) = delete;
    LargeBlocks& operator=(const LargeBlocks&) = delete;

    // The block made ahead when there is one, else a new one (null when
    // none can be mapped); the next is begun at once.
    void* Take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_helper.joinable())
            m_helper.join();
        void* block = m_ready ? m_ready : MapLargeBlock();
        m_ready = nullptr;
        try
        {
            m_helper = std::thread([this] {
                char* next = static_cast<char*>(MapLargeBlock());
                if (next)
                    for (std::size_t at = 0; at < kLargeBlock; at += 4096)
                        next[at] = 0;
                m_ready = next;
            });
        }
        catch (const std::system_error&)
        {
            // No thread: the next block is mapped when it is needed.
        }
        return block;
    }

    // Unmaps the block made ahead, once the helper is done with it.
    void DropReady()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_helper.joinable())
            m_helper.join();
        if (m_ready)
            ::munmap(m_ready, kLargeBlock);
        m_ready = nullptr;
    }

private:
    std::mutex m_mutex;
    std::thread m_helper;
    void* m_ready = nullptr;  // written by the helper, read after it is joined
};

LargeBlocks& TheLargeBlocks()
{
    static LargeBlocks blocks;
    return blocks;
}

void* TakeLargeBlock()
{
    return TheLargeBlocks().Take();
}

} // namespace

void ReleaseLargeBlockAhead()
{
    TheLargeBlocks().DropReady();
}

namespace {

} // namespace

EchoArena::~EchoArena()
{
    while (m_blocks)
    {
        Block* previous = m_blocks->previous;
        if (m_blocks->mapped)
            ::munmap(m_blocks, m_blocks->mapped);
        else
            ::operator delete(m_blocks);
        m_blocks = previous;
    }
}

void* EchoArena::Allocate(std::size_t size, std::size_t align)
{
    std::size_t skip = static_cast<std::size_t>(-reinterpret_cast<std::uintptr_t>(m_at)) & (align - 1);
    if (!m_at || static_cast<std::size_t>(m_end - m_at) < skip + size)
    {
        // Blocks double up to the large-page size, so that a small tree takes
        // little and a large one few blocks; a larger request gets a block of
        // its own.
        const std::size_t header = (sizeof(Block) + 15) & ~std::size_t(15);
        std::size_t blockSize = m_nextSize;
        if (m_nextSize < kLargeBlock)
            m_nextSize *= 2;
        Block* block = nullptr;
        if (blockSize == kLargeBlock && header + size + align <= blockSize)
            block = static_cast<Block*>(TakeLargeBlock());
        if (block)
            block->mapped = blockSize;
        else
        {
            if (blockSize < header + size + align)
                blockSize = header + size + align;
            block = static_cast<Block*>(::operator new(blockSize));
            block->mapped = 0;
        }
        block->previous = m_blocks;
        m_blocks = block;
        m_at = reinterpret_cast<char*>(block) + header;
        m_end = reinterpret_cast<char*>(block) + blockSize;
        skip = static_cast<std::size_t>(-reinterpret_cast<std::uintptr_t>(m_at)) & (align - 1);
    }
    char* at = m_at + skip;
    m_at = at + size;
    return at;
}

bool EchoArena::Extend(const void* at, std::size_t oldSize, std::size_t newSize)
{
    char* p = static_cast<char*>(const_cast<void*>(at));
    if (!p || p + oldSize != m_at || static_cast<std::size_t>(m_end - p) < newSize)
        return false;
    m_at = p + newSize;
    return true;
}

EchoTree* EchoArena::NewNode()
{
    // Nodes of the arena are never destroyed one by one: what they own (a
    // record) belongs to the arena, and their own arena slot stays empty.
    return new (Allocate(sizeof(EchoTree), alignof(EchoTree))) EchoTree;
}

EchoValue* EchoArena::NewValue()
{
    return new (Allocate(sizeof(EchoValue), alignof(EchoValue))) EchoValue;
}

const unsigned short* EchoArena::Copy(const unsigned short* units, std::size_t count)
{
    if (!count)
        return nullptr;
    unsigned short* to = static_cast<unsigned short*>(Allocate(count * sizeof(unsigned short), alignof(unsigned short)));
    std::memcpy(to, units, count * sizeof(unsigned short));
    return to;
}

XmlNode* EchoArena::NewRecord()
{
    m_records.emplace_back(new XmlNode);
    return m_records.back().get();
}

XmlNode::Child* EchoArena::NewUnknown(const XmlName& name)
{
    m_unknowns.emplace_back(new XmlNode::Child(name, XmlNode()));
    return m_unknowns.back().get();
}

EchoArena& ArenaOf(EchoTree& root)
{
    if (!root.arena)
        root.arena.reset(new EchoArena);
    return *root.arena;
}

namespace {

void AppendItem(EchoItem*& first, EchoItem* hint, EchoItem& item)
{
    if (!first)
    {
        first = &item;
        return;
    }
    // The hint is the last item this caller added; another caller may have
    // added after it (two builders on one node).
    EchoItem* last = hint ? hint : first;
    while (last->next)
        last = last->next;
    last->next = &item;
}

} // namespace

EchoTree& AddEchoRootChild(EchoTree& root)
{
    EchoTree* node = ArenaOf(root).NewNode();
    AppendItem(root.first, nullptr, *node);
    return *node;
}

void AddEchoNamespaces(EchoTree& root, const std::vector<ORX::zvstring>& declarations)
{
    if (!root.first || !root.first->IsNode())
        return;
    EchoTree& element = const_cast<EchoTree&>(root.first->Node());
    EchoArena& arena = ArenaOf(root);
    EchoItem* first = element.values;
    EchoItem* last = nullptr;
    for (const ORX::zvstring& text : declarations)
    {
        EchoValue* value = arena.NewValue();
        value->slot = kEchoNamespaceSlot;
        value->kind = kValueText;
        value->number = 0;
        value->units = arena.Copy(text.data(), text.size());
        value->length = static_cast<uint32_t>(text.size());
        AppendItem(first, last, *value);
        last = value;
    }
    element.values = static_cast<EchoValue*>(first);
}

EchoLink::EchoLink(EchoContext& context, EchoTree& node, const char* const* names)
    : m_context(context), m_node(node), m_names(names),
      m_arena(context.madeNode == &node && context.madeIn ? *context.madeIn : ArenaOf(node))
{
    m_context.madeNode = nullptr;
    m_context.madeIn = nullptr;
    m_node.type = names[0];
    ++m_context.liveBuilders;
}

EchoLink::~EchoLink()
{
    --m_context.liveBuilders;
}

XmlNode* EchoLink::Opaque()
{
    if (m_context.captureTypes.empty() || !m_context.captureTypes.count(m_names[0]))
        return nullptr;
    m_context.Line("GetOpaqueOverride");
    m_node.captured = true;
    if (!m_node.record)
        m_node.record = m_arena.NewRecord();
    return static_cast<XmlNode*>(m_node.record);
}

void EchoLink::Initialize(const XmlName& name)
{
    m_node.name = name;
    m_context.Line("InitializeElement");
}

void EchoLink::Contents(const ORX::zvstring& text)
{
    if (!text.empty())
    {
        // Pieces are joined in place while the contents end at the top of
        // the arena, with room reserved by doubling; else copied once more.
        const std::size_t had = m_node.contentsLength;
        const std::size_t need = had + text.size();
        const std::size_t unit = sizeof(unsigned short);
        if (had && need <= m_contentsRoom)
        {
            std::memcpy(const_cast<unsigned short*>(m_node.contents) + had, text.data(), text.size() * unit);
        }
        else if (had && m_contentsRoom && m_arena.Extend(m_node.contents, m_contentsRoom * unit, 2 * need * unit))
        {
            std::memcpy(const_cast<unsigned short*>(m_node.contents) + had, text.data(), text.size() * unit);
            m_contentsRoom = 2 * need;
        }
        else
        {
            const std::size_t room = had ? 2 * need : need;
            unsigned short* to = static_cast<unsigned short*>(m_arena.Allocate(room * unit, alignof(unsigned short)));
            if (had)
                std::memcpy(to, m_node.contents, had * unit);
            std::memcpy(to + had, text.data(), text.size() * unit);
            m_node.contents = to;
            m_contentsRoom = room;
        }
        m_node.contentsLength = static_cast<uint32_t>(need);
    }
    m_context.QuotedLine("Contents", text);
}

void EchoLink::Append(EchoItem& item)
{
    if (m_fallbacks)
        item.replayed = true;
    AppendItem(m_node.first, m_last, item);
    m_last = &item;
}

EchoValue& EchoLink::Record(unsigned int slot, uint8_t kind)
{
    EchoValue* value = m_arena.NewValue();
    value->slot = static_cast<uint16_t>(slot);
    value->kind = kind;
    value->number = 0;
    value->units = nullptr;
    // Leaf setters (Set_<name>_Leaf) stand for a child element: the value
    // takes its place in the child list. Attribute setters
    // (set_<name>_Attribute) give a value of this element.
    if (m_names[1 + slot][0] == 'S')
        Append(*value);
    else
    {
        EchoItem* first = m_node.values;
        AppendItem(first, m_lastValue, *value);
        m_node.values = static_cast<EchoValue*>(first);
        m_lastValue = value;
    }
    return *value;
}

std::string EchoLink::Shown(const ORX::zvstring& text) const
{
    return Narrow(text);
}

void EchoLink::Text(unsigned int slot, const ORX::zvstring& value)
{
    EchoValue& v = Record(slot, kValueText);
    v.units = m_arena.Copy(value.data(), value.size());
    v.length = static_cast<uint32_t>(value.size());
    m_context.QuotedLine(m_names[1 + slot], value);
}

void EchoLink::Int(unsigned int slot, int value)
{
    Record(slot, kValueInt).number = value;
    if (m_context.journaling)
        m_context.Line(m_names[1 + slot], Shown(DescriptorConverter<int>::convertToDescriptor(value)));
}

void EchoLink::Unsigned(unsigned int slot, unsigned int value)
{
    Record(slot, kValueUnsigned).number = value;
    if (m_context.journaling)
        m_context.Line(m_names[1 + slot], Shown(DescriptorConverter<unsigned int>::convertToDescriptor(value)));
}

void EchoLink::Hex(unsigned int slot, unsigned int value)
{
    Record(slot, kValueHex).number = value;
    if (m_context.journaling)
        m_context.Line(m_names[1 + slot], Shown(HexDescriptorConverter<unsigned int>::convertToDescriptor(value)));
}

void EchoLink::Hex8(unsigned int slot, unsigned int value)
{
    Record(slot, kValueHex).number = value;
    if (m_context.journaling)
        m_context.Line(m_names[1 + slot],
                       Shown(HexDescriptorConverter<unsigned int>::convertToDescriptorWithPadding(value, 8)));
}

void EchoLink::Hex2(unsigned int slot, unsigned int value)
{
    Record(slot, kValueHex).number = value;
    if (m_context.journaling)
        m_context.Line(m_names[1 + slot],
                       Shown(value <= 0xFF ? HexDescriptorConverter<unsigned int>::convertToDescriptorWithPadding(value, 2)
                                           : HexDescriptorConverter<unsigned int>::convertToDescriptor(value)));
}

void EchoLink::Bool(unsigned int slot, bool value)
{
    Record(slot, kValueBool).number = value ? 1 : 0;
    if (m_context.journaling)
        m_context.Line(m_names[1 + slot], Shown(DescriptorConverter<bool>::convertToDescriptor(value)));
}

void EchoLink::Double(unsigned int slot, double value)
{
    Record(slot, kValueDouble).real = value;
    if (m_context.journaling)
        m_context.Line(m_names[1 + slot], Shown(DescriptorConverter<double>::convertToDescriptor(value)));
}

void EchoLink::Enum(unsigned int slot, int value, const wchar_t* const* texts)
{
    // The text is made even when not journaling: a value the table cannot
    // name throws here, as it did when every value kept its text.
    const ORX::zvstring text = EnumTextFromValue(texts, value);
    EchoValue& v = Record(slot, kValueEnum);
    v.number = value;
    v.texts = texts;
    if (m_context.journaling)
        m_context.Line(m_names[1 + slot], Shown(text));
}

XmlNode* EchoLink::Unknown(const XmlName& name)
{
    m_context.Line("GetUnknownChildNode", NameString(name));
    EchoTree* child = m_arena.NewNode();
    child->slot = kEchoUnknownSlot;
    XmlNode::Child* record = m_arena.NewUnknown(name);
    child->record = record;
    Append(*child);
    return &record->second;
}

void EchoLink::BeginFallback(const XmlName& name, const XmlNode& block)
{
    m_context.Line("BeginFallback", NameString(name));
    EchoTree* child = m_arena.NewNode();
    child->slot = kEchoUnknownSlot;
    XmlNode::Child* record = m_arena.NewUnknown(name);
    record->second = block;
    child->record = record;
    Append(*child);
    ++m_fallbacks;
}

void EchoLink::EndFallback()
{
    m_context.Line("EndFallback");
    if (m_fallbacks)
        --m_fallbacks;
}

Builder* EchoLink::Child(unsigned int slot, Factory factory)
{
    const char* operation = m_names[1 + slot];
    m_context.Line(operation);
    if (!m_context.refusedGetters.empty() && m_context.refusedGetters.count(operation))
        return nullptr;
    EchoTree* child = m_arena.NewNode();
    child->slot = static_cast<uint16_t>(slot);
    Append(*child);
    m_context.madeNode = child;
    m_context.madeIn = &m_arena;
    struct Clear
    {
        EchoContext& c;
        ~Clear() { c.madeNode = nullptr, c.madeIn = nullptr; }
    } clear{m_context};
    return factory(m_context, *child);
}

void EchoRootState::StartElement(const XmlName& name, const AttributeList& attributes)
{
    EchoTree& node = AddEchoRootChild(m_root);
    m_context.madeNode = &node;
    m_context.madeIn = &ArenaOf(m_root);
    Builder* builder = m_factory(m_type, m_context, node);
    m_context.madeNode = nullptr;
    m_context.madeIn = nullptr;
    BindingTableState::changeState(builder, *this, name, attributes, m_type);
}

} } // namespace ORX::OfficeOpenXML
