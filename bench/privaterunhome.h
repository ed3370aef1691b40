#pragma once

#include <QDir>
#include <QTemporaryDir>

// The environment of a benchmark that runs simulations, made before the application object:
// no display unless one is asked for, and settings and platform files of its own in a
// temporary folder, so that Qt and the runs never read or write the user's.
class PrivateRunHome
{
public:
    PrivateRunHome()
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("XDG_CONFIG_HOME", home.filePath("config").toLocal8Bit());
        QDir().mkpath(home.filePath("tmp"));
        qputenv("TMPDIR", home.filePath("tmp").toLocal8Bit());
    }

    QString filePath(const QString &name) const { return home.filePath(name); }

private:
    QTemporaryDir home;
};
