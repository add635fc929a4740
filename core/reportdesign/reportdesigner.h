#pragma once
// The template designer: a template file opened for editing and saved back to the
// file it names. Toolbar to add objects and bands, a property panel, undo and redo,
// copy and paste, snapping to the millimetre grid.
//
// Keys: arrows move the selected object by one grid step (Shift+arrows change its
// size), Delete removes it, Ctrl+Z / Ctrl+Y undo and redo, Ctrl+C / Ctrl+V copy and
// paste, F5 saves, Esc closes (asking to save changes).
#include "core/report/reportmodel.h"
#include <QDialog>

class DesignCanvas;
class QFormLayout;
class QScrollArea;
class QToolBar;
class QWidget;

class TF_ReportDesigner : public QDialog {
    Q_OBJECT
public:
    // Designs `t`, saved to `savePath` (the folder is created when missing).
    TF_ReportDesigner(const Report::Template &t, const QString &savePath, QWidget *parent = nullptr);

    const Report::Template &reportTemplate() const { return m_t; }
    DesignCanvas *canvas() const { return m_canvas; }
    QString savePath() const { return m_path; }
    bool isModified() const { return m_modified; }
    QWidget *propertyPanel() const { return m_props; }

    // Selects object `item` of band `band` (-1: the band; band -1: the page).
    void select(int band, int item);
    // Adds an object of that kind to the selected band (or the first band).
    void addItem(Report::ItemKind kind);
    void addBand(Report::BandKind kind);
    void deleteSelection();
    void moveSelection(double dx, double dy);
    void resizeSelection(double dw, double dh);
    void copySelection();
    void paste();
    void undo();
    void redo();
    bool canUndo() const { return !m_undo.isEmpty(); }
    int undoDepth() const { return int(m_undo.size()); }
    bool canRedo() const { return !m_redo.isEmpty(); }
    // Saves to the file; false with a message on failure.
    bool save();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void reject() override;

private:
    void step(QList<Report::Template> &from, QList<Report::Template> &to);
    void remember();   // one undo step: the state before a change
    void changed();    // after a change: repaint, property panel, modified
    void rebuildProperties();
    Report::Item *selectedItem();
    Report::Band *selectedBand();

    Report::Template m_t;
    QString m_path;
    QList<Report::Template> m_undo, m_redo;
    std::optional<Report::Item> m_clipboard;
    bool m_modified = false;
    DesignCanvas *m_canvas;
    QScrollArea *m_scroll;
    QWidget *m_props;
    QFormLayout *m_propForm;
};

namespace ReportDesign {
// Opens the designer on the template file `readPath` and saves it to `savePath`
// (empty: the same file). A file that does not exist opens `blank` under the
// requested name; a file the engine cannot read is named in a message and not
// opened, so it is never overwritten. False when the designer did not open.
bool edit(const QString &readPath, const QString &savePath, const Report::Template &blank, QWidget *parent = nullptr);
// Document templates of report/ ("rkd" ...): read from the data folder's copy, else
// beside the program; saved into the data folder.
bool editDocumentTemplate(const QString &name, QWidget *parent = nullptr);
// Label templates of BarCode/ (a plain file name), saved into the data folder.
bool editLabelTemplate(const QString &fileName, QWidget *parent = nullptr);
}
