#pragma once

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <optional>

#include "support/strayboxguard.h"
#include "support/testsettings.h"

// What each settings test function starts from: an empty settings store, a fresh temporary
// folder as the current directory (the previous one is current again once the scope ends,
// and the folder is removed), and a guard that closes a message box nobody answers. A test
// class holds a std::optional of it, emplaced in init() and ended in cleanup().
class SettingsTestScope
{
public:
    SettingsTestScope()
        : previousDir(QDir::currentPath())
    {
        resetTestSettings();
        ready = folder.isValid() && QDir::setCurrent(folder.path());
    }
    ~SettingsTestScope() { QDir::setCurrent(previousDir); }

    SettingsTestScope(const SettingsTestScope &) = delete;
    SettingsTestScope &operator=(const SettingsTestScope &) = delete;

    bool isReady() const { return ready; }

    // Ends the scope; returns the text of a message box that nobody answered, if any.
    static QString end(std::optional<SettingsTestScope> &scope)
    {
        const QString stray = scope ? scope->guard.stray() : QString();
        scope.reset();
        return stray;
    }

private:
    QString previousDir;
    QTemporaryDir folder;
    StrayBoxGuard guard;
    bool ready = false;
};
