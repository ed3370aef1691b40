/*
 * Gives each new command the next serial from a process-wide atomic counter, starting at 1.
 */
#include "editor/command.h"

#include <atomic>

namespace {

std::atomic<quint64> lastSerial{0};

} // namespace

Command::Command()
    : serialNumber(++lastSerial)
{
}

Command::~Command() = default;
