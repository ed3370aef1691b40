#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// Small file helpers for tests that check what lands on disk.
QByteArray readFile(const QString &path);
bool writeFile(const QString &path, const QByteArray &content);
bool setModified(const QString &path, const QDateTime &time);
