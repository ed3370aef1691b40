/*
 * Routes SIGINT and SIGTERM through a non-blocking pipe: the handler writes one byte per signal,
 * and a socket notifier on the read end drains it on the object's thread, emitting interrupted
 * once per byte with a running count.
 */
#include "batch/interruptsignal.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Written by the signal handler, read by the notifier: [0] read end, [1] write end.
int signalPipe[2] = {-1, -1};

extern "C" void onSignal(int number)
{
    const char byte = char(number);
    // Nothing else is safe in a handler; a full pipe already holds a pending interrupt.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

void setHandler(int number, void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets system calls interrupted by the signal resume instead of failing.
    action.sa_flags = SA_RESTART;
    ::sigaction(number, &action, nullptr);
}

} // namespace

InterruptSignal::InterruptSignal(QObject *parent)
    : QObject(parent)
{
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        qWarning("Cannot catch Ctrl+C: no pipe for the signal handler");
        return;
    }
    notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &InterruptSignal::readPipe);
    setHandler(SIGINT, onSignal);
    setHandler(SIGTERM, onSignal);
}

InterruptSignal::~InterruptSignal()
{
    // Without a notifier the pipe was never made and no handler was installed, so there is nothing
    // to undo.
    if (!notifier)
        return;
    setHandler(SIGINT, SIG_DFL);
    setHandler(SIGTERM, SIG_DFL);
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
}

void InterruptSignal::readPipe()
{
    char bytes[16];
    ssize_t count = 0;
    // The read end is non-blocking, so the loop ends when the pipe is empty instead of waiting.
    while ((count = ::read(signalPipe[0], bytes, sizeof bytes)) > 0) {
        for (ssize_t i = 0; i < count; ++i)
            Q_EMIT interrupted(++received);
    }
}
