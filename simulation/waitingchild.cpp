#include <Python.h>

#include "simulation/waitingchild.h"

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "simulation/pyref.h"

namespace {

// The child finds its ends of the pipes from here on: above every descriptor a program has
// when it starts, so that moving them there overwrites none of them.
constexpr int firstChildFd = 100;

QByteArray childFd(int pipe)
{
    return QByteArray::number(firstChildFd + pipe);
}

} // namespace

pid_t WaitingChild::pid = -1;
std::array<int, WaitingChild::PipeCount> WaitingChild::ends = {-1, -1, -1, -1, -1, -1};

bool WaitingChild::start(const QByteArray &pythonFolder, const QByteArray &workingDirectory)
{
    if (pid > 0)
        return false;
    std::array<int, PipeCount> childEnds;
    childEnds.fill(-1);
    const auto closeAll = [&childEnds] {
        for (int &fd : ends) {
            if (fd >= 0)
                ::close(fd);
            fd = -1;
        }
        for (int fd : childEnds) {
            if (fd >= 0)
                ::close(fd);
        }
    };
    for (int i = 0; i < PipeCount; ++i) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0 || fds[0] >= firstChildFd || fds[1] >= firstChildFd) {
            closeAll();
            return false;
        }
        ends[i] = childReads(i) ? fds[1] : fds[0];
        childEnds[i] = childReads(i) ? fds[0] : fds[1];
    }

    // Everything the child needs is made before the fork: after it, the child makes only
    // calls that are safe there.
    const QByteArray python = TARVELLO_PYTHON_EXECUTABLE;
    const std::vector<QByteArray> arguments = {
        python, "-E", "-u", pythonFolder + "/gridsim_child.py",
        "--records", childFd(Records), "--control", childFd(Control),
        "--lifeline", childFd(Lifeline), "--parent", QByteArray::number(::getpid()),
        "--arguments", childFd(Arguments)};
    std::vector<char *> argv;
    for (const QByteArray &argument : arguments)
        argv.push_back(const_cast<char *>(argument.constData()));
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
        [[maybe_unused]] const int entered = ::chdir(workingDirectory.constData());
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    for (int &fd : childEnds) {
        ::close(fd);
        fd = -1;
    }
    if (child < 0) {
        closeAll();
        return false;
    }
    pid = child;
    return true;
}

bool WaitingChild::isWaiting()
{
    return pid > 0;
}

bool WaitingChild::handTo(PyObject *tools)
{
    if (pid <= 0)
        return false;
    const PyRef adopt(PyObject_GetAttrString(tools, "adoptChild"));
    const PyRef done(adopt ? PyObject_CallFunction(adopt.get(), "iiiiiii", int(pid), ends[Arguments],
                                                   ends[Records], ends[Control], ends[Lifeline],
                                                   ends[Output], ends[Errors])
                           : nullptr);
    if (!done) {
        PyErr_Clear();
        letGo();
        return false;
    }
    // The tools module owns the child and the descriptors now.
    pid = -1;
    ends.fill(-1);
    return true;
}

void WaitingChild::letGo()
{
    for (int &fd : ends) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
    // Its group, once it has made it, and the child itself before then.
    ::kill(-pid, SIGKILL);
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
}
