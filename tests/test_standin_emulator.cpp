// The stand-in emulator and the demo folder maker, run as real child processes.
#include "TestPaths.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QTest>

using namespace qvx;

namespace {

using Env = QList<QPair<QString, QString>>;

// Status and ExitCode tell something only when Finished is true, so a test checks Finished before
// it trusts them. The starting values describe a run that never got going.
struct RunResult {
    bool Finished = false;
    QProcess::ExitStatus Status = QProcess::NormalExit;
    int ExitCode = -1;
    QByteArray Out;
};

// Runs a program with a clean stand-in environment plus env, in the working folder cwd.
RunResult Run(const QString& program, const QStringList& arguments, const Env& env, const QString& cwd)
{
    // The child keeps the rest of the system environment but loses each QVX_STANDIN_ variable, so
    // settings left in the shell that starts the tests cannot change a result. The names are
    // copied to a list first because the loop removes entries while it walks.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QStringList keys = environment.keys();
    for (const QString& key : keys) {
        if (key.startsWith(QLatin1String("QVX_STANDIN_")))
            environment.remove(key);
    }
    // Callers give names without the prefix: VERSION reaches the child as QVX_STANDIN_VERSION. An
    // empty value is still inserted, and the tests rely on set but empty being different from not
    // set.
    for (const auto& [name, value] : env)
        environment.insert(QStringLiteral("QVX_STANDIN_") + name, value);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(cwd);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, arguments);
    RunResult result;
    // A safety net against a hang, not a measure of speed.
    result.Finished = process.waitForStarted(30000) && process.waitForFinished(120000);
    // Standard output is taken alone, with the error channel kept apart, so a warning printed
    // there cannot spoil the comparisons byte for byte. Output and exit values are read before a
    // hanging child is killed, so the result shows the state at the time limit.
    result.Out = process.readAllStandardOutput();
    result.Status = process.exitStatus();
    result.ExitCode = process.exitCode();
    if (!result.Finished)
        process.kill();
    return result;
}

RunResult RunStandin(const QStringList& arguments, const Env& env, const QString& cwd)
{
    return Run(QStringLiteral(QVX_STANDIN_EMULATOR), arguments, env, cwd);
}

// Lines of a CR LF text; fails when a line feed comes without its carriage return.
QStringList CrLfLines(const QByteArray& bytes)
{
    const QString text = QString::fromUtf8(bytes);
    // Counts each line feed that has no carriage return just before it; one at the very start
    // counts too. In "a\r\nb\nc" the first is paired and the second is bare, so the count is 1.
    int bareLineFeeds = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        bareLineFeeds += text.at(i) == QLatin1Char('\n') && (i == 0 || text.at(i - 1) != QLatin1Char('\r'));
    // A helper that returns a value cannot end the test with a Qt Test macro, so it answers with
    // one marker line. A comparison with expected lines then fails and shows the marker in its
    // message.
    if (bareLineFeeds != 0)
        return {QStringLiteral("<bare line feeds>")};
    // Text that ends in CR LF splits into one empty item too many: "a\r\nb\r\n" gives "a", "b" and
    // "". Just that one is dropped, so real blank lines before it stay, and empty output gives an
    // empty list. Left in, the empty item would count as a game in TableGames.
    QStringList lines = text.split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Seven dashes and nine blanks put the second group at index 16, the place where TableGames cuts
// off the title.
const QString kDivider = QStringLiteral("-------         -----");
// Stops right before the version, so a test adds the version and the closing bracket to get the
// whole first line.
const QString kBanner = QStringLiteral("Quorvantix: A Retro 3D-Era Arcade Emulator (Version ");

// The games after the divider, read by the columns of the table (name in 1-14, title from 17).
QList<QPair<QString, QString>> TableGames(const QStringList& lines)
{
    // A missing divider and a table without rows both give an empty list. Where that difference
    // matters, the test has to look for the divider itself.
    QList<QPair<QString, QString>> games;
    const qsizetype divider = lines.indexOf(kDivider);
    if (divider < 0)
        return games;
    // Every line after the divider is taken as a game, so any text printed below the table would
    // raise the counts the tests compare.
    for (qsizetype i = divider + 1; i < lines.size(); ++i)
        games.append({lines.at(i).left(14).trimmed(), lines.at(i).mid(16)});
    return games;
}

bool HasErrorLog(const QString& folder)
{
    return QFileInfo::exists(QDir(folder).filePath(QStringLiteral("error.log")));
}

QStringList ErrorLogLines(const QString& folder)
{
    return CrLfLines(test::ReadFile(QDir(folder).filePath(QStringLiteral("error.log"))));
}

// The blank in the folder name is deliberate: the path has to arrive as one argument and stand
// whole in the log.
const QString kRom = QStringLiteral("/demo folder/ROMs/starvane.zip");

} // namespace

// Each test starts the program in a temporary folder, steers it by environment variables or an ini
// file, and judges it by what it leaves: standard output, exit status and files in the working
// folder. Game runs that should end by themselves set RUN_SECONDS to 0, or run_seconds=0 in the
// ini file. As every run has its own environment and folder, the tests can go in any order.
class StandinEmulatorTest : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test calls this slot after each test function and each data row. It loops because closing
    // one modal window can make another the active one.
    void cleanup()
    {
        while (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    }

    void catalogueHasBannerDividerAndTableColumns()
    {
        QTemporaryDir cwd;
        const RunResult run = RunStandin({QStringLiteral("-print-games")}, {}, cwd.path());
        QVERIFY(run.Finished);
        QCOMPARE(run.ExitCode, 0);
        QVERIFY(run.Out.endsWith("\r\n"));
        const QStringList lines = CrLfLines(run.Out);
        // value(0) gives an empty string when there are no lines, so missing output fails the
        // comparison instead of reading past the end of the list.
        QCOMPARE(lines.value(0), kBanner + QStringLiteral("0.3a)"));
        const qsizetype divider = lines.indexOf(kDivider);
        // Greater than zero, not merely found: the heading is read from the line before the
        // divider, which needs an index of at least 0.
        QVERIFY(divider > 0);
        QCOMPARE(lines.at(divider - 1), QStringLiteral("ROM Set         Title"));

        const auto games = TableGames(lines);
        QCOMPARE(games.size(), 12);
        QCOMPARE(lines.at(divider + 1), QStringLiteral("starvane        Star Vane"));
        QCOMPARE(games.at(1), qMakePair(QStringLiteral("cobaltrun"), QStringLiteral("Cobalt Run")));
        // Checks the layout that TableGames takes for granted. Indexes 13 to 15 must be blank and
        // index 16 must not be, so a name has 13 characters at most: "starvane" takes 8 and is
        // followed by 8 blanks.
        for (qsizetype i = divider + 1; i < lines.size(); ++i) {
            const QString& line = lines.at(i);
            QVERIFY2(!line.left(14).trimmed().isEmpty(), qPrintable(line));
            QVERIFY2(line.at(16) != QLatin1Char(' ') && line.mid(13, 3).trimmed().isEmpty(),
                     qPrintable(line));
        }
        QVERIFY(!HasErrorLog(cwd.path()));
    }

    void bannerFollowsVersionAndCanBeLeftOut_data()
    {
        QTest::addColumn<Env>("env");
        QTest::addColumn<QString>("firstLine");
        QTest::newRow("default") << Env{} << kBanner + QStringLiteral("0.3a)");
        QTest::newRow("version") << Env{{QStringLiteral("VERSION"), QStringLiteral("1.5")}}
                                 << kBanner + QStringLiteral("1.5)");
        QTest::newRow("no banner") << Env{{QStringLiteral("BANNER"), QStringLiteral("0")}} << QString();
    }

    void bannerFollowsVersionAndCanBeLeftOut()
    {
        QFETCH(Env, env);
        QFETCH(QString, firstLine);
        QTemporaryDir cwd;
        const RunResult run = RunStandin({QStringLiteral("-print-games")}, env, cwd.path());
        QVERIFY(run.Finished);
        const QStringList lines = CrLfLines(run.Out);
        if (firstLine.isEmpty()) {
            QVERIFY(!QString::fromUtf8(run.Out).contains(QStringLiteral("Arcade Emulator (Version")));
        } else {
            QCOMPARE(lines.value(0), firstLine);
            // The banner has to come once in the whole output, not merely at its top.
            QCOMPARE(lines.filter(kBanner).size(), 1);
        }
        QVERIFY(lines.contains(kDivider));
        QCOMPARE(TableGames(lines).size(), 12);
    }

    void gameListFollowsGamesAndExtraGames_data()
    {
        QTest::addColumn<Env>("env");
        QTest::addColumn<QStringList>("expected"); // "rom|title" per game
        QTest::newRow("one game") << Env{{QStringLiteral("GAMES"), QStringLiteral("abc|Some Game")}}
                                  << QStringList{QStringLiteral("abc|Some Game")};
        QTest::newRow("two games") << Env{{QStringLiteral("GAMES"),
                                           QStringLiteral("zz9|Zeta Nine;aa1|Alpha One")}}
                                   << QStringList{QStringLiteral("zz9|Zeta Nine"),
                                                  QStringLiteral("aa1|Alpha One")};
        // A GAMES variable that is there but empty means a catalogue without games; without the
        // variable the 12 built-in games are listed.
        QTest::newRow("set but empty") << Env{{QStringLiteral("GAMES"), QString()}} << QStringList{};
        // Generated games come after the given ones, count from 1 and have five digits, so 3 extra
        // games end at game00003.
        QTest::newRow("games and extra")
            << Env{{QStringLiteral("GAMES"), QStringLiteral("x1|Ex One")},
                   {QStringLiteral("EXTRA_GAMES"), "3"}}
            << QStringList{QStringLiteral("x1|Ex One"), QStringLiteral("game00001|Generated Game 00001"),
                           QStringLiteral("game00002|Generated Game 00002"),
                           QStringLiteral("game00003|Generated Game 00003")};
    }

    void gameListFollowsGamesAndExtraGames()
    {
        QFETCH(Env, env);
        QFETCH(QStringList, expected);
        QTemporaryDir cwd;
        const RunResult run = RunStandin({QStringLiteral("-print-games")}, env, cwd.path());
        QVERIFY(run.Finished);
        QStringList games;
        for (const auto& [rom, title] : TableGames(CrLfLines(run.Out)))
            games.append(rom + QLatin1Char('|') + title);
        QCOMPARE(games, expected);
    }

    void extraGamesFollowTheBuiltInList()
    {
        QTemporaryDir cwd;
        const RunResult run = RunStandin({QStringLiteral("-print-games")},
                                         {{QStringLiteral("EXTRA_GAMES"), "300"}}, cwd.path());
        QVERIFY(run.Finished);
        const auto games = TableGames(CrLfLines(run.Out));
        // The 12 built-in games and 300 generated ones make 312. Index 11 is thus the last
        // built-in game, which shows that the generated ones neither replace the list nor come
        // before it.
        QCOMPARE(games.size(), 312);
        QCOMPARE(games.at(11).first, QStringLiteral("zephyrcoil"));
        QCOMPARE(games.last(),
                 qMakePair(QStringLiteral("game00300"), QStringLiteral("Generated Game 00300")));
    }

    void outputFileIsPrintedVerbatim_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // None of these rows has to be a well-formed catalogue. The file replaces the whole
        // output, so missing line ends and lone line feeds must come through unchanged.
        QTest::newRow("no line end") << QByteArray(
            "Quorvantix: A Retro 3D-Era Arcade Emulator (Version 1.5)");
        QTest::newRow("line feeds only") << QByteArray("-------         -----\nabc           Some Game\n");
        // The length is given because the text holds a zero byte, at which the constructor would
        // otherwise stop: 6 bytes before it, the zero itself and 5 after it make 12. The byte e9
        // is not valid UTF-8 here, so a detour through QString would alter it.
        QTest::newRow("code page bytes") << QByteArray("caf\xe9\r\n\x00\x01 end", 12);
        // An empty file has to give empty output, not a fall back to the built-in list.
        QTest::newRow("empty") << QByteArray();
    }

    void outputFileIsPrintedVerbatim()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("output.txt"));
        test::WriteFile(file, bytes);
        const RunResult run =
            RunStandin({QStringLiteral("-print-games")}, {{QStringLiteral("OUTPUT_FILE"), file}}, dir.path());
        QVERIFY(run.Finished);
        QCOMPARE(run.ExitCode, 0);
        // Compares raw bytes; CrLfLines would decode them as UTF-8 and reject the row that has
        // line feeds only.
        QCOMPARE(run.Out, bytes);
    }

    void padBytesGivesLongOutputReadToItsEnd()
    {
        QTemporaryDir cwd;
        // Two MiB, 2097152 bytes, is far more than a pipe holds by default, so the child can
        // finish only if its output is read while it runs. A reader that waited for the end first
        // would hang until the time limit.
        const qsizetype size = 2 * 1024 * 1024;
        const RunResult run = RunStandin({QStringLiteral("-print-games")},
                                         {{QStringLiteral("PAD_BYTES"), QString::number(size)}}, cwd.path());
        QVERIFY(run.Finished);
        QCOMPARE(run.ExitCode, 0);
        QVERIFY(run.Out.size() >= size);
        QVERIFY(run.Out.endsWith("zephyrcoil      Zephyr Coil Zero\r\n"));
        const QStringList lines = CrLfLines(run.Out);
        const qsizetype divider = lines.indexOf(kDivider);
        // The padding has to stand before the divider. Joining puts back the line ends between
        // those lines but not the one after the last, hence the 2 bytes taken off the size.
        QVERIFY(QStringList(lines.mid(0, divider)).join(QStringLiteral("\r\n")).toUtf8().size() >= size - 2);
        // The padding must hold no run of dashes like the divider's, or a reader could begin the
        // table in the middle of it.
        QCOMPARE(lines.filter(QStringLiteral("-------")).size(), 1);
        QCOMPARE(TableGames(lines).size(), 12);
    }

    void crashEndsBothRunsAtOnce_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("catalogue") << QStringList{QStringLiteral("-print-games")};
        QTest::newRow("game") << QStringList{kRom};
    }

    void crashEndsBothRunsAtOnce()
    {
        QFETCH(QStringList, arguments);
        QTemporaryDir cwd;
        // RUN_SECONDS is 0 here as well, so the game row cannot pass because of a long run: the
        // crash has to come before any output, log or other file.
        const RunResult run = RunStandin(
            arguments, {{QStringLiteral("CRASH"), "1"}, {QStringLiteral("RUN_SECONDS"), "0"}}, cwd.path());
        QVERIFY(run.Finished);
        QCOMPARE(run.Status, QProcess::CrashExit);
        QVERIFY(run.Out.isEmpty());
        QVERIFY(!HasErrorLog(cwd.path()));
        QCOMPARE(QDir(cwd.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    }

    void exitCodeAppliesToBothRuns_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("code");
        QTest::newRow("catalogue 7") << QStringList{QStringLiteral("-print-games")} << QStringLiteral("7");
        QTest::newRow("game 3") << QStringList{kRom} << QStringLiteral("3");
        // A code of 0 that is set by hand has to count as a plain success, the same as no code at
        // all.
        QTest::newRow("game 0") << QStringList{kRom} << QStringLiteral("0");
    }

    void exitCodeAppliesToBothRuns()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, code);
        QTemporaryDir cwd;
        // The exit code alone is not enough: the status must be a normal exit too, which keeps a
        // chosen code apart from a crash.
        const RunResult run =
            RunStandin(arguments, {{QStringLiteral("EXIT_CODE"), code}, {QStringLiteral("RUN_SECONDS"), "0"}},
                       cwd.path());
        QVERIFY(run.Finished);
        QCOMPARE(run.Status, QProcess::NormalExit);
        QCOMPARE(run.ExitCode, code.toInt());
    }

    void logArgsRecordsArgumentsAndWorkingFolder_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("catalogue") << QStringList{QStringLiteral("-print-games")};
        QTest::newRow("direct input") << QStringList{kRom};
        QTest::newRow("xinput") << QStringList{kRom, QStringLiteral("-input-system=xinput")};
        // The quotes belong to the folder name. QProcess hands over the arguments as a list
        // without a shell, so quotes and blanks must reach the log unchanged.
        QTest::newRow("quote and blank") << QStringList{QStringLiteral("/odd \"folder\"/ROMs/cobaltrun.zip"),
                                                        QStringLiteral("-input-system=rawinput")};
    }

    void logArgsRecordsArgumentsAndWorkingFolder()
    {
        QFETCH(QStringList, arguments);
        QTemporaryDir dir;
        // The working folder has a blank in its name as well, and it is made before the run
        // because a child cannot start in a folder that does not exist.
        const QString cwd = dir.filePath(QStringLiteral("program folder"));
        QVERIFY(QDir().mkpath(cwd));
        const QString log = dir.filePath(QStringLiteral("args.txt"));
        const Env env{{QStringLiteral("LOG_ARGS"), log}, {QStringLiteral("RUN_SECONDS"), "0"}};
        QVERIFY(RunStandin(arguments, env, cwd).Finished);
        // The same run again with the same log file: the record has to be appended, not written
        // over.
        QVERIFY(RunStandin(arguments, env, cwd).Finished);

        // One record is each argument on its own line, then the working folder. The canonical path
        // is used because the child may see its folder with links resolved, as when the temporary
        // folder is reached through a link. The copy keeps arguments itself unchanged.
        const QStringList expected = QStringList(arguments)
                                     << QStringLiteral("cwd=") + QFileInfo(cwd).canonicalFilePath();
        // For the row with one argument this is four lines: path, folder, path, folder. This log
        // ends its lines with a plain line feed, unlike the catalogue and error.log.
        QCOMPARE(QString::fromUtf8(test::ReadFile(log)),
                 (expected + expected).join(QLatin1Char('\n')) + '\n');
    }

    void gameRunLeavesLogWithHeaderAndNormalEnd_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("inputSystem");
        QTest::newRow("direct input") << QStringList{kRom} << QStringLiteral("DirectInput");
        QTest::newRow("xinput") << QStringList{kRom, QStringLiteral("-input-system=xinput")}
                                << QStringLiteral("XInput");
        QTest::newRow("raw input") << QStringList{kRom, QStringLiteral("-input-system=rawinput")}
                                   << QStringLiteral("Raw Input");
        // The program's own name may come first among the arguments; the ROM path and the input
        // system must still be found behind it.
        QTest::newRow("program word first")
            << QStringList{QStringLiteral("Quorvantix"), kRom, QStringLiteral("-input-system=xinput")}
            << QStringLiteral("XInput");
    }

    void gameRunLeavesLogWithHeaderAndNormalEnd()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, inputSystem);
        QTemporaryDir cwd;
        const RunResult run = RunStandin(arguments, {{QStringLiteral("RUN_SECONDS"), "0"}}, cwd.path());
        QVERIFY(run.Finished);
        QCOMPARE(run.ExitCode, 0);
        const QStringList lines = ErrorLogLines(cwd.path());
        // Seven header lines and one closing line. The banner must be first and the closing line
        // last, while the checks between them accept the other header lines in any order.
        QCOMPARE(lines.size(), 8);
        QCOMPARE(lines.at(0), kBanner + QStringLiteral("0.3a)"));
        QVERIFY(lines.mid(0, 7).contains(QStringLiteral("ROM archive: ") + kRom));
        QVERIFY(lines.mid(0, 7).contains(QStringLiteral("ROM set: starvane")));
        QVERIFY(lines.mid(0, 7).contains(QStringLiteral("Input system: ") + inputSystem));
        QVERIFY(!lines.mid(0, 7).join(QLatin1Char('\n')).contains(QStringLiteral("terminated normally")));
        QCOMPARE(lines.at(7), QStringLiteral("Program terminated normally."));
    }

    void errorTextReplacesTheNormalEnd_data()
    {
        QTest::addColumn<QString>("error");
        QTest::addColumn<QStringList>("report");
        QTest::newRow("one line") << QStringLiteral("ROM checksum mismatch.")
                                  << QStringList{QStringLiteral("ROM checksum mismatch.")};
        QTest::newRow("written line breaks")
            << QStringLiteral("Sound device lost.\\n  Emulation stopped.")
            << QStringList{QStringLiteral("Sound device lost."), QStringLiteral("  Emulation stopped.")};
        QTest::newRow("real line breaks")
            << QStringLiteral("first\nsecond\nthird")
            << QStringList{QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third")};
    }

    void errorTextReplacesTheNormalEnd()
    {
        QFETCH(QString, error);
        QFETCH(QStringList, report);
        QTemporaryDir cwd;
        const RunResult run = RunStandin(
            {kRom}, {{QStringLiteral("RUN_SECONDS"), "0"}, {QStringLiteral("ERROR"), error}}, cwd.path());
        QVERIFY(run.Finished);
        const QStringList lines = ErrorLogLines(cwd.path());
        // The report takes the place of the closing line after the same seven header lines, so a
        // report of two lines gives a log of nine.
        QCOMPARE(lines.size(), 7 + report.size());
        QCOMPARE(lines.mid(7), report);
        QVERIFY(!lines.join(QLatin1Char('\n'))
                     .contains(QStringLiteral("terminated normally"), Qt::CaseInsensitive));
    }

    void errorLogFileIsCopiedVerbatim()
    {
        // The prepared log lies outside the working folder, so the run has to create error.log
        // from it. Its text mixes a lone line feed, a lone carriage return, a byte that is not
        // UTF-8 and an end without a line break, so any conversion on the way would show.
        QTemporaryDir dir;
        const QString cwd = dir.filePath(QStringLiteral("run"));
        QVERIFY(QDir().mkpath(cwd));
        // The literal holds 32 bytes; a length given by hand read past its end.
        const QByteArray bytes("line 1\nline 2\rline 3 \xe9\r\n\r\nno end");
        const QString source = dir.filePath(QStringLiteral("prepared.log"));
        test::WriteFile(source, bytes);
        const RunResult run = RunStandin(
            {kRom}, {{QStringLiteral("RUN_SECONDS"), "0"}, {QStringLiteral("ERROR_LOG_FILE"), source}}, cwd);
        QVERIFY(run.Finished);
        QCOMPARE(test::ReadFile(QDir(cwd).filePath(QStringLiteral("error.log"))), bytes);
    }

    void noLogLeavesNoErrorLog()
    {
        QTemporaryDir cwd;
        const RunResult run = RunStandin(
            {kRom}, {{QStringLiteral("RUN_SECONDS"), "0"}, {QStringLiteral("NO_LOG"), "1"}}, cwd.path());
        QVERIFY(run.Finished);
        QCOMPARE(run.ExitCode, 0);
        QVERIFY(!HasErrorLog(cwd.path()));
    }

    void catalogueLogLeavesAnErrorLog_data()
    {
        QTest::addColumn<Env>("env");
        QTest::addColumn<bool>("logged");
        QTest::newRow("asked") << Env{{QStringLiteral("CATALOGUE_LOG"), "1"}} << true;
        QTest::newRow("not asked") << Env{} << false;
        // The value counts, not just the presence of the variable: 0 has to mean off.
        QTest::newRow("switched off") << Env{{QStringLiteral("CATALOGUE_LOG"), "0"}} << false;
    }

    void catalogueLogLeavesAnErrorLog()
    {
        QFETCH(Env, env);
        QFETCH(bool, logged);
        QTemporaryDir cwd;
        const RunResult run = RunStandin({QStringLiteral("-print-games")}, env, cwd.path());
        QVERIFY(run.Finished);
        QCOMPARE(TableGames(CrLfLines(run.Out)).size(), 12);
        QCOMPARE(HasErrorLog(cwd.path()), logged);
        // Index 7 is the closing line after seven header lines, so a logged catalogue run leaves
        // the same form of log as a game run.
        if (logged)
            QCOMPARE(ErrorLogLines(cwd.path()).value(7), QStringLiteral("Program terminated normally."));
    }

    void iniBesideTheExecutableSteersAndEnvironmentWins()
    {
        QTemporaryDir dir;
        const QString program = dir.filePath(QStringLiteral("Quorvantix"));
        QVERIFY(QFile::copy(QStringLiteral(QVX_STANDIN_EMULATOR), program));
        // The file tests the reader as well: a comment line, a foreign section whose version 9.9
        // must be ignored, section and key names in mixed letter case, blanks around the equals
        // sign, and quotes that must not become part of the first or last game.
        test::WriteFile(dir.filePath(QStringLiteral("standin.ini")),
                        "; demo settings\r\n[other]\r\nversion=9.9\r\n[StandIn]\r\nVersion = 2.0b\r\n"
                        "games=\"ini1|Ini Game One;ini2|Ini Game Two\"\r\nrun_seconds=0\r\n"
                        "error=From the ini file.\r\n");

        RunResult run = Run(program, {QStringLiteral("-print-games")}, {}, dir.path());
        QVERIFY(run.Finished);
        QStringList lines = CrLfLines(run.Out);
        QCOMPARE(lines.value(0), kBanner + QStringLiteral("2.0b)"));
        QCOMPARE(TableGames(lines),
                 (QList<QPair<QString, QString>>{{QStringLiteral("ini1"), QStringLiteral("Ini Game One")},
                                                 {QStringLiteral("ini2"), QStringLiteral("Ini Game Two")}}));

        // Environment values go before the ini file one by one. An empty GAMES counts as a value
        // too, so it hides both games of the file instead of letting them through.
        run = Run(program, {QStringLiteral("-print-games")},
                  {{QStringLiteral("VERSION"), QStringLiteral("3.1")}, {QStringLiteral("GAMES"), QString()}},
                  dir.path());
        lines = CrLfLines(run.Out);
        QCOMPARE(lines.value(0), kBanner + QStringLiteral("3.1)"));
        QVERIFY(TableGames(lines).isEmpty());

        run = Run(program, {kRom}, {}, dir.path());
        QVERIFY(run.Finished);
        QCOMPARE(ErrorLogLines(dir.path()).mid(7), QStringList{QStringLiteral("From the ini file.")});
        // The old log goes first, so the check after the next run cannot pass or fail on what this
        // run wrote.
        QVERIFY(QFile::remove(dir.filePath(QStringLiteral("error.log"))));
        // An empty ERROR hides the error text of the ini file, and the normal closing line comes
        // back.
        run = Run(program, {kRom}, {{QStringLiteral("ERROR"), QString()}}, dir.path());
        QCOMPARE(ErrorLogLines(dir.path()).mid(7),
                 QStringList{QStringLiteral("Program terminated normally.")});
    }

    void demoFolderHoldsLoadablePicturesAndArchives()
    {
        QTemporaryDir dir;
        const QString demo = dir.filePath(QStringLiteral("demo"));
        // A folder the launcher created earlier in other letter case is used, not doubled.
        QVERIFY(QDir().mkpath(demo + QStringLiteral("/snaps")));
        const QString maker = QStringLiteral(QVX_MAKE_DEMO_FOLDER);
        QCOMPARE(Run(maker, {demo}, {}, dir.path()).ExitCode, 0);
        // Written between the two runs of the maker, so the second run shows that it leaves a
        // user's own file alone.
        test::WriteFile(demo + QStringLiteral("/standin.ini"), "[standin]\nrun_seconds=2\n");
        const QStringList before = QDir(demo).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        QCOMPARE(Run(maker, {demo}, {}, dir.path()).ExitCode, 0);
        QCOMPARE(QDir(demo).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        // Five entries in all. A maker that created its picture folder under another letter case
        // beside snaps would make a sixth where the file system tells the cases apart.
        QCOMPARE(before,
                 (QStringList{QStringLiteral("Icons"), QStringLiteral("NVRAM"), QStringLiteral("ROMs"),
                              QStringLiteral("snaps"), QStringLiteral("standin.ini")}));
        QCOMPARE(test::ReadFile(demo + QStringLiteral("/standin.ini")),
                 QByteArray("[standin]\nrun_seconds=2\n"));

        QSet<QString> catalogue;
        for (const auto& game :
             TableGames(CrLfLines(RunStandin({QStringLiteral("-print-games")}, {}, dir.path()).Out)))
            catalogue.insert(game.first);
        // The names went into a set, so 12 also proves that no two games share a name.
        QCOMPARE(catalogue.size(), 12);

        // Answers the file names without their last suffix, in lower case, so that CobaltRun.ZIP
        // matches cobaltrun in the catalogue. Files with another suffix are left out.
        const auto baseNames = [&](const QString& folder, const QString& suffix) {
            QSet<QString> names;
            const QFileInfoList files = QDir(demo + folder).entryInfoList(QDir::Files);
            for (const QFileInfo& file : files) {
                if (file.suffix().compare(suffix, Qt::CaseInsensitive) == 0)
                    names.insert(file.completeBaseName().toLower());
            }
            return names;
        };
        const QSet<QString> roms = baseNames(QStringLiteral("/ROMs"), QStringLiteral("zip"));
        const QSet<QString> snaps = baseNames(QStringLiteral("/snaps"), QStringLiteral("jpg"));
        const QSet<QString> icons = baseNames(QStringLiteral("/Icons"), QStringLiteral("ico"));
        // At least 8 but fewer than 12 archives: the demo has to show games that can be played and
        // games whose archive is absent.
        QVERIFY(roms.size() >= 8 && roms.size() < catalogue.size());
        QVERIFY(catalogue.contains(roms) && catalogue.contains(snaps) && catalogue.contains(icons));
        // subtract changes the set it is called on, so it works on a copy and roms stays whole.
        QVERIFY(!QSet<QString>(roms).subtract(snaps).isEmpty()); // a playable game shows the default picture
        QVERIFY(!icons.isEmpty() && icons.size() < catalogue.size());
        QVERIFY(QFileInfo::exists(demo + QStringLiteral("/ROMs/CobaltRun.ZIP")));
        QCOMPARE(
            QDir(demo + QStringLiteral("/NVRAM")).entryList({QStringLiteral("*.nv")}, QDir::Files).size(), 2);

        const QFileInfoList archives = QDir(demo + QStringLiteral("/ROMs")).entryInfoList(QDir::Files);
        // These four bytes open the first entry of a ZIP file, so an empty file or mere text under
        // the name of an archive fails.
        for (const QFileInfo& archive : archives)
            QVERIFY2(test::ReadFile(archive.filePath()).startsWith("PK\x03\x04"),
                     qPrintable(archive.fileName()));

        // A failed check in here returns from the lambda alone. Qt Test has already marked the
        // test as failed by then, but the lines after the call still run.
        const auto checkPictures = [&](const QString& folder, const QByteArray& format) {
            const QFileInfoList files = QDir(demo + folder).entryInfoList(QDir::Files);
            for (const QFileInfo& file : files) {
                QImageReader reader(file.filePath());
                QCOMPARE(reader.format(), format);
                const QImage image = reader.read();
                QVERIFY2(!image.isNull(),
                         qPrintable(file.filePath() + QLatin1Char(' ') + reader.errorString()));
                QVERIFY(image.width() >= 16 && image.height() >= 16);
            }
        };
        checkPictures(QStringLiteral("/snaps"), "jpeg");
        checkPictures(QStringLiteral("/Icons"), "ico");
    }
};

// The class with Q_OBJECT is defined in a source file, not a header, so the moc output has to be
// included after it; without that the link fails.
QVX_TEST_MAIN(StandinEmulatorTest)
#include "test_standin_emulator.moc"
