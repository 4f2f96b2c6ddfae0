// The retry loop: how many tries it makes for each number of retries and the try that is done.
#include "link/retries.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kt;

TEST(Retries, TriesUntilDoneOrTheRetriesAreUsedUp) {
    struct Case {
        int retries;
        int doneAt; // the try (from 0) that is done; -1: none
        int tries;
        Retries::Try end;
    };
    for (const Case& c : {Case{0, -1, 1, Retries::Try::Again}, Case{3, -1, 4, Retries::Try::Again},
                          Case{3, 0, 1, Retries::Try::Done}, Case{3, 2, 3, Retries::Try::Done},
                          Case{3, 3, 4, Retries::Try::Done}, Case{2, 3, 3, Retries::Try::Again}}) {
        std::vector<int> tries;
        const Retries::Try end = Retries{c.retries}.run([&](int attempt) {
            tries.push_back(attempt);
            return attempt == c.doneAt ? Retries::Try::Done : Retries::Try::Again;
        });
        EXPECT_EQ(end, c.end) << c.retries << " retries, done at " << c.doneAt;
        ASSERT_EQ(int(tries.size()), c.tries) << c.retries << " retries, done at " << c.doneAt;
        for (int n = 0; n < c.tries; ++n)
            EXPECT_EQ(tries[size_t(n)], n);
    }
}
