#pragma once
// Reading a WordprocessingML fragment through the recording builders, for
// the tests of the parser states.
#include <cstddef>
#include <cstdint>
#include <string>

namespace ORX { namespace OfficeOpenXML { class EchoContext; } }

namespace wml_test {

// Reads the fragment, whose document element is <P:NAME ...>, with the
// namespace declarations `ns` added to that element; `code` is 0, the
// CsException's code, or -1 when the part was refused. Returns the journal
// without the element's own first and last lines, its lines separated by
// '|'; with `lines`, the number of journal lines there instead and an empty
// text. No builder is left alive.
std::string ReadFragment(const std::string& fragment, const std::string& ns, int32_t& code,
                         ORX::OfficeOpenXML::EchoContext* shared = nullptr, std::size_t* lines = nullptr);

} // namespace wml_test
