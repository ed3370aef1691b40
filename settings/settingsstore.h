#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QStringList>

class QSettings;

// The user's persistent settings: one INI store per process, read and written only through
// these accessors. Getters never cache; every setter writes through to the file at once.

QSettings *globalSettings();

bool openLastNetwork();
void setOpenLastNetwork(bool value);
bool openOutputWindow();
void setOpenOutputWindow(bool value);

// The display flags of a run.
bool showSimulationProgressOutputWindow();
void setShowSimulationProgressOutputWindow(bool value);
bool showSimulationProgressNetwork();
void setShowSimulationProgressNetwork(bool value);
bool changeNodesColor();
void setChangeNodesColor(bool value);
bool customSimulationProgress();
void setCustomSimulationProgress(bool value);
bool showSimulationOutput();
void setShowSimulationOutput(bool value);
bool showSimulationErrors();
void setShowSimulationErrors(bool value);
bool debugMode();
void setDebugMode(bool value);

// Values given to newly placed components.
double defaultCPUPower();
void setDefaultCPUPower(double value);
double defaultBandwidth();
void setDefaultBandwidth(double value);
double defaultLatency();
void setDefaultLatency(double value);

QString lastOpenedDocument();
void setLastOpenedDocument(const QString &value);
QString lastOpenedDocumentPath();
void setLastOpenedDocumentPath(const QString &value);
// The folder, as an absolute path, that a result of a run (a graph, the timeline, the output,
// statistics) was last saved to.
QString lastResultsFolder();
void setLastResultsFolder(const QString &value);

// The documents last opened or saved, newest first (RecentDocuments keeps the list in order).
QStringList recentDocuments();
void setRecentDocuments(const QStringList &value);

// Recovery copies of unsaved changes: whether they are written, and every how many seconds.
bool saveRecoveryCopies();
void setSaveRecoveryCopies(bool value);
int recoveryCopyInterval();
void setRecoveryCopyInterval(int seconds);

// The main window as the user left it: geometry and tool bars (QMainWindow's own blobs), the
// splitter between the drawing and the output panel, and whether that panel was shown.
QByteArray mainWindowGeometry();
void setMainWindowGeometry(const QByteArray &value);
QByteArray mainWindowState();
void setMainWindowState(const QByteArray &value);
QByteArray mainSplitterState();
void setMainSplitterState(const QByteArray &value);
bool outputPanelShown();
void setOutputPanelShown(bool value);

// The size the user last left a file dialog at; invalid before the first.
QSize fileDialogSize();
void setFileDialogSize(const QSize &value);
