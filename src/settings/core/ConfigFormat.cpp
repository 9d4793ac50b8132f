#include "settings/core/ConfigFormat.h"

#include "platform/core/TextCodec.h"
#include "platform/core/TextLines.h"
#include "settings/core/SettingsOps.h"

#include <array>
#include <bit>
#include <cstring>
#include <utility>
#include <vector>

namespace qvx {

namespace {

const QString kNone = QStringLiteral("\"NONE\"");

const QString kMarker = QStringLiteral("Quorvantix UI\u00AE");
const QString kGlobalHeader = QStringLiteral("[ Global ]");

bool HoldsLineBreak(QStringView text)
{
    return text.contains(u'\r') || text.contains(u'\n');
}

constexpr bool IsAsciiSpace(char16_t c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

// The ASCII characters after which the rules of ValueCanBeStored must look closer: anywhere in a
// value, at its ends (the reader trims blanks), and first (a quote opens a quoted value).
enum : quint8 { kMarkInside = 1, kMarkLast = 2, kMarkFirst = 4 };
constexpr std::array<quint8, 0x80> kValueMarks = [] {
    std::array<quint8, 0x80> marks{};
    for (const char16_t c : {u'\r', u'\n', u';', u'=', u'['})
        marks[c] = kMarkInside | kMarkLast | kMarkFirst;
    for (char16_t c = 0; c < 0x80; ++c)
        if (IsAsciiSpace(c))
            marks[c] |= kMarkLast | kMarkFirst;
    marks[u'"'] |= kMarkFirst;
    return marks;
}();

// Four UTF-16 units, all ASCII and none of them a mark inside a value.
bool PlainFour(quint64 four)
{
    constexpr quint64 kUnits = 0x0001000100010001ull;
    if (four & (0xFF80 * kUnits))
        return false;
    // With every unit below 0x80, unit ^ c is 0 exactly where the unit is c, and adding 0x7F sets
    // bit 7 of each unit that is not 0 (no carry leaves a unit).
    const auto notC = [four](char16_t c) { return (four ^ (c * kUnits)) + 0x7F * kUnits; };
    const quint64 all = notC(u'\r') & notC(u'\n') & notC(u';') & notC(u'=') & notC(u'[');
    return (all & (0x80 * kUnits)) == 0x80 * kUnits;
}

// Characters all ASCII and none of them a mark inside a value, four at a time.
[[gnu::noinline]] bool PlainInside(const char16_t* text, qsizetype size)
{
    qsizetype i = 0;
    for (; i + 4 <= size; i += 4) {
        quint64 four;
        std::memcpy(&four, text + i, sizeof four);
        if (!PlainFour(four))
            return false;
    }
    for (; i < size; ++i)
        if (text[i] >= 0x80 || (kValueMarks[text[i]] & kMarkInside))
            return false;
    return true;
}

// Plain ASCII without any of the marks where they matter: nearly every value, which
// ValueCanBeStored then answers at once. Most are a character or three long: those are looked at
// here, a longer one's inside four characters at a time.
bool IsPlainValue(const char16_t* text, qsizetype size)
{
    const char16_t first = text[0], last = text[size - 1];
    if (first >= 0x80 || last >= 0x80 || (kValueMarks[first] & kMarkFirst) || (kValueMarks[last] & kMarkLast))
        return false;
    if (size > 5)
        return PlainInside(text + 1, size - 2);
    for (qsizetype i = 1; i + 1 < size; ++i)
        if (text[i] >= 0x80 || (kValueMarks[text[i]] & kMarkInside))
            return false;
    return true;
}

// A game name of ASCII alone, none of it a line break, "*", "," or ";" (which every list key
// holds): nearly every name, which PlayLogNameCanBeStored then answers in one pass.
bool IsPlainPlayLogName(const QString& game)
{
    for (const QChar c : game)
        if (c.unicode() >= 0x80 || c == u'\r' || c == u'\n' || c == u'*' || c == u',' || c == u';')
            return false;
    return !game.isEmpty();
}

// The reader looks for these keys anywhere in a line, in this order: a folder or game name that
// holds a key looked for before its own would make its line read as that key.
const char* const kListKeys[3] = {";ROMpaths=", ";SNAPpaths=", ";ICONpaths="};

bool HoldsListKeyBefore(QStringView text, int list)
{
    for (int k = 0; k < list && k < 3; ++k)
        if (text.contains(QLatin1StringView(kListKeys[k]), Qt::CaseInsensitive))
            return true;
    return false;
}

// An empty value holds no items, as a split of nothing yields none.
QStringList SplitItems(const QString& value, QChar separator)
{
    if (value.isEmpty())
        return {};
    return value.split(separator);
}

// Every step below answers false at a failure, which ends the parse at that line.

bool ToByte(const QString& value, quint8& result)
{
    bool ok = false;
    const uint n = value.trimmed().toUInt(&ok, 10);
    if (!ok || n > 255)
        return false;
    result = static_cast<quint8>(n);
    return true;
}

bool StoreFolders(FolderSlots& folderSlots, const QString& value)
{
    const QStringList parts = SplitItems(value, QLatin1Char('*'));
    for (int k = 0; k < parts.size(); ++k) {
        if (k + 1 >= kFolderSlots)
            return false;
        folderSlots[k + 1] = parts[k];
    }
    return true;
}

bool StorePlayLog(AppState& state, const QString& value)
{
    const QStringList records = SplitItems(value, QLatin1Char('*'));
    int slot = 0;
    for (int k = 0; k < records.size(); ++k) {
        if (k >= kPlayLogSlots)
            return false;
        const QStringList parts = records[k].split(QLatin1Char(','));
        if (parts.size() < 3)
            return false;
        // A record without a game name is dropped: in a slot it would end the log there and the
        // good records after it would be lost at the next write.
        if (parts[0].isEmpty())
            continue;
        state.PlayLog[slot++] = PlayLogEntry{parts[0], parts[1], parts[2]};
    }
    return true;
}

// rest begins with a double quote: the length of the quoted value up to the first closing quote
// that only blanks, or blanks and a ";" comment, follow; -1 when there is no such quote.
qsizetype QuotedValueLength(QStringView rest)
{
    for (qsizetype close = rest.indexOf(u'"', 1); close >= 0; close = rest.indexOf(u'"', close + 1)) {
        qsizetype after = close + 1;
        while (after < rest.size() && rest[after].isSpace())
            ++after;
        if (after == rest.size() || rest[after] == u';')
            return close + 1;
    }
    return -1;
}

// A line "Name = "..."" is a setting whatever the quotes hold ("[", ";", "=" included): name and
// the quoted value, quotes kept as they belong to the value. false for any other line.
bool QuotedSetting(QStringView line, QStringView& name, QStringView& value)
{
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
        return false;
    name = line.left(eq).trimmed();
    if (name.isEmpty())
        return false;
    // Launcher keys and headers never read as settings.
    for (const QChar c : name)
        if (c == u';' || c == u'"' || c == u'[')
            return false;
    qsizetype open = eq + 1;
    while (open < line.size() && line[open].isSpace())
        ++open;
    if (open >= line.size() || line[open] != u'"')
        return false;
    const qsizetype length = QuotedValueLength(line.mid(open));
    if (length < 0)
        return false;
    value = line.mid(open, length);
    return true;
}

// p and q count from 1, as positions in the header text: the name lies between the first "[ " and
// the first " ]" after it, so text before the bracket never leaks into the name.
bool HeaderName(QStringView part, QString& name)
{
    const qsizetype p = part.indexOf(QStringLiteral("[ ")) + 1;
    const qsizetype q = part.indexOf(QStringLiteral(" ]"), p + 1) + 1;
    if (q == 0)
        return false;
    name = part.mid(p + 1, q - p - 2).trimmed().toString();
    return true;
}

// The characters a line is scanned for.
constexpr std::array<bool, 0x100> kLineMarks = [] {
    std::array<bool, 0x100> marks{};
    for (const char16_t c : {u'\r', u';', u'=', u'[', u'"', u'\u00AE'})
        marks[c] = true;
    return marks;
}();

struct LineFacts {
    qsizetype semicolon = -1;
    qsizetype eq = -1;
    bool secondEq = false;
    bool header = false;
    bool markerChar = false;
    bool quote = false; // a double quote before any ";"
};

// QStringView::trimmed, without its Unicode tables for the plain ASCII edges of nearly every line.
QStringView Trimmed(QStringView text)
{
    const char16_t* chars = text.utf16();
    qsizetype start = 0, end = text.size();
    while (start < end && IsAsciiSpace(chars[start]))
        ++start;
    while (end > start && IsAsciiSpace(chars[end - 1]))
        --end;
    if ((start < end && chars[start] >= 0x80) || (end > start && chars[end - 1] >= 0x80))
        return text.mid(start, end - start).trimmed();
    return text.mid(start, end - start);
}

// A value read as its built-in default shares the default's text instead of a copy of its own:
// the launcher writes every input, most of them at their defaults.
void StoreValue(AppState& state, int index, QStringView text)
{
    const QString& builtIn = std::as_const(state.Settings)[0].Entries[index].Value;
    QString& value = state.Settings.last().Entries[index].Value;
    if (!text.isEmpty() && text == builtIn)
        value = builtIn;
    else
        value = text.toString();
}

bool ApplyPart(AppState& state, QStringView part, const LineFacts& facts)
{
    if (facts.eq < 0 && !facts.header && Trimmed(part).isEmpty())
        return true;
    if (!facts.header) {
        const QStringView name = Trimmed(facts.eq < 0 ? part : part.left(facts.eq));
        // The name is looked up in place, without a copy.
        const int index = state.Settings.IndexOfName(QString::fromRawData(name.data(), name.size()));
        if (index >= 0) {
            // Exactly two "="-parts means exactly one "=".
            if (facts.eq < 0 || facts.secondEq)
                state.Settings.last().Entries[index].Value = QString();
            else
                StoreValue(state, index, Trimmed(part.mid(facts.eq + 1)));
        }
        return true;
    }
    QString name;
    if (!HeaderName(part, name))
        return false;
    if (part != kGlobalHeader && state.Settings.AppendSection(QString()) < 0)
        return false;
    state.Settings.last().Name = name;
    return true;
}

bool ApplyLine(AppState& state, QStringView line, const LineFacts& facts, ConfigParseOutcome& outcome)
{
    // Every launcher key holds a ";" and the marker a "®": lines without them, nearly all of a
    // large file, are settings or headers.
    // A quoted value's opening quote comes before any ";", as its name holds none.
    if (facts.quote) {
        QStringView name, value;
        if (QuotedSetting(line, name, value)) {
            // The name is looked up in place, without a copy.
            const int index = state.Settings.IndexOfName(QString::fromRawData(name.data(), name.size()));
            if (index >= 0)
                StoreValue(state, index, value);
            return true;
        }
    }
    const qsizetype semicolon = facts.semicolon;
    if (semicolon < 0 && !facts.markerChar)
        return ApplyPart(state, line, facts);
    const bool maybeKey = semicolon >= 0;
    const auto has = [&line, maybeKey](const char* key) {
        return maybeKey && line.contains(QLatin1String(key), Qt::CaseInsensitive);
    };
    if (has(";ROMpaths="))
        return StoreFolders(state.RomPaths, line.mid(10).toString());
    if (has(";SNAPpaths="))
        return StoreFolders(state.SnapPaths, line.mid(11).toString());
    if (has(";ICONpaths="))
        return StoreFolders(state.IconPaths, line.mid(11).toString());
    if (has(";GameTimeLog="))
        return StorePlayLog(state, line.mid(13).toString());
    if (facts.markerChar && line.contains(kMarker, Qt::CaseInsensitive)) {
        outcome.markerFound = true;
        return true;
    }
    if (has(";InputMethod="))
        return ToByte(line.mid(13).toString(), state.Settings[1].InputMethod);
    if (has(";GameListPref=")) {
        quint8 pref = 0;
        if (!ToByte(line.mid(14).toString(), pref))
            return false;
        if (pref == 0 || pref == 1) {
            state.GameListPref = pref;
            outcome.startup.gameListPref = pref;
        }
        return true;
    }
    if (has(";QFELanguage=")) {
        if (!ToByte(line.mid(13).toString(), state.Language))
            return false;
        outcome.startup.languageRead = true;
        return true;
    }
    return ApplyPart(state, semicolon < 0 ? line : line.left(semicolon), facts);
}

void AppendDecoration(Utf8Builder& out, const char* title)
{
    out.add(QLatin1StringView(";****\r\n;*** "));
    out.add(QLatin1StringView(title));
    out.add(QLatin1StringView("\r\n;****\r\n"));
}

// A folder the line cannot carry is left out of it rather than break the list.
void AppendFolders(Utf8Builder& out, const char* key, const FolderSlots& folderSlots, int list)
{
    bool first = true;
    for (int k = 1; k <= 3 && !folderSlots[k].isEmpty(); ++k) {
        if (!FolderCanBeCarried(folderSlots[k], list))
            continue;
        out.add(first ? QLatin1StringView(key) : QLatin1StringView("*"));
        out.add(folderSlots[k]);
        first = false;
    }
    if (!first)
        out.crLf();
}

// A game whose name the line cannot carry is left out of it; its record stays in memory.
void AppendPlayLog(Utf8Builder& out, const AppState& state)
{
    bool first = true;
    for (int k = 0; k < kPlayLogSlots && !state.PlayLog[k].Game.isEmpty(); ++k) {
        const PlayLogEntry& entry = state.PlayLog[k];
        if (!PlayLogNameCanBeStored(entry.Game))
            continue;
        out.add(first ? QLatin1StringView(";GameTimeLog=") : QLatin1StringView("*"));
        out.add(entry.Game);
        out.add(QLatin1StringView(","));
        out.add(entry.Count);
        out.add(QLatin1StringView(","));
        out.add(entry.Seconds);
        first = false;
    }
    if (!first)
        out.crLf();
}

// The launcher keys that the writer puts before the play-log line, and the one after it.
const char* const kKeysBeforePlayLog[] = {
    ";GameListPref=", ";QFELanguage=", ";ROMpaths=", ";SNAPpaths=", ";ICONpaths="};

struct FileLine {
    qsizetype start;
    qsizetype length;    // without the line end
    qsizetype endLength; // 0 to 2
    QString text;        // decoded as the reader decodes it
};

// The file's lines with their own line ends (CR LF, LF, CR or none at the end of the file).
std::vector<FileLine> SplitFileLines(const QByteArray& bytes)
{
    std::vector<FileLine> lines;
    const qsizetype n = bytes.size();
    for (qsizetype start = 0; start < n;) {
        qsizetype end = start;
        while (end < n && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        qsizetype endLength = end < n ? 1 : 0;
        if (end + 1 < n && bytes[end] == '\r' && bytes[end + 1] == '\n')
            endLength = 2;
        lines.push_back(
            FileLine{start, end - start, endLength, DecodeTextByLine(bytes.mid(start, end - start))});
        start = end + endLength;
    }
    return lines;
}

// How the reader takes a line: a quoted setting is never a launcher line; the folder keys are
// looked for before the play-log key.
bool IsQuotedSetting(QStringView line)
{
    QStringView name, value;
    return line.contains(u'"') && QuotedSetting(line, name, value);
}

bool HasKey(QStringView line, const char* key)
{
    return line.contains(QLatin1StringView(key), Qt::CaseInsensitive);
}

bool IsPlayLogLine(QStringView line)
{
    if (IsQuotedSetting(line) || HoldsListKeyBefore(line, 3))
        return false;
    return HasKey(line, ";GameTimeLog=");
}

// Where a missing play-log line goes: after the launcher lines the writer puts before it, else
// before the input method line, else after the launcher block's decoration, else at the end of
// the file before its closing empty lines.
qsizetype PlayLogInsertLine(const std::vector<FileLine>& lines)
{
    qsizetype after = -1, inputMethod = -1, decoration = -1;
    for (qsizetype i = 0; i < qsizetype(lines.size()); ++i) {
        const QString& text = lines[i].text;
        if (IsQuotedSetting(text))
            continue;
        for (const char* key : kKeysBeforePlayLog)
            if (HasKey(text, key))
                after = i;
        if (inputMethod < 0 && HasKey(text, ";InputMethod="))
            inputMethod = i;
        if (text == QLatin1String(";*** QFE configuration") && i + 1 < qsizetype(lines.size()) &&
            lines[i + 1].text == QLatin1String(";****"))
            decoration = i + 1;
    }
    if (after >= 0)
        return after + 1;
    if (inputMethod >= 0)
        return inputMethod;
    if (decoration >= 0)
        return decoration + 1;
    qsizetype end = qsizetype(lines.size());
    while (end > 0 && lines[end - 1].text.isEmpty())
        --end;
    return end;
}

// ValueCanBeStored for a value that is not plain; out of line, so that the plain values' way
// stays short.
[[gnu::noinline]] bool StorableByTheRules(const QString& value)
{
    // One pass gathers what the rules below ask of the characters: the writer asks this of every
    // value it writes.
    bool lineBreak = false, unpaired = false, separator = false, headerOpen = false, markerSign = false;
    const char16_t* const text = reinterpret_cast<const char16_t*>(value.constData());
    const qsizetype size = value.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = text[i];
        if (c < 0x80) {
            lineBreak |= c == u'\r' || c == u'\n';
            separator |= c == u';' || c == u'=';
            headerOpen |= c == u'[' && i + 1 < size && text[i + 1] == u' ';
        } else if (QChar::isHighSurrogate(c)) {
            if (i + 1 < size && QChar::isLowSurrogate(text[i + 1]))
                ++i;
            else
                unpaired = true;
        } else {
            unpaired |= QChar::isLowSurrogate(c);
            markerSign |= c == u'\u00AE';
        }
    }
    // Text that UTF-8 cannot carry (a lone surrogate) would read back changed.
    if (unpaired || lineBreak)
        return false;
    if (value.front().isSpace() || value.back().isSpace())
        return false; // the reader trims the value
    if (value.front() == u'"') {
        const qsizetype length = QuotedValueLength(value);
        if (length >= 0)
            return length == value.size();
    }
    // The marker ends in the registered sign, which has no other letter case.
    return !separator && !headerOpen && !(markerSign && value.contains(kMarker, Qt::CaseInsensitive));
}

// Every entry's "name = " in UTF-8, made once for the many setting lines that begin with one; each
// also in a slot of its own, so that a line begins with one copy of a fixed size.
class LineStarts {
  public:
    static constexpr qsizetype kSlot = 32;

    explicit LineStarts(const SettingsTable& table)
    {
        Utf8Builder out(32 * kEntryCount);
        for (int i = 0; i < kEntryCount; ++i) {
            m_at[i] = out.size();
            out.add(table.Name(i));
            out.add(QLatin1StringView(" = "));
        }
        m_at[kEntryCount] = out.size();
        m_bytes = out.take();
        for (int i = 0; i < kEntryCount; ++i) {
            const QByteArrayView start = (*this)[i];
            m_slotSizes[i] = start.size() <= kSlot ? quint8(start.size()) : kNoSlot;
            if (start.size() <= kSlot)
                std::memcpy(m_slots[i].data(), start.data(), std::size_t(start.size()));
        }
    }
    QByteArrayView operator[](int i) const
    {
        return QByteArrayView(m_bytes.constData() + m_at[i], m_at[i + 1] - m_at[i]);
    }
    // kSlot bytes that begin with entry i's "name = ", and its length, above kSlot when the name
    // is too long for a slot.
    const char* slot(int i) const { return m_slots[i].data(); }
    qsizetype slotSize(int i) const { return m_slotSizes[i]; }

  private:
    static constexpr quint8 kNoSlot = 0xFF;
    QByteArray m_bytes;
    std::array<qsizetype, kEntryCount + 1> m_at{};
    std::array<quint8, kEntryCount> m_slotSizes{};
    std::array<std::array<char, kSlot>, kEntryCount> m_slots{};
};

// The line of setting i when its value (not empty) is plain (IsPlainValue), nearly every one: the
// value is checked and copied in the same pass. false, with nothing written, for any other value.
[[gnu::always_inline]] inline bool AddPlainLine(Utf8Builder& out, const LineStarts& starts, int i,
                                                const QString& value)
{
    const qsizetype start = starts.slotSize(i);
    const qsizetype size = value.size();
    const char16_t* const in = reinterpret_cast<const char16_t*>(value.constData());
    const char16_t first = in[0], last = in[size - 1];
    if (start > LineStarts::kSlot || first >= 0x80 || last >= 0x80 || (kValueMarks[first] & kMarkFirst) ||
        (kValueMarks[last] & kMarkLast))
        return false;
    char* const begin = out.space(LineStarts::kSlot + size + 2);
    std::memcpy(begin, starts.slot(i), LineStarts::kSlot);
    char* const o = begin + start;
    if (size <= 3) {
        // The first, middle and last character are all of them, written without a loop whose
        // length the processor would have to guess.
        const char16_t middle = in[size >> 1];
        if (middle >= 0x80 || (kValueMarks[middle] & kMarkInside))
            return false;
        o[0] = char(first);
        o[size >> 1] = char(middle);
        o[size - 1] = char(last);
    } else {
        // The four low bytes below are the UTF-8 in this order on a little-endian machine only;
        // elsewhere the longer values take the full rules' way.
        if constexpr (std::endian::native != std::endian::little)
            return false;
        // Four characters at a time, the last four read and written where they overlap the others.
        const auto putFour = [in, o](qsizetype k) {
            quint64 four;
            std::memcpy(&four, in + k, sizeof four);
            if (!PlainFour(four))
                return false;
            // Their low bytes side by side are the UTF-8, the first character in the lowest bits.
            four = (four | (four >> 8)) & 0x0000FFFF0000FFFFull;
            const quint32 bytes = quint32(four | (four >> 16));
            std::memcpy(o + k, &bytes, sizeof bytes);
            return true;
        };
        for (qsizetype k = 0; k + 4 < size; k += 4)
            if (!putFour(k))
                return false;
        if (!putFour(size - 4))
            return false;
    }
    std::memcpy(o + size, "\r\n", 2);
    out.commit(o + size + 2);
    return true;
}

// The line of setting i for a value that is not plain, when the file can carry it; out of line, so
// that the plain values' way stays short.
[[gnu::noinline]] void AddOtherLine(Utf8Builder& out, const LineStarts& starts, int i, const QString& value)
{
    if (ValueCanBeStored(value))
        out.addLine(starts[i], value);
}

// The line of setting i with a value that is not empty, when the file can carry the value.
[[gnu::always_inline]] inline void AddSettingLine(Utf8Builder& out, const LineStarts& starts, int i,
                                                  const QString& value)
{
    if (!AddPlainLine(out, starts, i, value))
        AddOtherLine(out, starts, i, value);
}

// A value read as its default shares the default's text (StoreValue): the same characters in the
// same place are equal without a comparison.
bool SameText(const QString& a, const QString& b)
{
    return a.size() == b.size() && (a.constData() == b.constData() || a == b);
}

} // namespace

QByteArray BuildConfigBytes(const AppState& state)
{
    const SettingsTable& table = state.Settings;
    const SettingsSection& defaults = table[0];
    const SettingsSection& global = table[1];
    const LineStarts starts(table);
    Utf8Builder out(8192 + 512 * table.count());

    out.add(QLatin1StringView(";****\r\n;*** Configuration file generated by Quorvantix UI"));
    out.add(QStringView(u"\u00AE"));
    out.add(QLatin1StringView(" (v"));
    out.addNumber(QVX_VERSION_MAJOR);
    out.add(QLatin1StringView("."));
    out.addNumber(QVX_VERSION_MINOR);
    out.add(QLatin1StringView(" build "));
    out.addNumber(QVX_VERSION_REVISION);
    out.add(QLatin1StringView(")\r\n;****\r\n\r\n\r\n"));

    out.add(QLatin1StringView("[ Global ]\r\n\r\n"));
    AppendDecoration(out, "User preferences");
    out.crLf();
    for (int i = 0; i < kGeneralCount; ++i) {
        const QString& value = global.Entries[i].Value;
        if (!value.isEmpty() && !SameText(value, defaults.Entries[i].Value))
            AddSettingLine(out, starts, i, value);
    }

    out.add(QLatin1StringView("\r\n\r\n"));
    AppendDecoration(out, "General input configuration");
    out.crLf();
    for (int i = kFirstInput; i < kEntryCount; ++i) {
        const QString& value = global.Entries[i].Value;
        const QString& builtIn = defaults.Entries[i].Value;
        // A value the file cannot carry is left out, as if it were not set.
        const bool own = !value.isEmpty() && !SameText(value, builtIn) && ValueCanBeStored(value);
        const bool noneBuiltIn = SameText(builtIn, kNone);
        // An input the user cleared is written as "NONE": left out, the emulator and the next
        // start would fall back to the default assignment and the clearing would be lost.
        const bool clearedByUser = !noneBuiltIn && (own || SameText(builtIn, value));
        if (!(own ? SameText(value, kNone) : noneBuiltIn) || clearedByUser)
            out.addLine(starts[i], own ? value : builtIn);
    }

    for (int s = 2; s < table.count(); ++s) {
        const SettingsSection& game = table[s];
        out.add(QLatin1StringView("\r\n\r\n[ "));
        out.add(game.Name);
        // A game named Global gets a blank after its bracket, so it is not read back as the global header.
        out.add(game.Name == QLatin1String("Global") ? QLatin1StringView(" ] \r\n\r\n")
                                                     : QLatin1StringView(" ]\r\n\r\n"));
        // A game section sets general settings alone (and none when their part is not made).
        static_assert(kCrosshairs < kGeneralCount && kVsync < kGeneralCount && kCrosshairs <= 32);
        const SettingEntry* const general = game.Entries.General();
        if (!general)
            continue;
        // Which of them are set, one bit each and without a branch per setting, then only those.
        quint32 set = 0;
#pragma GCC unroll 32
        for (int i = 0; i < kCrosshairs; ++i)
            set |= quint32(!general[i].Value.isEmpty()) << i;
        for (; set != 0; set &= set - 1) {
            const int i = std::countr_zero(set);
            AddSettingLine(out, starts, i, general[i].Value);
        }
        // A game's own Vsync follows its other settings, so that it is not lost.
        const QString& vsync = general[kVsync].Value;
        if (!vsync.isEmpty())
            AddSettingLine(out, starts, kVsync, vsync);
    }

    out.add(QLatin1StringView("\r\n\r\n"));
    AppendDecoration(out, "QFE configuration");
    if (state.GameListPref == 1)
        out.add(QLatin1StringView(";GameListPref=1\r\n"));
    if (state.Language != 0) {
        out.add(QLatin1StringView(";QFELanguage="));
        out.addNumber(state.Language);
        out.crLf();
    }
    AppendFolders(out, ";ROMpaths=", state.RomPaths, 0);
    AppendFolders(out, ";SNAPpaths=", state.SnapPaths, 1);
    AppendFolders(out, ";ICONpaths=", state.IconPaths, 2);
    AppendPlayLog(out, state);
    if (global.InputMethod != 0) {
        out.add(QLatin1StringView(";InputMethod="));
        out.addNumber(global.InputMethod);
        out.crLf();
    }

    out.crLf();
    return out.take();
}

// The ";GameTimeLog=" line as the writer writes it, without its line end; empty when no record
// can be written.
QByteArray PlayLogLine(const AppState& state)
{
    Utf8Builder out(64 * kPlayLogSlots);
    AppendPlayLog(out, state);
    QByteArray line = out.take();
    line.chop(2);
    return line;
}

// bytes with its play-log line replaced by line (every later play-log line dropped), or line
// added where the writer puts it; every other byte as it was.
QByteArray WithPlayLogLine(const QByteArray& bytes, const QByteArray& line)
{
    const std::vector<FileLine> lines = SplitFileLines(bytes);
    qsizetype first = -1;
    std::vector<bool> drop(lines.size(), false);
    for (qsizetype i = 0; i < qsizetype(lines.size()); ++i) {
        if (!IsPlayLogLine(lines[i].text))
            continue;
        if (first < 0 && !line.isEmpty())
            first = i;
        else
            drop[i] = true;
    }
    const qsizetype insertAt = first < 0 && !line.isEmpty() ? PlayLogInsertLine(lines) : -1;
    // The new line ends as the lines around it do.
    QByteArray lineEnd = "\r\n";
    for (const FileLine& l : lines)
        if (l.endLength > 0) {
            lineEnd = bytes.mid(l.start + l.length, l.endLength);
            break;
        }
    QByteArray out;
    out.reserve(bytes.size() + line.size() + 2);
    for (qsizetype i = 0; i <= qsizetype(lines.size()); ++i) {
        if (i == insertAt) {
            if (i > 0 && lines[i - 1].endLength == 0)
                out += lineEnd; // the last line had no line end
            out += line + lineEnd;
        }
        if (i == qsizetype(lines.size()))
            break;
        const FileLine& l = lines[i];
        if (drop[i])
            continue;
        if (i == first)
            out += line + bytes.mid(l.start + l.length, l.endLength);
        else
            out += bytes.mid(l.start, l.length + l.endLength);
    }
    return out;
}

bool ValueCanBeStored(const QString& value)
{
    return value.isEmpty() ||
           IsPlainValue(reinterpret_cast<const char16_t*>(value.constData()), value.size()) ||
           StorableByTheRules(value);
}

bool FolderCanBeCarried(const QString& folder, int list)
{
    return !folder.isEmpty() && QStringView(folder).isValidUtf16() && !HoldsLineBreak(folder) &&
           !folder.contains(u'*') && !HoldsListKeyBefore(folder, list);
}

bool PlayLogNameCanBeStored(const QString& game)
{
    if (IsPlainPlayLogName(game))
        return true;
    return !game.isEmpty() && QStringView(game).isValidUtf16() && !HoldsLineBreak(game) &&
           !game.contains(u'*') && !game.contains(u',') && !HoldsListKeyBefore(game, 3);
}

QString ParseSettingValue(const QString& line)
{
    // Exactly two "="-parts means exactly one "=".
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0 || line.indexOf(QLatin1Char('='), eq + 1) >= 0)
        return {};
    return QStringView(line).mid(eq + 1).trimmed().toString();
}

ConfigParseOutcome ParseConfigText(AppState& state, const QString& text)
{
    ConfigParseOutcome outcome;
    // Each part that a CR LF ends is a line; what follows the final line end is not. The lines
    // are looked at in place, without a copy of each.
    const auto* chars = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype n = text.size();
    for (qsizetype pos = 0, end = 0; pos < n; pos = end + 2) {
        // One pass finds the line's end and all that the steps below look for; a table tells the
        // few characters that matter from all the others.
        LineFacts facts;
        for (end = pos; end + 1 < n; ++end) {
            const char16_t c = chars[end];
            if (c >= 0x100 || !kLineMarks[c])
                continue;
            if (c == u'\r') {
                if (chars[end + 1] == u'\n')
                    break;
            } else if (c == u'\u00AE') {
                facts.markerChar = true;
            } else if (facts.semicolon >= 0) {
                continue; // what follows a ";" is a comment, or a key's value
            } else if (c == u';') {
                facts.semicolon = end - pos;
            } else if (c == u'"') {
                facts.quote = true;
            } else if (c == u'=') {
                facts.secondEq = facts.eq >= 0;
                if (facts.eq < 0)
                    facts.eq = end - pos;
            } else if (c == u'[' && chars[end + 1] == u' ') {
                facts.header = true;
            }
        }
        if (end + 1 >= n)
            break;
        if (!ApplyLine(state, QStringView(chars + pos, end - pos), facts, outcome)) {
            outcome.failed = true;
            break;
        }
    }
    return outcome;
}

void ParseFolderSlots(AppState& state, const QString& text)
{
    // The folder keys as the reader matches them, on the lines that hold a ";".
    static constexpr struct {
        const char* key;
        FolderSlots AppState::*folderSlots;
    } kKeys[] = {{";ROMpaths=", &AppState::RomPaths},
                 {";SNAPpaths=", &AppState::SnapPaths},
                 {";ICONpaths=", &AppState::IconPaths}};
    for (const QStringView line : QStringView(text).split(u"\r\n")) {
        if (!line.contains(u';'))
            continue;
        for (const auto& k : kKeys) {
            const QLatin1StringView key(k.key);
            if (line.contains(key, Qt::CaseInsensitive)) {
                StoreFolders(state.*k.folderSlots, line.mid(key.size()).toString());
                break;
            }
        }
    }
}

QString BuildConfigText(const AppState& state)
{
    return QString::fromUtf8(BuildConfigBytes(state));
}

} // namespace qvx
