#pragma once
#include <string>

// Escaping of texts for the markup and addresses the file manager writes.
// URL percent escaping (with "?", "=", "&", "+" and ";" escaped too) and its
// reverse are PlatformString's stringByAddingAllPercentEscapesUsingUTF8Encoding
// and stringByReplacingPercentEscapesUsingUTF8Encoding.
namespace encodingHelpers {

// "&" first, then "<", ">", the double and the single quote, as entities:
// no entity is escaped twice.
std::u16string stringByEncodingXmlEntityCharacters(const std::u16string& text);

} // namespace encodingHelpers
