#pragma once

#include <thread>

namespace lx::ui {

/// Reads the machine's font configuration (fontconfig's files and caches) on a thread of its
/// own while the application object connects to the display: the first window's first text
/// then finds it read. Create it first thing in main(), before the application object; it
/// waits for its thread when it goes. Does nothing where fonts are not found through
/// fontconfig.
class FontWarmUp
{
public:
    FontWarmUp();
    ~FontWarmUp();
    FontWarmUp(const FontWarmUp &) = delete;
    FontWarmUp &operator=(const FontWarmUp &) = delete;

private:
    std::thread m_thread;
};

} // namespace lx::ui
