// Starting and ending a DOS child program (the font hand-off and every outside
// program pay this); it must stay well under 20 ms.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bios/boot.h"
#include "dos/mount_drive.h"
#include "dospc.h"

static void exec_child(benchmark::State& state)
{
    pc::boot_in_process(pc::BootOptions{});
    char error[300];
    if (pc::mount_drive('Z', PCTEST_DIR, pc::drive_mounted, error, sizeof error) != 0) {
        state.SkipWithError(error);
        return;
    }
    for (auto _ : state) {
        int status = -1;
        if (dos::exec_program("Z:\\PCTEST.EXE", "STATUS 7", &status) != 0 || status != 7) {
            state.SkipWithError("the child did not run");
            return;
        }
    }
}
BENCHMARK(exec_child)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
