/* Watches the X screen for the first window whose name starts with a given
 * text being mapped, and prints the CLOCK_REALTIME time of that map in
 * nanoseconds. Wine maps a top-level window when Windows shows it, so this is
 * the moment a window comes on screen. Prints "ready" once it listens.
 *   xmapwatch NAME-PREFIX TIMEOUT-SECONDS */
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/select.h>
#include <time.h>

static long long now_ns(void) {
  struct timespec t;
  clock_gettime(CLOCK_REALTIME, &t);
  return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

static int name_matches(Display* display, Window window, const char* prefix) {
  char* name = NULL;
  int match = 0;
  if (XFetchName(display, window, &name) && name) {
    match = strncmp(name, prefix, strlen(prefix)) == 0;
    XFree(name);
  }
  return match;
}

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  Display* display = XOpenDisplay(NULL);
  if (!display) return 1;
  const long long deadline = now_ns() + atoll(argv[2]) * 1000000000LL;
  Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);
  printf("ready\n");
  fflush(stdout);
  const int fd = ConnectionNumber(display);
  while (now_ns() < deadline) {
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type != MapNotify) continue;
      const long long mapped = now_ns();
      if (name_matches(display, event.xmap.window, argv[1])) {
        printf("%lld\n", mapped);
        return 0;
      }
    }
    fd_set fds;
    FD_ZERO(&fds);
    FD_SET(fd, &fds);
    struct timeval wait = {0, 100000};
    select(fd + 1, &fds, NULL, NULL, &wait);
  }
  printf("timeout\n");
  return 1;
}
