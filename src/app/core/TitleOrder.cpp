#include "app/core/TitleOrder.h"

#include <QCollator>
#include <QLocale>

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

} // namespace

TitleOrder::TitleOrder(quint8 language) : m_collator(std::make_unique<QCollator>(LocaleOfLanguage(language)))
{
    m_collator->setCaseSensitivity(Qt::CaseInsensitive);
}

TitleOrder::~TitleOrder() = default;

bool TitleOrder::operator()(const QString& a, const QString& b) const
{
    return m_collator->compare(a, b) < 0;
}

} // namespace qvx
