/*
 * Sets up the inspector's parts in the window: the hidden Properties dock holding the panel, the
 * checkable Show Parameters action and the tool tips watcher. The dock's own toggle action serves
 * as the Properties action. Toggling Show Parameters turns the notes on the scene on or off and
 * grows the scene's rectangle to hold them.
 */
#include "editor/componentinspector.h"

#include <QAction>
#include <QDockWidget>
#include <QMainWindow>

#include "editor/componenttooltips.h"
#include "editor/editingcontext.h"
#include "editor/propertiespanel.h"
#include "model/parameternotes.h"

ComponentInspector::ComponentInspector(EditingContext *context, QMainWindow *window)
    : QObject(window)
    , context(context)
{
    panelDock = new QDockWidget(tr("Properties"), window);
    // The object name lets the window's saved state find this dock and restore it.
    panelDock->setObjectName(QStringLiteral("dockProperties"));
    panelDock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    propertiesPanel = new PropertiesPanel(context, panelDock);
    panelDock->setWidget(propertiesPanel);
    window->addDockWidget(Qt::RightDockWidgetArea, panelDock);
    panelDock->hide();
    propertiesAction()->setObjectName(QStringLiteral("actionShow_Properties"));
    propertiesAction()->setToolTip(tr("Show or hide the values of the selected grid nodes or links"));

    showParameters = new QAction(tr("Show P&arameters"), this);
    showParameters->setObjectName(QStringLiteral("actionShow_Parameters"));
    showParameters->setCheckable(true);
    showParameters->setToolTip(tr("Write each grid node's and link's values under its name"));
    connect(showParameters, &QAction::toggled, this, &ComponentInspector::setParametersShown);

    tips = new ComponentToolTips(context, this);
}

QAction *ComponentInspector::propertiesAction() const
{
    // The dock owns this action and keeps it checked while the dock is visible.
    return panelDock->toggleViewAction();
}

void ComponentInspector::setParametersShown(bool shown)
{
    ParameterNotes::setShown(context->scene(), shown);
    // A note wider than its name may reach beyond the scene's left edge.
    context->extendSceneRect();
}
