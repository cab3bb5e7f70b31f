/*
 * Writes time-stamped diagnostic text to the file in g_pFile and returns at once while that
 * pointer is null. ChLogFunction builds a labelled entry from several small writes, while ChLogF
 * hands its arguments to ChLogVF, which formats into a temporary heap buffer. Both paths take
 * their stamp from currentStamp and flush before returning.
 */
#include "foundation/base/ChLog.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

FILE* g_pFile = nullptr;

namespace {

// Ten characters of date, a hyphen, eight of time and "; " make 21; the buffers add 8 for the
// terminator and some slack.
const int kStampLength = 21;
const int kWorkBufferSize = 1024;

const char* levelLabel(uint16_t level)
{
    // Only exact values get their own label, so a combined level such as 3 is shown as a message.
    switch (level)
    {
    case ChLogLevelAssert: return "ASSERT:  ";
    case ChLogLevelError: return "ERROR:   ";
    case ChLogLevelWarning: return "WARNING: ";
    default: return "MESSAGE: ";
    }
}

// Entries may come from any thread, so the stamp uses the reentrant form of
// the local-time conversion.
void currentStamp(char* buffer, int32_t size)
{
    std::time_t now = std::time(nullptr);
    struct tm local;
    // If the conversion fails, the zeroed fields print as 00/01/1900-00:00:00 and the entry is
    // still written.
    if (!localtime_r(&now, &local))
        std::memset(&local, 0, sizeof local);
    ChLogFormatTimeStamp(&local, buffer, size);
}

} // namespace

void ChLogFormatTimeStamp(const struct tm* time, char* buffer, int32_t size)
{
    if (size < 1)
        return;
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%02d/%02d/%04d-%02d:%02d:%02d; ", time->tm_mday, time->tm_mon + 1,
        time->tm_year + 1900, time->tm_hour, time->tm_min, time->tm_sec);
    size_t n = std::strlen(stamp);
    // One byte is kept for the terminator: size 11 leaves just the ten-character date.
    if (n > static_cast<size_t>(size) - 1)
        n = static_cast<size_t>(size) - 1;
    std::memcpy(buffer, stamp, n);
    buffer[n] = 0;
}

void ChLogGetTimeStamp(char* buffer, int32_t size)
{
    currentStamp(buffer, size);
}

void ChLogFunction(const char* message, uint16_t area, uint16_t level, const char* sourceFile, int32_t line)
{
    FILE* file = g_pFile;
    if (!file)
        return;
    // Level 1 passes even with area 0; level 2 passes with area 8 but is dropped with area 0.
    if ((level & 1) == 0 && (area == 0 || level == 0))
        return;
    char stamp[kStampLength + 8];
    currentStamp(stamp, sizeof stamp);
    std::fputs(stamp, file);
    if (sourceFile)
        std::fprintf(file, "%s(%ld):\n", sourceFile, static_cast<long>(line));
    std::fputs(levelLabel(level), file);
    if (message)
        std::fputs(message, file);
    std::fputs("\n", file);
    std::fflush(file);
}

void ChLogF(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    ChLogVF(format, args);
    va_end(args);
}

void ChLogVF(const char* format, va_list args)
{
    FILE* file = g_pFile;
    if (!file || !format)
        return;
    char* text = static_cast<char*>(std::malloc(kWorkBufferSize));
    if (!text)
        return;
    std::vsnprintf(text, kWorkBufferSize, format, args);
    char stamp[kStampLength + 8];
    currentStamp(stamp, sizeof stamp);
    std::fputs(stamp, file);
    std::fputs(text, file);
    std::fflush(file);
    std::free(text);
}
