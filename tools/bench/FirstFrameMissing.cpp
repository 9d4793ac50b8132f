// Built when the X11 Damage headers are missing: no X server can be watched, start-up is timed
// offscreen.
#include "FirstFrame.h"

namespace qvx::bench {

FirstFrameWatcher::FirstFrameWatcher(const QString& display) : m_name(display)
{
    m_error = QStringLiteral("built without the X11 Damage extension (libxdamage-dev)");
}

FirstFrameWatcher::~FirstFrameWatcher() = default;

void FirstFrameWatcher::drain()
{
}

FrameRun FirstFrameWatcher::run(const QString&, const QStringList&, const QString&)
{
    return {};
}

} // namespace qvx::bench
