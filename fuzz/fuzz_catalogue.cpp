// Catalogue output of the emulator's -print-games run: any output reads without harm into at most
// 254 games, each with a ROM set name whenever it has a title, taken only from after the divider.
#include "FuzzSupport.h"

#include "app/core/GameCatalogue.h"
#include "platform/core/TextCodec.h"

using namespace qvx;

namespace {

const QString kBanner = QStringLiteral("Quorvantix: A Retro 3D-Era Arcade Emulator (Version ");
const QString kDivider = QStringLiteral("-------         -----");

bool HasOuterBlank(const QString& text)
{
    return text.startsWith(QLatin1Char(' ')) || text.endsWith(QLatin1Char(' '));
}

// How many games the output holds, counted without the parser: non-empty lines after the first
// divider that are neither banner nor divider.
int ExpectedGames(const QString& text)
{
    int games = 0;
    bool started = false;
    for (const QString& line : SplitLines(text)) {
        const QString trimmed = TrimSpaces(line);
        if (trimmed.isEmpty() || trimmed.contains(kBanner, Qt::CaseInsensitive))
            continue;
        if (trimmed.contains(kDivider, Qt::CaseInsensitive))
            started = true;
        else if (started)
            ++games;
    }
    return qMin(games, kMaxGames);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = DecodeText(fuzz::Bytes(data, size));
    AppState state = fuzz::FreshState();
    const CatalogueParse parse = ParseCatalogueText(state, text);

    FUZZ_CHECK(state.GameList.size() <= kMaxGames, QString::number(state.GameList.size()));
    if (!parse.usable) {
        FUZZ_CHECK(state.GameList.isEmpty() && state.EmulatorVersion.isEmpty(), text);
        return 0;
    }
    FUZZ_CHECK(state.GameList.size() == ExpectedGames(text),
               QStringLiteral("%1 games, expected %2").arg(state.GameList.size()).arg(ExpectedGames(text)));
    FUZZ_CHECK(parse.bannerSeen || state.EmulatorVersion.isEmpty(), state.EmulatorVersion);
    for (const GameEntry& game : state.GameList) {
        const QString detail = QStringLiteral("rom '%1' title '%2'").arg(game.RomName, game.Title);
        FUZZ_CHECK(!game.RomName.isEmpty() || game.Title.isEmpty(), detail);
        FUZZ_CHECK(!game.RomName.isEmpty(), detail);
        FUZZ_CHECK(game.RomName.size() <= 14, detail);
        FUZZ_CHECK(!HasOuterBlank(game.RomName) && !HasOuterBlank(game.Title), detail);
        FUZZ_CHECK(!game.RomName.contains(QLatin1Char('\r')) && !game.RomName.contains(QLatin1Char('\n')) &&
                       !game.Title.contains(QLatin1Char('\r')) && !game.Title.contains(QLatin1Char('\n')),
                   detail);
        FUZZ_CHECK(!game.Available && game.FolderIndex == 0, detail);
    }
    return 0;
}
