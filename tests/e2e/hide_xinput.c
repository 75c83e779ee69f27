/* Preloaded into the popup by the end-to-end tests: the X server then seems to have no XInput
   extension, as an old server or one that leaves it out has none, so that the program's ways
   without it are tried on a server that has it. */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <string.h>

Bool XQueryExtension(Display* display, _Xconst char* name, int* opcode, int* event, int* error) {
  static Bool (*real)(Display*, _Xconst char*, int*, int*, int*);
  if (strcmp(name, "XInputExtension") == 0) return False;
  if (!real) *(void**)&real = dlsym(RTLD_NEXT, "XQueryExtension");
  return real(display, name, opcode, event, error);
}
