// UTF-8 documents on real files: load and save give the same bytes whatever
// the line ends and byte-order mark, text with no Johab code is refused, the
// load limits count the converted text, and Johab documents stay as they are.
#include <string>

#include "buffer/text_buffer.h"
#include "dialogs_fixture.h"
#include "display/status_line.h"
#include "files/document_commands.h"
#include "files/document_name.h"
#include "files/text_files.h"
#include "input/key_reader.h"
#include "raster.h"
#include "text_encoding.h"

namespace dialogs_test {

namespace {

using namespace kevo;

// Korean, Hanja, the fonts' symbols and box characters, ASCII.
const std::string lines[] = {"가을 하늘 공활한데 높고 구름 없이", "漢字 韓國語 ☆℃♪ KEVO 2.2", "┌──┬──┐", "", "끝."};

std::string joined(const std::string& end, const std::string& last_end)
{
    std::string s;
    for (const std::string& l : lines) s += l + (&l == &lines[4] ? last_end : end);
    return s;
}

class Utf8Documents : public DialogTest {
protected:
    int load(const char* name)
    {
        command_line_used = true;
        std::snprintf(file_mask, sizeof file_mask, "%s", name);
        return load_document();
    }
};

TEST_F(Utf8Documents, LoadAndSaveGiveTheSameBytes)
{
    struct Case {
        const char* what;
        std::string file;
        TextFormat format;
    };
    const std::string bom = "\xEF\xBB\xBF";
    const std::string mixed = "가\r\n나\n다\r\n";
    const Case cases[] = {
        {"LF", joined("\n", "\n"), {1, 0, shared::line_ends_lf}},
        {"CR LF", joined("\r\n", ""), {1, 0, shared::line_ends_crlf}},
        {"BOM and LF", bom + joined("\n", ""), {1, 1, shared::line_ends_lf}},
        {"BOM and CR LF", bom + joined("\r\n", "\r\n"), {1, 1, shared::line_ends_crlf}},
        {"mixed", mixed, {1, 0, shared::line_ends_mixed}},
        {"BOM only", bom + "plain", {1, 1, shared::line_ends_lf}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::remove(host("NOTE.TXT").c_str());
        std::remove(host("NOTE.BAK").c_str());
        write_host(host("NOTE.TXT"), c.file);
        ASSERT_EQ(load("NOTE.TXT"), 1);
        EXPECT_EQ(edit.format.utf8, c.format.utf8);
        EXPECT_EQ(edit.format.bom, c.format.bom);
        EXPECT_EQ(edit.format.line_ends, c.format.line_ends);
        // Edited as Johab; LF-only line ends as CR LF, mixed ones as found.
        std::string utf8 = c.file.substr(c.format.bom ? 3 : 0);
        if (c.format.line_ends == shared::line_ends_lf) {
            std::string crlf;
            for (char ch : utf8) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
            utf8 = crlf;
        }
        if (c.what != std::string("mixed") && utf8.find("☆") == std::string::npos) { EXPECT_EQ(text(), johab(utf8)); }
        set_doc_clean(0);
        EXPECT_EQ(save_document(), 1);
        EXPECT_EQ(read_host(host("NOTE.TXT")), c.file);
        EXPECT_EQ(read_host(host("NOTE.BAK")), c.file);
    }
    EXPECT_TRUE(all_keys_used());
}

// Johab text whose bytes are valid UTF-8 as well stays a Johab document;
// ^K R of a UTF-8 file puts its text in as Johab.
TEST_F(Utf8Documents, JohabThatLooksLikeUtf8StaysJohabAndBlockReadsConvert)
{
    const std::string both = johab("춘추 출출\r\n");
    write_host(host("BOTH.HAN"), both);
    ASSERT_EQ(load("BOTH.HAN"), 1);
    EXPECT_EQ(edit.format.utf8, 0);
    EXPECT_EQ(text(), both);

    write_host(host("PART.TXT"), "漢字 ┌─┐\n");
    set_text("ab");
    move_to(edit.text_start + 1);
    EXPECT_EQ(read_text_file("C:\\PART.TXT", read_at_cursor), 13u);
    EXPECT_EQ(text(), "a" + johab("漢字 ") + "\xD4\xDA\xD4\xC4\xD4\xBF\r\nb");
    EXPECT_EQ(edit.format.utf8, 0) << "the document keeps its own format";
}

// A changed line is written the way the file writes its lines.
TEST_F(Utf8Documents, AnEditedDocumentKeepsItsFormat)
{
    write_host(host("NOTE.TXT"), "첫 줄\n둘째 줄\n");
    ASSERT_EQ(load("NOTE.TXT"), 1);
    const TextFormat format = edit.format;
    set_text(text() + johab("셋째\r\n"));
    edit.format = format;
    set_doc_clean(0);
    EXPECT_EQ(save_document(), 1);
    EXPECT_EQ(read_host(host("NOTE.TXT")), "첫 줄\n둘째 줄\n셋째\n");
}

// Text with no Johab code is never opened; the message names where the first
// such character stands and how many there are.
TEST_F(Utf8Documents, TextWithoutJohabCodesIsRefused)
{
    write_host(host("CAFE.TXT"), "첫 줄\n카페 café 😀\n");
    set_text("kept");
    std::snprintf(document_name, sizeof document_name, "C:\\KEPT.HAN");
    keys({"Esc"});
    snapshot_at_next_key("utf8_refused");
    EXPECT_EQ(read_text_file("C:\\CAFE.TXT", read_as_document), 0u);
    EXPECT_EQ(text(), "kept");
    EXPECT_STREQ(document_name, "C:\\KEPT.HAN");
    EXPECT_EQ(edit.format.utf8, 0);
    EXPECT_TRUE(all_keys_used());
}

// A UTF-8 document that came to hold a code UTF-8 has no form for is not saved.
TEST_F(Utf8Documents, ASaveThatWouldLoseACharacterIsRefused)
{
    write_host(host("NOTE.TXT"), "가\n");
    ASSERT_EQ(load("NOTE.TXT"), 1);
    set_text(text() + "x\xD4\xFF");
    edit.format = {1, 0, shared::line_ends_lf};
    set_doc_clean(0);
    keys({"Esc"});
    snapshot_at_next_key("utf8_save_refused");
    EXPECT_EQ(save_document(), 0);
    EXPECT_EQ(read_host(host("NOTE.TXT")), "가\n");
    EXPECT_EQ(read_host(host("NOTE.BAK")), "<none>");
    EXPECT_EQ(edit.doc_clean, 0);
    EXPECT_TRUE(all_keys_used());
}

// A 64 KB UTF-8 file whose Johab text is longer than the editor holds: the
// question about the cut, and a cut that ends on a whole character.
TEST_F(Utf8Documents, TheLoadLimitCountsTheConvertedText)
{
    std::string file;
    while (file.size() < 65536 - 40) file += "line 한\n\n\n";
    std::string converted;
    for (char ch : file) converted += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    ASSERT_GT(johab(converted).size(), size_t(conversion_limit));
    write_host(host("BIG.TXT"), file);
    set_text("kept");
    keys({"Right", "Enter"});  // no cut
    EXPECT_EQ(read_text_file("C:\\BIG.TXT", read_as_document), 0u);
    EXPECT_EQ(text(), "kept");
    keys({"Enter"});
    uint32_t placed = read_text_file("C:\\BIG.TXT", read_as_document);
    EXPECT_GT(placed, conversion_limit - 30);
    EXPECT_LE(placed, conversion_limit);
    EXPECT_EQ(text(), johab(converted).substr(0, placed)) << "a prefix of whole characters";
    EXPECT_TRUE(all_keys_used());
}

// The file menu's choice of encoding: a Johab document saved as UTF-8 and
// back gives its bytes again; the status line names a UTF-8 document.
TEST_F(Utf8Documents, AJohabDocumentSavedAsUtf8AndBack)
{
    // Korean, Hanja and line-drawing characters as the program stores them.
    const std::string johab_file = johab("가을 하늘 공활한데\r\n漢字 KEVO\r\n") + "\xD4\xDA\xD4\xC4\xD4\xBF\r\n";
    const std::string utf8_file = "가을 하늘 공활한데\n漢字 KEVO\n┌─┐\n";
    write_host(host("NOTE.HAN"), johab_file);
    ASSERT_EQ(load("NOTE.HAN"), 1);
    EXPECT_EQ(edit.format.utf8, 0);
    auto mark_cells = [] {
        std::string cells;
        for (uint16_t y = 0; y < 16; ++y)
            for (uint16_t col = 50 + 11; col < 50 + 17; ++col)
                cells += char(shared::frame_buffer()[shared::line_offset(uint16_t(status_y() + y)) + col]);
        return cells;
    };
    draw_status_line();
    const std::string johab_mark = mark_cells();
    EXPECT_EQ(switch_document_encoding(), 1);
    EXPECT_EQ(edit.doc_clean, 0);
    snapshot_at_next_key("utf8_status_line");
    keys({"Esc"});
    read_key(read_plain);
    EXPECT_NE(mark_cells(), johab_mark) << "the name has UTF-8 behind it";
    EXPECT_EQ(save_document(), 1);
    EXPECT_EQ(read_host(host("NOTE.HAN")), utf8_file);
    EXPECT_EQ(read_host(host("NOTE.BAK")), johab_file);

    ASSERT_EQ(load("NOTE.HAN"), 1);
    EXPECT_EQ(edit.format.utf8, 1);
    EXPECT_EQ(switch_document_encoding(), 1);
    draw_status_line();
    EXPECT_EQ(mark_cells(), johab_mark);
    EXPECT_EQ(save_document(), 1);
    EXPECT_EQ(read_host(host("NOTE.HAN")), johab_file);
    EXPECT_TRUE(all_keys_used());
}

}  // namespace

}  // namespace dialogs_test
