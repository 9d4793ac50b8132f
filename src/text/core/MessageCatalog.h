#pragma once

#include <QString>

namespace qvx {

// The text of message id in language (0 English, 1 Spanish, 2 Portuguese);
// empty for an id not in use or another language value.
QString LocalText(quint8 language, int id);

} // namespace qvx
