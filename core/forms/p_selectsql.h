#pragma once
// The server dialog: server (locked), port and the password of "sa".
#include "core/db/dbconnection.h"
#include <QDialog>
#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QLabel;

class TF_SelectSQL : public QDialog {
    Q_OBJECT
public:
    using TryConnect = std::function<QString(const ServerSettings &)>;
    TF_SelectSQL(const ServerSettings &settings, bool showPort, TryConnect tryConnect, QWidget *parent = nullptr);
    ServerSettings settings() const { return m_settings; }

    QComboBox *AdvComboBox3;
    QLineEdit *AdvEdit2;  // port
    QLineEdit *AdvEdit1;  // password
    QPushButton *Button1; // 保存
    QPushButton *Button2; // 退出
public slots:
    void Button1Click();
    void Button2Click();
private:
    ServerSettings m_settings;
    TryConnect m_tryConnect;
};
