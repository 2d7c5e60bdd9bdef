#include "app/QuitSignals.h"

#if JUCE_LINUX || JUCE_BSD
 #include <cerrno>
 #include <csignal>
 #include <fcntl.h>
 #include <unistd.h>

namespace
{
    // Written only by the message thread while no handler is installed; read by the handler.
    int wakeFds[2] = { -1, -1 };
    struct sigaction previousInt, previousTerm;
}

// A C function, as the system calls it, but local to this file: static, since a C name in an anonymous
// namespace still names one function across the whole program.
extern "C"
{
    static void quitSignalHandler (int)
    {
        const auto savedErrno = errno;
        const char byte = 'q';
        [[maybe_unused]] const auto written = ::write (wakeFds[1], &byte, 1);   // a full pipe already wakes the loop
        errno = savedErrno;
    }
}

//==============================================================================
QuitSignals::QuitSignals (std::function<void()> callback)
    : onQuitRequest (std::move (callback))
{
    jassert (wakeFds[0] < 0);   // one at a time

    if (wakeFds[0] >= 0 || ::pipe (wakeFds) != 0)
        return;

    for (const auto fd : wakeFds)
    {
        ::fcntl (fd, F_SETFL, ::fcntl (fd, F_GETFL) | O_NONBLOCK);
        ::fcntl (fd, F_SETFD, FD_CLOEXEC);
    }

    juce::LinuxEventLoop::registerFdCallback (wakeFds[0], [this] (int) { pipeReadable(); });

    struct sigaction action {};
    action.sa_handler = quitSignalHandler;
    sigemptyset (&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction (SIGINT, &action, &previousInt);
    sigaction (SIGTERM, &action, &previousTerm);
    active = true;
}

QuitSignals::~QuitSignals()
{
    if (! active)
        return;

    sigaction (SIGINT, &previousInt, nullptr);
    sigaction (SIGTERM, &previousTerm, nullptr);
    juce::LinuxEventLoop::unregisterFdCallback (wakeFds[0]);

    for (auto& fd : wakeFds)
    {
        ::close (fd);
        fd = -1;
    }
}

void QuitSignals::pipeReadable()
{
    char bytes[64];
    bool any = false;

    while (::read (wakeFds[0], bytes, sizeof (bytes)) > 0)
        any = true;

    if (any && onQuitRequest != nullptr)
        onQuitRequest();
}

#else

QuitSignals::QuitSignals (std::function<void()> callback) : onQuitRequest (std::move (callback)) {}
QuitSignals::~QuitSignals() = default;
void QuitSignals::pipeReadable() {}

#endif
