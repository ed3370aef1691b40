#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// Makes a fresh, empty folder the system's temporary directory (through TMPDIR, which
// QDir::tempPath follows) for as long as it lives, then restores the previous setting.
class TempDirOverride
{
public:
    TempDirOverride();
    ~TempDirOverride();

    TempDirOverride(const TempDirOverride &) = delete;
    TempDirOverride &operator=(const TempDirOverride &) = delete;

    bool isValid() const { return dir.isValid(); }
    QString path() const { return dir.path(); }

private:
    QByteArray saved;
    bool wasSet;
    QTemporaryDir dir;
};
