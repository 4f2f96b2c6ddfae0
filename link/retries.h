#pragma once

#include <functional>

namespace kt {

// How the program asks again when a request brought no whole reply: the one retry loop of the record
// memory's blocks, the tool's steps and the collector's polls, so that each caller only says how many
// tries beyond the first it allows and what ends a try.
struct Retries {
    // Tries beyond the first.
    int retries = 3;

    // What a try found: its reply whole (or a reason to stop asking), or worth another try.
    enum class Try { Done, Again };
    // Calls `attempt` with the try's number from 0 until it says Done or the retries are used up; Again when
    // every try asked for another.
    Try run(const std::function<Try(int attempt)>& attempt) const {
        for (int n = 0; n <= retries; ++n) {
            if (attempt(n) == Try::Done)
                return Try::Done;
        }
        return Try::Again;
    }
};

} // namespace kt
