// invdriver: the inverse-modelling driver. Estimates the parameters of a model program from
// observations by weighted nonlinear least squares, running the model once per forward run.
#include "run.h"

int main(int argc, char** argv) { return quelmora::invdriver::InvDriverMain(argc, argv); }
