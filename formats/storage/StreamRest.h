#pragma once
// Reading what is left of a stream into memory.
#include <cstdint>
#include <vector>

class SsrwOOStream;

// Every byte from the position to the end, read in bounded pieces so that
// only bytes that are there are ever allocated, whatever size the stream
// declares. Failures of the stream are thrown as it throws them.
std::vector<uint8_t> SsrwReadRest(SsrwOOStream& stream);
