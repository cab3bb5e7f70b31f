/*
 * Converts between JSON text and Value trees, leaving the grammar to nlohmann's reader and writer.
 * For reading, the library's events drive a builder that keeps one stack entry per open container
 * and hands each finished value to its parent; the last one left is the result. An event handler
 * that returns false stops the reader, and the reason it noted reaches the caller through why.
 * Writing goes the other way, copying the Value recursively into a library tree that is then
 * dumped. Failures found here leave as CsException 1.
 */
#include "platform/network/PfJson.h"

#include "foundation/base/CsException.h"
#include "platform/foundation/Utf.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <vector>

namespace pf {

namespace {

// Builds the value from the reader's events on a stack of open containers,
// so deep nesting costs no recursion (the reader itself is iterative).
class JsonValueBuilder : public nlohmann::json_sax<nlohmann::json>
{
public:
    bool null() override { return add(Value()); }
    bool boolean(bool v) override { return add(Value(v)); }
    bool number_integer(number_integer_t v) override { return add(Value(int64_t(v))); }
    bool number_unsigned(number_unsigned_t v) override
    {
        // The reader reports whole numbers without a minus sign here. 9223372036854775807 still
        // fits, while 9223372036854775808 would turn negative in the cast and is refused.
        if (v > uint64_t(INT64_MAX))
            return refuse("a number beyond the 64-bit integers");
        return add(Value(int64_t(v)));
    }
    bool number_float(number_float_t v, const string_t& text) override
    {
        // A whole number that only a double could hold is beyond the integers.
        if (text.find_first_of(".eE") == string_t::npos)
            return refuse("a number beyond the 64-bit integers");
        if (!std::isfinite(v))
            return refuse("a number beyond the doubles");
        return add(Value(double(v)));
    }
    bool string(string_t& v) override
    {
        std::u16string text;
        if (!zvplatform::utf::Utf8ToUtf16(v.data(), v.size(), text))
            return refuse("a string that is not UTF-8");
        return add(Value(std::move(text)));
    }
    bool binary(binary_t&) override { return refuse("binary data"); }
    bool start_object(std::size_t) override { return open(true); }
    bool key(string_t& v) override
    {
        std::u16string text;
        if (!zvplatform::utf::Utf8ToUtf16(v.data(), v.size(), text))
            return refuse("a key that is not UTF-8");
        // The key waits in its object's own entry until the value is added. If that value is a
        // container, its entries go on top and leave this key untouched.
        m_stack.back().key = std::move(text);
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(false); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) override
    {
        // Called for errors the reader finds itself. Id 406 is the library's number overflow, such
        // as 1e999. The order matters: once that reason is set, the general message no longer
        // replaces it.
        if (m_why.empty() && e.id == 406)
            m_why = "a number beyond the doubles";
        if (m_why.empty())
            m_why = "not JSON at byte " + std::to_string(position);
        return false;
    }

    Value result;
    std::string m_why;

private:
    struct Open
    {
        bool object = false;
        Value::Array array;
        Value::Dictionary dictionary;
        std::u16string key;
    };
    bool refuse(const char* why)
    {
        m_why = why;
        return false;
    }
    bool open(bool object)
    {
        // Tested before the push, so 64 containers may be open and the 65th is refused. The limit
        // also bounds the recursion of toJson for values that were parsed.
        if (m_stack.size() >= size_t(Json::kMaxDepth))
            return refuse("nesting deeper than 64 levels");
        m_stack.emplace_back();
        m_stack.back().object = object;
        return true;
    }
    bool close()
    {
        // The entry is moved out and popped before add runs, because add puts the value into
        // whatever is on top, which must now be the parent.
        Open top = std::move(m_stack.back());
        m_stack.pop_back();
        return add(top.object ? Value(std::move(top.dictionary)) : Value(std::move(top.array)));
    }
    // With an empty stack the value is the whole document. For [1,{"a":2}] the 1 goes into the
    // array, the 2 into the object under "a", the closed object into the array, and the closed
    // array into result.
    bool add(Value v)
    {
        if (m_stack.empty())
        {
            result = std::move(v);
            return true;
        }
        Open& top = m_stack.back();
        if (top.object)
            top.dictionary[top.key] = std::move(v); // a repeated key: the last wins
        else
            top.array.push_back(std::move(v));
        return true;
    }
    std::vector<Open> m_stack;
};

nlohmann::json toJson(const Value& value)
{
    switch (value.kind())
    {
    case Value::Kind::Null:
        return nullptr;
    case Value::Kind::Bool:
        return value.toBool();
    case Value::Kind::Integer:
        return value.toInt();
    case Value::Kind::Real:
        if (!std::isfinite(value.toReal()))
            throw CsException(1);
        return value.toReal();
    case Value::Kind::String:
        return zvplatform::utf::Utf16ToUtf8(value.string());
    case Value::Kind::Array:
    {
        // Made an array explicitly, since a default json is null and an empty Array would be
        // written as null instead of []. The same holds for the object below.
        nlohmann::json out = nlohmann::json::array();
        for (const Value& v : value.array())
            out.push_back(toJson(v));
        return out;
    }
    case Value::Kind::Dictionary:
    {
        nlohmann::json out = nlohmann::json::object();
        for (const auto& entry : value.dictionary())
            out[zvplatform::utf::Utf16ToUtf8(entry.first)] = toJson(entry.second);
        return out;
    }
    case Value::Kind::Data:
    case Value::Kind::Date:
        break;
    }
    throw CsException(1);
}

} // namespace

// Writes to why only on failure. The length is checked before the reader sees any byte.
Value Json::parse(const uint8_t* data, size_t size, std::string* why)
{
    if (size > kMaxBytes)
    {
        if (why)
            *why = "a text longer than 16 MiB";
        throw CsException(1);
    }
    JsonValueBuilder builder;
    const char* begin = reinterpret_cast<const char*>(data);
    bool ok = false;
    try
    {
        // The final true makes the reader demand the end of the text after the value, so "1 2"
        // fails.
        ok = nlohmann::json::sax_parse(begin, begin + size, &builder, nlohmann::json::input_format_t::json, true);
    }
    catch (const nlohmann::json::exception&)
    {
        ok = false;
    }
    if (!ok)
    {
        if (why)
            *why = builder.m_why.empty() ? std::string("not JSON") : builder.m_why;
        throw CsException(1);
    }
    return builder.result;
}

Value Json::parse(const std::string& text, std::string* why)
{
    return parse(reinterpret_cast<const uint8_t*>(text.data()), text.size(), why);
}

std::string Json::write(const Value& value)
{
    return toJson(value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace pf
