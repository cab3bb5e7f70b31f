/*
 * Turns a buffer of nested records into a tree of owned objects and offers iterators and a flat
 * list over it. Reading runs one loop over an explicit stack of open containers: it seeks the
 * reader to the next child, has the factory create the object, lets the reader fill it and hangs
 * it under its parent. Client anchors are decoded on the way through the callback of the host
 * format. Iterators and listed pointers borrow from the tree, so another read or the tree's
 * destruction invalidates them.
 */
#include "formats/officeart/render/EshDrawingTree.h"

#include "formats/officeart/EshBinaryReader.h"
#include "formats/officeart/EshContainer.h"
#include "formats/officeart/EshContentBase.h"
#include "formats/officeart/EshMark.h"
#include "formats/officeart/EshObjectFactory.h"
#include "formats/officeart/EshRoot.h"
#include "formats/storage/SsrwOOMemStream.h"
#include "foundation/base/ByteOrder.h"
#include "foundation/base/CsException.h"

// Children are held by pointer so that a node keeps its address while its parent's list grows; the
// reading loop stores raw pointers to nodes.
struct EshDrawingTree::Node
{
    std::unique_ptr<EshObject> object;
    std::vector<std::unique_ptr<Node>> children;
};

namespace {

typedef EshDrawingTree::Node Node;

// A walk over one list of sibling nodes.
class NodeIterator : public EshIterator<EshObject>
{
public:
    NodeIterator(const std::vector<std::unique_ptr<Node>>* list, size_t at) : m_list(list), m_at(at) {}
    // Allocates a new iterator that the caller must delete; at the end it is an empty walk rather
    // than null.
    EshIterator<EshObject>* getChildrenIterator() const override
    {
        if (isAtEnd())
            return new NullEshIterator<EshObject>();
        return new NodeIterator(&(*m_list)[m_at]->children, 0);
    }
    EshObject* getObject() const override { return isAtEnd() ? nullptr : (*m_list)[m_at]->object.get(); }
    void advance() override
    {
        if (!isAtEnd())
            ++m_at;
    }
    bool isAtEnd() const override { return !m_list || m_at >= m_list->size(); }

private:
    const std::vector<std::unique_ptr<Node>>* m_list;
    size_t m_at;
};

// The reader with the host format's client anchors.
class TreeReader : public EshBinaryReader
{
public:
    TreeReader(const unsigned char* data, uint32_t size, const EshDrawingTree::AnchorReader& anchors)
        : m_data(data), m_size(size), m_anchors(anchors)
    {
    }
    // Takes the anchor's body straight from the buffer by the header's offset. When the callback
    // refuses the body, the object's bounds stay untouched.
    void readClientAnchor(EshContentBase& object, const EshHeader& header) override
    {
        // Summed in 64 bits, since an offset near the 32-bit limit plus the length could wrap
        // round and pass the size check.
        const uint64_t body = uint64_t(header.m_offset) + EshHeader::Size;
        if (header.m_dataLength < 0 || body + uint32_t(header.m_dataLength) > m_size)
            throw CsException(7013);
        CsRect<int32_t> bounds(0, 0, 0, 0);
        if (m_anchors && m_anchors(m_data + body, uint32_t(header.m_dataLength), bounds))
            object.getContentData().getBounds() = bounds;
    }

private:
    const unsigned char* m_data;
    uint32_t m_size;
    const EshDrawingTree::AnchorReader& m_anchors;
};

// A container whose children are still being read: next is the index of the following child, mark
// the reader's position to return to. The root's mark stays unused.
struct Frame
{
    Node* node;
    EshMark mark;
    uint32_t next;
    uint32_t depth;
};

// Lists parents before their children, with a stack in place of recursion. A node without an
// object, as in a tree not yet read, adds nothing.
void collect(const Node& node, std::vector<EshObject*>& out)
{
    std::vector<const Node*> pending{&node};
    while (!pending.empty())
    {
        const Node* n = pending.back();
        pending.pop_back();
        if (n->object)
            out.push_back(n->object.get());
        // Pushed last to first, so for children A and B, A is popped first and its whole subtree
        // is listed before B.
        for (size_t i = n->children.size(); i-- > 0;)
            pending.push_back(n->children[i].get());
    }
}

} // namespace

// The root node exists from the start, so walks over an unread tree can dereference it without a
// check.
EshDrawingTree::EshDrawingTree() : m_root(new Node()) {}

// Defined here because deleting the root needs the complete Node type, which the header only
// declares.
EshDrawingTree::~EshDrawingTree() {}

// The body stores top before left while the rectangle takes left first: 10, 20, 300, 200 gives
// left 20, top 10, right 300, bottom 200. Other lengths leave bounds unchanged.
bool EshDrawingTree::readPowerPointAnchor(const unsigned char* body, uint32_t length, CsRect<int32_t>& bounds)
{
    if (length == 8)
    {
        bounds = CsRect<int32_t>(CsLeReadShort(body + 2),
                                 CsLeReadShort(body),
                                 CsLeReadShort(body + 4),
                                 CsLeReadShort(body + 6));
        return true;
    }
    if (length == 16)
    {
        bounds = CsRect<int32_t>(CsLeReadLong(body + 4),
                                 CsLeReadLong(body),
                                 CsLeReadLong(body + 8),
                                 CsLeReadLong(body + 12));
        return true;
    }
    return false;
}

void EshDrawingTree::read(const unsigned char* data, uint32_t size, uint32_t offset, const AnchorReader& anchors)
{
    // Dropping the old tree first and building in a local root means an exception leaves an empty
    // tree, not a partial one.
    m_root.reset(new Node());
    std::unique_ptr<Node> root(new Node());
    EshRoot* rootObject = new EshRoot();
    root->object.reset(rootObject);

    void* buffer = const_cast<unsigned char*>(data);
    SsrwOOMemStream stream(&buffer, size);
    stream.seek(static_cast<int32_t>(offset), STG_START);
    EshObjectFactory factory;
    TreeReader reader(data, size, anchors);
    reader.setObjectFactory(&factory);
    reader.start(&stream);
    reader.read(*rootObject);

    std::vector<Frame> frames;
    frames.push_back(Frame{root.get(), EshMark(), 0, 0});
    while (!frames.empty())
    {
        Frame& frame = frames.back();
        EshObject& parent = *frame.node->object;
        if (frame.next >= parent.getNumChildren())
        {
            frames.pop_back();
            continue;
        }
        // The index moves on before the child is handled, so a child skipped by continue is not
        // visited again.
        const uint32_t index = frame.next++;
        const uint32_t depth = frame.depth;
        Node* parentNode = frame.node;
        EshHeader child;
        if (parentNode == root.get())
        {
            child = *rootObject->getChildHeader(static_cast<int32_t>(index));
            reader.seek(*rootObject, index);
        }
        else
        {
            // The cast holds because only objects that passed the dynamic_cast below get a frame;
            // the root is handled above.
            EshContainer& container = static_cast<EshContainer&>(parent);
            child = *container.getChildHeader(static_cast<int32_t>(index));
            // Reading an earlier child's subtree has moved the reader, so it returns to this
            // container's mark before seeking the child by index.
            reader.seek(frame.mark);
            reader.seek(container, index);
        }

        std::unique_ptr<EshObject> object;
        bool descend = false;
        if (EshIsRecordType(child.m_recordType))
        {
            object.reset(factory.createObject(child.m_recordType, child.m_version));
            // A record type the factory does not know is skipped with everything inside it,
            // whereas a failed creation in the next branch ends the read.
            if (!object)
                continue;
            reader.read(*object);
            // Both tests are needed: a container record whose object is no EshContainer stays in
            // the tree as a leaf.
            descend = child.m_version == EshHeader::ContainerVersion && dynamic_cast<EshContainer*>(object.get());
        }
        else if (child.m_version != EshHeader::ContainerVersion && child.m_recordType <= 28)
        {
            // A drawing object made from a record group.
            object.reset(factory.createObject(child.m_recordType, 0));
            if (!object)
                throw CsException(1004);
            reader.read(*object);
        }
        else
            continue; // a record of the host format

        std::unique_ptr<Node> node(new Node());
        node->object = std::move(object);
        Node* added = node.get();
        parentNode->children.push_back(std::move(node));
        if (descend)
        {
            // The root has depth 0 and the top-level container 1, so 127 nested containers pass
            // and the 128th throws.
            if (depth + 1 >= MaxDepth)
                throw CsException(7013);
            Frame inner{added, EshMark(), 0, depth + 1};
            // Marked straight after the container's own read, before any child moves the reader.
            reader.mark(inner.mark);
            frames.push_back(inner);
        }
    }
    reader.finish();
    m_root = std::move(root);
}

// The root sits in no sibling list, so it needs its own one-step walk. The caller deletes the
// returned iterator.
EshIterator<EshObject>* EshDrawingTree::getRootIterator() const
{
    // A list of one: the root node itself.
    struct RootWalk : public EshIterator<EshObject>
    {
        explicit RootWalk(const Node* root) : m_root(root), m_done(false) {}
        EshIterator<EshObject>* getChildrenIterator() const override
        {
            if (m_done)
                return new NullEshIterator<EshObject>();
            return new NodeIterator(&m_root->children, 0);
        }
        EshObject* getObject() const override { return m_done ? nullptr : m_root->object.get(); }
        void advance() override { m_done = true; }
        // A tree without a root object is at its end from the start.
        bool isAtEnd() const override { return m_done || !m_root->object; }
        const Node* m_root;
        bool m_done;
    };
    return new RootWalk(m_root.get());
}

// The search begins below the root object, which is therefore not matched. The result walks on
// through the siblings of the match, whatever their type, not to the next match.
EshIterator<EshObject>* EshDrawingTree::find(uint16_t type) const
{
    // Depth first: the list and position of each node on the way.
    struct Step
    {
        const std::vector<std::unique_ptr<Node>>* list;
        size_t at;
    };
    std::vector<Step> steps{{&m_root->children, 0}};
    while (!steps.empty())
    {
        Step& step = steps.back();
        if (step.at >= step.list->size())
        {
            steps.pop_back();
            continue;
        }
        const Node& node = *(*step.list)[step.at];
        if (node.object && node.object->getType() == type)
            return new NodeIterator(step.list, step.at);
        // Advanced before the push, which may reallocate the stack and invalidate step; when the
        // children are done, the search resumes at the next sibling.
        ++step.at;
        steps.push_back(Step{&node.children, 0});
    }
    return new NullEshIterator<EshObject>();
}

// The root object comes first in the list, and the tree keeps ownership of all the pointers.
std::vector<EshObject*> EshDrawingTree::objects() const
{
    std::vector<EshObject*> out;
    collect(*m_root, out);
    return out;
}
