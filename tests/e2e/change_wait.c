/* Times how long a window takes to show the effect of an input: takes a
 * snapshot of a small region of the window, runs the given command (an
 * xdotool click, say) and polls the region with XGetImage until it
 * differs, then prints the milliseconds from just before the command to
 * the first changed snapshot. Exits 1 on timeout, 2 on bad usage.
 * Usage: kalvo_change_wait WINDOW-ID X Y WIDTH HEIGHT TIMEOUT-MS COMMAND [ARG...] */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>

extern char **environ;

static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

/* The region's pixels as one byte string of *size bytes; the caller frees it. */
static char *snapshot(Display *display, Window window, int x, int y, int w, int h, size_t *size) {
    XImage *image = XGetImage(display, window, x, y, (unsigned)w, (unsigned)h, AllPlanes, ZPixmap);
    if (image == NULL) return NULL;
    *size = (size_t)image->bytes_per_line * (size_t)h;
    char *copy = malloc(*size);
    if (copy != NULL) memcpy(copy, image->data, *size);
    XDestroyImage(image);
    return copy;
}

int main(int argc, char **argv) {
    if (argc < 8) {
        fprintf(stderr, "usage: kalvo_change_wait WINDOW-ID X Y WIDTH HEIGHT TIMEOUT-MS COMMAND [ARG...]\n");
        return 2;
    }
    Window window = (Window)strtoul(argv[1], NULL, 0);
    int x = atoi(argv[2]), y = atoi(argv[3]), w = atoi(argv[4]), h = atoi(argv[5]);
    double timeout = atof(argv[6]);
    Display *display = XOpenDisplay(NULL);
    if (display == NULL || w <= 0 || h <= 0) return 2;
    size_t size = 0, after_size = 0;
    char *before = snapshot(display, window, x, y, w, h, &size);
    if (before == NULL) return 2;
    double start = now_ms();
    pid_t child;
    if (posix_spawnp(&child, argv[7], NULL, NULL, argv + 7, environ) != 0) return 2;
    int changed = 0;
    double at = start;
    while (!changed && (at = now_ms()) - start < timeout) {
        char *after = snapshot(display, window, x, y, w, h, &after_size);
        changed = after != NULL && after_size == size && memcmp(before, after, size) != 0;
        free(after);
        if (!changed) {
            struct timespec pause = {0, 2000000};
            nanosleep(&pause, NULL);
        }
    }
    waitpid(child, NULL, 0);
    free(before);
    XCloseDisplay(display);
    printf("%.0f\n", changed ? at - start : timeout);
    return changed ? 0 : 1;
}
