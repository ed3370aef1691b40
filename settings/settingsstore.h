#pragma once

#include <QString>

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
