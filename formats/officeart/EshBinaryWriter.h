#pragma once
#include <cstdint>

#include "formats/officeart/EshHeader.h"
#include "foundation/base/ChAutoPointable.h"
#include "foundation/containers/ChStack.h"

class EshAtom;
class EshBackground;
class EshContentBase;
class EshGroup;
class EshObject;
class EshOpt;
class EshPatriarch;
class EshRecordWriterVisitor;
class EshRoot;
class EshShape;
class EshShapeDefaults;
class SsrwOOStream;

// Writes an OfficeArt drawing tree to a stream, object by object in stream
// order (a container, then each of its children). Containers are opened with
// the number of children they expect and closed when the last of them has
// been written; the drawing objects (patriarch, group, shape, background,
// shape defaults) are expanded into the records that carry them.
//
// The format writers derive from it: they override the client hooks and the
// two child tests, and install a client visitor in the record writer after
// start (each start makes a new record writer).
class EshBinaryWriter : public ChAutoPointable
{
public:
    EshBinaryWriter();
    ~EshBinaryWriter() override;

    // Finishes first (7011 while a container is open); no stream: 7001. The
    // stream is not owned.
    virtual void start(SsrwOOStream* stream);
    // 7011 while a container is open; otherwise forgets the stream.
    virtual void finish();
    // Writes one object as the next child of the innermost open container,
    // then closes every container whose children have all been written.
    // Not started: 1003; a drawing-object type other than 1, 3, 4, 5, 6, 7
    // and 12: 1004.
    virtual void write(EshObject& object);
    virtual void writeAtom(EshAtom& atom);
    // Opens a container record expecting count children.
    virtual void beginContainer(uint16_t type, int16_t instance, int32_t count);
    // Closes the innermost open container (1000 when there is none).
    virtual void endContainer();
    // Whether the shape or group being written lies in a group (and so is
    // placed by a child anchor); false here.
    virtual bool isChildShape();
    virtual bool isChildGroup();
    // Writes nothing here.
    virtual void writeRoot(EshRoot& root);
    virtual void writeObject(EshPatriarch& patriarch);
    virtual void writeObject(EshShapeDefaults& defaults);
    virtual void writeObject(EshBackground& background);
    virtual void writeObject(EshShape& shape);
    virtual void writeObject(EshGroup& group);
    // The client records; nothing here.
    virtual void writeClientAnchor(EshContentBase& object);
    virtual void writeClientData(EshContentBase& object);
    virtual void writeClientTextBox(EshShape& shape);

    // Writes the table only when it holds a property.
    void writeOptIfNotEmpty(EshOpt& table);
    void closeFinishedContainers();
    // A child anchor with the object's bounds when its shape record has the
    // child flag, else the client anchor hook.
    void writeAnchor(EshContentBase& object);
    // A group's own records inside its open container: its coordinate space,
    // shape record, property tables and anchor.
    void writeGroupRecords(EshGroup& group);

    // Null while not started.
    EshRecordWriterVisitor* getRecordWriter() const { return m_recordWriter; }
    bool isStarted() const { return m_stream != nullptr; }
    uint32_t getOpenContainerCount() const { return m_openContainers.count; }
    // The children the innermost open container still expects (0 when none
    // is open).
    int32_t getPendingChildCount() const { return m_pendingChildren.count ? m_pendingChildren.top() : 0; }

protected:
    // Marks a background's shape record and, for a background made here, its
    // table (a background without a line); one read from a file keeps the
    // table the file gave it.
    static void markBackground(EshBackground& background);
    // The open levels, innermost on top: the children each still expects
    // and its header. A format writer may push levels of its own.
    ChStack<int32_t>& pendingChildren() { return m_pendingChildren; }
    ChStack<EshHeader>& openContainers() { return m_openContainers; }
    // 1003 while not started.
    EshRecordWriterVisitor& recordWriter();
    SsrwOOStream* getStream() const { return m_stream; }

private:
    EshBinaryWriter(const EshBinaryWriter&) = delete;
    EshBinaryWriter& operator=(const EshBinaryWriter&) = delete;

    SsrwOOStream* m_stream;
    EshRecordWriterVisitor* m_recordWriter;
    ChStack<int32_t> m_pendingChildren;
    ChStack<EshHeader> m_openContainers;
};
