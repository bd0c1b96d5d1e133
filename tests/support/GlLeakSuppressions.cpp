// The GL driver keeps some allocations until the process ends (JIT code, thread pools); the leak
// checker should report ours only. Linked into the test binaries that open a GL context.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
  return "leak:swrast_dri.so\n"
         "leak:libgallium\n"
         "leak:libLLVM\n"
         "leak:libGLX_mesa.so\n"
         "leak:libEGL_mesa.so\n"
         "leak:libglapi.so\n"
         "leak:libX11.so\n"
         "leak:libxcb.so\n";
}
