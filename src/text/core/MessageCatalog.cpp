#include "text/core/MessageCatalog.h"

namespace qvx {

QString LocalText(quint8 language, int id)
{
    // Placeholder until the full catalogue lands.
    Q_UNUSED(language);
    Q_UNUSED(id);
    return {};
}

} // namespace qvx
