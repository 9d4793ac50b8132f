/*
 * Pins down the settings table by number: the built-in defaults in section 0, the global values in
 * section 1, and game sections appended after them. The tests take a fresh AppState from
 * test::MakeState where they need one, so no change made in one reaches the next. They follow a
 * value from its name to its index, then through default, global and game sections to the value in
 * force, and last through the reset of the input entries.
 */
#include "TestPaths.h"

#include "settings/core/SettingsOps.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QRegularExpression>

#include <QApplication>
#include <QTest>

using namespace qvx;

class SettingsTableTest : public QObject {
    Q_OBJECT
  private slots:
    void defaultsFillSectionZero()
    {
        AppState state = test::MakeState(QStringLiteral("/nowhere"));
        const SettingsSection& d = state.Settings[0];
        QCOMPARE(d.Name, QStringLiteral("Default"));
        // A fresh state has two sections, the defaults and the global values, so the first
        // AppendSection of a later test makes the first game section.
        QCOMPARE(state.Settings.count(), 2);
        QCOMPARE(state.Settings.Name(0), QStringLiteral("XResolution"));
        QCOMPARE(state.Settings.Name(127), QStringLiteral("InputAutoTrigger2"));
        QCOMPARE(d.Entries[126].Value, QStringLiteral("0"));
        QCOMPARE(d.Entries[30].Value, QStringLiteral("\"KEY_1,JOY1_BUTTON9\""));
        QCOMPARE(d.Entries[6].Value, QString());
        QCOMPARE(d.Entries[108].Value, QStringLiteral("\"KEY_A,JOY_BUTTON1,MOUSE_LEFT_BUTTON\""));
        int general = 0, p1 = 0, p2 = 0, none = 0;
        // Each comparison adds 0 or 1, so one pass counts the kinds and the "NONE" values. The
        // kinds have to share out the whole table: 30 general entries and 98 inputs make 128.
        for (int i = 0; i < kEntryCount; ++i) {
            const quint8 kind = state.Settings.Kind(i);
            general += kind == 3;
            p1 += kind == 0;
            p2 += kind == 1;
            none += d.Entries[i].Value == QStringLiteral("\"NONE\"");
        }
        QCOMPARE(general, 30);
        QCOMPARE(p1 + p2, 98);
        QCOMPARE(none, 14); // so the writer's default input block has 84 lines
        // The count alone would allow general entries between the inputs; this loop proves that
        // they are entries 0 to 29.
        for (int i = 0; i < 30; ++i)
            QCOMPARE(state.Settings.Kind(i), quint8(3));
    }

    void namedIndexesNameTheirDefaults()
    {
        // Every "Name = index," line of the named indexes names the built-in default at that index.
        QFile header(QStringLiteral(QVX_TEST_DATA_DIR "/../../src/model/SettingIndex.h"));
        QVERIFY(header.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(header.readAll());
        const QRegularExpression line(QStringLiteral("^\\s*(\\w+) = (\\d+),$"),
                                      QRegularExpression::MultilineOption);
        // Collects the indexes whose lines matched. A line the pattern cannot read, such as one
        // with a remark after the comma, is passed over silently, and the size check below is what
        // catches it.
        QList<int> indexes;
        for (const QRegularExpressionMatch& m : line.globalMatch(text)) {
            const int index = m.captured(2).toInt();
            QVERIFY(index >= 0 && index < kEntryCount);
            QCOMPARE(QLatin1String(BuiltInDefaults()[index].Name), m.captured(1));
            indexes << index;
        }
        QCOMPARE(indexes.size(), kEntryCount);
        QCOMPARE(int(setting::InputAutoTrigger2), kEntryCount - 1);
        QCOMPARE(int(setting::InputStart1), kGeneralCount);
    }

    void findSettingIndex_data()
    {
        // Index 29 is the last general entry and 127 the last of all. An empty name has to give -1
        // like an unknown one.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        QTest::newRow("lower case") << "xresolution" << 0;
        QTest::newRow("exact") << "Vsync" << 29;
        QTest::newRow("upper") << "INPUTAUTOTRIGGER2" << 127;
        QTest::newRow("unknown") << "NoSuchSetting" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void findSettingIndex()
    {
        QFETCH(QString, name);
        QFETCH(int, index);
        AppState state = test::MakeState(QStringLiteral("/nowhere"));
        QCOMPARE(int(FindSettingIndex(state, name)), index);
    }

    void effectiveValueFollowsDefaultGlobalGame()
    {
        AppState state = test::MakeState(QStringLiteral("/nowhere"));
        OptionsSession session;
        state.GameList = {GameEntry{QStringLiteral("Game"), QStringLiteral("game1")},
                          GameEntry{QStringLiteral("Other"), QStringLiteral("Game1")}};
        session.Target = kGlobalTarget;
        QCOMPARE(GetEffectiveValue(state, session, 0), QStringLiteral("496"));
        state.Settings[1].Entries[0].Value = QStringLiteral("640");
        QCOMPARE(GetEffectiveValue(state, session, 0), QStringLiteral("640"));

        const int s = state.Settings.AppendSection(QStringLiteral("game1"));
        state.Settings[s].Entries[0].Value = QStringLiteral("800");
        session.Target = 0;
        QCOMPARE(GetEffectiveValue(state, session, 0), QStringLiteral("800"));
        // The game value 800 is in force, yet the working value still holds the global 640, so the
        // lookup must not copy the game's own value into it.
        QCOMPARE(session.WorkingValues[0], QStringLiteral("640"));
        // An empty game value does not hide the global one.
        QCOMPARE(GetEffectiveValue(state, session, 1), QStringLiteral("384"));
        // Section names match with letter case.
        session.Target = 1;
        QCOMPARE(GetEffectiveValue(state, session, 0), QStringLiteral("640"));
        // Two sections of one name: the later one wins.
        session.Target = 0;
        const int s2 = state.Settings.AppendSection(QStringLiteral("game1"));
        state.Settings[s2].Entries[0].Value = QStringLiteral("1024");
        QCOMPARE(GetEffectiveValue(state, session, 0), QStringLiteral("1024"));
    }

    void restoreDefaultInputsLeavesGeneralSettings()
    {
        AppState state = test::MakeState(QStringLiteral("/nowhere"));
        // Entries 30 and 29 lie on either side of the border between inputs and general settings,
        // so a reset that starts one entry too early or too late shows up here.
        state.Settings[1].Entries[30].Value = QStringLiteral("\"KEY_Q\"");
        state.Settings[1].Entries[29].Value = QStringLiteral("0");
        RestoreDefaultInputs(state);
        QCOMPARE(state.Settings[1].Entries[30].Value, QStringLiteral("\"KEY_1,JOY1_BUTTON9\""));
        QCOMPARE(state.Settings[1].Entries[29].Value, QStringLiteral("0"));
        for (int i = 30; i < 128; ++i)
            QCOMPARE(state.Settings[1].Entries[i].Value, state.Settings[0].Entries[i].Value);
    }
};

QVX_TEST_MAIN(SettingsTableTest)
#include "test_settings_table.moc"
