/*
 * Swaps Qt's translator for the one matching a language number, keeping it alive while installed.
 */
#include "platform/core/QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace qvx {

QtTranslation::QtTranslation() = default;

// The translator removes itself from the application when it goes.
QtTranslation::~QtTranslation() = default;

bool QtTranslation::use(quint8 language)
{
    // Removed first, so a failure below leaves English rather than the previous language.
    m_translator.reset();
    if (language != 1 && language != 2)
        return true;
    // The launcher's Portuguese is Brazilian ("arquivo", "Selecione").
    const QLocale locale = language == 1 ? QLocale(QLocale::Spanish, QLocale::Spain)
                                         : QLocale(QLocale::Portuguese, QLocale::Brazil);
    auto translator = std::make_unique<QTranslator>();
    // The search goes from specific to general: for Spanish, qtbase_es_ES before qtbase_es.
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    if (!QCoreApplication::installTranslator(translator.get()))
        return false;
    // Installing takes no ownership, so the translator must be held here.
    m_translator = std::move(translator);
    return true;
}

} // namespace qvx
