/*
 * Builds the view navigator, find bar, clipboard and selection nudger around one view and wires
 * the window's actions to them. The Arrange action is made here as well. Export and Arrange run as
 * commands of this object and report through its message signal.
 */
#include "editor/drawingtools.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QGraphicsView>

#include <memory>

#include "editor/arrangenetwork.h"
#include "editor/editingcontext.h"
#include "editor/exportdrawingdialog.h"
#include "editor/findbar.h"
#include "editor/networkclipboard.h"
#include "editor/selectionnudger.h"
#include "editor/viewnavigator.h"
#include "model/windowtexts.h"

// Members are set up in their declared order, and the find bar takes viewNavigator, so the
// navigator must stay declared before finder.
DrawingTools::DrawingTools(EditingContext *context, QGraphicsView *view, QBoxLayout *findBarLayout,
                           const Actions &actions, QWidget *window)
    : QObject(window)
    , context(context)
    , window(window)
    , viewNavigator(new ViewNavigator(view, this))
    , finder(new FindBar(context, viewNavigator))
    , networkClipboard(new NetworkClipboard(context, view, window, this))
    , selectionNudger(new SelectionNudger(context, view, this))
    , arrange(new QAction(WindowTexts::tr("&Arrange"), this))
{
    arrange->setObjectName(QStringLiteral("actionArrange"));
    arrange->setToolTip(WindowTexts::tr("Lay the whole network out again, as an imported platform is laid out"));
    connect(arrange, &QAction::triggered, this, &DrawingTools::arrangeNetwork);
    findBarLayout->addWidget(finder);

    connect(actions.zoomIn, &QAction::triggered, viewNavigator, &ViewNavigator::zoomIn);
    connect(actions.zoomOut, &QAction::triggered, viewNavigator, &ViewNavigator::zoomOut);
    connect(actions.actualSize, &QAction::triggered, viewNavigator, &ViewNavigator::actualSize);
    connect(actions.fitNetwork, &QAction::triggered, viewNavigator, &ViewNavigator::fitNetwork);
    connect(viewNavigator, &ViewNavigator::zoomChanged, this, &DrawingTools::zoomChanged);
    connect(actions.find, &QAction::triggered, finder, &FindBar::open);
    connect(actions.copy, &QAction::triggered, networkClipboard, &NetworkClipboard::copy);
    connect(actions.cut, &QAction::triggered, networkClipboard, &NetworkClipboard::cut);
    connect(actions.paste, &QAction::triggered, networkClipboard, &NetworkClipboard::paste);
    connect(actions.duplicate, &QAction::triggered, networkClipboard, &NetworkClipboard::duplicate);
    // The signal follows later changes in what can be pasted; the starting state is set at the end
    // of the constructor.
    connect(networkClipboard, &NetworkClipboard::pasteAvailable, actions.paste, &QAction::setEnabled);
    connect(networkClipboard, &NetworkClipboard::message, this, &DrawingTools::message);
    connect(actions.exportDrawing, &QAction::triggered, this, &DrawingTools::exportDrawing);
    actions.paste->setEnabled(networkClipboard->canPaste());
}

void DrawingTools::exportDrawing()
{
    // A message appears only when the dialog is accepted, naming the path it reports.
    ExportDrawingDialog dialog(context, window);
    if (dialog.exec() == QDialog::Accepted)
        Q_EMIT message(WindowTexts::tr("Drawing exported to %1").arg(dialog.exportedPath()));
}

void DrawingTools::arrangeNetwork()
{
    // Gestures stop before the layout is computed from the scene.
    context->interruptGestures();
    // Graphviz takes seconds on networks of thousands of components.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The wait cursor covers the command's construction, which is where the layout takes its time.
    auto command = std::make_unique<ArrangeNetwork>(context);
    QApplication::restoreOverrideCursor();
    // A command that changes nothing is dropped with its unique_ptr and never enters the history;
    // the message tells an empty network from one already arranged.
    if (command->changesNothing()) {
        Q_EMIT message(context->componentNames().isEmpty() ? WindowTexts::tr("The network is empty: nothing to arrange.")
                                                           : WindowTexts::tr("The network is arranged already."));
        return;
    }
    // executeCommand takes ownership of the released command; the view is then fitted to the new
    // layout.
    context->executeCommand(command.release());
    viewNavigator->fitNetwork();
}
