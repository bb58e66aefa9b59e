// Listing a directory of 200 files with find first / find next, as the file
// list does each time it shows a directory.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>

#include "bios/boot.h"
#include "dos/mount_drive.h"
#include "dospc.h"

namespace {

// Creates the files in a fresh temporary directory, mounts it as drive C and times complete
// searches over it. The count is checked once, after the loop, and the directory is then removed.
void list_directory(benchmark::State& state)
{
    char pattern[] = "/tmp/pcfiles-bench.XXXXXX";
    if (!mkdtemp(pattern)) {
        state.SkipWithError("no temporary directory");
        return;
    }
    std::string dir = pattern;
    for (int i = 0; i < 200; i++) {
        char name[16];
        snprintf(name, sizeof name, "/DOC%04d.HAN", i);
        std::ofstream(dir + name) << "text";
    }
    pc::boot_in_process(pc::BootOptions{});
    char error[300];
    if (pc::mount_drive('C', dir.c_str(), pc::drive_mounted, error, sizeof error) != 0) {
        state.SkipWithError(error);
        return;
    }
    // Drives count from 0 for A, so 2 is C.
    pc::machine()->current_drive = 2;
    int found = 0;
    for (auto _ : state) {
        dos::FindData data;
        // Starting from 0 in each round leaves the count of the last round alone for the check
        // after the loop.
        found = 0;
        // The search goes on from what find_first() left in data, so both calls need the same
        // record.
        for (int e = dos::find_first("C:\\*.HAN", dos::attr_archive, &data); e == 0; e = dos::find_next(&data)) found++;
        benchmark::DoNotOptimize(found);
    }
    if (found != 200) state.SkipWithError("not every file was found");
    std::filesystem::remove_all(dir);
}
BENCHMARK(list_directory)->Unit(benchmark::kMillisecond);

}  // namespace
