// KEVO.EXE: the Korean word processor.
#include "dospc.h"
#include "program_lifecycle.h"

int main(int argc, char** argv)
{
    dos::attach(&argc, &argv);
    dos::exit_program(kevo::run_kevo(argc, argv));
}
