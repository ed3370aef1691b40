#pragma once

#include <QIODevice>

#include "editor/openingprogress.h"

// Reads another device and reports the bytes read so far out of its size; once the report
// returns false, reading fails, so that a reader working through the device stops there.
class ProgressDevice : public QIODevice
{
public:
    // The source must be open for reading; it stays the caller's.
    ProgressDevice(QIODevice *source, LoadProgress progress);

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;
    bool atEnd() const override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QIODevice *source;
    LoadProgress progress;
    qint64 total;
    qint64 done = 0;
};
