#include "support/FifoWatch.h"

#include <QFile>
#include <chrono>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qvx::test {

FifoWatch::FifoWatch(const QString& path) : m_path(QFile::encodeName(path))
{
    m_created = mkfifo(m_path.constData(), 0600) == 0;
    if (!m_created)
        return;
    m_thread = std::thread([this] {
        while (!m_stop.load()) {
            // Without a reader this fails at once (ENXIO); with one it lets the reader go on.
            const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                m_opened = true;
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
}

FifoWatch::~FifoWatch()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace qvx::test
