#pragma once

#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#include "support/strayboxguard.h"
#include "support/testsettings.h"

// What each settings test function starts from: an empty settings store, a fresh temporary
// folder as the current directory (the previous one is current again once the scope ends,
// and the folder is removed), and a guard that closes a message box nobody answers. A test
// class holds a std::optional of it, begun in init() and ended in cleanup().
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

    // False when the fresh folder could not be made current.
    static bool begin(std::optional<SettingsTestScope> &scope)
    {
        scope.emplace();
        return scope->ready;
    }

    // Fails the test function when a message box was left for the guard to close.
    static void end(std::optional<SettingsTestScope> &scope)
    {
        const QString stray = scope ? scope->guard.stray() : QString();
        scope.reset();
        QVERIFY2(stray.isEmpty(), qPrintable("unanswered message: " + stray));
    }

private:
    QString previousDir;
    QTemporaryDir folder;
    StrayBoxGuard guard;
    bool ready = false;
};
