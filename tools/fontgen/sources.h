// The installed fonts and tables the data files are made from.
#pragma once

#include <string>

namespace fontgen {

struct Sources {
    std::string unifont = "/usr/share/unifont/unifont.hex";
    std::string console_serif = "/usr/share/consolefonts/Lat15-VGA16.psf.gz";
    std::string console_sans = "/usr/share/consolefonts/Lat15-Terminus16.psf.gz";
    std::string console_small = "/usr/share/consolefonts/Lat15-VGA8.psf.gz";
    std::string italic_latin = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Oblique.ttf";
    std::string script_latin = "/usr/share/fonts/truetype/unfonts-extra/UnPilgia.ttf";
    std::string hangul_serif = "/usr/share/fonts/truetype/unfonts-core/UnBatang.ttf";
    std::string hangul_third = "/usr/share/fonts/truetype/unfonts-core/UnGraphic.ttf";
    std::string unihan_readings = "/usr/share/unicode/Unihan_Readings.txt.bz2";
    std::string unihan_variants = "/usr/share/unicode/Unihan_IRGSources.txt.bz2";
};

// The first source file that is not installed, or "" when all are.
std::string missing_source(const Sources& s);

}  // namespace fontgen
