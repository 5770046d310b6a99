#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <functional>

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

/// Runs act once, as soon as window (shown already) is on screen: exposed and painted. What the
/// first window does not need waits for it this way. Nothing runs when the window goes first.
inline void whenOnScreen(QWidget *window, std::function<void()> act)
{
    class Watch : public QObject
    {
    public:
        Watch(QWindow *handle, QWidget *window, std::function<void()> act)
            : QObject(handle), m_window(window), m_act(std::move(act))
        {}
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Expose && static_cast<QWindow *>(watched)->isExposed()) {
                watched->removeEventFilter(this);
                // The window paints while the expose event is handled: act after it.
                if (m_window)
                    QTimer::singleShot(0, m_window.data(), [act = std::move(m_act)] { act(); });
                deleteLater();
            }
            return false;
        }

    private:
        QPointer<QWidget> m_window;
        std::function<void()> m_act;
    };
    QWindow *handle = window->windowHandle();
    if (!handle)
        return;
    if (handle->isExposed()) {
        QTimer::singleShot(0, window, std::move(act));
        return;
    }
    handle->installEventFilter(new Watch(handle, window, std::move(act)));
}

} // namespace lx::ui
