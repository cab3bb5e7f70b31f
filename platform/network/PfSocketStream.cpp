/*
 * Carries the bytes of one connected socket through the main run loop without blocking. A read
 * source reports bytes as long as reading is not paused, and a write source exists just while a
 * cut-short write waits for space. Both feed report(), which calls the owner's handler; the owner
 * then calls read() or write(). A source id of 0 means no source, and a descriptor of -1 means
 * closed, which the delayed callbacks check before they report.
 */
#include "platform/network/PfSocketStream.h"

#include "platform/runtime/PfRunLoop.h"
#include "platform/runtime/PfTimer.h"

#include <cerrno>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace pf {

// A negative descriptor gives a stream without a socket. The existing status flags are read first
// so that adding O_NONBLOCK keeps them.
SocketStream::SocketStream(int fd) : m_fd(fd)
{
    if (m_fd >= 0)
    {
        int flags = fcntl(m_fd, F_GETFL);
        if (flags >= 0)
            fcntl(m_fd, F_SETFL, flags | O_NONBLOCK);
        fcntl(m_fd, F_SETFD, FD_CLOEXEC);
    }
}

SocketStream::~SocketStream()
{
    // Sources go before the descriptor: once it is closed, its number may be given to another
    // file, which the loop would then watch.
    if (m_readSource)
        RunLoop::main().removeSource(m_readSource);
    if (m_writeSource)
        RunLoop::main().removeSource(m_writeSource);
    if (m_fd >= 0)
        ::close(m_fd);
}

void SocketStream::report(StreamEvent event)
{
    // The handler may close and drop the stream: keep a copy and the object.
    Ref<Object> self = weak_from_this().lock();
    Handler handler = m_handler;
    // An empty handler drops the event; this is how close() and closeAfterLingering() silence the
    // stream.
    if (handler)
        handler(event);
}

void SocketStream::open(Handler handler)
{
    RunLoop::checkMainThread();
    m_handler = std::move(handler);
    // Without a socket the handler is kept but nothing is scheduled; a subclass sends its own
    // events through report().
    if (m_fd < 0)
        return;
    watchBytes();
    // The weak reference lets the stream be destroyed before the next turn, and the descriptor
    // check covers a close() in between.
    Weak<Object> weak = weak_from_this();
    RunLoop::main().performAfter(0, [weak] {
        if (Ref<Object> self = weak.lock())
        {
            auto* stream = static_cast<SocketStream*>(self.get());
            if (stream->m_fd >= 0)
                stream->report(StreamEvent::OpenCompleted);
        }
    });
}

void SocketStream::watchBytes()
{
    // Keeps to a single read source, so resuming twice does no harm.
    if (m_readSource || m_fd < 0)
        return;
    Weak<Object> weak = weak_from_this();
    m_readSource = RunLoop::main().addSource(m_fd, POLLIN, [this, weak](short revents) {
        // The lock comes first: `this` may be used only once the object is known to be alive, and
        // it stays alive during the report.
        Ref<Object> self = weak.lock();
        if (!self || m_fd < 0)
            return;
        if (revents & POLLNVAL)
            report(StreamEvent::ErrorOccurred);
        else if (revents & (POLLIN | POLLHUP | POLLERR))
            report(StreamEvent::HasBytesAvailable); // a read then sees the end or the error
    });
}

void SocketStream::pauseReading(bool paused)
{
    // Resuming after the end falls through to the removal below. A socket at its end stays
    // readable, so watching it again would report on turn after turn.
    if (!paused && !m_atEnd)
    {
        watchBytes();
        return;
    }
    if (m_readSource)
        RunLoop::main().removeSource(m_readSource);
    m_readSource = 0;
}

ssize_t SocketStream::read(uint8_t* buffer, size_t length)
{
    if (m_fd < 0)
        return -1;
    // recv() with a length of 0 could also return 0, which would be taken for the peer's end.
    if (length == 0)
        return 0;
    for (;;)
    {
        ssize_t n = ::recv(m_fd, buffer, length, 0);
        if (n > 0)
            return n;
        if (n == 0)
        {
            // The end is reported once, however often read() is called after it, and on a later
            // turn, so the caller has already seen the 0 when EndEncountered arrives.
            if (!m_atEnd)
            {
                m_atEnd = true;
                pauseReading(true); // the descriptor stays readable from now on
                Weak<Object> weak = weak_from_this();
                RunLoop::main().performAfter(0, [weak] {
                    if (Ref<Object> self = weak.lock())
                    {
                        auto* stream = static_cast<SocketStream*>(self.get());
                        if (stream->m_fd >= 0)
                            stream->report(StreamEvent::EndEncountered);
                    }
                });
            }
            return 0;
        }
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return 0;
        m_error = errno;
        return -1;
    }
}

ssize_t SocketStream::write(const uint8_t* bytes, size_t length)
{
    if (m_fd < 0)
        return -1;
    if (length == 0)
        return 0;
    for (;;)
    {
        // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of a SIGPIPE
        // that would end the process.
        ssize_t n = ::send(m_fd, bytes, length, MSG_NOSIGNAL);
        if (n >= 0)
        {
            // If 6000 of 10000 bytes are taken, 6000 is returned and the caller keeps the other
            // 4000 to send on HasSpaceAvailable; nothing is buffered here.
            if (static_cast<size_t>(n) < length)
                watchSpace(true);
            return n;
        }
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
        {
            watchSpace(true);
            return 0;
        }
        m_error = errno;
        return -1;
    }
}

// Turning it on marks the socket full and adds one write source; turning it off marks space and
// removes the source.
void SocketStream::watchSpace(bool on)
{
    if (on)
    {
        m_hasSpace = false;
        if (m_writeSource || m_fd < 0)
            return;
        Weak<Object> weak = weak_from_this();
        m_writeSource = RunLoop::main().addSource(m_fd, POLLOUT, [this, weak](short revents) {
            Ref<Object> self = weak.lock();
            if (!self || m_fd < 0)
                return;
            // Done before the report: a socket with space stays writable and would fire each turn,
            // and a write in the handler that is cut short again must be able to add a new source
            // that stays.
            watchSpace(false);
            if (revents & (POLLERR | POLLNVAL))
                report(StreamEvent::ErrorOccurred);
            else
                report(StreamEvent::HasSpaceAvailable);
        });
        return;
    }
    m_hasSpace = true;
    if (m_writeSource)
        RunLoop::main().removeSource(m_writeSource);
    m_writeSource = 0;
}

// May be called again once closed. Turns still pending find the descriptor at -1 and report
// nothing.
void SocketStream::close()
{
    if (m_readSource)
        RunLoop::main().removeSource(m_readSource);
    if (m_writeSource)
        RunLoop::main().removeSource(m_writeSource);
    m_readSource = m_writeSource = 0;
    m_handler = nullptr;
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

} // namespace pf

namespace pf {

// Needs a stream owned by a shared pointer, since the source and the timer hold it. The owner may
// let go of it right after the call.
void SocketStream::closeAfterLingering(double seconds, size_t maxBytes)
{
    if (m_fd < 0)
        return;
    m_handler = nullptr;
    if (m_writeSource)
        RunLoop::main().removeSource(m_writeSource);
    m_writeSource = 0;
    if (m_readSource)
        RunLoop::main().removeSource(m_readSource);
    m_readSource = 0;
    ::shutdown(m_fd, SHUT_WR);
    // The loop's source and timer keep the stream until it closes.
    Ref<SocketStream> self = std::static_pointer_cast<SocketStream>(shared_from_this());
    // Shared because the callback cannot change its own captured values; the count has to last
    // from one call to the next.
    auto left = std::make_shared<size_t>(maxBytes);
    Ref<Timer> timer = Timer::scheduled(seconds, false, [self](Timer&) { self->close(); });
    m_readSource = RunLoop::main().addSource(m_fd, POLLIN, [self, left, timer](short) {
        uint8_t sink[16384];
        const ssize_t n = ::recv(self->m_fd, sink, sizeof sink, MSG_DONTWAIT);
        // With the default of 1048576 bytes and full reads of 16384, 63 reads leave 16384; the
        // 64th is no longer smaller than that and closes the stream. The peer's end (0) and real
        // errors close it as well.
        if (n > 0 && size_t(n) < *left)
        {
            *left -= size_t(n);
            return;
        }
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            return;
        // Without this the timer would hold the stream until its time ran out.
        timer->invalidate();
        self->close();
    });
}

} // namespace pf
