#include "platform/core/FontConfiguration.h"

#if defined(QVX_HAVE_FONTCONFIG)
#include <fontconfig/fontconfig.h>
#include <system_error>
#endif

namespace qvx {

std::future<void> BeginReadingFontConfiguration()
{
#if defined(QVX_HAVE_FONTCONFIG)
    try {
        // The configuration FcInit loads becomes fontconfig's current one, which Qt's font
        // database then uses; Qt's own FcInit returns at once.
        return std::async(std::launch::async, [] { FcInit(); });
    } catch (const std::system_error&) {
        return {}; // Qt reads it in its turn
    }
#else
    return {};
#endif
}

} // namespace qvx
