/*
 * Builds two display texts from its arguments alone, with no state kept between calls.
 */
#include "launch/core/GameClock.h"

#include "text/core/MessageCatalog.h"

#include <QStringList>

namespace qvx {

QString ElapsedText(qint64 seconds)
{
    // A clock set back during the game shows no negative time.
    const qint64 s = seconds < 0 ? 0 : seconds;
    // 3725 seconds give h = 1, m = (3725 - 3600) / 60 = 2 and r = 5, shown as 1:02:05. Hours are
    // not wrapped into days, so 90000 seconds show as 25:00:00.
    const qint64 h = s / 3600;
    const qint64 m = (s - 3600 * h) / 60;
    const qint64 r = s - 3600 * h - 60 * m;
    return QStringLiteral("%1:%2:%3").arg(h).arg(m, 2, 10, QLatin1Char('0')).arg(r, 2, 10, QLatin1Char('0'));
}

QString InGameKeysText(quint8 language)
{
    // Only the label before the colon depends on the language; the key names are fixed Latin-1
    // text.
    static const struct {
        int Message;
        const char* Keys;
    } kLines[] = {{msg::KeyReset, ":  ALT + R "},
                  {msg::KeyPause, ":  ALT + P "},
                  {msg::KeyStateSaveLoad, ":  F5 / F6 / F7 "},
                  {msg::KeyMusicVolume, ":  F9 / F10 "},
                  {msg::KeySoundVolume, ":  F11 / F12 "},
                  {msg::KeyCrosshairs, ":  ALT + I "},
                  {msg::KeyFrameLimit, ":  ALT + T "}};
    QStringList lines;
    for (const auto& line : kLines)
        lines << LocalText(language, line.Message) + QLatin1String(line.Keys);
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace qvx
