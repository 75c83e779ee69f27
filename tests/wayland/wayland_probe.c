/* A small Wayland client for the Wayland-session tests.

     wayland_probe app TITLE
       A native application's window: an xdg-shell toplevel of 300 x 200 pixels in one plain colour.
       Prints a line for each thing the compositor tells it ("configure", "enter", "leave",
       "key CODE STATE"), "close" when asked to close, and then ends with code 0, as an
       application does when its window is closed.

     wayland_probe kwin-serve FIFO
       Input through KWin's own seat, as a real keyboard and mouse give it
       (org_kde_kwin_fake_input), on the commands written to FIFO, one a line, each followed by
       the path of a file it creates when done: "key KEYS" presses evdev key codes joined by '+'
       in order and releases them in reverse (56+62: Alt+F4); "move X Y" moves the pointer;
       "click X Y" moves it and presses and releases the left button. */
#define _GNU_SOURCE
#include <errno.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include "fake-input-client-protocol.h"
#include "xdg-shell-client-protocol.h"

enum { kWidth = 300, kHeight = 200, kButtonLeft = 0x110 };

struct Globals {
  struct wl_compositor* compositor;
  struct wl_shm* shm;
  struct wl_seat* seat;
  struct xdg_wm_base* wm;
  struct org_kde_kwin_fake_input* fake;
};

static void Global(void* data, struct wl_registry* registry, uint32_t name, const char* interface,
                   uint32_t version) {
  struct Globals* g = data;
  if (strcmp(interface, wl_compositor_interface.name) == 0) {
    g->compositor = wl_registry_bind(registry, name, &wl_compositor_interface, 4);
  } else if (strcmp(interface, wl_shm_interface.name) == 0) {
    g->shm = wl_registry_bind(registry, name, &wl_shm_interface, 1);
  } else if (strcmp(interface, wl_seat_interface.name) == 0 && !g->seat) {
    g->seat = wl_registry_bind(registry, name, &wl_seat_interface, 1);
  } else if (strcmp(interface, xdg_wm_base_interface.name) == 0) {
    g->wm = wl_registry_bind(registry, name, &xdg_wm_base_interface, 1);
  } else if (strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4) {
    g->fake = wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4);
  }
}

static void GlobalRemove(void* data, struct wl_registry* registry, uint32_t name) {
  (void)data;
  (void)registry;
  (void)name;
}

static const struct wl_registry_listener kRegistry = {Global, GlobalRemove};

static void Say(const char* format, ...) __attribute__((format(printf, 1, 2)));
static void Say(const char* format, ...) {
  va_list args;
  va_start(args, format);
  vprintf(format, args);
  va_end(args);
  putchar('\n');
  fflush(stdout);
}

/* ---- The application's window */

struct App {
  struct wl_surface* surface;
  struct xdg_surface* xdg;
  struct xdg_toplevel* toplevel;
  struct wl_buffer* buffer;
  int closed;
};

static struct wl_buffer* PlainBuffer(struct wl_shm* shm, uint32_t colour) {
  const int stride = kWidth * 4, size = stride * kHeight;
  const int fd = memfd_create("wayland-probe", MFD_CLOEXEC);
  if (fd < 0 || ftruncate(fd, size) != 0) return NULL;
  uint32_t* pixels = mmap(NULL, (size_t)size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (pixels == MAP_FAILED) return NULL;
  for (int i = 0; i < kWidth * kHeight; ++i) pixels[i] = colour;
  munmap(pixels, (size_t)size);
  struct wl_shm_pool* pool = wl_shm_create_pool(shm, fd, size);
  struct wl_buffer* buffer =
      wl_shm_pool_create_buffer(pool, 0, kWidth, kHeight, stride, WL_SHM_FORMAT_XRGB8888);
  wl_shm_pool_destroy(pool);
  close(fd);
  return buffer;
}

static void Ping(void* data, struct xdg_wm_base* wm, uint32_t serial) {
  (void)data;
  xdg_wm_base_pong(wm, serial);
}
static const struct xdg_wm_base_listener kWmBase = {Ping};

static void SurfaceConfigure(void* data, struct xdg_surface* xdg, uint32_t serial) {
  struct App* app = data;
  xdg_surface_ack_configure(xdg, serial);
  wl_surface_attach(app->surface, app->buffer, 0, 0);
  wl_surface_damage(app->surface, 0, 0, kWidth, kHeight);
  wl_surface_commit(app->surface);
  Say("configure");
}
static const struct xdg_surface_listener kSurface = {SurfaceConfigure};

static void ToplevelConfigure(void* data, struct xdg_toplevel* toplevel, int32_t width,
                              int32_t height, struct wl_array* states) {
  (void)data;
  (void)toplevel;
  (void)width;
  (void)height;
  (void)states;
}
static void ToplevelClose(void* data, struct xdg_toplevel* toplevel) {
  struct App* app = data;
  (void)toplevel;
  Say("close");
  app->closed = 1;
}
static const struct xdg_toplevel_listener kToplevel = {.configure = ToplevelConfigure,
                                                       .close = ToplevelClose};

static void KeyMap(void* data, struct wl_keyboard* k, uint32_t format, int32_t fd, uint32_t size) {
  (void)data;
  (void)k;
  (void)format;
  (void)size;
  close(fd);
}
static void KeyEnter(void* data, struct wl_keyboard* k, uint32_t serial, struct wl_surface* surface,
                     struct wl_array* keys) {
  (void)data;
  (void)k;
  (void)serial;
  (void)surface;
  (void)keys;
  Say("enter");
}
static void KeyLeave(void* data, struct wl_keyboard* k, uint32_t serial,
                     struct wl_surface* surface) {
  (void)data;
  (void)k;
  (void)serial;
  (void)surface;
  Say("leave");
}
static void Key(void* data, struct wl_keyboard* k, uint32_t serial, uint32_t time, uint32_t key,
                uint32_t state) {
  (void)data;
  (void)k;
  (void)serial;
  (void)time;
  Say("key %u %u", key, state);
}
static void Modifiers(void* data, struct wl_keyboard* k, uint32_t serial, uint32_t depressed,
                      uint32_t latched, uint32_t locked, uint32_t group) {
  (void)data;
  (void)k;
  (void)serial;
  (void)depressed;
  (void)latched;
  (void)locked;
  (void)group;
}
static const struct wl_keyboard_listener kKeyboard = {
    .keymap = KeyMap, .enter = KeyEnter, .leave = KeyLeave, .key = Key, .modifiers = Modifiers};

/* The keyboard is asked for only once the seat says it has one: a seat without one (a headless
   compositor before any input device exists) may take the request for an error. */
static void Capabilities(void* data, struct wl_seat* seat, uint32_t capabilities) {
  struct wl_keyboard** keyboard = data;
  if ((capabilities & WL_SEAT_CAPABILITY_KEYBOARD) && !*keyboard) {
    *keyboard = wl_seat_get_keyboard(seat);
    wl_keyboard_add_listener(*keyboard, &kKeyboard, NULL);
  }
}
static const struct wl_seat_listener kSeat = {.capabilities = Capabilities};

static int RunApp(struct wl_display* display, struct Globals* g, const char* title) {
  if (!g->compositor || !g->shm || !g->wm) {
    fputs("wayland_probe: the compositor offers no xdg-shell\n", stderr);
    return 2;
  }
  struct App app = {0};
  xdg_wm_base_add_listener(g->wm, &kWmBase, NULL);
  struct wl_keyboard* keyboard = NULL;
  if (g->seat) wl_seat_add_listener(g->seat, &kSeat, &keyboard);
  app.buffer = PlainBuffer(g->shm, 0xFF3060A0u);
  if (!app.buffer) {
    fprintf(stderr, "wayland_probe: no shared memory: %s\n", strerror(errno));
    return 2;
  }
  app.surface = wl_compositor_create_surface(g->compositor);
  app.xdg = xdg_wm_base_get_xdg_surface(g->wm, app.surface);
  xdg_surface_add_listener(app.xdg, &kSurface, &app);
  app.toplevel = xdg_surface_get_toplevel(app.xdg);
  xdg_toplevel_add_listener(app.toplevel, &kToplevel, &app);
  xdg_toplevel_set_title(app.toplevel, title);
  xdg_toplevel_set_app_id(app.toplevel, title);
  wl_surface_commit(app.surface);
  while (!app.closed && wl_display_dispatch(display) >= 0) {
  }
  return app.closed ? 0 : 1;
}

/* ---- KWin's fake input */

static int Keys(struct org_kde_kwin_fake_input* fake, const char* spec) {
  unsigned codes[8];
  int n = 0;
  for (const char* p = spec; *p && n < 8;) {
    char* end;
    codes[n++] = (unsigned)strtoul(p, &end, 10);
    if (end == p) return 1;
    p = *end == '+' ? end + 1 : end;
  }
  for (int i = 0; i < n; ++i) org_kde_kwin_fake_input_keyboard_key(fake, codes[i], 1);
  for (int i = n - 1; i >= 0; --i) org_kde_kwin_fake_input_keyboard_key(fake, codes[i], 0);
  return 0;
}

/* Moves the pointer to X,Y: from a pixel away, as a hand brings it, since a pointer that is
   already there moves nowhere and a window mapped under it since may not have been told so. */
static void PointerTo(struct wl_display* display, struct org_kde_kwin_fake_input* fake, int x,
                      int y) {
  org_kde_kwin_fake_input_pointer_motion_absolute(fake, wl_fixed_from_int(x + 1),
                                                  wl_fixed_from_int(y));
  wl_display_roundtrip(display);
  org_kde_kwin_fake_input_pointer_motion_absolute(fake, wl_fixed_from_int(x), wl_fixed_from_int(y));
  wl_display_roundtrip(display);
}

/* One command: "key KEYSPEC", "move X Y" or "click X Y"; 0 when done. */
static int KwinCommand(struct wl_display* display, struct org_kde_kwin_fake_input* fake,
                       const char* line) {
  char verb[16], spec[64];
  int x, y;
  if (sscanf(line, "key %63s", spec) == 1) {
    if (Keys(fake, spec) != 0) return 2;
  } else if (sscanf(line, "%15s %d %d", verb, &x, &y) == 3 &&
             (strcmp(verb, "move") == 0 || strcmp(verb, "click") == 0)) {
    PointerTo(display, fake, x, y);
    if (strcmp(verb, "click") == 0) {
      /* A hand's click: the press reaches the window before the release is made. */
      org_kde_kwin_fake_input_button(fake, kButtonLeft, 1);
      wl_display_roundtrip(display);
      usleep(50000);
      org_kde_kwin_fake_input_button(fake, kButtonLeft, 0);
    }
  } else {
    return 2;
  }
  return wl_display_roundtrip(display) < 0;
}

/* Serves commands from the FIFO, one a line, each followed by the path of a file to create once it
   is done. One client for the whole test: KWin makes an input device of every client, and the
   first events of a device just made were lost now and then. */
static int RunKwin(struct wl_display* display, struct Globals* g, const char* fifo) {
  if (!g->fake) {
    fputs("wayland_probe: the compositor offers no org_kde_kwin_fake_input of version 4\n", stderr);
    return 2;
  }
  org_kde_kwin_fake_input_authenticate(g->fake, "prank-popup tests", "input for the tests");
  wl_display_roundtrip(display);
  Say("ready");
  for (;;) {
    FILE* commands = fopen(fifo, "r");
    if (!commands) return 2;
    char line[256];
    while (fgets(line, sizeof line, commands)) {
      char* done = strrchr(line, ' ');
      if (!done) continue;
      *done++ = '\0';
      done[strcspn(done, "\n")] = '\0';
      const int status = KwinCommand(display, g->fake, line);
      FILE* reply = fopen(done, "w");
      if (reply) {
        fprintf(reply, "%d\n", status);
        fclose(reply);
      }
    }
    fclose(commands);
  }
}

int main(int argc, char** argv) {
  if (argc < 2) {
    fputs("usage: wayland_probe app TITLE | kwin-serve FIFO\n", stderr);
    return 2;
  }
  struct wl_display* display = wl_display_connect(NULL);
  if (!display) {
    fputs("wayland_probe: no Wayland display\n", stderr);
    return 2;
  }
  struct Globals g = {0};
  wl_registry_add_listener(wl_display_get_registry(display), &kRegistry, &g);
  wl_display_roundtrip(display);
  int status = 2;
  if (strcmp(argv[1], "app") == 0 && argc == 3) {
    status = RunApp(display, &g, argv[2]);
  } else if (strcmp(argv[1], "kwin-serve") == 0 && argc == 3) {
    status = RunKwin(display, &g, argv[2]);
  }
  wl_display_disconnect(display);
  return status;
}
