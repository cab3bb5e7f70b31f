#include "openxml/xlsx/XlsxSharedStrings.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <random>
#include <thread>

using ORX::XlsXFilter::SharedStringIndices;

namespace {

// The part read to its end while the looking thread stands still: its
// signal handler asks the reading thread to add the entries and end the
// part, and waits (a bounded while: the look-up may hold the lock End
// takes) until it has, giving the processor to it meanwhile.
std::atomic<bool> g_readNow(false);
std::atomic<bool> g_readDone(false);

void StandStillWhileThePartIsRead(int)
{
    if (g_readDone.load())
        return;
    g_readNow.store(true);
    timespec start = {}, now = {};
    clock_gettime(CLOCK_MONOTONIC, &start);
    while (!g_readDone.load())
    {
        clock_gettime(CLOCK_MONOTONIC, &now);
        if ((now.tv_sec - start.tv_sec) * 1000000000L + (now.tv_nsec - start.tv_nsec) > 2000000L)
            break;
        sched_yield();
    }
}

} // namespace

// A cell that looks for an entry just as the reading thread adds the last
// entries and ends the part finds it, wherever its thread is interrupted.
// A look-up that saw the entry missing, stood still while the part was read
// to its end, and then saw the part ended gave "no such entry": the cell
// lost its text (a small workbook's only string, once in a CI run on a busy
// machine). Each round interrupts the looking thread with a signal at a
// moment that moves around its look-up; the handler holds the thread there
// while the part is read out, as a busy machine's scheduler may.
TEST(SharedStringIndices, EntryAddedWhileTheLookUpStandsStillIsFound)
{
    struct sigaction action = {};
    struct sigaction before = {};
    action.sa_handler = StandStillWhileThePartIsRead;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ASSERT_EQ(0, sigaction(SIGUSR1, &action, &before));

    const int rounds = 100000;
    std::atomic<int> round(-1);
    std::atomic<int> finished(-1);
    std::atomic<SharedStringIndices*> current(nullptr);
    int lost = 0;
    std::thread looking([&] {
        std::minstd_rand random(11);
        for (int r = 0; r < rounds; ++r)
        {
            SharedStringIndices indices;
            indices.Begin();
            g_readNow.store(false);
            g_readDone.store(false);
            current.store(&indices);
            round.store(r);
            // Atomic loads: a ThreadSanitizer build takes a signal at its
            // next atomic operation, so the handler runs as the signal comes.
            const int spins = static_cast<int>(random() % 1000);
            for (int spin = 0; spin < spins; ++spin)
                g_readDone.load();
            uint32_t index = 0;
            if (!indices.Find(1, index))
                ++lost;
            else
                EXPECT_EQ(6u, index);
            // The round's part is read out before the next round.
            while (finished.load() < r)
                std::this_thread::yield();
            EXPECT_EQ(2u, indices.size());
            EXPECT_FALSE(indices.Find(2, index));
        }
    });
    const pthread_t lookingThread = looking.native_handle();
    std::thread reading([&] {
        std::minstd_rand random(13);
        for (int r = 0; r < rounds; ++r)
        {
            while (round.load() < r)
                std::this_thread::yield();
            SharedStringIndices* indices = current.load();
            const int spins = static_cast<int>(random() % 400);
            for (volatile int spin = 0; spin < spins; ++spin)
            {
            }
            pthread_kill(lookingThread, SIGUSR1);
            // Read on when the handler asks, or when the look-up waits for
            // the entry (the signal came after it, or not yet).
            const auto limit = std::chrono::steady_clock::now() + std::chrono::microseconds(200);
            while (!g_readNow.load() && std::chrono::steady_clock::now() < limit)
            {
            }
            indices->Add(5);
            indices->Add(6);
            indices->End(true);
            g_readDone.store(true);
            finished.store(r);
        }
    });
    reading.join();
    looking.join();
    sigaction(SIGUSR1, &before, nullptr);
    EXPECT_EQ(0, lost) << "of " << rounds << " rounds";
}

// Without Begin every entry counts as read; an entry past the last added,
// and any entry after End, is not there.
TEST(SharedStringIndices, EntriesOfAPartReadAtOnce)
{
    SharedStringIndices indices;
    uint32_t index = 0;
    EXPECT_FALSE(indices.Find(0, index));
    indices.Add(3);
    indices.Add(4);
    ASSERT_TRUE(indices.Find(1, index));
    EXPECT_EQ(4u, index);
    EXPECT_FALSE(indices.Find(2, index));
    EXPECT_TRUE(indices.WaitEnd());
}
