/*
 * Window placement helpers and a show hook. centerOnScreen and fitToScreen use the window's own
 * screen, or the primary screen when it has none. onShow makes a ShowWatcher that is a child of
 * the window, so it lives as long as the window, and it runs the handler under guard on every show
 * the program causes. FormDialog uses onShow to centre itself the first time and then run FormShow
 * on each show.
 */
#include "ui/formdialog.h"

#include "ui/guard.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace lx::ui {

void centerOnScreen(QWidget *window)
{
    const QScreen *s = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!s)
        return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(s->availableGeometry().center());
    window->move(frame.topLeft());
}

void fitToScreen(QWidget *window, const QSize &wanted)
{
    const QScreen *s = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!s) {
        window->resize(wanted);
        return;
    }
    // Before the window is first shown its frame is not known: leave room for a title bar.
    QSize frame = window->frameGeometry().size() - window->geometry().size();
    if (frame.isEmpty())
        frame = QSize(16, 40);
    const QRect area = s->availableGeometry();
    // Example: wanted 1200x900 on a free area of 1366x728 with a 16x40 frame gives 1200x688,
    // unless the minimum size is larger.
    const QSize size = wanted.boundedTo(area.size() - frame).expandedTo(window->minimumSize());
    window->resize(size);
    // The position is the frame's: centred with the room left for it.
    const QSize room = area.size() - size - frame;
    window->move(area.x() + std::max(0, room.width() / 2),
                 area.y() + std::max(0, room.height() / 2));
}

namespace {
class ShowWatcher : public QObject
{
public:
    ShowWatcher(QWidget *window, std::function<void()> handler)
        : QObject(window), m_window(window), m_handler(std::move(handler))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Spontaneous shows come from the window system, such as restoring a minimised window, and
        // are skipped.
        if (watched == m_window && event->type() == QEvent::Show && !event->spontaneous())
            guard(m_window, m_handler);
        return false;
    }

private:
    QWidget *m_window;
    std::function<void()> m_handler;
};
} // namespace

void onShow(QWidget *window, std::function<void()> handler)
{
    new ShowWatcher(window, std::move(handler));
}

FormDialog::FormDialog(QWidget *parent) : QDialog(parent)
{
    onShow(this, [this] {
        // Only the first show centres the window, so a place the user moves it to is kept on later
        // shows.
        if (!m_centred) {
            centerOnScreen(this);
            m_centred = true;
        }
        FormShow();
    });
}

} // namespace lx::ui
