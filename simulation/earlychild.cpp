#include "simulation/earlychild.h"

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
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

    const std::vector<std::string> arguments = {
        TARVELLO_PYTHON_EXECUTABLE, "-E", "-u", std::string(pythonFolder) + "/gridsim_child.py",
        "--records", childFd(Records), "--control", childFd(Control),
        "--lifeline", childFd(Lifeline), "--parent", std::to_string(::getpid()),
        "--arguments", childFd(Arguments)};
    std::vector<char *> argv;
    for (const std::string &argument : arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);

    // The child is spawned, not forked: it runs at once on this processor, with nothing
    // between its start and the interpreter's but the descriptors, session and folder below,
    // instead of waiting for another processor while this one goes on loading the program.
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawnattr_init(&attributes);
    // The copies made by dup2 are inherited; the originals close at exec.
    for (int i = 0; i < PipeCount; ++i)
        ::posix_spawn_file_actions_adddup2(&actions, childEnds[i], firstChildFd + i);
    ::posix_spawn_file_actions_adddup2(&actions, firstChildFd + Output, STDOUT_FILENO);
    ::posix_spawn_file_actions_adddup2(&actions, firstChildFd + Errors, STDERR_FILENO);
    ::posix_spawn_file_actions_addclose(&actions, firstChildFd + Output);
    ::posix_spawn_file_actions_addclose(&actions, firstChildFd + Errors);
    ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // Where the program runs its simulations; a folder it cannot enter starts no child, and
    // the run starts its own there.
    ::posix_spawn_file_actions_addchdir_np(&actions, workingDirectory);
    // A process group and session of its own, as every simulation child has.
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    pid_t child = -1;
    if (::posix_spawn(&child, argv[0], &actions, &attributes, argv.data(), environ) != 0)
        child = -1;
    ::posix_spawnattr_destroy(&attributes);
    ::posix_spawn_file_actions_destroy(&actions);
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
