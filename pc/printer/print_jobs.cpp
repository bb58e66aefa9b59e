/*
 * Carries printer bytes through a pipe to one background thread, which feeds them to the emulated
 * printer and turns each finished job into a PDF file, an lp submission or both. Starting checks
 * the target and loads the fonts before the thread exists; the caller gets the write end of the
 * pipe. Stopping raises a flag, joins the thread and only then frees what the thread was using.
 * One global runner holds this state, so a single printer runs at a time.
 */
#include "printer/print_jobs.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "printer/pdf_pages.h"

extern char** environ;

namespace pc {

namespace {

struct Runner {
    VirtualPrinterOptions options;
    int read_fd = -1;
    std::thread thread;
    // Set by the stopping thread while the reader polls it, hence atomic; the options are filled
    // in before the reader starts.
    std::atomic<bool> stopping{false};
    int jobs = 0;
};

Runner* runner = nullptr;

bool is_directory(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool exists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// Runs `lp` for the file and waits for it; false when it fails.
bool send_to_queue(const std::string& file, const std::string& queue, const std::string& title)
{
    std::vector<std::string> args = {"lp", "-t", title};
    if (!queue.empty()) {
        args.push_back("-d");
        args.push_back(queue);
    }
    // Ends lp's options, so a file name starting with a dash is still taken as a file.
    args.push_back("--");
    args.push_back(file);
    std::vector<char*> argv;
    // These pointers reach into the strings of args, which must stay unchanged until the spawn.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawnp(&pid, "lp", nullptr, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "dospc: cannot run lp: %s\n", std::strerror(errno));
        return false;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) == -1 && errno == EINTR) {}
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "dospc: lp could not queue the print job\n");
        return false;
    }
    return true;
}

// Writes the PDF under a temporary name and renames it when it is complete,
// so that a file of the target's name is always a whole job.
void finish_job(Runner* r, PrintJob&& job)
{
    // A job that fails still uses up its number, so later file names can skip one.
    const int number = ++r->jobs;
    const std::string title = "print job " + std::to_string(number);
    std::string error;
    std::string written;
    if (!r->options.pdf.empty()) {
        const std::string name = job_pdf_name(r->options.pdf, number);
        const std::string part = name + ".part";
        // The rename runs only after a complete write, so an empty error in the else branch means
        // the rename failed and errno has the reason.
        if (write_job_pdf(job, part, title, &error) && rename(part.c_str(), name.c_str()) == 0) {
            written = name;
            std::fprintf(stderr, "dospc: printed %zu page%s to %s\n", job.pages.size(),
                         job.pages.size() == 1 ? "" : "s", name.c_str());
        } else {
            std::fprintf(stderr, "dospc: %s\n", error.empty() ? std::strerror(errno) : error.c_str());
            unlink(part.c_str());
        }
    }
    if (!r->options.queue) return;
    // The finished PDF is queued as it is. With no PDF target, or when writing there failed, the
    // job goes through a temporary file instead.
    if (!written.empty()) {
        send_to_queue(written, r->options.queue_name, title);
        return;
    }
    const char* tmp = std::getenv("TMPDIR");
    std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/dospc-print-XXXXXX.pdf";
    // The 4 is the length of ".pdf", which mkstemps must skip to find the XXXXXX it replaces.
    const int fd = mkstemps(path.data(), 4);
    if (fd < 0) {
        std::fprintf(stderr, "dospc: cannot make a file for the print job: %s\n", std::strerror(errno));
        return;
    }
    close(fd);
    if (write_job_pdf(job, path, title, &error))
        send_to_queue(path, r->options.queue_name, title);
    else
        std::fprintf(stderr, "dospc: %s\n", error.c_str());
    // send_to_queue has waited for lp to exit, so lp is no longer using the file.
    unlink(path.c_str());
}

void read_port(Runner* r)
{
    EscpPrinter printer;
    printer_start(&printer, r->options.paper, [r](PrintJob&& job) { finish_job(r, std::move(job)); });
    using clock = std::chrono::steady_clock;
    clock::time_point last = clock::now();
    uint8_t buffer[65536];
    for (;;) {
        pollfd pfd{r->read_fd, POLLIN, 0};
        // Wakes at least every 100 ms without input, so that the stop flag and the idle time are
        // still looked at.
        const int ready = poll(&pfd, 1, 100);
        if (ready < 0 && errno != EINTR) break;
        if (ready > 0) {
            const ssize_t n = read(r->read_fd, buffer, sizeof buffer);
            if (n > 0) {
                printer_feed(&printer, buffer, size_t(n));
                last = clock::now();
                continue;
            }
            if (n == 0 || errno != EINTR) break;  // every writer has gone
        }
        const auto idle = std::chrono::duration_cast<std::chrono::milliseconds>(clock::now() - last).count();
        // Once the PC stops, a program left holding the port does not hold it up.
        if (r->stopping && idle >= 200) break;
        // Reached only when this round brought no bytes. With the default 5000, the job ends at
        // the first wake-up 5000 ms or more after the last byte.
        if (idle >= r->options.idle_ms) printer_end_job(&printer);
    }
    // However the loop ended, the job still in progress is finished here.
    printer_end_job(&printer);
}

}  // namespace

// For "out.pdf", job 1 keeps the name and job 2 becomes "out-2.pdf"; a dot before the last slash
// is no extension, so "a.b/out" gives "a.b/out-2". In a directory the number is ignored and
// existing files decide.
std::string job_pdf_name(const std::string& target, int number)
{
    if (is_directory(target) || (!target.empty() && target.back() == '/')) {
        const std::string dir = target.back() == '/' ? target : target + "/";
        for (int n = 1;; ++n) {
            char name[32];
            std::snprintf(name, sizeof name, "print-%03d.pdf", n);
            if (!exists(dir + name)) return dir + name;
        }
    }
    if (number == 1) return target;
    const size_t dot = target.rfind('.');
    const size_t slash = target.rfind('/');
    const bool has_ext = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    const std::string suffix = "-" + std::to_string(number);
    return has_ext ? target.substr(0, dot) + suffix + target.substr(dot) : target + suffix;
}

int start_virtual_printer(const VirtualPrinterOptions& options, std::string* error)
{
    // A target that cannot take the files is an error now, not after a print.
    if (!options.pdf.empty()) {
        const std::string& target = options.pdf;
        const size_t slash = target.rfind('/');
        // "jobs/out.pdf" is checked as "jobs/", a bare "out.pdf" as the current directory.
        std::string dir = slash == std::string::npos ? "." : target.substr(0, slash + 1);
        if (is_directory(target)) dir = target;
        if (access(dir.c_str(), W_OK) != 0) {
            *error = "cannot write print jobs into " + dir + ": " + std::strerror(errno);
            return -1;
        }
    }
    if (!load_printer_fonts(error)) return -1;
    int p[2];
    if (pipe(p) != 0) {
        *error = std::string("cannot make the printer pipe: ") + std::strerror(errno);
        return -1;
    }
    fcntl(p[0], F_SETFD, FD_CLOEXEC);
    // Asks for 1 MiB, so writers can go on while the thread is busy with a job; if refused, the
    // pipe keeps its size.
    fcntl(p[0], F_SETPIPE_SZ, 1 << 20);
    runner = new Runner;
    runner->options = options;
    runner->read_fd = p[0];
    runner->thread = std::thread(read_port, runner);
    return p[1];
}

void stop_virtual_printer()
{
    if (!runner) return;
    runner->stopping = true;
    // Must come before the close and delete, as the thread uses both the descriptor and the runner
    // until it returns.
    runner->thread.join();
    close(runner->read_fd);
    delete runner;
    runner = nullptr;
    release_printer_fonts();
}

}  // namespace pc
