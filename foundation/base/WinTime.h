#pragma once
#include <cstdint>

struct tm;

// A Windows file time: 100-nanosecond intervals since 1601-01-01 00:00 UTC,
// kept as two 32-bit words, the low word first.
struct tagChWinTime
{
    uint32_t dwLowDateTime;
    uint32_t dwHighDateTime;
};
typedef tagChWinTime ChWinTime;

// Times here are 32-bit counts of seconds since 1970-01-01 00:00 UTC, as the
// binary formats use them; later times wrap to their low 32 bits.

// A file time of 0 gives 0. Otherwise floor((v - 1601-to-1970 interval) / 10^7),
// reduced modulo 2^32 to a signed 32-bit value; sub-second parts are dropped.
void ChTime_tFromWindowsTime(const tagChWinTime* fileTime, int32_t* time);
// t x 10^7 plus the 1601-to-1970 interval; negative t gives times before 1970.
void ChWindowsTimeFromTime_t(int32_t time, tagChWinTime* fileTime);

// The current time (low 32 bits), also stored through time when not null.
int32_t ChGetTime(int32_t* time);
// The C library's broken-down local time for *time (its static result).
struct tm* ChLocaltime(const int32_t* time);
