#pragma once

#include "text/core/MessageIds.h"

#include <QString>

namespace qvx {

// The text of message id in language (0 English, 1 Spanish, 2 Portuguese);
// empty for an id not in use or another language value.
QString LocalText(quint8 language, int id);

// The Language menu lists English, Portuguese, Spanish: the entry (0..2) of a language, -1 for
// a language value not listed.
int LanguageMenuEntry(quint8 language);
// The language of Language menu entry 0..2.
quint8 LanguageOfMenuEntry(int entry);

} // namespace qvx
