// Times a program from exec until its main window is painted and still, as a
// person would see it: watches the X server for a top-level window whose
// title starts with a prefix, samples the window's pixels until it holds more
// than a background, then until they stop changing for a while; the time is
// that of the last change. Meanwhile it samples the program's anonymous
// memory. Prints "<ms> <peak RSS kB> <peak anonymous kB> <CPU ms>" and kills
// the program; the CPU time (user and system, all threads, until the kill)
// moves less than the wall time on a busy machine.
//   startup_timer <title prefix> <timeout s> <program> [args...]
// With STARTUP_TRACE set it also lists on stderr when the window was mapped
// and each time its pixels changed.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

bool TitleStarts(Display* display, Window window, const std::string& prefix)
{
    char* name = nullptr;
    bool match = false;
    if (XFetchName(display, window, &name) && name)
    {
        match = std::strncmp(name, prefix.c_str(), prefix.size()) == 0;
        XFree(name);
    }
    return match;
}

// The window counts as still when its pixels have not changed for this long
// (STARTUP_STILL_MS sets another time, to catch a late change).
constexpr double kStillMs = 150;

/// What the window shows: painted once it holds more than one colour (GTK
/// draws a whole frame at once, and a window not yet drawn is flat), and a
/// hash of its pixels to tell when it stops changing.
struct Look
{
    bool painted = false;
    unsigned long long hash = 0;
};

Look Sample(Display* display, Window window)
{
    Look look;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
        return look;
    XImage* image = XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!image)
        return look;
    std::set<unsigned long> colours;
    unsigned long long hash = 1469598103934665603ull;
    for (int y = 0; y < attributes.height; y += 3)
        for (int x = 0; x < attributes.width; x += 3)
        {
            const unsigned long pixel = XGetPixel(image, x, y);
            if (colours.size() < 2)
                colours.insert(pixel);
            hash = (hash ^ pixel) * 1099511628211ull;
        }
    XDestroyImage(image);
    look.painted = colours.size() >= 2;
    look.hash = hash ^ (static_cast<unsigned long long>(attributes.width) << 32) ^ attributes.height;
    return look;
}

long StatusKb(pid_t pid, const char* field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::atol(line.c_str() + std::strlen(field));
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4)
    {
        std::fprintf(stderr, "usage: %s <title prefix> <timeout s> <program> [args...]\n", argv[0]);
        return 2;
    }
    const std::string prefix = argv[1];
    const double timeout = std::atof(argv[2]);
    Display* display = XOpenDisplay(nullptr);
    if (!display)
    {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }
    const bool trace = std::getenv("STARTUP_TRACE") != nullptr;
    const char* stillSetting = std::getenv("STARTUP_STILL_MS");
    const double stillMs = stillSetting ? std::atof(stillSetting) : kStillMs;
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0)
    {
        execvp(argv[3], argv + 3);
        _exit(127);
    }
    Window target = 0;
    bool still = false;
    double lastChangeMs = 0;
    unsigned long long lastHash = 0;
    bool painted = false;
    long peakAnonKb = 0;
    const auto elapsedMs = [&] {
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    };
    while (!still)
    {
        if (elapsedMs() > timeout * 1000)
            break;
        int status;
        if (waitpid(pid, &status, WNOHANG) == pid)
        {
            std::fprintf(stderr, "the program ended before its window was painted\n");
            return 1;
        }
        peakAnonKb = std::max(peakAnonKb, StatusKb(pid, "RssAnon:"));
        while (XPending(display))
        {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && !target && TitleStarts(display, event.xmap.window, prefix))
            {
                target = event.xmap.window;
                if (trace)
                    std::fprintf(stderr, "mapped at %.1f ms\n", elapsedMs());
            }
        }
        if (target)
        {
            const double now = elapsedMs();
            const Look look = Sample(display, target);
            if (look.painted && (!painted || look.hash != lastHash))
            {
                if (trace)
                    std::fprintf(stderr, "change at %.1f ms\n", now);
                painted = true;
                lastHash = look.hash;
                lastChangeMs = now;
            }
            else if (painted && now - lastChangeMs >= stillMs)
                still = true;
        }
        // Fine steps until the first paint; coarser ones leave the cores to the program.
        if (!still)
            usleep(painted ? 2000 : 500);
    }
    const double ms = lastChangeMs;
    const long rss = StatusKb(pid, "VmHWM:");
    peakAnonKb = std::max(peakAnonKb, StatusKb(pid, "RssAnon:"));
    kill(pid, SIGKILL);
    rusage usage{};
    wait4(pid, nullptr, 0, &usage);
    const double cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0
                         + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
    XCloseDisplay(display);
    if (!still)
    {
        std::fprintf(stderr, "timed out\n");
        return 1;
    }
    std::printf("%.1f %ld %ld %.1f\n", ms, rss, peakAnonKb, cpuMs);
    return 0;
}
