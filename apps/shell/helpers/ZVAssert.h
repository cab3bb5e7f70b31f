#pragma once

// The check of a programming error (never of input): writes one error line
// to the log naming the function, the source unit and the message, and
// throws CsException 1004.
[[noreturn]] void ZVAssert(const char* function, const char* unit, const char* message);

#define ZV_ASSERT(condition, message)                                                                  \
    do                                                                                                 \
    {                                                                                                  \
        if (!(condition))                                                                              \
            ZVAssert(__func__, __FILE__, (message));                                                   \
    } while (0)
