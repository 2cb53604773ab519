/* A tiny shared library that the platform tests load at run time. */
int SampleAnswer(void) { return 42; }
