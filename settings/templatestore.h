#pragma once

#include <QString>

// The simulation templates kept in the settings store: named scripts with optional display
// flags of their own, the deployment file last used with each, and the folders last browsed.
// Templates are named by their entry id ("template0", "template1", ...). Nothing is cached:
// every getter reads the store and every setter writes through to the file at once. Script,
// deployment and folder paths are stored relative to the current directory.

// Adds a template under the first free entry id and returns that id.
QString addTemplateEntry(const QString &name, const QString &script);
// Overwrites name and script of an existing entry; false (and nothing written) when the entry
// has no name, i.e. does not exist.
bool updateTemplateEntry(const QString &entry, const QString &name, const QString &script);
// Fills name and script with the stored values; true when the entry has a name.
bool readTemplateEntry(const QString &entry, QString &name, QString &script);
QString templateScript(const QString &entry);
// Removes the entry with all its flags; its deployment file stays remembered under the id.
void removeTemplateEntry(const QString &entry);

// The template's own display flags. Each falls back to the global preference of the same
// name until the template stores its own value.
bool templateCustomPrefs(const QString &entry);
void setTemplateCustomPrefs(const QString &entry, bool value);
bool templateShowSimulationProgressOutputWindow(const QString &entry);
void setTemplateShowSimulationProgressOutputWindow(const QString &entry, bool value);
bool templateShowSimulationProgressNetwork(const QString &entry);
void setTemplateShowSimulationProgressNetwork(const QString &entry, bool value);
bool templateChangeNodesColor(const QString &entry);
void setTemplateChangeNodesColor(const QString &entry, bool value);
bool templateCustomSimulationProgress(const QString &entry);
void setTemplateCustomSimulationProgress(const QString &entry, bool value);
bool templateShowSimulationOutput(const QString &entry);
void setTemplateShowSimulationOutput(const QString &entry, bool value);
bool templateShowSimulationErrors(const QString &entry);
void setTemplateShowSimulationErrors(const QString &entry, bool value);
bool templateDebugMode(const QString &entry);
void setTemplateDebugMode(const QString &entry, bool value);

QString templateDeploy(const QString &entry);
void setTemplateDeploy(const QString &entry, const QString &file);
QString lastTemplateRun();
void setLastTemplateRun(const QString &entry);
QString lastTemplateDir();
void setLastTemplateDir(const QString &dir);
QString deployTemplateDir();
void setDeployTemplateDir(const QString &dir);
