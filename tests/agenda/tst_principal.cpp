/*
 * Drives the agenda's main window with Qt Test, starting from the login window's sign-in, with a
 * fresh fixture database per test that holds only the appointments the test adds. The tests check
 * captions, menus and panel visibility. They check that the today list holds only the clock's
 * current day, sorted by time, and is reloaded only when "Abrir" reopens its panel. They also
 * cover the calendar panel, letter shortcuts on the button bar, the one-second clock label, the
 * three ways of ending the program and the contact window. Where a test pins the clock, the
 * FixedClock is created before the fixture, so the fixture, sign-in and the label all see the same
 * moment.
 */
#include "agenda/agendadata.h"
#include "agenda/core/clocktext.h"
#include "agenda/core/todayappointments.h"
#include "agenda/picture.h"
#include "agenda/tfcontato.h"
#include "agenda/tflogin.h"
#include "agenda/tfmenu.h"
#include "agenda/tfprincipal.h"
#include "db/clock.h"
#include "db/connection.h"
#include "db/queryresult.h"
#include "support/agendafixture.h"
#include "support/modal.h"

#include <QAction>
#include <QCalendarWidget>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <optional>

using namespace lx;
using namespace lx::agenda;
using Fx = agendatest::Fixture;
using lx::ui::Dialogs;

namespace {
// Reads the grid's current model rather than the database, so it reports what the window last
// loaded. Each row is column 0 and column 1 joined by one space, as in "Dentista 09:00". A model
// with no rows gives an empty list.
QStringList gridRows(TFPrincipal *w)
{
    QStringList out;
    const QAbstractItemModel *m = w->DBGrid1->model();
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->index(r, 0).data().toString() + " " + m->index(r, 1).data().toString();
    return out;
}

/// The main window shown as sign-in shows it, with the finance program looked for in folder.
TFPrincipal *signIn(Fx &f, const QString &financeFolder = QStringLiteral("/nonexistent"))
{
    // The launcher is pointed at a folder before sign-in. The default is a path that does not
    // exist, so a test pressing "Controle Financeiro" does not depend on the machine's files.
    TFPrincipal *w = f.program->FPrincipal;
    w->launcher().setFolder(financeFolder);
    f.program->FLogin->show();
    // The login window is shown first and its enter handler is then called directly. After this
    // the main window is on screen, which every caller relies on.
    f.program->FLogin->btnEntrarClick();
    return w;
}
} // namespace

// Qt Test runs these private slots in declaration order, with initTestCase first. Each _data slot
// feeds rows to the slot of the same name without the suffix.
class TstPrincipal : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void layout();
    void todayListEarliestFirst_data();
    void todayListEarliestFirst();
    void emptyDay();
    void refreshOnlyOnOpen();
    void todayListError();
    void calendarPanel();
    void letterShortcuts_data();
    void letterShortcuts();
    void clock_data();
    void clock();
    void ending_data();
    void ending();
    void contactWindow();
    void contactWindowEndsProgram_data();
    void contactWindowEndsProgram();
};

void TstPrincipal::layout()
{
    Fx f;
    TFPrincipal *w = signIn(f);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QCOMPARE(w->windowTitle(), QString("Lembrix QOR"));
    QCOMPARE(agendatest::titleBar(w), QString("Lembrix QOR"));
    // Sign-in must leave the main window maximized, not merely shown.
    QVERIFY(w->windowState() & Qt::WindowMaximized);
    const QList<QToolButton *> bar{w->btnAgendaTelefonica, w->btnCompromissos, w->btnFinancas,
                                   w->btnCalendario, w->btnSair};
    const QStringList captions{"Agenda Telefônica", "Compromissos", "Controle Financeiro",
                               "Calendário", "Sair"};
    int lastX = -1;
    for (int i = 0; i < bar.size(); ++i) {
        QCOMPARE(bar[i]->text(), captions[i]);
        QVERIFY(bar[i]->isVisible());
        // mapTo gives each button's left edge in window coordinates. Each edge must lie strictly
        // right of the previous one, so the five buttons appear in the listed order.
        QVERIFY(bar[i]->mapTo(w, QPoint()).x() > lastX);
        lastX = bar[i]->mapTo(w, QPoint()).x();
    }
    QStringList menu;
    for (QAction *a : w->menuBar()->actions())
        menu << a->text();
    QCOMPARE(menu, (QStringList{"&Agenda Telefônica", "&Compromissos", "Controle &Financeiro",
                                "Confi&gurações", "Sair"}));
    QStringList settings;
    for (QAction *a : w->Configuraes1->actions())
        settings << a->text();
    // The empty entry is a separator action, whose text is empty, between "Contato" and the backup
    // entries.
    QCOMPARE(settings, (QStringList{"Contato", "", "Cópia de Segurança...",
                                    "Restaurar Cópia de Segurança...", "Cópias Automáticas..."}));
    QCOMPARE(w->Label1->text(), QString("Compromissos para Hoje: "));
    QCOMPARE(w->Label2->text(), QString("Relógio: "));
    QCOMPARE(w->btnFechar->text(), QString("Fechar"));
    QCOMPARE(w->btnAbrir->text(), QString("Abrir"));
    QCOMPARE(w->DBGrid1->model()->headerData(0, Qt::Horizontal).toString(), QString("Título"));
    QCOMPARE(w->DBGrid1->model()->headerData(1, Qt::Horizontal).toString(), QString("Horário"));
    QCOMPARE(w->DBGrid1->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(w->DBGrid1->selectionBehavior(), QAbstractItemView::SelectRows);
    // As shown: today panel open, "Abrir" strip and calendar hidden.
    QVERIFY(w->Panel2->isVisible());
    QVERIFY(!w->Panel4->isVisible());
    QVERIFY(!w->Panel6->isVisible());
    QVERIFY(w->Image1->isVisible());
}

// Today is the clock's: on the first and last day of a year and on a leap day, the list holds
// that day's appointments, not the neighbours'.
void TstPrincipal::todayListEarliestFirst_data()
{
    QTest::addColumn<QDateTime>("now"); // invalid: the machine's clock
    QTest::newRow("today") << QDateTime();
    QTest::newRow("New Year's Eve") << QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59));
    QTest::newRow("New Year's Day") << QDateTime(QDate(2025, 1, 1), QTime(0, 0));
    QTest::newRow("leap day") << QDateTime(QDate(2024, 2, 29), QTime(8, 0));
}

void TstPrincipal::todayListEarliestFirst()
{
    QFETCH(QDateTime, now);
    // Nothing is pinned for the invalid "today" row, so that row runs on the machine's real clock.
    std::optional<FixedClock> fixed;
    if (now.isValid())
        fixed.emplace(now);
    Fx f;
    // clock::today is used instead of QDate::currentDate, so the appointments follow the pinned
    // date on the year-end and leap-day rows.
    const QDate today = clock::today();
    f.addAppointment(1, "Dentista", today, QTime(9, 0));
    f.addAppointment(2, "Reunião", today, QTime(8, 30));
    f.addAppointment(3, "Ontem", today.addDays(-1), QTime(7, 0));
    f.addAppointment(4, "Amanhã", today.addDays(1), QTime(7, 0));
    f.addAppointment(5, "Almoço", today, QTime(12, 15));
    TFPrincipal *w = signIn(f);
    // The order comes from the time, not the id: id 2 at 08:30 leads, and ids 3 and 4, on the days
    // either side, are left out.
    QCOMPARE(gridRows(w), (QStringList{"Reunião 08:30", "Dentista 09:00", "Almoço 12:15"}));
    QVERIFY(Dialogs::shown().isEmpty());
    QCOMPARE(w->Calendario->selectedDate(), today);
    if (now.isValid()) {
        // The timer's handler is called directly, so the label is updated now instead of up to a
        // second later.
        w->Timer1Timer();
        // With a pinned clock the label must show the pinned time. For example, the New Year's Eve
        // row expects clockText of 23:59:59.
        QCOMPARE(w->Label2->text(), clockText(now.time()));
    }
}

void TstPrincipal::emptyDay()
{
    Fx f;
    // The only appointment is yesterday's. The list comes out empty, yet the panel stays open and
    // no dialog appears, so an empty day is not treated as an error.
    f.addAppointment(1, "Ontem", QDate::currentDate().addDays(-1), QTime(7, 0));
    TFPrincipal *w = signIn(f);
    QVERIFY(gridRows(w).isEmpty());
    QVERIFY(w->Panel2->isVisible());
    QVERIFY(Dialogs::shown().isEmpty());
}

void TstPrincipal::refreshOnlyOnOpen()
{
    Fx f;
    const QDate today = QDate::currentDate();
    f.addAppointment(1, "Dentista", today, QTime(9, 0));
    TFPrincipal *w = signIn(f);
    QCOMPARE(gridRows(w), QStringList{"Dentista 09:00"});

    // A row added after sign-in does not reach the grid. The list is loaded at sign-in and again
    // only when "Abrir" is pressed.
    f.addAppointment(2, "Café", today, QTime(7, 45));
    QCOMPARE(gridRows(w), QStringList{"Dentista 09:00"});

    QTest::mouseClick(w->btnFechar, Qt::LeftButton);
    QVERIFY(!w->Panel2->isVisible());
    QVERIFY(w->Panel4->isVisible());
    // Closing the panel hides it but leaves the loaded rows in the model.
    QCOMPARE(gridRows(w), QStringList{"Dentista 09:00"});

    QTest::mouseClick(w->btnAbrir, Qt::LeftButton);
    QVERIFY(w->Panel2->isVisible());
    QVERIFY(!w->Panel4->isVisible());
    // Reopening reloads the list, and "Café" at 07:45 sorts ahead of "Dentista" at 09:00.
    QCOMPARE(gridRows(w), (QStringList{"Café 07:45", "Dentista 09:00"}));
}

void TstPrincipal::todayListError()
{
    Fx f;
    TFPrincipal *w = signIn(f);
    QTest::mouseClick(w->btnFechar, Qt::LeftButton);
    // Dropping the table makes the reload triggered by "Abrir" fail.
    f.db.exec("drop table TCOMPROMISSO");
    f.dm().SQLConnection1.close(); // so the reconnect sees the table gone
    QTest::mouseClick(w->btnAbrir, Qt::LeftButton);
    // The failure produces exactly one error dialog, captioned with the program's name, and the
    // grid is left empty.
    QCOMPARE(Dialogs::texts(Dialogs::Error).size(), 1);
    QCOMPARE(Dialogs::shown().first().caption, QString("Lembrix QOR"));
    QVERIFY(gridRows(w).isEmpty());
    // The panels stay as they were.
    QVERIFY(!w->Panel2->isVisible());
    QVERIFY(w->Panel4->isVisible());
}

void TstPrincipal::calendarPanel()
{
    Fx f;
    TFPrincipal *w = signIn(f);
    QVERIFY(!w->Panel6->isVisible());
    // The calendar button opens Panel6. Only btnFecharCalendario closes it, while btnFechar acts
    // on the today panel alone.
    QTest::mouseClick(w->btnCalendario, Qt::LeftButton);
    QVERIFY(w->Panel6->isVisible());
    QVERIFY(w->Calendario->isVisible());
    // Independent of the today panel.
    QTest::mouseClick(w->btnFechar, Qt::LeftButton);
    QVERIFY(w->Panel6->isVisible());
    QTest::mouseClick(w->btnFecharCalendario, Qt::LeftButton);
    QVERIFY(!w->Panel6->isVisible());
    // The today panel, closed earlier by btnFechar, stays closed when the calendar closes.
    QVERIFY(!w->Panel2->isVisible());
    QCOMPARE(w->btnFecharCalendario->text(), QString("Fechar"));
}

void TstPrincipal::letterShortcuts_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("button"); // index into the button bar, -1 for none
    QTest::newRow("A") << int(Qt::Key_A) << 0;
    QTest::newRow("C") << int(Qt::Key_C) << 1;
    QTest::newRow("F") << int(Qt::Key_F) << 2;
    // G, the accelerator of the "Confi&gurações" menu, and B must click none of the bar buttons.
    QTest::newRow("G") << int(Qt::Key_G) << -1;
    QTest::newRow("B") << int(Qt::Key_B) << -1;
}

void TstPrincipal::letterShortcuts()
{
    QFETCH(int, key);
    QFETCH(int, button);
    Fx f;
    TFPrincipal *w = signIn(f);
    // Key clicks reach the window's shortcuts only once the window is active.
    QVERIFY(QTest::qWaitForWindowActive(w));
    const QList<QToolButton *> bar{w->btnAgendaTelefonica, w->btnCompromissos, w->btnFinancas,
                                   w->btnCalendario, w->btnSair};
    // QSignalSpy cannot be copied, so each spy is held by shared_ptr to be storable in a QList.
    QList<std::shared_ptr<QSignalSpy>> spies;
    for (QToolButton *b : bar)
        spies << std::make_shared<QSignalSpy>(b, &QToolButton::clicked);

    // A window the key opens is closed at once.
    lx::test::ModalScript modal([](QDialog *d) { d->close(); });
    // Each key is sent twice, once with the grid focused and once with the window focused. A
    // matching button's spy therefore counts 2, which proves the shortcut works from both.
    for (QWidget *target : {static_cast<QWidget *>(w->DBGrid1), static_cast<QWidget *>(w)}) {
        target->setFocus();
        QTest::keyClick(target, Qt::Key(key));
    }
    for (int i = 0; i < bar.size(); ++i)
        QCOMPARE(spies[i]->count(), i == button ? 2 : 0);
    // "Controle Financeiro" closed the agenda's connection.
    QCOMPARE(f.dm().SQLConnection1.isOpen(), button != 2);
    // f.ended counts program endings, and no key in these rows may end the program.
    QCOMPARE(f.ended, 0);
}

void TstPrincipal::clock_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("text"); // at 07:05:09
    // pt_BR gives a 24-hour form with a two-digit hour. en_US gives a 12-hour form with AM/PM and
    // no leading zero, so 07:05:09 becomes "7:05:09 AM".
    QTest::newRow("pt_BR") << QLocale(QLocale::Portuguese, QLocale::Brazil) << "HH:mm:ss"
                           << "Relógio: 07:05:09";
    QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates) << "h:mm:ss AP"
                           << "Relógio: 7:05:09 AM";
}

void TstPrincipal::clock()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, format);
    QFETCH(QString, text);
    // longTimeFormat turns a locale into a QTime format string, and clockText adds the "Relógio: "
    // caption to the formatted time.
    QCOMPARE(longTimeFormat(locale), format);
    QCOMPARE(clockText(QTime(7, 5, 9), locale), text);

    Fx f;
    // There is no sign-in here. The fixture's window already has its timer running, and its label
    // holds only the caption until the first tick.
    TFPrincipal *w = f.program->FPrincipal;
    QCOMPARE(w->Label2->text(), QString("Relógio: "));
    QVERIFY(w->Timer1->isActive());
    QCOMPARE(w->Timer1->interval(), 1000);
    const QTime before = QTime::currentTime();
    w->Timer1Timer();
    const QTime after = QTime::currentTime();
    const QString shown = w->Label2->text();
    // The pattern accepts only two-digit fields, which is the pt_BR form shown above.
    QVERIFY2(QRegularExpression("^Relógio: \\d\\d:\\d\\d:\\d\\d$").match(shown).hasMatch(),
             qPrintable(shown));
    // mid(9) skips the nine characters of "Relógio: ".
    const QTime t = QTime::fromString(shown.mid(9), "HH:mm:ss");
    QVERIFY(t.isValid());
    // The milliseconds of before are dropped because the label shows whole seconds. The after <
    // before alternatives let the test pass when midnight falls between the two readings.
    QVERIFY(t >= QTime(before.hour(), before.minute(), before.second()) || after < before);
    QVERIFY(t <= after || after < before);
}

void TstPrincipal::ending_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("close box") << "close";
    QTest::newRow("Sair button") << "button";
    QTest::newRow("Sair menu entry") << "menu";
}

void TstPrincipal::ending()
{
    QFETCH(QString, how);
    Fx f;
    TFPrincipal *w = signIn(f);
    if (how == "close")
        w->close();
    else if (how == "button")
        QTest::mouseClick(w->btnSair, Qt::LeftButton);
    else
        w->Sair1->trigger();
    // Each route, whether close box, button or menu entry, must end the program exactly once, not
    // twice.
    QCOMPARE(f.ended, 1);
    // The hidden login window does not come back.
    QVERIFY(!f.program->FLogin->isVisible());
}

void TstPrincipal::contactWindow()
{
    Fx f;
    TFPrincipal *w = signIn(f);
    w->Contato1->trigger();
    // The contact window is created as a child of the main window, which is what lets findChild
    // find it.
    auto *c = w->findChild<TFContato *>();
    QVERIFY(c);
    QVERIFY(c->isVisible());
    // WindowModal blocks input to the main window while the contact window is open.
    QCOMPARE(c->windowModality(), Qt::WindowModal);
    QCOMPARE(c->windowTitle(), QString("Fale Conosco"));
    QCOMPARE(c->btnEmail->text(), QString("ENVIAR EMAIL"));
    QCOMPARE(c->SpeedButton3->text(), QString("SAIR"));
    const QStringList lines = c->Memo1->toPlainText().split('\n');
    // The text has seven lines. Only the even-numbered ones are checked.
    QCOMPARE(lines.size(), 7);
    QCOMPARE(lines[0], "Entre em contato conosco pelo email: " + TFContato::emailAddress);
    QCOMPARE(lines[2], QString("Ou Visite uma de nossas páginas: "));
    QCOMPARE(lines[4], TFContato::homePage);
    QCOMPARE(lines[6], TFContato::secondPage);
    // Each address must have, after "@" or "//", the domain named in the pattern or a subdomain of
    // it, followed by a slash or the end of the string.
    for (const QString &address :
         {TFContato::emailAddress, TFContato::homePage, TFContato::secondPage})
        QVERIFY2(QRegularExpression("(@|//)([a-z0-9-]+\\.)*example\\.org(/|$)")
                     .match(address)
                     .hasMatch(),
                 qPrintable(address));

    QVERIFY(!c->Panel1->isVisible());
    QTest::mouseClick(c->btnEmail, Qt::LeftButton);
    QVERIFY(c->Panel1->isVisible());
    QCOMPARE(c->Label1->text(), QString("Email: "));
    QCOMPARE(c->Edit1->text(), TFContato::emailAddress);
    // SpeedButton1 hides only the email panel. The contact window stays open and the program keeps
    // running.
    QTest::mouseClick(c->SpeedButton1, Qt::LeftButton);
    QVERIFY(!c->Panel1->isVisible());
    QVERIFY(c->isVisible());
    QCOMPARE(f.ended, 0);

    // Each opening is a fresh window with the panel hidden.
    w->Contato1->trigger();
    // The first contact window is still alive beside the new one, so findChildren counts 2.
    QCOMPARE(w->findChildren<TFContato *>().size(), 2);
}

void TstPrincipal::contactWindowEndsProgram_data()
{
    QTest::addColumn<bool>("byButton");
    QTest::newRow("SAIR") << true;
    QTest::newRow("close box") << false;
}

void TstPrincipal::contactWindowEndsProgram()
{
    QFETCH(bool, byButton);
    Fx f;
    TFPrincipal *w = signIn(f);
    w->Contato1->trigger();
    // A QPointer is used so that a window deleted on closing leaves a null pointer rather than a
    // dangling one.
    QPointer<TFContato> c = w->findChild<TFContato *>();
    if (byButton)
        QTest::mouseClick(c->SpeedButton3, Qt::LeftButton);
    else
        c->close();
    // Unlike SpeedButton1, both SAIR and the contact window's close box end the whole program.
    QCOMPARE(f.ended, 1);
}

void TstPrincipal::initTestCase()
{
    // Skipping in initTestCase skips every test in the class.
    if (lx::test::TestDb::serverUnavailable())
        QSKIP("no Firebird server configured (scripts/test starts one)");
}

int main(int argc, char **argv)
{
    // A QApplication, not a QCoreApplication, is needed because every test creates widgets.
    QApplication app(argc, argv);
    TstPrincipal t;
    return agendatest::run(t, argc, argv);
}

#include "tst_principal.moc"
