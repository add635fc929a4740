#pragma once
// The back-office main window.
#include "core/dm.h"
#include <QMainWindow>
#include <memory>

class QLabel;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;
    // Creates the data module and opens the account set; false ends the program.
    bool FormCreate();
    TDM *dm() const { return m_dm.get(); }
private:
    std::unique_ptr<TDM> m_dm;
    QLabel *m_status = nullptr;
};
