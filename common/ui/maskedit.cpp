/*
 * A QLineEdit that takes an edit mask in the fields' own notation (a leading "!", mask characters,
 * backslash escapes, and a blank character after the second ";") and turns it into a Qt input
 * mask; a Grouping can be used instead, which reformats the text through a validator. positions
 * builds m_pattern and m_empty, which hold the mask character or literal at each position.
 * maskedText, isBlank, isComplete and justify read the text through them, with blanks shown as
 * spaces. Under a "!" mask, a group of optional positions is right-aligned when the literal after
 * it is typed or when focus leaves. On focus-out the box emits editingDone for blank or complete
 * text; otherwise it shows an error and takes focus back.
 */
#include "ui/maskedit.h"

#include "ui/dialogs.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QTimer>
#include <QValidator>

#include <algorithm>

namespace lx::ui {

namespace {
bool isMaskChar(QChar c)
{
    // Characters outside this set are literals of the mask.
    return QStringLiteral("09LlAaCc#").contains(c);
}

// The Qt input-mask character for a mask character of the fields' notation.
QChar qtMaskChar(QChar c)
{
    switch (c.unicode()) {
    case '0':
        return QLatin1Char('9'); // required digit
    case '9':
        return QLatin1Char('0'); // optional digit
    case 'L':
        return QLatin1Char('A'); // required letter
    case 'l':
        return QLatin1Char('a');
    case 'A':
        return QLatin1Char('N'); // required letter or digit
    case 'a':
        return QLatin1Char('n');
    case 'C':
        return QLatin1Char('X'); // required character
    case 'c':
        return QLatin1Char('x');
    // Given isMaskChar, only '#' reaches this branch.
    default:
        return QLatin1Char('#'); // digit or sign, optional
    }
}

// Mask characters by position ('\0' for literals) and the text of an empty box.
void positions(const QString &editMask, QString *pattern, QString *empty)
{
    // Only the first ";" section describes the positions; the third holds the blank character.
    QString body = editMask.section(QLatin1Char(';'), 0, 0);
    if (body.startsWith(QLatin1Char('!')))
        body.remove(0, 1);
    pattern->clear();
    empty->clear();
    for (int i = 0; i < body.size(); ++i) {
        QChar c = body[i];
        // A backslash at the very end has nothing to escape and stays as a literal.
        const bool escaped = c == QLatin1Char('\\') && i + 1 < body.size();
        if (escaped)
            c = body[++i];
        // Example: "!90:00" gives the pattern 9, 0, literal, 0, 0 and the empty text "  :  ".
        const bool slot = !escaped && isMaskChar(c);
        *pattern += slot ? c : QChar(0);
        *empty += slot ? QLatin1Char(' ') : c;
    }
}

bool isSignificant(QChar c)
{
    return c.isLetterOrNumber();
}

// Groups the text on every change; the cursor stays after the same letters and digits.
class GroupingValidator : public QValidator
{
public:
    GroupingValidator(std::function<QString(const QString &)> grouped, QObject *parent)
        : QValidator(parent), m_grouped(std::move(grouped))
    {}

    State validate(QString &input, int &pos) const override
    {
        const QString grouped = m_grouped(input);
        // A null result from grouped rejects the keystroke.
        if (grouped.isNull())
            return Invalid;
        // Letters and digits before the cursor are counted. Example: "1234" with the cursor after
        // "4" grouped to "1.234" counts 4, finds no fifth one, and puts the cursor at the end, 5.
        const auto before = std::count_if(
            input.begin(), input.begin() + qBound(0, pos, int(input.size())), isSignificant);
        input = grouped;
        // Right after the same letters and digits, or before the first one when the cursor
        // stood before them all; at the end when none follows.
        int after = 0;
        int next = -1;
        qsizetype seen = 0;
        for (int i = 0; i < input.size() && next < 0; ++i) {
            if (!isSignificant(input[i]))
                continue;
            if (seen < before) {
                ++seen;
                after = i + 1;
            } else {
                next = i;
            }
        }
        // With the cursor before every significant character, it goes before the first of them, so
        // a leading sign typed stays in front of the digits.
        pos = next < 0 ? int(input.size()) : (before == 0 ? next : after);
        return Acceptable;
    }

private:
    std::function<QString(const QString &)> m_grouped;
};
} // namespace

MaskEdit::MaskEdit(QWidget *parent) : QLineEdit(parent) {}

MaskEdit::MaskEdit(const QString &editMask, QWidget *parent) : QLineEdit(parent)
{
    setEditMask(editMask);
}

// Example: "!90:00;1;_" becomes "09:99;_", because the fields' 9 and 0 swap meaning in Qt's
// notation.
QString MaskEdit::toInputMask(const QString &editMask)
{
    QString body = editMask.section(QLatin1Char(';'), 0, 0);
    if (body.startsWith(QLatin1Char('!')))
        body.remove(0, 1);
    QString out;
    for (int i = 0; i < body.size(); ++i) {
        const QChar c = body[i];
        // An escaped character stays escaped for Qt.
        if (c == QLatin1Char('\\') && i + 1 < body.size()) {
            out += QLatin1Char('\\');
            out += body[++i];
        } else if (isMaskChar(c)) {
            out += qtMaskChar(c);
        } else if (c == QLatin1Char('<') && i + 1 < body.size() &&
                   body[i + 1] == QLatin1Char('>')) {
            out += QLatin1Char('!'); // case conversion off
            ++i;
        } else if (c == QLatin1Char('>') || c == QLatin1Char('<')) {
            out += c;
        } else if (QStringLiteral("AaNnXx90DdHhBb#!{}[];").contains(c)) {
            out += QLatin1Char('\\');
            out += c;
        } else {
            out += c;
        }
    }
    const QString blank = editMask.section(QLatin1Char(';'), 2, 2);
    // Without a blank character in the mask, Qt's input mask uses '_'.
    return out + QLatin1Char(';') + (blank.isEmpty() ? QStringLiteral("_") : blank.left(1));
}

void MaskEdit::setEditMask(const QString &editMask)
{
    m_mask = editMask;
    // Only masks that start with "!" get the right-alignment of groups.
    m_leadingBlanks = editMask.startsWith(QLatin1Char('!'));
    positions(editMask, &m_pattern, &m_empty);
    setInputMask(toInputMask(editMask));
}

void MaskEdit::setGrouping(const Grouping &grouping)
{
    // A grouping replaces any mask, so the per-position data is cleared and the empty text comes
    // from the grouping.
    m_mask.clear();
    m_leadingBlanks = false;
    m_pattern.clear();
    m_empty = grouping.emptyText;
    setInputMask(QString());
    m_grouping = grouping;
    setValidator(new GroupingValidator(grouping.grouped, this));
    setText(text());
}

QString MaskEdit::maskedText() const
{
    // With grouping, a box with no letters or digits reports the grouping's empty text.
    if (m_grouping.grouped)
        return isBlank() ? m_grouping.emptyText : text();
    if (m_mask.isEmpty())
        return text();
    const QString blank = m_mask.section(QLatin1Char(';'), 2, 2).left(1);
    QString t = displayText();
    // The mask's blank character becomes a space, so positions line up with m_empty and the space
    // checks elsewhere.
    if (!blank.isEmpty())
        t.replace(blank[0], QLatin1Char(' '));
    return t;
}

void MaskEdit::setMaskedText(const QString &t)
{
    if (m_mask.isEmpty()) {
        setText(t);
        return;
    }
    // The box takes a space as "no character here" and would pull what follows into it.
    QString withBlanks = t;
    const QChar blank = blankChar();
    for (int i = 0; i < withBlanks.size() && i < m_pattern.size(); ++i)
        if (!m_pattern[i].isNull() && withBlanks[i] == QLatin1Char(' '))
            withBlanks[i] = blank;
    setText(withBlanks);
}

QChar MaskEdit::blankChar() const
{
    const QString b = m_mask.section(QLatin1Char(';'), 2, 2);
    return b.isEmpty() ? QLatin1Char('_') : b[0];
}

bool MaskEdit::justify(int start, int end)
{
    if (!m_leadingBlanks || start >= end)
        return false;
    const QString t = maskedText();
    QString filled;
    // optional counts slots in the range that may stay empty; filled collects what was typed
    // there, in order.
    int optional = 0;
    for (int i = start; i < end; ++i) {
        if (i < t.size() && t[i] != QLatin1Char(' '))
            filled += t[i];
        if (QStringLiteral("9lac#").contains(m_pattern[i]))
            ++optional;
    }
    const int blanks = (end - start) - int(filled.size());
    // Nothing is moved when the group is empty or full, or when shifting would leave more blanks
    // than there are optional slots. Example: slots "90" holding "5 " give filled "5", one blank
    // and one optional slot, so the result is " 5".
    if (filled.isEmpty() || blanks == 0 || blanks > optional)
        return false;
    const QString group = QString(blanks, QLatin1Char(' ')) + filled;
    // A group already aligned gives false, so no textEdited is sent for it.
    if (t.mid(start, end - start) == group)
        return false;
    // setText moves the cursor, so it is put back afterwards.
    const int cursor = cursorPosition();
    setMaskedText(t.left(start) + group + t.mid(end));
    setCursorPosition(cursor);
    return true;
}

bool MaskEdit::justifyAll()
{
    bool changed = false;
    int start = -1;
    // The loop runs one step past the end so that a group at the very end is also closed.
    for (int i = 0; i <= m_pattern.size(); ++i) {
        const bool slot = i < m_pattern.size() && !m_pattern[i].isNull();
        if (slot && start < 0)
            start = i;
        if (!slot && start >= 0) {
            // justify comes first so every group is aligned even after an earlier one has changed.
            changed = justify(start, i) || changed;
            start = -1;
        }
    }
    return changed;
}

QString MaskEdit::emptyText() const
{
    return checksInput() ? m_empty : QString();
}

bool MaskEdit::isBlank() const
{
    if (m_grouping.grouped) {
        const QString t = text();
        // A grouped box is blank when it holds no letter or digit.
        return std::none_of(t.begin(), t.end(), isSignificant);
    }
    const QString t = maskedText();
    for (int i = 0; i < m_pattern.size() && i < t.size(); ++i)
        if (!m_pattern[i].isNull() && t[i] != QLatin1Char(' '))
            return false;
    return true;
}

bool MaskEdit::isComplete() const
{
    if (m_grouping.grouped)
        return m_grouping.isComplete(text());
    const QString t = maskedText();
    for (int i = 0; i < m_pattern.size(); ++i) {
        const QChar m = m_pattern[i];
        const bool required = m == QLatin1Char('0') || m == QLatin1Char('L') ||
                              m == QLatin1Char('A') || m == QLatin1Char('C');
        // Only upper-case mask characters are required; a space in such a slot makes the text
        // incomplete.
        if (required && (i >= t.size() || t[i] == QLatin1Char(' ')))
            return false;
    }
    return true;
}

QString MaskEdit::invalidInputMessage()
{
    return QStringLiteral("Valor de entrada inválido. Use a tecla Esc para abandonar as "
                          "alterações.");
}

void MaskEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // The box taken back after an invalid input keeps the text it had before it.
    if (!checksInput() || isBlank() || isComplete())
        m_entryText = text();
}

void MaskEdit::keyPressEvent(QKeyEvent *event)
{
    // Esc reverts only when there is something to revert; otherwise the line edit handles it.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && canRevert()) {
        revert();
        event->accept();
        return;
    }
    // Typing the literal that ends a group fills the group from the right: "9:" gives " 9:".
    const QString typed = event->text();
    // Applies only to one typed character, in an editable masked box, with no selection.
    if (!m_mask.isEmpty() && typed.size() == 1 && !isReadOnly() && !hasSelectedText()) {
        const int pos = cursorPosition();
        // lit is the first literal at or after the cursor; start is the first slot of the group
        // the cursor is in.
        int lit = pos;
        while (lit < m_pattern.size() && !m_pattern[lit].isNull())
            ++lit;
        int start = pos;
        while (start > 0 && !m_pattern[start - 1].isNull())
            --start;
        // Example: mask "90:00", with "9" typed and the cursor at 1, typing ':' gives lit 2 and
        // start 0; justify turns "9 " into " 9" and the cursor goes to 3. If justify does nothing,
        // the key goes to the line edit.
        if (lit < m_pattern.size() && lit > start && m_empty[lit] == typed[0] &&
            justify(start, lit)) {
            setCursorPosition(lit + 1);
            setModified(true);
            // The text was changed through setText, so textEdited is sent here for those who
            // follow the user's edits.
            emit textEdited(text());
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

bool MaskEdit::canRevert() const
{
    // Revert is offered only when the text differs from the text the box held when it got focus.
    return !isReadOnly() && text() != m_entryText;
}

void MaskEdit::revert()
{
    setText(m_entryText);
    selectAll();
}

void MaskEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // Switching to another program or opening a menu is not leaving the box.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    // Aligned groups count as edits, so textEdited is sent for them.
    if (!m_mask.isEmpty() && justifyAll())
        emit textEdited(text());
    if (!checksInput() || isBlank() || isComplete()) {
        emit editingDone();
        return;
    }
    // A box filled in part keeps the focus.
    Dialogs::error(window(), invalidInputMessage());
    // Taking focus back is deferred to the event loop, so the focus change now under way finishes
    // first.
    QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
}

} // namespace lx::ui
