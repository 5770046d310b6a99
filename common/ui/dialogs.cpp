/*
 * Routes every message, confirmation, question, error and file dialog through one shared Script,
 * and records each call in shown before deciding whether anything appears. With scripted mode off,
 * the real Qt box or file dialog runs modally. With it on, confirmations, questions and file names
 * come from their queues, falling back to the default answer or an empty name, and messages and
 * errors return at once. setScripted empties the queues but keeps the record, so tests call
 * clearShown separately. showModal likewise hands a window to the test hook, when one is set,
 * instead of blocking.
 */
#include "ui/dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QQueue>

namespace lx::ui {

namespace {
// State shared by all Dialogs calls: the scripted switch, the answer queues (read front first),
// the record of every box asked for, the modal hook and the caption title.
struct Script
{
    bool on = false;
    QQueue<bool> confirms;
    QQueue<QMessageBox::StandardButton> answers;
    QQueue<QString> fileNames;
    QQueue<QString> openNames;
    QList<Dialogs::Shown> shown;
    Dialogs::ModalHook modalHook;
    QString title;
};
Script &script()
{
    // A function-local static is built on first use, so a call made before anything else still
    // finds it ready.
    static Script s;
    return s;
}
QString appTitle()
{
    return script().title;
}
} // namespace

void Dialogs::setApplicationTitle(const QString &title)
{
    script().title = title;
}

QString Dialogs::applicationTitle()
{
    return script().title;
}

void Dialogs::showModal(QDialog *window)
{
    // With a hook, the window is shown without an event loop of its own, so the hook gets it while
    // it is open; exec would return only after it closed.
    if (script().modalHook) {
        window->setWindowModality(Qt::ApplicationModal);
        window->show();
        script().modalHook(window);
        return;
    }
    window->exec();
}

void Dialogs::setModalHook(ModalHook hook)
{
    script().modalHook = std::move(hook);
}

void Dialogs::message(QWidget *parent, const QString &text)
{
    // The call is recorded before the scripted check, so the record also lists boxes that a real
    // run shows.
    script().shown << Shown{Message, appTitle(), text, QMessageBox::Ok, {}};
    if (script().on)
        return;
    QMessageBox box(QMessageBox::NoIcon, appTitle(), text, QMessageBox::Ok, parent);
    box.exec();
}

bool Dialogs::confirm(QWidget *parent, const QString &text,
                      QMessageBox::StandardButton defaultButton)
{
    const QString caption = QStringLiteral("Atenção");
    script().shown << Shown{Confirm, caption, text, defaultButton, {}};
    if (script().on) {
        // One queued answer is used per call, in queue order; with the queue empty the answer is
        // what Enter would give, so it is true only when the default is Yes.
        if (!script().confirms.isEmpty())
            return script().confirms.dequeue();
        return defaultButton == QMessageBox::Yes;
    }
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No,
                    parent);
    box.setDefaultButton(defaultButton);
    return box.exec() == QMessageBox::Yes;
}

QMessageBox::StandardButton Dialogs::ask(QWidget *parent, const QString &text)
{
    const QString caption = QStringLiteral("Atenção");
    script().shown << Shown{Question, caption, text, QMessageBox::Yes, {}};
    if (script().on)
        return script().answers.isEmpty() ? QMessageBox::Yes : script().answers.dequeue();
    QMessageBox box(QMessageBox::Question, caption, text,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Cancel);
    // exec gives the button pressed; any result other than Yes or No, including Esc, comes back as
    // Cancel.
    const int answer = box.exec();
    return answer == QMessageBox::Yes || answer == QMessageBox::No
               ? QMessageBox::StandardButton(answer)
               : QMessageBox::Cancel;
}

void Dialogs::error(QWidget *parent, const QString &text, const QString &details)
{
    script().shown << Shown{Error, appTitle(), text, QMessageBox::Ok, details};
    if (script().on)
        return;
    QMessageBox box(QMessageBox::Critical, appTitle(), text, QMessageBox::Ok, parent);
    // The details button appears only when there are details to show.
    if (!details.isEmpty())
        box.setDetailedText(details);
    box.exec();
}

QString Dialogs::saveFileName(QWidget *parent, const QString &caption, const QString &dir,
                              const QString &filter,
                              const std::function<QString(const QString &)> &written)
{
    // The file dialogs have no message text, so the directory is recorded in its place.
    script().shown << Shown{SaveFile, caption, dir, QMessageBox::NoButton, {}};
    QString chosen;
    if (script().on)
        chosen = script().fileNames.isEmpty() ? QString() : script().fileNames.dequeue();
    else
        // The dialog would ask about the name typed, which need not be the file written.
        chosen = QFileDialog::getSaveFileName(parent, caption, dir, filter, nullptr,
                                              QFileDialog::DontConfirmOverwrite);
    // A cancel, or an empty scripted queue, ends here before written is called.
    if (chosen.isEmpty())
        return {};
    // If written adds an extension to a chosen "dados", the existence check and the question below
    // concern "dados" with that extension, not the name typed.
    const QString path = written ? written(chosen) : chosen;
    // The replace question goes through confirm, so scripted runs record it and answer it from the
    // confirms queue; with nothing queued its default, No, makes the result empty.
    if (QFileInfo::exists(path) &&
        !confirm(parent, QStringLiteral("O arquivo \"%1\" já existe.\nDeseja substituí-lo?")
                             .arg(QDir::toNativeSeparators(path))))
        return {};
    return path;
}

QString Dialogs::openFileName(QWidget *parent, const QString &caption, const QString &dir,
                              const QString &filter)
{
    script().shown << Shown{OpenFile, caption, dir, QMessageBox::NoButton, {}};
    if (script().on)
        return script().openNames.isEmpty() ? QString() : script().openNames.dequeue();
    return QFileDialog::getOpenFileName(parent, caption, dir, filter);
}

// Switching either way empties every answer queue so answers left by one test do not reach the
// next; the record of shown boxes is kept.
void Dialogs::setScripted(bool on)
{
    script().on = on;
    script().confirms.clear();
    script().answers.clear();
    script().fileNames.clear();
    script().openNames.clear();
}
bool Dialogs::isScripted()
{
    return script().on;
}
void Dialogs::queueConfirm(bool yes)
{
    script().confirms.enqueue(yes);
}
void Dialogs::queueAnswer(QMessageBox::StandardButton answer)
{
    script().answers.enqueue(answer);
}
void Dialogs::queueSaveFileName(const QString &fileName)
{
    script().fileNames.enqueue(fileName);
}
void Dialogs::queueOpenFileName(const QString &fileName)
{
    script().openNames.enqueue(fileName);
}
const QList<Dialogs::Shown> &Dialogs::shown()
{
    return script().shown;
}
void Dialogs::clearShown()
{
    script().shown.clear();
}

QStringList Dialogs::texts(Kind kind)
{
    QStringList out;
    // Texts come out in the order the boxes were asked for.
    for (const Shown &s : script().shown)
        if (s.kind == kind)
            out << s.text;
    return out;
}

} // namespace lx::ui
