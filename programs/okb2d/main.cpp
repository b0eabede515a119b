// okb2d: ordinary kriging of scattered points onto a regular grid, driven by a parameter file.
#include "run.h"

int main(int argc, char** argv) { return quelmora::okb2d::Okb2dMain(argc, argv); }
