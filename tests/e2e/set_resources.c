/* Sets the X resource database text on the root window (what xrdb -load
 * does), so a test can give the display an Xft.dpi. Usage:
 * kalvo_set_resources 'Xft.dpi:\t144' (the text, "" to remove it). */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <stdio.h>
#include <string.h>

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s RESOURCES\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "no display\n");
        return 1;
    }
    Atom property = XInternAtom(display, "RESOURCE_MANAGER", False);
    if (argv[1][0] == '\0')
        XDeleteProperty(display, DefaultRootWindow(display), property);
    else
        XChangeProperty(display, DefaultRootWindow(display), property, XA_STRING, 8, PropModeReplace,
                        (const unsigned char*)argv[1], (int)strlen(argv[1]));
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}
