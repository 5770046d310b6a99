#pragma once

#include <QString>

#include <thread>

namespace lx {

/// Starts the embedded database engine on a thread of its own while the program builds its
/// first window: the thread opens the program's database once and lets it go again, so the
/// engine's own start (its plugins and character sets, the Unicode library it searches the
/// machine for) is done by the time the program connects, and the connection costs the
/// window little. Nothing else changes: the program still connects (and reports a failure) as
/// before. Does nothing for a database the machine cannot see as a file (one on a server, a
/// missing one). Create it right after useOwnFirebirdRoot(); it waits for its thread when it
/// goes.
class EngineWarmUp
{
public:
    EngineWarmUp(const QString &aliasFile, const QString &programFolder);
    ~EngineWarmUp();
    EngineWarmUp(const EngineWarmUp &) = delete;
    EngineWarmUp &operator=(const EngineWarmUp &) = delete;

    /// Whether a thread was started.
    bool started() const { return m_thread.joinable(); }

private:
    std::thread m_thread;
};

} // namespace lx
