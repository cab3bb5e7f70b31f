#pragma once
// Which Word a file was written by, for the files the reader does not read:
// the compound files of Word 6.0 and Word 95 and the plain files of Word
// for Windows 1.x and 2.0, of Word for DOS and of Word for the Macintosh.
#include <cstdio>
#include <string>

// The name of that version ("Word 2.0", "Word 95", ...), or an empty text
// for any other file (a Word 97 to 2003 document among them) and for a file
// that cannot be read. The file is read from its start; it stays open.
std::string wrdEarlierWordVersion(FILE* file);
// The same for the file at a path.
std::string wrdEarlierWordVersion(const std::string& path);
