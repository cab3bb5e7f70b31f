#pragma once
#include <string>

// Percent-escaping of text that goes into the web service's URLs: the UTF-8
// bytes of every character a URL may not hold as it is (all but ASCII
// letters and digits, - _ . ! ~ * ' ( ) and the reserved ; / ? : @ & = + $ ,)
// become "%" and two upper-case hexadecimal digits; each set escapes some
// more characters besides.
namespace StrongURLEncoding {

enum class EscapeSet
{
    Standard,          // nothing more: the reserved characters stay
    QueryValue,        // & + ; = besides: what a query's reader takes for its structure
    Strong,            // the reserved characters ;/?:@&=+$,
    Credential,        // space \ ~!@#$%^&*()_+-=}{][;':?><,./| and "
    SignInEmail,       // !#$%&'*+/?^_`{|}~-@. =
    RegistrationEmail, // !#$%&'*+/=?^_`{|}~-@. (the same set)
};

std::string escape(const std::string& utf8, EscapeSet set);
std::string escape(const std::u16string& text, EscapeSet set);
// The strong escaping (stringByAddingCommonRVPercentEscapesEncoding:).
std::string stringByAddingCommonRVPercentEscapes(const std::u16string& text);

} // namespace StrongURLEncoding
