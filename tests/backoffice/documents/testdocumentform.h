#pragma once
// A document form for tests only: it walks the document-kit protocol the real
// document forms follow, through the kit's dialogs, and posts through the engine.
//   new number (lines of the old one removed) -> F3 goods picker -> lines re-read ->
//   F5 save-or-hold prompt -> hold under a held id, or post (costs asked first) ->
//   new number; F6 opens a held document or order through "打开单据" and the line
//   chooser, taking it over into the lines.
#include "core/lines/doclinesmodel.h"
#include <QWidget>

class QTableView;

class TestDocumentForm : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Purchase, Sale };
    explicit TestDocumentForm(Kind kind, QWidget *parent = nullptr);

    QString number;         // the number lines are kept under
    QString warehouse = QStringLiteral("主仓库");
    QString partnerId, partnerName;
    QString heldId;         // the held document this one continues
    QString orderId;        // the order taken over
    QString lastPosted;     // the number of the last posting
    DocLinesModel *lines;
    QTableView *grid;

    void newDocument();
    void pick();
    bool save();
    bool open();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    Kind m_kind;
};
