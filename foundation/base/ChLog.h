#pragma once
#include <cstdarg>
#include <cstdint>
#include <cstdio>

struct tm;

// The diagnostic log of the binary-format libraries. It writes only to the
// process-wide file below; no code of the system opens one, so logging costs a
// pointer test unless a host sets it.
extern FILE* g_pFile;

// Areas used by the callers.
enum
{
    ChLogAreaWord = 1,
    ChLogAreaExcel = 2,
    ChLogAreaDrawing = 8,
};

// Levels with their own label; any other level is a message.
enum
{
    ChLogLevelAssert = 1,
    ChLogLevelError = 2,
    ChLogLevelWarning = 4,
};

// The current local time as "dd/mm/yyyy-hh:mm:ss; " (21 characters), cut to
// size - 1 characters and always terminated; nothing when size < 1.
void ChLogGetTimeStamp(char* buffer, int32_t size);
// The same stamp for a given broken-down time.
void ChLogFormatTimeStamp(const struct tm* time, char* buffer, int32_t size);

// One entry: stamp, "file(line):\n" when there is a source file, a 9-character
// level label, the message and a line feed. Written when the file is set and
// the level is odd or area and level are both non-zero.
void ChLogFunction(const char* message, uint16_t area, uint16_t level, const char* sourceFile, int32_t line);
// The stamp and the formatted text (at most 1,023 characters), no line feed.
void ChLogF(const char* format, ...) __attribute__((format(printf, 1, 2)));
void ChLogVF(const char* format, va_list args) __attribute__((format(printf, 1, 0)));

// Logs with the caller's source file and line.
#define ChLog(message, area, level) ChLogFunction((message), (area), (level), __FILE__, __LINE__)
