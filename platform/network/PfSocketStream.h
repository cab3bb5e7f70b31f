#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <sys/types.h>

#include "platform/runtime/PfObject.h"

namespace pf {

// What a stream tells its owner.
enum class StreamEvent
{
    OpenCompleted,
    HasBytesAvailable,
    HasSpaceAvailable,
    ErrorOccurred,
    EndEncountered,
};

// The two byte streams of one connected socket (its reading and its writing
// side), scheduled on the main run loop. The stream owns the descriptor and
// closes it with close() or its end. Reads and writes never block: read
// answers what is there, write what the socket takes; when a write is cut
// short the stream watches for space and reports HasSpaceAvailable once it
// comes. A subclass may supply the bytes itself (a recorded stream):
// read, write and the rest are virtual.
class SocketStream : public Object
{
public:
    using Handler = std::function<void(StreamEvent)>;

    // Takes the connected socket (made non-blocking here).
    explicit SocketStream(int fd);
    ~SocketStream() override;
    SocketStream(const SocketStream&) = delete;
    SocketStream& operator=(const SocketStream&) = delete;

    // Schedules both sides on the main run loop and reports OpenCompleted
    // on the next turn; events then go to the handler. Main thread only.
    virtual void open(Handler handler);
    // Bytes read (> 0); 0 when nothing is there now or the peer has ended
    // its side (atEnd() then answers true and EndEncountered follows); -1
    // on an error (error() holds errno).
    virtual ssize_t read(uint8_t* buffer, size_t length);
    // Bytes written (>= 0; fewer than asked when the socket is full, and
    // HasSpaceAvailable follows once it takes more); -1 on an error.
    virtual ssize_t write(const uint8_t* bytes, size_t length);
    // Whether the last write was not cut short since the socket last
    // reported space.
    virtual bool hasSpaceAvailable() const { return m_hasSpace; }
    virtual bool atEnd() const { return m_atEnd; }
    // Stops (true) or resumes (false) the HasBytesAvailable events, for an
    // owner that takes no more bytes for now.
    virtual void pauseReading(bool paused);
    int error() const { return m_error; }
    // Leaves the run loop and closes the socket; no further events.
    virtual void close();
    // Ends the writing side at once and closes once the peer has ended its
    // side, maxBytes more bytes have come (read and dropped) or the seconds
    // have passed: the close after an error answer, so that bytes the peer
    // is still sending do not reset the connection before it has read the
    // answer. No further events.
    virtual void closeAfterLingering(double seconds = 2, size_t maxBytes = 1 << 20);
    bool isOpen() const { return m_fd >= 0; }

protected:
    // For subclasses that supply their bytes themselves: no socket.
    SocketStream() = default;
    void report(StreamEvent event);
    bool m_hasSpace = true;
    bool m_atEnd = false;
    int m_error = 0;

private:
    void watchSpace(bool on);
    void watchBytes();

    int m_fd = -1;
    int m_readSource = 0;
    int m_writeSource = 0;
    Handler m_handler;
};

} // namespace pf
