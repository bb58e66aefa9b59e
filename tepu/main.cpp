// TEPU.EXE: makes the configuration file KEVO.CNF.
#include "config_maker.h"
#include "dospc.h"

int main(int argc, char** argv)
{
    dos::attach(&argc, &argv);
    dos::set_title("TEPU");
    tepu::config_maker_main(argc, argv);
}
