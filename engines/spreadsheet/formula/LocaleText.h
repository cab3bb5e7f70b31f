#pragma once
#include <string>
#include <utility>

class CsString;

// Locale-aware character classes, comparison, search and number text of the
// spreadsheet engine. Everything follows the process's default locale (set by
// the application or the host through SetDefaultLocale), never the
// environment's. The number formatter is kept per thread and made again when the
// default locale or the separator override changes.
namespace ORX {
namespace TB_Engine {

// Character classes of one UTF-16 unit.
bool IsSpace(unsigned short c);    // Z* and U+0009-U+000D, U+0085
bool IsDigit(unsigned short c);    // Nd
// The decimal value of a digit of any script (0-9), -1 for anything else.
int DigitValue(unsigned short c);
bool IsAlpha(unsigned short c);    // L* and M*
bool IsAlphaNum(unsigned short c); // L*, M* and N*

// The character of a byte (1 to 255) in a workbook's code page (its
// CODEPAGE record: a Windows or DOS code page, 10000 or 0x8000 for Mac
// Roman; 1200, 0 and code pages without a converter read as Windows-1252),
// and the byte of a character there ('?' when the code page has none).
unsigned short CharacterOfCode(unsigned codePage, unsigned char code);
int CodeOfCharacter(unsigned codePage, unsigned short unit);

// ASCII letters only; every other unit comes back unchanged.
unsigned short ToUpper(unsigned short c);
unsigned short ToLower(unsigned short c);
// Lower-cases in place, code point by code point; the length never changes.
void LowerCase(CsString& text);

// -1, 0 or 1, ignoring case, accents and full-width/half-width forms; not
// localized.
int CompareStringsFolded(const unsigned short* a, unsigned lengthA, const unsigned short* b, unsigned lengthB);
// Whether two texts are equal but for case (accents count), as Excel and
// LibreOffice tell sheet names apart.
bool EqualIgnoringCase(const unsigned short* a, unsigned lengthA, const unsigned short* b, unsigned lengthB);
// The text as CompareStringsFolded compares it: two texts compare equal
// exactly when their folded forms are equal.
std::u16string FoldForComparison(const unsigned short* text, unsigned length);
// -1, 0 or 1: the text against a text already folded, as
// CompareStringsFolded orders the two texts.
int CompareWithFolded(const unsigned short* text, unsigned length, const std::u16string& folded);
// Whether a folded text matches a folded pattern in which "*" stands for any
// run of characters, "?" for one, and "~" makes the character after it
// literal.
bool WildcardMatches(const std::u16string& pattern, const std::u16string& text);
// Whether the text holds "*", "?" or "~".
bool HasWildcards(const unsigned short* text, unsigned length);
// -1, 0 or 1: full case folding when caseSensitive is false, else plain
// code-unit order.
int CompareText(bool caseSensitive, const unsigned short* a, unsigned lengthA, const unsigned short* b,
                unsigned lengthB);

typedef std::pair<unsigned, unsigned> TextRange;
// First exact occurrence: result = (start, start + pattern length).
bool SearchText(const unsigned short* text, unsigned length, const unsigned short* pattern, unsigned patternLength,
                TextRange& result);
// First occurrence ignoring case and matching canonical equivalents (not
// accents); the end is the start plus the length of the text matched.
bool LooseSearchText(const unsigned short* text, unsigned length, const unsigned short* pattern,
                     unsigned patternLength, TextRange& result);

// A number read from the start of the text in the locale's decimal style;
// readCount is the number of units read, 0 (and the result 0) on failure.
double ParseDouble(const CsString& text, int& readCount);
int ParseInt(const CsString& text, int& readCount);

// "#0.###############" in the locale: no grouping, halves rounded away from
// zero to 15 decimals, or to 15 significant digits for a value below 0.1;
// a value below 1E-14 or from 1E16 up is written in the scientific form
// (1E-20, 1.23456789012346E+17) as the spreadsheets write it, so that no
// value's digits are lost; negative zero is written 0.
void AppendNum(CsString& text, double value);
// AppendNum(text, value)'s text in ASCII, written at `to` (room for
// kAsciiNumberRoom bytes): returns its end, or null (nothing written) when
// the locale's text for the value is not plain ASCII.
constexpr size_t kAsciiNumberRoom = 400;
char* AppendNumAscii(char* to, double value);
// The number as a spreadsheet shows it: rounded to 15 significant digits,
// the precision its values carry, so that the last bits of a sum such as
// 100.1*3 (300.29999999999995) do not show. NaN, the infinities and zero
// stay as they are.
double ShownValue(double value);
void AppendNum(CsString& text, int value);       // plain decimal
void AppendNum(CsString& text, long long value); // plain decimal
// The value written by the locale's decimal formatter under an ASCII pattern
// ("#,##0.00", "0.00E+00"), at least minIntegerDigits integer digits (0 keeps
// the pattern's), halves rounded away from zero. Nothing for a bad pattern.
void AppendPatterned(CsString& text, double value, const char* pattern, int minIntegerDigits);

// The order of the locale's short date pattern: 1 for "yyyy/mm/dd", 0 for
// "dd/mm/yyyy", 2 for anything else.
int DateFormat();

// First unit of the locale's decimal and grouping separators (or of the
// override below).
unsigned short DecimalSeparator();
unsigned short ThousandsSeparator();
// The separator of a list of arguments: ";" where the decimal separator is
// ",", else ",".
unsigned short ListSeparator();

// Replaces the locale's decimal and grouping separators in every number
// formatter and parser here; 0 keeps the locale's own. Reset with (0, 0).
void SetSeparatorOverride(unsigned short decimal, unsigned short grouping);
void GetSeparatorOverride(unsigned short& decimal, unsigned short& grouping);

// Formula text in files is always in the en_US form ("." decimals, ","
// separators): while one of these lives, the engine's number text uses it.
class FileFormulaSyntax
{
public:
    FileFormulaSyntax();
    ~FileFormulaSyntax();

private:
    FileFormulaSyntax(const FileFormulaSyntax&) = delete;
    FileFormulaSyntax& operator=(const FileFormulaSyntax&) = delete;
    unsigned short m_decimal, m_grouping;
};

// The default locale (an ICU locale name such as "en_US" or "de_DE") and
// time zone ("Etc/UTC") of the process.
void SetDefaultLocale(const char* name);
std::string DefaultLocaleName();
// Counts the changes made through SetDefaultLocale, for caches of formatters
// made for the default locale.
unsigned LocaleGeneration();
void SetDefaultTimeZone(const char* id);

} // namespace TB_Engine
} // namespace ORX
