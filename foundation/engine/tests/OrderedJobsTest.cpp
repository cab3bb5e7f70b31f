#include "foundation/engine/OrderedJobs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

// Every job runs exactly once and is done when Wait returns, whether workers
// take the jobs, the waiting thread helps, or no worker runs at all; a job
// that returns false leaves out those no one began, and nothing after it is
// waited for in vain. Every job before the failing one runs, even one a
// worker took before the failure but began after it (a worker held up
// between the two on a loaded machine: the rounds give that a chance).
TEST(OrderedJobs, EachJobRunsOnceAndAFailureLeavesOutTheRest)
{
    struct Case
    {
        unsigned workers;
        bool help;
    };
    for (int round = 0; round < 20; ++round)
    for (const Case c : {Case{0, false}, Case{1, false}, Case{4, false}, Case{4, true}, Case{8, false}})
    {
        const size_t count = 200;
        std::vector<std::atomic<int>> runs(count);
        std::vector<int> seen(count, -1);
        {
            ORX::OrderedJobs jobs(count, c.workers, [&](size_t i) {
                runs[i]++;
                return true;
            });
            for (size_t i = 0; i < count; ++i)
            {
                jobs.Wait(i, c.help);
                seen[i] = runs[i].load();
            }
        }
        for (size_t i = 0; i < count; ++i)
            EXPECT_EQ(1, seen[i]) << c.workers << " workers, job " << i;

        const size_t failing = 37;
        std::vector<std::atomic<int>> ran(count);
        {
            ORX::OrderedJobs jobs(count, c.workers, [&](size_t i) {
                ran[i]++;
                return i != failing;
            });
            for (size_t i = 0; i < count; ++i)
                jobs.Wait(i, c.help); // none of them hangs
        }
        for (size_t i = 0; i <= failing; ++i)
            EXPECT_EQ(1, ran[i].load()) << c.workers << " workers, job " << i;
        for (size_t i = failing + 1; i < count; ++i)
            EXPECT_LE(ran[i].load(), 1) << c.workers << " workers, job " << i;
        if (c.workers == 0)
        {
            EXPECT_EQ(0, ran[failing + 1].load());
        }
    }
}
