/*
 * Prepares host directories for the tests and runs dospc in them through the shell. A run turns
 * the script text into a file, captures the output in another, and returns both output and exit
 * status. The paths rest on the build's directory macros.
 */
#include "scenario.h"

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace fs = std::filesystem;

namespace tepu_test {

std::string fresh_dir(const std::string& name)
{
    fs::path dir = fs::path(TEPU_TEST_WORK_DIR) / name;
    // Removing the old directory keeps results of an earlier run from satisfying a test.
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string();
}

std::string dist_path(const char* name) { return (fs::path(TEPU_DIST_DIR) / name).string(); }

void copy_from_dist(const char* name, const std::string& dir)
{
    fs::copy_file(dist_path(name), fs::path(dir) / name, fs::copy_options::overwrite_existing);
}

std::vector<uint8_t> read_bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty vector, not an error.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_bytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

bool exists(const std::string& path) { return fs::exists(path); }

DosRun run_dospc(const std::string& dir, const std::string& script, const std::string& program,
                 const std::string& options)
{
    // Script and output lie beside dir, so C: does not show them.
    const std::string script_path = dir + "/../" + fs::path(dir).filename().string() + ".script";
    const std::string output_path = script_path + ".out";
    {
        // The block closes the stream, so the script is on disk before dospc starts.
        std::ofstream out(script_path);
        out << script;
    }
    // Each word of the program line is one argument (DOS paths keep their backslashes).
    std::string words;
    std::istringstream split(program);
    for (std::string word; split >> word;) words += " '" + word + "'";
    // The options stay unquoted for the shell to split; timeout ends a hanging run with status
    // 124.
    std::string command = "cd '" + dir + "' && timeout 60 '" + dist_path("dospc") + "' --headless --script '" +
                          script_path + "' " + options + words + " </dev/null >'" + output_path + "' 2>&1";
    int raw = std::system(command.c_str());
    DosRun run;
    // A shell ended by a signal has no exit status and gives -1.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    auto bytes = read_bytes(output_path);
    run.output.assign(bytes.begin(), bytes.end());
    return run;
}

std::string snapshot_path(const std::string& name)
{
    fs::path dir = fs::path(TEPU_TEST_WORK_DIR) / "snapshots";
    fs::create_directories(dir);
    return (dir / name).string();
}

}  // namespace tepu_test
