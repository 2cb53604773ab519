// Includes the one header its target names in KUV_INCLUDE_CASE_HEADER, and nothing else: whether it
// compiles depends only on what the target links.
#include KUV_INCLUDE_CASE_HEADER

int main() { return 0; }
