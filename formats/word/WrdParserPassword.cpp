#include "formats/word/WrdParser.h"

int WrdParser::keyFromPassword(WrdFileInformationBlock&, SsrwOOStream*, SsrwOOStream*)
{
    return -1;
}
