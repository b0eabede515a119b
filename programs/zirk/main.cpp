// zirk: the windowless calculation program that the inverse-modelling driver runs once per
// forward run. No arguments; everything comes from the program folder's exchange files.
#include "calculation.h"

int main() { return quelmora::zirk::CalculationMain(); }
