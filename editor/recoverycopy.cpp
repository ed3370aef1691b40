/*
 * Keeps one document's recovery copy in the shared recovery folder and finds the copies that gone
 * processes left behind. A single-shot timer drives the writing while the document is modified,
 * and it is restarted after each write. A change to unmodified stops the timer and removes the
 * files. The lock file is taken on the first write and held until removal. orphans() treats a copy
 * whose lock it can take as having no running writer.
 */
#include "editor/recoverycopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QSaveFile>
#include <QSet>
#include <QStandardPaths>
#include <QUuid>

#include <algorithm>

#include "editor/documentcontroller.h"
#include "editor/editingcontext.h"
#include "model/networkdocument.h"
#include "model/windowtexts.h"
#include "settings/settingsstore.h"

namespace {

// Each copy is three files named after its id: the network, what it belongs to, and the lock
// of the process that writes it.
const char networkSuffix[] = ".net";
const char aboutSuffix[] = ".json";
const char lockSuffix[] = ".lock";

// A lock is stale only when the process that holds it is gone, however old the file is: a
// window may keep a document modified for days.
std::unique_ptr<QLockFile> lockFor(const QString &path)
{
    auto lock = std::make_unique<QLockFile>(path);
    lock->setStaleLockTime(0);
    return lock;
}

bool writeAbout(const QString &path, const QJsonObject &about, QString *errorText)
{
    // QSaveFile writes to a temporary file and replaces path only on commit, so a failed write
    // leaves the previous about file as it was.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(QJsonDocument(about).toJson()) >= 0 && file.commit())
        return true;
    *errorText = file.errorString();
    return false;
}

void removeFiles(const QString &base)
{
    // The lock file is not removed here, because unlocking the QLockFile removes it.
    QFile::remove(base + QLatin1String(networkSuffix));
    QFile::remove(base + QLatin1String(aboutSuffix));
}

} // namespace

RecoveryCopy::RecoveryCopy(EditingContext *context, QObject *parent)
    : QObject(parent)
    , context(context)
    , id(QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    // Being single shot, the timer starts each wait only after the previous tick, so ticks never
    // pile up behind a slow write.
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, this, &RecoveryCopy::tick);
    connect(context, &EditingContext::modifiedChanged, this, &RecoveryCopy::modifiedChanged);
    // A document that is already modified when this object is made starts its timer at once.
    applySettings();
}

RecoveryCopy::~RecoveryCopy()
{
    remove();
}

QString RecoveryCopy::folder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/recovery");
}

QString RecoveryCopy::filePath(const char *suffix) const
{
    return folder() + QLatin1Char('/') + id + QLatin1String(suffix);
}

QString RecoveryCopy::copyFile() const
{
    return lock ? filePath(networkSuffix) : QString();
}

void RecoveryCopy::applySettings()
{
    // Turning copies off also deletes a copy that was already written, not only the pending tick.
    if (!saveRecoveryCopies()) {
        timer.stop();
        remove();
        return;
    }
    // The interval is in seconds, with a floor of one, so a setting of 0 waits 1000 ms. Restarting
    // the timer drops the time already waited.
    if (context->isModified())
        timer.start(qMax(recoveryCopyInterval(), 1) * 1000);
}

void RecoveryCopy::modifiedChanged(bool modified)
{
    // Becoming modified starts the wait; becoming unmodified, by a save or a discard, deletes the
    // copy.
    if (modified) {
        applySettings();
    } else {
        timer.stop();
        remove();
    }
}

void RecoveryCopy::tick()
{
    // A stray tick after the document became unmodified, or after copies were turned off, writes
    // nothing and starts no new wait.
    if (!context->isModified() || !saveRecoveryCopies())
        return;
    // A drag or a connection being drawn has copies and loose ends in the scene that are not
    // part of the network: wait for the button to be released.
    if (QGuiApplication::mouseButtons() != Qt::NoButton) {
        // Retried every second while a button is held; the full interval starts again only after a
        // write.
        timer.start(1000);
        return;
    }
    writeNow();
    // The next wait starts whether or not the write succeeded, so a lasting failure is reported
    // through failed once per interval.
    timer.start(qMax(recoveryCopyInterval(), 1) * 1000);
}

bool RecoveryCopy::writeNow()
{
    QString errorText;
    // mkpath also returns true when the folder already exists, so this check is cheap to repeat on
    // every write.
    if (!QDir().mkpath(folder())) {
        Q_EMIT failed(WindowTexts::tr("Cannot create the folder %1 for recovery copies.").arg(folder()));
        return false;
    }
    // The lock is taken on the first write and kept across later writes. tryLock(0) gives up at
    // once when another process holds the lock.
    if (!lock) {
        lock = lockFor(filePath(lockSuffix));
        if (!lock->tryLock(0)) {
            // The lock is dropped so that the next write tries to take it again.
            lock.reset();
            Q_EMIT failed(WindowTexts::tr("Cannot lock the recovery copy in %1.").arg(folder()));
            return false;
        }
    }
    // The name is read once, so the network document and the about file carry the same name.
    const QString name = context->networkName();
    QJsonObject about;
    about.insert(QStringLiteral("document"), context->filePath());
    about.insert(QStringLiteral("name"), name);
    about.insert(QStringLiteral("written"), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
    // The network is written before the about file. A process that dies between the two leaves a
    // copy that orphans() discards.
    if (!NetworkDocument::writeFile(filePath(networkSuffix), DocumentController::networkXml(context, name),
                                    &errorText)
        || !writeAbout(filePath(aboutSuffix), about, &errorText)) {
        Q_EMIT failed(WindowTexts::tr("Cannot write the recovery copy: %1").arg(errorText));
        return false;
    }
    return true;
}

void RecoveryCopy::remove()
{
    if (!lock)
        return;
    // The files go before the lock is released, so another process's orphans() cannot take the
    // copy while its files are still there.
    removeFiles(folder() + QLatin1Char('/') + id);
    lock->unlock();
    lock.reset();
}

QList<RecoveryCopy::Orphan> RecoveryCopy::orphans()
{
    const QDir dir(folder());
    // Each id can appear under two suffixes, and the set collects it once. An id with only one of
    // its files is still examined and then discarded below.
    QSet<QString> ids;
    const QStringList copyFiles{QLatin1Char('*') + QLatin1String(networkSuffix),
                                QLatin1Char('*') + QLatin1String(aboutSuffix)};
    for (const QFileInfo &file : dir.entryInfoList(copyFiles, QDir::Files))
        ids.insert(file.completeBaseName());

    QList<Orphan> found;
    for (const QString &copyId : std::as_const(ids)) {
        const QString base = dir.filePath(copyId);
        std::shared_ptr<QLockFile> lock = lockFor(base + QLatin1String(lockSuffix));
        if (!lock->tryLock(0))
            continue; // a running window writes it
        QFile aboutFile(base + QLatin1String(aboutSuffix));
        const QJsonObject about = aboutFile.open(QIODevice::ReadOnly)
            ? QJsonDocument::fromJson(aboutFile.readAll()).object()
            : QJsonObject();
        Orphan orphan;
        orphan.copyFile = base + QLatin1String(networkSuffix);
        orphan.documentFile = about.value(QStringLiteral("document")).toString();
        orphan.networkName = about.value(QStringLiteral("name")).toString();
        orphan.written = QDateTime::fromString(about.value(QStringLiteral("written")).toString(), Qt::ISODateWithMs);
        // The shared pointer keeps the lock held as long as this Orphan or any copy of it lives.
        orphan.lock = lock;
        // For example, a process killed before its first about file was committed leaves no .json:
        // about is empty, so the copy is discarded.
        if (about.isEmpty() || !orphan.written.isValid() || !QFileInfo::exists(orphan.copyFile)) {
            // Half written when its process died: nothing that could be recovered.
            discard(orphan);
            continue;
        }
        found.append(orphan);
    }
    std::sort(found.begin(), found.end(), [](const Orphan &a, const Orphan &b) { return a.written > b.written; });
    return found;
}

void RecoveryCopy::discard(const Orphan &orphan)
{
    // The base name is copyFile without its four-character ".net" suffix.
    QString base = orphan.copyFile;
    base.chop(int(qstrlen(networkSuffix)));
    removeFiles(base);
    // The lock is released now rather than with the last Orphan, so the lock file goes together
    // with the copy.
    if (orphan.lock)
        orphan.lock->unlock();
}
