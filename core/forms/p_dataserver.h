#pragma once
// Waiting dialog shown while the database service starts.
#include <QDialog>
#include <QFutureWatcher>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

class TF_DataServer : public QDialog {
    Q_OBJECT
public:
    // `work` starts the service (blocking); it runs off the screen's thread.
    explicit TF_DataServer(std::function<void()> work, QWidget *parent = nullptr);
    // The failure's text, empty when the work succeeded.
    QString error() const { return m_error; }
    QLabel *Label1;
    QProgressBar *ProgressBar1;
    QPushButton *Button1;
    QTimer *Timer1;
public slots:
    void Timer1Timer();
    void Button1Click();
protected:
    void showEvent(QShowEvent *e) override;
private:
    std::function<void()> m_work;
    QFutureWatcher<QString> m_watcher;
    QString m_error;
    bool m_started = false;
};
