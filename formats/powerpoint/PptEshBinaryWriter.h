#pragma once
#include <cstdint>

#include "formats/officeart/EshBinaryWriter.h"

// The OfficeArt writer of a .ppt stream. Besides OfficeArt records it writes
// the headers of PowerPoint atoms and opens PowerPoint containers; every
// container is opened with the number of children it expects and closed,
// its header rewritten with its real length, once that many were written.
// A "false" level counts children without a record of its own: the children
// of a root (which has no record in the file) and the PowerPoint client
// records of a shape, group or background, which the caller writes after
// the shape's OfficeArt part.
class PptEshBinaryWriter : public EshBinaryWriter
{
public:
    // The stream receives the headers of beginAtom/endAtom even before (or
    // without) start; it is not owned.
    explicit PptEshBinaryWriter(SsrwOOStream* stream);
    ~PptEshBinaryWriter() override;

    using EshBinaryWriter::beginContainer;
    // Counts one child, then opens the object's container record expecting
    // the object's children (a programmable tag's data with version 0).
    void beginContainer(EshObject& object);
    // A false level on top is popped; a container gets its real length.
    void endContainer() override;
    bool needToEndCurrentContainer();
    uint32_t getStackDepth() const;
    // A level without a record, expecting the object's children.
    void beginFalseContainer(EshObject& object);
    bool isFalseContainer();
    void endFalseContainer();
    // Counts one child, notes the position in the header and writes it;
    // endAtom rewrites it with the bytes written since.
    void beginAtom(EshHeader& header);
    void endAtom();
    // The 8 header bytes at the header's offset.
    void writeHeader(const EshHeader& header);
    // One lower count on the innermost level (0 with none open).
    int32_t decChildCount();

    // The shape's container is inside a group that is itself in a group;
    // false with fewer levels open.
    bool isChildShape() override;
    bool isChildGroup() override;
    void writeRoot(EshRoot& root) override;
    void writeObject(EshBackground& background) override;
    void writeObject(EshShape& shape) override;
    void writeObject(EshGroup& group) override;
    using EshBinaryWriter::writeObject;
    // A client anchor keeps the width it was read with (8 bytes when new);
    // other atoms go to the OfficeArt record writer.
    void writeAtom(EshAtom& atom) override;
    // A PowerPoint client anchor (0xF010) unless the rectangle is all 0.
    void writeClientAnchor(EshContentBase& object) override;

private:
    // The header that many levels below the top, or null.
    const EshHeader* headerBelowTop(uint32_t levels);

    SsrwOOStream* m_headerStream;
    EshHeader m_atom;
};
