// Real Korean text: the translations of the host's Korean message catalogues.
#pragma once

#include <string>
#include <vector>

namespace encoding_test {

// Every translated message of /usr/share/locale/ko/LC_MESSAGES/*.mo that
// holds a character beyond ASCII (none when the host has no catalogues).
std::vector<std::string> korean_messages();

// UTF-8 through the host's iconv to Johab; false when iconv refuses it.
bool iconv_johab(const std::string& utf8, std::string* johab);

}  // namespace encoding_test
