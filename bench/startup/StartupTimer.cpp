// Times a program from exec until its main window is mapped and painted, as a
// person would see it: watches the X server for a top-level window whose
// title starts with a prefix, then samples the window's pixels until it holds
// more than a background. Prints "<ms> <peak RSS kB>" and kills the program.
//   startup_timer <title prefix> <timeout s> <program> [args...]
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

bool TitleStarts(Display* display, Window window, const std::string& prefix)
{
    char* name = nullptr;
    bool match = false;
    if (XFetchName(display, window, &name) && name) {
        match = std::strncmp(name, prefix.c_str(), prefix.size()) == 0;
        XFree(name);
    }
    return match;
}

/// True once the window shows more than one colour: GTK draws a whole frame
/// at once, and a window not yet drawn is flat.
bool Painted(Display* display, Window window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
        return false;
    XImage* image = XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!image)
        return false;
    std::set<unsigned long> colours;
    for (int y = 0; y < attributes.height && colours.size() < 2; y += 3)
        for (int x = 0; x < attributes.width && colours.size() < 2; x += 3)
            colours.insert(XGetPixel(image, x, y));
    XDestroyImage(image);
    return colours.size() >= 2;
}

long PeakRssKb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <title prefix> <timeout s> <program> [args...]\n", argv[0]);
        return 2;
    }
    const std::string prefix = argv[1];
    const double timeout = std::atof(argv[2]);
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[3], argv + 3);
        _exit(127);
    }
    Window target = 0;
    bool painted = false;
    while (!painted) {
        if (std::chrono::duration<double>(Clock::now() - start).count() > timeout)
            break;
        int status;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            std::fprintf(stderr, "the program ended before its window was painted\n");
            return 1;
        }
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && !target && TitleStarts(display, event.xmap.window, prefix))
                target = event.xmap.window;
        }
        if (target)
            painted = Painted(display, target);
        if (!painted)
            usleep(500);
    }
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    const long rss = PeakRssKb(pid);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    XCloseDisplay(display);
    if (!painted) {
        std::fprintf(stderr, "timed out\n");
        return 1;
    }
    std::printf("%.1f %ld\n", ms, rss);
    return 0;
}
