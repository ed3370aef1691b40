#pragma once

#include <QDialog>

#include "graphs/showpointsui.h"

struct PreparedGraph;

// Lists every point of every curve of one graph in a read-only table, each curve under a
// row with its name and the mean of its y values. The copy key puts the selection on the
// clipboard as an HTML table and as tab-separated text.
class ShowPoints : public QDialog
{
    Q_OBJECT

public:
    ShowPoints(QWidget *parent, PreparedGraph *graph);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillTable(const PreparedGraph &graph);
    void copySelection();

    ShowPointsUi ui;
};
