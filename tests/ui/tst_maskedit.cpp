/*
 * Qt Test suite for MaskEdit, a line edit driven either by a mask string or by a Grouping of
 * callbacks, checking its blank text, typing, stored text, conversion to Qt input masks, focus
 * rules and Esc. Each X_data slot adds columns and rows that the X slot reads back with QFETCH,
 * once per row. init runs before every test and clears the error texts Dialogs records, so each
 * test can compare Dialogs::texts against its own. The focus tests build an active window holding
 * the MaskEdit and a plain QLineEdit, then move focus to the second to check that a partly filled
 * box is refused.
 */
#include "ui/dialogs.h"
#include "ui/maskedit.h"

#include <QApplication>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

using namespace lx::ui;

class TstMaskEdit : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls init before each test function and each data row, so error texts from an
    // earlier test never leak into a later comparison.
    void init();

    void emptyText_data();
    void emptyText();
    void typing_data();
    void typing();
    void qtInputMask_data();
    void qtInputMask();
    void leavingPartlyFilledKeepsFocus_data();
    void leavingPartlyFilledKeepsFocus();
    void leavingFillsOptionalDigitsFromTheLeft();
    void switchingWindowsIsNotLeaving();
    void escBringsBackEntryText();
    void groupingTyping_data();
    void groupingTyping();
    void groupingKeepsTheCursor();
    void groupingLeftPartlyFilled();
};

namespace {
/// A grouping for the tests: up to six digits in pairs, "12.34.56".
MaskEdit::Grouping pairs()
{
    MaskEdit::Grouping g;
    // Keeps only the digits and puts a dot before each pair after the first; "12.34.5" gives
    // digits "12345" and so "12.34.5". Letters and a seventh digit give an empty result, and the
    // grouping tests show such a keystroke undone.
    g.grouped = [](const QString &text) {
        QString digits;
        for (const QChar c : text) {
            if (c.isLetter())
                return QString();
            if (c.isDigit())
                digits += c;
        }
        if (digits.size() > 6)
            return QString();
        QString out = QStringLiteral("");
        for (int i = 0; i < digits.size(); i += 2)
            out += (i ? QStringLiteral(".") : QString()) + digits.mid(i, 2);
        return out;
    };
    // Eight characters is only reached with all six digits and both dots, "12.34.56".
    g.isComplete = [](const QString &text) { return text.size() == 8; };
    // The blank shape that maskedText and emptyText report while no digit has been typed.
    g.emptyText = QStringLiteral("  .  .  ");
    return g;
}
} // namespace

void TstMaskEdit::init()
{
    // Scripted mode lets tests read error messages back through Dialogs::texts instead of waiting
    // on a user.
    Dialogs::setScripted(true);
    Dialogs::clearShown();
}

void TstMaskEdit::emptyText_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("empty");
    QTest::newRow("date") << masks::date << "  /  /    ";
    QTest::newRow("time") << masks::time << "  :  ";
    QTest::newRow("phone") << masks::phone << "(   )    -    ";
}

void TstMaskEdit::emptyText()
{
    QFETCH(QString, mask);
    QFETCH(QString, empty);
    MaskEdit e(mask);
    QCOMPARE(e.emptyText(), empty);
    QCOMPARE(e.maskedText(), empty);
    QVERIFY(e.isBlank());
    QVERIFY(!e.isComplete());
    // Partly filled text followed by clear must return to the mask's blank shape, not keep the
    // literals typed around it.
    e.setMaskedText("12");
    e.clear();
    QCOMPARE(e.maskedText(), empty);
}

void TstMaskEdit::typing_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("complete");
    QTest::newRow("date") << masks::date << "15032024"
                          << "15/03/2024" << true;
    QTest::newRow("date, letters refused") << masks::date << "1a5b0c3"
                                           << "15/03/    " << false;
    QTest::newRow("date without year") << masks::date << "1503"
                                       << "15/03/    " << false;
    QTest::newRow("time") << masks::time << "0930"
                          << "09:30" << true;
    // Typing ':' after a single hour digit jumps to the minutes and leaves the optional digit
    // blank, shown as a leading space.
    QTest::newRow("time, one hour digit") << masks::time << "9:30"
                                          << " 9:30" << true;
    QTest::newRow("time without minutes") << masks::time << "09"
                                          << "09:  " << false;
    QTest::newRow("phone with area") << masks::phone << "01112345678"
                                     << "(011)1234-5678" << true;
    // Typing ')' skips the whole area code, and the row still counts as complete.
    QTest::newRow("phone without area") << masks::phone << ")12345678"
                                        << "(   )1234-5678" << true;
    // Ten digits fill the area code and shift the rest, leaving the final place blank, so the
    // number is not complete.
    QTest::newRow("phone short") << masks::phone << "1112345678"
                                 << "(111)2345-678 " << false;
}

void TstMaskEdit::typing()
{
    QFETCH(QString, mask);
    QFETCH(QString, keys);
    QFETCH(QString, text);
    QFETCH(bool, complete);
    MaskEdit e(mask);
    // Typing must start at the first mask position for the expected text to line up.
    e.setCursorPosition(0);
    QTest::keyClicks(&e, keys);
    QCOMPARE(e.maskedText(), text);
    QCOMPARE(e.isComplete(), complete);
    QVERIFY(!e.isBlank());
    // What is stored comes back as it was typed, literals included.
    MaskEdit again(mask);
    // Round trip: feeding the stored text, literals included, to a fresh edit must reproduce the
    // same masked text.
    again.setMaskedText(e.maskedText());
    QCOMPARE(again.maskedText(), text);
}

void TstMaskEdit::qtInputMask_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("inputMask");
    QTest::newRow("date") << masks::date << "00/00/9999;_";
    QTest::newRow("time") << masks::time << "09:99;_";
    QTest::newRow("phone") << masks::phone << "\\(000\\)9999-9999;_";
    QTest::newRow("letters") << "LLl-AAa;0; "
                             << "AAa-NNn; ";
    // A literal in this mask that Qt would take as a mask character must come out escaped with a
    // backslash.
    QTest::newRow("literal that Qt reads as mask") << "NX-00"
                                                   << "\\N\\X-99;_";
}

void TstMaskEdit::qtInputMask()
{
    QFETCH(QString, mask);
    QFETCH(QString, inputMask);
    QCOMPARE(MaskEdit::toInputMask(mask), inputMask);
}

void TstMaskEdit::leavingPartlyFilledKeepsFocus_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("refused");
    QTest::newRow("date partly filled") << masks::date << "1503" << true;
    QTest::newRow("date complete") << masks::date << "15032024" << false;
    QTest::newRow("date blank") << masks::date << "" << false;
    QTest::newRow("phone partly filled") << masks::phone << "011" << true;
    // "9:30" leaves the optional first hour digit blank, which counts as complete, so leaving is
    // allowed.
    QTest::newRow("time, first hour digit left out") << masks::time << "9:30" << false;
}

void TstMaskEdit::leavingPartlyFilledKeepsFocus()
{
    QFETCH(QString, mask);
    QFETCH(QString, keys);
    QFETCH(bool, refused);
    QWidget w;
    auto *box = new MaskEdit(mask, &w);
    auto *other = new QLineEdit(&w);
    auto *layout = new QVBoxLayout(&w);
    layout->addWidget(box);
    layout->addWidget(other);
    w.show();
    // The window must be active for setFocus to move focus and deliver the focus-out the test
    // depends on.
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QSignalSpy done(box, &MaskEdit::editingDone);

    box->setFocus();
    box->setCursorPosition(0);
    QTest::keyClicks(box, keys);
    other->setFocus();
    // When refused, this waits for focus to come back to the box; otherwise it passes at once, and
    // the short wait below gives any late refocus time to show.
    QTRY_VERIFY(!refused || box->hasFocus());
    QTest::qWait(20);

    QCOMPARE(box->hasFocus(), refused);
    // A refusal must raise exactly one error with MaskEdit's message; an allowed leave raises
    // none.
    QCOMPARE(Dialogs::texts(Dialogs::Error),
             refused ? QStringList{MaskEdit::invalidInputMessage()} : QStringList());
    // editingDone fires once on an allowed leave and never on a refused one.
    QCOMPARE(done.size(), refused ? 0 : 1);
}

void TstMaskEdit::leavingFillsOptionalDigitsFromTheLeft()
{
    QWidget w;
    auto *box = new MaskEdit(masks::time, &w);
    auto *other = new QLineEdit(&w);
    auto *layout = new QVBoxLayout(&w);
    layout->addWidget(box);
    layout->addWidget(other);
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    box->setFocus();
    box->setCursorPosition(0);
    QTest::keyClicks(box, "9");
    box->setCursorPosition(3); // the user clicks into the minutes
    QTest::keyClicks(box, "30");
    // Before leaving, the single hour digit still sits left, with its blank after it.
    QCOMPARE(box->maskedText(), "9 :30");
    other->setFocus();
    QTRY_VERIFY(other->hasFocus());
    // Leaving moves the optional hour digit right, so "9 " becomes " 9" and the time counts as
    // complete without an error.
    QCOMPARE(box->maskedText(), " 9:30");
    QVERIFY(Dialogs::texts(Dialogs::Error).isEmpty());
}

void TstMaskEdit::switchingWindowsIsNotLeaving()
{
    QWidget w;
    auto *box = new MaskEdit(masks::date, &w);
    new QVBoxLayout(&w);
    w.layout()->addWidget(box);
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    box->setFocus();
    box->setCursorPosition(0);
    QTest::keyClicks(box, "15");
    // A focus-out with ActiveWindowFocusReason stands for the user switching windows, which must
    // not trigger the partly-filled check.
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(box, &out);
    QVERIFY(Dialogs::texts(Dialogs::Error).isEmpty());
}

void TstMaskEdit::escBringsBackEntryText()
{
    QWidget w;
    auto *box = new MaskEdit(masks::date, &w);
    new QVBoxLayout(&w);
    w.layout()->addWidget(box);
    box->setMaskedText("01/02/2024");
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    box->setFocus();
    QTRY_VERIFY(box->hasFocus());
    // Position 6 is the first year digit, so "19" overwrites "20" in "01/02/2024".
    box->setCursorPosition(6);
    QTest::keyClicks(box, "19");
    QCOMPARE(box->maskedText(), "01/02/1924");
    // Esc restores the text the box held when it took focus, not a blank box.
    QTest::keyClick(box, Qt::Key_Escape);
    QCOMPARE(box->maskedText(), "01/02/2024");
}

void TstMaskEdit::groupingTyping_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("masked");
    QTest::addColumn<bool>("complete");
    QTest::newRow("whole") << "123456"
                           << "12.34.56"
                           << "12.34.56" << true;
    QTest::newRow("in part") << "123"
                             << "12.3"
                             << "12.3" << false;
    QTest::newRow("a digit too many is undone") << "1234567"
                                                << "12.34.56"
                                                << "12.34.56" << true;
    QTest::newRow("a letter is undone") << "12a3"
                                        << "12.3"
                                        << "12.3" << false;
    QTest::newRow("nothing") << ""
                             << ""
                             << "  .  .  " << false;
}

void TstMaskEdit::groupingTyping()
{
    QFETCH(QString, keys);
    QFETCH(QString, text);
    QFETCH(QString, masked);
    QFETCH(bool, complete);
    // Without a mask string the edit relies on the grouping alone; text() shows the grouped
    // display, and maskedText gives the grouping's emptyText while nothing is typed.
    MaskEdit e;
    e.setGrouping(pairs());
    QTest::keyClicks(&e, keys);
    QCOMPARE(e.text(), text);
    QCOMPARE(e.cursorPosition(), int(text.size()));
    QCOMPARE(e.maskedText(), masked);
    QCOMPARE(e.isComplete(), complete);
    QCOMPARE(e.isBlank(), keys.isEmpty());
    QCOMPARE(e.emptyText(), QString("  .  .  "));
    // What is stored comes back grouped.
    MaskEdit again;
    again.setGrouping(pairs());
    // Stored text without its dots must come back grouped, "123456" showing as "12.34.56".
    again.setMaskedText(QString(masked).remove('.'));
    QCOMPARE(again.text(), text);
}

void TstMaskEdit::groupingKeepsTheCursor()
{
    MaskEdit e;
    e.setGrouping(pairs());
    e.setMaskedText("12456");
    QCOMPARE(e.text(), QString("12.45.6"));
    // A digit typed inside moves the rest along; the cursor stays after it.
    e.setCursorPosition(2);
    QTest::keyClicks(&e, "3");
    QCOMPARE(e.text(), QString("12.34.56"));
    QCOMPARE(e.cursorPosition(), 4);
    // Backspace after a literal steps over it rather than sticking there.
    e.setCursorPosition(6);
    QTest::keyClick(&e, Qt::Key_Backspace);
    QCOMPARE(e.text(), QString("12.34.56"));
    QCOMPARE(e.cursorPosition(), 5);
    QTest::keyClick(&e, Qt::Key_Backspace);
    QCOMPARE(e.text(), QString("12.35.6"));
    QCOMPARE(e.cursorPosition(), 4);
}

void TstMaskEdit::groupingLeftPartlyFilled()
{
    QWidget w;
    auto *box = new MaskEdit(&w);
    box->setGrouping(pairs());
    auto *other = new QLineEdit(&w);
    auto *layout = new QVBoxLayout(&w);
    layout->addWidget(box);
    layout->addWidget(other);
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    box->setFocus();
    QTest::keyClicks(box, "123");
    other->setFocus();
    // "12.3" is not complete under the grouping, so leaving is refused and focus returns to the
    // box.
    QTRY_VERIFY(box->hasFocus());
    QCOMPARE(Dialogs::texts(Dialogs::Error), QStringList{MaskEdit::invalidInputMessage()});
    // Esc brings back the empty box, which may be left.
    QTest::keyClick(box, Qt::Key_Escape);
    QCOMPARE(box->text(), QString());
    other->setFocus();
    QTRY_VERIFY(other->hasFocus());
    // The count stays at one: leaving the now empty box raises no further error.
    QCOMPARE(Dialogs::texts(Dialogs::Error).size(), 1);
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Dialogs uses this title, so it is set before any test can show a message.
    lx::ui::Dialogs::setApplicationTitle(QStringLiteral("Tostara"));
    // The locale is fixed before qExec so every test runs under the same Brazilian Portuguese
    // defaults.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    TstMaskEdit t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_maskedit.moc"
