#pragma once
// Capturing what a program writes to a printer port: a named pipe standing in for a
// printer device file; the test holds its reading end.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class PrinterCapture {
public:
    explicit PrinterCapture(const QString &path) : m_path(path)
    {
        ::mkfifo(QFile::encodeName(path).constData(), 0600);
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
    }
    ~PrinterCapture()
    {
        if (m_fd >= 0) ::close(m_fd);
    }
    QString path() const { return m_path; }
    // Everything written since the last take.
    QByteArray take()
    {
        QByteArray out;
        char buf[4096];
        for (ssize_t n; (n = ::read(m_fd, buf, sizeof buf)) > 0;) out.append(buf, n);
        return out;
    }
private:
    QString m_path;
    int m_fd = -1;
};
