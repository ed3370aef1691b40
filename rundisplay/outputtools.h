#pragma once

#include <QRegularExpression>
#include <QTimer>
#include <QWidget>

class OutputPanel;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// The tools over the output panel, which it takes the place of in its layout: a find field
// (Ctrl+F while the panel has the focus) that highlights the matches and goes to the next or
// previous one, a filter by host or actor name and by kind of line that shows only the
// matching lines, and "Save Output As...", which writes the whole output of the run.
class OutputTools : public QWidget
{
    Q_OBJECT

public:
    enum Kinds { AllLines = 0 }; // otherwise an OutputPanel::LineKind

    explicit OutputTools(OutputPanel *panel);

    QAction *saveAction() const { return save; }
    QLineEdit *findField() const { return findText; }
    QLineEdit *nameField() const { return nameText; }
    QComboBox *kindChoice() const { return kinds; }
    // The lines the filter lets through, shown in place of the panel while a filter is set.
    QPlainTextEdit *filteredView() const { return filtered; }
    bool isFiltering() const;
    // Matches of the find field in the panel or the filtered view, as shown.
    int matchCount() const { return matches; }

public Q_SLOTS:
    // Shows the lines of that kind (or all) that name the host or actor name (or all).
    void setFilter(const QString &name, int kind);
    void findNext();
    void findPrevious();
    // Asks for a file and writes the run's whole output there.
    void saveOutput();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void applyFilter();
    void highlight();
    void find(bool backwards);

    OutputPanel *panel; // not owned
    QLineEdit *findText = nullptr;
    QLabel *matchNote = nullptr;
    QLineEdit *nameText = nullptr;
    QComboBox *kinds = nullptr;
    QPlainTextEdit *filtered = nullptr;
    QAction *save = nullptr;
    int matches = 0;
    QRegularExpression nameFilter;
    int kindFilter = AllLines;
    // Filters and highlights again at most four times a second while the panel grows.
    QTimer refilter;
};
