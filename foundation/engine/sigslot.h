#pragma once
// Signals and slots: a signal calls member functions (slots) of receiver
// objects. Every connection is recorded on both sides, so destroying either
// side removes it from the other.
//
// Each signal and each receiver has its own non-recursive mutex. Locks are
// taken signal first, then receiver (connect, disconnect, signal destruction),
// or receiver first, then each signal (receiver disconnect_all and
// destruction); emit holds only the signal's lock while the slots run. So a
// slot must not connect to, disconnect from, emit or destroy the signal that
// is calling it, and a receiver must not be destroyed on one thread while a
// signal it is connected to is connected, disconnected or destroyed on another.
#include <pthread.h>

#include <list>
#include <memory>
#include <utility>

#include "foundation/containers/ChVector.h"

namespace sigslot {

// Locking policy: one default (non-recursive) POSIX mutex per object.
class multi_threaded_local
{
public:
    multi_threaded_local() { pthread_mutex_init(&m_mutex, nullptr); }
    // A copy gets a mutex of its own; assignment keeps the target's mutex.
    multi_threaded_local(const multi_threaded_local&) { pthread_mutex_init(&m_mutex, nullptr); }
    multi_threaded_local& operator=(const multi_threaded_local&) { return *this; }
    virtual ~multi_threaded_local() { pthread_mutex_destroy(&m_mutex); }

    virtual void lock() { pthread_mutex_lock(&m_mutex); }
    virtual void unlock() { pthread_mutex_unlock(&m_mutex); }

private:
    pthread_mutex_t m_mutex;
};

// Holds an object's lock for a scope, so that an exception unlocks it.
template <class mt_policy>
class lock_block
{
public:
    explicit lock_block(mt_policy* mutex) : m_mutex(mutex) { m_mutex->lock(); }
    ~lock_block() { m_mutex->unlock(); }

private:
    lock_block(const lock_block&) = delete;
    lock_block& operator=(const lock_block&) = delete;
    mt_policy* m_mutex;
};

template <class mt_policy = multi_threaded_local>
class has_slots;

template <class mt_policy = multi_threaded_local>
class _signal_base : public mt_policy
{
public:
    // Removes every connection to the receiver without calling it back.
    virtual void slot_disconnect(has_slots<mt_policy>* pslot) = 0;
    // Connects the new receiver to every slot the old one is connected to.
    virtual void slot_duplicate(const has_slots<mt_policy>* poldslot, has_slots<mt_policy>* pnewslot) = 0;
};

// Base of every receiver: records the signals connected to it, one entry per
// connection, and disconnects from all of them when it dies.
template <class mt_policy>
class has_slots : public mt_policy
{
public:
    has_slots() : m_senders(10) {}

    virtual ~has_slots() { disconnect_all(); }

    // Called by a signal's connect.
    void signal_connect(_signal_base<mt_policy>* sender)
    {
        lock_block<mt_policy> lock(this);
        m_senders.push_back(sender);
    }

    // Called by a signal: forgets one record of it.
    void signal_disconnect(_signal_base<mt_policy>* sender)
    {
        lock_block<mt_policy> lock(this);
        for (uint32_t i = 0; i < m_senders.m_count; ++i)
        {
            if (m_senders[i] == sender)
            {
                m_senders.erase(i);
                return;
            }
        }
    }

    // Disconnects from every signal. A signal recorded twice is asked twice;
    // the second request finds nothing left to remove.
    void disconnect_all()
    {
        lock_block<mt_policy> lock(this);
        for (uint32_t i = 0; i < m_senders.m_count; ++i)
            m_senders[i]->slot_disconnect(this);
        m_senders.resize(0);
    }

protected:
    ChVector<_signal_base<mt_policy>*> m_senders;

private:
    // Receivers are not copied: a copy would have to be connected while its
    // derived part does not exist yet (the connections point at the derived
    // class), and a plain copy of the records would outlive their signals.
    // slot_duplicate serves an owner that connects a complete copy itself.
    has_slots(const has_slots&) = delete;
    has_slots& operator=(const has_slots&) = delete;
};

// Connection interfaces. A signal owns its connections and deletes them
// through these interfaces, hence the virtual destructors.
template <class mt_policy = multi_threaded_local>
class _connection_base0
{
public:
    virtual ~_connection_base0() {}
    virtual has_slots<mt_policy>* getdest() const = 0;
    virtual void emit() = 0;
    virtual _connection_base0* clone() = 0;
    virtual _connection_base0* duplicate(has_slots<mt_policy>* pnewdest) = 0;
};

template <class arg1_type, class mt_policy = multi_threaded_local>
class _connection_base1
{
public:
    virtual ~_connection_base1() {}
    virtual has_slots<mt_policy>* getdest() const = 0;
    virtual void emit(arg1_type a1) = 0;
    virtual _connection_base1* clone() = 0;
    virtual _connection_base1* duplicate(has_slots<mt_policy>* pnewdest) = 0;
};

template <class dest_type, class mt_policy = multi_threaded_local>
class _connection0 : public _connection_base0<mt_policy>
{
public:
    _connection0(dest_type* pobject, void (dest_type::*pmemfun)()) : m_pobject(pobject), m_pmemfun(pmemfun) {}

    has_slots<mt_policy>* getdest() const override { return m_pobject; }
    void emit() override { (m_pobject->*m_pmemfun)(); }
    _connection_base0<mt_policy>* clone() override { return new _connection0(*this); }
    _connection_base0<mt_policy>* duplicate(has_slots<mt_policy>* pnewdest) override
    {
        return new _connection0(static_cast<dest_type*>(pnewdest), m_pmemfun);
    }

private:
    dest_type* m_pobject;
    void (dest_type::*m_pmemfun)();
};

template <class dest_type, class arg1_type, class mt_policy = multi_threaded_local>
class _connection1 : public _connection_base1<arg1_type, mt_policy>
{
public:
    _connection1(dest_type* pobject, void (dest_type::*pmemfun)(arg1_type)) : m_pobject(pobject), m_pmemfun(pmemfun) {}

    has_slots<mt_policy>* getdest() const override { return m_pobject; }
    // a1 is this connection's own copy of the emitted value; it is handed on.
    void emit(arg1_type a1) override { (m_pobject->*m_pmemfun)(std::forward<arg1_type>(a1)); }
    _connection_base1<arg1_type, mt_policy>* clone() override { return new _connection1(*this); }
    _connection_base1<arg1_type, mt_policy>* duplicate(has_slots<mt_policy>* pnewdest) override
    {
        return new _connection1(static_cast<dest_type*>(pnewdest), m_pmemfun);
    }

private:
    dest_type* m_pobject;
    void (dest_type::*m_pmemfun)(arg1_type);
};

namespace detail {

// The connection list and the operations that do not depend on the slot
// arguments; Connection is a connection interface.
template <class Connection, class mt_policy>
class signal_list : public _signal_base<mt_policy>
{
public:
    signal_list() {}

    // A copy has the same connections, each recorded by its receiver.
    signal_list(const signal_list& s) : _signal_base<mt_policy>()
    {
        signal_list& source = const_cast<signal_list&>(s);
        lock_block<mt_policy> lock(&source);
        for (Connection* c : source.m_connected_slots)
            add(std::unique_ptr<Connection>(c->clone()));
    }

    ~signal_list() override { disconnect_all(); }

    void disconnect_all()
    {
        lock_block<mt_policy> lock(this);
        for (Connection* c : m_connected_slots)
        {
            c->getdest()->signal_disconnect(this);
            delete c;
        }
        m_connected_slots.clear();
    }

    // Removes the first connection to the receiver only.
    void disconnect(has_slots<mt_policy>* pclass)
    {
        lock_block<mt_policy> lock(this);
        for (auto it = m_connected_slots.begin(); it != m_connected_slots.end(); ++it)
        {
            if ((*it)->getdest() == pclass)
            {
                delete *it;
                m_connected_slots.erase(it);
                pclass->signal_disconnect(this);
                return;
            }
        }
    }

    void slot_disconnect(has_slots<mt_policy>* pslot) override
    {
        lock_block<mt_policy> lock(this);
        for (auto it = m_connected_slots.begin(); it != m_connected_slots.end();)
        {
            auto next = std::next(it);
            if ((*it)->getdest() == pslot)
            {
                delete *it;
                m_connected_slots.erase(it);
            }
            it = next;
        }
    }

    void slot_duplicate(const has_slots<mt_policy>* oldtarget, has_slots<mt_policy>* newtarget) override
    {
        lock_block<mt_policy> lock(this);
        if (oldtarget == newtarget)
            return;
        // Only the connections there before: the appended ones go to newtarget.
        size_t n = m_connected_slots.size();
        auto it = m_connected_slots.begin();
        for (size_t i = 0; i < n; ++i, ++it)
        {
            if ((*it)->getdest() != oldtarget)
                continue;
            std::unique_ptr<Connection> copy((*it)->duplicate(newtarget));
            m_connected_slots.push_back(copy.get());
            copy.release();
        }
    }

protected:
    // Appends a connection and has its receiver record this signal. The
    // caller holds the lock. If the receiver cannot record it, the connection
    // is dropped again so that neither side points at the other.
    void add(std::unique_ptr<Connection> conn)
    {
        has_slots<mt_policy>* dest = conn->getdest();
        m_connected_slots.push_back(conn.get());
        Connection* added = conn.release();
        try
        {
            dest->signal_connect(this);
        }
        catch (...)
        {
            m_connected_slots.pop_back();
            delete added;
            throw;
        }
    }

    std::list<Connection*> m_connected_slots;

private:
    signal_list& operator=(const signal_list&) = delete;
};

} // namespace detail

template <class mt_policy = multi_threaded_local>
class _signal_base0 : public detail::signal_list<_connection_base0<mt_policy>, mt_policy>
{
};

template <class arg1_type, class mt_policy = multi_threaded_local>
class _signal_base1 : public detail::signal_list<_connection_base1<arg1_type, mt_policy>, mt_policy>
{
};

template <class mt_policy = multi_threaded_local>
class signal0 : public _signal_base0<mt_policy>
{
public:
    template <class desttype>
    void connect(desttype* pclass, void (desttype::*pmemfun)())
    {
        lock_block<mt_policy> lock(this);
        this->add(std::unique_ptr<_connection_base0<mt_policy>>(new _connection0<desttype, mt_policy>(pclass, pmemfun)));
    }

    void emit()
    {
        lock_block<mt_policy> lock(this);
        auto& slots = this->m_connected_slots;
        for (auto it = slots.begin(); it != slots.end();)
        {
            auto next = std::next(it);
            (*it)->emit();
            it = next;
        }
    }
};

template <class arg1_type, class mt_policy = multi_threaded_local>
class signal1 : public _signal_base1<arg1_type, mt_policy>
{
public:
    template <class desttype>
    void connect(desttype* pclass, void (desttype::*pmemfun)(arg1_type))
    {
        lock_block<mt_policy> lock(this);
        this->add(std::unique_ptr<_connection_base1<arg1_type, mt_policy>>(
            new _connection1<desttype, arg1_type, mt_policy>(pclass, pmemfun)));
    }

    // Calls every slot in connection order, each with its own copy of a1. If
    // a slot throws, the rest are skipped and the signal is unlocked.
    void emit(arg1_type a1)
    {
        lock_block<mt_policy> lock(this);
        auto& slots = this->m_connected_slots;
        for (auto it = slots.begin(); it != slots.end();)
        {
            auto next = std::next(it);
            (*it)->emit(a1);
            it = next;
        }
    }
};

// Bases for classes that are themselves signals.
template <class mt_policy = multi_threaded_local>
class SingleSignal0 : public signal0<mt_policy>
{
};

template <class arg1_type, class mt_policy = multi_threaded_local>
class SingleSignal1 : public signal1<arg1_type, mt_policy>
{
};

} // namespace sigslot
