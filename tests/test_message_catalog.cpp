/*
 * Checks the text catalogue through one call, LocalText(language, id), where language 0 is
 * English, 1 Spanish and 2 Portuguese. Tables of rows compare chosen texts character by character.
 * Loops then sweep the ids: those listed by IdsInUse must have a text in the three languages,
 * apart from id 99, while gaps, out-of-range ids and unknown languages must give an empty text.
 * The tests share no state and can run in any order. A change to the set of ids has to be matched
 * both in IdsInUse and in the rows of unused ids.
 */
#include "support/TestSupport.h"
#include "text/core/MessageCatalog.h"

#include <QApplication>
#include <QTest>

using namespace qvx;

namespace {

// The ids the catalogue answers; every other id is empty.
QList<int> IdsInUse()
{
    QList<int> ids;
    for (int id = 0; id <= 18; ++id)
        ids << id;
    ids << 99;
    // Id 145 is a hole inside this block: unusedIdsAreEmpty expects nothing there, while 144 and
    // 146 on its two sides have texts.
    for (int id = 100; id <= 164; ++id)
        if (id != 145)
            ids << id;
    for (int id = 170; id <= 173; ++id)
        ids << id;
    for (int id = 200; id <= 205; ++id)
        ids << id;
    return ids;
}

} // namespace

class MessageCatalogTest : public QObject {
    Q_OBJECT
  private slots:
    void exactTexts_data()
    {
        // Language and id are int columns because QFETCH must name the same type as addColumn. The
        // test function narrows the language to quint8 only at the call.
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("expected");

        // Blanks at either end belong to the text. An edit that trims " games listed" to "games
        // listed" fails here, which protects captions that are joined to other text.
        QTest::newRow("0 en leading blank") << 0 << 0 << QStringLiteral(" games listed");
        QTest::newRow("0 es leading blank") << 1 << 0 << QStringLiteral(" juegos listados");
        QTest::newRow("0 pt leading blank") << 2 << 0 << QStringLiteral(" jogos listados");
        QTest::newRow("1 pt accents") << 2 << 1 << QStringLiteral("NÃO HÁ JOGOS DISPONÍVEIS");
        QTest::newRow("2 en") << 0 << 2 << QStringLiteral("ERROR!");
        QTest::newRow("2 es same as en") << 1 << 2 << QStringLiteral("ERROR!");
        QTest::newRow("2 pt") << 2 << 2 << QStringLiteral("Erro!");
        QTest::newRow("3 es inverted mark") << 1 << 3
                                            << QStringLiteral("¡Quorvantix.exe no ha sido encontrado en la "
                                                              "misma carpeta de este programa!");
        QTest::newRow("5 en trailing blank") << 0 << 5 << QStringLiteral("Play Count: ");
        QTest::newRow("13 pt accents")
            << 2 << 13 << QStringLiteral("Realmente quer carregar os padrões de configuração?");
        QTest::newRow("18 en last low id") << 0 << 18
                                           << QStringLiteral("Quorvantix.exe has been founded, but isn't "
                                                             "working like expected!");
        // QString treats a null and an empty string as equal, so these rows accept either one from
        // LocalText.
        QTest::newRow("99 en empty") << 0 << 99 << QString();
        QTest::newRow("99 es empty") << 1 << 99 << QString();
        QTest::newRow("99 pt empty") << 2 << 99 << QString();
        QTest::newRow("100 en access key") << 0 << 100 << QStringLiteral("&File");
        QTest::newRow("100 pt no access key") << 2 << 100 << QStringLiteral("Arquivo");
        QTest::newRow("106 en access key inside") << 0 << 106 << QStringLiteral("W&hite");
        QTest::newRow("109 es access key inside") << 1 << 109 << QStringLiteral("Herramien&tas");
        QTest::newRow("113 es registered sign")
            << 1 << 113 << QStringLiteral("&Página web de Quorvantix UI®");
        QTest::newRow("125 en blank runs") << 0 << 125 << QStringLiteral("   Options:   Global");
        QTest::newRow("125 pt blank runs") << 2 << 125 << QStringLiteral("   Opções:   Global");
        // The runs of blanks are part of the caption and differ in length between English and
        // Spanish, so a run cannot be copied from one language to the other.
        QTest::newRow("130 en blank runs")
            << 0 << 130
            << QStringLiteral(
                   "Rear              (available in Quorvantix v0.3a and better)             Front");
        QTest::newRow("130 es blank runs")
            << 1 << 130
            << QStringLiteral("Trasero          (disponible en Quorvantix v0.3a o superior)         Frontal");
        QTest::newRow("130 pt blank runs")
            << 2 << 130
            << QStringLiteral("Traseira          (disponível em v0.3a Quorvantix e melhor)          Frente");
        QTest::newRow("144 en trailing blank") << 0 << 144 << QStringLiteral("Button ");
        QTest::newRow("144 es trailing blank") << 1 << 144 << QStringLiteral("Botón ");
        QTest::newRow("144 pt trailing blank") << 2 << 144 << QStringLiteral("Botão ");
        QTest::newRow("146 en after the gap") << 0 << 146 << QStringLiteral("Restore all inputs to default");
        QTest::newRow("152 en leading blank") << 0 << 152 << QStringLiteral(" IN GAME KEYS");
        QTest::newRow("152 es no leading blank") << 1 << 152 << QStringLiteral("TECLAS EN JUEGO");
        QTest::newRow("152 pt leading blank") << 2 << 152 << QStringLiteral(" EM CHAVES DO JOGO");
        QTest::newRow("163 es accented capital") << 1 << 163 << QStringLiteral("Íconos:");
        QTest::newRow("164 pt") << 2 << 164 << QStringLiteral("Português");
        QTest::newRow("170 en blanks both ends") << 0 << 170 << QStringLiteral("   Options:   ");
        QTest::newRow("170 es blanks both ends") << 1 << 170 << QStringLiteral("   Opciones:   ");
        QTest::newRow("170 pt blanks both ends") << 2 << 170 << QStringLiteral("   Opções:   ");
        QTest::newRow("173 es last id")
            << 1 << 173
            << QStringLiteral("Sincronización Vertical (disponible en Quorvantix v0.3a o superior)");
    }

    void exactTexts()
    {
        QFETCH(int, language);
        QFETCH(int, id);
        QFETCH(QString, expected);
        QCOMPARE(LocalText(static_cast<quint8>(language), id), expected);
    }

    void unusedIdsAreEmpty_data()
    {
        QTest::addColumn<int>("id");
        // These ids sit at the edges of the blocks in use: 19 follows 18, 98 precedes 99, 145 is
        // the hole, 165 and 169 bound the gap before 170, and 174 follows 173. 264 is 256 + 8, so
        // an id cut down to eight bits would return the text of id 8 and fail.
        for (int id : {19, 98, 145, 165, 169, 174, 264})
            QTest::addRow("id %d", id) << id;
    }

    void unusedIdsAreEmpty()
    {
        QFETCH(int, id);
        for (quint8 language = 0; language < 3; ++language)
            QVERIFY2(LocalText(language, id).isEmpty(),
                     qPrintable(QStringLiteral("language %1").arg(language)));
    }

    void otherLanguagesAreEmpty_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("3") << 3;
        QTest::newRow("9") << 9;
        QTest::newRow("255") << 255;
    }

    void otherLanguagesAreEmpty()
    {
        QFETCH(int, language);
        // The sweep covers each id in use, the highest being 205. A catalogue that fell back to
        // English for an unknown language would already fail at id 0.
        for (int id = 0; id <= 255; ++id)
            QVERIFY2(LocalText(static_cast<quint8>(language), id).isEmpty(), qPrintable(QString::number(id)));
    }

    void multiThreadingExplanation_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::newRow("en") << 0 << QStringLiteral("When enabled, the PowerPC graphics rendering")
                            << QStringLiteral("but can make audio sound a bit smoother.");
        QTest::newRow("es") << 1 << QStringLiteral("Cuando se activa, el renderizado de gráficos")
                            << QStringLiteral("pero puede ser que el audio suene un poco mejor.");
        QTest::newRow("pt") << 2 << QStringLiteral("Quando ativado, o PowerPC renderização")
                            << QStringLiteral("mas pode fazer som de áudio de um pouco mais suave.");
    }

    void multiThreadingExplanation()
    {
        QFETCH(int, language);
        QFETCH(QString, start);
        QFETCH(QString, end);
        // Id 149 is a long paragraph, so only its two ends are compared for each language; the
        // English wording between them is pinned by the next test.
        const QString text = LocalText(static_cast<quint8>(language), 149);
        QVERIFY2(text.startsWith(start), qPrintable(text));
        QVERIFY2(text.endsWith(end), qPrintable(text));
        // The paragraph has to stay a single line, so line breaks must not be added to the
        // catalogue text to shape it.
        QVERIFY(!text.contains(QLatin1Char('\n')));
    }

    void multiThreadingExplanationEnglishWhole()
    {
        QCOMPARE(
            LocalText(0, 149),
            QStringLiteral("When enabled, the PowerPC graphics rendering and user interface are run in one "
                           "thread, sound emulation in a second thread, and the drive board in a third. On "
                           "single-core systems, multi-threading adds overhead and slows Quorvantix down "
                           "but can make audio sound a bit smoother."));
    }

    void everyIdInUseHasAllThreeTexts()
    {
        const QList<int> ids = IdsInUse();
        // The blocks add up to 19 (0 to 18) + 1 (99) + 64 (100 to 164 without 145) + 4 (170 to
        // 173) + 6 (200 to 205) = 94. The count catches an edit of IdsInUse that drops or doubles
        // an id.
        QCOMPARE(ids.size(), 94);
        for (int id : ids) {
            // Id 99 counts as in use although its text is empty in the three languages, as the
            // rows of exactTexts require.
            if (id == 99)
                continue;
            for (quint8 language = 0; language < 3; ++language)
                QVERIFY2(!LocalText(language, id).isEmpty(),
                         qPrintable(QStringLiteral("id %1 language %2").arg(id).arg(language)));
        }
    }

    void idsOutsideTheTableAreEmpty()
    {
        // The id is a signed int, so a negative one can reach the call; it must give an empty
        // text, not an access before the start of a table.
        QVERIFY(LocalText(0, -1).isEmpty());
        QVERIFY(LocalText(0, 290).isEmpty());
        QVERIFY(LocalText(1, 290 + 2).isEmpty()); // must not wrap round to id 2
    }
};

// The Q_OBJECT class is defined in this .cpp, so its moc output is included at the end, after the
// full class definition, or the test slots would have no meta-object to link with.
QVX_TEST_MAIN(MessageCatalogTest)
#include "test_message_catalog.moc"
