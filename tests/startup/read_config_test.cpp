// Reading the record from KEVO.CNF files of every length, on a booted PC.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "config_record.h"
#include "dospc.h"
#include "machine/boot.h"

namespace {

class ReadConfig : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/kevo-config-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        ASSERT_NE(pc::boot_in_process(pc::BootOptions{}), nullptr);
        char error[200];
        ASSERT_EQ(pc::mount_drive('C', dir.c_str(), pc::drive_mounted, error, sizeof error), 0) << error;
    }
    void TearDown() override { std::system(("rm -rf " + dir).c_str()); }

    void write_file(const std::vector<uint8_t>& bytes)
    {
        FILE* f = std::fopen((dir + "/KEVO.CNF").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }

    std::string dir;
};

// The file as the maker writes it, with every record byte distinct: 1, 2, ... 39.
std::vector<uint8_t> full_file(const char* header)
{
    std::vector<uint8_t> bytes(header, header + shared::config_header_length);
    bytes.push_back(shared::config_header_end);
    for (int i = 0; i < int(sizeof(shared::ConfigRecord)); ++i) bytes.push_back(uint8_t(i + 1));
    return bytes;
}

TEST_F(ReadConfig, ReadsFromByte37AndKeepsWhatAShortFileLacks)
{
    struct Case { const char* header; size_t length; };
    const Case cases[] = {
        {shared::tepu_config_header, 76},
        {shared::kevo_config_header, 76},
        {"any 36 characters of header text...", 76},
        {shared::tepu_config_header, 90},   // bytes behind the record are not read
        {shared::tepu_config_header, 50},
        {shared::tepu_config_header, 38},
        {shared::tepu_config_header, 37},
        {shared::tepu_config_header, 10},
        {shared::tepu_config_header, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("length " + std::to_string(c.length) + ", header " + c.header);
        std::vector<uint8_t> file = full_file(c.header);
        file.resize(c.length, 0xEE);
        write_file(file);
        int handle = -1;
        ASSERT_EQ(dos::file_open("C:\\KEVO.CNF", dos::open_read, &handle), 0);
        uint8_t record[sizeof(shared::ConfigRecord)];
        std::memset(record, 0xAA, sizeof record);
        const uint32_t read = shared::read_config_record(handle, reinterpret_cast<shared::ConfigRecord*>(record));
        dos::file_close(handle);
        const size_t expected = c.length > 37 ? std::min<size_t>(c.length - 37, 39) : 0;
        EXPECT_EQ(read, expected);
        for (size_t i = 0; i < sizeof record; ++i)
            EXPECT_EQ(record[i], i < expected ? uint8_t(i + 1) : 0xAA) << "record byte " << i;
    }
}

}  // namespace
