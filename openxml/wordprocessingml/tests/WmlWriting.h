#pragma once
// What the tests of the WordprocessingML writers share: generators that count
// their births and deaths, texts, and the schema check of a written part.
#include "foundation/engine/ObjectOrNothing.h"
#include "foundation/engine/zvstring.h"

#include <string>

namespace wml_test {

// The births ("+N") and deaths ("-N") of a test's generators, and how many live.
struct Life
{
    int live = 0;
    int made = 0;
    std::string log;
};

// A generator interface I that counts itself in a Life.
template <class I>
struct Counted : I
{
    Life& life;
    int id;
    explicit Counted(Life& l) : life(l), id(++l.made)
    {
        ++life.live;
        life.log += "+" + std::to_string(id);
    }
    ~Counted() override
    {
        --life.live;
        life.log += "-" + std::to_string(id);
    }
};

ORX::zvstring Z(const char* ascii);
// The text, or nothing for null.
ORX::ObjectOrNothing<ORX::zvstring> Maybe(const char* ascii);

// The main document read and written back through the writers (as
// wml-echo writes it), or "throws N", or "not a document".
std::string EchoDocument(const std::string& xml);

// True when the part (UTF-8) validates against wml.xsd with xmllint; else
// false with xmllint's complaint. Under CI a missing xmllint fails.
bool ValidDocument(const std::string& part, std::string& complaint);

} // namespace wml_test
