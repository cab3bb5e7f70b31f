#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "formats/officeart/EshIterator.h"
#include "formats/officeart/render/EshDrawingTree.h"

class EshShape;
class EshContentBase;

// The shapes standing at the top of one OfficeArt drawing (a drawing
// container, 0xF002, read whole), each handed to the renderer alone: how a
// host that places every top-level shape itself (a word-processing
// document's shape anchors) draws them one at a time.
class EshDrawingShapes
{
public:
    // Reads the drawing container at offset of the bytes, which the object
    // keeps; damaged records end with the reader's CsException.
    void read(std::shared_ptr<const std::vector<unsigned char>> bytes, uint32_t offset);

    // The top-level shape of that id (a group's own shape for a group; not
    // a shape inside a group), or null.
    EshContentBase* topShape(uint32_t shapeId) const;
    // The shape of that id anywhere in the drawing (a group's member too),
    // or null.
    EshContentBase* anyShape(uint32_t shapeId) const;
    // A walk (the caller's) for EshRenderer::renderRoot whose children are
    // that shape alone; null where topShape is.
    EshIterator<EshObject>* rootOf(uint32_t shapeId) const;

private:
    std::shared_ptr<const std::vector<unsigned char>> m_bytes;
    EshDrawingTree m_tree;
    // Shape id to its place among the top group's children.
    std::map<uint32_t, std::pair<EshContentBase*, uint32_t>> m_shapes;
};
