#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "formats/officeart/EshIterator.h"
#include "foundation/geometry/CsRect.h"

class EshObject;

// One OfficeArt drawing read whole into memory: the drawing objects and
// records of the tree with their children, for walks through EshIterator
// (the renderer's input). Shapes and groups carry their bounds: a child
// anchor as read, a client anchor through the anchor reader of the host
// format.
class EshDrawingTree
{
public:
    // Turns a client anchor's body into bounds; false leaves them empty.
    typedef std::function<bool(const unsigned char* body, uint32_t length, CsRect<int32_t>& bounds)> AnchorReader;

    // Records nest at most this deep.
    enum : uint32_t { MaxDepth = 128 };

    EshDrawingTree();
    ~EshDrawingTree();
    EshDrawingTree(const EshDrawingTree&) = delete;
    EshDrawingTree& operator=(const EshDrawingTree&) = delete;

    // Reads the record tree whose top-level record starts at offset. Damaged
    // records end with the reader's CsException; the tree is then empty.
    void read(const unsigned char* data, uint32_t size, uint32_t offset, const AnchorReader& anchors);
    void read(const unsigned char* data, uint32_t size, uint32_t offset)
    {
        read(data, size, offset, readPowerPointAnchor);
    }

    // A presentation's client anchor: top, left, right, bottom as four 16-bit
    // values (8 bytes) or four 32-bit values (16 bytes).
    static bool readPowerPointAnchor(const unsigned char* body, uint32_t length, CsRect<int32_t>& bounds);

    // A walk standing on the root, whose only child is the top-level record.
    EshIterator<EshObject>* getRootIterator() const;
    // A walk standing on the first object of the type anywhere in the tree
    // (depth first), or at its end.
    EshIterator<EshObject>* find(uint16_t type) const;
    // Every object of the tree in depth-first order.
    std::vector<EshObject*> objects() const;

    struct Node;

private:
    std::unique_ptr<Node> m_root;
};
