#pragma once

#include "db/fieldformat.h"

#include <QLineEdit>

#include <functional>

namespace lx::ui {

namespace masks = lx::masks;

/// A text box that takes input through an edit mask ("!99/99/0000;1;_": 0 a required digit,
/// 9 an optional digit, literals kept in the text, _ shown for blanks). maskedText() gives
/// blanks as spaces, so an untouched date box reads "  /  /    ". When the focus leaves a box
/// that is filled in part, the invalid-input error is shown and the box keeps the focus; Esc
/// brings back the text the box had when it got the focus. With "!", optional characters are
/// leading blanks: "9:30" typed into "!90:00" reads " 9:30".
///
/// In place of a mask a box may take a grouping rule, for texts whose literals move with what
/// is typed (a phone number of eight or nine digits): after every change the text is grouped
/// anew and the cursor stays after the same letters and digits, so typing only those gives the
/// grouping wherever they fall; a change the rule refuses is undone. Leaving such a box filled
/// in part is refused as with a mask.
class MaskEdit : public QLineEdit
{
    Q_OBJECT
public:
    struct Grouping
    {
        /// The text grouped; a null string refuses the change that gave it.
        std::function<QString(const QString &)> grouped;
        /// Whether a (grouped) text holds everything it needs.
        std::function<bool(const QString &)> isComplete;
        /// What maskedText() gives for a box with no letter or digit.
        QString emptyText;
    };

    explicit MaskEdit(QWidget *parent = nullptr);
    MaskEdit(const QString &editMask, QWidget *parent = nullptr);

    void setEditMask(const QString &editMask);
    QString editMask() const { return m_mask; }
    /// Takes the grouping in place of any edit mask.
    void setGrouping(const Grouping &grouping);

    /// The text with literals, blanks as spaces (grouped: the text, or the rule's empty text).
    QString maskedText() const;
    void setMaskedText(const QString &text);
    /// The text of a box where nothing was typed.
    QString emptyText() const;
    bool isBlank() const;
    /// Every required position filled.
    bool isComplete() const;

    /// The Qt input mask for an edit mask in the fields' notation.
    static QString toInputMask(const QString &editMask);

    static QString invalidInputMessage();

signals:
    /// The focus left with a valid (blank or complete) text.
    void editingDone();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    /// Whether Esc has something to drop.
    virtual bool canRevert() const;
    /// Esc on a changed box: back to the text it had when it got the focus.
    virtual void revert();

private:
    /// Whether the box refuses to be left filled in part.
    bool checksInput() const { return !m_mask.isEmpty() || bool(m_grouping.grouped); }
    QChar blankChar() const;
    /// Moves the characters of the group [start, end) behind its optional leading blanks when
    /// that fills it; returns whether the text changed.
    bool justify(int start, int end);
    bool justifyAll();

    QString m_mask;
    bool m_leadingBlanks = false; ///< "!": optional characters are leading blanks
    QString m_pattern;            ///< mask characters, one per position, '\0' for literals
    QString m_empty;              ///< the text of an empty box
    QString m_entryText;          ///< the text when the box got the focus
    Grouping m_grouping;          ///< in place of the mask, when set
};

} // namespace lx::ui
