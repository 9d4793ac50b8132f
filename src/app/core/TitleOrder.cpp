#include "app/core/TitleOrder.h"

#include <QCollator>
#include <QLocale>

#include <array>

namespace qvx {

namespace {

QLocale LocaleOfLanguage(quint8 language)
{
    switch (language) {
    case 1:
        return QLocale(QLocale::Spanish, QLocale::Spain);
    case 2:
        return QLocale(QLocale::Portuguese, QLocale::Brazil);
    default:
        return QLocale(QLocale::English, QLocale::UnitedStates);
    }
}

// The printable ASCII characters in the collation order of all three languages, a letter's two cases
// side by side as they compare equal. Each has a weight of its own and none joins its neighbour, so
// two titles of these alone compare character by character: loading the collation data (about
// 2 MB of libraries and tables) waits for a title that needs it.
constexpr char kPlainOrder[] = " _-,;:!?.'\"()[]{}@*/\\&#%`^+<=>|~$0123456789"
                               "AaBbCcDdEeFfGgHhIiJjKkLlMmNnOoPpQqRrSsTtUuVvWwXxYyZz";

// The place of each character in that order, 0 for a character not in it.
constexpr std::array<quint8, 0x80> kPlainRank = [] {
    std::array<quint8, 0x80> rank{};
    quint8 next = 1;
    for (const char* c = kPlainOrder; *c; ++c) {
        const bool letter = (*c >= 'A' && *c <= 'Z') || (*c >= 'a' && *c <= 'z');
        // The lower case letter follows its capital and shares its place.
        const bool sharesPlace = letter && *c >= 'a';
        rank[static_cast<unsigned char>(*c)] = sharesPlace ? quint8(next - 1) : next++;
    }
    return rank;
}();

bool IsPlain(QStringView text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x80 || kPlainRank[c.unicode()] == 0)
            return false;
    return true;
}

// Both titles plain: negative, 0 or positive, as the collator answers for them.
int ComparePlain(QStringView a, QStringView b)
{
    const qsizetype n = qMin(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const int ra = kPlainRank[a[i].unicode()];
        const int rb = kPlainRank[b[i].unicode()];
        if (ra != rb)
            return ra - rb;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

} // namespace

TitleOrder::TitleOrder(quint8 language) : m_language(language)
{
}

TitleOrder::~TitleOrder() = default;

bool TitleOrder::operator()(const QString& a, const QString& b) const
{
    if (IsPlain(a) && IsPlain(b))
        return ComparePlain(a, b) < 0;
    if (!m_collator) {
        m_collator = std::make_unique<QCollator>(LocaleOfLanguage(m_language));
        m_collator->setCaseSensitivity(Qt::CaseInsensitive);
    }
    return m_collator->compare(a, b) < 0;
}

} // namespace qvx
