#pragma once

#include <QString>
#include <atomic>
#include <thread>

namespace qvx::test {

// A real FIFO, watched from a second thread. Whenever a reader has it open (a plain open() for
// reading blocks until a writer comes), the watch opens it for writing and closes it at once, so
// the reader sees an empty file instead of blocking for good, and notes that it was opened. A test
// thus stays bounded in time even when the code under test does open the FIFO.
class FifoWatch {
  public:
    explicit FifoWatch(const QString& path);
    ~FifoWatch();
    FifoWatch(const FifoWatch&) = delete;
    FifoWatch& operator=(const FifoWatch&) = delete;

    bool created() const { return m_created; }
    bool wasOpened() const { return m_opened.load(); }

  private:
    QByteArray m_path;
    bool m_created = false;
    std::atomic<bool> m_opened{false};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace qvx::test
