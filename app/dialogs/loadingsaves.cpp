/*
 * Points each thread at its innermost LoadingSaves, whose report receives the FileError of a save
 * run there.
 */
#include "loadingsaves.h"

#include <utility>

namespace quelmora {

namespace {

thread_local LoadingSaves* g_loading = nullptr;

} // namespace

LoadingSaves::LoadingSaves(std::function<void(const text::FileError&)> report)
    : m_outer(g_loading)
    , m_report(std::move(report))
{
    g_loading = this;
}

// Scopes nest like a stack, so they must end in reverse order of creation.
LoadingSaves::~LoadingSaves() { g_loading = m_outer; }

void SaveWhileLoading(const std::function<void()>& save)
{
    if (!g_loading) {
        save();
        return;
    }
    try {
        save();
    } catch (const text::FileError& e) {
        g_loading->m_report(e);
    }
}

} // namespace quelmora
