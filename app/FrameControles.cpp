/*
 * Builds the fixed 128×423 layout of the editing button bar: two group boxes stacked one above the
 * other, whose buttons are placed by row from one set of shared metrics.
 */
#include "FrameControles.h"

#include <QGroupBox>
#include <QPushButton>

namespace app {

namespace {

// Every button uses these metrics. Row r sits at top 18 + 46·r, so rows 0 to 4 start at 18, 64,
// 110, 156 and 202.
constexpr int kButtonLeft = 12;
constexpr int kButtonWidth = 104;
constexpr int kButtonHeight = 34;
constexpr int kButtonStep = 46;
constexpr int kFirstButtonTop = 18;

// The button is a child of the group, so its geometry is relative to the group box and it is
// deleted along with the group.
QPushButton *addButton(QGroupBox *group, const char *name, const QString &caption, int row)
{
    auto *b = new QPushButton(caption, group);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(kButtonLeft, kFirstButtonTop + row * kButtonStep, kButtonWidth, kButtonHeight);
    return b;
}

} // namespace

TFrameCtrl::TFrameCtrl(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("FrameCtrl"));
    resize(128, 423);

    // The captions carry their blanks: they centre the texts as designed.
    GroupBox1 = new QGroupBox(this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    // 2·18 + 4·46 + 34 − 6 = 248 pixels. The fifth button (row 4) ends at 202 + 34 = 236, which
    // leaves a margin below it.
    GroupBox1->setGeometry(0, 0, 128, 2 * kFirstButtonTop + 4 * kButtonStep + kButtonHeight - 6);
    BtNovo = addButton(GroupBox1, "BtNovo", QStringLiteral("   Novo   "), 0);
    BtAlterar = addButton(GroupBox1, "BtAlterar", QStringLiteral("  Alterar "), 1);
    BtExcluir = addButton(GroupBox1, "BtExcluir", QStringLiteral("  Excluir "), 2);
    BtCancelar = addButton(GroupBox1, "BtCancelar", QStringLiteral("Cancelar"), 3);
    BtSalvar = addButton(GroupBox1, "BtSalvar", QStringLiteral("  Salvar  "), 4);

    GroupBox2 = new QGroupBox(this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    // bottom() is y + height − 1 = 247, so the second group starts at 251 and takes the remaining
    // 423 − 251 = 172 pixels.
    const int top2 = GroupBox1->geometry().bottom() + 4;
    GroupBox2->setGeometry(0, top2, 128, 423 - top2);
    BtPesquisar = addButton(GroupBox2, "BtPesquisar", QStringLiteral("Procurar"), 0);
    BtFechar = addButton(GroupBox2, "BtFechar", QStringLiteral("Fechar"), 1);
}

} // namespace app
