// WITHENV.EXE NAME=VALUE PROGRAM [ARGUMENTS]: puts one variable into its DOS
// environment and runs PROGRAM with it, as a DOS program starting the shell
// does; ends with PROGRAM's exit status (200 + the DOS error when it cannot run).
#include <cstring>
#include <string>

#include "dospc.h"

int main(int argc, char** argv)
{
    dos::attach(&argc, &argv);
    if (argc < 3) {
        dos::console_print("usage: WITHENV NAME=VALUE PROGRAM [ARGUMENTS]\n");
        dos::exit_program(2);
    }
    std::string assignment = argv[1];
    size_t eq = assignment.find('=');
    if (eq == std::string::npos || dos::set_env(assignment.substr(0, eq).c_str(), assignment.c_str() + eq + 1))
        dos::exit_program(3);
    std::string tail;
    for (int i = 3; i < argc; i++) tail += std::string(i > 3 ? " " : "") + argv[i];
    int status = 0;
    if (int err = dos::exec_program(argv[2], tail.c_str(), &status)) dos::exit_program(200 + err);
    dos::exit_program(status);
}
