#include "foundation/xml/ParsingState.h"
#include "foundation/xml/XmlNode.h"

#include <new>

namespace ORX { namespace OfficeOpenXML {

#if defined(__SANITIZE_ADDRESS__)
#define ZV_POISON_FREE_BLOCKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZV_POISON_FREE_BLOCKS 1
#endif
#endif
#ifdef ZV_POISON_FREE_BLOCKS
#include <sanitizer/asan_interface.h>
#endif

namespace {

// Sizes rounded up to 16 bytes, up to 512; at most kKept blocks of each size
// are kept, a few more than the elements open at once in any real part.
const std::size_t kGrain = 16;
const std::size_t kClasses = 32;
const unsigned kKept = 256;

struct FreeBlock
{
    FreeBlock* next;
};

// Under AddressSanitizer a block on a free list is poisoned past its link,
// and a block handed out is poisoned past the size asked for, so that a use
// of a freed object, or a write past an object into the rest of its block,
// is reported as it would be with the allocator's own blocks. The link stays
// readable: the leak check follows no pointer kept in poisoned memory, and
// would take every block after the first of a list for a leak. Elsewhere
// these do nothing.
inline void Poison(void* block, std::size_t bytes)
{
#ifdef ZV_POISON_FREE_BLOCKS
    ASAN_POISON_MEMORY_REGION(block, bytes);
#else
    (void)block;
    (void)bytes;
#endif
}

inline void Unpoison(void* block, std::size_t bytes)
{
#ifdef ZV_POISON_FREE_BLOCKS
    ASAN_UNPOISON_MEMORY_REGION(block, bytes);
#else
    (void)block;
    (void)bytes;
#endif
}

struct FreeLists
{
    FreeBlock* head[kClasses];
    unsigned count[kClasses];
    bool owned;   // the owner below is in place
    bool closed;  // the thread is ending: blocks go straight back
};

// Trivial, so that reaching it costs no guard; the owner below frees what it
// holds when the thread ends.
thread_local FreeLists t_lists;

struct FreeListsOwner
{
    ~FreeListsOwner()
    {
        for (std::size_t c = 0; c < kClasses; ++c)
        {
            while (FreeBlock* block = t_lists.head[c])
            {
                Unpoison(block, (c + 1) * kGrain);
                t_lists.head[c] = block->next;
                ::operator delete(block);
            }
            t_lists.count[c] = 0;
        }
        t_lists.closed = true;
    }
};

void Own()
{
    thread_local FreeListsOwner owner;
    (void)owner;
}

} // namespace

void* ElementMemory::Allocate(std::size_t size)
{
    const std::size_t c = (size + kGrain - 1) / kGrain;
    if (c == 0 || c > kClasses)
        return ::operator new(size);
    FreeLists& lists = t_lists;
    void* block = lists.head[c - 1];
    if (block)
    {
        Unpoison(block, c * kGrain);
        lists.head[c - 1] = static_cast<FreeBlock*>(block)->next;
        --lists.count[c - 1];
    }
    else
        block = ::operator new(c * kGrain);
    Poison(static_cast<char*>(block) + size, c * kGrain - size);
    return block;
}

void ElementMemory::Release(void* block, std::size_t size) noexcept
{
    if (!block)
        return;
    const std::size_t c = (size + kGrain - 1) / kGrain;
    FreeLists& lists = t_lists;
    if (c == 0 || c > kClasses || lists.count[c - 1] >= kKept || lists.closed)
    {
        if (c != 0 && c <= kClasses)
            Unpoison(block, c * kGrain);
        ::operator delete(block);
        return;
    }
    if (!lists.owned)
    {
        Own();
        lists.owned = true;
    }
    Unpoison(block, c * kGrain);
    FreeBlock* free = static_cast<FreeBlock*>(block);
    free->next = lists.head[c - 1];
    lists.head[c - 1] = free;
    ++lists.count[c - 1];
    Poison(free + 1, c * kGrain - sizeof(FreeBlock));
}

ParsingHandler::~ParsingHandler()
{
    while (m_current)
    {
        ParsingState* state = m_current;
        delete state;
        // A state that was not pushed through this handler would not pop
        // itself; never loop on it.
        if (m_current == state)
            m_current = nullptr;
    }
}

void ParsingHandler::StartElement(const XmlName& name, const AttributeList& attributes)
{
    if (m_current)
        m_current->StartElement(name, attributes);
}

void ParsingHandler::EndElement(const XmlName& name)
{
    if (m_current)
        m_current->EndElement(name);
}

void ParsingHandler::CharacterData(const ORX::zvstring& text)
{
    if (m_current)
        m_current->CharacterData(text);
}

ParsingState::ParsingState(ParsingHandler* handler, ParsingState* parent)
    : m_handler(handler), m_parent(parent)
{
    if (m_handler)
        m_handler->SetState(this);
}

ParsingState::~ParsingState()
{
    if (m_handler)
        m_handler->SetState(m_parent);
}

void ParsingState::SetParser(ParsingHandler* handler)
{
    m_handler = handler;
    if (m_handler)
        m_handler->SetState(this);
}

ParsingState* ParsingState::createSkipState()
{
    return new SkipState(m_handler, this);
}

void ParsingState::changeToSkipState(const XmlName& name, const AttributeList& attributes)
{
    createSkipState()->Initialize(name, attributes);
}

ParsingState* ParsingState::changeToOpaqueState(XmlNode& node, Builder* builder)
{
    // The builder is deleted if the state cannot be allocated.
    ChAutoPtr<Builder> held(builder);
    OpaqueState* state = new OpaqueState(m_handler, this, node, held.getValue());
    held.releaseValue();
    return state;
}

void ParsingState::changeState(Builder* builder, ParsingState& parent, const XmlName& name,
                               const AttributeList& attributes, ChildMaker make, const void* data)
{
    ParsingState* pushed = nullptr;
    if (!builder)
        pushed = parent.createSkipState();
    else
    {
        // Held until a state has it: deleted if GetOpaqueOverride or the
        // state's construction throws.
        ChAutoPtr<Builder> held(builder);
        if (XmlNode* node = held->GetOpaqueOverride())
            pushed = parent.changeToOpaqueState(*node, held.releaseValue());
        else if (ParsingState* own = held->NewOwnState(parent.GetHandler(), &parent))
        {
            held.releaseValue();
            pushed = own;
        }
        else
        {
            pushed = make(parent.GetHandler(), &parent, held.getValue(), data);
            held.releaseValue();
        }
    }
    pushed->Initialize(name, attributes);
}

AttributeList::const_iterator ParsingState::GetAttributeIter(const AttributeList& attributes,
                                                             unsigned int local)
{
    AttributeList::const_iterator it = attributes.begin();
    for (; it != attributes.end(); ++it)
        if (it->first.GetLocalName() == local)
            break;
    return it;
}

AttributeList::const_iterator ParsingState::GetAttributeIter(const AttributeList& attributes,
                                                             unsigned int prefix, unsigned int local)
{
    AttributeList::const_iterator it = attributes.begin();
    for (; it != attributes.end(); ++it)
        if (it->first.GetPrefix() == prefix && it->first.GetLocalName() == local)
            break;
    return it;
}

void SkipState::Initialize(const XmlName&, const AttributeList&) {}

void SkipState::StartElement(const XmlName&, const AttributeList&)
{
    ++m_depth;
}

void SkipState::EndElement(const XmlName&)
{
    if (m_depth != 0)
        --m_depth;
    else
        delete this;
}

void SkipState::CharacterData(const ORX::zvstring&) {}

} } // namespace ORX::OfficeOpenXML
