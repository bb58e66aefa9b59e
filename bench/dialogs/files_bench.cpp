// Loading and saving a 64000-byte document with TABs and a 64 KB UTF-8 one,
// and listing a directory of 200 files.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "bios/boot.h"
#include "buffer/text_buffer.h"
#include "config_record.h"
#include "dos/mount_drive.h"
#include "dospc.h"
#include "far_block.h"
#include "files/document_name.h"
#include "files/file_list.h"
#include "files/text_files.h"

namespace {

// Prepares one booted machine, one temporary directory mounted as drive C and one document buffer,
// then times file reads, writes and a listing against them. Each benchmark calls setup() first,
// and only the first call does the work. The save benchmarks load their document before the timed
// loop, because write_text_file() is handed the text that the load left in the shared edit state.
std::string setup()
{
    static std::string dir;
    if (!dir.empty()) return dir;
    pc::boot_in_process(pc::BootOptions{});
    // mkdtemp() writes the chosen name over the X's in place, so this must be a writable array.
    char name[] = "/tmp/dialogs-bench-XXXXXX";
    dir = mkdtemp(name);
    char error[300];
    pc::mount_drive('C', dir.c_str(), pc::drive_mounted, error, sizeof error);
    std::snprintf(shared::default_extension, sizeof shared::default_extension, ".HAN");
    shared::tab_size = 8;
    kevo::start_document(shared::far_alloc(kevo::document_buffer_size));
    std::string text;
    // A TAB on every line that grows no line: the whole file fits the buffer.
    while (text.size() < 64000) text += "abcdefg\tline\r\n";
    // The lines have 14 bytes: 4571 whole ones make 63994, and the cut leaves six letters of one
    // more.
    text.resize(64000);
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before a benchmark reads it.
    std::ofstream(dir + "/BIG.HAN", std::ios::binary) << text;
    // Korean lines with LF line ends, 64 KB of UTF-8.
    std::string utf8;
    while (utf8.size() < 65536 - 64) utf8 += "가을 하늘 공활한데 높고 구름 없이 漢字 ┌─┐ line\n";
    // 936 whole lines of 70 bytes make 65520, so the text stays below 65536 and no character is
    // cut.
    std::ofstream(dir + "/BIG.TXT", std::ios::binary) << utf8;
    system(("mkdir -p " + dir + "/MANY").c_str());
    // Counting from 1000 keeps the names equally long, F1000.HAN to F1199.HAN.
    for (int i = 0; i < 200; ++i) std::ofstream(dir + "/MANY/F" + std::to_string(1000 + i) + ".HAN") << "x";
    return dir;
}

void load_64000_with_tabs(benchmark::State& state)
{
    setup();
    for (auto _ : state) {
        kevo::edit.doc_clean = 1;
        benchmark::DoNotOptimize(kevo::read_text_file("C:\\BIG.HAN", kevo::read_as_document));
    }
}
BENCHMARK(load_64000_with_tabs)->Unit(benchmark::kMillisecond);

void save_64000(benchmark::State& state)
{
    setup();
    kevo::edit.doc_clean = 1;
    kevo::read_text_file("C:\\BIG.HAN", kevo::read_as_document);
    std::snprintf(kevo::document_name, sizeof kevo::document_name, "C:\\OUT.HAN");
    for (auto _ : state)
        benchmark::DoNotOptimize(
            kevo::write_text_file(kevo::edit.text_start, kevo::edit.text_end, "C:\\OUT.HAN", kevo::edit.format));
}
BENCHMARK(save_64000)->Unit(benchmark::kMillisecond);

void load_64k_utf8(benchmark::State& state)
{
    setup();
    for (auto _ : state) {
        kevo::edit.doc_clean = 1;
        benchmark::DoNotOptimize(kevo::read_text_file("C:\\BIG.TXT", kevo::read_as_document));
    }
}
BENCHMARK(load_64k_utf8)->Unit(benchmark::kMillisecond);

void save_64k_utf8(benchmark::State& state)
{
    setup();
    kevo::edit.doc_clean = 1;
    kevo::read_text_file("C:\\BIG.TXT", kevo::read_as_document);
    std::snprintf(kevo::document_name, sizeof kevo::document_name, "C:\\OUT.TXT");
    for (auto _ : state)
        benchmark::DoNotOptimize(
            kevo::write_text_file(kevo::edit.text_start, kevo::edit.text_end, "C:\\OUT.TXT", kevo::edit.format));
}
BENCHMARK(save_64k_utf8)->Unit(benchmark::kMillisecond);

void list_200_files(benchmark::State& state)
{
    setup();
    static kevo::FileList list;
    for (auto _ : state) benchmark::DoNotOptimize(kevo::list_directory("C:\\MANY\\", "*.HAN", &list));
}
BENCHMARK(list_200_files)->Unit(benchmark::kMillisecond);

}  // namespace
