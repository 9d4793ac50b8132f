#pragma once

#include <QtGlobal>
#include <memory>

class QTranslator;

namespace qvx {

// Qt's own texts (the standard buttons of message boxes, the context menus of text boxes) in the
// launcher's language, from the translations Qt installs (Debian: qt6-translations-l10n).
class QtTranslation {
  public:
    QtTranslation();
    ~QtTranslation();
    QtTranslation(const QtTranslation&) = delete;
    QtTranslation& operator=(const QtTranslation&) = delete;

    // Replaces the translation installed before by the one for language (0 English, 1 Spanish,
    // 2 Portuguese). Answers whether Qt's texts are now in that language: English needs none, and
    // a missing translation leaves them in English.
    bool use(quint8 language);

  private:
    std::unique_ptr<QTranslator> m_translator;
};

} // namespace qvx
