// A headless run as batch work: dospc --headless with a script, start to end,
// and the cost of one scripted key (the hand-over between the script runner
// and the program), for a program that only reads keys and for KEVO.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

const std::string work = "/tmp/dospc_headless_bench." + std::to_string(getpid());

std::string write_script(const std::string& name, const std::string& text)
{
    std::string path = work + "/" + name;
    std::ofstream(path) << text;
    return path;
}

// Runs dospc with the arguments; its exit status, or -1.
int run_dospc(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    std::string dospc = DOSPC;
    argv.push_back(dospc.data());
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    int spawned = posix_spawn(&pid, DOSPC, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// `keys` letters then Esc for PCTEST KEYS.
void BM_pctest_keys(benchmark::State& state)
{
    mkdir(work.c_str(), 0755);
    std::string text;
    for (int i = 0; i < state.range(0); ++i) text += "key a\n";
    std::string script = write_script("keys.script", text + "key Esc\n");
    for (auto _ : state)
        if (run_dospc({"--headless", "--script", script, "--drive", std::string("Z=") + PCTEST_DIR, "Z:\\PCTEST.EXE",
                       "KEYS"}) != 0)
            return state.SkipWithError("the run failed");
    state.counters["keys"] = double(state.range(0));
}
BENCHMARK(BM_pctest_keys)->Arg(0)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

// KEVO's configuration for VGA with every other setting at its default.
std::string kevo_config()
{
    std::string c = "[KEVO] Configuration file.  Ver 2.1 \x1a";
    c += std::string("\x02\x00", 2) + std::string("HAN\0", 4) + std::string("\x04\x00", 2);
    std::string frame = "LUMOK.EXE";
    frame.resize(13, '\0');
    return c + frame + std::string(18, '\0');
}

bool copy_file(const std::string& from, const std::string& to)
{
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary);
    if (!in || !(out << in.rdbuf())) return false;
    out.close();
    return chmod(to.c_str(), 0755) == 0;
}

// KEVO started, its pictures ended with a key, `keys` letters typed, left
// with Alt-X and the question answered "no".
void BM_kevo_keys(benchmark::State& state)
{
    std::string z = work + "/z", c = work + "/c";
    mkdir(work.c_str(), 0755);
    mkdir(z.c_str(), 0755);
    mkdir(c.c_str(), 0755);
    for (const char* name : {"KEVO.EXE", "KEVO.FNT", "KEVOHJ.FNT", "KEVO.DIC"})
        if (!copy_file(std::string(DIST_DIR) + "/" + name, z + "/" + name))
            return state.SkipWithError("KEVO is not built");
    std::ofstream(z + "/KEVO.CNF", std::ios::binary) << kevo_config();
    std::string text = "key Esc\n";
    for (int i = 0; i < state.range(0); ++i) text += "key a\n";
    text += state.range(0) ? "key Alt-X\nkey Right\nkey Enter\n" : "key Alt-X\n";
    std::string script = write_script("kevo.script", text);
    for (auto _ : state)
        if (run_dospc({"--headless", "--script", script, "--drive", "C=" + c, "--drive", "Z=" + z, "Z:\\KEVO.EXE"}) !=
            0)
            return state.SkipWithError("the run failed");
    state.counters["keys"] = double(state.range(0));
}
BENCHMARK(BM_kevo_keys)->Arg(0)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
