// Running a program and collecting its output, with real child processes: one that leaves a child
// of its own holding the output open, one killed half way, one that never ends (silent or
// writing without end).
#include "platform/core/OutputCapture.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

using namespace qvx;

namespace {

constexpr int kLimitMs = 20000;
constexpr qsizetype kMaxBytes = 1 << 20;

// A shell script in folder, made executable.
QString Script(const QTemporaryDir& folder, const QByteArray& body)
{
    const QString path = folder.filePath(QStringLiteral("program"));
    test::WriteFile(path, "#!/bin/sh\n" + body);
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
    return path;
}

bool ProcessGone(qint64 pid)
{
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

qint64 PidIn(const QTemporaryDir& folder)
{
    return test::ReadFile(folder.filePath(QStringLiteral("pid"))).trimmed().toLongLong();
}

} // namespace

class OutputCaptureTest : public QObject {
    Q_OBJECT
  private slots:
    // The working folder and every argument reach the program as they are, and standard error is
    // not part of the output.
    void programRunsInItsFolderWithItsArguments()
    {
        QTemporaryDir folder;
        const QString program = Script(folder, "pwd\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done\n"
                                               "echo noise >&2\n");
        const QStringList arguments{QStringLiteral("-print-games"), QStringLiteral("two words"),
                                    QStringLiteral("\"quoted\" $HOME"), QStringLiteral("\u00e9t\u00e9")};
        const CapturedOutput out = CaptureOutput(program, arguments, folder.path(), kLimitMs, kMaxBytes);
        QVERIFY(out.started);
        QVERIFY(!out.timedOut);
        QCOMPARE(QString::fromUtf8(out.bytes), QDir(folder.path()).canonicalPath() +
                                                   QStringLiteral("\n[-print-games]\n[two words]\n"
                                                                  "[\"quoted\" $HOME]\n[\u00e9t\u00e9]\n"));
    }

    // A program that has ended is not waited for while a child it left behind keeps the output
    // open: what that child writes later is not part of it.
    void childLeftBehindDoesNotHoldTheRunUp()
    {
        QTemporaryDir folder;
        const QString program = Script(folder, "echo first\n(sleep 5; echo late; exec sleep 3600) &\n"
                                               "echo $! > pid\necho last\n");
        const CapturedOutput out = CaptureOutput(program, {}, folder.path(), kLimitMs, kMaxBytes);
        const qint64 sleeper = PidIn(folder);
        if (sleeper > 0)
            ::kill(pid_t(sleeper), SIGKILL);
        QVERIFY(out.started);
        QVERIFY(!out.timedOut);
        QCOMPARE(out.bytes, QByteArray("first\nlast\n"));
        QVERIFY(sleeper > 0);
    }

    // A program killed half way has ended: what it wrote before is the output.
    void programKilledHalfWayGivesWhatItWrote()
    {
        QTemporaryDir folder;
        const QString program = Script(folder, "echo part\nkill -9 $$\necho never\n");
        const CapturedOutput out = CaptureOutput(program, {}, folder.path(), kLimitMs, kMaxBytes);
        QVERIFY(out.started);
        QVERIFY(!out.timedOut);
        QCOMPARE(out.bytes, QByteArray("part\n"));
    }

    // After the time limit the program is ended, and nothing it wrote is kept.
    void programThatNeverEndsIsEnded_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("silent") << QByteArray("echo $$ > pid\nexec sleep 3600\n");
        QTest::newRow("writing without end") << QByteArray("echo $$ > pid\nexec yes a line of output\n");
    }
    void programThatNeverEndsIsEnded()
    {
        QFETCH(QByteArray, body);
        QTemporaryDir folder;
        const QString program = Script(folder, body);
        const CapturedOutput out = CaptureOutput(program, {}, folder.path(), 400, kMaxBytes);
        QVERIFY(out.started);
        QVERIFY(out.timedOut);
        QVERIFY(out.bytes.isEmpty());
        const qint64 pid = PidIn(folder);
        QVERIFY(pid > 0);
        QVERIFY(ProcessGone(pid)); // ended and waited for: not even a zombie is left
    }

    // Output past the bound is drained and dropped from the line it cuts on.
    void outputPastTheBoundEndsAtTheLastWholeLine()
    {
        QTemporaryDir folder;
        const QString program =
            Script(folder, "i=0\nwhile [ $i -lt 200 ]; do echo 0123456789; i=$((i+1)); done\n");
        const CapturedOutput out = CaptureOutput(program, {}, folder.path(), kLimitMs, 105);
        QVERIFY(!out.timedOut);
        QCOMPARE(out.bytes, QByteArray("0123456789\n").repeated(9));
    }

    void programThatCannotStart_data()
    {
        QTest::addColumn<QString>("tail");
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<bool>("executable");
        QTest::newRow("not executable") << "program" << QByteArray("#!/bin/sh\necho hi\n") << false;
        QTest::newRow("no program format") << "program" << QByteArray("just text\n") << true;
        QTest::newRow("missing") << "" << QByteArray() << false;
    }
    void programThatCannotStart()
    {
        QFETCH(QString, tail);
        QFETCH(QByteArray, contents);
        QFETCH(bool, executable);
        QTemporaryDir folder;
        const QString path = folder.filePath(tail.isEmpty() ? QStringLiteral("absent") : tail);
        if (!tail.isEmpty()) {
            test::WriteFile(path, contents);
            if (executable)
                QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
        }
        const CapturedOutput out = CaptureOutput(path, {}, folder.path(), kLimitMs, kMaxBytes);
        QVERIFY(!out.started);
        QVERIFY(out.bytes.isEmpty());
    }
};

QVX_TEST_MAIN(OutputCaptureTest)
#include "test_output_capture.moc"
