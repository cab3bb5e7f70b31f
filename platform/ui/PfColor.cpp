/*
 * Turns colour text into a Color, either from hexadecimal digits after a '#' or by exact,
 * case-sensitive lookup in a fixed table of names. The result is written only on success, so a
 * caller's default in out survives text that cannot be read.
 */
#include "platform/ui/PfColor.h"

#include <cstring>

namespace pf {

namespace {
struct NamedColor
{
    const char* name;
    Color color;
};
const NamedColor kNamedColors[] = {
    {"black", {0, 0, 0, 1}},          {"white", {1, 1, 1, 1}},
    {"red", {1, 0, 0, 1}},            {"green", {0, 1, 0, 1}},
    {"blue", {0, 0, 1, 1}},           {"yellow", {1, 1, 0, 1}},
    {"gray", {0.5, 0.5, 0.5, 1}},     {"lightgray", {2 / 3.0, 2 / 3.0, 2 / 3.0, 1}},
    {"darkgray", {1 / 3.0, 1 / 3.0, 1 / 3.0, 1}}, {"orange", {1, 0.5, 0, 1}},
    {"purple", {0.5, 0, 0.5, 1}},     {"brown", {0.6, 0.4, 0.2, 1}},
    {"cyan", {0, 1, 1, 1}},           {"magenta", {1, 0, 1, 1}},
    {"clear", {0, 0, 0, 0}},
};

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
} // namespace

bool Color::parse(const std::string& text, Color& out)
{
    if (!text.empty() && text[0] == '#')
    {
        // Only these two lengths give whole pairs after the '#', so reading text[i + 1] below
        // stays inside the string.
        if (text.size() != 7 && text.size() != 9)
            return false;
        // Alpha starts at 1, so six digits give an opaque colour.
        double parts[4] = {0, 0, 0, 1};
        for (size_t i = 1, k = 0; i < text.size(); i += 2, ++k)
        {
            const int hi = hexDigit(text[i]), lo = hexDigit(text[i + 1]);
            if (hi < 0 || lo < 0)
                return false;
            // The pair "80" gives 8 * 16 + 0 = 128, and 128 / 255 is about 0.502.
            parts[k] = (hi * 16 + lo) / 255.0;
        }
        out = Color{parts[0], parts[1], parts[2], parts[3]};
        return true;
    }
    for (const NamedColor& n : kNamedColors)
        if (text == n.name)
        {
            out = n.color;
            return true;
        }
    return false;
}

} // namespace pf
