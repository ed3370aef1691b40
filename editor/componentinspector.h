#pragma once

#include <QObject>

class ComponentToolTips;
class EditingContext;
class PropertiesPanel;
class QAction;
class QDockWidget;
class QMainWindow;

// The components' values beside the drawing and on it, for the main window to offer: the
// Properties panel in a dock (View > Properties), the tool tips of grid nodes and links, and
// View > Show Parameters, which writes every component's values under its name.
class ComponentInspector : public QObject
{
    Q_OBJECT

public:
    // Puts the panel's dock, hidden, at the right of the window; the window's saved state may
    // show it again.
    ComponentInspector(EditingContext *context, QMainWindow *window);

    // Checkable: shows and hides the panel.
    QAction *propertiesAction() const;
    // Checkable: the values under the names, in the view and in pictures of the drawing.
    QAction *showParametersAction() const { return showParameters; }
    QDockWidget *dock() const { return panelDock; }
    PropertiesPanel *panel() const { return propertiesPanel; }
    ComponentToolTips *toolTips() const { return tips; }

private:
    void setParametersShown(bool shown);

    EditingContext *context;
    // Children of the window and of this object.
    QDockWidget *panelDock = nullptr;
    PropertiesPanel *propertiesPanel = nullptr;
    QAction *showParameters = nullptr;
    ComponentToolTips *tips = nullptr;
};
