#pragma once
#include <string>

class CsString;

// String additions of the kit (free functions on UTF-16 text).
namespace tb_additions {

// Whether the whole text is an e-mail address by the kit's expression,
// letters of either case.
bool isValidEmail(const std::u16string& text);
// The receiver's ending that matches the other's, compared from both ends
// while both remaining lengths exceed the index (never starting before it).
std::u16string commonSuffixWithString(const std::u16string& receiver, const std::u16string& other,
                                      unsigned index = 0);
// 32 upper-case hexadecimal digits of the MD5 of the text's UTF-8 bytes.
std::string md5(const std::u16string& text);
std::u16string stringWithCsString(const CsString& s);
// The text's UTF-16 units (characters beyond the basic plane as their
// surrogate pairs).
void getCsString(const std::u16string& text, CsString& out);

} // namespace tb_additions
