/* Waits until the screen of an X display shows at least MIN pixels in any of
 * the given colours, then prints the milliseconds since START_MS (a wall-clock
 * time in milliseconds since the epoch, as `date +%s%3N` gives it).
 *   wait_for_colours START_MS MIN TIMEOUT_SECONDS RRGGBB [RRGGBB...]
 * Exits 1 and prints "timeout" when the colours did not show in time.
 * Used by bench/file-compare-open.sh to see when a program that logs nothing
 * has drawn its comparison. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/time.h>
#include <time.h>

static long long nowMilliseconds(void)
{
    struct timeval now;
    gettimeofday(&now, NULL);
    return (long long)now.tv_sec * 1000 + now.tv_usec / 1000;
}

static long countMatchingPixels(XImage *image, const unsigned long *colours, int colourCount)
{
    long count = 0;
    for (int y = 0; y < image->height; ++y) {
        const unsigned int *row = (const unsigned int *)(image->data + (long)y * image->bytes_per_line);
        for (int x = 0; x < image->width; ++x) {
            unsigned long pixel = row[x] & 0xffffff;
            for (int i = 0; i < colourCount; ++i) {
                if (pixel == colours[i]) {
                    ++count;
                    break;
                }
            }
        }
    }
    return count;
}

int main(int argc, char **argv)
{
    if (argc < 5) {
        fprintf(stderr, "usage: %s START_MS MIN TIMEOUT_SECONDS RRGGBB [RRGGBB...]\n", argv[0]);
        return 2;
    }
    long long start = atoll(argv[1]);
    long minimum = atol(argv[2]);
    long long deadline = nowMilliseconds() + atoll(argv[3]) * 1000;
    int colourCount = argc - 4;
    unsigned long *colours = calloc((size_t)colourCount, sizeof *colours);
    for (int i = 0; i < colourCount; ++i)
        colours[i] = strtoul(argv[4 + i], NULL, 16);

    Display *display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "%s: cannot open the display\n", argv[0]);
        return 2;
    }
    Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, root, &attributes);
    struct timespec pause = {0, 10 * 1000 * 1000};
    while (nowMilliseconds() < deadline) {
        XImage *image = XGetImage(display, root, 0, 0, (unsigned)attributes.width,
                                  (unsigned)attributes.height, AllPlanes, ZPixmap);
        if (image && image->bits_per_pixel != 32) {
            fprintf(stderr, "%s: needs a screen of 32 bits per pixel\n", argv[0]);
            return 2;
        }
        long count = image ? countMatchingPixels(image, colours, colourCount) : 0;
        if (image)
            XDestroyImage(image);
        if (count >= minimum) {
            printf("%lld\n", nowMilliseconds() - start);
            return 0;
        }
        nanosleep(&pause, NULL);
    }
    printf("timeout\n");
    return 1;
}
