#pragma once

#include <QWidget>

class EditingContext;
class QLabel;
class QLineEdit;
class QToolButton;
class ViewNavigator;

// The bar under the drawing that finds grid nodes and links by name: any part of the name, in
// any case. The match becomes the only selected item and is centred in the view. Enter goes to
// the next match, Shift+Enter to the previous one (both wrap around), Escape closes the bar.
// Matches come in the order the components were made.
class FindBar : public QWidget
{
    Q_OBJECT

public:
    FindBar(EditingContext *context, ViewNavigator *navigator, QWidget *parent = nullptr);

    // Shows the bar with its text selected and the keyboard in it.
    void open();

    QLineEdit *field() const { return edit; }
    // Where the bar tells which match is shown, or that nothing matches.
    QLabel *status() const { return statusLabel; }

public Q_SLOTS:
    void findNext();
    void findPrevious();
    // Hides the bar and gives the keyboard back to the drawing.
    void closeBar();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Direction { Forward, Backward, StayIfMatching };
    void find(Direction direction);

    EditingContext *context;
    ViewNavigator *navigator;
    QLineEdit *edit;
    QToolButton *previousButton;
    QToolButton *nextButton;
    QToolButton *closeButton;
    QLabel *statusLabel;
    // The id of the component shown last; -1 before the first match.
    int currentId = -1;
};
