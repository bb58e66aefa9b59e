/*
 * Tests in a fixed order whether this process can read each input file, and gives back the first
 * path that fails.
 */
#include "sources.h"

#include <unistd.h>

namespace fontgen {

std::string missing_source(const Sources& s)
{
    for (const std::string* p :
         {&s.unifont, &s.console_serif, &s.console_sans, &s.console_small, &s.italic_latin, &s.script_latin,
          &s.hangul_serif, &s.hangul_third, &s.unihan_readings, &s.unihan_variants})
        if (access(p->c_str(), R_OK) != 0) return *p;
    return "";
}

}  // namespace fontgen
