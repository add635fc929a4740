// The mailed backup against a local SMTP server: one envelope recipient per
// address, the compressed backup attached, the texts, a dead server.
#include "core/base/inifile.h"
#include "core/platform/email.h"
#include "core/platform/protectedvalue.h"
#include "core/platform/zipx.h"
#include "tests/support/outsidereader.h"
#include "tests/support/smtpsink.h"
#include <QDateTime>
#include "tests/support/testsupport.h"
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

namespace {
class Mail : public TestSupport::HomeTest {
protected:
    QTemporaryDir dir;
    QString backup;
    void SetUp() override
    {
        HomeTest::SetUp();
        backup = dir.filePath(QStringLiteral("2024_3_5_9_7.Dat"));
        QFile f(backup);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("PGDMP") + QByteArray(70000, 'x'));
    }
    // Runs a sender thread as the timer does and waits for its report.
    QString send(quint16 port, const QString &to)
    {
        auto *mail = new TEmail;
        mail->SetHost(QStringLiteral("127.0.0.1"));
        mail->SetPort(port);
        mail->SetUserName(QStringLiteral("shop@example.com"));
        mail->SetPassword(QStringLiteral("s3cret:pw"));
        mail->SetToAddress(to);
        mail->SetFileName(backup);
        bool finished = false;
        QString error;
        QObject::connect(mail, &TEmail::done, [&](bool, const QString &e) { finished = true; error = e; });
        mail->start();
        EXPECT_TRUE(QTest::qWaitFor([&] { return finished; }, 60000));
        return error;
    }
};
}

TEST_F(Mail, SendsTheCompressedBackupToEachRecipient)
{
    SmtpSink sink;
    const QString error = send(sink.port(), QStringLiteral(" a@example.com; ;b@example.com;"));
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_EQ(sink.mails.size(), 1);
    const SmtpSink::Mail &m = sink.mails.first();
    EXPECT_EQ(m.user, QStringLiteral("shop@example.com"));
    EXPECT_EQ(m.password, QStringLiteral("s3cret:pw"));
    EXPECT_EQ(m.from, QStringLiteral("<shop@example.com>"));
    EXPECT_EQ(m.recipients, (QStringList{QStringLiteral("<a@example.com>"), QStringLiteral("<b@example.com>")}));
    EXPECT_EQ(SmtpSink::decodedSubject(m.data), TEmail::Subject);
    EXPECT_EQ(QString::fromUtf8(SmtpSink::part(m.data, "text/plain")), TEmail::Body);
    EXPECT_TRUE(m.data.contains("filename=\"2024_3_5_9_7.Dat.zipx\""));

    // the attachment is the ".zipx" of the backup; it expands to the backup itself
    const QString received = dir.filePath(QStringLiteral("received.Dat.zipx"));
    {
        QFile f(received);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(SmtpSink::part(m.data, "filename="));
    }
    QFile orig(backup);
    ASSERT_TRUE(orig.open(QIODevice::ReadOnly));
    QFile back(Zipx::UnzipxFile(received));
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    EXPECT_TRUE(back.readAll() == orig.readAll());

    // the ".zipx" made for sending is gone, the backup stays
    EXPECT_FALSE(QFile::exists(backup + QStringLiteral(".zipx")));
    EXPECT_TRUE(QFile::exists(backup));
}

// A mail reader's view of the message: Python's standard parser reads the header
// block, and its date parser the Date: header, as RFC 5322 writes it.
TEST_F(Mail, AMailReaderReadsTheHeaders)
{
    SmtpSink sink;
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-2);
    ASSERT_TRUE(send(sink.port(), QStringLiteral("a@example.com; b@example.com")).isEmpty());
    const QDateTime after = QDateTime::currentDateTimeUtc().addSecs(2);
    ASSERT_EQ(sink.mails.size(), 1);
    const auto r = OutsideReader::python(QStringLiteral(
        "import sys, email, email.policy, email.utils, re\n"
        "m = email.message_from_bytes(sys.stdin.buffer.read(), policy=email.policy.default)\n"
        "raw = m.get('Date', '')\n"
        "ok = re.search(r'[+-][0-9]{4}$', str(raw).strip()) is not None\n"
        "d = email.utils.parsedate_to_datetime(str(raw))\n"
        "print(int(d.timestamp()) if ok and d.tzinfo else 'bad date: ' + str(raw))\n"
        "print(m['Subject'])\n"
        "print(', '.join(a.addr_spec for a in m['To'].addresses))\n"
        "print(m['From'].addresses[0].addr_spec)\n"
        "print(len(m.defects) + sum(len(p.defects) for p in m.walk()))\n"),
        {}, sink.mails.first().data);
    ASSERT_TRUE(r.ran && r.exitCode == 0) << r.err.toStdString();
    const QStringList lines = r.out.split(u'\n');
    ASSERT_GE(lines.size(), 5) << r.out.toStdString();
    bool isNumber = false;
    const qint64 sent = lines[0].toLongLong(&isNumber);
    ASSERT_TRUE(isNumber) << lines[0].toStdString();
    EXPECT_GE(sent, before.toSecsSinceEpoch());
    EXPECT_LE(sent, after.toSecsSinceEpoch());
    EXPECT_EQ(lines[1], TEmail::Subject);
    EXPECT_EQ(lines[2], QStringLiteral("a@example.com, b@example.com"));
    EXPECT_EQ(lines[3], QStringLiteral("shop@example.com"));
    EXPECT_EQ(lines[4], QStringLiteral("0")) << "defects the parser found";
}

// The same header for shops east and west of Greenwich: each one names the instant.
TEST(MailDate, EveryZoneReadsAsTheSameInstant)
{
    const QDateTime utc(QDate(2026, 12, 24), QTime(10, 12, 48), Qt::UTC);
    QByteArrayList headers;
    for (int offset : {0, 8 * 3600, -(3 * 3600 + 30 * 60), 5 * 3600 + 45 * 60})
        headers << TEmail::DateHeader(utc.toOffsetFromUtc(offset));
    EXPECT_EQ(headers[1], QByteArray("Thu, 24 Dec 2026 18:12:48 +0800"));
    const auto r = OutsideReader::python(QStringLiteral(
        "import sys, email.utils\n"
        "for h in sys.stdin.read().splitlines():\n"
        "    d = email.utils.parsedate_to_datetime(h)\n"
        "    print(int(d.timestamp()), int(d.utcoffset().total_seconds()))\n"),
        {}, headers.join('\n'));
    ASSERT_TRUE(r.ran && r.exitCode == 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("%1 0\n%1 28800\n%1 -12600\n%1 20700\n").arg(utc.toSecsSinceEpoch()));
}

TEST_F(Mail, ADeadServerEndsQuietlyAndCleansUp)
{
    quint16 port;
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port = probe.serverPort();
    } // nobody listens there any more
    EXPECT_FALSE(send(port, QStringLiteral("a@example.com")).isEmpty());
    EXPECT_FALSE(QFile::exists(backup + QStringLiteral(".zipx")));
    EXPECT_TRUE(QFile::exists(backup));
}

TEST_F(Mail, MailboxPasswordIsKeptSealed)
{
    IniFile ini = IniFile::inHome(QStringLiteral("SysSetup.ini"));
    ini.WriteString(QStringLiteral("F_Bf"), QStringLiteral("MailHost"), QStringLiteral("smtp.example.com"));
    ini.WriteString(QStringLiteral("F_Bf"), QStringLiteral("MailPassword"), QStringLiteral("plain-pw"));
    const MailSettings m = MailSettings::Load();
    EXPECT_EQ(m.password, QStringLiteral("plain-pw"));
    EXPECT_EQ(m.port, 25);
    const QString stored = ini.ReadString(QStringLiteral("F_Bf"), QStringLiteral("MailPassword"));
    EXPECT_TRUE(ProtectedValue::isProtected(stored));
    EXPECT_FALSE(stored.contains(QStringLiteral("plain-pw")));
    EXPECT_EQ(MailSettings::Load().password, QStringLiteral("plain-pw"));
}
