// The load-time conversion against a plain model of its rules: bytes 0 and 26
// dropped (the column starts again), TAB widened to the next multiple of the
// tab size, a stop once the text would grow past the limit. The first input
// byte chooses the tab size, the rest is the file.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "buffer/far_buffers.h"
#include "files/text_files.h"

namespace {

struct Model {
    std::string text;
    uint32_t consumed = 0;
};

Model convert(const uint8_t* in, uint32_t n, uint32_t capacity, uint16_t tab)
{
    Model m;
    uint32_t column = 0;
    for (uint32_t i = 0; i < n; i++) {
        uint8_t b = in[i];
        uint32_t left = n - i - 1;
        if (b == 0 || b == 26) {
            column = 0;
        } else if (b == '\t') {
            uint32_t w = tab - column % tab;
            if (m.text.size() + w + left >= capacity) return m;
            m.text.append(w, ' ');
            column += w;
        } else {
            m.text += char(b);
            column = b == '\n' ? 0 : column + 1;
        }
        m.consumed = i + 1;
        if (m.text.size() + left > kevo::conversion_limit) return m;
    }
    return m;
}

void check(bool ok, const char* what)
{
    if (!ok) {
        fprintf(stderr, "conversion: %s\n", what);
        abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    uint16_t tab = uint16_t(data[0] % 66);  // 0 and 65 lie outside the honoured 1 to 64
    uint32_t n = uint32_t(size - 1);
    if (n > kevo::read_limit) n = kevo::read_limit;
    const uint8_t* in = data + 1;
    std::vector<uint8_t> buffer(kevo::work_buffer_size);
    memcpy(buffer.data(), in, n);
    buffer[n] = 0;
    kevo::Conversion c = kevo::convert_loaded_text(buffer.data(), n, kevo::work_buffer_size, tab);
    Model m = convert(in, n, kevo::work_buffer_size, tab < 1 ? 1 : tab);
    check(c.consumed == m.consumed, "consumed bytes differ from the model");
    check(c.length == m.text.size(), "length differs from the model");
    check(memcmp(buffer.data(), m.text.data(), c.length) == 0, "text differs from the model");
    check(buffer[c.length] == 0, "no terminator behind the text");
    check(c.length < kevo::work_buffer_size, "text reaches the end of the buffer");
    // The first piece of a longer file: within the text, behind a CR LF when
    // the text has one.
    check(c.cut_length <= c.length && c.cut_consumed <= c.consumed, "cut outside the text");
    bool has_line_end = m.text.find("\r\n") != std::string::npos;
    if (has_line_end)
        check(c.cut_length >= 2 && m.text.compare(c.cut_length - 2, 2, "\r\n") == 0 &&
                  m.text.find("\r\n", c.cut_length) == std::string::npos,
              "cut not behind the last CR LF");
    return 0;
}
