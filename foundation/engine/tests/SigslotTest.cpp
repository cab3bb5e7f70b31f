#include "foundation/engine/sigslot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace sigslot_test {

using sigslot::has_slots;
using sigslot::signal0;
using sigslot::signal1;

namespace {

class Receiver : public has_slots<>
{
public:

    void onInt(int v)
    {
        ++calls;
        sum += v;
    }
    void onOther(int) { ++otherCalls; }
    void onString(std::string s)
    {
        received.push_back(s);
        s += " changed"; // a copy: the next slot must not see this
    }
    void onNothing() { ++calls; }
    void onThrow(int v)
    {
        ++calls;
        if (v < 0)
            throw v;
    }
    void onShared(std::shared_ptr<int> p) { seenCount = p.use_count(); }
    virtual void onVirtual(int) { ++calls; }

    // Number of records of signals that this receiver keeps.
    uint32_t senderCount() const { return m_senders.m_count; }

    int calls = 0;
    int otherCalls = 0;
    int sum = 0;
    long seenCount = 0;
    std::vector<std::string> received;
};

class DerivedReceiver : public Receiver
{
public:
    void onVirtual(int) override { derivedCalls += 1; }
    int derivedCalls = 0;
};

} // namespace

TEST(Sigslot, DuplicateConnectionsAndSingleDisconnect)
{
    signal1<int> sig;
    Receiver r;
    sig.emit(1); // no connections: nothing happens
    sig.connect(&r, &Receiver::onInt);
    sig.connect(&r, &Receiver::onInt);
    sig.connect(&r, &Receiver::onOther);
    EXPECT_EQ(r.senderCount(), 3u);
    sig.emit(5);
    EXPECT_EQ(r.calls, 2);
    EXPECT_EQ(r.sum, 10);
    EXPECT_EQ(r.otherCalls, 1);

    sig.disconnect(&r); // the first connection only
    EXPECT_EQ(r.senderCount(), 2u);
    sig.emit(1);
    EXPECT_EQ(r.calls, 3);
    EXPECT_EQ(r.otherCalls, 2);

    Receiver stranger;
    sig.disconnect(&stranger); // not connected: no change
    sig.emit(1);
    EXPECT_EQ(r.calls, 4);
    EXPECT_EQ(r.otherCalls, 3);

    sig.disconnect_all();
    EXPECT_EQ(r.senderCount(), 0u);
    sig.emit(1);
    EXPECT_EQ(r.calls, 4);
}

TEST(Sigslot, DestroyingEitherSideDisconnects)
{
    signal1<int> a, b;
    Receiver keep;
    {
        Receiver gone;
        a.connect(&gone, &Receiver::onInt);
        b.connect(&gone, &Receiver::onInt);
        a.connect(&keep, &Receiver::onInt);
    }
    a.emit(1);
    b.emit(1);
    EXPECT_EQ(keep.calls, 1);

    auto sig = std::make_unique<signal1<int>>();
    auto r1 = std::make_unique<Receiver>();
    sig->connect(r1.get(), &Receiver::onInt);
    sig->connect(r1.get(), &Receiver::onInt);
    sig->connect(&keep, &Receiver::onInt);
    sig.reset();
    EXPECT_EQ(r1->senderCount(), 0u);
    EXPECT_EQ(keep.senderCount(), 1u); // still connected to a
    r1.reset(); // touches no freed signal (ASan)

    // Receiver-side disconnect_all removes every connection of the receiver.
    a.connect(&keep, &Receiver::onOther);
    b.connect(&keep, &Receiver::onInt);
    keep.disconnect_all();
    EXPECT_EQ(keep.senderCount(), 0u);
    a.emit(1);
    b.emit(1);
    EXPECT_EQ(keep.calls, 1);
    EXPECT_EQ(keep.otherCalls, 0);
}

TEST(Sigslot, ThrowingSlotStopsEmissionAndUnlocks)
{
    signal1<int> sig;
    Receiver first, second;
    sig.connect(&first, &Receiver::onThrow);
    sig.connect(&second, &Receiver::onThrow);
    EXPECT_THROW(sig.emit(-1), int);
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 0);
    sig.emit(1); // would deadlock if the lock had been kept
    EXPECT_EQ(first.calls, 2);
    EXPECT_EQ(second.calls, 1);
}

TEST(Sigslot, ArgumentsAreCopiesAndVirtualSlotsDispatch)
{
    signal1<std::string> text;
    Receiver a, b;
    text.connect(&a, &Receiver::onString);
    text.connect(&b, &Receiver::onString);
    std::string s = "hello";
    text.emit(s);
    EXPECT_EQ(a.received, std::vector<std::string>{"hello"});
    EXPECT_EQ(b.received, std::vector<std::string>{"hello"});
    EXPECT_EQ(s, "hello");

    signal1<std::shared_ptr<int>> shared;
    shared.connect(&a, &Receiver::onShared);
    auto p = std::make_shared<int>(1);
    shared.emit(p);
    EXPECT_GT(a.seenCount, 1); // the slot held its own reference
    EXPECT_EQ(p.use_count(), 1); // and gave it back

    signal1<int> sig;
    DerivedReceiver d;
    sig.connect(static_cast<Receiver*>(&d), &Receiver::onVirtual);
    sig.emit(1);
    EXPECT_EQ(d.derivedCalls, 1);
    EXPECT_EQ(d.calls, 0);
}

TEST(Sigslot, SignalWithoutArgument)
{
    signal0<> sig;
    Receiver r;
    sig.connect(&r, &Receiver::onNothing);
    sig.connect(&r, &Receiver::onNothing);
    sig.emit();
    EXPECT_EQ(r.calls, 2);
    sig.disconnect(&r);
    sig.emit();
    EXPECT_EQ(r.calls, 3);
    {
        signal0<> other;
        other.connect(&r, &Receiver::onNothing);
    }
    EXPECT_EQ(r.senderCount(), 1u);
}

TEST(Sigslot, DuplicatedAndCopiedConnections)
{
    signal1<int> sig;
    Receiver r, other;
    sig.connect(&r, &Receiver::onInt);
    sig.connect(&other, &Receiver::onInt);
    sig.connect(&r, &Receiver::onOther);
    {
        // A second receiver takes over the slots of the first; its owner
        // records the signal, as slot_duplicate leaves the records alone.
        Receiver twin;
        sig.slot_duplicate(&r, &twin);
        EXPECT_EQ(twin.senderCount(), 0u);
        twin.signal_connect(&sig);
        twin.signal_connect(&sig);
        sig.emit(2);
        EXPECT_EQ(twin.calls, 1);
        EXPECT_EQ(twin.otherCalls, 1);
        EXPECT_EQ(r.calls, 1);
        EXPECT_EQ(other.calls, 1);
        sig.slot_duplicate(&r, &r); // same receiver: nothing to add
        sig.emit(0);
        EXPECT_EQ(r.calls, 2);

        // A copied signal has the same connections, recorded by the receivers.
        signal1<int> sigCopy(sig);
        EXPECT_EQ(r.senderCount(), 4u);
        sigCopy.emit(1);
        EXPECT_EQ(r.calls, 3);
        EXPECT_EQ(twin.calls, 3);
    }
    EXPECT_EQ(r.senderCount(), 2u);
    EXPECT_EQ(other.senderCount(), 1u);
    sig.emit(1);
    EXPECT_EQ(r.calls, 4);

    // Receiver-side removal drops every connection to it and does not call it back.
    sig.slot_disconnect(&r);
    EXPECT_EQ(r.senderCount(), 2u);
    sig.emit(1);
    EXPECT_EQ(r.calls, 4);
    EXPECT_EQ(other.calls, 5);
    r.disconnect_all();
}

// Seeded rounds of connections, emissions, disconnections and destructions of
// both sides in shuffled orders, checked against a model of the connection
// counts.
TEST(Sigslot, RandomRoundsMatchModel)
{
    std::mt19937 rng(12345);
    for (int round = 0; round < 1000; ++round)
    {
        const int nSignals = 1 + static_cast<int>(rng() % 4);
        const int nReceivers = 1 + static_cast<int>(rng() % 4);
        std::vector<std::unique_ptr<signal1<int>>> signals;
        std::vector<std::unique_ptr<Receiver>> receivers;
        for (int i = 0; i < nSignals; ++i)
            signals.push_back(std::make_unique<signal1<int>>());
        for (int i = 0; i < nReceivers; ++i)
            receivers.push_back(std::make_unique<Receiver>());
        // links[s][r]: number of connections from signal s to receiver r.
        std::vector<std::vector<int>> links(nSignals, std::vector<int>(nReceivers, 0));
        std::vector<int> expectedCalls(nReceivers, 0);

        const int steps = 10 + static_cast<int>(rng() % 30);
        for (int step = 0; step < steps; ++step)
        {
            int s = static_cast<int>(rng() % nSignals);
            int r = static_cast<int>(rng() % nReceivers);
            bool live = signals[s] && receivers[r];
            switch (rng() % 8)
            {
            case 0:
            case 1:
            case 2:
                if (live)
                {
                    signals[s]->connect(receivers[r].get(), &Receiver::onInt);
                    ++links[s][r];
                }
                break;
            case 3:
            case 4:
                if (signals[s])
                {
                    signals[s]->emit(1);
                    for (int i = 0; i < nReceivers; ++i)
                        expectedCalls[i] += links[s][i];
                }
                break;
            case 5:
                if (live)
                {
                    signals[s]->disconnect(receivers[r].get());
                    links[s][r] = std::max(0, links[s][r] - 1);
                }
                break;
            case 6:
                if (rng() % 2)
                {
                    signals[s].reset();
                    for (int i = 0; i < nReceivers; ++i)
                        links[s][i] = 0;
                }
                else if (signals[s])
                {
                    signals[s]->disconnect_all();
                    for (int i = 0; i < nReceivers; ++i)
                        links[s][i] = 0;
                }
                break;
            case 7:
                if (receivers[r] && rng() % 2)
                    receivers[r]->disconnect_all();
                else
                    receivers[r].reset();
                for (int i = 0; i < nSignals; ++i)
                    links[i][r] = 0;
                break;
            }
            for (int i = 0; i < nReceivers; ++i)
            {
                if (!receivers[i])
                    continue;
                ASSERT_EQ(receivers[i]->calls, expectedCalls[i]) << "round " << round << " step " << step;
                uint32_t recorded = 0;
                for (int j = 0; j < nSignals; ++j)
                    recorded += static_cast<uint32_t>(links[j][i]);
                ASSERT_EQ(receivers[i]->senderCount(), recorded) << "round " << round << " step " << step;
            }
        }
        // Tear down what is left in a shuffled order of both kinds.
        std::vector<int> order;
        for (int i = 0; i < nSignals + nReceivers; ++i)
            order.push_back(i);
        std::shuffle(order.begin(), order.end(), rng);
        for (int i : order)
        {
            if (i < nSignals)
                signals[i].reset();
            else
                receivers[i - nSignals].reset();
        }
    }
}

namespace {

// Records the sequence numbers it receives; slots run on the emitting thread.
class Recorder : public has_slots<>
{
public:
    void onSeq(int seq) { seen.push_back(seq); }
    uint32_t senderCount() const { return m_senders.m_count; }
    std::vector<int> seen;
};

} // namespace

// One thread emits while another connects and disconnects receivers (both
// take the signal's lock first). Every receiver must see an unbroken run of
// emissions, from its connection to its disconnection or the last emission.
TEST(Sigslot, EmitWhileConnectingOnAnotherThread)
{
    const int nReceivers = 200;
    signal1<int> sig;
    std::vector<std::unique_ptr<Recorder>> recorders;
    for (int i = 0; i < nReceivers; ++i)
        recorders.push_back(std::make_unique<Recorder>());
    std::vector<bool> disconnected(nReceivers, false);

    std::atomic<bool> connectingDone(false);
    std::atomic<int> emitted(0);
    int lastSeq = -1;
    std::thread emitter([&] {
        int seq = 0;
        int after = 0;
        while (after < 20)
        {
            if (connectingDone.load())
                ++after;
            sig.emit(seq);
            lastSeq = seq++;
            emitted.store(seq);
        }
    });
    std::thread connector([&] {
        for (int i = 0; i < nReceivers; ++i)
        {
            sig.connect(recorders[i].get(), &Recorder::onSeq);
            if (i % 3 == 2)
            {
                sig.disconnect(recorders[i - 1].get());
                disconnected[i - 1] = true;
            }
            // Let a few emissions pass between connections.
            int target = emitted.load() + 2;
            while (emitted.load() < target)
                std::this_thread::yield();
        }
        connectingDone.store(true);
    });
    connector.join();
    emitter.join();

    for (int i = 0; i < nReceivers; ++i)
    {
        const std::vector<int>& seen = recorders[i]->seen;
        for (size_t k = 1; k < seen.size(); ++k)
            ASSERT_EQ(seen[k], seen[k - 1] + 1) << "receiver " << i;
        if (!disconnected[i])
        {
            ASSERT_FALSE(seen.empty()) << "receiver " << i;
            EXPECT_EQ(seen.back(), lastSeq) << "receiver " << i;
        }
        EXPECT_EQ(recorders[i]->senderCount(), disconnected[i] ? 0u : 1u);
    }
    // Half the receivers die before the signal, the rest after it.
    for (int i = 0; i < nReceivers; i += 2)
        recorders[i].reset();
}

}  // namespace sigslot_test
