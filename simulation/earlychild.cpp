#include "simulation/earlychild.h"

#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// The child finds its ends of the pipes from here on: above every descriptor a program has
// when it starts, so that moving them there overwrites none of them.
constexpr int firstChildFd = 100;

std::string childFd(int pipe)
{
    return std::to_string(firstChildFd + pipe);
}

} // namespace

EarlyChild EarlyChild::start(const char *pythonFolder, const char *workingDirectory)
{
    EarlyChild started;
    std::array<int, PipeCount> childEnds;
    childEnds.fill(-1);
    const auto closeChildEnds = [&childEnds] {
        for (int &fd : childEnds) {
            if (fd >= 0)
                ::close(fd);
            fd = -1;
        }
    };
    for (int i = 0; i < PipeCount; ++i) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0 || fds[0] >= firstChildFd || fds[1] >= firstChildFd) {
            closeChildEnds();
            started.letGo();
            return started;
        }
        started.ends[i] = childReads(i) ? fds[1] : fds[0];
        childEnds[i] = childReads(i) ? fds[0] : fds[1];
    }

    // Everything the child needs is made before the fork: after it, the child makes only
    // calls that are safe there.
    const std::vector<std::string> arguments = {
        TARVELLO_PYTHON_EXECUTABLE, "-E", "-u", std::string(pythonFolder) + "/gridsim_child.py",
        "--records", childFd(Records), "--control", childFd(Control),
        "--lifeline", childFd(Lifeline), "--parent", std::to_string(::getpid()),
        "--arguments", childFd(Arguments)};
    std::vector<char *> argv;
    for (const std::string &argument : arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);

    const pid_t child = ::fork();
    if (child == 0) {
        // The copies made by dup2 are inherited; the originals close at exec.
        for (int i = 0; i < PipeCount; ++i)
            ::dup2(childEnds[i], firstChildFd + i);
        ::dup2(firstChildFd + Output, STDOUT_FILENO);
        ::dup2(firstChildFd + Errors, STDERR_FILENO);
        ::close(firstChildFd + Output);
        ::close(firstChildFd + Errors);
        const int null = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (null >= 0)
            ::dup2(null, STDIN_FILENO);
        // A process group and session of its own, as every simulation child has.
        ::setsid();
        // Where the program runs its simulations; a folder it cannot enter leaves the child where
        // the program is, as the program stays there too.
        [[maybe_unused]] const int entered = ::chdir(workingDirectory);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    closeChildEnds();
    if (child < 0)
        started.letGo();
    else
        started.pid = child;
    return started;
}

void EarlyChild::letGo()
{
    for (int &fd : ends) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
    if (pid <= 0)
        return;
    // Its group, once it has made it, and the child itself before then.
    ::kill(-pid, SIGKILL);
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
}
