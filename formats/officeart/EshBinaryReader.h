#pragma once
#include <cstdint>

#include "formats/officeart/EshHeader.h"
#include "foundation/base/ChAutoPointable.h"
#include "foundation/containers/ChStack.h"

class EshAtom;
class EshBackground;
class EshContainer;
class EshContentBase;
class EshGroup;
class EshMark;
class EshObject;
class EshObjectFactory;
class EshParserVisitor;
class EshPatriarch;
class EshRecord;
class EshRoot;
class EshShape;
class EshShapeDefaults;
class SsrwOOStream;

// Reads one OfficeArt record tree from a stream, lazily. After start it knows
// only the extent of the top-level record; read(EshRoot&) lists that record's
// header, and the caller then positions the reader on a child (seek), makes
// an object for the child's type with the factory and reads it
// (read(EshObject&)). Containers come back with their child headers only,
// atoms with their body, and the record groups that form shape defaults,
// patriarchs, groups, shapes and backgrounds as those drawing objects.
//
// Child headers are classified on the way: a shape container (0xF004) is
// listed as a patriarch (5), group (6), shape (7) or background (12), a
// property table of the drawing group (with a tertiary table right after it)
// as shape defaults (4). Every length from the stream is checked against the
// container it lies in, and every step of a walk moves forward, so damaged
// streams end with CsException 7013, 7009 or 1004.
//
// The format readers derive from it and override the client hooks, which
// receive the client anchor (0xF010), client data (0xF011) and client text
// box (0xF00D) records of each shape; here they do nothing.
class EshBinaryReader : public ChAutoPointable
{
public:
    EshBinaryReader();
    ~EshBinaryReader() override;

    // Finishes first. No stream: 7001. The top-level record must have a full
    // header, fit in the bytes available and be an OfficeArt record (else
    // 7009). The stream is not owned and is left at the start position.
    virtual void start(SsrwOOStream* stream);
    // Forgets the stream and deletes the parser; the read position stays.
    virtual void finish();
    // Lists the top-level record as the root's only child (none for an empty
    // record). Only at the start position (else 7010).
    virtual void read(EshRoot& root);
    // Finds the next header of the object's type from the read position on
    // (7000 when there is none) and reads the object; afterwards the reader
    // stands on a container's first child or after an atom or drawing object.
    virtual void read(EshObject& object);
    virtual void mark(EshMark& mark) const;
    virtual void seek(const EshMark& mark);
    // Positions on child i of the innermost open container, which must be
    // this one (empty stack: 1000, another container: 1004).
    virtual void seek(const EshContainer& container, uint32_t index);
    // Positions on child i of the root, leaving every open container.
    virtual void seek(const EshRoot& root, uint32_t index);
    // Reads the header at a position and turns record groups into semantic
    // headers (type 4, 5, 6, 7 or 12, version 0, instance 0).
    virtual void getObjectHeader(uint32_t position, EshHeader& header);
    // The raw header at the read position (cached).
    virtual const EshHeader& getNextHeader();
    // Reads a record's body at the header's place; 1004 when the record's
    // type differs from the header's.
    virtual void readRecordData(EshRecord& record, const EshHeader& header);
    virtual void readObject(EshContainer& container);
    virtual void readObject(EshAtom& atom);
    virtual void readObject(EshShapeDefaults& defaults);
    virtual void readObject(EshPatriarch& patriarch);
    virtual void readObject(EshBackground& background);
    virtual void readObject(EshShape& shape);
    virtual void readObject(EshGroup& group);
    virtual void readClientAnchor(EshContentBase& object, const EshHeader& header);
    virtual void readClientData(EshContentBase& object, const EshHeader& header);
    virtual void readClientTextBox(EshShape& shape, const EshHeader& header);

    // The factory is not owned; without one a plain factory is used.
    void setObjectFactory(EshObjectFactory* factory) { m_factory = factory; }
    bool isStarted() const { return m_stream != nullptr; }
    bool atEnd() const { return m_readPosition == m_endPosition; }
    // The parser; 1003 unless started.
    EshParserVisitor& checkStarted() const;
    void readNextRecord(EshRecord& record);
    // Steps into a container (version 15, except 0x36B3) or over anything
    // else, then leaves every container read to its end. The header must be
    // at the read position (else 1004) and the step must stay inside the
    // top-level record (else 1004); a negative length, or a container nested
    // more than 1024 deep, is refused (7013).
    void movePastObject(const EshHeader& header);
    // Walks headers from the read position until one of the type (true), or
    // to the end of the top-level record (false).
    bool findObjectHeader(EshHeader& header, uint16_t type);

    uint32_t getReadPosition() const { return m_readPosition; }
    uint32_t getStartPosition() const { return m_startPosition; }
    uint32_t getEndPosition() const { return m_endPosition; }
    // The number of containers the read position is inside.
    uint32_t getDepth() const { return m_containers.count; }

protected:
    SsrwOOStream* getStream() const { return m_stream; }

private:
    EshBinaryReader(const EshBinaryReader&) = delete;
    EshBinaryReader& operator=(const EshBinaryReader&) = delete;

    // Reads the shape container at the read position; its child headers
    // come back raw.
    void readShapeContainer(EshContainer& container);

    SsrwOOStream* m_stream;
    EshParserVisitor* m_parser;
    EshObjectFactory* m_factory;
    uint32_t m_startPosition;
    uint32_t m_endPosition;
    ChStack<EshHeader> m_containers;
    uint32_t m_readPosition;
    EshHeader m_currentHeader;
};
