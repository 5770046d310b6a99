/*
 * Login window for the phone book. On each show FormShow checks TBUSUARIO for the default account;
 * when it is there, it shows the hint frame and fills both boxes with defaultLogin. Otherwise the
 * hint stays hidden. Entrar looks the typed pair up with locateAccount. On a match it hides this
 * window, completes the program's start-up and shows FPrincipal maximized; on a miss it clears
 * both boxes. Closing the window in any way calls Program::terminate. The underlined label opens
 * TFTrocarSenha through an event filter, as a QLabel has no click signal.
 */
#include "agenda/tflogin.h"

#include "agenda/agendadata.h"
#include "agenda/core/credentials.h"
#include "agenda/picture.h"
#include "agenda/program.h"
#include "agenda/tfmenu.h"
#include "agenda/tfprincipal.h"
#include "agenda/tftrocarsenha.h"
#include "ui/buttons.h"
#include "ui/dialogs.h"
#include "ui/formdialog.h"
#include "ui/guard.h"
#include "ui/keymap.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace lx::agenda {

namespace {
// Buttons here are raised, take focus, stand 44 pixels high and use a bold font two points larger.
QToolButton *bigButton(const char *name, const QString &text, QWidget *parent)
{
    ui::ButtonLook look;
    look.flat = false;
    look.takesFocus = true;
    look.minimumSize = QSize(0, 44);
    look.bold = true;
    look.extraPoints = 2;
    QToolButton *b = ui::makeButton(parent, QString::fromLatin1(name), text, {}, look);
    // Expanding horizontally, Entrar and Cancelar split the button row between them.
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return b;
}
} // namespace

TFLogin::TFLogin(Program &program, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      m_program(program)
{
    setObjectName(QStringLiteral("FLogin"));
    setWindowTitle(QStringLiteral("Login"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    Image1 = new Picture(Picture::Calendar, this);
    Image2 = new Picture(Picture::Padlock, this);
    Label1 = new QLabel(QStringLiteral("Usuário"), this);
    Edit1 = new QLineEdit(this);
    Label2 = new QLabel(QStringLiteral("Senha"), this);
    Edit2 = new QLineEdit(this);
    Edit2->setEchoMode(QLineEdit::Password);
    // The style sheet picks the character that masks the typed password.
    Edit2->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    Label1->setBuddy(Edit1);
    Label2->setBuddy(Edit2);
    for (QLineEdit *e : {Edit1, Edit2})
        e->setMinimumWidth(200);

    Label6 = new QLabel(QStringLiteral("Alterar Ususário ou Senha"), this);
    QFont small = Label6->font();
    // Smaller, underlined, blue text with a pointing cursor makes the label look like a link; its
    // clicks arrive through the filter installed below.
    small.setPointSizeF(small.pointSizeF() * 0.85);
    small.setUnderline(true);
    Label6->setFont(small);
    QPalette linkPal = Label6->palette();
    linkPal.setColor(QPalette::WindowText, Qt::blue);
    Label6->setPalette(linkPal);
    Label6->setCursor(Qt::PointingHandCursor);
    Label6->installEventFilter(this);

    Bevel1 = new QFrame(this);
    Bevel1->setFrameShape(QFrame::StyledPanel);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Label4 = new QLabel(QStringLiteral("Usuário: velkan"), Bevel1);
    Label5 = new QLabel(QStringLiteral("  Senha: velkan"), Bevel1);
    auto *hint = new QVBoxLayout(Bevel1);
    hint->setContentsMargins(6, 4, 6, 4);
    hint->addWidget(Label4);
    hint->addWidget(Label5);

    btnEntrar = bigButton("btnEntrar", QStringLiteral("Entrar"), this);
    btnCancelar = bigButton("btnCancelar", QStringLiteral("Cancelar"), this);

    auto *left = new QVBoxLayout;
    left->addWidget(Image1, 0, Qt::AlignHCenter);
    left->addWidget(Bevel1);
    left->addStretch();
    auto *boxes = new QVBoxLayout;
    boxes->addWidget(Label1);
    boxes->addWidget(Edit1);
    boxes->addSpacing(6);
    boxes->addWidget(Label2);
    boxes->addWidget(Edit2);
    boxes->addWidget(Label6);
    boxes->addStretch();
    auto *right = new QVBoxLayout;
    right->addWidget(Image2, 0, Qt::AlignHCenter);
    right->addStretch();
    auto *upper = new QHBoxLayout;
    upper->addLayout(left);
    upper->addSpacing(12);
    upper->addLayout(boxes, 1);
    upper->addSpacing(12);
    upper->addLayout(right);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnEntrar);
    buttons->addWidget(btnCancelar);
    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(16, 16, 16, 16);
    main->addLayout(upper);
    main->addSpacing(12);
    main->addLayout(buttons);

    setTabOrder(Edit1, Edit2);
    setTabOrder(Edit2, btnEntrar);
    setTabOrder(btnEntrar, btnCancelar);

    ui::on(btnEntrar, &QToolButton::clicked, this, [this] { btnEntrarClick(); });
    ui::on(btnCancelar, &QToolButton::clicked, this, [this] { btnCancelarClick(); });
    // Escape in either box cancels. That closes the window, and closeEvent then ends the program.
    // In the password box, Enter or Down tries to log in.
    ui::keys(Edit1).next().prev().on(Qt::Key_Escape, [this] { btnCancelarClick(); });
    ui::keys(Edit2)
        .onEnter([this] { btnEntrarClick(); })
        .on(Qt::Key_Down, [this] { btnEntrarClick(); })
        .prev()
        .on(Qt::Key_Escape, [this] { btnCancelarClick(); });

    // FormShow runs on each show, so the hint and the filled boxes follow the user table's
    // contents at that time.
    ui::onShow(this, [this] { FormShow(); });
    adjustSize();
    ui::centerOnScreen(this);
}

void TFLogin::setHintVisible(bool visible)
{
    Label4->setVisible(visible);
    Label5->setVisible(visible);
    Bevel1->setVisible(visible);
}

void TFLogin::FormShow()
{
    // The hint and the boxes go together: both appear only while the default account exists.
    if (hasDefaultAccount(*m_program.FMenu->dm().TBUSUARIO)) {
        setHintVisible(true);
        Edit1->setText(defaultLogin);
        Edit2->setText(defaultLogin);
    } else {
        setHintVisible(false);
    }
}

void TFLogin::btnEntrarClick()
{
    // A match hides the window rather than closing it, so closeEvent and its terminate are not
    // reached. Start-up completes before the main window shows.
    if (locateAccount(*m_program.FMenu->dm().TBUSUARIO, Edit1->text(), Edit2->text())) {
        hide();
        m_program.completeStartUp();
        m_program.FPrincipal->showMaximized();
        return;
    }
    // After a failed attempt both boxes are emptied and focus returns to the user box for a fresh
    // try.
    ui::Dialogs::message(this, QStringLiteral("Usuário ou Senha não Conferem !"));
    Edit1->clear();
    Edit2->clear();
    Edit1->setFocus();
}

void TFLogin::btnCancelarClick()
{
    close();
}

void TFLogin::Label6Click()
{
    // Each click makes a new window, which deletes itself on close. FTrocarSenha holds only the
    // latest one.
    FTrocarSenha = new TFTrocarSenha(m_program, this);
    FTrocarSenha->setAttribute(Qt::WA_DeleteOnClose);
    FTrocarSenha->show();
}

void TFLogin::FormClose()
{
    m_program.terminate();
}

void TFLogin::closeEvent(QCloseEvent *event)
{
    // The base handler runs first. Then every close, from the button, Escape or the title bar,
    // ends the program.
    QWidget::closeEvent(event);
    FormClose();
}

bool TFLogin::eventFilter(QObject *watched, QEvent *event)
{
    // Only a left-button release on the link label counts. Returning true consumes it, and guard
    // runs the click handler.
    if (watched == Label6 && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        ui::guard(this, [this] { Label6Click(); });
        return true;
    }
    // All other events go on to the widget's usual handling.
    return QWidget::eventFilter(watched, event);
}

} // namespace lx::agenda
