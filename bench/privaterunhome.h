#pragma once

#include <QDir>
#include <QTemporaryDir>

// The environment of every benchmark, made before the application object: settings, data
// (recovery copies) and temporary files of its own in a temporary folder, so that Qt, the
// window and the runs never read or write the user's; and, unless a display is wanted, no
// display either.
class PrivateRunHome
{
public:
    explicit PrivateRunHome(bool headless = true)
    {
        if (headless && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("XDG_DATA_HOME", home.filePath("data").toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", home.filePath("config").toLocal8Bit());
        QDir().mkpath(home.filePath("tmp"));
        qputenv("TMPDIR", home.filePath("tmp").toLocal8Bit());
    }

    QString filePath(const QString &name) const { return home.filePath(name); }

private:
    QTemporaryDir home;
};
