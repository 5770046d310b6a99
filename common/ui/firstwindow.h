#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWindow>

#include <cstdio>

namespace lx::ui {

/// Start-up timing hook for the start-up benchmark, off unless the environment variable
/// LX_EXIT_ON_FIRST_WINDOW is set: the program then writes the line "first window shown" to
/// its standard output as soon as its first window is on screen (exposed and painted), and
/// quits. Header-only, so the benchmark's bare Qt program uses the very same hook.
inline void exitOnFirstWindowIfAsked(QCoreApplication &app)
{
    if (!qEnvironmentVariableIsSet("LX_EXIT_ON_FIRST_WINDOW"))
        return;
    class Probe : public QObject
    {
    public:
        using QObject::QObject;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (!m_seen && event->type() == QEvent::Expose) {
                auto *window = qobject_cast<QWindow *>(watched);
                if (window && window->isExposed()) {
                    m_seen = true;
                    // The window paints while the expose event is handled: report after it.
                    QTimer::singleShot(0, [] {
                        std::fputs("first window shown\n", stdout);
                        std::fflush(stdout);
                        QCoreApplication::exit(0);
                    });
                }
            }
            return false;
        }

    private:
        bool m_seen = false;
    };
    app.installEventFilter(new Probe(&app));
}

} // namespace lx::ui
