#include "formats/word/WrdReader.h"

WrdReader::~WrdReader() {}
