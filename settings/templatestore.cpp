/*
 * Keeps each template as a group of name, script and flag keys under templates/entries in the
 * global settings, with the deployment files, the last run and the browsed folders in keys beside
 * that group. The entry functions step into the nested groups with beginGroup and leave both with
 * matching endGroup calls before returning, so later keys are not read inside the entry. Every
 * write ends with sync. One macro generates the flag getters and setters, reading with a fallback
 * and writing through write().
 */
#include "settings/templatestore.h"

#include <QDir>
#include <QSettings>
#include <QStringList>

#include "settings/settingsstore.h"

namespace {

const QString entriesGroup = QStringLiteral("templates/entries");

QString relativeToCurrent(const QString &path)
{
    // QDir keeps a path that cannot be made relative (another drive) absolute.
    return QDir::current().relativeFilePath(path);
}

// Builds a full key for callers that do not enter groups: entry template2 and key "script" give
// templates/entries/template2/script.
QString entryKey(const QString &entry, const char *key)
{
    return QStringLiteral("%1/%2/%3").arg(entriesGroup, entry, QLatin1String(key));
}

// The fallback is returned only when the key is absent, so a template that never stored the flag
// follows whatever the caller passes.
bool readFlag(const QString &entry, const char *key, bool fallback)
{
    return globalSettings()->value(entryKey(entry, key), fallback).toBool();
}

// Syncs after each single value so the file matches the store after every setter.
void write(const QString &key, const QVariant &value)
{
    QSettings *store = globalSettings();
    store->setValue(key, value);
    store->sync();
}

// Ids are the child groups under the entries group, which are only groups holding at least one
// key.
QStringList entryIds()
{
    QSettings *store = globalSettings();
    store->beginGroup(entriesGroup);
    const QStringList ids = store->childGroups();
    store->endGroup();
    return ids;
}

} // namespace

QString addTemplateEntry(const QString &name, const QString &script)
{
    const QStringList taken = entryIds();
    QString entry;
    // Tries template0, template1, ... and takes the first id not in use: with template0 and
    // template2 stored, template1 is chosen, so ids freed by removal are taken again.
    for (int number = 0;; ++number) {
        entry = QStringLiteral("template%1").arg(number);
        if (!taken.contains(entry, Qt::CaseSensitive))
            break;
    }

    QSettings *store = globalSettings();
    store->beginGroup(entriesGroup);
    store->beginGroup(entry);
    store->setValue(QStringLiteral("name"), name);
    store->setValue(QStringLiteral("script"), relativeToCurrent(script));
    store->endGroup();
    store->endGroup();
    store->sync();
    return entry;
}

bool updateTemplateEntry(const QString &entry, const QString &name, const QString &script)
{
    QSettings *store = globalSettings();
    store->beginGroup(entriesGroup);
    store->beginGroup(entry);
    // An entry counts as existing only with a non-empty name; one holding just a script or flags
    // is treated as absent and left as it is.
    const bool exists = !store->value(QStringLiteral("name")).toString().isEmpty();
    if (exists) {
        store->setValue(QStringLiteral("name"), name);
        store->setValue(QStringLiteral("script"), relativeToCurrent(script));
    }
    store->endGroup();
    store->endGroup();
    if (exists)
        store->sync();
    return exists;
}

bool readTemplateEntry(const QString &entry, QString &name, QString &script)
{
    QSettings *store = globalSettings();
    store->beginGroup(entriesGroup);
    store->beginGroup(entry);
    name = store->value(QStringLiteral("name")).toString();
    script = store->value(QStringLiteral("script")).toString();
    store->endGroup();
    store->endGroup();
    return !name.isEmpty();
}

QString templateScript(const QString &entry)
{
    return globalSettings()->value(entryKey(entry, "script")).toString();
}

void removeTemplateEntry(const QString &entry)
{
    // Removing the empty key inside an empty group would take every template with it.
    if (entry.isEmpty())
        return;
    QSettings *store = globalSettings();
    store->beginGroup(entriesGroup);
    store->beginGroup(entry);
    // Inside the entry's group, removing the empty key removes every key of that group, i.e. the
    // whole entry with its flags.
    store->remove(QString());
    store->endGroup();
    store->endGroup();
    store->sync();
}

// For each flag below: a getter that reads it with its fallback and a setter that writes it
// through write().
#define TARVELLO_TEMPLATE_FLAG(getter, setter, key, fallback)                                 \
    bool getter(const QString &entry) { return readFlag(entry, key, fallback); }              \
    void setter(const QString &entry, bool value) { write(entryKey(entry, key), value); }

// customPrefs falls back to false; every other flag falls back to the global preference, called
// afresh on each read.
TARVELLO_TEMPLATE_FLAG(templateCustomPrefs, setTemplateCustomPrefs, "customPrefs", false)
TARVELLO_TEMPLATE_FLAG(templateShowSimulationProgressOutputWindow,
                       setTemplateShowSimulationProgressOutputWindow,
                       "showSimulationProgressOutputWindow", showSimulationProgressOutputWindow())
TARVELLO_TEMPLATE_FLAG(templateShowSimulationProgressNetwork, setTemplateShowSimulationProgressNetwork,
                       "showSimulationProgressNetwork", showSimulationProgressNetwork())
TARVELLO_TEMPLATE_FLAG(templateChangeNodesColor, setTemplateChangeNodesColor, "changeNodesColor",
                       changeNodesColor())
TARVELLO_TEMPLATE_FLAG(templateCustomSimulationProgress, setTemplateCustomSimulationProgress,
                       "customSimulationProgress", customSimulationProgress())
TARVELLO_TEMPLATE_FLAG(templateShowSimulationOutput, setTemplateShowSimulationOutput,
                       "showSimulationOutput", showSimulationOutput())
TARVELLO_TEMPLATE_FLAG(templateShowSimulationErrors, setTemplateShowSimulationErrors,
                       "showSimulationErrors", showSimulationErrors())
TARVELLO_TEMPLATE_FLAG(templateDebugMode, setTemplateDebugMode, "debugMode", debugMode())

#undef TARVELLO_TEMPLATE_FLAG

QString templateDeploy(const QString &entry)
{
    // Keyed under templates/<entry>, outside the entries group, so entryIds never lists it.
    return globalSettings()->value(QStringLiteral("templates/%1/deploy").arg(entry)).toString();
}

void setTemplateDeploy(const QString &entry, const QString &file)
{
    write(QStringLiteral("templates/%1/deploy").arg(entry), relativeToCurrent(file));
}

QString lastTemplateRun()
{
    return globalSettings()->value(QStringLiteral("templates/lastTemplateRun")).toString();
}

void setLastTemplateRun(const QString &entry)
{
    write(QStringLiteral("templates/lastTemplateRun"), entry);
}

QString lastTemplateDir()
{
    return globalSettings()->value(QStringLiteral("templates/lastTemplateDir")).toString();
}

void setLastTemplateDir(const QString &dir)
{
    write(QStringLiteral("templates/lastTemplateDir"), relativeToCurrent(dir));
}

QString deployTemplateDir()
{
    return globalSettings()->value(QStringLiteral("deploy/deployTemplateDir")).toString();
}

void setDeployTemplateDir(const QString &dir)
{
    write(QStringLiteral("deploy/deployTemplateDir"), relativeToCurrent(dir));
}
