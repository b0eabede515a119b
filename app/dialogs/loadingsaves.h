#pragma once

#include "core/text/fileerror.h"

#include <functional>

namespace quelmora {

// Saves that run as part of a window's loading (a handler that stores a flag or a choice while
// the window lays itself out). Where a LoadingSaves lives on this thread, a file that cannot be
// written is handed to its report and the loading goes on, so the window still opens whole; with
// none the text::FileError is thrown on, so that a command the user gave can put back what it
// changed.
class LoadingSaves
{
public:
    explicit LoadingSaves(std::function<void(const text::FileError&)> report);
    ~LoadingSaves();
    LoadingSaves(const LoadingSaves&) = delete;
    LoadingSaves& operator=(const LoadingSaves&) = delete;

private:
    friend void SaveWhileLoading(const std::function<void()>& save);
    LoadingSaves* m_outer;
    std::function<void(const text::FileError&)> m_report;
};

// Runs one such save.
void SaveWhileLoading(const std::function<void()>& save);

} // namespace quelmora
