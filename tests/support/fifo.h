#pragma once

#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <stop_token>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace quelmora::testing {

// A FIFO made at `path` for a test that a reader must refuse at once. Should a reader open it
// and wait for a writer instead (or a writer wait for a reader), the other end comes after
// `patience`, opens it and goes, so that the reader finds an empty file and the test fails
// rather than hangs.
class Fifo
{
public:
    explicit Fifo(std::string path, std::chrono::milliseconds patience = std::chrono::seconds(10))
        : m_path(std::move(path))
    {
        std::filesystem::remove(m_path);
        m_made = ::mkfifo(m_path.c_str(), 0600) == 0;
        m_guard = std::jthread([this, patience](std::stop_token stop) {
            std::mutex mutex;
            std::condition_variable_any wake;
            std::unique_lock lock(mutex);
            wake.wait_for(lock, stop, patience, [] { return false; });
            while (!stop.stop_requested()) {
                // A reader that waits for a writer, or a writer that waits for a reader, goes on
                // once the other end has been opened.
                for (const int mode : { O_WRONLY, O_RDONLY }) {
                    const int fd = ::open(m_path.c_str(), mode | O_NONBLOCK | O_CLOEXEC);
                    if (fd >= 0)
                        ::close(fd);
                }
                wake.wait_for(lock, stop, std::chrono::milliseconds(20), [] { return false; });
            }
        });
    }
    ~Fifo()
    {
        m_guard.request_stop();
        m_guard.join();
        std::error_code ec;
        std::filesystem::remove(m_path, ec);
    }
    Fifo(const Fifo&) = delete;
    Fifo& operator=(const Fifo&) = delete;

    bool Made() const { return m_made; }

private:
    std::string m_path;
    bool m_made = false;
    std::jthread m_guard;
};

} // namespace quelmora::testing
