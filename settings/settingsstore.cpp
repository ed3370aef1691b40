/*
 * Keeps the user's settings in one INI QSettings, made on first use, with one getter and setter
 * per key. Each getter reads through read() with its own default and converts the QVariant to the
 * type the header promises. Each setter goes through write(), which syncs. The boolean pairs come
 * from one macro; the rest are written out.
 */
#include "settings/settingsstore.h"

#include <QSettings>

namespace {

// Made at its first use, not during static initialisation: QSettings takes its folder from
// the environment when it is made, and a benchmark points XDG_CONFIG_HOME at a folder of its
// own first thing in main. Destroyed at process exit, after the main window is gone.
QSettings &store()
{
    // The organisation and application names decide the file's name and folder in the user scope.
    static QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Tarvello"),
                              QStringLiteral("Tarvello"));
    return settings;
}

QVariant read(const char *key, const QVariant &fallback)
{
    // A key never written yields fallback, so every default lives in these accessors rather than
    // in the file.
    return store().value(QLatin1String(key), fallback);
}

void write(const char *key, const QVariant &value)
{
    store().setValue(QLatin1String(key), value);
    // Syncing here means each setter costs one write of the whole file.
    store().sync();
}

} // namespace

QSettings *globalSettings()
{
    // Hands out the same object that read and write use, so a change made through it shows in the
    // getters at once.
    return &store();
}

// Defines a getter that returns the stored value as a bool, or fallback when the key is absent,
// and a setter that writes its argument.
#define TARVELLO_BOOL_SETTING(getter, setter, key, fallback)                                  \
    bool getter() { return read(key, fallback).toBool(); }                                    \
    void setter(bool value) { write(key, value); }

// Each line defines two functions declared in the header; the last argument is the value a user
// who never set the key gets.
TARVELLO_BOOL_SETTING(openLastNetwork, setOpenLastNetwork, "config/general/openLastNetwork", true)
TARVELLO_BOOL_SETTING(openOutputWindow, setOpenOutputWindow, "config/general/openOutputWindow", true)
TARVELLO_BOOL_SETTING(showSimulationProgressOutputWindow, setShowSimulationProgressOutputWindow,
                      "config/general/showSimulationProgressOutputWindow", true)
TARVELLO_BOOL_SETTING(showSimulationProgressNetwork, setShowSimulationProgressNetwork,
                      "config/general/showSimulationProgressNetwork", true)
TARVELLO_BOOL_SETTING(changeNodesColor, setChangeNodesColor, "config/general/changeNodesColor", true)
TARVELLO_BOOL_SETTING(customSimulationProgress, setCustomSimulationProgress,
                      "config/general/customSimulationProgress", false)
TARVELLO_BOOL_SETTING(showSimulationOutput, setShowSimulationOutput,
                      "config/general/showSimulationOutput", true)
TARVELLO_BOOL_SETTING(showSimulationErrors, setShowSimulationErrors,
                      "config/general/showSimulationErrors", true)
TARVELLO_BOOL_SETTING(debugMode, setDebugMode, "config/general/debugMode", false)
TARVELLO_BOOL_SETTING(saveRecoveryCopies, setSaveRecoveryCopies, "config/general/saveRecoveryCopies", true)
TARVELLO_BOOL_SETTING(outputPanelShown, setOutputPanelShown, "window/outputPanel", false)

#undef TARVELLO_BOOL_SETTING

// The two defaults below are integers; the getters hand out doubles whatever is stored.
double defaultCPUPower() { return read("config/network/defaultCPUPower", 10000000).toDouble(); }
// The value is written as a double, so after the first save the key holds a double rather than the
// integer default.
void setDefaultCPUPower(double value) { write("config/network/defaultCPUPower", value); }
double defaultBandwidth() { return read("config/network/defaultBandwidth", 10000000).toDouble(); }
void setDefaultBandwidth(double value) { write("config/network/defaultBandwidth", value); }
double defaultLatency() { return read("config/network/defaultLatency", 0.0005).toDouble(); }
void setDefaultLatency(double value) { write("config/network/defaultLatency", value); }

QString lastOpenedDocument() { return read("file/lastOpenedDocument", QString()).toString(); }
void setLastOpenedDocument(const QString &value) { write("file/lastOpenedDocument", value); }
QString lastOpenedDocumentPath() { return read("file/lastOpenedDocumentPath", QString()).toString(); }
void setLastOpenedDocumentPath(const QString &value) { write("file/lastOpenedDocumentPath", value); }
QString lastResultsFolder() { return read("file/lastResultsFolder", QString()).toString(); }
void setLastResultsFolder(const QString &value) { write("file/lastResultsFolder", value); }

// An absent key gives an empty list; the order is kept as written.
QStringList recentDocuments() { return read("file/recentDocuments", QStringList()).toStringList(); }
void setRecentDocuments(const QStringList &value) { write("file/recentDocuments", value); }

// Defaults to 60 seconds, one recovery copy a minute.
int recoveryCopyInterval() { return read("config/general/recoveryCopyInterval", 60).toInt(); }
void setRecoveryCopyInterval(int seconds) { write("config/general/recoveryCopyInterval", seconds); }

// Empty until the first save; the blobs are stored as given and not inspected here.
QByteArray mainWindowGeometry() { return read("window/geometry", QByteArray()).toByteArray(); }
void setMainWindowGeometry(const QByteArray &value) { write("window/geometry", value); }
QByteArray mainWindowState() { return read("window/state", QByteArray()).toByteArray(); }
void setMainWindowState(const QByteArray &value) { write("window/state", value); }
QByteArray mainSplitterState() { return read("window/splitter", QByteArray()).toByteArray(); }
void setMainSplitterState(const QByteArray &value) { write("window/splitter", value); }
// QSize() is invalid, (-1, -1), which is how a caller tells that no size was saved yet.
QSize fileDialogSize() { return read("fileDialog/size", QSize()).toSize(); }
void setFileDialogSize(const QSize &value) { write("fileDialog/size", value); }
