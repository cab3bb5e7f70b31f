// zelvane http-parse FILE [--chunk N]: a captured client byte stream read
// by one connection of the Wi-Fi server, in pieces of N bytes.
#include "tools/zelvane/Verb.h"

#include "apps/wifi-server/http/HTTPCaptureParse.h"

#include <cstdlib>
#include <iostream>

namespace {

// Checks the arguments, loads the whole capture into memory and prints the report httpParseCapture
// makes of it for the chosen piece size, 4096 bytes unless --chunk is given. An argument with a
// leading dash is taken as an option, so a FILE of that form needs a path prefix such as ./ before
// it.
int runHttpParse(const std::vector<std::string>& args)
{
    std::string path;
    size_t chunk = 4096;
    for (size_t i = 0; i < args.size(); ++i)
    {
        if (args[i] == "--chunk")
        {
            if (i + 1 >= args.size())
                return zelvane::fail("http-parse: --chunk needs a number");
            const std::string& n = args[++i];
            char* end = nullptr;
            const unsigned long long v = strtoull(n.c_str(), &end, 10);
            // strtoull accepts a minus sign and wraps the result, so a leading one is refused by
            // hand. A number too big for the type comes back as the largest value, which the upper
            // limit catches without a look at errno.
            if (n.empty() || n[0] == '-' || *end || v == 0 || v > (1ull << 30))
                return zelvane::fail("http-parse: bad chunk size: " + n);
            chunk = static_cast<size_t>(v);
        }
        else if (!args[i].empty() && args[i][0] == '-')
            return zelvane::fail("http-parse: unknown option " + args[i]);
        else if (path.empty())
            path = args[i];
        else
            return zelvane::fail("http-parse: one FILE only");
    }
    if (path.empty())
        return zelvane::fail("http-parse: usage: zelvane http-parse FILE [--chunk N]");
    std::string bytes, why;
    if (!zelvane::readSmallFile(path, bytes, 256, &why))
        return zelvane::fail("http-parse: " + path + ": " + why);
    std::cout << httpParseCapture(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), chunk);
    if (!zelvane::outputWritten())
        return zelvane::fail("http-parse: cannot write the output");
    return zelvane::endVerb(0);
}

zelvane::VerbRegistrar registrar({"http-parse", "FILE [--chunk N]",
                                  "reads a captured HTTP client stream as a Wi-Fi server connection does", runHttpParse});

} // namespace
