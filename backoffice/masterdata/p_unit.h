#pragma once
// The lookup-list editor of the goods editor: units, specifications, models and
// shelf places on four pages. Every change is carried into the goods editor's open
// drop-down lists of that page, so the editor offers the new texts at once.
#include <QDialog>
#include <QList>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

class TF_Unit : public QDialog {
    Q_OBJECT
public:
    explicit TF_Unit(QWidget *parent = nullptr);
    // The drop-downs kept in step, per page (units: base and auxiliary unit).
    QList<QComboBox *> Lists[4];
    void setPage(int page);
    int page() const;
    QListWidget *grid(int page) const { return m_grids[page]; }

    QTabWidget *PageControl1;
    QFrame *Panel1; // the edit panel
    QLabel *Label1;
    QLineEdit *Edit1;
    QPushButton *BtnAdd, *BtnEdit, *BtnDelete, *BtnClose, *BtnSave, *BtnCancel;

public slots:
    void Add();
    void Rename();
    void Delete();
    void Save();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void reload(int page);
    bool m_adding = true;
    QListWidget *m_grids[4];
};
