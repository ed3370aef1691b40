#pragma once

#include <QList>
#include <QWidget>

#include "editor/propertychecks.h"

class DesignerComponent;
class EditingContext;
class QFormLayout;
class QLabel;
class QLineEdit;

// The selected components' values beside the drawing, edited in place: a grid node's name and
// CPU power, a link's name, bandwidth and latency, in SimGrid's units. Enter or leaving a
// field applies what was typed as one command of the history, by the rules of the property
// dialogs (PropertyChecks). A text refused on Enter gets the dialogs' message box; one refused
// as the field is left gets the same words in the panel, not a box that would catch the
// click that left it. Either way the text stays in its field, marked, until it is mended or
// Escape puts the shown value back. Several grid nodes, or several links, show the values they share; a value that
// differs among them leaves its field blank with the hint "(differs)", and a value typed there
// goes to all of them at once. Names are one component's own and are shown for one alone.
// Grid nodes and links together, or connections alone, share no value: the panel says so.
// It follows the selection, every step of the history and the dialogs' edits.
class PropertiesPanel : public QWidget
{
    Q_OBJECT

public:
    explicit PropertiesPanel(EditingContext *context, QWidget *parent = nullptr);

    // Reads the selection and its values again; the panel does it by itself whenever the
    // selection or the history changes while it is shown.
    void refresh();

    // The field of a property, for tests and the window's shortcuts.
    QLineEdit *field(PropertyChecks::Field field) const { return edits[field]; }
    // The components whose values the fields show, all grid nodes or all links.
    const QList<DesignerComponent *> &shownComponents() const { return targets; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    enum class Ending { Enter, FocusLeft, WindowLeft };

    void buildForm();
    void selectionChanged();
    void valuesChanged();
    void showValues(int type);
    void showText(PropertyChecks::Field field, const QString &text, bool differs);
    // Applies the field's text, when it was changed; false when it was refused.
    bool apply(PropertyChecks::Field field, Ending ending);
    void refuse(PropertyChecks::Field field, const PropertyChecks::Refusal &refusal, Ending ending);
    void revert(PropertyChecks::Field field);
    void markRefused(PropertyChecks::Field field, const QString &text);
    void clearRefusal();
    int fieldOf(const QObject *object) const;

    EditingContext *context;
    QList<DesignerComponent *> targets;
    QLabel *heading = nullptr;
    QLabel *message = nullptr;
    QLabel *hint = nullptr;
    QLabel *refusal = nullptr;
    QFormLayout *form = nullptr;
    QLineEdit *edits[4] = {};
    // What each field showed when the panel last read the values; a field whose text still
    // equals it has not been edited.
    QString shown[4];
    // Set while a field's text is being applied or refused: the message box that refuses it
    // takes the focus, which must not apply the text again.
    bool applying = false;
    // The field whose text was last refused and still stands, or -1.
    int refusedField = -1;
};
