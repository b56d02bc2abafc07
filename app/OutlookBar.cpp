/*
 * A fixed-width scrolling column of collapsible groups. Each group is a checkable bold header
 * button above a body widget holding flat tool buttons. Groups are kept in groups_ by position;
 * addGroup returns that index and every other method takes it. A group's body shows only while the
 * group is both visible and expanded. The width is recomputed from the captions whenever a group
 * or a button is added.
 */
#include "OutlookBar.h"

#include "Application.h"

#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {

OutlookBar::OutlookBar(QWidget *parent)
    : QScrollArea(parent)
{
    // A trailing stretch keeps the groups packed at the top. Headers and bodies are always
    // inserted before it, at count() − 1.
    auto *content = new QWidget;
    layout_ = new QVBoxLayout(content);
    layout_->setContentsMargins(4, 4, 4, 4);
    layout_->setSpacing(2);
    layout_->addStretch();
    setWidget(content);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The width starts fixed at 170, and ajustaLargura never sets it lower than that.
    setMinimumWidth(170);
    setMaximumWidth(170);
}

void OutlookBar::ajustaLargura()
{
    // Hidden groups and buttons count too: the captions are measured, not the layout.
    int conteudo = 0;
    for (const Group &g : groups_) {
        conteudo = qMax(conteudo, g.header->sizeHint().width());
        const QMargins m = g.body->layout()->contentsMargins();
        for (QToolButton *b : g.buttons)
            conteudo = qMax(conteudo, b->sizeHint().width() + m.left() + m.right());
    }
    const QMargins fora = layout_->contentsMargins();
    const int largura = qMax(170, conteudo + fora.left() + fora.right() + 2 * frameWidth()
                                      + style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    setMinimumWidth(largura);
    setMaximumWidth(largura);
}

int OutlookBar::addGroup(const QString &caption, int tag)
{
    auto *header = new QToolButton;
    header->setText(caption);
    header->setProperty("tag", tag);
    header->setCheckable(true);
    header->setChecked(true);
    header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    header->setArrowType(Qt::DownArrow);
    header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QFont f = header->font();
    f.setBold(true);
    header->setFont(f);
    auto *body = new QWidget;
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(12, 0, 0, 6);
    bodyLayout->setSpacing(1);
    // The index is taken before the append, so it equals the group's position in groups_.
    const int index = int(groups_.size());
    layout_->insertWidget(layout_->count() - 1, header);
    layout_->insertWidget(layout_->count() - 1, body);
    // A new group starts visible and expanded, matching its checked header.
    groups_.append({header, body, {}, true});
    ajustaLargura();
    // Header toggles reach setExpanded with the index captured here.
    connectAction(header, &QToolButton::toggled, this, [this, index](bool on) { setExpanded(index, on); });
    return index;
}

QToolButton *OutlookBar::addButton(int group, const QString &caption, int tag)
{
    // The button goes into the group's body layout and its button list, so buttons are shown in
    // the order they were added.
    auto *button = new QToolButton(groups_[group].body);
    button->setText(caption);
    button->setProperty("tag", tag);
    button->setAutoRaise(true);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    groups_[group].body->layout()->addWidget(button);
    groups_[group].buttons.append(button);
    ajustaLargura();
    return button;
}

QToolButton *OutlookBar::groupHeader(int group) const
{
    return groups_[group].header;
}

QList<QToolButton *> OutlookBar::groupButtons(int group) const
{
    return groups_[group].buttons;
}

QList<QToolButton *> OutlookBar::allButtons() const
{
    QList<QToolButton *> all;
    for (const Group &g : groups_)
        all += g.buttons;
    return all;
}

void OutlookBar::setExpanded(int group, bool expanded)
{
    Group &g = groups_[group];
    // Blocking signals keeps setChecked from emitting toggled and calling back into setExpanded.
    const QSignalBlocker block(g.header);
    g.header->setChecked(expanded);
    g.header->setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
    // A hidden group's body stays hidden even while it is expanded.
    g.body->setVisible(g.visible && expanded);
}

bool OutlookBar::isExpanded(int group) const
{
    // The expanded state is kept only as the header's check state.
    return groups_[group].header->isChecked();
}

void OutlookBar::setGroupVisible(int group, bool visible)
{
    Group &g = groups_[group];
    // Visibility is stored so that setExpanded can respect it; the body reappears only if the
    // header is still checked.
    g.visible = visible;
    g.header->setVisible(visible);
    g.body->setVisible(visible && g.header->isChecked());
}

bool OutlookBar::isGroupVisible(int group) const
{
    return groups_[group].visible;
}

} // namespace app
