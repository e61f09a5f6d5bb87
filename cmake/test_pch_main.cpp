// The program that builds the test executables' precompiled header
// (cmake/Lumora.cmake, lumora_test_pch); it is never run.
int main() { return 0; }
