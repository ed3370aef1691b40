/*
 * Wraps a source device for a parser. Each readData first reports the bytes read so far out of the
 * source's size, and fails with a "cancelled" error once the report returns false.
 */
#include "editor/progressdevice.h"

#include <utility>

ProgressDevice::ProgressDevice(QIODevice *source, LoadProgress progress)
    : source(source)
    , progress(std::move(progress))
    , total(source->size())
{
    open(QIODevice::ReadOnly);
}

qint64 ProgressDevice::bytesAvailable() const
{
    return source->bytesAvailable() + QIODevice::bytesAvailable();
}

bool ProgressDevice::atEnd() const
{
    return source->atEnd() && QIODevice::bytesAvailable() == 0;
}

qint64 ProgressDevice::readData(char *data, qint64 maxSize)
{
    if (!progress(done, total)) {
        setErrorString(QStringLiteral("cancelled"));
        return -1;
    }
    const qint64 read = source->read(data, maxSize);
    if (read > 0)
        done += read;
    return read;
}
