// A booted machine in graphics mode with font areas, a document of the real
// buffer size, and keys typed through the BIOS buffer into the dispatcher.
#pragma once

#include <string>
#include <thread>
#include <vector>

#include "bios/boot.h"
#include "document_fixture.h"

namespace kevo {

class ViewTest : public DocumentTest {
public:
    // BIOS key words and the shift flags held while each was typed.
    struct Key {
        uint16_t word;
        uint8_t shift = 0;
    };

protected:
    pc::Machine* machine = nullptr;

    void SetUp() override;
    // Enters graphics for an adapter (1 Hercules, N = 22; 2 VGA, N = 27; 3 EGA, N = 18).
    void enter_graphics(int adapter);

    // Puts keys into the BIOS buffer (15 at most at a time).
    void push(const std::vector<Key>& keys);
    // Types keys through read_key and the dispatcher, as the editing loop does,
    // until no key is left, then carries out the redraw as the next key wait would.
    void type_keys(const std::vector<Key>& keys);
    // US-keyboard keys for a text: letters, digits and punctuation.
    static std::vector<Key> us_keys(const std::string& text);
    // Types a key from another thread once the program blocks waiting for one
    // with the keyboard empty: no flush or peek before that wait can see it.
    std::thread type_when_waiting(uint16_t word);
    void drain();

    // The byte at byte column x of pixel line y.
    uint8_t screen_at(int x, int y) const;
    // The picture of a text row's cells: 80 x 16 bytes.
    std::vector<uint8_t> row_picture(int row) const;
    std::vector<uint8_t> window_picture() const;
    void fill_screen(uint8_t value);
};

using Keys = std::vector<ViewTest::Key>;

inline Keys operator+(Keys a, const Keys& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// BIOS key words of the keys the tests use.
namespace bios {
constexpr uint16_t enter = 0x1C0D, backspace = 0x0E08, tab = 0x0F09, shift_tab = 0x0F00, esc = 0x011B;
constexpr uint16_t space = 0x3920, home = 0x4700, end = 0x4F00, left = 0x4B00, right = 0x4D00;
constexpr uint16_t up = 0x4800, down = 0x5000, pgdn = 0x5100, pgup = 0x4900, ins = 0x5200, del = 0x5300;
constexpr uint16_t ctrl_q = 0x1011, ctrl_k = 0x250B, ctrl_t = 0x1414, ctrl_w = 0x1117, ctrl_y = 0x1519;
constexpr uint16_t ctrl_z = 0x2C1A, ctrl_left = 0x7300, ctrl_right = 0x7400, ctrl_pgup = 0x8400;
constexpr uint16_t ctrl_pgdn = 0x7600, alt_b = 0x3000, alt_1 = 0x7800, alt_2 = 0x7900, alt_k = 0x2500;
constexpr uint16_t f2 = 0x3C00, f10 = 0x4400;
constexpr uint8_t shift = 0x02;
}  // namespace bios

}  // namespace kevo
