// Leaks in system libraries that our tests cannot avoid, read by LeakSanitizer at start.
// Fontconfig loses a few bytes while parsing its configuration, once per process, whenever Pango
// first opens a font.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
