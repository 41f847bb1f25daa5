// Preloaded into the game by bench/startup/startup_times.sh: prints, on stderr, the wall clock at
// the first buffer swap (the first frame on screen) and how long closing the audio device took,
// so start-up and exit can be timed from outside without changing the game.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <time.h>

static double Now(void) {
    struct timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

static double Monotonic(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

void SDL_GL_SwapWindow(void* window) {
    static int swapped = 0;
    static void (*next)(void*) = 0;
    if (!next) next = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    next(window);
    if (!swapped) {
        swapped = 1;
        fprintf(stderr, "frame_clock: first frame %.6f\n", Now());
    }
}

void Mix_CloseAudio(void) {
    static void (*next)(void) = 0;
    if (!next) next = (void (*)(void))dlsym(RTLD_NEXT, "Mix_CloseAudio");
    double start = Monotonic();
    next();
    fprintf(stderr, "frame_clock: audio close %.3f ms\n", (Monotonic() - start) * 1000.0);
}

void SDL_QuitSubSystem(unsigned flags) {
    static void (*next)(unsigned) = 0;
    if (!next) next = (void (*)(unsigned))dlsym(RTLD_NEXT, "SDL_QuitSubSystem");
    double start = Monotonic();
    next(flags);
    if (flags & 0x10u) fprintf(stderr, "frame_clock: audio quit %.3f ms\n", (Monotonic() - start) * 1000.0);
}
