/*
 * Entry point: the process's exit code is whatever program_start returns.
 */
#include "app/program_start.h"

int main() { return program_start(); }
