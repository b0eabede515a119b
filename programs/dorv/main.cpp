// DORV-v2: drawdown in confined and water-table aquifers. No command line: reads the input file
// of its working folder and writes the report beside it.
#include "run.h"

int main() { return quelmora::dorv::RunDorv(""); }
