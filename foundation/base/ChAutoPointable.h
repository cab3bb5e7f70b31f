#pragma once

// Root base of the containers, strings and format object models: it adds no
// data and gives every class below it a virtual destructor, so an owner that
// holds a base pointer deletes the complete object.
class ChAutoPointable
{
public:
    virtual ~ChAutoPointable() {}
};
